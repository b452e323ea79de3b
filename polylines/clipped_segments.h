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

#include "raster/color_cube.h"
#include "raster/mask_cursors.h"
#include "raster/steppers.h"

// ---- clip codes of the clipped segments (computed by the front end against the rectangle)

inline constexpr int16_t outcode_left = 1;    // x < left
inline constexpr int16_t outcode_above = 2;   // y > top
inline constexpr int16_t outcode_right = 4;   // x > right
inline constexpr int16_t outcode_below = 8;   // y < bottom

// 4 when x > right, else 1 when x < left; plus 2 when y > top, else 8 when y < bottom.
constexpr int16_t polyline_outcode(ZT_Int_Rectangle const& r, ZT_DCI_Point const& p) {
    int16_t code = p.x > r.right ? outcode_right : p.x < r.left ? outcode_left : 0;
    return int16_t(code | (p.y > r.top ? outcode_above : p.y < r.bottom ? outcode_below : 0));
}

// ---- segment kinds

// Kinds 5..10 walk downward (row - 1 per step), 11..16 upward. In each quadrant triple the
// first is x-major, the second diagonal, the third y-major.
enum segment_kind : int32_t {
    segment_point = 0,
    segment_left = 1,         // horizontal, dx < 0
    segment_right = 2,        // horizontal, dx > 0
    segment_down = 3,         // vertical, dy < 0
    segment_up = 4,           // vertical, dy > 0
    segment_nn_x_major = 5,   // dy < 0, dx < 0
    segment_nn_diagonal = 6,
    segment_nn_y_major = 7,
    segment_pn_x_major = 8,   // dy < 0, dx > 0
    segment_pn_diagonal = 9,
    segment_pn_y_major = 10,
    segment_np_x_major = 11,  // dy > 0, dx < 0
    segment_np_diagonal = 12,
    segment_np_y_major = 13,
    segment_pp_x_major = 14,  // dy > 0, dx > 0
    segment_pp_diagonal = 15,
    segment_pp_y_major = 16,
};

// The kind of the segment from (x0, y0) by (dx, dy): sign of dy, sign of dx, then |dx| against
// |dy|.
constexpr segment_kind classify_segment(int32_t dx, int32_t dy) {
    if (dy == 0) return dx == 0 ? segment_point : dx < 0 ? segment_left : segment_right;
    if (dx == 0) return dy < 0 ? segment_down : segment_up;
    int32_t base = dy < 0 ? (dx < 0 ? 5 : 8) : (dx < 0 ? 11 : 14);
    int32_t adx = dx < 0 ? -dx : dx;
    int32_t ady = dy < 0 ? -dy : dy;
    return segment_kind(base + (adx > ady ? 0 : adx == ady ? 1 : 2));
}

constexpr bool kind_walks_down(int32_t kind) { return kind >= 5 && kind <= 10; }
constexpr bool kind_is_x_major(int32_t kind) { return kind >= 5 && (kind - 5) % 3 == 0; }
constexpr bool kind_is_diagonal(int32_t kind) { return kind >= 5 && (kind - 5) % 3 == 1; }
constexpr bool kind_runs_right(int32_t kind) { return kind == 2 || (kind >= 8 && kind <= 10) || kind >= 14; }

// ---- segment stepper

// x: the 16.16 x accumulator (upper half the signed column) and the slope dx * 65536 / |dy|,
// truncated toward zero. Diagonal kinds leave x unset; kinds 1..4 fill only x0 and y0.
struct segment_stepper {
    stepper x;
    int32_t kind = 0;
    int32_t x0 = 0;
    int32_t y0 = 0;
    int32_t rows = 0;  // |dy|
};

// The signed column in the upper half of a 16.16 accumulator.
constexpr int32_t accumulator_column(int32_t value) { return int16_t(fixed_integer_part(value)); }

// The accumulator's integer part := column (16 bits), its fraction := fraction.
constexpr void set_accumulator(stepper& s, int32_t column, int32_t fraction) {
    s.value = int32_t((uint32_t(column) << 16) | uint32_t(fraction & 0xFFFF));
}

// Run-slice starts of the x-major kinds (pp 14, nn 5, pn 8, np 11): the accumulator's integer
// part holds x0; afterwards its integer part is where the first run ends (excluded). The
// clipped forms are one slope earlier, so that advancing them by the rows to the first row
// gives the end of the run of the row before the first row.
void start_run_slice_pp(segment_stepper& s);
void start_run_slice_nn(segment_stepper& s);
void start_run_slice_pn(segment_stepper& s);
void start_run_slice_np(segment_stepper& s);
void start_run_slice_pp_clipped(segment_stepper& s);
void start_run_slice_nn_clipped(segment_stepper& s);
void start_run_slice_pn_clipped(segment_stepper& s);
void start_run_slice_np_clipped(segment_stepper& s);

// The row at which a sloped segment (kinds 5..16) crosses the left or right edge, limited to
// the rectangle's rows on the side the walk enters or leaves; kinds 1 and 2 give the edge's x.
int32_t row_at_left_clip_edge(segment_stepper const& s, ZT_Int_Rectangle const& clip);
int32_t row_at_right_clip_edge(segment_stepper const& s, ZT_Int_Rectangle const& clip);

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
// Flat masked families: the line colour index (no merge rule) or word; row steps by value
// (colour row step in bytes or in pixels, mask row step in bits).
void clip_2di_polyline_segment_mapped_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* points, clip_codes codes, masked_cursor_8& cursor, uint8_t color_index, masked_row_step steps);
void draw_2di_polyline_segment_mapped_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* points, clip_codes codes, int32_t first_row, int32_t last_row, segment_stepper& s, int32_t include_last, masked_cursor_8& cursor, uint8_t const& color_index, masked_row_step const& steps);
void clip_2di_polyline_segment_direct_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* points, clip_codes codes, masked_cursor_32& cursor, uint32_t color, masked_row_step steps);
void draw_2di_polyline_segment_direct_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* points, clip_codes codes, int32_t first_row, int32_t last_row, segment_stepper& s, int32_t include_last, masked_cursor_32& cursor, uint32_t const& color, masked_row_step const& steps);

// The clip rectangle the 2DI polylines draw in: the rendition's, limited to the colour buffer
// (the window at the origin) and to the guard band. Empty when left > right or bottom > top.
ZT_Int_Rectangle polyline_clip_rectangle(ZT_Software_Renderer const& renderer, ZT_Rendition const& rendition);
