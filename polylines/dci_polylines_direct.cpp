// DCI polylines into the 32-bit colour buffer, without and with the depth test, and the masked
// twin of the gouraud polyline without depth.
//
// Flat and colorized pixels store the colour word whole (byte 3 included); gouraud pixels take
// their bytes 0 to 2 from the channel steppers and byte 3 = 255. The depth entries test the
// hidden-surface flag first (off: the entry without depth), then the line record, then the
// mask; z is used as it is, without the face record's depth offset. Every entry draws through
// the clip mask when the rendition's complex clip region has one.
#include "polylines/line_walker.h"
#include "polylines/polylines.h"
#include "raster/triangle_spans_sse2.h"

namespace {

using flat_walk = line_walker<row_target<uint32_t, false>, constant_line_shade<uint32_t>>;
using flat_depth_walk = line_walker<row_target<uint32_t, true>, constant_line_shade<uint32_t>>;
using gouraud_walk = line_walker<row_target<uint32_t, false>, gouraud_direct_line_lanes>;
using gouraud_masked_walk = line_walker<mask_target<uint32_t, false>, gouraud_direct_line_lanes>;

// Segment i in colours[i], or in colours[0] throughout when single is set; the shade is left
// with the last segment's colour.
template <class Walk, class Target>
void walk_colorized(Target const& target, constant_line_shade<uint32_t>& shade, stepper& z, int32_t count,
                    ZT_DCI_Point const* points, ZT_RGB32 const* colors, bool single) {
    Walk::walk_polyline(target, shade, z, count, points,
                        [&](int32_t i, constant_line_shade<uint32_t>& s) { s.value = colors[single ? 0 : i].word(); });
}

// The final vertex of the gouraud polylines: the last point's colour with byte 3 = 255.
constexpr uint32_t opaque_word(ZT_RGB32 c) { return c.word() | 0xFF000000u; }

// The gouraud polylines without depth (Walk's target: the row tables or the clip mask).
// Segments whose end colours lie within 3 of each other go to `near_flat` with two points, the
// others are stepped; the final vertex always gets the last colour with byte 3 = 255.
template <class Walk, class NearFlat>
void draw_gouraud(typename Walk::target_type const& target, int32_t count, ZT_DCI_Point const* points,
                  ZT_RGB32 const* colors, NearFlat near_flat) {
    gouraud_direct_line_lanes shade;
    stepper z;
    for (int32_t i = 0; i + 1 < count; ++i) {
        if (colors_close(colors[i], colors[i + 1])) {
            near_flat(i);
            continue;
        }
        shade.set(colors[i], colors[i + 1]);
        Walk::walk(target, shade, z, points[i], points[i + 1]);
    }
    using final_vertex = line_walker<typename Walk::target_type, constant_line_shade<uint32_t>>;
    final_vertex::plot(target, constant_line_shade<uint32_t>{opaque_word(colors[count - 1])}, z, points[count - 1]);
}

// The stepped segments of the gouraud depth polylines with a Shade of gouraud_direct_line_lanes;
// each segment starts from the colour lanes at which the one before ends.
template <class Shade>
[[gnu::always_inline]] inline void walk_gouraud_depth(row_target<uint32_t, true> const& target, int32_t count,
                                                      ZT_DCI_Point const* points, ZT_RGB32 const* colors) {
    Shade shade;
    shade.follow(colors[0]);
    stepper z;
    line_walker<row_target<uint32_t, true>, Shade>::walk_polyline(target, shade, z, count, points,
                                                                  [&](int32_t i, Shade& s) { s.follow(colors[i + 1]); });
}

#if KVRV_SSE2_SPANS
// The same walk compiled for AVX2 machines (with BMI2): three-operand vector forms, the colour
// bytes by one shuffle, the depth stepped in the colour register, and the y-major columns by
// one three-operand shift (gouraud_depth_line_lanes_shuffled).
[[gnu::target("avx2")]] void walk_gouraud_depth_wide(row_target<uint32_t, true> const& target, int32_t count,
                                                   ZT_DCI_Point const* points, ZT_RGB32 const* colors) {
    walk_gouraud_depth<gouraud_depth_line_lanes_shuffled>(target, count, points, colors);
}
#endif

// The walk for the machine (wide: the one compiled for AVX2), the walk for every machine inlined
// into its caller.
[[gnu::always_inline]] inline void walk_gouraud_depth_chosen(row_target<uint32_t, true> const& target, int32_t count,
                                                             ZT_DCI_Point const* points, ZT_RGB32 const* colors, bool wide) {
#if KVRV_SSE2_SPANS
    if (wide) return walk_gouraud_depth_wide(target, count, points, colors);
#endif
    (void)wide;
    walk_gouraud_depth<gouraud_direct_line_lanes>(target, count, points, colors);
}

}  // namespace

bool wide_lanes_available() {
#if KVRV_SSE2_SPANS
    // the walk compiled for AVX2 also shifts by BMI2's sarx (gouraud_depth_line_lanes_shuffled)
    return kernel_detail::eight_pixel_spans_available && kernel_detail::machine_has_bmi2;
#else
    return false;
#endif
}

void walk_dci_gouraud_polyline_direct_depth(row_target<uint32_t, true> const& target, int32_t count, ZT_DCI_Point const* points,
                                            ZT_RGB32 const* colors, bool wide) {
    walk_gouraud_depth_chosen(target, count, points, colors, wide);
}

void draw_dci_colorized_polyline_direct(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count,
                                        ZT_DCI_Point const* points, ZT_RGB32 const* colors, bool single) {
    ZT_Software_Renderer& r = *software_renderer(renderer);
    if (polyline_handed_off(
            r, rendition, count, false,
            [&] { ZD_Standard_Draw_DCI_Colorized_Polyline(renderer, rendition, count, points, colors, single); },
            [&] { draw_dci_colorized_polyline_direct_masked(renderer, rendition, count, points, colors, single); }))
        return;
    row_target<uint32_t, false> target(r);
    constant_line_shade<uint32_t> shade;
    stepper z;
    walk_colorized<flat_walk>(target, shade, z, count, points, colors, single);
    flat_walk::plot(target, shade, z, points[count - 1]);
}

// The line-record test is left to the colorized entry (or its masked twin) that draws it.
void draw_dci_polyline_direct(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count,
                              ZT_DCI_Point const* points) {
    ZT_Software_Renderer& r = *software_renderer(renderer);
    ZT_RGB32 color = rendition->color->color;
    if (polyline_drawn_through_mask(r, rendition, [&] {
            draw_dci_colorized_polyline_direct_masked(renderer, rendition, count, points, &color, true);
        }))
        return;
    draw_dci_colorized_polyline_direct(renderer, rendition, count, points, &color, true);
}

// Segments whose end colours lie within 3 of each other go to the colorized entry in their
// first colour (keeping its byte 3); the others are stepped here. With a mask for the
// rendition's region the masked twin draws the polyline.
void draw_dci_gouraud_polyline_direct(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count,
                                      ZT_DCI_Point const* points, ZT_RGB32 const* colors) {
    ZT_Software_Renderer& r = *software_renderer(renderer);
    if (polyline_handed_off(
            r, rendition, count, false,
            [&] { ZD_Standard_Draw_DCI_Gouraud_Polyline(renderer, rendition, count, points, colors); },
            [&] { draw_dci_gouraud_polyline_direct_masked(renderer, rendition, count, points, colors); }))
        return;
    draw_gouraud<gouraud_walk>(row_target<uint32_t, false>(r), count, points, colors, [&](int32_t i) {
        draw_dci_colorized_polyline_direct(renderer, rendition, 2, points + i, colors + i, true);
    });
}

// The same pixels and colours through the clip mask, near-flat segments included.
void draw_dci_gouraud_polyline_direct_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count,
                                             ZT_DCI_Point const* points, ZT_RGB32 const* colors) {
    ZT_Software_Renderer& r = *software_renderer(renderer);
    if (!masked_polyline_drawable(r, count, false)) return;
    draw_gouraud<gouraud_masked_walk>(mask_target<uint32_t, false>(r), count, points, colors, [&](int32_t i) {
        draw_dci_colorized_polyline_direct_masked(renderer, rendition, 2, points + i, colors + i, true);
    });
}

void draw_dci_colorized_polyline_direct_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count,
                                              ZT_DCI_Point const* points, ZT_RGB32 const* colors, bool single) {
    ZT_Software_Renderer& r = *software_renderer(renderer);
    if (depth_polyline_handed_off(
            r, rendition, count,
            [&] { draw_dci_colorized_polyline_direct(renderer, rendition, count, points, colors, single); },
            [&] { ZD_Standard_Draw_DCI_Colorized_Polyline(renderer, rendition, count, points, colors, single); },
            [&] {
                draw_dci_colorized_polyline_direct_depth_masked(renderer, rendition, count, points, colors, single);
            }))
        return;
    row_target<uint32_t, true> target(r);
    constant_line_shade<uint32_t> shade;
    stepper z;
    walk_colorized<flat_depth_walk>(target, shade, z, count, points, colors, single);
    ZT_DCI_Point const& last = points[count - 1];
    flat_depth_walk::plot_tested_by_point(target, shade, last, uint16_t(clamp_depth(last.z)));
}

// No near-flat shortcut with the depth test on: every segment is stepped.
void draw_dci_gouraud_polyline_direct_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count,
                                            ZT_DCI_Point const* points, ZT_RGB32 const* colors) {
    ZT_Software_Renderer& r = *software_renderer(renderer);
    if (depth_polyline_handed_off(
            r, rendition, count, [&] { draw_dci_gouraud_polyline_direct(renderer, rendition, count, points, colors); },
            [&] { ZD_Standard_Draw_DCI_Gouraud_Polyline(renderer, rendition, count, points, colors); },
            [&] { draw_dci_gouraud_polyline_direct_depth_masked(renderer, rendition, count, points, colors); }))
        return;
    row_target<uint32_t, true> target(r);
    walk_gouraud_depth_chosen(target, count, points, colors, wide_lanes_available());
    ZT_DCI_Point const& last = points[count - 1];
    flat_depth_walk::plot_tested_by_point(target, constant_line_shade<uint32_t>{opaque_word(colors[count - 1])}, last,
                                          uint16_t(clamp_depth(last.z)));
}

// A solid one-pixel line with a mask goes through the masked depth routine, which reads the
// line colour itself; anything else goes to the colorized depth entry in the line colour.
void draw_dci_polyline_direct_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count,
                                    ZT_DCI_Point const* points) {
    if (handed_to_no_depth_entry(rendition, [&] { draw_dci_polyline_direct(renderer, rendition, count, points); }))
        return;
    ZT_Software_Renderer& r = *software_renderer(renderer);
    ZT_RGB32 color = rendition->color->color;
    if (!line_goes_to_host(rendition) && polyline_drawn_through_mask(r, rendition, [&] {
            draw_dci_polyline_direct_depth_masked(renderer, rendition, count, points);
        }))
        return;
    draw_dci_colorized_polyline_direct_depth(renderer, rendition, count, points, &color, true);
}
