// The walk of the clipped polyline segments, shared by every family, and the pixel pipelines
// that the families plug into it.
//
// Invariants of the walk: the setup calls the walker only for kinds 5..16 with a first row and a
// last row inside the rectangle (first not beyond last in the walk's direction); every pixel it
// stores lies inside the rectangle; the pipeline's steppers (depth, colour channels) are set up
// over the major length n and advanced to the first drawn pixel, then step once per pixel along
// the major axis, so a pixel at distance k from the start vertex gets the values after k steps.
//
// The walk is that of the DCI line walkers, so that a clipped segment draws the pixels of the
// whole segment inside the rectangle: the y-major kind 7 starts lowered as they do
// (y_major_start_lowering); the x-major kinds that start outside take the clipped run-slice
// starts, one slope before the first row.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <type_traits>

#include "polylines/clipped_segments.h"
#include "polylines/line_shades.h"
#include "polylines/segment_kinds.h"
#include "raster/color_cube.h"
#include "raster/mask_cursors.h"
#include "raster/software_renderer.h"
#include "raster/steppers.h"

namespace clipped {

// ---- shades: the colour of a pixel
//
// The shades of polylines/line_shades.h, and two of the clipped mapped families. These take the
// dither row from the segment's row counter and the column from the pixel's byte address.

using word_shade = constant_line_shade<uint32_t>;
using index_shade = constant_line_shade<uint8_t>;
using gouraud_rgb_shade = gouraud_direct_line_shade;

// The line colour index through the merge rule; leftward runs as runs ending at the cursor.
struct merged_index_shade : merged_line_shade {
    void write_run_ending_at(uint8_t* cursor, int32_t n) const {
        write_merged_run_ending_at_cursor(cursor, n, index, *rendition, *renderer);
    }
};

// The cube of a mapped segment: the renderer's, with the base index and the index steps of
// bytes 2 and 1 that the segment's cursor carries.
inline ZT_Color_Cube segment_cube(ZT_Color_Cube cube, int32_t m2, int32_t m1, int32_t base) {
    cube.multiplier[0] = m2;
    cube.multiplier[1] = m1;
    cube.base_index = base;
    return cube;
}

// A constant colour as three pre-scaled channels (byte * S * 256 + 128), each dithered on its
// own: the mapped gouraud index of channel steppers that do not move.
struct cube_colour_shade {
    static constexpr bool constant = false;
    ZT_Color_Cube cube;
    stepper c[3];
    cube_colour_shade(ZT_Color_Cube const& cube, int32_t const (&channel)[3]) : cube(cube) {
        for (int k = 0; k < 3; ++k) c[k] = stepper{wrap::shl(channel[k], 8), 0};
    }
    void begin(int32_t) {}
    void step() {}
    void advance(int32_t) {}
    uint8_t color(uint8_t const* pixel, int32_t row, int32_t) const {
        return gouraud_cube_dither_index(cube, c, dither_threshold(row, pixel));
    }
};

// Mapped gouraud: channel steppers over byte * S, dithered per channel.
struct gouraud_cube_shade : line_channels {
    static constexpr bool constant = false;
    ZT_Color_Cube cube;
    gouraud_cube_shade(ZT_Color_Cube const& cube, int32_t const (&start)[3], int32_t const (&end)[3]) : cube(cube) {
        for (int k = 0; k < 3; ++k) {
            from[k] = start[k];
            to[k] = end[k];
        }
    }
    uint8_t color(uint8_t const* pixel, int32_t row, int32_t) const {
        return gouraud_cube_dither_index(cube, c, dither_threshold(row, pixel));
    }
};

// ---- the pipeline: position in the buffers, depth test, mask test, shade

struct depth_off {};
struct depth_on {};
struct mask_off {};
struct mask_on {};

// The position is a row (its start in the colour buffer, the depth buffer and the mask) and a
// buffer column; addresses are formed only for the pixels stored.
template <class Shade, class Depth, class Mask>
class segment_pipeline {
public:
    using pixel_t = decltype(std::declval<Shade const&>().color(nullptr, 0, 0));
    static constexpr bool depth = std::is_same_v<Depth, depth_on>;
    static constexpr bool masked = std::is_same_v<Mask, mask_on>;

    // colour_stride: pixels between rows (0: from the colour image). row_counter: the dither
    // row of the start vertex (mapped shades). z0, z1: the depths of the two points.
    segment_pipeline(ZT_Software_Renderer const& r, Shade shade, std::ptrdiff_t colour_stride = 0,
                     int32_t row_counter = 0, int32_t z0 = 0, int32_t z1 = 0, std::ptrdiff_t mask_stride = -1)
        : r_(r), shade_(shade), row_counter_(row_counter), z0_(clamp_depth(z0)), z1_(clamp_depth(z1)) {
        stride_ = colour_stride ? colour_stride : r.color_image->bytes_per_row / std::ptrdiff_t(sizeof(pixel_t));
        if constexpr (depth) depth_stride_ = r.depth_image->bytes_per_row / 2;
        if constexpr (masked)
            mask_stride_ = mask_stride >= 0 ? mask_stride : std::ptrdiff_t(r.mask_cache->head->mask_image->bytes_per_row) * 8;
    }

    void begin(int32_t n, int32_t k) {
        if constexpr (depth) {
            init_z_stepper_17_15(z_, z0_, z1_, n);
            advance_stepper_rows(z_, k);
        }
        shade_.begin(n);
        shade_.advance(k);
    }
    void step() {
        if constexpr (depth) step_stepper(z_);
        shade_.step();
    }

    // Places the position at device (x, row); the row counter stays.
    void at(int32_t row, int32_t x) {
        int32_t y = row - r_.origin_y;
        row_ = reinterpret_cast<pixel_t*>(*colour_row_pointer(r_, y));
        if constexpr (depth) depth_row_ = reinterpret_cast<uint16_t*>(*depth_row_pointer(r_, y));
        if constexpr (masked) mask_row_ = mask_row_start(*r_.mask_cache->head, y);
        column_ = x - r_.origin_x;
    }
    void set_column(int32_t x) { column_ = x - r_.origin_x; }
    void shift(int32_t m) { column_ += m; }
    // To device y + 1: one row lower in memory.
    void row_up() {
        row_ -= stride_;
        if constexpr (depth) depth_row_ -= depth_stride_;
        if constexpr (masked) mask_iterator_advance(mask_row_, -mask_stride_);
        ++row_counter_;
    }
    // To device y - 1.
    void row_down() {
        row_ += stride_;
        if constexpr (depth) depth_row_ += depth_stride_;
        if constexpr (masked) mask_iterator_advance(mask_row_, mask_stride_);
        --row_counter_;
    }

    // Stores the pixel i columns from the position with the present values: depth test first
    // (equal passes), then the mask bit; a failing pixel keeps its colour and depth.
    void put(int32_t i) {
        std::ptrdiff_t x = std::ptrdiff_t(column_) + i;
        if constexpr (depth) {
            uint16_t d = uint16_t(depth_from_fixed(z_.value));
            if (d > depth_row_[x]) return;
            if constexpr (masked) {
                if (bit_set(x)) return;
            }
            depth_row_[x] = d;
        } else if constexpr (masked) {
            if (bit_set(x)) return;
        }
        pixel_t* p = row_ + x;
        *p = shade_.color(p, row_counter_, 0);
    }

    // count > 0 pixels from the position in direction dir (+1 right, -1 left), stepping after
    // each; the position ends one column past the last.
    void run(int32_t count, int32_t dir) {
        if constexpr (Shade::constant && !depth) {
            pixel_t value = shade_.color(nullptr, 0, 0);
            std::ptrdiff_t x = column_;
            std::ptrdiff_t lowest = dir > 0 ? x : x - count + 1;
            if constexpr (masked) {
                masked_pixel_cursor<pixel_t> c{row_ + x, mask_iterator_plus(mask_row_, x)};
                if (dir > 0)
                    write_masked_run_forward(c, count, value);
                else
                    write_masked_run_backward(c, -count, value);
            } else {
                std::fill(row_ + lowest, row_ + lowest + count, value);
            }
            column_ += dir * count;
        } else if constexpr (requires(Shade s) { s.write_run_ending_at(nullptr, 0); }) {
            if (dir < 0) {
                shade_.write_run_ending_at(row_ + column_, -count);
                column_ -= count;
                return;
            }
            for (int32_t i = 0; i < count; ++i, ++column_) put(0);
        } else {
            for (int32_t i = 0; i < count; ++i) {
                put(0);
                column_ += dir;
                step();
            }
        }
    }

private:
    bool bit_set(std::ptrdiff_t x) const {
        mask_position m = mask_iterator_plus(mask_row_, x);
        return mask_bit_set(m.byte, m.bit);
    }

    ZT_Software_Renderer const& r_;
    Shade shade_;
    pixel_t* row_ = nullptr;
    uint16_t* depth_row_ = nullptr;
    mask_position mask_row_{nullptr, 0};
    std::ptrdiff_t stride_ = 0, depth_stride_ = 0, mask_stride_ = 0;
    int32_t column_ = 0;  // buffer column
    int32_t row_counter_;
    int32_t z0_, z1_;
    stepper z_{};
};

// ---- setup and walk

struct segment_rows {
    int32_t first = 0;
    int32_t last = 0;
    int32_t include_last = 0;
};

// The row that one clip code selects (start code: first row, end code: last row); false for a
// code that no front end computes.
inline bool row_of_code(int16_t code, int32_t own_y, segment_stepper const& s, ZT_Int_Rectangle const& c, int32_t& row) {
    switch (code) {
    case 0: row = own_y; return true;
    case 1: case 3: case 9: row = row_at_left_clip_edge(s, c); return true;
    case 4: case 6: case 12: row = row_at_right_clip_edge(s, c); return true;
    case 2: row = c.top; return true;
    case 8: row = c.bottom; return true;
    default: return false;
    }
}

// The setup's part: draws one-row and one-column segments as clamped spans (walked from the start
// vertex's side), classifies every other segment into s and finds its rows. True when the walker
// is to draw the segment.
template <class P>
bool setup_clipped_segment(P& p, ZT_Int_Rectangle const& c, ZT_DCI_Point const* points, clip_codes codes,
                           segment_stepper& s, segment_rows& rows) {
    int32_t x0 = points[0].x, y0 = points[0].y, x1 = points[1].x, y1 = points[1].y;
    int32_t dx = x1 - x0, dy = y1 - y0;  // within 2 x 8190: the guard band
    s.kind = classify_segment(dx, dy);
    s.x0 = x0;
    s.y0 = y0;
    switch (s.kind) {
    case segment_point: return false;
    case segment_right: {
        int32_t first = std::max(x0, c.left), end = std::min(x1, c.right + 1);
        if (end <= first) return false;
        p.begin(dx, first - x0);
        p.at(y0, first);
        p.run(end - first, 1);
        return false;
    }
    case segment_left: {
        int32_t first = std::min(x0, c.right), end = std::max(x1, c.left - 1);
        if (end >= first) return false;
        p.begin(-dx, x0 - first);
        p.at(y0, first);
        p.run(first - end, -1);
        return false;
    }
    case segment_up: {
        int32_t first = std::max(y0, c.bottom), end = std::min(y1, c.top + 1);
        if (end <= first) return false;
        p.begin(dy, first - y0);
        p.at(first, x0);
        p.put(0);
        for (int32_t y = first + 1; y < end; ++y) {
            p.row_up();
            p.step();
            p.put(0);
        }
        return false;
    }
    case segment_down: {
        int32_t first = std::min(y0, c.top), end = std::max(y1, c.bottom - 1);
        if (end >= first) return false;
        p.begin(-dy, y0 - first);
        p.at(first, x0);
        p.put(0);
        for (int32_t y = first - 1; y > end; --y) {
            p.row_down();
            p.step();
            p.put(0);
        }
        return false;
    }
    default: break;
    }
    s.rows = std::abs(dy);
    if (!kind_is_diagonal(s.kind)) {
        set_accumulator(s.x, x0, 0);
        s.x.step = fixed_step(dx, s.rows, 16);
    }
    if (!row_of_code(codes[0], y0, s, c, rows.first) || !row_of_code(codes[1], y1, s, c, rows.last)) return false;
    rows.include_last = codes[1] != 0 ? 1 : 0;
    return kind_walks_down(s.kind) ? rows.first >= rows.last : rows.first <= rows.last;
}

// The walker's part, kinds 5..16: rows from first toward last; runs, diagonal steps or y-major
// columns as the kind gives them.
template <class P>
void walk_clipped_segment(P& p, ZT_Int_Rectangle const& c, ZT_DCI_Point const* points, clip_codes codes,
                          int32_t first, int32_t last, segment_stepper& s, int32_t include_last) {
    int32_t const kind = s.kind, x0 = s.x0, y0 = s.y0, x1 = points[1].x, y1 = points[1].y;
    bool const down = kind_walks_down(kind);
    bool const right = kind_runs_right(kind);
    int32_t const k = std::abs(first - y0);
    int32_t const rows = std::abs(last - first);
    auto next_row = [&p, down] {
        if (down)
            p.row_down();
        else
            p.row_up();
    };
    if (kind_is_x_major(kind)) {
        int32_t g;
        if (codes[0] == 0) {
            g = x0;
            switch (kind) {
            case segment_pp_x_major: start_run_slice_pp(s); break;
            case segment_nn_x_major: start_run_slice_nn(s); break;
            case segment_pn_x_major: start_run_slice_pn(s); break;
            default: start_run_slice_np(s); break;
            }
        } else {
            switch (kind) {
            case segment_pp_x_major: start_run_slice_pp_clipped(s); break;
            case segment_nn_x_major: start_run_slice_nn_clipped(s); break;
            case segment_pn_x_major: start_run_slice_pn_clipped(s); break;
            default: start_run_slice_np_clipped(s); break;
            }
            advance_stepper_rows(s.x, k);
            g = accumulator_column(s.x.value);
            g = right ? std::max(g, c.left) : std::min(g, c.right);
            step_stepper(s.x);
        }
        p.begin(std::abs(x1 - x0), std::abs(g - x0));
        p.at(first, g);
        auto run_to = [&p, &g, right](int32_t end) {
            p.set_column(g);
            if (right ? end > g : end < g) p.run(right ? end - g : g - end, right ? 1 : -1);
        };
        for (int32_t i = 0; i < rows; ++i) {
            int32_t e = accumulator_column(s.x.value);
            run_to(e);
            next_row();
            g = e;
            step_stepper(s.x);
        }
        int32_t e = accumulator_column(s.x.value);
        run_to(codes[1] == 0 ? x1 : right ? std::min(c.right + 1, e) : std::max(c.left - 1, e));
        return;
    }
    int32_t const count = rows + include_last;
    if (count <= 0) return;
    if (kind_is_diagonal(kind)) {
        int32_t const sx = right ? 1 : -1;
        p.begin(std::abs(x1 - x0), k);
        p.at(first, x0 + sx * k);
        p.put(0);
        for (int32_t i = 1; i < count; ++i) {
            p.shift(sx);
            next_row();
            p.step();
            p.put(0);
        }
        return;
    }
    set_accumulator(s.x, x0, 0x8000);
    s.x.value = wrap::sub(s.x.value, y_major_start_lowering(kind, s.x.step, s.rows));
    advance_stepper_rows(s.x, k);
    p.begin(std::abs(y1 - y0), k);
    p.at(first, accumulator_column(s.x.value));
    p.put(0);
    for (int32_t i = 1; i < count; ++i) {
        next_row();
        step_stepper(s.x);
        p.step();
        p.set_column(accumulator_column(s.x.value));
        p.put(0);
    }
}

// A setup and a walker of a family without a segment record: the setup draws spans itself and
// calls walk(first row, last row, stepper, include-last flag) for the sloped kinds.
template <class P, class Walk>
void setup_segment(ZT_Software_Renderer const& r, ZT_Rendition const& rendition, P p, ZT_DCI_Point const* points,
                   clip_codes codes, Walk walk) {
    segment_stepper s;
    segment_rows rows;
    if (setup_clipped_segment(p, polyline_clip_rectangle(r, rendition), points, codes, s, rows))
        walk(rows.first, rows.last, s, rows.include_last);
}

template <class P>
void walk_segment(ZT_Software_Renderer const& r, ZT_Rendition const& rendition, P p, ZT_DCI_Point const* points,
                  clip_codes codes, int32_t first_row, int32_t last_row, segment_stepper& s, int32_t include_last) {
    walk_clipped_segment(p, polyline_clip_rectangle(r, rendition), points, codes, first_row, last_row, s, include_last);
}

// A setup and a walker of a family with a segment record: make(renderer, cursor) gives the
// family's pipeline for the record's cursor; the setup calls walker only when the walker draws.
template <class Cursor, class Make, class Walker>
void setup_segment_record(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* points,
                          clip_codes codes, segment_record<Cursor>& record, Make make, Walker walker) {
    ZT_Software_Renderer& r = *software_renderer(renderer);
    auto p = make(r, record.cursor);
    segment_rows rows;
    if (setup_clipped_segment(p, polyline_clip_rectangle(r, rendition), points, codes, record.stepper, rows))
        walker(renderer, rendition, points, codes, rows.first, rows.last, rows.include_last, record);
}

template <class Cursor, class Make>
void walk_segment_record(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* points,
                         clip_codes codes, int32_t first_row, int32_t last_row, int32_t include_last,
                         segment_record<Cursor>& record, Make make) {
    ZT_Software_Renderer& r = *software_renderer(renderer);
    auto p = make(r, record.cursor);
    walk_clipped_segment(p, polyline_clip_rectangle(r, rendition), points, codes, first_row, last_row, record.stepper,
                         include_last);
}

}  // namespace clipped
