// The line walker: the one segment walk behind every DCI polyline rasterizer of both colour
// systems, with and without depth, through the row tables or through the clip mask.
//
// Interface (for every DCI polyline family; the clipped segments walk by polylines/clipped_walk.h):
//
//   line_walker<Target, Shade>::walk(target, shade, z, p0, p1)
//       walks the segment p0 -> p1 (device points; the target subtracts the origin) and draws
//       its pixels, start pixel included, end pixel excluded. Before the walk it starts
//       shade.begin(n) and, for depth targets, the 17.15 stepper z from p0.z to p1.z over n
//       (both clamped to 0..65535, clamp_depth), n = major_length(dx, dy); a shade that carries
//       the depth (shade_carries_depth) is handed z then and gives the pixels' depths. Afterwards
//       shade and z hold their end values, start + n x step, whether the segment was drawn or
//       not (the final vertex of some families reads them).
//   line_walker<Target, Shade>::plot(target, shade, z, p)
//       one store at device point p with the shade's present value and z's present depth (the
//       final vertex of most families); nothing when p lies outside the colour buffer.
//   line_walker<Target, Shade>::plot_tested_by_point(target, shade, p, stored)
//       the final vertex of the unmasked depth families: p.z (clamped) against the stored depth,
//       `stored` written on pass (row targets with depth).
//   line_walker<Target, Shade>::walk_polyline(target, shade, z, count, points, setup)
//       segments 0 .. count - 2 in order, setup(i, shade) giving segment i its colours first.
//   line_walker<Target, Shade>::run<Direction>(target, shade, z, cursor, count, row, column)
//       one run of |count| pixels from the cursor (count of the wrong sign or 0: none), the
//       writer chosen at compile time: block fill, merged run, masked run or per-pixel loop.
//
//   Target: where pixels live and how one is stored. row_target<Pixel, Depth> (the images'
//   row tables, rows stepped by the stride) or mask_target<Pixel, Depth> (the clip mask of the
//   mask cache's head entry, raster/mask_cursors.h). Both reject a segment with an end outside
//   the colour buffer (nothing drawn; hostile input only, the callers pass inside points).
//   Shade: the colour of a pixel and its per-pixel interpolants (polylines/line_shades.h), given
//   the buffer row as its dither row.
//
// Line model (invariants):
// - classes in branch order: dy = 0 (empty when dx = 0, else horizontal), vertical, diagonal
//   (|dx| = |dy|), y-major (|dy| > |dx|), x-major (run slices);
// - every segment draws exactly n = max(|dx|, |dy|) pixels, in drawing order: along each run
//   in the direction of dx, then on into the next row; every interpolant steps once after each
//   pixel, drawn or not;
// - y-major: 16.16 column accumulator from X0 + 0.5 by s = trunc(dx * 65536 / |dy|), lowered
//   when dx < 0 and dy < 0 so that a segment and its reverse pick the same columns
//   (y_major_start, polylines/segment_kinds.h);
// - x-major: one run slice per row from Y0 up to Y1 excluded, ending (excluded) at the integer
//   part of a 16.16 accumulator whose start depends on the quadrant (run_slice_start), and a
//   final run on row Y1 up to X1 excluded;
// - the dither column of a run (used by the cell-dithered shades) is, for a horizontal segment
//   its start column, for a run slice the column where it stops (the first one not drawn), for
//   the final run its start column; for a single pixel its own column.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "polylines/line_shades.h"
#include "polylines/polylines.h"
#include "polylines/segment_kinds.h"
#include "raster/mask_cursors.h"
#include "raster/point_bounds.h"
#include "raster/software_renderer.h"
#include "raster/steppers.h"
#include "raster/wrap.h"

// Calls put(0), put(1), ..., put(count - 1): straight-line code entered by the count for up to
// 16, a loop of 16 at a time before that.
template <class Put>
inline void unrolled_run(int32_t count, Put put) {
    int32_t k = 0;
    for (; count - k > 16; k += 16)
        for (int i = 0; i < 16; ++i) put(k + i);
    switch (count - k) {
    case 16: put(k + 15); [[fallthrough]];
    case 15: put(k + 14); [[fallthrough]];
    case 14: put(k + 13); [[fallthrough]];
    case 13: put(k + 12); [[fallthrough]];
    case 12: put(k + 11); [[fallthrough]];
    case 11: put(k + 10); [[fallthrough]];
    case 10: put(k + 9); [[fallthrough]];
    case 9: put(k + 8); [[fallthrough]];
    case 8: put(k + 7); [[fallthrough]];
    case 7: put(k + 6); [[fallthrough]];
    case 6: put(k + 5); [[fallthrough]];
    case 5: put(k + 4); [[fallthrough]];
    case 4: put(k + 3); [[fallthrough]];
    case 3: put(k + 2); [[fallthrough]];
    case 2: put(k + 1); [[fallthrough]];
    case 1: put(k); [[fallthrough]];
    default: break;
    }
}

// ---- targets

// Buffer coordinates of the call: origin, size, and the limit of the 16.16 accumulators
// (columns and rows of 32767 and more cannot be walked; no real window is that large).
struct line_frame {
    int32_t origin_x = 0;
    int32_t origin_y = 0;
    uint32_t width = 0;
    uint32_t height = 0;

    explicit line_frame(ZT_Software_Renderer const& r)
        : origin_x(r.origin_x), origin_y(r.origin_y),
          width(uint32_t(std::clamp<int32_t>(r.color_image->width, 0, 32767))),
          height(uint32_t(std::clamp<int32_t>(r.color_image->height, 0, 32767))) {}
    bool inside(int32_t x, int32_t y) const { return uint32_t(x) < width && uint32_t(y) < height; }
    // Whether every point lies inside the buffer (inside) with a depth of 0 to 65535, which
    // clamp_depth keeps as it is: then every segment between them is drawn, unclamped.
    bool holds_whole(int32_t count, ZT_DCI_Point const* points) const {
        return width != 0 && height != 0 && points_within({origin_x, origin_y, width - 1, height - 1, 0xFFFF}, count, points);
    }
};

// Through the row tables: a segment's first row from the table, further rows by the stride
// (row Y + 1 lies one stride lower in memory). With Depth the depth buffer walks in step and a
// pixel is stored when its depth is at most the stored one (both then written).
template <class Pixel, bool Depth>
struct row_target {
    using pixel_type = Pixel;
    static constexpr bool masked = false;
    static constexpr bool depth = Depth;
    struct cursor {
        Pixel* pixel;
        uint16_t* depth;
    };

    line_frame frame;
    uint8_t* const* color_rows;
    uint8_t* const* depth_rows = nullptr;
    // From a row to the next one towards larger y: one stride (of whole pixels and depth
    // entries) lower, in bytes, so that a segment's row step is one multiply by its direction.
    std::ptrdiff_t color_row_step;
    std::ptrdiff_t depth_row_step = 0;

    static std::ptrdiff_t row_step(int32_t bytes_per_row, std::ptrdiff_t entry_size) {
        return -(bytes_per_row / entry_size * entry_size);
    }

    explicit row_target(ZT_Software_Renderer const& r)
        : frame(r), color_rows(r.color_image->rows_up), color_row_step(row_step(r.color_image->bytes_per_row, sizeof(Pixel))) {
        if constexpr (Depth) {
            depth_rows = r.depth_image->rows_up;
            depth_row_step = row_step(r.depth_image->bytes_per_row, 2);
        }
    }

    cursor at(int32_t x, int32_t y, int32_t const*) const {
        cursor c{reinterpret_cast<Pixel*>(color_rows[y]) + x, nullptr};
        if constexpr (Depth) c.depth = reinterpret_cast<uint16_t*>(depth_rows[y]) + x;
        return c;
    }
    static cursor offset(cursor c, std::ptrdiff_t n) {
        c.pixel += n;
        if constexpr (Depth) c.depth += n;
        return c;
    }
    template <class T>
    static T* byte_offset(T* p, std::ptrdiff_t bytes) {  // p moved by a whole number of entries
        return reinterpret_cast<T*>(reinterpret_cast<uint8_t*>(p) + bytes);
    }
    // One row towards larger y (sy = 1) or smaller y (sy = -1).
    void next_row(cursor& c, int32_t sy) const {
        c.pixel = byte_offset(c.pixel, sy * color_row_step);
        if constexpr (Depth) c.depth = byte_offset(c.depth, sy * depth_row_step);
    }
    // With Depth the test takes no branch: where lines cross or lie behind others it passes and
    // fails in no pattern that the branch predictor could follow. The depth is written back
    // either way (the new one or the stored one), and the colour is written either to the
    // pixel or, when the test fails, to a local word that nothing reads. Reading the pixel
    // to write it back measured slower (most where rows lie a power of two apart and so share
    // cache sets). The asm hides what that word is, so that the compiler keeps the choice of
    // address a conditional move instead of branching around the store; on x86-64 it makes
    // both choices from one compare, the stored depth's register taking the new one
    // (cmovbe: new <= stored, both 0 to 65535 in 32 bits) and the address the word's (cmova),
    // where the compiler would copy the new depth to a third register first.
    template <class Color>
    static void store(cursor c, uint16_t depth, Color color) {
        if constexpr (Depth) {
            uint32_t kept = *c.depth;  // the depth written back
            Pixel unseen;
            Pixel* aside = &unseen;
            Pixel* to = c.pixel;
#if defined(__x86_64__)
            asm("cmp %[kept], %[depth]\n\t"
                "cmovbe %[depth], %[kept]\n\t"
                "cmova %[aside], %[to]"
                : [kept] "+r"(kept), [to] "+r"(to)
                : [depth] "r"(uint32_t(depth)), [aside] "r"(aside)
                : "cc");
#else
            asm("" : "+r"(aside));
            bool const pass = depth <= kept;
            kept = pass ? depth : kept;
            to = pass ? to : aside;
#endif
            *c.depth = uint16_t(kept);
            *to = color();
        } else {
            *c.pixel = color();
        }
    }
    // The final-vertex rule of the unmasked depth families: the point's own z (clamped) against
    // the stored depth; on pass `stored` goes to the depth buffer.
    template <class Color>
    static void store_tested_by_point(cursor c, int32_t point_z, uint16_t stored, Color color) {
        if (point_z > int32_t(*c.depth)) return;
        *c.depth = stored;
        *c.pixel = color();
    }
};

// Through the clip mask of the mask cache's head entry (looked up by the caller just before):
// a pixel is written only where its mask bit is clear; with Depth the depth test comes first
// and a masked-out pixel keeps colour and depth. The cursor's mask position moves with the
// pixel pointer, one bit per pixel and the mask's row size per row.
template <class Pixel, bool Depth>
struct mask_target {
    using pixel_type = Pixel;
    static constexpr bool masked = true;
    static constexpr bool depth = Depth;
    using cursor = std::conditional_t<Depth, depth_masked_pixel_cursor<Pixel>, masked_pixel_cursor<Pixel>>;

    line_frame frame;
    ZT_Software_Renderer const* renderer;
    masked_row_step rows;

    explicit mask_target(ZT_Software_Renderer const& r) : frame(r), renderer(&r) {
        rows.pixel_delta = r.color_image->bytes_per_row / int32_t(sizeof(Pixel));
        rows.depth_delta = Depth ? r.depth_image->bytes_per_row / 2 : 0;
        rows.mask_delta = wrap::mul(r.mask_cache->head->mask_image->bytes_per_row, 8);
    }

    cursor at(int32_t x, int32_t y, int32_t const* z) const {
        if constexpr (Depth) return depth_mask_cursor_at<Pixel>(*renderer, y, x, z);
        else return masked_cursor_at<Pixel>(*renderer, y, x);
    }
    static cursor offset(cursor c, std::ptrdiff_t n) {
        if constexpr (Depth) return depth_mask_cursor_offset(c, n);
        else return masked_cursor_offset(c, n);
    }
    void next_row(cursor& c, int32_t sy) const {
        if constexpr (Depth) {
            c.color -= sy * rows.pixel_delta;
            c.depth -= sy * rows.depth_delta;
            mask_iterator_advance(c.mask, -std::ptrdiff_t(sy) * rows.mask_delta);
        } else if (sy > 0) {
            masked_cursor_previous_row(c, rows);
        } else {
            masked_cursor_next_row(c, rows);
        }
    }
    // The depth-and-mask cursor reads the depth through its own accumulator pointer.
    template <class Color>
    static void store(cursor c, uint16_t, Color color) {
        if constexpr (Depth) put_depth_masked_pixel(c, Pixel(color()));
        else put_masked_pixel(c, Pixel(color()));
    }
};

// ---- the walker

template <class Target, class Shade>
struct line_walker {
    using target_type = Target;
    using cursor = typename Target::cursor;
    using pixel = typename Target::pixel_type;

    [[gnu::always_inline]] static void store(Shade const& shade, stepper const& z, cursor c, int32_t row, int32_t column) {
        Target::store(c, depth_of(shade, z), [&] { return shade.color(pixel_of(c), row, column); });
    }

    // A pixel's depth: z's, or the shade's where it carries z's values itself (shade_carries_depth).
    [[gnu::always_inline]] static uint16_t depth_of(Shade const& shade, stepper const& z) {
        if constexpr (shade_carries_depth<Shade>()) return shade.depth();
        else return uint16_t(depth_from_fixed(z.value));
    }

    static pixel* pixel_of(cursor c) {
        if constexpr (Target::masked && Target::depth) return c.color;
        else return c.pixel;
    }

    [[gnu::always_inline]] static void step(Shade& shade, stepper& z) {
        shade.step();
        if constexpr (Target::depth) step_stepper(z);
    }

    // Runs body(shade, z) on local copies of the interpolants and copies them back: the build
    // lets every pixel store alias any memory, so steppers reached through references would be
    // reloaded and stored again at every pixel. The segment walk is inlined into walk() so that
    // the copies live in registers. The body sets z up (depth targets; without depth z is not
    // used and stays as it is). The depth-and-mask cursors read z through a pointer, so with
    // them z stays where it is.
    template <class Body>
    [[gnu::always_inline]] static void with_local_interpolants(Shade& shade, stepper& z, Body body) {
        Shade local_shade = shade;
        if constexpr (Target::masked && Target::depth) {
            body(local_shade, z);
        } else if constexpr (Target::depth) {
            stepper local_z;
            body(local_shade, local_z);
            z = local_z;
        } else {
            stepper unused = z;
            body(local_shade, unused);
        }
        shade = local_shade;
    }

    // |count| pixels from c in Direction (count of the other sign or 0: none); c is not moved.
    template <int Direction>
    [[gnu::always_inline]] static void run(Target const&, Shade& shade, stepper& z, cursor c, int32_t count, int32_t row, int32_t column) {
        int32_t n = Direction > 0 ? count : wrap::neg(count);
        if (n <= 0) return;
        if constexpr (Shade::constant && !Target::depth && !Target::masked) {
            pixel value = shade.value;
            pixel* p = c.pixel;
            if (n > 16) {
                std::fill_n(Direction > 0 ? p : p - (n - 1), n, value);
                return;
            }
            unrolled_run(n, [&](int32_t k) { p[Direction * k] = value; });
        } else if constexpr (Shade::constant && !Target::depth) {
            if constexpr (Direction > 0) write_masked_run_forward(c, n, shade.value);
            else write_masked_run_backward(c, count, shade.value);
        } else if constexpr (!Target::depth && !Target::masked && std::is_same_v<Shade, merged_line_shade>) {
            if constexpr (Direction > 0) write_merged_run_forward(c.pixel, n, *shade.rendition, *shade.renderer);
            else write_merged_run_backward(c.pixel, count, *shade.rendition, *shade.renderer);
        } else {
            for (int32_t k = 0; k < n; ++k) {
                store(shade, z, c, row, column);
                step(shade, z);
                c = Target::offset(c, Direction);
            }
        }
    }

    template <int Direction>
    [[gnu::always_inline]] static void horizontal(Target const& t, Shade& shade, stepper& z, cursor c, int32_t x0, int32_t x1, int32_t row) {
        run<Direction>(t, shade, z, c, wrap::sub(x1, x0), row, x0);
    }

    // Targets and shades whose x-major segments may be walked pixel by pixel (x_major_by_pixel):
    // row targets whose runs are stored pixel by pixel anyway (not the block fills or merged
    // runs), with shades that take no dither column from the walker.
    static constexpr bool walks_x_major_by_pixel =
        !Target::masked && (Target::depth || !(Shade::constant || std::is_same_v<Shade, merged_line_shade>)) &&
        !shade_reads_dither_column<Shade>();

    template <int Direction>
    [[gnu::always_inline]] static void x_major(Target const& t, Shade& shade, stepper& z, cursor c, int32_t x0, int32_t y0, int32_t x1,
                        int32_t y1) {
        int32_t dy = wrap::sub(y1, y0);
        int32_t sy = dy > 0 ? 1 : -1;
        stepper a = run_slice_start(x0, wrap::sub(x1, x0), dy);
        if constexpr (walks_x_major_by_pixel) {
            if (t.frame.width <= runs_always_cover_width || runs_cover_columns<Direction>(a, x0, x1, magnitude(dy))) {
                x_major_by_pixel<Direction>(t, shade, z, c, x0, y0, x1, sy, a);
                return;
            }
        }
        x_major_runs<Direction>(t, shade, z, c, x0, y0, x1, y1, sy, a);
    }

    // An x-major segment run slice by run slice, from accumulator a at its vertex.
    template <int Direction>
    [[gnu::always_inline]] static void x_major_runs(Target const& t, Shade& shade, stepper& z, cursor c, int32_t x0, int32_t y0,
                                                    int32_t x1, int32_t y1, int32_t sy, stepper a) {
        int32_t from = x0;
        for (int32_t y = y0; y != y1; y += sy) {
            int32_t end = accumulator_column(a.value);
            int32_t length = wrap::sub(end, from);
            run<Direction>(t, shade, z, c, length, y, end);
            c = Target::offset(c, length);
            t.next_row(c, sy);
            from = end;
            step_stepper(a);
        }
        run<Direction>(t, shade, z, c, wrap::sub(x1, from), y1, from);
    }

    // Whether the run slices of an x-major segment of `rows` rows from accumulator a (at its
    // vertex, run_slice_start) cover the columns x0 .. x1 - Direction in order, row by row: every
    // run of the rows y0 .. y1 - 1 holds at least one pixel (the first run ends past x0, and
    // each step of a moves its integer part on by at least one column), the last of them ends
    // at x1 at the latest and the next accumulator value not before it, so that the final run
    // on row y1 takes the rest; and a does not wrap on the way. Then the segment's pixels are
    // the columns x0 .. x1 - Direction, a pixel moving to the next row where a run ends
    // (x_major_by_pixel).
    template <int Direction>
    static bool runs_cover_columns(stepper const& a, int32_t x0, int32_t x1, int32_t rows) {
        int64_t const s = a.step, last = a.value + int64_t(rows - 1) * s, after = last + s;
        if (Direction * s < 0x10000 || after != int32_t(after)) return false;  // a is monotonic
        int32_t const first_end = accumulator_column(a.value), last_end = accumulator_column(int32_t(last)),
                      next_end = accumulator_column(int32_t(after));
        if constexpr (Direction > 0) return first_end > x0 && last_end <= x1 && next_end >= x1;
        else return first_end < x0 && last_end >= x1 && next_end <= x1;
    }

    // Buffers of at most this many columns: there every x-major segment with both ends inside
    // has run slices that cover its columns (runs_cover_columns holds). With n = |dy| rows
    // (1 .. 32766) and slope s, n x s = dx x 65536 + e with |e| < n (buffer_slope's division
    // truncates), and |s| > 65536 as |dx| > n. The accumulator
    // starts at x0 x 65536 + h, and A = x1 x 65536 + h + e follows the last start row:
    //   kind 14: h = 0xFFFF + (s >> 1)      kind 5:  h = -1 - ((-s) >> 1)
    //   kind 8:  h = 0x10000 + (s >> 1)     kind 11: h = -((-s) >> 1)
    // As |s| / 2 > 32768 > |e|, the start row's run ends past x0 (|h| >= 0x8000 towards dx),
    // the final run's end A >> 16 lies at or past x1 (kinds 14, 8: h + e >= 0; kinds 5, 11:
    // h + e < 65536) and the last start row's (A - s) >> 16 at or short of it (14, 8:
    // h + e - s < 65536; 5, 11: h + e - s >= 0). Nothing wraps: the values lie between
    // -1 - |s| / 2 - n and A <= (width - 1) x 98304 + 65536, which is below 2^31 up to here.
    static constexpr uint32_t runs_always_cover_width = 21845;

    // The pixels of an x-major segment whose runs cover its columns (runs_cover_columns): one
    // loop over the columns, moving to the next row where a run ends, in place of one loop per
    // run; the same pixels, values and order as x_major's runs. With depth both entries of a
    // pixel are indexed by its column from the row's start, so that one index steps for both;
    // without, the pixel pointer steps (as cheap, and the mapped shades read its address).
    template <int Direction>
    [[gnu::always_inline]] static void x_major_by_pixel(Target const& t, Shade& shade, stepper& z, cursor c, int32_t x0, int32_t y0,
                                                        int32_t x1, int32_t sy, stepper a) {
        constexpr bool indexed = Target::depth;
        using column = std::conditional_t<indexed, std::ptrdiff_t, int32_t>;
        column end = accumulator_column(a.value);
        cursor base = indexed ? Target::offset(c, -std::ptrdiff_t(x0)) : c;  // the row start, or the pixel
        for (column x = x0, y = y0;;) {
            // the shade reads no dither column (walks_x_major_by_pixel)
            store(shade, z, indexed ? Target::offset(base, x) : base, int32_t(y), int32_t(x));
            step(shade, z);
            if constexpr (!indexed) base = Target::offset(base, Direction);
            x += Direction;
            if (x == x1) return;
            if (x == end) {
                t.next_row(base, sy);
                y += sy;
                step_stepper(a);
                end = accumulator_column(a.value);
            }
        }
    }

    // The column of a y-major accumulator, column >> 16. Where the shade is walked only on BMI2
    // machines, by sarx with the count in a register (sixteen, which holds 16): the
    // three-operand shift leaves the accumulator where it is, which the compiler copies to
    // shift the copy.
    [[gnu::always_inline]] static std::ptrdiff_t integer_part(std::ptrdiff_t column, std::ptrdiff_t sixteen) {
        if constexpr (shade_walks_with_bmi2<Shade>()) {
            std::ptrdiff_t x;
            asm("sarx %[bits], %[column], %[x]" : [x] "=r"(x) : [column] "r"(column), [bits] "r"(sixteen));
            return x;
        } else {
            return column >> 16;
        }
    }

    [[gnu::always_inline]] static void y_major(Target const& t, Shade& shade, stepper& z, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
        int32_t dy = wrap::sub(y1, y0);
        int32_t sy = dy > 0 ? 1 : -1;
        stepper const a = y_major_start(x0, wrap::sub(x1, x0), dy);
        // Both ends lie inside the buffer (walk_classes), at columns below 32767: the |dy| - 1
        // steps of at most |dx| x 65536 / |dy| each keep the accumulator between
        // min(x0, x1) x 65536 - 0x8000 and max(x0, x1) x 65536 + 0x8000, where it never wraps,
        // so it is stepped as a pointer-sized integer whose column indexes the row directly.
        std::ptrdiff_t column = a.value;
        cursor row = t.at(0, y0, &z.value);
        std::ptrdiff_t sixteen = 16;
        if constexpr (shade_walks_with_bmi2<Shade>()) asm("" : "+r"(sixteen));  // set once, outside the loop
        for (int32_t y = y0, rows = magnitude(dy); rows != 0; --rows, y += sy) {
            std::ptrdiff_t const x = integer_part(column, sixteen);
            store(shade, z, Target::offset(row, x), y, int32_t(x));
            step(shade, z);
            column += a.step;
            t.next_row(row, sy);
        }
    }

    // Vertical (sx = 0) and diagonal segments: one pixel per row, moving sx columns per row.
    [[gnu::always_inline]] static void one_per_row(Target const& t, Shade& shade, stepper& z, cursor c, int32_t x0, int32_t y0, int32_t sx,
                            int32_t y1) {
        int32_t sy = y1 > y0 ? 1 : -1;
        for (int32_t x = x0, y = y0; y != y1; y += sy, x += sx) {
            store(shade, z, c, y, x);
            step(shade, z);
            c = Target::offset(c, sx);
            t.next_row(c, sy);
        }
    }

    // Whole: both points are known to lie inside the buffer with depths of 0 to 65535 (holds_whole).
    template <bool Whole = false>
    [[gnu::always_inline]] static void walk(Target const& t, Shade& shade, stepper& z, ZT_DCI_Point const& p0, ZT_DCI_Point const& p1) {
        int32_t x0 = wrap::sub(p0.x, t.frame.origin_x), y0 = wrap::sub(p0.y, t.frame.origin_y);
        int32_t x1 = wrap::sub(p1.x, t.frame.origin_x), y1 = wrap::sub(p1.y, t.frame.origin_y);
        bool drawn = Whole || (t.frame.inside(x0, y0) && t.frame.inside(x1, y1));
        auto depth = [](ZT_DCI_Point const& p) { return Whole ? p.z : clamp_depth(p.z); };
        // Outside the buffer the differences may not fit the steppers; such a segment is not
        // drawn, and its interpolants are only moved to their end values.
        int32_t dx = wrap::sub(x1, x0), dy = wrap::sub(y1, y0);
        int32_t n = major_length(dx, dy);
        // The target too is walked as a local copy: every pixel store may alias it as well.
        Target const local_target = t;
        with_local_interpolants(shade, z, [&](Shade& s, stepper& zz) __attribute__((always_inline)) {
            if (!drawn || n == 0) [[unlikely]] {
                s.begin(n);
                if constexpr (Target::depth) init_z_stepper_17_15(zz, clamp_depth(p0.z), clamp_depth(p1.z), n);
                if (!drawn) {
                    s.advance(n);
                    if constexpr (Target::depth) advance_stepper_rows(zz, n);
                }
                return;
            }
            // The steps of a drawn segment (n >= 1, depths clamped to 0..65535) divide for every
            // n: their differences carry 15 or 16 fraction bits (dividing_count).
            s.begin(dividing_count{n});
            if constexpr (Target::depth) init_depth_stepper_17_15(zz, depth(p0), depth(p1), dividing_count{n});
            if constexpr (shade_carries_depth<Shade>()) s.carry_depth(zz);
            walk_classes(local_target, s, zz, x0, y0, x1, y1);
        });
    }

    // The segment's pixels; both ends lie inside the buffer.
    [[gnu::always_inline]] static void walk_classes(Target const& t, Shade& shade, stepper& z, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
        int32_t dx = wrap::sub(x1, x0), dy = wrap::sub(y1, y0);
        cursor c = t.at(x0, y0, &z.value);
        int32_t adx = magnitude(dx), ady = magnitude(dy);
        if (dy == 0) {
            if (dx > 0) horizontal<1>(t, shade, z, c, x0, x1, y0);
            else horizontal<-1>(t, shade, z, c, x0, x1, y0);
        } else if (dx == 0) {
            one_per_row(t, shade, z, c, x0, y0, 0, y1);
        } else if (adx == ady) {
            one_per_row(t, shade, z, c, x0, y0, dx > 0 ? 1 : -1, y1);
        } else if (ady > adx) {
            y_major(t, shade, z, x0, y0, x1, y1);
        } else if (dx > 0) {
            x_major<1>(t, shade, z, c, x0, y0, x1, y1);
        } else {
            x_major<-1>(t, shade, z, c, x0, y0, x1, y1);
        }
    }

    // One store at device point p with the present shade and depth; nothing outside the buffer.
    static void plot(Target const& t, Shade const& shade, stepper const& z, ZT_DCI_Point const& p) {
        int32_t x = wrap::sub(p.x, t.frame.origin_x), y = wrap::sub(p.y, t.frame.origin_y);
        if (!t.frame.inside(x, y)) return;
        store(shade, z, t.at(x, y, &z.value), y, x);
    }

    // The final vertex of the unmasked depth families: tested with the point's own z, storing
    // `stored` on pass (row targets with depth only).
    static void plot_tested_by_point(Target const& t, Shade const& shade, ZT_DCI_Point const& p, uint16_t stored) {
        int32_t x = wrap::sub(p.x, t.frame.origin_x), y = wrap::sub(p.y, t.frame.origin_y);
        if (!t.frame.inside(x, y)) return;
        cursor c = t.at(x, y, nullptr);
        Target::store_tested_by_point(c, clamp_depth(p.z), stored, [&] { return shade.color(c.pixel, y, x); });
    }

    // Polylines of this many points and more are tested for lying whole inside the buffer
    // (holds_whole), so that their segments skip the inside tests and depth clamps.
    static constexpr int32_t whole_test_minimum = 4;

    // Segments 0 .. count - 2, segment i after setup(i, shade). The target is copied once for
    // the polyline (walk's own copy of it then costs nothing): a copy whose address never
    // escapes is one that no pixel store can alias (so the whole test reads t's frame, not the
    // copy's).
    template <class Setup>
    [[gnu::always_inline]] static void walk_polyline(Target const& t, Shade& shade, stepper& z, int32_t count, ZT_DCI_Point const* points,
                              Setup setup) {
        Target const local_target = t;
        auto segments = [&]<bool Whole>() __attribute__((always_inline)) {
            for (int32_t i = 0; i + 1 < count; ++i) {
                setup(i, shade);
                walk<Whole>(local_target, shade, z, points[i], points[i + 1]);
            }
        };
        if (count >= whole_test_minimum && t.frame.holds_whole(count, points)) segments.template operator()<true>();
        else segments.template operator()<false>();
    }
};

// ---- the walks of the direct gouraud depth polylines

// Whether the machine runs the walks compiled for AVX2 (machines with AVX2 and BMI2; read once
// at load time).
bool wide_lanes_available();
// The stepped segments of a gouraud polyline through the depth buffer (the final vertex is the
// entry's): segment i from colours[i] to colours[i + 1]; with wide, by the walk compiled for
// AVX2 machines (only where wide_lanes_available), which draws the same pixels, colours and depths.
void walk_dci_gouraud_polyline_direct_depth(row_target<uint32_t, true> const& target, int32_t count, ZT_DCI_Point const* points,
                                            ZT_RGB32 const* colors, bool wide);

// ---- what the entries test before they walk

// Patterned and wide lines are drawn by the host's standard routines.
inline bool line_goes_to_host(ZT_Rendition const& rendition) {
    return rendition->line->line_pattern != 0 || rendition->line->line_weight > 1;
}

// Polylines of fewer than two points, and any polyline while a buffer that it needs is not
// ready, draw nothing.
inline bool polyline_drawable(ZT_Software_Renderer const& r, int32_t count, bool with_depth) {
    return count >= 2 && r.color_buffer_ready && (!with_depth || r.depth_buffer_ready);
}

// The masked routines draw only through a mask that covers the colour buffer (the callers have
// just looked it up for the rendition's region).
inline bool polyline_mask_ready(ZT_Software_Renderer const& r) {
    if (!r.mask_cache || !r.mask_cache->head || !r.mask_cache->head->mask_image) return false;
    ZT_Shared_Image const& mask = *r.mask_cache->head->mask_image;
    return mask.width >= r.color_image->width && mask.height >= r.color_image->height;
}

// What the masked routines test before they walk: something to draw, and a mask to draw through.
inline bool masked_polyline_drawable(ZT_Software_Renderer const& r, int32_t count, bool with_depth) {
    return polyline_drawable(r, count, with_depth) && polyline_mask_ready(r);
}

// The mask branch of the unmasked entries: with a mask for the rendition's complex clip region
// `twin` draws the polyline; when that mask could not be made nothing is drawn. True when the
// call is done.
template <class Twin>
bool polyline_drawn_through_mask(ZT_Software_Renderer const& r, ZT_Rendition const& rendition, Twin twin) {
    switch (find_or_build_mask_by_handle(r.mask_cache, rendition->clip->clip_region, r.window_width, r.window_height)) {
    case mask_lookup::no_mask: return false;
    case mask_lookup::mask_ready: twin(); return true;
    case mask_lookup::mask_failed: return true;
    }
    return true;
}

// The tests of an entry before it walks, in order: nothing to draw (true), a patterned or wide
// line (`host` draws it, true), a mask for the rendition's region (`masked` draws it, true;
// nothing when it could not be made). False: the entry walks the polyline itself.
template <class Host, class Masked>
bool polyline_handed_off(ZT_Software_Renderer const& r, ZT_Rendition const& rendition, int32_t count, bool with_depth,
                         Host host, Masked masked) {
    if (!polyline_drawable(r, count, with_depth)) return true;
    if (line_goes_to_host(rendition)) {
        host();
        return true;
    }
    return polyline_drawn_through_mask(r, rendition, masked);
}

// The depth-flag test of the depth entries: with the rendition's hidden-surface flag off the
// entry without depth (`no_depth`) draws the polyline (true).
template <class NoDepth>
bool handed_to_no_depth_entry(ZT_Rendition const& rendition, NoDepth no_depth) {
    if (rendition->clip->hidden_surface) return false;
    no_depth();
    return true;
}

// The tests of a DCI depth entry before it walks, in order: the depth flag off (`no_depth` draws
// it), then those of polyline_handed_off with the depth buffer required.
template <class NoDepth, class Host, class Masked>
bool depth_polyline_handed_off(ZT_Software_Renderer const& r, ZT_Rendition const& rendition, int32_t count,
                               NoDepth no_depth, Host host, Masked masked) {
    return handed_to_no_depth_entry(rendition, no_depth) ||
           polyline_handed_off(r, rendition, count, true, host, masked);
}
