// What the textured mapped families share: the strip rasterizer and the partial-triangle
// rasterizer on the triangle kernel with a mapped textured shade (raster/
// mapped_textured_shades.h), and the 2DI front end's own tests before the textured clip walk
// of raster/textured_strips.h, whose action tests, point converters, held texture and walk
// they share with the direct families.
#pragma once
#include "raster/face_pattern.h"
#include "raster/mapped_textured_shades.h"
#include "raster/textured_strips.h"
#include "triangles_mapped/textured_mapped.h"

namespace mapped_textured_detail {

template <class Shade, class Pattern>
using mapped_textured_kernel = triangle_policies<mapped_texel_index, mapped_textured_row_address, depth_test_16, Shade,
                                                 Pattern, short_span_rule::general>;

// The target of a textured mapped call: both buffers, the pattern and the contrast index.
inline triangle_target mapped_textured_target(ZT_Software_Renderer const& r, ZT_Rendition const& rendition) {
    return make_triangle_target(r, rendition, true, uint8_t(rendition->color->contrast_index));
}

template <class K>
kernel_vertex<K> mapped_textured_vertex(triangle_target const& t, mapped_texture_triangle const& tri,
                                        ZT_DCI_Point const& p, ZT_Parameter const& parameter, ZT_RGB32 const* color) {
    using S = typename K::shade;
    return make_kernel_vertex<K>(t, p, S::vertex_of(tri, parameter, S::modulated ? color : nullptr));
}

// A strip of points inside the buffers through the depth buffer, solid or through the face
// pattern (which may draw nothing at all); every span by the general rule. Triangle i has the
// points, parameters and (modulated) colours i, i + 1, i + 2.
template <class Shade>
void draw_mapped_textured_strip(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count,
                                ZT_DCI_Point const* points, ZT_RGB32 const* colors, ZT_Parameter const* parameters) {
    if (count < 3 || (Shade::modulated && !colors)) return;
    ZT_Software_Renderer& r = *software_renderer(renderer);
    if (!r.color_buffer_ready || !r.depth_buffer_ready) return;
    textured_detail::held_texture held(rendition);
    if (!held.ok) return;
    triangle_target t = mapped_textured_target(r, rendition);
    face_fill const fill = choose_face_fill(rendition, t.pattern);
    mapped_texture_triangle const tri = mapped_texture_triangle_of(held.sampler, r.color_cube);
    with_face_fill(fill, t.pattern, [&]<class Pattern>() {
        using K = mapped_textured_kernel<Shade, Pattern>;
        // Unmodulated strips may come without colours: no offset is taken on a null array.
        auto vertex = [&](int32_t j) {
            return mapped_textured_vertex<K>(t, tri, points[j], parameters[j], Shade::modulated ? colors + j : nullptr);
        };
        kernel_vertex<K> a = vertex(0), b = vertex(1);
        for (int32_t i = 0; i + 2 < count; ++i) {
            kernel_vertex<K> c = vertex(i + 2);
            fill_textured_triangle<K>(t, a, b, c, tri, held.sampler);
            a = b;
            b = c;
        }
    });
}

// One crossing triangle: cut to the limit rectangle when a vertex lies beyond it, then drawn
// with rows and spans clamped to the clip rectangle, with the fill the front end chose (solid,
// or through the face pattern as the strips draw it).
template <class Shade>
void fill_clipped_mapped_textured(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                  textured_walker const& walker, ZT_Int_XY origin) {
    ZT_Software_Renderer& r = *software_renderer(renderer);
    if (!r.color_buffer_ready || !r.depth_buffer_ready || handle_is_null(walker.sampler.image)) return;
    if (Shade::modulated && !walker.colors) return;
    triangle_target t = mapped_textured_target(r, rendition);
    t.origin_x = origin.x;
    t.origin_y = origin.y;
    partial_clip const clip = make_partial_clip(t, rendition->clip->clip_rectangle);
    mapped_texture_triangle const tri = mapped_texture_triangle_of(walker.sampler, r.color_cube);
    with_walker_fill(walker, t, [&]<class Pattern>() {
        using K = mapped_textured_kernel<Shade, Pattern>;
        for_each_limited_textured_triangle(
            renderer, rendition, walker.points, Shade::modulated ? walker.colors : nullptr, walker.parameters,
            [&](ZT_DCI_Point const* p, ZT_RGB32 const* c, ZT_Parameter const* parameters) {
                auto vertex = [&](int32_t j) {
                    return mapped_textured_vertex<K>(t, tri, p[j], parameters[j], c ? c + j : nullptr);
                };
                fill_textured_triangle<K>(t, clip, vertex(0), vertex(1), vertex(2), tri, walker.sampler);
            });
    });
}

// The partial triangles of the four shades are instantiated alone, two shades to a unit
// (triangles_mapped/textured_mapped_partials.cpp, textured_mapped_blend_partials.cpp): beside
// the strips in their units, their instances (one per fill) would exhaust the compiler's
// inlining budget and leave the strips' set-up calls uninlined.
extern template void fill_clipped_mapped_textured<mapped_textured_modulated_shade>(
    ZT_Renderer_Data*, ZT_Rendition const&, textured_walker const&, ZT_Int_XY);
extern template void fill_clipped_mapped_textured<mapped_textured_unmodulated_shade>(
    ZT_Renderer_Data*, ZT_Rendition const&, textured_walker const&, ZT_Int_XY);
extern template void fill_clipped_mapped_textured<mapped_textured_blend_modulated_shade>(
    ZT_Renderer_Data*, ZT_Rendition const&, textured_walker const&, ZT_Int_XY);
extern template void fill_clipped_mapped_textured<mapped_textured_blend_unmodulated_shade>(
    ZT_Renderer_Data*, ZT_Rendition const&, textured_walker const&, ZT_Int_XY);

// The 2DI front end of a textured mapped family: nothing without a colour buffer or for fewer
// than two points; with the hidden-surface flag clear the host's 2DI routine draws the strip
// (its action has sent such strips there already); otherwise the textured clip walk.
template <auto Strip, auto Partial, bool MovesColors>
void draw_mapped_textured_clipped(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count,
                                  ZT_DCI_Point const* points, ZT_RGB32 const* colors, ZT_Parameter const* parameters) {
    if (!software_renderer(renderer)->color_buffer_ready || count < 2) return;
    if (!rendition->clip->hidden_surface) {
        ZD_Standard_Draw_2DI_Textured_Polytriangle(renderer, rendition, count, points, colors, parameters, nullptr,
                                                   nullptr);
        return;
    }
    textured_detail::draw_textured_clipped<Strip, Partial, MovesColors>(renderer, rendition, count, points, colors,
                                                                        parameters);
}

// The mapped buffer's textured rasterizers, as textured_detail::textured_strips takes them.
struct mapped_textured_kernels {
    template <class Shade>
    static constexpr textured_strip_function strip = draw_mapped_textured_strip<Shade>;
    template <class Shade>
    static constexpr textured_partial_function partial = fill_clipped_mapped_textured<Shade>;
    template <auto Strip, auto Partial, bool MovesColors>
    static constexpr textured_strip_function front_end = draw_mapped_textured_clipped<Strip, Partial, MovesColors>;
};

}  // namespace mapped_textured_detail
