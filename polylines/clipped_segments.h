// Clipped polyline segments: segments of the integer (2DI) polylines that cross the clip
// rectangle, after the front end has cut them to the guard band.
//
// Every family (flat, colorized, gouraud; with or without depth; direct or mapped; through the
// clip mask) draws, for a crossing segment, exactly the pixels of its whole unclipped walk that
// lie inside the clip rectangle, with the colours and depths of the unclipped walk: the start
// pixel is drawn, the end pixel never. A setup draws one-row and one-column segments itself as
// clamped spans; it classifies every other segment into a segment kind, fills a segment stepper
// and takes the first and last row inside the rectangle from the two clip codes, then calls the
// row walker of its family. The walk itself is one template (polylines/clipped_walk.h); the
// families differ only in their pixel pipeline.
//
// Coordinates: device y grows upward; the row of device y + 1 lies one row stride lower in
// memory than the row of y, in the colour buffer, the depth buffer and the clip mask alike.
#pragma once
#include <zorvav/zorvav.h>

#include <cstdint>

#include "polylines/segment_kinds.h"
#include "raster/color_cube.h"
#include "raster/mask_cursors.h"
#include "raster/steppers.h"

// ---- cursors and segment records of the colorized and gouraud families
//
// A segment record is the segment stepper followed by the family's line cursor; the front end
// fills the cursor's colour and depth inputs, the setup fills the stepper, the walk keeps its
// pointers and steppers of its own.

struct rgb_line_cursor {
    ZT_RGB32 const* color = nullptr;
};
struct cube_line_cursor {
    int32_t row_counter = 0;                  // dither row: start y of the segment
    int32_t channel[3] = {0, 0, 0};           // bytes 2, 1, 0: byte * S * 256 + 128
    int32_t index_step[3] = {0, 0, 0};        // M2, M1, M0 (M0 not read)
    int32_t base_index = 0;
};
struct rgb_depth_line_cursor {
    int32_t z0 = 0, z1 = 0;
    ZT_RGB32 const* color = nullptr;
};
struct cube_depth_line_cursor {
    int32_t z0 = 0, z1 = 0;
    int32_t row_counter = 0;
    int32_t channel[3] = {0, 0, 0};
    int32_t index_step[3] = {0, 0, 0};
    int32_t base_index = 0;
};
struct gouraud_rgb_line_cursor {
    ZT_RGB32 c0{}, c1{};
};
struct gouraud_rgb_depth_line_cursor {
    int32_t z0 = 0, z1 = 0;
    ZT_RGB32 c0{}, c1{};
};
struct gouraud_cube_line_cursor {
    int32_t row_counter = 0;
    int32_t start[3] = {0, 0, 0};  // c0[k] * S_k, bytes 2, 1, 0
    int32_t end[3] = {0, 0, 0};    // c1[k] * S_k
    int32_t index_step[2] = {0, 0};  // M2, M1
    int32_t base_index = 0;
};
struct gouraud_cube_depth_line_cursor {
    int32_t z0 = 0, z1 = 0;
    int32_t row_counter = 0;
    int32_t start[3] = {0, 0, 0};
    int32_t end[3] = {0, 0, 0};
    int32_t index_step[2] = {0, 0};
    int32_t base_index = 0;
};
struct masked_rgb_line_cursor {
    ZT_RGB32 const* color = nullptr;
    mask_position mask{nullptr, 0};  // cleared by the front end
};
struct masked_depth_line_cursor {
    int32_t z0 = 0, z1 = 0;
    ZT_RGB32 const* color = nullptr;
    mask_position mask{nullptr, 0};
};

template <class Cursor>
struct segment_record {
    segment_stepper stepper;
    Cursor cursor;
};

// Loaders of the mapped gouraud cursors: row counter = points[0].y, channel ends c[k] * S_k of
// colours[0] and colours[1], index steps and base from the cube (and z0, z1 of the points).
gouraud_cube_line_cursor& init_gouraud_cube_segment(gouraud_cube_line_cursor& cursor, ZT_Color_Cube const& cube,
                                                    ZT_DCI_Point const* points, ZT_RGB32 const* colors);
gouraud_cube_depth_line_cursor& init_gouraud_cube_depth_segment(gouraud_cube_depth_line_cursor& cursor,
                                                                ZT_Color_Cube const& cube, ZT_DCI_Point const* points,
                                                                ZT_RGB32 const* colors);

// ---- setups and walkers
//
// Setups: renderer, rendition, the two guard-band points and their clip codes (sharing no bit,
// not both 0), then the family's colour input. Walkers: called by their setup only, for kinds
// 5..16, with the first row, last row and include-last flag derived from the codes.

using clip_codes = int16_t const*;

// Flat, direct (case A): the colour word unchanged.
void clip_2di_polyline_segment_direct(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* points, clip_codes codes, uint32_t color);
void draw_2di_polyline_segment_direct(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* points, clip_codes codes, int32_t first_row, int32_t last_row, segment_stepper& s, int32_t include_last, uint32_t color);
// Flat, mapped (case B): every pixel through the mode-20 merge rule; stride in bytes.
void clip_2di_polyline_segment_mapped(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* points, clip_codes codes, int32_t row_stride, int32_t color_index);
void draw_2di_polyline_segment_mapped(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* points, clip_codes codes, int32_t first_row, int32_t last_row, segment_stepper& s, int32_t include_last, int32_t row_stride, int32_t color_index);
// The -n pixels cursor + n + 1 .. cursor (n <= 0), each through the merge rule.
void write_merged_run_ending_at_cursor(uint8_t* cursor, int32_t n, int32_t color_index, ZT_Rendition const& rendition, ZT_Software_Renderer const& renderer);

// Flat with depth (cases C and D): the colour stored unchanged where the depth test passes.
void clip_2di_polyline_segment_direct_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* points, clip_codes codes, uint32_t color);
void draw_2di_polyline_segment_direct_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* points, clip_codes codes, int32_t first_row, int32_t last_row, segment_stepper& s, int32_t include_last, uint32_t color);
void clip_2di_polyline_segment_mapped_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* points, clip_codes codes, int32_t color_index);
void draw_2di_polyline_segment_mapped_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* points, clip_codes codes, int32_t first_row, int32_t last_row, segment_stepper& s, int32_t include_last, int32_t color_index);

// Colorized (one colour per segment), the four cases.
void clip_2di_colorized_polyline_segment_direct(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* points, clip_codes codes, segment_record<rgb_line_cursor>& record);
void draw_2di_colorized_polyline_segment_direct(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* points, clip_codes codes, int32_t first_row, int32_t last_row, int32_t include_last, segment_record<rgb_line_cursor>& record);
void clip_2di_colorized_polyline_segment_mapped(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* points, clip_codes codes, segment_record<cube_line_cursor>& record);
void draw_2di_colorized_polyline_segment_mapped(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* points, clip_codes codes, int32_t first_row, int32_t last_row, int32_t include_last, segment_record<cube_line_cursor>& record);
void clip_2di_colorized_polyline_segment_direct_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* points, clip_codes codes, segment_record<rgb_depth_line_cursor>& record);
void draw_2di_colorized_polyline_segment_direct_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* points, clip_codes codes, int32_t first_row, int32_t last_row, int32_t include_last, segment_record<rgb_depth_line_cursor>& record);
void clip_2di_colorized_polyline_segment_mapped_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* points, clip_codes codes, segment_record<cube_depth_line_cursor>& record);
void draw_2di_colorized_polyline_segment_mapped_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* points, clip_codes codes, int32_t first_row, int32_t last_row, int32_t include_last, segment_record<cube_depth_line_cursor>& record);

// Gouraud (colours interpolated along the segment), the four cases.
void clip_2di_gouraud_polyline_segment_direct(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* points, clip_codes codes, segment_record<gouraud_rgb_line_cursor>& record);
void draw_2di_gouraud_polyline_segment_direct(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* points, clip_codes codes, int32_t first_row, int32_t last_row, int32_t include_last, segment_record<gouraud_rgb_line_cursor>& record);
void clip_2di_gouraud_polyline_segment_mapped(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* points, clip_codes codes, segment_record<gouraud_cube_line_cursor>& record);
void draw_2di_gouraud_polyline_segment_mapped(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* points, clip_codes codes, int32_t first_row, int32_t last_row, int32_t include_last, segment_record<gouraud_cube_line_cursor>& record);
void clip_2di_gouraud_polyline_segment_direct_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* points, clip_codes codes, segment_record<gouraud_rgb_depth_line_cursor>& record);
void draw_2di_gouraud_polyline_segment_direct_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* points, clip_codes codes, int32_t first_row, int32_t last_row, int32_t include_last, segment_record<gouraud_rgb_depth_line_cursor>& record);
void clip_2di_gouraud_polyline_segment_mapped_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* points, clip_codes codes, segment_record<gouraud_cube_depth_line_cursor>& record);
void draw_2di_gouraud_polyline_segment_mapped_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* points, clip_codes codes, int32_t first_row, int32_t last_row, int32_t include_last, segment_record<gouraud_cube_depth_line_cursor>& record);

// Through the clip mask of the mask cache's head entry (the caller has looked it up).
void clip_2di_colorized_polyline_segment_direct_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* points, clip_codes codes, segment_record<masked_rgb_line_cursor>& record);
void draw_2di_colorized_polyline_segment_direct_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* points, clip_codes codes, int32_t first_row, int32_t last_row, int32_t include_last, segment_record<masked_rgb_line_cursor>& record);
void clip_2di_colorized_polyline_segment_direct_depth_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* points, clip_codes codes, segment_record<masked_depth_line_cursor>& record);
void draw_2di_colorized_polyline_segment_direct_depth_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* points, clip_codes codes, int32_t first_row, int32_t last_row, int32_t include_last, segment_record<masked_depth_line_cursor>& record);
// The mapped colorized, every gouraud and the mapped flat depth family through the mask: the
// records and colour inputs of their unmasked twins.
void clip_2di_colorized_polyline_segment_mapped_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* points, clip_codes codes, segment_record<cube_line_cursor>& record);
void draw_2di_colorized_polyline_segment_mapped_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* points, clip_codes codes, int32_t first_row, int32_t last_row, int32_t include_last, segment_record<cube_line_cursor>& record);
void clip_2di_colorized_polyline_segment_mapped_depth_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* points, clip_codes codes, segment_record<cube_depth_line_cursor>& record);
void draw_2di_colorized_polyline_segment_mapped_depth_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* points, clip_codes codes, int32_t first_row, int32_t last_row, int32_t include_last, segment_record<cube_depth_line_cursor>& record);
void clip_2di_gouraud_polyline_segment_direct_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* points, clip_codes codes, segment_record<gouraud_rgb_line_cursor>& record);
void draw_2di_gouraud_polyline_segment_direct_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* points, clip_codes codes, int32_t first_row, int32_t last_row, int32_t include_last, segment_record<gouraud_rgb_line_cursor>& record);
void clip_2di_gouraud_polyline_segment_mapped_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* points, clip_codes codes, segment_record<gouraud_cube_line_cursor>& record);
void draw_2di_gouraud_polyline_segment_mapped_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* points, clip_codes codes, int32_t first_row, int32_t last_row, int32_t include_last, segment_record<gouraud_cube_line_cursor>& record);
void clip_2di_gouraud_polyline_segment_direct_depth_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* points, clip_codes codes, segment_record<gouraud_rgb_depth_line_cursor>& record);
void draw_2di_gouraud_polyline_segment_direct_depth_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* points, clip_codes codes, int32_t first_row, int32_t last_row, int32_t include_last, segment_record<gouraud_rgb_depth_line_cursor>& record);
void clip_2di_gouraud_polyline_segment_mapped_depth_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* points, clip_codes codes, segment_record<gouraud_cube_depth_line_cursor>& record);
void draw_2di_gouraud_polyline_segment_mapped_depth_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* points, clip_codes codes, int32_t first_row, int32_t last_row, int32_t include_last, segment_record<gouraud_cube_depth_line_cursor>& record);
void clip_2di_polyline_segment_mapped_depth_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* points, clip_codes codes, int32_t color_index);
void draw_2di_polyline_segment_mapped_depth_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* points, clip_codes codes, int32_t first_row, int32_t last_row, segment_stepper& s, int32_t include_last, int32_t color_index);
// Flat masked families: the line colour index (merged in drawing mode 20) or word; row steps by value
// (colour row step in bytes or in pixels, mask row step in bits).
void clip_2di_polyline_segment_mapped_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* points, clip_codes codes, masked_cursor_8& cursor, uint8_t color_index, masked_row_step steps);
void draw_2di_polyline_segment_mapped_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* points, clip_codes codes, int32_t first_row, int32_t last_row, segment_stepper& s, int32_t include_last, masked_cursor_8& cursor, uint8_t const& color_index, masked_row_step const& steps);
void clip_2di_polyline_segment_direct_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* points, clip_codes codes, masked_cursor_32& cursor, uint32_t color, masked_row_step steps);
void draw_2di_polyline_segment_direct_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* points, clip_codes codes, int32_t first_row, int32_t last_row, segment_stepper& s, int32_t include_last, masked_cursor_32& cursor, uint32_t const& color, masked_row_step const& steps);

// The clip rectangle the 2DI polylines draw in: the rendition's, limited to the colour buffer
// (the window at the origin) and to the guard band. Empty when left > right or bottom > top.
ZT_Int_Rectangle polyline_clip_rectangle(ZT_Software_Renderer const& renderer, ZT_Rendition const& rendition);
