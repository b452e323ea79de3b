// The triangle kernel: the one walk behind every strip rasterizer of both colour systems.
//
// A rasterizer is an instance of fill_triangle<K> with K = triangle_policies<...>, whose
// policies are all resolved at compile time, outside the pixel loop:
//   pixel     uint32_t (direct colour words) or uint8_t (mapped colour indices);
//   address   where a pixel lives and how it is stored: row_table_address (the images'
//             rows_up tables), or mask_cursor_address (raster/triangle_kernel_masked.h);
//   depth     no_depth, or depth_test_16 (17.15 steppers, stored depth >= new depth passes);
//   shade     the colour of a pixel: constant_shade (one word or index per triangle),
//             gouraud_direct_shade (three 16.16 channels), gouraud_direct_lanes (the same
//             channels in one vector register, channel_lanes: what the direct gouraud strips
//             draw with; the blended and mapped gouraud shades have lane forms too), or a
//             family's own;
//   pattern   solid_face, or face_pattern_fill<opaque> (raster/face_pattern.h);
//   short     short_span_rule: whether spans of one and two pixels take their values straight
//             from the edges (the solid paths of the unmasked strips) or by the general rule;
//   vector    vector_spans: whether the commonest solid 32-bit spans may take the four- and
//             eight-pixel paths of raster/triangle_spans_sse2.h (the tests' scalar reference
//             turns them off).
//
// Walk (invariants of every instance):
// - vertices are sorted by y, stably (equal y keep strip order); H = bottom.y - top.y, and a
//   triangle with H <= 0 draws nothing;
// - edges are 16.16 x steppers started at x + 0.5 (depth 17.15, channels 16.16), the long edge
//   from top to bottom, the short edge from top to middle, then afresh from middle to bottom;
// - upper half: the edge with the smaller x step is left (equal: the short edge); lower half:
//   the edge with the smaller x at the middle row is left (equal: the long edge);
// - rows are half-open, top.y up to bottom.y - 1; spans are half-open, from the integer part of
//   the left x up to the integer part of the right x, integer parts read unsigned;
// - rows and spans are clamped to the buffer once per triangle and once per span, so points
//   outside the buffer (which trusted callers never pass) write nothing outside it. Edges are
//   advanced over the rows cut off at the top, and a span cut by the buffer's right side keeps
//   the steps of its whole width, so what such a triangle draws inside the buffer is what it
//   draws unclamped. A span that starts left of column 0 (its left integer part read unsigned
//   lies beyond its right one) is drawn from column 0 with its values advanced over the
//   columns cut off, by the signed integer parts. Valid input never meets a clamp;
//   a strip whose points all lie inside the buffer skips the clamps (strip_inside_buffer).
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "raster/software_renderer.h"
#include "raster/debug_counters.h"
#include "raster/face_pattern.h"
#include "raster/point_bounds.h"
#include "raster/steppers.h"
#include "raster/triangle_spans_sse2.h"

// ---- vertex set-up

// Depth of a vertex for the depth families: point z plus the face record's depth offset,
// clamped to 0..65535. Without the clamp a depth above 65535 would wrap to near and one below
// 0 to far; every depth family (strips, partial triangles, masked, mapped) takes its vertex
// depths from here.
constexpr int32_t vertex_depth(int32_t z, int32_t depth_offset) {
    return clamp_depth(int64_t(z) + depth_offset);
}

// The order (top, middle, bottom) of the vertices 0, 1, 2 with the y values a, b, c: a stable
// sort, so vertices of equal y keep their strip order; with the y values in that order, which
// the sort's branches hold in registers (read through the order, they would be loaded again).
// The numbers are 32-bit: as bytes, the compiler packs the three into one register and masks
// each out again.
struct vertex_order {
    int32_t top, middle, bottom;
    int32_t top_y, middle_y, bottom_y;
};

constexpr vertex_order sort_by_y(int32_t a, int32_t b, int32_t c) {
    if (a <= b) {
        if (b <= c) return {0, 1, 2, a, b, c};
        return a <= c ? vertex_order{0, 2, 1, a, c, b} : vertex_order{2, 0, 1, c, a, b};
    }
    if (a <= c) return {1, 0, 2, b, a, c};
    return b <= c ? vertex_order{1, 2, 0, b, c, a} : vertex_order{2, 1, 0, c, b, a};
}

// What a call draws into: the buffers' row tables and sizes, the origin, the face pattern and
// the contrast colour. Read once per call.
struct triangle_target {
    ZT_Software_Renderer const* renderer = nullptr;
    uint8_t* const* color_rows = nullptr;  // rows_up of the colour image
    uint8_t* const* depth_rows = nullptr;  // rows_up of the depth image (depth families)
    int32_t width = 0;                     // of the colour buffer (and the depth buffer)
    int32_t height = 0;
    int32_t origin_x = 0;
    int32_t origin_y = 0;
    int32_t depth_offset = 0;  // the face record's, added to every vertex z
    face_pattern pattern;      // patterned fills only
    uint32_t contrast = 0;     // contrast colour word (direct) or index (mapped, low byte)
};

// The target of a call that draws into the renderer's colour buffer (and depth buffer when
// with_depth); the caller has checked that the buffers it needs are ready.
inline triangle_target make_triangle_target(ZT_Software_Renderer const& renderer, ZT_Rendition const& rendition,
                                            bool with_depth, uint32_t contrast) {
    triangle_target t;
    t.renderer = &renderer;
    // A ready buffer has the window's size.
    t.color_rows = renderer.color_rows;
    t.width = renderer.window_width;
    t.height = renderer.window_height;
    if (with_depth) {
        t.depth_rows = renderer.depth_rows;
        t.depth_offset = rendition->face->depth_offset;
    }
    t.origin_x = renderer.origin_x;
    t.origin_y = renderer.origin_y;
    t.contrast = contrast;
    return t;
}

// The fill of a strip call whose fall-back tests have passed, and its target (with the pattern
// and the contrast colour: a word in the direct, an index in the mapped colour system).
struct prepared_strip {
    // made in place, member by member: the target is large, and both a copy of it and a clear
    // of the whole record (what an aggregate initialisation of it compiles to) are a good part
    // of a call's cost
    prepared_strip(ZT_Software_Renderer const& renderer, ZT_Rendition const& rendition, bool with_depth, uint32_t contrast)
        : fill(face_fill::solid), target(make_triangle_target(renderer, rendition, with_depth, contrast)) {}
    face_fill fill;
    triangle_target target;
};

inline prepared_strip prepare_strip(ZT_Software_Renderer const& renderer, ZT_Rendition const& rendition,
                                     bool with_depth, uint32_t contrast) {
    prepared_strip call(renderer, rendition, with_depth, contrast);
    call.fill = choose_face_fill(rendition, call.target.pattern);
    return call;
}

// ---- depth policies

// Nothing interpolated: the depth of the families without depth, the shade of constant colours.
struct no_interpolants {
    struct vertex {};
    struct edge {
        template <class Count>
        void init(vertex, vertex, Count) {}
        void step() {}
        void advance(int32_t) {}
    };
    struct span {
        void step() {}
    };
    template <class Count>
    static span general(edge const&, edge const&, Count) { return {}; }
    static span first(edge const&) { return {}; }
    static span second(edge const&, edge const&) { return {}; }
};

struct no_depth : no_interpolants {
    static constexpr bool enabled = false;
};

// 16-bit depth test: a pixel passes when its depth is at most the stored one; a passing pixel
// stores its depth with its colour, a failing one writes nothing.
struct depth_test_16 {
    static constexpr bool enabled = true;
    struct vertex {
        int32_t z;  // vertex_depth: 0..65535
    };
    struct edge {
        stepper z;  // 17.15
        // vertex depths lie in 0..65535
        template <class Count>
        void init(vertex a, vertex b, Count rows) {
            init_depth_stepper_17_15(z, a.z, b.z, rows);
        }
        void step() { step_stepper(z); }
        void advance(int32_t k) { advance_stepper_rows(z, k); }
    };
    struct span {
        stepper z;  // 17.15
        uint16_t depth() const { return uint16_t(depth_from_fixed(z.value)); }
        void step() { step_stepper(z); }
    };
    // From the edges' integer depths: start at the left one, step (right - left) / n, so the
    // span runs toward the right edge's depth without reaching it. Count is int32_t, or an
    // integral_constant for a width the kernel has made a constant.
    // The integer parts read as 16 bits are bits 15 to 30 of the accumulators, so they are
    // taken masked in place: the left one masked is the start less its half, and the difference
    // of both masked (each below 2^31) is the depth difference times 2^15, exactly, which
    // fixed_step would form (n >= 1: a span has pixels).
    template <class Count>
    static span general(edge const& l, edge const& r, Count n) {
        constexpr int32_t integer_bits = 0x7FFF8000;
        int32_t const left = l.z.value & integer_bits;
        return span{{left + 0x4000, scaled_fixed_step((r.z.value & integer_bits) - left, n)}};
    }
    // Solid spans of one and two pixels: the left edge's own depth, and at the second pixel the
    // sum of both edge accumulators halved each (logical shifts).
    static span first(edge const& l) { return span{l.z}; }
    static span second(edge const& l, edge const& r) {
        return span{{wrap::add(wrap::shr_logical(l.z.value, 1), wrap::shr_logical(r.z.value, 1)), 0}};
    }
};

// ---- shade policies

// One colour per triangle (a direct colour word, written whole, byte 3 included, or a mapped
// index): the colorized and flat families.
template <class Pixel>
struct constant_shade : no_interpolants {
    static constexpr bool constant = true;
    static constexpr kernel_detail::span_color vector_color = kernel_detail::span_color::constant;
    struct triangle {
        Pixel value;
    };
    static kernel_detail::span_constants vector_constants(triangle const& t) { return {uint32_t(t.value), 0}; }
    static Pixel color(span const&, triangle const& t, Pixel const*, int32_t) { return t.value; }
};

// Direct gouraud colour: channels of bytes 2, 1 and 0 in 16.16, started at (byte << 16) +
// 0x8000; the byte of a pixel is bits 16 to 23 of its channel value and byte 3 is 255.
struct gouraud_direct_shade {
    static constexpr bool constant = false;
    static constexpr kernel_detail::span_color vector_color = kernel_detail::span_color::gouraud;
    // Calls f(0), f(1), f(2): written out so that the channels live in registers.
    template <class F>
    static void each_channel(F f) {
        f(0);
        f(1);
        f(2);
    }
    struct vertex {
        int32_t c[3];  // bytes 2, 1, 0
    };
    static vertex vertex_of(ZT_RGB32 color) { return vertex{{color.b2, color.b1, color.b0}}; }
    struct edge {
        stepper c[3];
        template <class Count>
        void init(vertex const& a, vertex const& b, Count rows) {
            each_channel([&](int k) { init_edge_step(c[k], a.c[k], b.c[k], int32_t(rows)); });
        }
        void step() {
            each_channel([&](int k) { step_stepper(c[k]); });
        }
        void advance(int32_t rows) {
            each_channel([&](int k) { advance_stepper_rows(c[k], rows); });
        }
    };
    struct span {
        stepper c[3];
        void step() {
            each_channel([&](int k) { step_stepper(c[k]); });
        }
        stepper channel(int k) const { return c[k]; }
        void set_channels(int32_t c0, int32_t c1, int32_t c2) {
            c[0].value = c0;
            c[1].value = c1;
            c[2].value = c2;
        }
    };
    struct triangle {};
    // From the edges' integer parts: start at the left one plus a half, step (right - left) / n
    // (Count as for depth_test_16::general).
    template <class Count>
    static span general(edge const& l, edge const& r, Count n) {
        span s;
        each_channel([&](int k) {
            init_stepper_16_16(s.c[k], fixed_integer_part(l.c[k].value), fixed_integer_part(r.c[k].value), int32_t(n));
        });
        return s;
    }
    // Solid spans of one and two pixels: the left edge's values, and at the second pixel the
    // mean of both edges' accumulators (their unsigned sum shifted right by one).
    static span first(edge const& l) { return span{{l.c[0], l.c[1], l.c[2]}}; }
    static span second(edge const& l, edge const& r) {
        span s;
        each_channel([&](int k) {
            s.c[k] = stepper{wrap::shr_logical(wrap::add(l.c[k].value, r.c[k].value), 1), 0};
        });
        return s;
    }
    static uint32_t pack(int32_t c2, int32_t c1, int32_t c0) {
        return 0xFF000000u | (uint32_t(c2) & 0x00FF0000u) | ((uint32_t(c1) >> 8) & 0x0000FF00u) |
               ((uint32_t(c0) >> 16) & 0x000000FFu);
    }
    static uint32_t color(span const& s, triangle const&, uint32_t const*, int32_t) {
        return pack(s.c[0].value, s.c[1].value, s.c[2].value);
    }
};

#if KVRV_SSE2_SPANS
// a / n in each lane, truncated toward zero, for |a| < 2^24 and n >= 1: the same quotients as
// the integer division, from one float division of all lanes. Every such a is a float, and so is
// n up to 2^24 (beyond it both quotients are 0); the float quotient is within half an ulp of
// a / n, less than 1/n, so it stays on the same side of every integer as a / n, and an integer
// quotient is exact.
inline __m128i divide_small_lanes(__m128i a, int32_t n) {
    return _mm_cvttps_epi32(_mm_div_ps(_mm_cvtepi32_ps(a), _mm_set1_ps(float(n))));
}

// value + k * increment in each channel lane (wrapping): edges and spans moved past rows or
// pixels that are not drawn.
template <int Lanes>
inline __m128i advanced_lanes(__m128i value, __m128i increment, int32_t k) {
    alignas(16) int32_t v[4], s[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(v), value);
    _mm_store_si128(reinterpret_cast<__m128i*>(s), increment);
    // Rebuilt from registers: a vector load of the scalar stores would wait for them.
    return _mm_setr_epi32(wrap::add(v[0], wrap::mul(k, s[0])), wrap::add(v[1], wrap::mul(k, s[1])),
                          wrap::add(v[2], wrap::mul(k, s[2])), Lanes == 4 ? wrap::add(v[3], wrap::mul(k, s[3])) : v[3]);
}

// The span of channel_lanes (the same for lanes of any values).
template <int Lanes>
struct channel_lane_span {
    __m128i value, increment;
    void step() { value = _mm_add_epi32(value, increment); }
    void advance(int32_t pixels) { value = advanced_lanes<Lanes>(value, increment, pixels); }
    // Channel k as gouraud_direct_shade numbers them (0 = byte 2), for the four-pixel path.
    stepper channel(int k) const {
        alignas(16) int32_t v[4], s[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(v), value);
        _mm_store_si128(reinterpret_cast<__m128i*>(s), increment);
        return stepper{v[2 - k], s[2 - k]};
    }
    // The alpha channel of lane 3 (Lanes = 4).
    stepper alpha_channel() const {
        alignas(16) int32_t v[4], s[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(v), value);
        _mm_store_si128(reinterpret_cast<__m128i*>(s), increment);
        return stepper{v[3], s[3]};
    }
    // Lane 3 takes the alpha given (Lanes = 4); three lanes keep their lane 3.
    void set_channels(int32_t c0, int32_t c1, int32_t c2, int32_t alpha = 0) {
        int32_t const lane3 = Lanes == 4 ? alpha : _mm_cvtsi128_si32(_mm_shuffle_epi32(value, 3));
        value = _mm_setr_epi32(c2, c1, c0, lane3);
    }
};

// Colour channels of 16.16 in the lanes of one vector register: lane k holds the channel of
// colour byte k (bytes 0, 1, 2, and with Lanes = 4 byte 3; with three lanes, lane 3 holds 255
// from the vertices on, which every rule keeps, so that bytes_of gives byte 3 = 255).
// Every lane is set up, stepped, started per span and read by the rules of gouraud_direct_shade's
// channels (the same values, steps, wrapping sums and shifts); only the work is done for all
// lanes at once, which is most of a small triangle's shading work.
//
// ByteValues: the lanes are started from colour bytes, so every value an edge or span reaches
// has an integer part 0 to 255 (edges and spans run from one end toward the other without
// passing it, over rows and pixels inside the triangle), every difference of integer parts
// times 2^16 lies below 2^24 in magnitude, and the steps' divisions are divide_small_lanes.
// Lanes of larger values (the mapped channels, scaled by the cube's levels) divide each lane
// by the integer rule.
template <int Lanes, bool ByteValues>
struct channel_lanes {
    static_assert(Lanes == 3 || Lanes == 4);
    struct vertex {
        __m128i c;  // channel bytes 0, 1, 2 (, 3)
    };
    static vertex vertex_of(ZT_RGB32 color) {
        __m128i const zero = _mm_setzero_si128();
        __m128i const lanes = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(int32_t(color.word())), zero), zero);
        if constexpr (Lanes == 4) return vertex{lanes};
        return vertex{_mm_or_si128(lanes, _mm_setr_epi32(0, 0, 0, 255))};
    }
    // fixed_step(d, n, 16) of each lane: shifts for 1, 2, 4 and 8, a division otherwise. Count
    // is an int, an integral_constant whose shift the compiler then knows, or a dividing_count.
    template <class Count>
    static __m128i lane_steps(__m128i d, Count n) {
        int const k = std::is_same_v<Count, dividing_count> ? -1 : count_shift(int32_t(n));
        if (k >= 0) return _mm_sll_epi32(d, _mm_cvtsi32_si128(16 - k));
        if constexpr (ByteValues) return divide_small_lanes(_mm_slli_epi32(d, 16), int32_t(n));
        alignas(16) int32_t v[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(v), d);
        return _mm_setr_epi32(fixed_step(v[0], int32_t(n), 16), fixed_step(v[1], int32_t(n), 16),
                              fixed_step(v[2], int32_t(n), 16), Lanes == 4 ? fixed_step(v[3], int32_t(n), 16) : 0);
    }
    // lane_steps of byte-valued lanes from their differences times 2^16 (|d| < 2^8, so the
    // shifted difference loses nothing and shifting it back by k is the shift of d by 16 - k).
    template <class Count>
    static __m128i scaled_lane_steps(__m128i scaled, Count n) {
        static_assert(ByteValues);
        int const k = std::is_same_v<Count, dividing_count> ? -1 : count_shift(int32_t(n));
        if (k >= 0) return _mm_sra_epi32(scaled, _mm_cvtsi32_si128(k));
        return divide_small_lanes(scaled, int32_t(n));
    }
    static __m128i half() { return _mm_set1_epi32(0x8000); }
    static __m128i advanced(__m128i value, __m128i increment, int32_t k) {
        return advanced_lanes<Lanes>(value, increment, k);
    }
    struct edge {
        __m128i value, increment;
        template <class Count>
        void init(vertex const& a, vertex const& b, Count rows) {
            value = _mm_add_epi32(_mm_slli_epi32(a.c, 16), half());
            increment = lane_steps(_mm_sub_epi32(b.c, a.c), rows);
        }
        void step() { value = _mm_add_epi32(value, increment); }
        void advance(int32_t rows) { value = advanced(value, increment, rows); }
    };
    using span = channel_lane_span<Lanes>;
    template <class Count>
    static span general(edge const& l, edge const& r, Count n) {
        if constexpr (ByteValues) {
            // The integer parts masked in place: the left one is the start less its half, and
            // the difference of both (of integer parts 0 to 255) is their difference times 2^16.
            __m128i const integer_bits = _mm_set1_epi32(int32_t(0xFFFF0000u));
            __m128i const left = _mm_and_si128(l.value, integer_bits);
            return span{_mm_add_epi32(left, half()), scaled_lane_steps(_mm_sub_epi32(_mm_and_si128(r.value, integer_bits), left), n)};
        } else {
            __m128i left = _mm_srli_epi32(l.value, 16), right = _mm_srli_epi32(r.value, 16);
            return span{_mm_add_epi32(_mm_slli_epi32(left, 16), half()), lane_steps(_mm_sub_epi32(right, left), n)};
        }
    }
    static span first(edge const& l) { return span{l.value, l.increment}; }
    static span second(edge const& l, edge const& r) {
        return span{_mm_srli_epi32(_mm_add_epi32(l.value, r.value), 1), _mm_setzero_si128()};
    }
    // Bits 16 to 23 of each lane, packed into bytes 0 to 3 of a word (byte values need no
    // masking: their integer parts are bits 16 to 23 alone).
    static uint32_t bytes_of(span const& s) {
        __m128i bytes = _mm_srli_epi32(s.value, 16);
        if constexpr (!ByteValues) bytes = _mm_and_si128(bytes, _mm_set1_epi32(0xFF));
        bytes = _mm_packs_epi32(bytes, bytes);
        bytes = _mm_packus_epi16(bytes, bytes);
        return uint32_t(_mm_cvtsi128_si32(bytes));
    }
};

// Direct gouraud colour with its three channels in one vector register: what
// gouraud_direct_shade computes, byte 3 255.
struct gouraud_direct_lanes : channel_lanes<3, true> {
    static constexpr bool constant = false;
    static constexpr kernel_detail::span_color vector_color = kernel_detail::span_color::gouraud;
    struct triangle {};
    static uint32_t color(span const& s, triangle const&, uint32_t const*, int32_t) {
        return bytes_of(s);
    }
};
#else
using gouraud_direct_lanes = gouraud_direct_shade;
#endif

// Moves a span's values right by k pixels (spans whose first pixels are not drawn): one
// overload per span type of the policies; the families' own shades define theirs.
inline void advance_span(no_interpolants::span&, int32_t) {}
inline void advance_span(depth_test_16::span& s, int32_t k) { advance_stepper_rows(s.z, k); }
inline void advance_span(gouraud_direct_shade::span& s, int32_t k) {
    gouraud_direct_shade::each_channel([&](int c) { advance_stepper_rows(s.c[c], k); });
}
#if KVRV_SSE2_SPANS
inline void advance_span(gouraud_direct_lanes::span& s, int32_t k) { s.advance(k); }
#endif

// The integer part of a 16.16 edge x, read signed.
constexpr int32_t signed_integer_part(int32_t value) { return int16_t(fixed_integer_part(value)); }

// ---- pattern policies

struct solid_face {
    static constexpr bool patterned = false;
    static constexpr bool opaque = false;
    struct span {
        void step() {}
    };
    static span start(face_pattern const&, int32_t, int32_t) { return {}; }
};

// Through the face pattern: a clear bit draws the shade's colour, a set bit the contrast colour
// (Opaque) or nothing. The pattern column and every value advance at each pixel, drawn or not.
template <bool Opaque>
struct face_pattern_fill {
    static constexpr bool patterned = true;
    static constexpr bool opaque = Opaque;
    using span = face_pattern_span;
    static span start(face_pattern const& p, int32_t bx, int32_t by) { return start_face_pattern_span(p, bx, by); }
};

// ---- short spans

enum class short_span_rule : uint8_t {
    from_edges,  // one- and two-pixel spans take the depth and shade rules' first() and second()
    general,     // every span width by the general rule
};

// ---- addressing

// Pixels through the images' rows_up tables: one table entry per row.
template <class Pixel, bool WithDepth>
struct row_table_address {
    static constexpr bool masked = false;
    struct row {
        uint8_t* const* color;
        uint8_t* const* depth;
    };
    struct cursor {
        Pixel* color;
        uint16_t* depth;
        Pixel* color_pointer() const { return color; }
        void next() {
            ++color;
            if constexpr (WithDepth) ++depth;
        }
    };
    static row first_row(triangle_target const& t, int32_t buffer_row) {
        return row{t.color_rows + buffer_row, WithDepth ? t.depth_rows + buffer_row : nullptr};
    }
    static void next_row(row& r) {
        ++r.color;
        if constexpr (WithDepth) ++r.depth;
    }
    static cursor at(row const& r, uint32_t x) {
        cursor c{reinterpret_cast<Pixel*>(*r.color) + x, nullptr};
        if constexpr (WithDepth) c.depth = reinterpret_cast<uint16_t*>(*r.depth) + x;
        return c;
    }
    // Stores a pixel: with depth only when its depth is at most the stored one, and then the
    // depth too; a failing pixel changes nothing. (Branch-free forms, which write a failing
    // pixel's own depth and colour back as the four-pixel path does, measured slower here.)
    template <class Depth>
    static void store(cursor& c, Pixel value, typename Depth::span const& ds) {
        if constexpr (Depth::enabled) {
            uint16_t d = ds.depth();
            if (d > *c.depth) return;
            *c.depth = d;
            *c.color = value;
        } else {
            *c.color = value;
        }
    }
    // n pixels of one value from the cursor rightwards (solid constant spans without depth).
    static void fill(cursor const& c, uint32_t n, Pixel value) {
        if constexpr (sizeof(Pixel) == 1) {
            std::memset(c.color, value, n);
        } else {
            fill_words(c.color, n, value);
        }
    }
};

// ---- the kernel

// A shade that draws the vector share of its solid spans itself: S::vector_span<Wide>(color,
// depth, n, depth span, shade span, triangle) draws the first pixels of a span of n, moves the spans'
// states past them and returns their number (the textured shades).
template <class S>
constexpr bool shade_draws_vector_spans = requires { requires S::draws_vector_spans; };

// vector_spans::allowed lets the commonest solid spans take the vector paths (raster/
// triangle_spans_sse2.h: eight pixels at a time where the machine has AVX2, then four);
// four_pixel_only keeps them on the four-pixel path (what a machine without AVX2 runs);
// scalar_only keeps every span on the scalar loop, the reference the tests hold the vector
// paths to.
enum class vector_spans : uint8_t { allowed, four_pixel_only, scalar_only };

// buffer_clamps::when_outside lets a strip whose points all lie inside the buffer draw its
// triangles without clamping their rows and spans to it (they cannot leave it); always clamps
// every triangle, the reference the tests hold the unclamped triangles to.
enum class buffer_clamps : uint8_t { when_outside, always };

template <class PixelT, class AddressT, class DepthT, class ShadeT, class PatternT, short_span_rule Short,
          vector_spans Vector = vector_spans::allowed, buffer_clamps Clamps = buffer_clamps::when_outside>
struct triangle_policies {
    static_assert(Short == short_span_rule::general || !PatternT::patterned,
                  "spans take their values from the edges only on solid faces");
    using pixel = PixelT;
    using address = AddressT;
    using depth = DepthT;
    using shade = ShadeT;
    using pattern = PatternT;
    static constexpr short_span_rule short_spans = Short;
    // The four-pixel path serves solid spans of 32-bit words through the row tables (or an
    // address policy built on them) whose shade names
    // its vector_color (the constant ones only with depth: without, they are plain fills).
    // A shade may instead draw the vector share of a span itself (shade_draws_vector_spans).
    static constexpr bool four_pixel_spans =
        KVRV_SSE2_SPANS && Vector != vector_spans::scalar_only &&
        (std::is_base_of_v<row_table_address<uint32_t, true>, AddressT> ||
         std::is_base_of_v<row_table_address<uint32_t, false>, AddressT>) &&
        !PatternT::patterned && (requires { ShadeT::vector_color; } || shade_draws_vector_spans<ShadeT>) &&
        (!ShadeT::constant || DepthT::enabled);
    // Long spans of the four-pixel path take eight pixels at a time where the machine allows.
    static constexpr bool eight_pixel_spans = four_pixel_spans && Vector == vector_spans::allowed;
    // Strips through the row tables skip the clamps when they lie inside the buffer.
    static constexpr bool unclamped_strips = Clamps == buffer_clamps::when_outside && !AddressT::masked;
};

// A vertex as the kernel takes it: buffer x, device y, the depth and shade inputs.
template <class K>
struct kernel_vertex {
    int32_t x;  // buffer x (device x minus the origin, wrapping)
    int32_t y;  // device y
    typename K::depth::vertex depth;
    typename K::shade::vertex shade;
};

template <class K>
struct kernel_edge {
    stepper x;  // 16.16
    typename K::depth::edge depth;
    typename K::shade::edge shade;

    // Every stepper of an edge steps over the same rows, so the count's rule (a shift for 1, 2,
    // 4 and 8, a division otherwise) is chosen once per edge: the steppers see it as a constant.
    // Inlined into the triangle set-up, where it is a large part of a small triangle's cost.
    // NarrowX: the caller knows that the x difference lies below 2^15 in magnitude.
    // Words: given a pointer to the edge's row words (row_edge_words), its x and depth are set up
    // there, packed, and of its own x only the step (which the walk compares); its own x value
    // and depth are left as they are.
    template <bool NarrowX = false, class Words = std::nullptr_t>
    [[gnu::always_inline]] void init(kernel_vertex<K> const& a, kernel_vertex<K> const& b, int32_t rows,
                                     Words words = nullptr) {
        switch (rows) {
        case 1: return init_over<NarrowX>(a, b, std::integral_constant<int32_t, 1>{}, words);
        case 2: return init_over<NarrowX>(a, b, std::integral_constant<int32_t, 2>{}, words);
        case 4: return init_over<NarrowX>(a, b, std::integral_constant<int32_t, 4>{}, words);
        case 8: return init_over<NarrowX>(a, b, std::integral_constant<int32_t, 8>{}, words);
        default: return init_over<NarrowX>(a, b, dividing_count{rows}, words);
        }
    }
    template <bool NarrowX, class Count, class Words = std::nullptr_t>
    [[gnu::always_inline]] void init_over(kernel_vertex<K> const& a, kernel_vertex<K> const& b, Count rows,
                                          Words words = nullptr) {
        stepper ex;
        if constexpr (NarrowX) {
            // init_edge_step's rule, the x difference lying below 2^15
            ex.value = stepper_16_16_start(a.x);
            ex.step = narrow_fixed_step_16(b.x - a.x, rows);
        } else {
            init_edge_step(ex, a.x, b.x, int32_t(rows));
        }
        typename K::depth::edge ed;
        ed.init(a.depth, b.depth, rows);
        shade.init(a.shade, b.shade, rows);
        if constexpr (std::is_same_v<Words, std::nullptr_t>) {
            x = ex;
            depth = ed;
        } else {
            x.step = ex.step;
            *words = {ex, ed.z};
        }
    }
    void step() {
        step_stepper(x);
        depth.step();
        shade.step();
    }
    void advance(int32_t k) {
        advance_stepper_rows(x, k);
        depth.advance(k);
        shade.advance(k);
    }
};

template <class K>
constexpr stepper& edge_x(kernel_edge<K>& edge) {
    return edge.x;
}

// Sets v to the kernel vertex of an integer point; the depth input is vertex_depth of its z.
// Field by field, in place: a vertex built aside and copied in whole would be read back in
// wider loads than its fields were written with, which waits for the writes to land.
template <class K>
void set_kernel_vertex(kernel_vertex<K>& v, triangle_target const& t, ZT_DCI_Point const& p,
                       typename K::shade::vertex const& shade) {
#if KVRV_SSE2_SPANS
    // x and y at once: one load, one subtraction of (origin x, 0), one store (the walk reads
    // them back as narrower loads, which the store forwards)
    static_assert(offsetof(kernel_vertex<K>, y) == offsetof(kernel_vertex<K>, x) + 4 &&
                  offsetof(ZT_DCI_Point, y) == offsetof(ZT_DCI_Point, x) + 4);
    __m128i const at = _mm_loadl_epi64(reinterpret_cast<__m128i const*>(&p.x));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(&v.x), _mm_sub_epi32(at, _mm_cvtsi32_si128(t.origin_x)));
#else
    v.x = wrap::sub(p.x, t.origin_x);
    v.y = p.y;
#endif
    if constexpr (K::depth::enabled) v.depth.z = vertex_depth(p.z, t.depth_offset);
    v.shade = shade;
}

// The kernel vertex of an integer point.
template <class K>
kernel_vertex<K> make_kernel_vertex(triangle_target const& t, ZT_DCI_Point const& p, typename K::shade::vertex shade) {
    kernel_vertex<K> v{};
    set_kernel_vertex<K>(v, t, p, shade);
    return v;
}

namespace kernel_detail {

#if KVRV_SSE2_SPANS
// The vector paths' share of a span of n pixels from the cursor c (vector_span with the
// shade's colour and constants); moves the cursor and the span's states past the pixels drawn
// and returns their number.
template <class K>
[[gnu::always_inline]] inline uint32_t draw_vector_span(typename K::address::cursor& c, uint32_t n,
                                                        typename K::depth::span& ds, typename K::shade::span& ss,
                                                        typename K::shade::triangle const& tri) {
    using S = typename K::shade;
    constexpr bool depth = K::depth::enabled;
    [[maybe_unused]] span_constants constants{};
    if constexpr (requires { S::vector_constants(tri); }) constants = S::vector_constants(tri);
    uint32_t k = 0;
    if constexpr (shade_draws_vector_spans<S>) {
        k = S::template vector_span<K::eight_pixel_spans>(c.color, c.depth, n, ds, ss, tri);
    } else if constexpr (requires { S::stores_opaque_word; }) {
        // an opaque word of a shade that stores it whole is a constant colour
        if (S::stores_opaque_word && constants.alpha == 255) {
            k = vector_span<K::eight_pixel_spans, depth, span_color::constant>(c.color, c.depth, n, ds, ss, constants);
        } else {
            k = vector_span<K::eight_pixel_spans, depth, S::vector_color>(c.color, c.depth, n, ds, ss, constants);
        }
    } else {
        k = vector_span<K::eight_pixel_spans, depth, S::vector_color>(c.color, c.depth, n, ds, ss, constants);
    }
    c.color += k;
    if constexpr (depth) c.depth += k;
    return k;
}
#endif

// One pixel: the pattern bit selects the shade's colour, the contrast colour or nothing; the
// address policy then stores it by its depth and mask rules.
template <class K>
inline void put_pixel(triangle_target const& t, typename K::address::cursor& c, typename K::depth::span const& ds,
                      typename K::shade::span const& ss, typename K::pattern::span const& ps,
                      typename K::shade::triangle const& tri, int32_t row) {
    using pixel = typename K::pixel;
    pixel value;
    if constexpr (K::pattern::patterned) {
        if (ps.bit()) {
            if constexpr (!K::pattern::opaque) {
                return;
            } else {
                value = pixel(t.contrast);
            }
        } else {
            value = K::shade::color(ss, tri, c.color_pointer(), row);
        }
    } else {
        value = K::shade::color(ss, tri, c.color_pointer(), row);
    }
    K::address::template store<typename K::depth>(c, value, ds);
}

// Pixels skip to skip + n of a span of `width` pixels by the general rule, the first of them
// at the cursor c, column l: values from the edges' integer parts stepped (right - left) /
// width. Width is a uint32_t, or an integral_constant when the caller has resolved a short
// width (n = width, skip 0). skip is 0 but where the span's first pixels lie outside what is
// drawn (left of the buffer or of a clip rectangle).
template <class K, class Width>
[[gnu::always_inline]] inline void draw_general_span(triangle_target const& t, typename K::address::cursor c, uint32_t l,
                                                     Width width, uint32_t n, kernel_edge<K> const& le,
                                                     kernel_edge<K> const& re, typename K::shade::triangle const& tri,
                                                     int32_t buffer_row, uint32_t skip = 0) {
    using D = typename K::depth;
    using S = typename K::shade;
    using P = typename K::pattern;
    typename D::span ds = D::general(le.depth, re.depth, width);
    typename S::span ss = S::general(le.shade, re.shade, width);
    if (skip) {
        advance_span(ds, int32_t(skip));
        advance_span(ss, int32_t(skip));
    }
    typename P::span ps = P::start(t.pattern, int32_t(l), buffer_row);
    uint32_t k = 0;
#if KVRV_SSE2_SPANS
    if constexpr (K::four_pixel_spans) k = draw_vector_span<K>(c, n, ds, ss, tri);
#endif
    auto pixel = [&] {
        put_pixel<K>(t, c, ds, ss, ps, tri, buffer_row);
        c.next();
        ds.step();
        ss.step();
        ps.step();
    };
    if constexpr (std::is_same_v<Width, uint32_t>) {
        for (; k < n; ++k) pixel();
    } else {
        // a constant width below eight: written out pixel by pixel
#pragma GCC unroll 8
        for (; k < n; ++k) pixel();
    }
}

// Whether draw_span draws a span of exactly four pixels as one block of the four-pixel path
// (four_pixel_lane_blocks), set up by the general rule for the constant width 4: with no branch
// on its width (the constant widths' jump) or on its pixels' depths. The depth-tested direct
// gouraud lanes on solid faces through the row tables, with the vector paths allowed
// (four_pixel_spans: SSE2, and not the scalar reference).
template <class K>
constexpr bool four_pixel_span_blocks =
    K::four_pixel_spans && K::short_spans == short_span_rule::from_edges && !K::pattern::patterned &&
    std::is_same_v<typename K::address, row_table_address<uint32_t, true>> &&
    std::is_same_v<typename K::depth, depth_test_16> && std::is_same_v<typename K::shade, gouraud_direct_lanes>;

// The pixels [l, l + n) of the span [l, l + full) of one row, 0 <= l < l + n <= width; n is
// less than full where the buffer's right side cuts the span (only points outside the buffer
// make one), whose values are still stepped over its whole width.
template <class K>
[[gnu::always_inline]] inline void draw_span(triangle_target const& t, typename K::address::row const& row,
                                             int32_t buffer_row, uint32_t l, uint32_t n, uint32_t full,
                                             kernel_edge<K> const& le, kernel_edge<K> const& re,
                                             typename K::shade::triangle const& tri) {
    using A = typename K::address;
    using D = typename K::depth;
    using S = typename K::shade;
    using P = typename K::pattern;
    typename A::cursor c = A::at(row, l);
    if constexpr (S::constant && !D::enabled && !P::patterned) {
        A::fill(c, n, S::color({}, tri, c.color_pointer(), buffer_row));
        return;
    } else {
        if constexpr (K::short_spans == short_span_rule::from_edges) {
            // (with four-pixel blocks, one test leaves the longer spans to the paths below)
            constexpr uint32_t short_maximum = four_pixel_span_blocks<K> ? 4 : 2;
            if (full <= short_maximum) {
                if (full <= 2) {
                    typename P::span ps{};
                    if (n == 2) {
                        typename A::cursor c2 = c;
                        c2.next();
                        put_pixel<K>(t, c2, D::second(le.depth, re.depth), S::second(le.shade, re.shade), ps, tri,
                                     buffer_row);
                    }
                    put_pixel<K>(t, c, D::first(le.depth), S::first(le.shade), ps, tri, buffer_row);
                    return;
                }
#if KVRV_SSE2_SPANS
                if constexpr (four_pixel_span_blocks<K>) {
                    // (its four entries lie in the row: l + n <= width)
                    if (n == 4 && full == 4) {
                        constexpr std::integral_constant<uint32_t, 4> four{};
                        typename D::span ds = D::general(le.depth, re.depth, four);
                        typename S::span ss = S::general(le.shade, re.shade, four);
                        four_pixel_lane_blocks<true, span_color::gouraud>(c.color, c.depth, four, ds, ss);
                        return;
                    }
                }
#endif
            }
        }
        if constexpr (K::four_pixel_spans) {
            // Below the four-pixel path's minimum the width is made a constant, one instance per
            // width: the steps' divisions by it become the compiler's exact multiplications and
            // the pixel loop unrolls.
            auto constant = [&](auto width) __attribute__((always_inline)) {
                draw_general_span<K>(t, c, l, width, width, le, re, tri, buffer_row);
            };
            // (with four-pixel blocks no width 4 comes here: the range tested first keeps the
            // jump, which the compiler would otherwise turn into tests of the widths one by one)
            if (n == full && (!four_pixel_span_blocks<K> || n - 3 <= 4)) {
                switch (n) {
                case 3: return constant(std::integral_constant<uint32_t, 3>{});
                case 4: return constant(std::integral_constant<uint32_t, 4>{});
                case 5: return constant(std::integral_constant<uint32_t, 5>{});
                case 6: return constant(std::integral_constant<uint32_t, 6>{});
                case 7: return constant(std::integral_constant<uint32_t, 7>{});
                default: break;
                }
            }
        }
        draw_general_span<K>(t, c, l, full, n, le, re, tri, buffer_row);
    }
}

// The span [xl, xr) of one row that starts left of column 0 (xl < 0 < xr, the edges' integer
// parts read signed; only points outside the buffer make one): its pixels from column 0 up to
// xr or the buffer's right side, with the values they have in the whole span.
template <class K>
[[gnu::noinline, gnu::cold]] void draw_span_past_left(triangle_target const& t, typename K::address::row const& row,
                                                      int32_t buffer_row, int32_t xl, int32_t xr,
                                                      kernel_edge<K> const& le, kernel_edge<K> const& re,
                                                      typename K::shade::triangle const& tri) {
    using A = typename K::address;
    using D = typename K::depth;
    using S = typename K::shade;
    using P = typename K::pattern;
    typename A::cursor c = A::at(row, 0);
    uint32_t const full = uint32_t(xr - xl);
    uint32_t const n = std::min(uint32_t(xr), uint32_t(t.width));
    if constexpr (S::constant && !D::enabled && !P::patterned) {
        A::fill(c, n, S::color({}, tri, c.color_pointer(), buffer_row));
    } else {
        if constexpr (K::short_spans == short_span_rule::from_edges) {
            if (full <= 2) {  // [-1, 1): its second pixel, at column 0
                put_pixel<K>(t, c, D::second(le.depth, re.depth), S::second(le.shade, re.shade), typename P::span{}, tri,
                             buffer_row);
                return;
            }
        }
        draw_general_span<K>(t, c, 0, full, n, le, re, tri, buffer_row, uint32_t(-xl));
    }
}

// An edge's x and 16-bit depth as one 64-bit word, x in the high half, so that a row steps both
// with one addition and the row loop holds two words per edge where it held four. Exact: the
// word is x * 2^32 + z and its step x_step * 2^32 + z_step (z_step signed), so a step gives
// (x + x_step) * 2^32 + (z + z_step), which splits back into the same halves as long as every
// z the edge takes lies in 0 to 2^32. It does: vertex depths lie in 0..65535, the edge starts
// at a vertex's z * 2^15 + 2^14 and steps no more rows than it has, by a step truncated toward
// zero (or exact), so it stays between its two ends, below 2^31. x wraps in the high half as it
// does in 32 bits. Serves the depth-tested kernels inside the buffer; Pack false leaves the
// edges stepping field by field.
// Packed, the words are set up with the edge (kernel_edge::init given them) and kept beside it
// in its strip corner, so that an edge shared by two triangles is packed once.
template <bool Pack>
struct row_edge_word_fields {
    uint64_t word = 0, step = 0;
};
template <>
struct row_edge_word_fields<false> {};

template <class K, bool Pack>
struct row_edge_words : row_edge_word_fields<Pack> {
    row_edge_words() = default;
    // the words of an edge's x and depth steppers
    row_edge_words(stepper x, stepper z) {
        if constexpr (Pack) {
            this->word = (uint64_t(uint32_t(x.value)) << 32) | uint32_t(z.value);
            this->step = (uint64_t(uint32_t(x.step)) << 32) + uint64_t(int64_t(z.step));
        }
    }
    // The integer part of e's x (in the word, when packed).
    [[gnu::always_inline]] uint32_t x_integer(kernel_edge<K> const& e) const {
        if constexpr (Pack) {
            return uint32_t(this->word >> 48);
        } else {
            return fixed_integer_part(e.x.value);
        }
    }
    // e's depth as it stands in the word, for the row's span
    [[gnu::always_inline]] void depth_to_edge(kernel_edge<K>& e) const {
        if constexpr (Pack) e.depth.z.value = int32_t(uint32_t(this->word));
    }
    // e's x (in the word, when packed)
    [[gnu::always_inline]] int32_t x_value(kernel_edge<K> const& e) const {
        if constexpr (Pack) {
            return int32_t(uint32_t(this->word >> 32));
        } else {
            return e.x.value;
        }
    }
    [[gnu::always_inline]] void step_edge(kernel_edge<K>& e) {
        if constexpr (Pack) {
            this->word += this->step;
            e.shade.step();
        } else {
            e.step();
        }
    }
};

template <class K>
constexpr bool packs_x_and_depth = std::is_same_v<typename K::depth::edge, depth_test_16::edge>;

// Whether the walk steps the edges as row words (Inside as for fill_triangle_with_edges).
template <class K, bool Inside>
constexpr bool packs_rows = Inside && packs_x_and_depth<K>;

}  // namespace kernel_detail

// An edge of a triangle set up from its upper vertex over its rows. An edge between vertices
// of equal y (no rows) is left as it is: no row reads it. It depends on its two vertices only,
// so two triangles of a strip that share two points share the edge.
template <class K>
[[gnu::always_inline]] inline void init_edge_between(kernel_edge<K>& e, kernel_vertex<K> const& p,
                                                     kernel_vertex<K> const& q) {
    int64_t const rows = int64_t(q.y) - p.y;
    if (rows > 0) {
        if (rows <= INT32_MAX) e.init(p, q, int32_t(rows));
    } else if (rows < 0) {
        if (rows >= -int64_t(INT32_MAX)) e.init(q, p, int32_t(-rows));
    }
}

// init_edge_between for vertices of a strip that strip_inside_buffer accepts (x and y
// differences below 2^15), rows being q.y - p.y; words as kernel_edge::init takes them. The
// caller reads the rows of all three edges before setting up any: the vertices' y read again
// after an edge is written would be loaded again, the compiler not knowing that the edge
// leaves them alone.
template <class K, class Words>
[[gnu::always_inline]] inline void init_inside_edge(kernel_edge<K>& e, kernel_vertex<K> const& p,
                                                    kernel_vertex<K> const& q, int32_t rows, Words words) {
    if (rows > 0) {
        e.template init<true>(p, q, rows, words);
    } else if (rows < 0) {
        e.template init<true>(q, p, -rows, words);
    }
}

// Draws one triangle of a strip, given its vertices' y in strip order and its three edges: edge
// k joins the two vertices other than vertex k, set up by init_edge_between (init_inside_edge).
//
// Both halves are drawn by one row loop whose edges are local values (so that they stay in
// registers): it starts in the first half that has rows in the buffer and, at the middle row,
// keeps the long edge, takes the lower half's short edge and chooses left and right again.
// Inside: the caller knows that the vertices lie inside the buffer (buffer x 0 to width, rows 0
// to height, ends included), so that every row and span of the triangle does too (an edge's x
// runs from one vertex toward the other without passing it): no row or span is clamped.
// edges[k] is a pointer to edge k.
template <class K, bool Inside = false, class Edges>
[[gnu::always_inline]] inline void fill_triangle_with_edges(triangle_target const& t, int32_t y0, int32_t y1, int32_t y2,
                                                            Edges const& edges, typename K::shade::triangle const& tri) {
    using A = typename K::address;
    vertex_order const o = sort_by_y(y0, y1, y2);

    // Rows, in 32 bits inside the buffer (its rows lie within 0 to height < 2^15), in 64 bits
    // otherwise.
    using rows_t = std::conditional_t<Inside, int32_t, int64_t>;
    rows_t height = rows_t(o.bottom_y) - o.top_y;
    if (height <= 0 || (!Inside && height > INT32_MAX)) return;
    int32_t h = int32_t(height);
    int32_t h1 = int32_t(rows_t(o.middle_y) - o.top_y);

    // Rows of the triangle in buffer rows, and the part of them inside the buffer.
    rows_t row0 = rows_t(o.top_y) - t.origin_y;
    rows_t visible_begin = Inside ? row0 : std::max<rows_t>(row0, 0);
    rows_t visible_end = Inside ? row0 + h : std::min<rows_t>(row0 + h, t.height);
    if (!Inside && visible_begin >= visible_end) return;
    rows_t const mid_row = row0 + h1;

    // The long edge (top to bottom), the upper half's short edge (top to middle) and the lower
    // half's (middle to bottom). Packed, their x and depth stand in their row words (edges.words),
    // and left's and right's own depths are those copied in for each row's span.
    constexpr bool pack = kernel_detail::packs_rows<K, Inside>;
    using words = kernel_detail::row_edge_words<K, pack>;
    auto words_of = [&](int k) {
        if constexpr (pack) {
            return edges.words(k);
        } else {
            return words{};
        }
    };
    kernel_edge<K> const& long_edge = *edges[o.middle];
    kernel_edge<K> const& lower_edge = *edges[o.top];
    words const long_words = words_of(o.middle);
    kernel_edge<K> left, right;
    words left_words, right_words;
    bool long_left;
    // The row at which the loop turns to the lower half (the end when it starts there).
    int32_t half_end = int32_t(visible_end);
    if (h1 > 0 && (Inside || visible_begin < mid_row)) {
        long_left = long_edge_left_by_step(long_edge.x, edges[o.bottom]->x);
        // the sides chosen as edge numbers, and only then read: read first, the edges' values
        // would be exchanged between the sides' registers when the long edge is right
        int const left_k = long_left ? o.middle : o.bottom, right_k = long_left ? o.bottom : o.middle;
        left = *edges[left_k];
        right = *edges[right_k];
        left_words = words_of(left_k);
        right_words = words_of(right_k);
        if (int32_t skip = int32_t(visible_begin - row0)) {
            left.advance(skip);
            right.advance(skip);
        }
        // (inside the buffer the middle row is never below the end: it is the end or above)
        if (Inside || mid_row < visible_end) half_end = int32_t(mid_row);
    } else {
        // No row of the upper half in the buffer: the long edge moves to the middle row (inside
        // the buffer, h1 is 0 here: the walk starts at the top row).
        kernel_edge<K> long_at_middle = long_edge;
        if (!Inside && h1 > 0) long_at_middle.advance(h1);
        words const lower_words = words_of(o.top);
        long_left = !short_edge_left_by_x(stepper{lower_words.x_value(lower_edge), 0},
                                          stepper{long_words.x_value(long_at_middle), 0});
        left = long_left ? long_at_middle : lower_edge;
        right = long_left ? lower_edge : long_at_middle;
        left_words = long_left ? long_words : lower_words;
        right_words = long_left ? lower_words : long_words;
        if (int32_t skip = int32_t(visible_begin - mid_row); !Inside && skip) {
            left.advance(skip);
            right.advance(skip);
        }
    }

    int32_t y = int32_t(visible_begin);
    int32_t const end = int32_t(visible_end);
    uint32_t const width = uint32_t(t.width);
    typename A::row row = A::first_row(t, y);
    for (;;) {
        for (;;) {
            left_words.depth_to_edge(left);
            right_words.depth_to_edge(right);
            uint32_t const l = left_words.x_integer(left);
            uint32_t const xr = right_words.x_integer(right);
            uint32_t const r = Inside ? xr : std::min(xr, width);
            if (l < r) {
                kernel_detail::draw_span<K>(t, row, y, l, r - l, xr - l, left, right, tri);
            } else if constexpr (!Inside) {
                int32_t const xl = signed_integer_part(left.x.value), sr = signed_integer_part(right.x.value);
                if (xl < 0 && sr > 0) kernel_detail::draw_span_past_left<K>(t, row, y, xl, sr, left, right, tri);
            }
            if (++y == half_end) break;
            left_words.step_edge(left);
            right_words.step_edge(right);
            A::next_row(row);
        }
        if (y == end) return;
        // The middle row: the long edge goes on, the lower short edge comes in beside it (the
        // short edge is left when its x is below the long edge's).
        A::next_row(row);
        half_end = end;
        // (the lower edge's x alone decides; its other values are read where they go)
        stepper const lower_x{words_of(o.top).x_value(lower_edge), 0};
        if (long_left) {
            left_words.step_edge(left);
        } else {
            right_words.step_edge(right);
        }
        stepper const long_x{long_left ? left_words.x_value(left) : right_words.x_value(right), 0};
        if (short_edge_left_by_x(lower_x, long_x) == long_left) [[unlikely]] {
            // the long edge changes sides (only where the middle vertex lies on it or nearly)
            std::swap(left, right);
            std::swap(left_words, right_words);
            long_left = !long_left;
        }
        if (long_left) {
            right = lower_edge;
            right_words = words_of(o.top);
        } else {
            left = lower_edge;
            left_words = words_of(o.top);
        }
    }
}

// Draws one triangle (vertices in strip order), setting up its edges.
template <class K>
[[gnu::noinline]] void fill_triangle(triangle_target const& t, kernel_vertex<K> const& v0, kernel_vertex<K> const& v1,
                   kernel_vertex<K> const& v2, typename K::shade::triangle const& tri) {
    kernel_edge<K> e[3];
    init_edge_between(e[0], v1, v2);
    init_edge_between(e[1], v0, v2);
    init_edge_between(e[2], v0, v1);
    kernel_edge<K>* const edges[3] = {&e[0], &e[1], &e[2]};
    fill_triangle_with_edges<K>(t, v0.y, v1.y, v2.y, edges, tri);
}

// A vertex of a strip's triangle and the edge opposite it, kept together so that the slots
// rotate one pointer per vertex.
template <class K, bool Inside>
struct strip_corner {
    kernel_vertex<K> vertex;
    kernel_edge<K> opposite;
    // the edge's x and depth, packed when the walk steps them so
    [[no_unique_address]] kernel_detail::row_edge_words<K, kernel_detail::packs_rows<K, Inside>> words;
};

// A strip's last three vertices and the edges between them, in strip order: corner[0..2] hold
// the triangle's points i, i + 1, i + 2, each with the edge that joins the two others (edge(k),
// opposite vertex(k)). Moving on to triangle i + 1 rotates the slots by one: the edge of points
// i + 1 and i + 2, opposite point i, becomes the one opposite the new point i + 3.
template <class K, bool Inside>
struct strip_slots {
    strip_corner<K, Inside>* corner[3];
    kernel_vertex<K>& vertex(int k) const { return corner[k]->vertex; }
    kernel_edge<K>& edge(int k) const { return corner[k]->opposite; }
    // edges[k] and edges.words(k) as fill_triangle_with_edges takes them
    kernel_edge<K>* operator[](int k) const { return &corner[k]->opposite; }
    auto const& words(int k) const { return corner[k]->words; }
    // where edge k's set-up puts its row words: nowhere unless packed
    auto words_target(int k) const {
        if constexpr (kernel_detail::packs_rows<K, Inside>) {
            return &corner[k]->words;
        } else {
            return nullptr;
        }
    }
    void rotate() {
        strip_corner<K, Inside>* const c = corner[0];
        corner[0] = corner[1];
        corner[1] = corner[2];
        corner[2] = c;
    }
};

// What a strip's triangle walk is handed besides its corners: the shade's triangle or, where the
// shade's triangles carry nothing, the triangle's three points, from which the walk reads its
// rows (the vertices' y are the points' y). Read from the vertices, the third row would wait for
// the store of the vertex the caller has just set up to be forwarded, and every branch of the
// edge set-up and of the sort waits for the rows.
template <class K>
constexpr bool rows_from_points = std::is_empty_v<typename K::shade::triangle>;

template <class K>
using strip_triangle_input =
    std::conditional_t<rows_from_points<K>, ZT_DCI_Point const*, typename K::shade::triangle const&>;

// The shade's triangle of a strip_triangle_input.
template <class K>
typename K::shade::triangle const& shade_triangle_of(strip_triangle_input<K> input) {
    if constexpr (rows_from_points<K>) {
        static typename K::shade::triangle const nothing{};
        return nothing;
    } else {
        return input;
    }
}

// Draws the triangle of the slots' vertices, setting up its edges: the edge of its first two
// points, which it shares with the triangle before, only when that one did not (shared_ready
// false). Inside as for fill_triangle_with_edges. The slots come as their three corners, in
// registers, rather than by the address of the caller's slots, which would keep those in memory.
template <class K, bool Inside>
[[gnu::noinline]] void fill_strip_triangle(triangle_target const& t, strip_corner<K, Inside>* c0,
                                           strip_corner<K, Inside>* c1, strip_corner<K, Inside>* c2,
                                           bool shared_ready, strip_triangle_input<K> input) {
    strip_slots<K, Inside> const slots{{c0, c1, c2}};
    kernel_vertex<K> const &v0 = slots.vertex(0), &v1 = slots.vertex(1), &v2 = slots.vertex(2);
    typename K::shade::triangle const& tri = shade_triangle_of<K>(input);
    // (the rows read before any edge is set up: read after, they would be loaded again, the
    // compiler not knowing that the edges' stores leave them alone)
    int32_t y0, y1, y2;
    if constexpr (rows_from_points<K>) {
        y0 = input[0].y;
        y1 = input[1].y;
        y2 = input[2].y;
    } else {
        y0 = v0.y;
        y1 = v1.y;
        y2 = v2.y;
    }
    if constexpr (Inside) {
        if (!shared_ready) init_inside_edge(slots.edge(2), v0, v1, y1 - y0, slots.words_target(2));
        init_inside_edge(slots.edge(0), v1, v2, y2 - y1, slots.words_target(0));
        init_inside_edge(slots.edge(1), v0, v2, y2 - y0, slots.words_target(1));
    } else {
        if (!shared_ready) init_edge_between(slots.edge(2), v0, v1);
        init_edge_between(slots.edge(0), v1, v2);
        init_edge_between(slots.edge(1), v0, v2);
    }
    fill_triangle_with_edges<K, Inside>(t, y0, y1, y2, slots, tri);
}

// Whether every point of a strip lies inside the buffer: buffer x (device x minus the origin,
// wrapping, as the kernel vertices take it) 0 to width and buffer y (device y minus the origin)
// 0 to height, ends included. The differences are taken in 32 bits, wrapping: with origins
// below 2^30 in magnitude and sizes below 2^15, a wrapped y difference lies in 0 to height only
// when the exact one does (the exact one lies within 2^31 + 2^30 of 0); with larger ones the
// strip counts as outside and is clamped. (Sizes below 2^15 keep the triangles' x and y
// differences below 2^15, which their edge set-up takes for granted.)
inline bool strip_inside_buffer(triangle_target const& t, int32_t count, ZT_DCI_Point const* points) {
    constexpr int32_t limit = 1 << 30, size_limit = 1 << 15;
    if (uint32_t(t.origin_x) + limit >= 2u * limit || uint32_t(t.origin_y) + limit >= 2u * limit ||
        uint32_t(t.width) >= uint32_t(size_limit) || uint32_t(t.height) >= uint32_t(size_limit))
        return false;
    // z is not bounded: its bound is the largest value
    return points_within({t.origin_x, t.origin_y, uint32_t(t.width), uint32_t(t.height), UINT32_MAX}, count, points);
}

// The triangles of a strip, triangle i of the points i, i + 1, i + 2 (set_vertex(v, j) sets v
// to the kernel vertex of points[j]): drawn_here(i), asked once for each i in increasing order
// (it may carry what consecutive triangles share), says whether the kernel draws triangle i,
// which it does with the shade triangle shade_of(i). Consecutive triangles share the edge of
// two points, so that a triangle sets up two edges, not three.
template <class K, bool Inside, class SetVertex, class DrawnHere, class ShadeOf>
void fill_strip_triangles(triangle_target const& t, int32_t count, ZT_DCI_Point const* points, SetVertex set_vertex,
                          DrawnHere drawn_here, ShadeOf shade_of) {
    strip_corner<K, Inside> corners[3];
    strip_slots<K, Inside> slots{{&corners[0], &corners[1], &corners[2]}};
    set_vertex(corners[0].vertex, 0);
    set_vertex(corners[1].vertex, 1);
    bool shared_ready = false;  // the edge of the next triangle's first two points
    for (int32_t i = 0; i + 2 < count; ++i) {
        set_vertex(slots.vertex(2), i + 2);
        bool const drawn = drawn_here(i);
        if (drawn) {
            if constexpr (rows_from_points<K>) {
                fill_strip_triangle<K, Inside>(t, slots.corner[0], slots.corner[1], slots.corner[2], shared_ready,
                                               points + i);
            } else {
                fill_strip_triangle<K, Inside>(t, slots.corner[0], slots.corner[1], slots.corner[2], shared_ready,
                                               shade_of(i));
            }
        }
        shared_ready = drawn;
        slots.rotate();
    }
}

// Strips of this many points and more are tested for lying inside the buffer: the test costs
// about what the clamps of two small triangles cost.
constexpr int32_t unclamped_strip_minimum = 5;

// The strip of the points (count of them), with its triangles unclamped when it lies inside the
// buffer and the policies allow it.
template <class K, class SetVertex, class DrawnHere, class ShadeOf>
void fill_strip(triangle_target const& t, int32_t count, ZT_DCI_Point const* points, SetVertex set_vertex,
                DrawnHere drawn_here, ShadeOf shade_of) {
    if (count < 3) return;
    if constexpr (K::unclamped_strips) {
        if (count >= unclamped_strip_minimum && strip_inside_buffer(t, count, points))
            return fill_strip_triangles<K, true>(t, count, points, set_vertex, drawn_here, shade_of);
    }
    fill_strip_triangles<K, false>(t, count, points, set_vertex, drawn_here, shade_of);
}

// Near-flat rules of the gouraud families: which vertex pairs must be colors_close for a
// triangle to be drawn in its first vertex's colour.
enum class near_flat_rule : uint8_t {
    against_first,  // (first, second) and (first, third): direct strips without depth, all mapped strips
    pairwise,       // (first, second) and (second, third): direct depth strips, direct partial triangles
};

template <near_flat_rule Rule>
constexpr bool near_flat(ZT_RGB32 a, ZT_RGB32 b, ZT_RGB32 c) {
    if constexpr (Rule == near_flat_rule::against_first) {
        return colors_close(a, b) && colors_close(a, c);
    } else {
        return colors_close(a, b) && colors_close(b, c);
    }
}

// Whether a colorized or gouraud strip has its colours. Callers always pass them; a strip of
// either colour system handed a null colour array draws nothing (one test per call instead of
// a crash). The strips and the clip front end of both systems make this test.
constexpr bool strip_colors_given(ZT_RGB32 const* colors) { return colors != nullptr; }

// A colorized strip: triangle i has the points i, i + 1, i + 2 and the colour colors[i], or
// colors[0] for every triangle when single. color_of turns a colour into the shade's triangle.
template <class K, class ColorOf>
void fill_colorized_strip(triangle_target const& t, int32_t count, ZT_DCI_Point const* points,
                          ZT_RGB32 const* colors, bool single, ColorOf color_of) {
    if (!strip_colors_given(colors)) return;
    fill_strip<K>(
        t, count, points, [&](kernel_vertex<K>& v, int32_t j) { set_kernel_vertex<K>(v, t, points[j], {}); },
        [](int32_t) { return true; }, [&](int32_t i) { return color_of(single ? colors[0] : colors[i]); });
}

// The shade vertex of a colour; a shade whose vertices depend on what the strip's triangles
// share (the mapped channels scale by the colour cube's levels) takes that too.
template <class S>
typename S::vertex shade_vertex_of(typename S::triangle const& shared, ZT_RGB32 color) {
    if constexpr (requires { S::vertex_of(shared, color); }) {
        return S::vertex_of(shared, color);
    } else {
        return S::vertex_of(color);
    }
}

// A gouraud strip: triangle i has the points and colours i, i + 1, i + 2. A near-flat triangle
// (by Rule) is handed to flat(i), which draws it in colours[i]; the others are interpolated,
// each with the shade's triangle `shared`.
template <class K, near_flat_rule Rule, class Flat>
void fill_gouraud_strip(triangle_target const& t, int32_t count, ZT_DCI_Point const* points,
                        ZT_RGB32 const* colors, Flat flat, typename K::shade::triangle const& shared = {}) {
    using S = typename K::shade;
    if (!strip_colors_given(colors)) return;
    auto set_vertex = [&](kernel_vertex<K>& v, int32_t j) {
        set_kernel_vertex<K>(v, t, points[j], shade_vertex_of<S>(shared, colors[j]));
    };
    // Under the pairwise rule the first pair of triangle i + 1 is the second pair of triangle i:
    // each pair is compared once, in strip order (drawn_here is asked for i = 0, 1, ... in turn).
    bool first_pair_close = Rule == near_flat_rule::pairwise && count >= 3 && colors_close(colors[0], colors[1]);
    auto drawn_here = [&](int32_t i) {
        bool flat_triangle;
        if constexpr (Rule == near_flat_rule::pairwise) {
            bool const second_pair_close = colors_close(colors[i + 1], colors[i + 2]);
            flat_triangle = first_pair_close && second_pair_close;
            first_pair_close = second_pair_close;
        } else {
            flat_triangle = near_flat<Rule>(colors[i], colors[i + 1], colors[i + 2]);
        }
        if (!flat_triangle) return true;
        KVRV_DEBUG_COUNT("near_flat");
        flat(i);
        return false;
    };
    fill_strip<K>(t, count, points, set_vertex, drawn_here, [&](int32_t) -> typename S::triangle const& { return shared; });
}

// Calls f.template operator()<Pattern>() with the pattern policy of a fill: solid_face, or
// face_pattern_fill with the pattern's opaque flag; nothing for face_fill::nothing.
template <class F>
void with_face_fill(face_fill fill, face_pattern const& pattern, F&& f) {
    switch (fill) {
    case face_fill::solid:
        f.template operator()<solid_face>();
        break;
    case face_fill::patterned:
        if (pattern.opaque) {
            f.template operator()<face_pattern_fill<true>>();
        } else {
            f.template operator()<face_pattern_fill<false>>();
        }
        break;
    case face_fill::nothing:
        break;
    }
}

// The short-span rule of the unmasked strips: solid spans of one and two pixels take their
// values from the edges; patterned spans use the general rule at every width.
template <class Pattern>
constexpr short_span_rule solid_short_spans = Pattern::patterned ? short_span_rule::general : short_span_rule::from_edges;
