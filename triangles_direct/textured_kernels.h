// The textured strips of the direct colour system (32-bit colour buffer): the strip rasterizer
// and the partial-triangle rasterizer on the triangle kernel with a textured shade
// (raster/textured_shades.h), as raster/textured_strips.h chains them.
#pragma once
#include "raster/partial_triangle.h"
#include "raster/textured_shades.h"
#include "raster/textured_strips.h"
#include "triangles_direct/direct_kernels.h"

namespace textured_detail {

template <class Shade>
typename Shade::vertex textured_vertex(texture_sampler const& s, ZT_Parameter const& p, ZT_RGB32 const* colors,
                                       int32_t j) {
    return Shade::vertex_of(s, p, Shade::modulated ? colors + j : nullptr);
}

// A strip of points inside the buffer through the depth buffer: triangle i has the points,
// parameters and (modulated) colours i, i + 1, i + 2; texel coordinates are worked out once
// per point. Solid strips take the short rules for spans of one and two pixels; patterned
// strips the general rule at every width.
template <class Shade>
void draw_textured_strip(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count,
                         ZT_DCI_Point const* points, ZT_RGB32 const* colors, ZT_Parameter const* parameters) {
    if (count < 3) return;
    ZT_Software_Renderer& r = *software_renderer(renderer);
    if (!r.color_buffer_ready || !r.depth_buffer_ready) return;
    held_texture held(rendition);
    if (!held.ok) return;
    direct_strip_call call = prepare_direct_strip(r, rendition, true);
    typename Shade::triangle const tri{&held.sampler};
    with_face_fill(call.fill, call.target.pattern, [&]<class Pattern>() {
        using K = triangle_policies<textured_word, textured_row_address, depth_test_16, Shade, Pattern,
                                    solid_short_spans<Pattern>>;
        auto vertex = [&](int32_t j) {
            return make_kernel_vertex<K>(call.target, points[j],
                                         textured_vertex<Shade>(held.sampler, parameters[j], colors, j));
        };
        kernel_vertex<K> a = vertex(0), b = vertex(1);
        for (int32_t i = 0; i + 2 < count; ++i) {
            kernel_vertex<K> c = vertex(i + 2);
            fill_textured_triangle<K>(call.target, a, b, c, tri, held.sampler);
            a = b;
            b = c;
        }
    });
}

// One crossing triangle: cut to the limit rectangle when a vertex lies beyond it, then drawn
// with rows and spans clamped to the clip rectangle, every span by the general rule, with the
// fill the front end chose (solid, or through the face pattern as the strips draw it).
template <class Shade>
void fill_clipped_textured(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, textured_walker const& walker,
                           ZT_Int_XY origin) {
    ZT_Software_Renderer& r = *software_renderer(renderer);
    if (!r.color_buffer_ready || !r.depth_buffer_ready || handle_is_null(walker.sampler.image)) return;
    triangle_target t = make_triangle_target(r, rendition, true, rendition->color->contrast_color.word());
    t.origin_x = origin.x;
    t.origin_y = origin.y;
    partial_clip const clip = make_partial_clip(t, rendition->clip->clip_rectangle);
    typename Shade::triangle const tri{&walker.sampler};
    with_walker_fill(walker, t, [&]<class Pattern>() {
        using K = triangle_policies<textured_word, textured_row_address, depth_test_16, Shade, Pattern,
                                    short_span_rule::general>;
        for_each_limited_textured_triangle(
            renderer, rendition, walker.points, Shade::modulated ? walker.colors : nullptr, walker.parameters,
            [&](ZT_DCI_Point const* p, ZT_RGB32 const* colors, ZT_Parameter const* parameters) {
                auto vertex = [&](int32_t j) {
                    return make_kernel_vertex<K>(t, p[j],
                                                 textured_vertex<Shade>(walker.sampler, parameters[j], colors, j));
                };
                fill_textured_triangle<K>(t, clip, vertex(0), vertex(1), vertex(2), tri, walker.sampler);
            });
    });
}

// The partial triangles of the four shades are instantiated alone, two shades to a unit
// (triangles_direct/textured_partials.cpp, textured_blend_partials.cpp): beside the strips in
// their units, their instances (one per fill) would exhaust the compiler's inlining budget and
// leave the strips' set-up calls uninlined.
extern template void fill_clipped_textured<textured_modulated_shade>(ZT_Renderer_Data*, ZT_Rendition const&,
                                                                     textured_walker const&, ZT_Int_XY);
extern template void fill_clipped_textured<textured_replace_shade>(ZT_Renderer_Data*, ZT_Rendition const&,
                                                                   textured_walker const&, ZT_Int_XY);
extern template void fill_clipped_textured<textured_blend_modulated_shade>(ZT_Renderer_Data*, ZT_Rendition const&,
                                                                           textured_walker const&, ZT_Int_XY);
extern template void fill_clipped_textured<textured_blend_replace_shade>(ZT_Renderer_Data*, ZT_Rendition const&,
                                                                         textured_walker const&, ZT_Int_XY);

// The direct buffer's textured rasterizers, as textured_strips takes them: the strip, the
// partial triangle and the 2DI front end.
struct direct_textured_kernels {
    template <class Shade>
    static constexpr textured_strip_function strip = draw_textured_strip<Shade>;
    template <class Shade>
    static constexpr textured_partial_function partial = fill_clipped_textured<Shade>;
    template <auto Strip, auto Partial, bool MovesColors>
    static constexpr textured_strip_function front_end = draw_textured_clipped<Strip, Partial, MovesColors>;
};

}  // namespace textured_detail
