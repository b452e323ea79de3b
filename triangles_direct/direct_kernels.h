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

// The fill of a direct strip call whose fall-back tests have passed, and its target (with the
// pattern and the rendition's contrast colour).
struct direct_strip_call {
    face_fill fill;
    triangle_target target;
};

inline direct_strip_call prepare_direct_strip(ZT_Software_Renderer const& renderer, ZT_Rendition const& rendition,
                                              bool with_depth) {
    direct_strip_call call;
    call.target = make_triangle_target(renderer, rendition, with_depth, rendition->color->contrast_color.word());
    call.fill = choose_face_fill(rendition, call.target.pattern);
    return call;
}

