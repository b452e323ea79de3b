// Kernel instances of the mapped-colour strips (8-bit colour buffer of colour-cube indices) and
// what their entries share.
//
// Every mapped strip family walks its triangles with fill_triangle; they differ only in their
// policies:
// - addressing: the row tables, or the clip mask's cursors (the masked twins);
// - depth: none (case B), or the 16-bit test (case D);
// - shade: the dithered cube candidates of one colour (colorized, and the near-flat gouraud
//   triangles), the face index (flat; through the merge rule on solid faces of case B), or the
//   interpolated channels (gouraud, whose span values follow channel_span_rule);
// - spans of one and two pixels: from the edges on solid faces, by the general rule through a
//   face pattern, in every mapped family, masked ones included;
// - near-flat triangles: the second and the third colour compared with the first, in every
//   mapped gouraud family, depth and mask twins included.
#pragma once
#include "raster/mapped_shades.h"
#include "raster/mask_cache.h"
#include "raster/mask_dispatch.h"
#include "raster/triangle_kernel.h"
#include "raster/triangle_kernel_masked.h"
#include "triangles_mapped/triangles_mapped.h"

enum class mapped_addressing : uint8_t {
    row_table,  // through the images' row tables
    clip_mask,  // through the mask cache's head mask: pixels whose mask bit is set stay untouched
};

template <mapped_addressing Address, bool WithDepth>
using mapped_address = std::conditional_t<Address == mapped_addressing::row_table, row_table_address<uint8_t, WithDepth>,
                                          mask_cursor_address<uint8_t, WithDepth>>;

template <mapped_addressing Address, class Depth, class Shade, class Pattern>
using mapped_strip = triangle_policies<uint8_t, mapped_address<Address, Depth::enabled>, Depth, Shade, Pattern,
                                       solid_short_spans<Pattern>>;

// The near-flat rule of every mapped gouraud family.
constexpr near_flat_rule mapped_near_flat = near_flat_rule::against_first;

// The gouraud shade of a family by its depth: the strips with depth shift each pixel's channel
// accumulators, those without shift a span's start and step once.
template <class Depth>
using mapped_gouraud_shade_of =
    mapped_gouraud_lanes<Depth::enabled ? channel_span_rule::shifted_per_pixel : channel_span_rule::shifted_once_per_span>;

using mapped_strip_call = prepared_strip;

inline mapped_strip_call prepare_mapped_strip(ZT_Software_Renderer const& renderer, ZT_Rendition const& rendition,
                                              bool with_depth) {
    return prepare_strip(renderer, rendition, with_depth, uint8_t(rendition->color->contrast_index));
}

// What a strip needs of the renderer before it draws: three points, the colour buffer, the
// depth buffer for the depth strips, and the mask for the masked twins (whose callers have
// looked it up; the mask cache's head holds it).
inline bool mapped_strip_may_draw(ZT_Software_Renderer const& r, int32_t count, bool with_depth,
                                  mapped_addressing address) {
    if (count < 3 || !r.color_buffer_ready || (with_depth && !r.depth_buffer_ready)) return false;
    return address == mapped_addressing::row_table || (r.mask_cache && r.mask_cache->head);
}

// A colorized strip: each triangle in the dithered cube candidates of its colour (or of
// colors[0] for all when single).
template <mapped_addressing Address, class Depth>
void fill_mapped_colorized_strip(ZT_Software_Renderer const& r, ZT_Rendition const& rendition, int32_t count,
                                 ZT_DCI_Point const* points, ZT_RGB32 const* colors, bool single) {
    mapped_strip_call call = prepare_mapped_strip(r, rendition, Depth::enabled);
    ZT_Color_Cube const& cube = r.color_cube;
    auto candidates_of = [&cube](ZT_RGB32 c) { return make_cube_candidates(cube, c); };
    with_face_fill(call.fill, call.target.pattern, [&]<class Pattern>() {
        using K = mapped_strip<Address, Depth, dithered_cube_shade, Pattern>;
        fill_colorized_strip<K>(call.target, count, points, colors, single, candidates_of);
    });
}

// Solid flat fills without depth go through the merge rule of drawing mode 20, through the row
// tables and through the clip mask alike (a mask changes which pixels are drawn, never their
// index); with depth, and on patterned faces, the face index is written unchanged.
template <class Depth>
bool flat_fill_merges(ZT_Rendition const& rendition, face_fill fill) {
    return !Depth::enabled && fill == face_fill::solid && rendition->drawing_mode->drawing_mode == ZT_DRAWING_MODE_MERGE;
}

// A flat strip in the face colour index.
template <mapped_addressing Address, class Depth>
void fill_mapped_flat_strip(ZT_Software_Renderer const& r, ZT_Rendition const& rendition, int32_t count,
                            ZT_DCI_Point const* points) {
    mapped_strip_call call = prepare_mapped_strip(r, rendition, Depth::enabled);
    uint8_t const index = uint8_t(rendition->color->color_index);
    ZT_RGB32 const unused{};  // flat strips carry no colours
    if (flat_fill_merges<Depth>(rendition, call.fill)) {
        merge_table table(r, rendition, index);
        using K = mapped_strip<Address, Depth, merged_index_shade, solid_face>;
        fill_colorized_strip<K>(call.target, count, points, &unused, true, [&](ZT_RGB32) { return &table; });
        return;
    }
    using shade = constant_shade<uint8_t>;
    with_face_fill(call.fill, call.target.pattern, [&]<class Pattern>() {
        using K = mapped_strip<Address, Depth, shade, Pattern>;
        fill_colorized_strip<K>(call.target, count, points, &unused, true, [&](ZT_RGB32) { return shade::triangle{index}; });
    });
}

// A gouraud strip: the channels interpolated and dithered; a triangle whose second and third
// colours lie within 3 of its first goes to flat(i), the family's colorized routine, which
// draws it in colours[i].
template <mapped_addressing Address, class Depth, class Flat>
void fill_mapped_gouraud_strip(ZT_Software_Renderer const& r, ZT_Rendition const& rendition, int32_t count,
                               ZT_DCI_Point const* points, ZT_RGB32 const* colors, Flat flat) {
    using shade = mapped_gouraud_shade_of<Depth>;
    mapped_strip_call call = prepare_mapped_strip(r, rendition, Depth::enabled);
    typename shade::triangle const cube = shade::triangle_of(r.color_cube);
    with_face_fill(call.fill, call.target.pattern, [&]<class Pattern>() {
        using K = mapped_strip<Address, Depth, shade, Pattern>;
        fill_gouraud_strip<K, mapped_near_flat>(call.target, count, points, colors, flat, cube);
    });
}
