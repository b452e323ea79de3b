// Clipped gouraud segments: three 16.16 channel steppers (and the 17.15 depth) from the start
// vertex's colours to the end vertex's over the major length, advanced to the first drawn pixel,
// so that clipping changes the colour of no pixel that remains. Direct pixels get byte 3 = 255;
// mapped pixels take per-channel levels of (A_k >> 8) + the pixel's dither threshold. Segments
// whose end colours are close are interpolated like any other. Each family has a masked twin
// that stores only where the clip mask's bit is clear.
#include "polylines/clipped_segments.h"
#include "polylines/clipped_walk.h"

using namespace clipped;

namespace {
// Hands the shade the colours of both ends together with the cube layout, as the levels change
// from pixel to pixel. Both cube cursors fit because they use the same member names.
template <class Cursor>
gouraud_cube_shade cube_shade_of(ZT_Software_Renderer const& r, Cursor const& c) {
    return gouraud_cube_shade(segment_cube(r.color_cube, c.index_step[0], c.index_step[1], c.base_index), c.start, c.end);
}
// Takes no renderer, unlike the cube version, because a direct colour needs no colour cube. The
// shade is not ready for use until set has been called.
template <class Cursor>
gouraud_rgb_shade rgb_shade_of(Cursor const& c) {
    gouraud_rgb_shade shade;
    shade.set(c.c0, c.c1);
    return shade;
}

// The pipeline of a cursor, without (mask_off) or through (mask_on) the clip mask.
template <class Mask>
auto pipeline(ZT_Software_Renderer const& r, gouraud_rgb_line_cursor const& c) {
    // Without dither or depth test the shade is enough, and the remaining pipeline arguments keep
    // their defaults.
    return segment_pipeline<gouraud_rgb_shade, depth_off, Mask>(r, rgb_shade_of(c));
}
template <class Mask>
auto pipeline(ZT_Software_Renderer const& r, gouraud_cube_line_cursor const& c) {
    // The 0 fills the pixel delta's place so that the row counter arrives in its own, where the
    // dither threshold takes its row from.
    return segment_pipeline<gouraud_cube_shade, depth_off, Mask>(r, cube_shade_of(r, c), 0, c.row_counter);
}
template <class Mask>
auto pipeline(ZT_Software_Renderer const& r, gouraud_rgb_depth_line_cursor const& c) {
    // Two places are filled with 0 here, the second being the row counter, which direct colours do
    // not use; z0 and z1 must stay fifth and sixth.
    return segment_pipeline<gouraud_rgb_shade, depth_on, Mask>(r, rgb_shade_of(c), 0, 0, c.z0, c.z1);
}
template <class Mask>
auto pipeline(ZT_Software_Renderer const& r, gouraud_cube_depth_line_cursor const& c) {
    // The one overload here that needs both the row counter and the depth values.
    return segment_pipeline<gouraud_cube_shade, depth_on, Mask>(r, cube_shade_of(r, c), 0, c.row_counter, c.z0, c.z1);
}

// Wraps the overloads in an object that can be passed on; the cursor's type then picks shade and
// depth test, and this lambda fixes the mask to off.
auto const make = [](ZT_Software_Renderer const& r, auto const& cursor) { return pipeline<mask_off>(r, cursor); };
// Differs from make only in the mask. Both accept the same cursors, so the compiler does not
// notice when one is used in place of the other.
auto const make_masked = [](ZT_Software_Renderer const& r, auto const& cursor) { return pipeline<mask_on>(r, cursor); };
}  // namespace

// Passes on the draw function defined just below, whose declaration therefore has to come from a
// header. The record type ties the two together: a draw function for another cursor would not fit.
void clip_2di_gouraud_polyline_segment_direct(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* points, clip_codes codes, segment_record<gouraud_rgb_line_cursor>& record) {
    setup_segment_record(renderer, rendition, points, codes, record, make, draw_2di_gouraud_polyline_segment_direct);
}
// Gets the same maker as the setup, so the colours are interpolated by the same kind of shade over
// the same two end colours.
void draw_2di_gouraud_polyline_segment_direct(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* points, clip_codes codes, int32_t first_row, int32_t last_row, int32_t include_last, segment_record<gouraud_rgb_line_cursor>& record) {
    walk_segment_record(renderer, rendition, points, codes, first_row, last_row, include_last, record, make);
}
// The cube cursor in the record brings in the row counter, which must match the row being drawn or
// the dither pattern would shift.
void clip_2di_gouraud_polyline_segment_mapped(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* points, clip_codes codes, segment_record<gouraud_cube_line_cursor>& record) {
    setup_segment_record(renderer, rendition, points, codes, record, make, draw_2di_gouraud_polyline_segment_mapped);
}
// first_row need not be the segment's first row; the record carries the state that the walk goes
// on from.
void draw_2di_gouraud_polyline_segment_mapped(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* points, clip_codes codes, int32_t first_row, int32_t last_row, int32_t include_last, segment_record<gouraud_cube_line_cursor>& record) {
    walk_segment_record(renderer, rendition, points, codes, first_row, last_row, include_last, record, make);
}
// Same steps as without depth; the depth cursor selects the depth_on overload.
void clip_2di_gouraud_polyline_segment_direct_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* points, clip_codes codes, segment_record<gouraud_rgb_depth_line_cursor>& record) {
    setup_segment_record(renderer, rendition, points, codes, record, make, draw_2di_gouraud_polyline_segment_direct_depth);
}
void draw_2di_gouraud_polyline_segment_direct_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* points, clip_codes codes, int32_t first_row, int32_t last_row, int32_t include_last, segment_record<gouraud_rgb_depth_line_cursor>& record) {
    walk_segment_record(renderer, rendition, points, codes, first_row, last_row, include_last, record, make);
}
// Combines the interpolated, dithered colour with the depth test, so its cursor carries the data
// for both.
void clip_2di_gouraud_polyline_segment_mapped_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* points, clip_codes codes, segment_record<gouraud_cube_depth_line_cursor>& record) {
    setup_segment_record(renderer, rendition, points, codes, record, make, draw_2di_gouraud_polyline_segment_mapped_depth);
}
void draw_2di_gouraud_polyline_segment_mapped_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* points, clip_codes codes, int32_t first_row, int32_t last_row, int32_t include_last, segment_record<gouraud_cube_depth_line_cursor>& record) {
    walk_segment_record(renderer, rendition, points, codes, first_row, last_row, include_last, record, make);
}

// Through the clip mask of the mask cache's head entry (the caller has looked it up).
void clip_2di_gouraud_polyline_segment_direct_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* points, clip_codes codes, segment_record<gouraud_rgb_line_cursor>& record) {
    // Both the maker and the draw function are the masked ones. The record type is the same as in
    // the unmasked family, so nothing but these two names brings the mask in.
    setup_segment_record(renderer, rendition, points, codes, record, make_masked, draw_2di_gouraud_polyline_segment_direct_masked);
}
void draw_2di_gouraud_polyline_segment_direct_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* points, clip_codes codes, int32_t first_row, int32_t last_row, int32_t include_last, segment_record<gouraud_rgb_line_cursor>& record) {
    // Has to match the setup's make_masked; with make the walk would draw over masked pixels.
    walk_segment_record(renderer, rendition, points, codes, first_row, last_row, include_last, record, make_masked);
}
void clip_2di_gouraud_polyline_segment_mapped_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* points, clip_codes codes, segment_record<gouraud_cube_line_cursor>& record) {
    // The mask does not change the dither: shade and row counter are built exactly as for the
    // unmasked twin.
    setup_segment_record(renderer, rendition, points, codes, record, make_masked, draw_2di_gouraud_polyline_segment_mapped_masked);
}
void draw_2di_gouraud_polyline_segment_mapped_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* points, clip_codes codes, int32_t first_row, int32_t last_row, int32_t include_last, segment_record<gouraud_cube_line_cursor>& record) {
    walk_segment_record(renderer, rendition, points, codes, first_row, last_row, include_last, record, make_masked);
}
void clip_2di_gouraud_polyline_segment_direct_depth_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* points, clip_codes codes, segment_record<gouraud_rgb_depth_line_cursor>& record) {
    // The depth test and the mask are separate choices of the pipeline: the cursor type brings the
    // first, make_masked the second.
    setup_segment_record(renderer, rendition, points, codes, record, make_masked, draw_2di_gouraud_polyline_segment_direct_depth_masked);
}
void draw_2di_gouraud_polyline_segment_direct_depth_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* points, clip_codes codes, int32_t first_row, int32_t last_row, int32_t include_last, segment_record<gouraud_rgb_depth_line_cursor>& record) {
    walk_segment_record(renderer, rendition, points, codes, first_row, last_row, include_last, record, make_masked);
}
void clip_2di_gouraud_polyline_segment_mapped_depth_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* points, clip_codes codes, segment_record<gouraud_cube_depth_line_cursor>& record) {
    // As in the other masked families, passing the unmasked draw function would compile, since its
    // signature is the same.
    setup_segment_record(renderer, rendition, points, codes, record, make_masked, draw_2di_gouraud_polyline_segment_mapped_depth_masked);
}
void draw_2di_gouraud_polyline_segment_mapped_depth_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* points, clip_codes codes, int32_t first_row, int32_t last_row, int32_t include_last, segment_record<gouraud_cube_depth_line_cursor>& record) {
    // This family joins interpolation, dither, depth test and mask, yet the body stays the same,
    // because those choices lie in the cursor type and the maker.
    walk_segment_record(renderer, rendition, points, codes, first_row, last_row, include_last, record, make_masked);
}
