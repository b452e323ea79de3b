// Kernel instances of the direct-colour strips (32-bit colour buffer) and what their entries
// share.
#pragma once
#include "raster/debug_counters.h"
#include "raster/mask_cache.h"
#include "raster/mask_dispatch.h"
#include "raster/triangle_kernel.h"
#include "triangles_direct/masked_direct.h"
#include "triangles_direct/triangles_direct.h"

// A direct strip drawn through the row tables.
template <class Depth, class Shade, class Pattern, short_span_rule Short>
using direct_strip = triangle_policies<uint32_t, row_table_address<uint32_t, Depth::enabled>, Depth, Shade, Pattern, Short>;

using direct_word = constant_shade<uint32_t>;

// The shade of a colorized triangle: its colour word, all four bytes.
inline direct_word::triangle direct_word_of(ZT_RGB32 color) { return {color.word()}; }

using direct_strip_call = prepared_strip;

inline direct_strip_call prepare_direct_strip(ZT_Software_Renderer const& renderer, ZT_Rendition const& rendition,
                                              bool with_depth) {
    return prepare_strip(renderer, rendition, with_depth, rendition->color->contrast_color.word());
}

