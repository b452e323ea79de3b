// Clipped colorized segments: one constant colour per segment, in the four cases. The mapped
// families dither each channel on its own against the pixel's threshold (row counter & 7, the
// pixel's byte address & 7); the row counter starts at the segment's start y and follows every
// row step. The mapped families have masked twins (the direct ones are in clipped_masked.cpp).
#include "polylines/clipped_segments.h"
#include "polylines/clipped_walk.h"

using namespace clipped;

namespace {
// Serves both cube cursors, with and without depth, because it relies only on member names they
// share.
template <class Cursor>
cube_colour_shade cube_shade_of(ZT_Software_Renderer const& r, Cursor const& c) {
    return cube_colour_shade(segment_cube(r.color_cube, c.index_step[0], c.index_step[1], c.base_index), c.channel);
}

// The pipeline of a cursor, without (mask_off) or through (mask_on) the clip mask.
template <class Mask>
auto pipeline(ZT_Software_Renderer const& r, rgb_line_cursor const& c) {
    // The overload is picked by the cursor type, while Mask is named by the caller. The colour is
    // read through c.color here, so that pointer must be set by the time a pipeline is built.
    return segment_pipeline<word_shade, depth_off, Mask>(r, word_shade{c.color->word()});
}
template <class Mask>
auto pipeline(ZT_Software_Renderer const& r, cube_line_cursor const& c) {
    // The arguments after the shade go by position: pixel delta, row counter, the two depth test
    // values, then mask delta. The row counter is needed here because the cube shade dithers by
    // row.
    return segment_pipeline<cube_colour_shade, depth_off, Mask>(r, cube_shade_of(r, c), 0, c.row_counter);
}
template <class Mask>
auto pipeline(ZT_Software_Renderer const& r, rgb_depth_line_cursor const& c) {
    // A direct colour is not dithered, so the row counter's place holds 0; it still has to be
    // filled for z0 and z1 to land in theirs.
    return segment_pipeline<word_shade, depth_on, Mask>(r, word_shade{c.color->word()}, 0, 0, c.z0, c.z1);
}
template <class Mask>
auto pipeline(ZT_Software_Renderer const& r, cube_depth_line_cursor const& c) {
    // Needs both the row counter, for the dither, and z0 and z1, for the depth test.
    return segment_pipeline<cube_colour_shade, depth_on, Mask>(r, cube_shade_of(r, c), 0, c.row_counter, c.z0, c.z1);
}

// A set of overloaded templates cannot be passed as an argument, but a generic lambda around it
// can, and it resolves the overload from the cursor it is given. The name is local to this file:
// in clipped_masked.cpp, make builds masked pipelines.
auto const make = [](ZT_Software_Renderer const& r, auto const& cursor) { return pipeline<mask_off>(r, cursor); };
auto const make_masked = [](ZT_Software_Renderer const& r, auto const& cursor) { return pipeline<mask_on>(r, cursor); };
}  // namespace

// The clip and draw functions of a family work as a pair: this one hands over the draw function,
// and both are given the same maker, so setup and walk use the same pipeline type.
void clip_2di_colorized_polyline_segment_direct(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* points, clip_codes codes, segment_record<rgb_line_cursor>& record) {
    setup_segment_record(renderer, rendition, points, codes, record, make, draw_2di_colorized_polyline_segment_direct);
}
// Walks the rows from first_row to last_row with the state left in record, which is why the record
// is passed by reference.
void draw_2di_colorized_polyline_segment_direct(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* points, clip_codes codes, int32_t first_row, int32_t last_row, int32_t include_last, segment_record<rgb_line_cursor>& record) {
    walk_segment_record(renderer, rendition, points, codes, first_row, last_row, include_last, record, make);
}
// The record's cursor type alone selects the dithered cube pipeline; the body is otherwise that of
// the direct family.
void clip_2di_colorized_polyline_segment_mapped(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* points, clip_codes codes, segment_record<cube_line_cursor>& record) {
    setup_segment_record(renderer, rendition, points, codes, record, make, draw_2di_colorized_polyline_segment_mapped);
}
void draw_2di_colorized_polyline_segment_mapped(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* points, clip_codes codes, int32_t first_row, int32_t last_row, int32_t include_last, segment_record<cube_line_cursor>& record) {
    walk_segment_record(renderer, rendition, points, codes, first_row, last_row, include_last, record, make);
}
// The depth cursor in the record is what turns the depth test on, through the depth_on overload.
void clip_2di_colorized_polyline_segment_direct_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* points, clip_codes codes, segment_record<rgb_depth_line_cursor>& record) {
    setup_segment_record(renderer, rendition, points, codes, record, make, draw_2di_colorized_polyline_segment_direct_depth);
}
void draw_2di_colorized_polyline_segment_direct_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* points, clip_codes codes, int32_t first_row, int32_t last_row, int32_t include_last, segment_record<rgb_depth_line_cursor>& record) {
    walk_segment_record(renderer, rendition, points, codes, first_row, last_row, include_last, record, make);
}
void clip_2di_colorized_polyline_segment_mapped_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* points, clip_codes codes, segment_record<cube_depth_line_cursor>& record) {
    setup_segment_record(renderer, rendition, points, codes, record, make, draw_2di_colorized_polyline_segment_mapped_depth);
}
// The cursor must carry both the row counter and the depth values that belong to the row where
// this walk begins.
void draw_2di_colorized_polyline_segment_mapped_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* points, clip_codes codes, int32_t first_row, int32_t last_row, int32_t include_last, segment_record<cube_depth_line_cursor>& record) {
    walk_segment_record(renderer, rendition, points, codes, first_row, last_row, include_last, record, make);
}

// Through the clip mask of the mask cache's head entry (the caller has looked it up).
void clip_2di_colorized_polyline_segment_mapped_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* points, clip_codes codes, segment_record<cube_line_cursor>& record) {
    // The masked and unmasked families share a cursor type, so naming make or the unmasked draw
    // function here would still compile, and the clip mask would be ignored.
    setup_segment_record(renderer, rendition, points, codes, record, make_masked, draw_2di_colorized_polyline_segment_mapped_masked);
}
void draw_2di_colorized_polyline_segment_mapped_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* points, clip_codes codes, int32_t first_row, int32_t last_row, int32_t include_last, segment_record<cube_line_cursor>& record) {
    // Must use make_masked as the setup did, or the walk would store pixels that the mask covers.
    walk_segment_record(renderer, rendition, points, codes, first_row, last_row, include_last, record, make_masked);
}
void clip_2di_colorized_polyline_segment_mapped_depth_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* points, clip_codes codes, segment_record<cube_depth_line_cursor>& record) {
    // Here too the maker and the draw function have to be the masked ones, as the record type does
    // not tell the two families apart.
    setup_segment_record(renderer, rendition, points, codes, record, make_masked, draw_2di_colorized_polyline_segment_mapped_depth_masked);
}
void draw_2di_colorized_polyline_segment_mapped_depth_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* points, clip_codes codes, int32_t first_row, int32_t last_row, int32_t include_last, segment_record<cube_depth_line_cursor>& record) {
    walk_segment_record(renderer, rendition, points, codes, first_row, last_row, include_last, record, make_masked);
}
