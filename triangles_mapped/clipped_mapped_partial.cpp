// The partial-triangle rasterizers of the mapped colour system: one triangle of a 2DI strip
// that crosses the clip rectangle, drawn by the partial-triangle walker
// (raster/partial_triangle.h) with the mapped shades. What they share with the mapped strips
// and where they differ on purpose:
// - a one-colour triangle maps its colour channel by channel (dithered_channel_shade), not by
//   the four cube candidates of the strips, so single pixels may differ from the same triangle
//   drawn whole;
// - gouraud channels shift each pixel's 16.16 accumulator (partial_gouraud_shade), with and
//   without depth;
// - every span width, one and two pixels included, takes the general span rule;
// - the solid flat triangles without depth (through the row tables or the clip mask) apply the
//   merge rule of drawing mode 20, as the strips do (flat_fill_merges).
#include "triangles_mapped/clipped_mapped.h"

#include "raster/partial_triangle.h"
#include "triangles_mapped/mapped_kernels.h"

namespace {

// The colour of a one-colour partial triangle: each channel v = c * S * 256 + 128 (S the cube's
// level scale of the byte) goes up a level where v + the dither threshold carries into bit 16,
// and the index is formed as for an interpolated gouraud pixel whose channels stand still.
struct dithered_channel_shade : no_interpolants {
    static constexpr bool constant = false;  // the index changes with the dither threshold
    using channels = mapped_gouraud_no_depth_shade;
    struct triangle {
        channels::span value;  // the three 8.16 channel values, steps 0
        channels::triangle cube;
    };
    static triangle triangle_of(ZT_Color_Cube const& cube, ZT_RGB32 color) {
        triangle t{{}, channels::triangle_of(cube)};
        channels::vertex const p = channels::vertex_of(t.cube, color);
        channels::each_channel([&](int k) { t.value.c[k] = stepper{wrap::add(wrap::shl(p.c[k], 8), 128), 0}; });
        return t;
    }
    static uint8_t color(span const&, triangle const& t, uint8_t const* pixel, int32_t row) {
        return channels::color(t.value, t.cube, pixel, row);
    }
};

// Gouraud partial triangles keep full 16.16 span accumulators and shift each pixel's value,
// in both cases (the strips without depth shift a span's start and step instead).
using partial_gouraud_shade = mapped_gouraud_lanes<channel_span_rule::shifted_per_pixel>;

template <mapped_addressing Address, class Depth, class Shade, class Pattern>
using partial_mapped = triangle_policies<uint8_t, mapped_address<Address, Depth::enabled>, Depth, Shade, Pattern,
                                         short_span_rule::general>;

// One crossing triangle in Shade, whose triangle value is tri: solid, or through the request's
// pattern. The gouraud shade takes its vertex values from the request's three colours.
template <mapped_addressing Address, class Depth, class Shade, bool Patterned>
void fill_clipped_mapped(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                         partial_triangle_request const& request, ZT_Int_XY origin, typename Shade::triangle const& tri) {
    constexpr bool per_vertex = std::is_same_v<Shade, partial_gouraud_shade>;
    ZT_Software_Renderer const& r = *software_renderer(renderer);
    triangle_target t = make_triangle_target(r, rendition, Depth::enabled, uint8_t(rendition->color->contrast_index));
    t.origin_x = origin.x;
    t.origin_y = origin.y;
    partial_clip const clip = make_partial_clip(t, rendition->clip->clip_rectangle);
    face_fill fill = face_fill::solid;
    if constexpr (Patterned) {
        if (!request.pattern) return;
        t.pattern = *request.pattern;
        fill = face_fill::patterned;
    }
    with_face_fill(fill, t.pattern, [&]<class Pattern>() {
        using K = partial_mapped<Address, Depth, Shade, Pattern>;
        for_each_limited_triangle(
            renderer, rendition, request.points, per_vertex ? request.colors : nullptr,
            [&](ZT_DCI_Point const& a, ZT_DCI_Point const& b, ZT_DCI_Point const& c, ZT_RGB32 const* colors) {
                auto vertex = [&](ZT_DCI_Point const& p, int k) {
                    if constexpr (per_vertex) {
                        return make_kernel_vertex<K>(t, p, Shade::vertex_of(tri, colors[k]));
                    } else {
                        (void)k;
                        return make_kernel_vertex<K>(t, p, {});
                    }
                };
                fill_partial_triangle<K>(t, clip, vertex(a, 0), vertex(b, 1), vertex(c, 2), tri);
            });
    });
}

template <mapped_addressing Address, class Depth, bool Patterned>
void fill_clipped_colorized(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                            partial_triangle_request const& request, ZT_Int_XY origin) {
    ZT_Color_Cube const& cube = software_renderer(renderer)->color_cube;
    fill_clipped_mapped<Address, Depth, dithered_channel_shade, Patterned>(
        renderer, rendition, request, origin, dithered_channel_shade::triangle_of(cube, *request.colors));
}

template <mapped_addressing Address, class Depth, bool Patterned>
void fill_clipped_gouraud(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                          partial_triangle_request const& request, ZT_Int_XY origin) {
    ZT_Color_Cube const& cube = software_renderer(renderer)->color_cube;
    fill_clipped_mapped<Address, Depth, partial_gouraud_shade, Patterned>(renderer, rendition, request, origin,
                                                                          partial_gouraud_shade::triangle_of(cube));
}

// Flat: the rendition's face colour index, merged in drawing mode 20 as the strips merge it
// (flat_fill_merges), with a merge table for the triangle. A patterned face writes the index
// itself.
template <mapped_addressing Address, class Depth, bool Patterned>
void fill_clipped_flat(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                       partial_triangle_request const& request, ZT_Int_XY origin) {
    uint8_t const index = uint8_t(rendition->color->color_index);
    if constexpr (!Patterned) {
        if (flat_fill_merges<Depth>(rendition, face_fill::solid)) {
            merge_table table(*software_renderer(renderer), rendition, index);
            fill_clipped_mapped<Address, Depth, merged_index_shade, false>(renderer, rendition, request, origin,
                                                                           &table);
            return;
        }
    }
    using shade = constant_shade<uint8_t>;
    fill_clipped_mapped<Address, Depth, shade, Patterned>(renderer, rendition, request, origin, shade::triangle{index});
}

constexpr mapped_addressing rows = mapped_addressing::row_table;
constexpr mapped_addressing mask = mapped_addressing::clip_mask;
using depth = depth_test_16;

}  // namespace

// ---- without depth

void fill_clipped_colorized_triangle_mapped(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                            partial_triangle_request const& request, ZT_Int_XY origin) {
    fill_clipped_colorized<rows, no_depth, false>(renderer, rendition, request, origin);
}

void fill_clipped_patterned_colorized_triangle_mapped(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                      partial_triangle_request const& request, ZT_Int_XY origin) {
    fill_clipped_colorized<rows, no_depth, true>(renderer, rendition, request, origin);
}

void fill_clipped_gouraud_triangle_mapped(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                          partial_triangle_request const& request, ZT_Int_XY origin) {
    fill_clipped_gouraud<rows, no_depth, false>(renderer, rendition, request, origin);
}

void fill_clipped_patterned_gouraud_triangle_mapped(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                    partial_triangle_request const& request, ZT_Int_XY origin) {
    fill_clipped_gouraud<rows, no_depth, true>(renderer, rendition, request, origin);
}

void fill_clipped_flat_triangle_mapped(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                       partial_triangle_request const& request, ZT_Int_XY origin) {
    fill_clipped_flat<rows, no_depth, false>(renderer, rendition, request, origin);
}

void fill_clipped_patterned_flat_triangle_mapped(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                 partial_triangle_request const& request, ZT_Int_XY origin) {
    fill_clipped_flat<rows, no_depth, true>(renderer, rendition, request, origin);
}

// ---- with depth

void fill_clipped_colorized_triangle_mapped_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                  partial_triangle_request const& request, ZT_Int_XY origin) {
    fill_clipped_colorized<rows, depth, false>(renderer, rendition, request, origin);
}

void fill_clipped_patterned_colorized_triangle_mapped_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                            partial_triangle_request const& request, ZT_Int_XY origin) {
    fill_clipped_colorized<rows, depth, true>(renderer, rendition, request, origin);
}

void fill_clipped_gouraud_triangle_mapped_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                partial_triangle_request const& request, ZT_Int_XY origin) {
    fill_clipped_gouraud<rows, depth, false>(renderer, rendition, request, origin);
}

void fill_clipped_patterned_gouraud_triangle_mapped_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                          partial_triangle_request const& request, ZT_Int_XY origin) {
    fill_clipped_gouraud<rows, depth, true>(renderer, rendition, request, origin);
}

void fill_clipped_flat_triangle_mapped_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                             partial_triangle_request const& request, ZT_Int_XY origin) {
    fill_clipped_flat<rows, depth, false>(renderer, rendition, request, origin);
}

void fill_clipped_patterned_flat_triangle_mapped_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                       partial_triangle_request const& request, ZT_Int_XY origin) {
    fill_clipped_flat<rows, depth, true>(renderer, rendition, request, origin);
}

// ---- through the clip mask

void fill_clipped_colorized_triangle_mapped_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                   partial_triangle_request const& request, ZT_Int_XY origin) {
    fill_clipped_colorized<mask, no_depth, false>(renderer, rendition, request, origin);
}

void fill_clipped_patterned_colorized_triangle_mapped_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                             partial_triangle_request const& request, ZT_Int_XY origin) {
    fill_clipped_colorized<mask, no_depth, true>(renderer, rendition, request, origin);
}

void fill_clipped_gouraud_triangle_mapped_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                 partial_triangle_request const& request, ZT_Int_XY origin) {
    fill_clipped_gouraud<mask, no_depth, false>(renderer, rendition, request, origin);
}

void fill_clipped_patterned_gouraud_triangle_mapped_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                           partial_triangle_request const& request, ZT_Int_XY origin) {
    fill_clipped_gouraud<mask, no_depth, true>(renderer, rendition, request, origin);
}

void fill_clipped_flat_triangle_mapped_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                              partial_triangle_request const& request, ZT_Int_XY origin) {
    fill_clipped_flat<mask, no_depth, false>(renderer, rendition, request, origin);
}

void fill_clipped_patterned_flat_triangle_mapped_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                        partial_triangle_request const& request, ZT_Int_XY origin) {
    fill_clipped_flat<mask, no_depth, true>(renderer, rendition, request, origin);
}

void fill_clipped_colorized_triangle_mapped_depth_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                         partial_triangle_request const& request, ZT_Int_XY origin) {
    fill_clipped_colorized<mask, depth, false>(renderer, rendition, request, origin);
}

void fill_clipped_patterned_colorized_triangle_mapped_depth_masked(ZT_Renderer_Data* renderer,
                                                                   ZT_Rendition const& rendition,
                                                                   partial_triangle_request const& request,
                                                                   ZT_Int_XY origin) {
    fill_clipped_colorized<mask, depth, true>(renderer, rendition, request, origin);
}

void fill_clipped_gouraud_triangle_mapped_depth_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                       partial_triangle_request const& request, ZT_Int_XY origin) {
    fill_clipped_gouraud<mask, depth, false>(renderer, rendition, request, origin);
}

void fill_clipped_patterned_gouraud_triangle_mapped_depth_masked(ZT_Renderer_Data* renderer,
                                                                 ZT_Rendition const& rendition,
                                                                 partial_triangle_request const& request,
                                                                 ZT_Int_XY origin) {
    fill_clipped_gouraud<mask, depth, true>(renderer, rendition, request, origin);
}

void fill_clipped_flat_triangle_mapped_depth_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                    partial_triangle_request const& request, ZT_Int_XY origin) {
    fill_clipped_flat<mask, depth, false>(renderer, rendition, request, origin);
}

void fill_clipped_patterned_flat_triangle_mapped_depth_masked(ZT_Renderer_Data* renderer,
                                                              ZT_Rendition const& rendition,
                                                              partial_triangle_request const& request,
                                                              ZT_Int_XY origin) {
    fill_clipped_flat<mask, depth, true>(renderer, rendition, request, origin);
}
