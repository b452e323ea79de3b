// Clipped gouraud segments: three 16.16 channel steppers (and the 17.15 depth) from the start
// vertex's colours to the end vertex's over the major length, advanced to the first drawn pixel,
// so that clipping changes the colour of no pixel that remains. Direct pixels get byte 3 = 255;
// mapped pixels take per-channel levels of (A_k >> 8) + the pixel's dither threshold. Segments
// whose end colours are close are interpolated like any other.
#include "polylines/clipped_segments.h"
#include "polylines/clipped_walk.h"

using namespace clipped;

namespace {
using gouraud_direct = segment_pipeline<gouraud_rgb_shade, depth_off, mask_off>;
using gouraud_mapped = segment_pipeline<gouraud_cube_shade, depth_off, mask_off>;
using gouraud_direct_depth = segment_pipeline<gouraud_rgb_shade, depth_on, mask_off>;
using gouraud_mapped_depth = segment_pipeline<gouraud_cube_shade, depth_on, mask_off>;

template <class Cursor>
gouraud_cube_shade cube_shade_of(ZT_Software_Renderer const& r, Cursor const& c) {
    return gouraud_cube_shade(segment_cube(r.color_cube, c.index_step[0], c.index_step[1], c.base_index), c.start, c.end);
}
template <class Cursor>
gouraud_rgb_shade rgb_shade_of(Cursor const& c) {
    gouraud_rgb_shade shade;
    shade.set(c.c0, c.c1);
    return shade;
}

gouraud_direct pipeline(ZT_Software_Renderer const& r, gouraud_rgb_line_cursor const& c) {
    return gouraud_direct(r, rgb_shade_of(c));
}
gouraud_mapped pipeline(ZT_Software_Renderer const& r, gouraud_cube_line_cursor const& c) {
    return gouraud_mapped(r, cube_shade_of(r, c), 0, c.row_counter);
}
gouraud_direct_depth pipeline(ZT_Software_Renderer const& r, gouraud_rgb_depth_line_cursor const& c) {
    return gouraud_direct_depth(r, rgb_shade_of(c), 0, 0, c.z0, c.z1);
}
gouraud_mapped_depth pipeline(ZT_Software_Renderer const& r, gouraud_cube_depth_line_cursor const& c) {
    return gouraud_mapped_depth(r, cube_shade_of(r, c), 0, c.row_counter, c.z0, c.z1);
}

auto const make = [](ZT_Software_Renderer const& r, auto const& cursor) { return pipeline(r, cursor); };
}  // namespace

void clip_2di_gouraud_polyline_segment_direct(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* points, clip_codes codes, segment_record<gouraud_rgb_line_cursor>& record) {
    setup_segment_record(renderer, rendition, points, codes, record, make, draw_2di_gouraud_polyline_segment_direct);
}
void draw_2di_gouraud_polyline_segment_direct(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* points, clip_codes codes, int32_t first_row, int32_t last_row, int32_t include_last, segment_record<gouraud_rgb_line_cursor>& record) {
    walk_segment_record(renderer, rendition, points, codes, first_row, last_row, include_last, record, make);
}
void clip_2di_gouraud_polyline_segment_mapped(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* points, clip_codes codes, segment_record<gouraud_cube_line_cursor>& record) {
    setup_segment_record(renderer, rendition, points, codes, record, make, draw_2di_gouraud_polyline_segment_mapped);
}
void draw_2di_gouraud_polyline_segment_mapped(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* points, clip_codes codes, int32_t first_row, int32_t last_row, int32_t include_last, segment_record<gouraud_cube_line_cursor>& record) {
    walk_segment_record(renderer, rendition, points, codes, first_row, last_row, include_last, record, make);
}
void clip_2di_gouraud_polyline_segment_direct_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* points, clip_codes codes, segment_record<gouraud_rgb_depth_line_cursor>& record) {
    setup_segment_record(renderer, rendition, points, codes, record, make, draw_2di_gouraud_polyline_segment_direct_depth);
}
void draw_2di_gouraud_polyline_segment_direct_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* points, clip_codes codes, int32_t first_row, int32_t last_row, int32_t include_last, segment_record<gouraud_rgb_depth_line_cursor>& record) {
    walk_segment_record(renderer, rendition, points, codes, first_row, last_row, include_last, record, make);
}
void clip_2di_gouraud_polyline_segment_mapped_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* points, clip_codes codes, segment_record<gouraud_cube_depth_line_cursor>& record) {
    setup_segment_record(renderer, rendition, points, codes, record, make, draw_2di_gouraud_polyline_segment_mapped_depth);
}
void draw_2di_gouraud_polyline_segment_mapped_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* points, clip_codes codes, int32_t first_row, int32_t last_row, int32_t include_last, segment_record<gouraud_cube_depth_line_cursor>& record) {
    walk_segment_record(renderer, rendition, points, codes, first_row, last_row, include_last, record, make);
}
