// Clipped colorized segments: one constant colour per segment, in the four cases. The mapped
// families dither each channel on its own against the pixel's threshold (row counter & 7, the
// pixel's byte address & 7); the row counter starts at the segment's start y and follows every
// row step.
#include "polylines/clipped_segments.h"
#include "polylines/clipped_walk.h"

using namespace clipped;

namespace {
using colorized_direct = segment_pipeline<word_shade, depth_off, mask_off>;
using colorized_mapped = segment_pipeline<cube_colour_shade, depth_off, mask_off>;
using colorized_direct_depth = segment_pipeline<word_shade, depth_on, mask_off>;
using colorized_mapped_depth = segment_pipeline<cube_colour_shade, depth_on, mask_off>;

template <class Cursor>
cube_colour_shade cube_shade_of(ZT_Software_Renderer const& r, Cursor const& c) {
    return cube_colour_shade(segment_cube(r.color_cube, c.index_step[0], c.index_step[1], c.base_index), c.channel);
}

colorized_direct pipeline(ZT_Software_Renderer const& r, rgb_line_cursor const& c) {
    return colorized_direct(r, word_shade{c.color->word()});
}
colorized_mapped pipeline(ZT_Software_Renderer const& r, cube_line_cursor const& c) {
    return colorized_mapped(r, cube_shade_of(r, c), 0, c.row_counter);
}
colorized_direct_depth pipeline(ZT_Software_Renderer const& r, rgb_depth_line_cursor const& c) {
    return colorized_direct_depth(r, word_shade{c.color->word()}, 0, 0, c.z0, c.z1);
}
colorized_mapped_depth pipeline(ZT_Software_Renderer const& r, cube_depth_line_cursor const& c) {
    return colorized_mapped_depth(r, cube_shade_of(r, c), 0, c.row_counter, c.z0, c.z1);
}

auto const make = [](ZT_Software_Renderer const& r, auto const& cursor) { return pipeline(r, cursor); };
}  // namespace

void clip_2di_colorized_polyline_segment_direct(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* points, clip_codes codes, segment_record<rgb_line_cursor>& record) {
    setup_segment_record(renderer, rendition, points, codes, record, make, draw_2di_colorized_polyline_segment_direct);
}
void draw_2di_colorized_polyline_segment_direct(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* points, clip_codes codes, int32_t first_row, int32_t last_row, int32_t include_last, segment_record<rgb_line_cursor>& record) {
    walk_segment_record(renderer, rendition, points, codes, first_row, last_row, include_last, record, make);
}
void clip_2di_colorized_polyline_segment_mapped(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* points, clip_codes codes, segment_record<cube_line_cursor>& record) {
    setup_segment_record(renderer, rendition, points, codes, record, make, draw_2di_colorized_polyline_segment_mapped);
}
void draw_2di_colorized_polyline_segment_mapped(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* points, clip_codes codes, int32_t first_row, int32_t last_row, int32_t include_last, segment_record<cube_line_cursor>& record) {
    walk_segment_record(renderer, rendition, points, codes, first_row, last_row, include_last, record, make);
}
void clip_2di_colorized_polyline_segment_direct_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* points, clip_codes codes, segment_record<rgb_depth_line_cursor>& record) {
    setup_segment_record(renderer, rendition, points, codes, record, make, draw_2di_colorized_polyline_segment_direct_depth);
}
void draw_2di_colorized_polyline_segment_direct_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* points, clip_codes codes, int32_t first_row, int32_t last_row, int32_t include_last, segment_record<rgb_depth_line_cursor>& record) {
    walk_segment_record(renderer, rendition, points, codes, first_row, last_row, include_last, record, make);
}
void clip_2di_colorized_polyline_segment_mapped_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* points, clip_codes codes, segment_record<cube_depth_line_cursor>& record) {
    setup_segment_record(renderer, rendition, points, codes, record, make, draw_2di_colorized_polyline_segment_mapped_depth);
}
void draw_2di_colorized_polyline_segment_mapped_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* points, clip_codes codes, int32_t first_row, int32_t last_row, int32_t include_last, segment_record<cube_depth_line_cursor>& record) {
    walk_segment_record(renderer, rendition, points, codes, first_row, last_row, include_last, record, make);
}
