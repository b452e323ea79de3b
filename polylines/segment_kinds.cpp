// The named run-slice starts of the clipped families and the clip-edge rows.
#include "polylines/segment_kinds.h"

void start_run_slice_pp(segment_stepper& s) { start_run_slice(s.x, segment_pp_x_major, false); }
void start_run_slice_nn(segment_stepper& s) { start_run_slice(s.x, segment_nn_x_major, false); }
void start_run_slice_pn(segment_stepper& s) { start_run_slice(s.x, segment_pn_x_major, false); }
void start_run_slice_np(segment_stepper& s) { start_run_slice(s.x, segment_np_x_major, false); }
void start_run_slice_pp_clipped(segment_stepper& s) { start_run_slice(s.x, segment_pp_x_major, true); }
void start_run_slice_nn_clipped(segment_stepper& s) { start_run_slice(s.x, segment_nn_x_major, true); }
void start_run_slice_pn_clipped(segment_stepper& s) { start_run_slice(s.x, segment_pn_x_major, true); }
void start_run_slice_np_clipped(segment_stepper& s) { start_run_slice(s.x, segment_np_x_major, true); }

namespace {

int32_t half(int32_t v) { return wrap::shr(v, 1); }

// The row at which the segment of s meets the vertical edge at column edge. For the y-major
// kinds the row is the first (entering) or last (leaving) whose pixel column, floor of
// x0 + 0.5 + k * slope (kind 7: from its lowered start), lies on the rectangle's side of the
// edge; for the x-major kinds the row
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
    case segment_nn_y_major: {
        // From the lowered start of the walk (y_major_start_lowering).
        int32_t const lowered = wrap::sub(wrap::neg(d), y_major_start_lowering(st.kind, s, st.rows));
        return left ? y0 + q(wrap::add(lowered, 0x8000)) : y0 + q(wrap::sub(lowered, 0x8000)) - 1;
    }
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
