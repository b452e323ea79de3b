// DCI polylines through the clip mask of the mask cache's head entry, without and with the
// depth test. Never installed: the unmasked entries (and the 2DI front end) call them right
// after looking the rendition's mask up.
//
// The walk and the pixels addressed are those of the unmasked walkers; every store also tests
// the pixel's mask bit (after the depth test, with depth). The mapped flat routine without depth
// merges in drawing mode 20 as its unmasked twin does. Differences kept on purpose:
// - no near-flat shortcut for gouraud segments;
// - the depth routines' final vertex takes the depth that the last segment's z stepper reached
//   (start + n x step), not the last point's z;
// - the mapped depth routines take their dither column per run (run_cell in line_walker.h) and
//   a single pixel's own x, not the byte address.
#include "polylines/line_walker.h"
#include "polylines/polylines.h"

namespace {

using direct_masked_walk = line_walker<mask_target<uint32_t, false>, constant_line_shade<uint32_t>>;
using mapped_masked_walk = line_walker<mask_target<uint8_t, false>, constant_line_shade<uint8_t>>;
using merged_masked_walk = line_walker<mask_target<uint8_t, false>, merged_line_shade>;

using direct_depth_masked_walk = line_walker<mask_target<uint32_t, true>, constant_line_shade<uint32_t>>;
using mapped_depth_masked_walk = line_walker<mask_target<uint8_t, true>, constant_line_shade<uint8_t>>;
using candidate_depth_masked_walk = line_walker<mask_target<uint8_t, true>, candidate_line_shade<cell_dither>>;
using gouraud_direct_depth_masked_walk = line_walker<mask_target<uint32_t, true>, gouraud_direct_line_lanes>;
using gouraud_mapped_depth_masked_walk =
    line_walker<mask_target<uint8_t, true>, gouraud_mapped_line_shade<cell_dither>>;

// Colour of segment i: colours[i], or colours[0] throughout when single is set.
template <class Walk, class Target>
void walk_colorized_words(Target const& target, constant_line_shade<uint32_t>& shade, stepper& z, int32_t count,
                          ZT_DCI_Point const* points, ZT_RGB32 const* colors, bool single) {
    // The setup runs before segment i, for i from 0 to count - 2, even when that segment has no
    // pixels. Without single, count - 1 colours are read: with four points, colours[0] to
    // colours[2]. The shade keeps the last one, so the caller's final plot draws the last vertex
    // in colours[count - 2].
    Walk::walk_polyline(target, shade, z, count, points,
                        [&](int32_t i, constant_line_shade<uint32_t>& s) { s.value = colors[single ? 0 : i].word(); });
}

// One colour for every segment and the final vertex.
template <class Walk, class Pixel>
void walk_flat(typename Walk::target_type const& target, Pixel color, int32_t count, ZT_DCI_Point const* points) {
    constant_line_shade<Pixel> shade{color};
    stepper z;
    // The setup is empty because the shade already holds the only colour.
    Walk::walk_polyline(target, shade, z, count, points, [](int32_t, constant_line_shade<Pixel>&) {});
    // A segment leaves out its end pixel, so the last vertex needs its own store. On one row,
    // points at x = 10, 14 and 20 give pixels 10 to 13, then 14 to 19, and this plot adds 20. It
    // needs count >= 1; the entries let through only count >= 2.
    Walk::plot(target, shade, z, points[count - 1]);
}

}  // namespace

// ---- without depth

// In drawing mode 20 through the merge rule, as the unmasked twin.
void draw_dci_polyline_mapped_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count,
                                     ZT_DCI_Point const* points) {
    ZT_Software_Renderer& r = *software_renderer(renderer);
    // Must come before the target is built: the mask_target constructor reads the head entry's
    // mask image without testing its pointers.
    if (!masked_polyline_drawable(r, count, false)) return;
    // The row steps are taken from the colour image and the head mask as they are now, so neither
    // may change before the final plot.
    mask_target<uint8_t, false> const target(r);
    // Outside merge mode the shade is constant, so horizontal runs go to the masked run writers.
    // The merge result depends on the index already in the pixel, so that shade goes through the
    // per-pixel loop.
    if (rendition->drawing_mode->drawing_mode != ZT_DRAWING_MODE_MERGE) {
        walk_flat<mapped_masked_walk>(target, rendition_line_index(rendition), count, points);
        return;
    }
    // The shade keeps pointers to the renderer and to the caller's rendition handle; both must
    // stay valid until the plot below.
    merged_line_shade shade{&r, &rendition, rendition_line_index(rendition)};
    // Only fills the parameter: without depth the walk neither sets nor steps it, and the target's
    // store ignores the depth it is given.
    stepper z;
    merged_masked_walk::walk_polyline(target, shade, z, count, points, [](int32_t, merged_line_shade&) {});
    // As segments exclude their end pixel, the vertex between two segments is merged by the second
    // one only, and the last vertex here.
    merged_masked_walk::plot(target, shade, z, points[count - 1]);
}

void draw_dci_colorized_polyline_direct_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count,
                                               ZT_DCI_Point const* points, ZT_RGB32 const* colors, bool single) {
    ZT_Software_Renderer& r = *software_renderer(renderer);
    // Tested ahead of the buffers and the mask, so a patterned line, or one of weight 2, reaches
    // the host even when the mask is not ready. A line of weight 1 without a pattern stays here.
    if (line_goes_to_host(rendition)) {
        ZD_Standard_Draw_DCI_Colorized_Polyline(renderer, rendition, count, points, colors, single);
        return;
    }
    if (!masked_polyline_drawable(r, count, false)) return;
    mask_target<uint32_t, false> target(r);
    constant_line_shade<uint32_t> shade;
    stepper z;
    walk_colorized_words<direct_masked_walk>(target, shade, z, count, points, colors, single);
    direct_masked_walk::plot(target, shade, z, points[count - 1]);
}

// ---- with depth: walkers, then the entries that set them up

void walk_dci_polyline_direct_depth_masked(ZT_Renderer_Data*, ZT_Rendition const&, int32_t count,
                                           ZT_DCI_Point const* points, mask_target<uint32_t, true> const& target,
                                           uint32_t color) {
    // Like the other walkers below, this tests neither count nor buffers nor mask; the target
    // passed in must come from a renderer that passed masked_polyline_drawable with depth.
    walk_flat<direct_depth_masked_walk>(target, color, count, points);
}

void walk_dci_polyline_mapped_depth_masked(ZT_Renderer_Data*, ZT_Rendition const&, int32_t count,
                                           ZT_DCI_Point const* points, mask_target<uint8_t, true> const& target,
                                           uint8_t color) {
    walk_flat<mapped_depth_masked_walk>(target, color, count, points);
}

void walk_dci_colorized_polyline_direct_depth_masked(ZT_Renderer_Data*, ZT_Rendition const&, int32_t count,
                                                     ZT_DCI_Point const* points, ZT_RGB32 const* colors, bool single,
                                                     mask_target<uint32_t, true> const& target) {
    constant_line_shade<uint32_t> shade;
    // The depth-and-mask cursors read the depth through a pointer to this stepper's value, so the
    // walk steps it in place, and it must outlive both the walk and the plot.
    stepper z;
    walk_colorized_words<direct_depth_masked_walk>(target, shade, z, count, points, colors, single);
    // If the last two points coincide, the last segment draws nothing but has still set its colour
    // and restarted z, so this store uses colours[count - 2] and the depth of points[count - 2].
    direct_depth_masked_walk::plot(target, shade, z, points[count - 1]);
}

void walk_dci_colorized_polyline_mapped_depth_masked(ZT_Renderer_Data* renderer, ZT_Rendition const&, int32_t count,
                                                     ZT_DCI_Point const* points, ZT_RGB32 const* colors, bool single,
                                                     mask_target<uint8_t, true> const& target) {
    ZT_Color_Cube const& cube = software_renderer(renderer)->color_cube;
    // A run has one dither column, so all its pixels share one threshold: a horizontal segment on
    // row 5 starting at column 10 uses dither[5][2] throughout, and with it one candidate.
    candidate_line_shade<cell_dither> shade;
    stepper z;
    // With single the candidates are made once here, and the setup below leaves them alone.
    if (single) shade.candidates = make_cube_candidates(cube, colors[0]);
    candidate_depth_masked_walk::walk_polyline(target, shade, z, count, points,
                                               [&](int32_t i, candidate_line_shade<cell_dither>& s) {
                                                   if (!single) s.candidates = make_cube_candidates(cube, colors[i]);
                                               });
    candidate_depth_masked_walk::plot(target, shade, z, points[count - 1]);
}

void walk_dci_gouraud_polyline_direct_depth_masked(ZT_Renderer_Data*, ZT_Rendition const&, int32_t count,
                                                   ZT_DCI_Point const* points, ZT_RGB32 const* colors,
                                                   mask_target<uint32_t, true> const& target) {
    gouraud_direct_line_lanes shade;
    stepper z;
    // Colours belong to vertices here, so count of them are read. Each segment restarts at
    // colours[i], so rounding in one segment does not carry into the next.
    gouraud_direct_depth_masked_walk::walk_polyline(
        target, shade, z, count, points,
        [&](int32_t i, gouraud_direct_line_lanes& s) { s.set(colors[i], colors[i + 1]); });
    // The shade has stepped n times to the end colour. From 0 to 255 over 100 pixels the step is
    // 167116, and 32768 + 100 x 167116 = 16744368, whose bits 16 to 23 are 255. A last segment of
    // no pixels has not stepped, so the vertex then takes colours[count - 2].
    gouraud_direct_depth_masked_walk::plot(target, shade, z, points[count - 1]);
}

void walk_dci_gouraud_polyline_mapped_depth_masked(ZT_Renderer_Data* renderer, ZT_Rendition const&, int32_t count,
                                                   ZT_DCI_Point const* points, ZT_RGB32 const* colors,
                                                   mask_target<uint8_t, true> const& target) {
    // The shade stores the address of this cube, so it has to be a reference to the renderer's
    // own, not a copy that ends earlier.
    ZT_Color_Cube const& cube = software_renderer(renderer)->color_cube;
    gouraud_mapped_line_shade<cell_dither> shade;
    stepper z;
    // The steppers carry byte x highest level. For byte 255 and a highest level of 5 that is 1275;
    // with the added half, value >> 8 is 326528, so thresholds from 1152 up give level 5 and lower
    // ones level 4.
    gouraud_mapped_depth_masked_walk::walk_polyline(
        target, shade, z, count, points,
        [&](int32_t i, gouraud_mapped_line_shade<cell_dither>& s) { s.set(cube, colors[i], colors[i + 1]); });
    gouraud_mapped_depth_masked_walk::plot(target, shade, z, points[count - 1]);
}

// Tests neither the line's weight and pattern nor the hidden-surface flag, and would draw a wide
// line one pixel wide. The caller settles these first, as depth_polyline_handed_off does before it
// calls its masked routine.
void draw_dci_polyline_direct_depth_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count,
                                           ZT_DCI_Point const* points) {
    ZT_Software_Renderer& r = *software_renderer(renderer);
    // Passing true also requires the depth buffer to be ready, as the target built below reads the
    // depth image.
    if (!masked_polyline_drawable(r, count, true)) return;
    // The temporary target lives until the end of this full expression, which covers the whole
    // walk; the walker must not keep a reference to it.
    walk_dci_polyline_direct_depth_masked(renderer, rendition, count, points, mask_target<uint32_t, true>(r),
                                          rendition->color->color.word());
}

void draw_dci_polyline_mapped_depth_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count,
                                           ZT_DCI_Point const* points) {
    ZT_Software_Renderer& r = *software_renderer(renderer);
    if (!masked_polyline_drawable(r, count, true)) return;
    walk_dci_polyline_mapped_depth_masked(renderer, rendition, count, points, mask_target<uint8_t, true>(r),
                                          rendition_line_index(rendition));
}

void draw_dci_colorized_polyline_direct_depth_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                     int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors,
                                                     bool single) {
    ZT_Software_Renderer& r = *software_renderer(renderer);
    // On failure the call returns with nothing drawn and no sign to the caller.
    if (!masked_polyline_drawable(r, count, true)) return;
    walk_dci_colorized_polyline_direct_depth_masked(renderer, rendition, count, points, colors, single,
                                                    mask_target<uint32_t, true>(r));
}

void draw_dci_colorized_polyline_mapped_depth_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                     int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors,
                                                     bool single) {
    ZT_Software_Renderer& r = *software_renderer(renderer);
    // The mask must be at least as wide and high as the colour image, because the walk checks
    // points against the colour buffer only and moves the mask position along with the pixel.
    if (!masked_polyline_drawable(r, count, true)) return;
    walk_dci_colorized_polyline_mapped_depth_masked(renderer, rendition, count, points, colors, single,
                                                    mask_target<uint8_t, true>(r));
}

void draw_dci_gouraud_polyline_direct_depth_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                   int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors) {
    ZT_Software_Renderer& r = *software_renderer(renderer);
    if (!masked_polyline_drawable(r, count, true)) return;
    walk_dci_gouraud_polyline_direct_depth_masked(renderer, rendition, count, points, colors,
                                                  mask_target<uint32_t, true>(r));
}

void draw_dci_gouraud_polyline_mapped_depth_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                   int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors) {
    ZT_Software_Renderer& r = *software_renderer(renderer);
    // Needs count >= 2, so that the first segment has both colours[0] and colours[1] to run
    // between.
    if (!masked_polyline_drawable(r, count, true)) return;
    walk_dci_gouraud_polyline_mapped_depth_masked(renderer, rendition, count, points, colors,
                                                  mask_target<uint8_t, true>(r));
}
