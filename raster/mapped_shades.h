// Shade policies of the mapped colour system for the triangle kernel: the colour of an 8-bit
// pixel as a colour-cube index. Every one of them reads the pixel's address and buffer row,
// which the kernel passes to color(): the dither column is the pixel's byte address & 7, the
// dither row the buffer row & 7, and the merge rule reads the index the pixel holds.
#pragma once
#include <cstdint>

#include "raster/color_cube.h"
#include "raster/triangle_kernel.h"

// A constant colour, dithered: the four cube candidates of the triangle's colour, one picked
// per pixel by its dither threshold. The colorized strips and the near-flat gouraud triangles.
struct dithered_cube_shade : no_interpolants {
    static constexpr bool constant = false;  // the index changes from pixel to pixel
    using triangle = cube_candidates;
    static uint8_t color(span const&, triangle const& t, uint8_t const* pixel, int32_t row) {
        return pick_cube_candidate(t, dither_threshold(row, pixel));
    }
};

// The face colour index through the merge rule of drawing mode 20: the index written depends
// on the index the pixel holds, looked up in the fill's merge table. The solid flat fills
// without depth.
struct merged_index_shade : no_interpolants {
    static constexpr bool constant = false;  // the written index depends on the pixel
    using triangle = merge_table*;
    static uint8_t color(span const&, triangle const& t, uint8_t const* pixel, int32_t) { return t->merged(*pixel); }
};

// Where the 16.16 channel values of a gouraud span are brought to the 8.16 form that the
// channel mapping reads (level in bits 16 to 23 of value + dither threshold).
enum class channel_span_rule : uint8_t {
    // The span's start and step are shifted right by 8 once per span (start logically, step
    // arithmetically), and the pixels step the shifted values: the strips without depth.
    shifted_once_per_span,
    // The span keeps full 16.16 accumulators, and each pixel's accumulator is shifted right by
    // 8 (logically): the strips with depth. Over long spans the two differ by the step's lost
    // low byte times the pixel's position.
    shifted_per_pixel,
};

// Gouraud colour of the mapped colour system. A vertex carries, for each of colour bytes 2, 1
// and 0, the channel value c * S (S the cube's level scale of that byte); edges step the values
// in 16.16 like x. A pixel's index is base + L2 * M2 + L1 * M1 + L0 modulo 256, L the bits 16 to
// 23 of the pixel's 8.16 channel value plus its dither threshold (one threshold for all three).
template <channel_span_rule Rule>
struct mapped_gouraud_shade {
    static constexpr bool constant = false;
    static constexpr channel_span_rule span_rule = Rule;
    template <class F>
    static void each_channel(F f) {
        gouraud_direct_shade::each_channel(f);
    }
    // What the pixels of a strip share: the cube's base and multipliers of bytes 2 and 1 (low
    // bytes) and the level scales of bytes 2, 1, 0.
    struct triangle {
        uint8_t base = 0;
        uint8_t multiplier[2] = {0, 0};
        int32_t scale[3] = {0, 0, 0};
    };
    static triangle triangle_of(ZT_Color_Cube const& cube) {
        triangle t;
        t.base = uint8_t(cube.base_index);
        t.multiplier[0] = uint8_t(cube.multiplier[0]);
        t.multiplier[1] = uint8_t(cube.multiplier[1]);
        each_channel([&](int k) { t.scale[k] = cube.highest_level[k]; });
        return t;
    }
    // Vertices, edges and spans carry three 16.16 channels like the direct gouraud shade's, and
    // edges step them by the same rule; only the vertex values and the span rules differ.
    using vertex = gouraud_direct_shade::vertex;  // channel values c * S of bytes 2, 1, 0
    using edge = gouraud_direct_shade::edge;
    // Per channel: the 8.16 value itself (shifted_once_per_span) or the 16.16 accumulator
    // (shifted_per_pixel), with its step.
    using span = gouraud_direct_shade::span;
    static vertex vertex_of(triangle const& t, ZT_RGB32 c) {
        return vertex{{wrap::mul(c.b2, t.scale[0]), wrap::mul(c.b1, t.scale[1]), wrap::mul(c.b0, t.scale[2])}};
    }
    // From the edges' integer parts: start at the left one plus a half, step (right - left) / n,
    // as the direct shade's spans do.
    template <class Count>
    static span general(edge const& l, edge const& r, Count n) {
        span s = gouraud_direct_shade::general(l, r, n);
        if constexpr (Rule == channel_span_rule::shifted_once_per_span) {
            each_channel([&](int k) { shift_step_pair(s.c[k], 8); });
        }
        return s;
    }
    // Solid spans of one pixel: the left edge's value shifted right by 8.
    static span first(edge const& l) {
        span s;
        each_channel([&](int k) { s.c[k] = stepper{from_value(wrap::shr_logical(l.c[k].value, 8)), 0}; });
        return s;
    }
    // The second pixel of a two-pixel solid span: both edges' values shifted right by 9 each,
    // then added (no carry between the halves is kept).
    static span second(edge const& l, edge const& r) {
        span s;
        each_channel([&](int k) {
            int32_t v = wrap::add(wrap::shr_logical(l.c[k].value, 9), wrap::shr_logical(r.c[k].value, 9));
            s.c[k] = stepper{from_value(v), 0};
        });
        return s;
    }
    // The 8.16 value of a span channel, and the span channel of an 8.16 value (below 2^24, so
    // that shifting it back up by 8 loses nothing).
    static int32_t value(stepper const& s) {
        if constexpr (Rule == channel_span_rule::shifted_per_pixel) {
            return wrap::shr_logical(s.value, 8);
        } else {
            return s.value;
        }
    }
    static int32_t from_value(int32_t v) {
        if constexpr (Rule == channel_span_rule::shifted_per_pixel) {
            return wrap::shl(v, 8);
        } else {
            return v;
        }
    }
    static uint8_t color(span const& s, triangle const& t, uint8_t const* pixel, int32_t row) {
        uint32_t d = dither_threshold(row, pixel);
        uint8_t level[3];
        each_channel([&](int k) { level[k] = uint8_t((uint32_t(value(s.c[k])) + d) >> 16); });
        return uint8_t(t.base + uint8_t(level[0] * t.multiplier[0]) + uint8_t(level[1] * t.multiplier[1]) + level[2]);
    }
};

#if KVRV_SSE2_SPANS
// The mapped gouraud shade with its three channels in one vector register, in the lanes of
// gouraud_direct_lanes (bytes 0, 1, 2), whose edges and general span rule it takes (its values
// scaled by the cube's levels, beyond bytes, so that each lane divides by the integer rule): every lane
// computes exactly what mapped_gouraud_shade<Rule> computes for its channel, and a pixel's index
// is the same base + L2 * M2 + L1 * M1 + L0 modulo 256.
template <channel_span_rule Rule>
struct mapped_gouraud_lanes {
    using lanes = channel_lanes<3, false>;
    static constexpr bool constant = false;
    static constexpr channel_span_rule span_rule = Rule;
    // The cube's base and level scales, and the weights of the levels as 16-bit lanes: 1 for
    // byte 0, the multipliers of bytes 1 and 2 (low bytes).
    struct triangle {
        uint8_t base = 0;
        int32_t scale[3] = {0, 0, 0};  // of bytes 2, 1, 0
        __m128i weights = _mm_setzero_si128();
    };
    static triangle triangle_of(ZT_Color_Cube const& cube) {
        typename mapped_gouraud_shade<Rule>::triangle const scalar = mapped_gouraud_shade<Rule>::triangle_of(cube);
        triangle t;
        t.base = scalar.base;
        for (int k = 0; k < 3; ++k) t.scale[k] = scalar.scale[k];
        t.weights = _mm_setr_epi16(1, scalar.multiplier[1], scalar.multiplier[0], 0, 0, 0, 0, 0);
        return t;
    }
    using vertex = lanes::vertex;
    using edge = lanes::edge;
    using span = lanes::span;
    static vertex vertex_of(triangle const& t, ZT_RGB32 c) {
        return vertex{
            _mm_setr_epi32(wrap::mul(c.b0, t.scale[2]), wrap::mul(c.b1, t.scale[1]), wrap::mul(c.b2, t.scale[0]), 0)};
    }
    template <class Count>
    static span general(edge const& l, edge const& r, Count n) {
        span s = lanes::general(l, r, n);
        if constexpr (Rule == channel_span_rule::shifted_once_per_span) {
            s.value = _mm_srli_epi32(s.value, 8);
            s.increment = _mm_srai_epi32(s.increment, 8);
        }
        return s;
    }
    // The 8.16 values of a span's lanes, and the span lanes of 8.16 values.
    static __m128i value(__m128i v) {
        if constexpr (Rule == channel_span_rule::shifted_per_pixel) {
            return _mm_srli_epi32(v, 8);
        } else {
            return v;
        }
    }
    static __m128i from_value(__m128i v) {
        if constexpr (Rule == channel_span_rule::shifted_per_pixel) {
            return _mm_slli_epi32(v, 8);
        } else {
            return v;
        }
    }
    static span first(edge const& l) { return span{from_value(_mm_srli_epi32(l.value, 8)), _mm_setzero_si128()}; }
    static span second(edge const& l, edge const& r) {
        __m128i const halves = _mm_add_epi32(_mm_srli_epi32(l.value, 9), _mm_srli_epi32(r.value, 9));
        return span{from_value(halves), _mm_setzero_si128()};
    }
    static uint8_t color(span const& s, triangle const& t, uint8_t const* pixel, int32_t row) {
        __m128i const d = _mm_set1_epi32(int32_t(dither_threshold(row, pixel)));
        __m128i levels = _mm_and_si128(_mm_srli_epi32(_mm_add_epi32(value(s.value), d), 16), _mm_set1_epi32(0xFF));
        // (L0 + L1 M1, L2 M2) from the levels as 16-bit lanes, then their sum
        __m128i sums = _mm_madd_epi16(_mm_packs_epi32(levels, levels), t.weights);
        sums = _mm_add_epi32(sums, _mm_srli_si128(sums, 4));
        return uint8_t(t.base + uint32_t(_mm_cvtsi128_si32(sums)));
    }
};
#else
template <channel_span_rule Rule>
using mapped_gouraud_lanes = mapped_gouraud_shade<Rule>;
#endif

using mapped_gouraud_no_depth_shade = mapped_gouraud_shade<channel_span_rule::shifted_once_per_span>;
using mapped_gouraud_depth_shade = mapped_gouraud_shade<channel_span_rule::shifted_per_pixel>;
