// DCI polylines into the 8-bit colour buffer, without and with the depth test.
//
// Colorized pixels pick one of the four dither candidates of their segment's colour, gouraud
// pixels dither each channel level on its own; the threshold of both comes from the 8 by 8
// table at (buffer row & 7, pixel byte address & 7). Flat pixels take the line colour index,
// through the merge rule of drawing mode 20 only on the unmasked path without depth. Every entry
// draws through the clip mask when the rendition's complex clip region has one: the colorized
// and gouraud ones without depth through their masked twins here, with the same colours.
#include "polylines/line_walker.h"
#include "polylines/polylines.h"

namespace {

using candidate_shade = candidate_line_shade<address_dither>;
using gouraud_shade = gouraud_mapped_line_shade<address_dither>;

using colorized_walk = line_walker<row_target<uint8_t, false>, candidate_shade>;
using colorized_depth_walk = line_walker<row_target<uint8_t, true>, candidate_shade>;
using colorized_masked_walk = line_walker<mask_target<uint8_t, false>, candidate_shade>;
using gouraud_walk = line_walker<row_target<uint8_t, false>, gouraud_shade>;
using gouraud_depth_walk = line_walker<row_target<uint8_t, true>, gouraud_shade>;
using gouraud_masked_walk = line_walker<mask_target<uint8_t, false>, gouraud_shade>;
using merged_walk = line_walker<row_target<uint8_t, false>, merged_line_shade>;
using index_depth_walk = line_walker<row_target<uint8_t, true>, constant_line_shade<uint8_t>>;

// The colorized polylines, with and without depth, through the row tables or the clip mask
// (Walk's target): segment i with the candidates of colours[i]; with single set those of
// colours[0] are made once and kept. The final vertex takes the last segment's candidates and
// the depth its z stepper reached.
template <class Walk>
void draw_colorized(ZT_Software_Renderer const& r, int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors,
                    bool single) {
    typename Walk::target_type target(r);
    candidate_shade shade;
    stepper z;
    if (single) shade.candidates = make_cube_candidates(r.color_cube, colors[0]);
    Walk::walk_polyline(target, shade, z, count, points, [&](int32_t i, candidate_shade& s) {
        if (!single) s.candidates = make_cube_candidates(r.color_cube, colors[i]);
    });
    Walk::plot(target, shade, z, points[count - 1]);
}

// Gouraud segments: near-flat ones (end colours within 3) go to `near_flat` with two points;
// the others are stepped by Walk. Returns true when the last segment was stepped, the shade
// and z then holding its end values.
template <class Walk, class Target, class NearFlat>
bool walk_gouraud(ZT_Software_Renderer const& r, Target const& target, gouraud_shade& shade, stepper& z, int32_t count,
                  ZT_DCI_Point const* points, ZT_RGB32 const* colors, NearFlat near_flat) {
    bool last_stepped = false;
    for (int32_t i = 0; i + 1 < count; ++i) {
        last_stepped = !colors_close(colors[i], colors[i + 1]);
        if (!last_stepped) {
            near_flat(i);
            continue;
        }
        shade.set(r.color_cube, colors[i], colors[i + 1]);
        Walk::walk(target, shade, z, points[i], points[i + 1]);
    }
    return last_stepped;
}

// The gouraud polylines without depth, through the row tables or the clip mask (Walk's
// target); after a stepped last segment the final vertex gets the channels' end values.
template <class Walk, class NearFlat>
void draw_gouraud(ZT_Software_Renderer const& r, int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors,
                  NearFlat near_flat) {
    typename Walk::target_type target(r);
    gouraud_shade shade;
    stepper z;
    if (walk_gouraud<Walk>(r, target, shade, z, count, points, colors, near_flat))
        Walk::plot(target, shade, z, points[count - 1]);
}

}  // namespace

uint8_t rendition_line_index(ZT_Rendition const& rendition) { return uint8_t(rendition->color->color_index); }

void write_merged_run_forward(uint8_t* pixel, int32_t n, ZT_Rendition const& rendition,
                              ZT_Software_Renderer const& renderer) {
    uint8_t index = rendition_line_index(rendition);
    unrolled_run(n, [&](int32_t k) { pixel[k] = merge_mapped_index(renderer, pixel[k], index, rendition); });
}

void write_merged_run_backward(uint8_t* pixel, int32_t n, ZT_Rendition const& rendition,
                               ZT_Software_Renderer const& renderer) {
    uint8_t index = rendition_line_index(rendition);
    unrolled_run(wrap::neg(n),
                 [&](int32_t k) { pixel[-k] = merge_mapped_index(renderer, pixel[-k], index, rendition); });
}

// With a mask for the rendition's region the masked twin draws the polyline.
void draw_dci_colorized_polyline_mapped(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count,
                                        ZT_DCI_Point const* points, ZT_RGB32 const* colors, bool single) {
    ZT_Software_Renderer& r = *software_renderer(renderer);
    if (polyline_handed_off(
            r, rendition, count, false,
            [&] { ZD_Standard_Draw_DCI_Colorized_Polyline(renderer, rendition, count, points, colors, single); },
            [&] { draw_dci_colorized_polyline_mapped_masked(renderer, rendition, count, points, colors, single); }))
        return;
    draw_colorized<colorized_walk>(r, count, points, colors, single);
}

// The same pixels and colours through the clip mask.
void draw_dci_colorized_polyline_mapped_masked(ZT_Renderer_Data* renderer, ZT_Rendition const&, int32_t count,
                                               ZT_DCI_Point const* points, ZT_RGB32 const* colors, bool single) {
    ZT_Software_Renderer& r = *software_renderer(renderer);
    if (!masked_polyline_drawable(r, count, false)) return;
    draw_colorized<colorized_masked_walk>(r, count, points, colors, single);
}

// A near-flat last segment is finished by the colorized entry, final vertex included; after a
// stepped one the final vertex gets the channels' end values. With a mask for the rendition's
// region the masked twin draws the polyline.
void draw_dci_gouraud_polyline_mapped(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count,
                                      ZT_DCI_Point const* points, ZT_RGB32 const* colors) {
    ZT_Software_Renderer& r = *software_renderer(renderer);
    if (polyline_handed_off(
            r, rendition, count, false,
            [&] { ZD_Standard_Draw_DCI_Gouraud_Polyline(renderer, rendition, count, points, colors); },
            [&] { draw_dci_gouraud_polyline_mapped_masked(renderer, rendition, count, points, colors); }))
        return;
    draw_gouraud<gouraud_walk>(r, count, points, colors, [&](int32_t i) {
        draw_dci_colorized_polyline_mapped(renderer, rendition, 2, points + i, colors + i, true);
    });
}

// The same pixels and colours through the clip mask, near-flat segments included.
void draw_dci_gouraud_polyline_mapped_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count,
                                             ZT_DCI_Point const* points, ZT_RGB32 const* colors) {
    ZT_Software_Renderer& r = *software_renderer(renderer);
    if (!masked_polyline_drawable(r, count, false)) return;
    draw_gouraud<gouraud_masked_walk>(r, count, points, colors, [&](int32_t i) {
        draw_dci_colorized_polyline_mapped_masked(renderer, rendition, 2, points + i, colors + i, true);
    });
}

void draw_dci_polyline_mapped(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count,
                              ZT_DCI_Point const* points) {
    ZT_Software_Renderer& r = *software_renderer(renderer);
    if (polyline_handed_off(
            r, rendition, count, false, [&] { ZD_Standard_Draw_DCI_Polyline(renderer, rendition, count, points); },
            [&] { draw_dci_polyline_mapped_masked(renderer, rendition, count, points); }))
        return;
    row_target<uint8_t, false> target(r);
    merged_line_shade shade{&r, &rendition, rendition_line_index(rendition)};
    stepper z;
    merged_walk::walk_polyline(target, shade, z, count, points, [](int32_t, merged_line_shade&) {});
    merged_walk::plot(target, shade, z, points[count - 1]);
}

// The final vertex takes the depth that the last segment's z stepper reached, under the
// ordinary depth test.
void draw_dci_colorized_polyline_mapped_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count,
                                              ZT_DCI_Point const* points, ZT_RGB32 const* colors, bool single) {
    ZT_Software_Renderer& r = *software_renderer(renderer);
    if (depth_polyline_handed_off(
            r, rendition, count,
            [&] { draw_dci_colorized_polyline_mapped(renderer, rendition, count, points, colors, single); },
            [&] { ZD_Standard_Draw_DCI_Colorized_Polyline(renderer, rendition, count, points, colors, single); },
            [&] {
                draw_dci_colorized_polyline_mapped_depth_masked(renderer, rendition, count, points, colors, single);
            }))
        return;
    draw_colorized<colorized_depth_walk>(r, count, points, colors, single);
}

// Near-flat segments go to the colorized depth entry. After a stepped last segment the final
// vertex is tested with the last point's own z (clamped) and stores the depth and channel
// values that the segment's steppers reached.
void draw_dci_gouraud_polyline_mapped_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count,
                                            ZT_DCI_Point const* points, ZT_RGB32 const* colors) {
    ZT_Software_Renderer& r = *software_renderer(renderer);
    if (depth_polyline_handed_off(
            r, rendition, count, [&] { draw_dci_gouraud_polyline_mapped(renderer, rendition, count, points, colors); },
            [&] { ZD_Standard_Draw_DCI_Gouraud_Polyline(renderer, rendition, count, points, colors); },
            [&] { draw_dci_gouraud_polyline_mapped_depth_masked(renderer, rendition, count, points, colors); }))
        return;
    row_target<uint8_t, true> target(r);
    gouraud_shade shade;
    stepper z;
    if (walk_gouraud<gouraud_depth_walk>(r, target, shade, z, count, points, colors, [&](int32_t i) {
            draw_dci_colorized_polyline_mapped_depth(renderer, rendition, 2, points + i, colors + i, true);
        }))
        gouraud_depth_walk::plot_tested_by_point(target, shade, points[count - 1], uint16_t(depth_from_fixed(z.value)));
}

// The line colour index unchanged (no merge rule with the depth test); the final vertex is
// tested and stored with the last point's own z.
void draw_dci_polyline_mapped_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count,
                                    ZT_DCI_Point const* points) {
    ZT_Software_Renderer& r = *software_renderer(renderer);
    if (depth_polyline_handed_off(
            r, rendition, count, [&] { draw_dci_polyline_mapped(renderer, rendition, count, points); },
            [&] { ZD_Standard_Draw_DCI_Polyline(renderer, rendition, count, points); },
            [&] { draw_dci_polyline_mapped_depth_masked(renderer, rendition, count, points); }))
        return;
    row_target<uint8_t, true> target(r);
    constant_line_shade<uint8_t> shade{rendition_line_index(rendition)};
    stepper z;
    index_depth_walk::walk_polyline(target, shade, z, count, points, [](int32_t, constant_line_shade<uint8_t>&) {});
    ZT_DCI_Point const& last = points[count - 1];
    index_depth_walk::plot_tested_by_point(target, shade, last, uint16_t(clamp_depth(last.z)));
}
