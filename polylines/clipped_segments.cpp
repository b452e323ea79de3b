// Clipped-segment setup: run-slice starts, clip-edge rows, the drawing rectangle, the mapped
// gouraud loaders, and the two flat families without depth (direct, and mapped through the
// mode-20 merge rule).
#include "polylines/clipped_segments.h"

#include <algorithm>

#include "polylines/clipped_walk.h"
#include "raster/clip_segment.h"

using namespace clipped;

// ---- run-slice starts: fraction := 0xFFFF or 0, then a half-slope term. With s the slope,
// (s >> 1) - s = (-s) >> 1, so each clipped form is its vertex form less one slope.

namespace {
void start_run_slice(segment_stepper& s, int32_t fraction, int32_t term) {
    set_accumulator(s.x, accumulator_column(s.x.value), fraction);
    s.x.value = wrap::add(s.x.value, term);
}
int32_t half(int32_t v) { return wrap::shr(v, 1); }
}  // namespace

void start_run_slice_pp(segment_stepper& s) { start_run_slice(s, 0xFFFF, half(s.x.step)); }
void start_run_slice_nn(segment_stepper& s) {
    start_run_slice(s, 0xFFFF, wrap::sub(-0x10000, half(wrap::neg(s.x.step))));
}
void start_run_slice_pn(segment_stepper& s) { start_run_slice(s, 0, wrap::add(half(s.x.step), 0x10000)); }
void start_run_slice_np(segment_stepper& s) { start_run_slice(s, 0, wrap::neg(half(wrap::neg(s.x.step)))); }
void start_run_slice_pp_clipped(segment_stepper& s) { start_run_slice(s, 0xFFFF, half(wrap::neg(s.x.step))); }
void start_run_slice_nn_clipped(segment_stepper& s) { start_run_slice(s, 0xFFFF, wrap::sub(-0x10000, half(s.x.step))); }
void start_run_slice_pn_clipped(segment_stepper& s) {
    start_run_slice(s, 0, wrap::add(half(wrap::neg(s.x.step)), 0x10000));
}
void start_run_slice_np_clipped(segment_stepper& s) { start_run_slice(s, 0, wrap::neg(half(s.x.step))); }

// ---- clip-edge rows

namespace {

// The row at which the segment of s meets the vertical edge at column edge. For the y-major
// kinds the row is the first (entering) or last (leaving) whose pixel column, floor of
// x0 + 0.5 + k * slope, lies on the rectangle's side of the edge; for the x-major kinds the row
// whose run slice holds the edge column; for the diagonals x - x0 = +-(y - y0). The left edge
// rounds toward the inside from the left, the right edge from the right (hence 0x8000 against
// 0x8001 and 0x7FFF).
int32_t edge_row(segment_stepper const& st, int32_t edge, bool left) {
    int32_t const s = st.x.step, y0 = st.y0;
    int32_t const d = wrap::shl(wrap::sub(edge, st.x0), 16);  // (edge - x0) * 65536
    int32_t const columns = wrap::sub(edge, st.x0);
    auto q = [s](int32_t numerator) { return wrap::div(numerator, s); };
    switch (st.kind) {
    case segment_nn_x_major: return y0 + q(wrap::add(wrap::neg(d), half(wrap::sub(-1, s))));
    case segment_pn_x_major: return y0 - q(wrap::add(d, half(wrap::sub(s, 1))));
    case segment_np_x_major: return y0 - q(wrap::add(wrap::neg(d), half(wrap::sub(1, s))));
    case segment_pp_x_major: return y0 + q(wrap::add(d, half(wrap::add(s, 1))));
    case segment_nn_diagonal: case segment_pp_diagonal: return y0 + columns;
    case segment_pn_diagonal: case segment_np_diagonal: return y0 - columns;
    case segment_nn_y_major:
        return left ? y0 + q(wrap::add(wrap::neg(d), 0x8000)) : y0 + q(wrap::sub(wrap::neg(d), 0x8000)) - 1;
    case segment_pn_y_major:
        return left ? y0 - q(wrap::sub(d, 0x8001)) - 1 : y0 - q(wrap::add(d, 0x7FFF));
    case segment_np_y_major:
        return left ? y0 - q(wrap::add(wrap::neg(d), 0x8000)) : y0 - q(wrap::sub(wrap::neg(d), 0x8000)) + 1;
    case segment_pp_y_major:
        return left ? y0 + q(wrap::sub(d, 0x8001)) + 1 : y0 + q(wrap::add(d, 0x7FFF));
    default: return y0;
    }
}

// Leftward-down and rightward-up kinds meet the left edge at their bottom end, so the row is
// raised to bottom there and lowered to top at the right edge; the other kinds the reverse.
int32_t clamp_edge_row(segment_stepper const& st, ZT_Int_Rectangle const& c, int32_t row, bool left) {
    bool bottom_side_left = st.kind <= 7 || st.kind >= 14;
    return left == bottom_side_left ? std::max(row, c.bottom) : std::min(row, c.top);
}

}  // namespace

int32_t row_at_left_clip_edge(segment_stepper const& s, ZT_Int_Rectangle const& clip) {
    if (s.kind == segment_left || s.kind == segment_right) return clip.left;
    return clamp_edge_row(s, clip, edge_row(s, clip.left, true), true);
}

int32_t row_at_right_clip_edge(segment_stepper const& s, ZT_Int_Rectangle const& clip) {
    if (s.kind == segment_left || s.kind == segment_right) return clip.right;
    return clamp_edge_row(s, clip, edge_row(s, clip.right, false), false);
}

// ---- the drawing rectangle

ZT_Int_Rectangle polyline_clip_rectangle(ZT_Software_Renderer const& r, ZT_Rendition const& rendition) {
    ZT_Int_Rectangle const& c = rendition->clip->clip_rectangle;
    int64_t const band = guard_band_limit;
    int64_t left = std::max({int64_t(c.left), int64_t(r.origin_x), -band});
    int64_t right = std::min({int64_t(c.right), int64_t(r.origin_x) + r.window_width - 1, band});
    int64_t bottom = std::max({int64_t(c.bottom), int64_t(r.origin_y), -band});
    int64_t top = std::min({int64_t(c.top), int64_t(r.origin_y) + r.window_height - 1, band});
    if (left > right || bottom > top) return ZT_Int_Rectangle{1, 0, 1, 0};
    return ZT_Int_Rectangle{int32_t(left), int32_t(right), int32_t(bottom), int32_t(top)};
}

// ---- mapped gouraud loaders

namespace {
template <class Cursor>
void load_gouraud_cube(Cursor& cursor, ZT_Color_Cube const& cube, ZT_DCI_Point const* points, ZT_RGB32 const* colors) {
    cursor.row_counter = points[0].y;
    uint8_t const a[3] = {colors[0].b2, colors[0].b1, colors[0].b0};
    uint8_t const b[3] = {colors[1].b2, colors[1].b1, colors[1].b0};
    for (int k = 0; k < 3; ++k) {
        cursor.start[k] = wrap::mul(a[k], cube.highest_level[k]);
        cursor.end[k] = wrap::mul(b[k], cube.highest_level[k]);
    }
    cursor.index_step[0] = cube.multiplier[0];
    cursor.index_step[1] = cube.multiplier[1];
    cursor.base_index = cube.base_index;
}
}  // namespace

gouraud_cube_line_cursor& init_gouraud_cube_segment(gouraud_cube_line_cursor& cursor, ZT_Color_Cube const& cube,
                                                    ZT_DCI_Point const* points, ZT_RGB32 const* colors) {
    load_gouraud_cube(cursor, cube, points, colors);
    return cursor;
}

gouraud_cube_depth_line_cursor& init_gouraud_cube_depth_segment(gouraud_cube_depth_line_cursor& cursor,
                                                                ZT_Color_Cube const& cube, ZT_DCI_Point const* points,
                                                                ZT_RGB32 const* colors) {
    load_gouraud_cube(cursor, cube, points, colors);
    cursor.z0 = points[0].z;
    cursor.z1 = points[1].z;
    return cursor;
}

// ---- flat families without depth

void write_merged_run_ending_at_cursor(uint8_t* cursor, int32_t n, int32_t color_index, ZT_Rendition const& rendition,
                                       ZT_Software_Renderer const& renderer) {
    for (int32_t i = n + 1; i <= 0; ++i) cursor[i] = merge_mapped_index(renderer, cursor[i], uint8_t(color_index), rendition);
}

namespace {
using flat_direct = segment_pipeline<word_shade, depth_off, mask_off>;
using flat_mapped = segment_pipeline<merged_index_shade, depth_off, mask_off>;

flat_direct flat_direct_pipeline(ZT_Software_Renderer const& r, uint32_t color) { return flat_direct(r, word_shade{color}); }
flat_mapped flat_mapped_pipeline(ZT_Software_Renderer const& r, ZT_Rendition const& rendition, int32_t stride,
                                 int32_t index) {
    return flat_mapped(r, merged_index_shade{{&r, &rendition, uint8_t(index)}}, stride);
}
}  // namespace

void clip_2di_polyline_segment_direct(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* points, clip_codes codes, uint32_t color) {
    ZT_Software_Renderer& r = *software_renderer(renderer);
    setup_segment(r, rendition, flat_direct_pipeline(r, color), points, codes, [&](int32_t first, int32_t last, segment_stepper& s, int32_t flag) {
        draw_2di_polyline_segment_direct(renderer, rendition, points, codes, first, last, s, flag, color);
    });
}

void draw_2di_polyline_segment_direct(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* points, clip_codes codes, int32_t first_row, int32_t last_row, segment_stepper& s, int32_t include_last, uint32_t color) {
    ZT_Software_Renderer& r = *software_renderer(renderer);
    walk_segment(r, rendition, flat_direct_pipeline(r, color), points, codes, first_row, last_row, s, include_last);
}

void clip_2di_polyline_segment_mapped(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* points, clip_codes codes, int32_t row_stride, int32_t color_index) {
    ZT_Software_Renderer& r = *software_renderer(renderer);
    setup_segment(r, rendition, flat_mapped_pipeline(r, rendition, row_stride, color_index), points, codes, [&](int32_t first, int32_t last, segment_stepper& s, int32_t flag) {
        draw_2di_polyline_segment_mapped(renderer, rendition, points, codes, first, last, s, flag, row_stride, color_index);
    });
}

void draw_2di_polyline_segment_mapped(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* points, clip_codes codes, int32_t first_row, int32_t last_row, segment_stepper& s, int32_t include_last, int32_t row_stride, int32_t color_index) {
    ZT_Software_Renderer& r = *software_renderer(renderer);
    walk_segment(r, rendition, flat_mapped_pipeline(r, rendition, row_stride, color_index), points, codes, first_row, last_row, s, include_last);
}
