// The partial-triangle walker: one triangle of a strip that crosses the clip rectangle, drawn
// with its rows and spans clamped to the rectangle.
//
// It runs on the kernel's policies (raster/triangle_kernel.h: pixel, addressing, depth, shade,
// pattern), so a pixel of a partial triangle is stored by exactly the rules of the strips of
// the same family. What differs from the strip walk:
// - the triangle is first cut to the limit rectangle when a vertex lies beyond it, and the
//   clipper's strip of at most 8 vertices is drawn triangle by triangle;
// - rows run over [max(clip bottom, first.y), min(clip top + 1, last.y)), spans over
//   [max(xl, clip left), min(xr, clip right + 1)), xl and xr the edges' integer parts read
//   signed;
// - edges are set up over the unclipped edges and advanced past the cut rows, span values over
//   the unclipped span [xl, xr) and advanced past the cut pixels, so each pixel inside the
//   rectangle gets the value it gets uncut;
// - every span width, one and two pixels included, takes the general span rule;
// - the lower half picks its left edge after its short edge is advanced to its first row.
// The clamp also keeps rows and columns inside the colour buffer, whatever rectangle the host
// gives; valid input never meets that part of it.
#pragma once
#include <algorithm>
#include <cstdint>

#include "raster/clip_triangle.h"
#include "raster/triangle_kernel.h"

// The clip rectangle of one call as the walker uses it: device rows [row_begin, row_end) and
// buffer columns [left, right), both inside the colour buffer. An empty intersection is the
// empty clip, all four zero, in which no triangle meets a row.
struct partial_clip {
    int32_t row_begin = 0, row_end = 0;
    int32_t left = 0, right = 0;
};

// Computed in 64 bits, so that any rectangle the host gives, at the integer limits or inverted,
// meets the buffer without wrapping. Device rows end at INT32_MAX; no triangle reaches it, as
// every vertex lies within the limit rectangle.
inline partial_clip make_partial_clip(triangle_target const& t, ZT_Int_Rectangle const& clip) {
    int64_t const row_begin = std::max<int64_t>(clip.bottom, t.origin_y);
    int64_t const row_end = std::min({int64_t(clip.top) + 1, int64_t(t.origin_y) + t.height, int64_t(INT32_MAX)});
    int64_t const left = std::clamp<int64_t>(int64_t(clip.left) - t.origin_x, 0, t.width);
    int64_t const right = std::clamp<int64_t>(int64_t(clip.right) - t.origin_x + 1, 0, t.width);
    if (row_begin >= row_end || left >= right) return {};
    return {int32_t(row_begin), int32_t(row_end), int32_t(left), int32_t(right)};
}

namespace partial_detail {

// One row: the span [xl, xr) of the edges, cut to the clip columns.
template <class K>
inline void draw_clipped_span(triangle_target const& t, partial_clip const& clip, typename K::address::row const& row,
                              int32_t buffer_row, kernel_edge<K> const& le, kernel_edge<K> const& re,
                              typename K::shade::triangle const& tri) {
    using A = typename K::address;
    using D = typename K::depth;
    using S = typename K::shade;
    using P = typename K::pattern;
    int32_t xl = signed_integer_part(le.x.value);
    int32_t xr = signed_integer_part(re.x.value);
    int32_t start = std::max(xl, clip.left);
    int32_t end = std::min(xr, clip.right);
    if (end <= start) return;
    typename A::cursor c = A::at(row, uint32_t(start));
    if constexpr (S::constant && !D::enabled && !P::patterned) {
        A::fill(c, uint32_t(end - start), S::color({}, tri, c.color_pointer(), buffer_row));
    } else {
        // values over the unclipped span [xl, xr), > 0 pixels here, from its pixel start - xl on
        kernel_detail::draw_general_span<K>(t, c, uint32_t(start), uint32_t(xr - xl), uint32_t(end - start), le, re,
                                            tri, buffer_row, uint32_t(start - xl));
    }
}

}  // namespace partial_detail

// Draws one triangle (vertices in strip order, all within the limit rectangle) clamped to the
// clip. The clip's rows may lie anywhere in the 32-bit range, so they meet the triangle's rows
// by comparisons alone; once they overlap, every row lies between first.y and last.y, and the
// row counts and advances below are differences of values within the limit rectangle.
template <class K>
void fill_partial_triangle(triangle_target const& t, partial_clip const& clip, kernel_vertex<K> const& v0,
                           kernel_vertex<K> const& v1, kernel_vertex<K> const& v2,
                           typename K::shade::triangle const& tri) {
    using A = typename K::address;
    kernel_vertex<K> const* v[3] = {&v0, &v1, &v2};
    vertex_order o = sort_by_y(v0.y, v1.y, v2.y);
    kernel_vertex<K> const& first = *v[o.top];
    kernel_vertex<K> const& middle = *v[o.middle];
    kernel_vertex<K> const& last = *v[o.bottom];

    int32_t const first_row = std::max(clip.row_begin, first.y);
    int32_t const end_row = std::min(clip.row_end, last.y);
    if (end_row <= first_row) return;

    struct {
        kernel_edge<K> short_edge, long_edge;
        kernel_edge<K>* left_edge;
        kernel_edge<K>* right_edge;
    } w;
    w.long_edge.init(first, last, last.y - first.y);
    w.long_edge.advance(first_row - first.y);
    typename A::row row = A::first_row(t, first_row - t.origin_y);
    int32_t y = first_row;

    // Upper half. After its last row the long edge steps once more, onto the lower half's
    // first row; the row moves there only when a lower half follows.
    int32_t rows = std::min(end_row, middle.y) - first_row;
    bool upper = rows > 0;
    if (upper) {
        w.short_edge.init(first, middle, middle.y - first.y);
        w.short_edge.advance(first_row - first.y);
        select_edges_by_step(w);
        for (;;) {
            partial_detail::draw_clipped_span<K>(t, clip, row, y - t.origin_y, *w.left_edge, *w.right_edge, tri);
            w.long_edge.step();
            if (--rows == 0) break;
            w.short_edge.step();
            A::next_row(row);
            ++y;
        }
    }

    // Lower half: the long edge stands on row `start` in every case.
    if (end_row <= middle.y) return;
    int32_t start = std::max(first_row, middle.y);
    rows = end_row - start;
    if (upper) {
        A::next_row(row);
        ++y;
    }
    w.short_edge.init(middle, last, last.y - middle.y);
    w.short_edge.advance(start - middle.y);
    select_edges_by_x(w);
    for (;;) {
        partial_detail::draw_clipped_span<K>(t, clip, row, y - t.origin_y, *w.left_edge, *w.right_edge, tri);
        if (--rows == 0) break;
        w.long_edge.step();
        w.short_edge.step();
        A::next_row(row);
        ++y;
    }
}

// A triangle of a crossing strip: used as it stands when its three points lie within the limit
// rectangle, else cut to it and its clipper strip drawn triangle by triangle. colors is null
// for one-colour triangles and else the three vertex colours, which the clipper carries to the
// vertices it makes. draw(a, b, c, colours) draws one triangle of points (colours null, or
// three in the order of the points).
template <class Draw>
void for_each_limited_triangle(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* points,
                               ZT_RGB32 const* colors, Draw draw) {
    int16_t codes[3];
    ZD_Clip(limit_rectangle, 3, points, codes);
    if ((codes[0] | codes[1] | codes[2]) == 0) {
        draw(points[0], points[1], points[2], colors);
        return;
    }
    KVRV_DEBUG_COUNT("limit_clip");
    int32_t n = 0;
    ZT_DCI_Point positions[clip_capacity];
    ZT_RGB32 clipped_colors[clip_capacity];
    clip_triangle_to_rectangle(renderer, rendition, points[0], points[1], points[2], colors ? colors : nullptr,
                               colors ? colors + 1 : nullptr, colors ? colors + 2 : nullptr, nullptr, nullptr, nullptr,
                               0.0f, 0.0f, 0.0f, nullptr, nullptr, nullptr, limit_rectangle, n, positions,
                               colors ? clipped_colors : nullptr, nullptr, nullptr, nullptr);
    for (int32_t j = 0; j + 2 < n; ++j)
        draw(positions[j], positions[j + 1], positions[j + 2], colors ? clipped_colors + j : nullptr);
}
