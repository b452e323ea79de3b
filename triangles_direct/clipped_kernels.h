// The partial-triangle rasterizers of the direct colour system (32-bit colour buffer) on the
// kernel's policies, as the 2DI front end of raster/clipped_strips.h calls them.
#pragma once
#include <type_traits>

#include "raster/clipped_strips.h"
#include "raster/partial_triangle.h"
#include "raster/triangle_kernel_masked.h"
#include "triangles_direct/clipped_direct.h"
#include "triangles_direct/direct_kernels.h"

namespace clipped_front_end {

// The shade of a one-colour triangle from its colour: the whole word for the unblended
// families, the shade's own rule for the others.
template <class Shade>
typename Shade::triangle one_color_triangle(ZT_RGB32 color) {
    if constexpr (std::is_same_v<Shade, direct_word>) {
        return direct_word_of(color);
    } else {
        return Shade::triangle_of(color);
    }
}

// ---- partial triangles

template <class Depth, bool Masked>
using partial_address = std::conditional_t<Masked, mask_cursor_address<uint32_t, Depth::enabled>,
                                           row_table_address<uint32_t, Depth::enabled>>;

// Partial triangles take the general span rule at every width, one and two pixels included.
template <class Depth, class Shade, class Pattern, bool Masked>
using partial_policies =
    triangle_policies<uint32_t, partial_address<Depth, Masked>, Depth, Shade, Pattern, short_span_rule::general>;

// One crossing triangle of a family: solid, or through the request's pattern. The caller has
// checked the buffers the family draws into (and, masked, that the mask cache has a head).
template <class Depth, class Shade, bool Masked, bool Patterned>
void fill_clipped(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, partial_triangle_request const& request,
                  ZT_Int_XY origin) {
    ZT_Software_Renderer& r = *software_renderer(renderer);
    triangle_target t = make_triangle_target(r, rendition, Depth::enabled, rendition->color->contrast_color.word());
    t.origin_x = origin.x;
    t.origin_y = origin.y;
    partial_clip const clip = make_partial_clip(t, rendition->clip->clip_rectangle);
    auto draw = [&]<class Pattern>() {
        using K = partial_policies<Depth, Shade, Pattern, Masked>;
        if constexpr (!per_vertex_shade<Shade>) {
            typename Shade::triangle const tri = one_color_triangle<Shade>(*request.colors);
            for_each_limited_triangle(renderer, rendition, request.points, nullptr,
                                      [&](ZT_DCI_Point const& a, ZT_DCI_Point const& b, ZT_DCI_Point const& c,
                                          ZT_RGB32 const*) {
                                          fill_partial_triangle<K>(t, clip, make_kernel_vertex<K>(t, a, {}),
                                                                   make_kernel_vertex<K>(t, b, {}),
                                                                   make_kernel_vertex<K>(t, c, {}), tri);
                                      });
        } else {
            for_each_limited_triangle(renderer, rendition, request.points, request.colors,
                                      [&](ZT_DCI_Point const& a, ZT_DCI_Point const& b, ZT_DCI_Point const& c,
                                          ZT_RGB32 const* colors) {
                                          auto vertex = [&](ZT_DCI_Point const& p, ZT_RGB32 color) {
                                              return make_kernel_vertex<K>(t, p, Shade::vertex_of(color));
                                          };
                                          fill_partial_triangle<K>(t, clip, vertex(a, colors[0]),
                                                                   vertex(b, colors[1]), vertex(c, colors[2]), {});
                                      });
        }
    };
    if constexpr (Patterned) {
        if (!request.pattern) return;
        t.pattern = *request.pattern;
        if (t.pattern.opaque) {
            draw.template operator()<face_pattern_fill<true>>();
        } else {
            draw.template operator()<face_pattern_fill<false>>();
        }
    } else {
        draw.template operator()<solid_face>();
    }
}

}  // namespace clipped_front_end
