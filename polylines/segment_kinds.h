// Segment kinds, clip codes and the 16.16 column accumulators of a polyline segment: what the
// DCI line walker (polylines/line_walker.h) and the clipped-segment walk (polylines/clipped_walk.h)
// both build on.
//
// Coordinates: device y grows upward. A segment runs from (x0, y0) to (x1, y1) and draws its
// start pixel, never its end pixel; every colour and depth stepper of it runs over its major
// length. x-major segments draw one horizontal run per row (a run slice) that ends, excluded, at
// the integer part of a 16.16 accumulator; y-major segments one pixel per row in the column of
// the integer part of a 16.16 accumulator.
#pragma once
#include <zorvav/zorvav.h>

#include <algorithm>
#include <cstdint>

#include "raster/steppers.h"
#include "raster/wrap.h"

// ---- lengths

constexpr int32_t magnitude(int32_t v) { return v < 0 ? wrap::neg(v) : v; }

// The pixel count of a segment, over which all its colour and depth steppers run: |dx| for
// horizontal, x-major and diagonal segments, |dy| for vertical and y-major ones.
constexpr int32_t major_length(int32_t dx, int32_t dy) { return std::max(magnitude(dx), magnitude(dy)); }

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

// The kind of the segment by (dx, dy): sign of dy, sign of dx, then |dx| against |dy|.
constexpr segment_kind classify_segment(int32_t dx, int32_t dy) {
    if (dy == 0) return dx == 0 ? segment_point : dx < 0 ? segment_left : segment_right;
    if (dx == 0) return dy < 0 ? segment_down : segment_up;
    int32_t base = dy < 0 ? (dx < 0 ? 5 : 8) : (dx < 0 ? 11 : 14);
    int32_t adx = magnitude(dx), ady = magnitude(dy);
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

// ---- 16.16 column accumulators

// The signed column in the upper half of a 16.16 accumulator.
constexpr int32_t accumulator_column(int32_t value) { return wrap::shr(value, 16); }

// The accumulator's integer part := column (16 bits), its fraction := fraction.
constexpr void set_accumulator(stepper& s, int32_t column, int32_t fraction) {
    s.value = int32_t((uint32_t(column) << 16) | uint32_t(fraction & 0xFFFF));
}

// The run-slice start of an x-major kind on an accumulator whose integer part holds x0 and
// whose step is the slope s; afterwards the integer part is where the run of the start row
// ends (excluded). The fraction is replaced, then a half-slope term added:
//   kind 14: 0xFFFF, + (s >> 1)                kind 5:  0xFFFF, - 0x10000 - ((-s) >> 1)
//   kind 8:  0,      + (s >> 1) + 0x10000      kind 11: 0,      - ((-s) >> 1)
// The clipped form is one slope earlier ((s >> 1) - s = (-s) >> 1): advanced by the rows from
// the start row to a first row, it gives the end of the run of the row before that one, where
// the first row's run begins in the whole walk.
constexpr void start_run_slice(stepper& a, int32_t kind, bool clipped) {
    int32_t const s = a.step;
    int32_t const up = wrap::shr(s, 1), down = wrap::shr(wrap::neg(s), 1);  // s >> 1, (-s) >> 1
    int32_t fraction = 0, term = 0;
    switch (kind) {
    case segment_pp_x_major: fraction = 0xFFFF, term = clipped ? down : up; break;
    case segment_nn_x_major: fraction = 0xFFFF, term = wrap::sub(-0x10000, clipped ? up : down); break;
    case segment_pn_x_major: term = wrap::add(clipped ? down : up, 0x10000); break;
    default: term = wrap::neg(clipped ? up : down); break;  // segment_np_x_major
    }
    set_accumulator(a, accumulator_column(a.value), fraction);
    a.value = wrap::add(a.value, term);
}

// The named starts of the clipped families (pp 14, nn 5, pn 8, np 11) and their clipped forms.
void start_run_slice_pp(segment_stepper& s);
void start_run_slice_nn(segment_stepper& s);
void start_run_slice_pn(segment_stepper& s);
void start_run_slice_np(segment_stepper& s);
void start_run_slice_pp_clipped(segment_stepper& s);
void start_run_slice_nn_clipped(segment_stepper& s);
void start_run_slice_pn_clipped(segment_stepper& s);
void start_run_slice_np_clipped(segment_stepper& s);

// The 16.16 slope dx x 65536 / |dy| (fixed_step's rule) of a sloped segment whose ends lie
// in a buffer (columns and rows below 32767, |dy| >= 1), by one division for every row count.
constexpr int32_t buffer_slope(int32_t dx, int32_t dy) { return narrow_fixed_step_16(dx, dividing_count{magnitude(dy)}); }

// The run-slice accumulator of an x-major segment from column x0 by (dx, dy), at its vertex
// (both ends in the buffer).
constexpr stepper run_slice_start(int32_t x0, int32_t dx, int32_t dy) {
    stepper a{wrap::shl(x0, 16), buffer_slope(dx, dy)};
    start_run_slice(a, classify_segment(dx, dy), false);
    return a;
}

// A y-major segment walked toward smaller x and smaller y (kind 7) starts its column accumulator
// lower than x0 + 0.5 by this much, the low 16 bits of slope x |dy|: after |dy| steps it then
// reaches exactly x1 + 0.5, and every row gets the column of the same segment walked from its
// end to its start.
constexpr int32_t y_major_start_lowering(int32_t kind, int32_t slope, int32_t rows) {
    return kind == segment_nn_y_major ? wrap::mul(slope, rows) & 0xFFFF : 0;
}

// The 16.16 column accumulator of a y-major segment from column x0 by (dx, dy), at its vertex
// (both ends in the buffer).
constexpr stepper y_major_start(int32_t x0, int32_t dx, int32_t dy) {
    stepper a{0, buffer_slope(dx, dy)};
    set_accumulator(a, x0, 0x8000);
    a.value = wrap::sub(a.value, y_major_start_lowering(classify_segment(dx, dy), a.step, magnitude(dy)));
    return a;
}

// ---- clip-edge rows

// The row at which a sloped segment (kinds 5..16) crosses the left or right edge of the clip
// rectangle, limited to the rectangle's rows on the side the walk enters or leaves; kinds 1 and
// 2 give the edge's x.
int32_t row_at_left_clip_edge(segment_stepper const& s, ZT_Int_Rectangle const& clip);
int32_t row_at_right_clip_edge(segment_stepper const& s, ZT_Int_Rectangle const& clip);
