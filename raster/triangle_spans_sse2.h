// Four pixels at a time for the commonest spans of the triangle kernel: solid 32-bit spans
// through the row tables, gouraud or constant colour, with or without the depth test. Every
// lane computes exactly what the kernel's scalar loop computes for its pixel (the same 32-bit
// wrapping sums, the same depth compare), so the two paths write the same pixels; the scalar
// loop finishes the span and remains the reference the tests compare this path with.
#pragma once
#include <cstdint>
#include <type_traits>

#include "raster/steppers.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#define KVRV_SSE2_SPANS 1
#else
#define KVRV_SSE2_SPANS 0
#endif

namespace kernel_detail {

#if KVRV_SSE2_SPANS

// Lanes v, v + s, v + 2s, v + 3s (wrapping) and the step 4s of a stepper.
struct lane_stepper {
    __m128i value, increment;
    static lane_stepper of(int32_t v, int32_t s) {
        uint32_t u = uint32_t(v), d = uint32_t(s);
        return {_mm_set_epi32(int32_t(u + 3 * d), int32_t(u + 2 * d), int32_t(u + d), int32_t(u)),
                _mm_set1_epi32(int32_t(4 * d))};
    }
    void step() { value = _mm_add_epi32(value, increment); }
};

// Spans shorter than this stay on the scalar loop, where setting up the lanes costs more than
// it saves.
constexpr uint32_t four_pixel_span_minimum = 8;

// Draws the first n - n % 4 pixels of a span from `color` (and `depth`); the caller's scalar
// states are advanced past them. Returns the number of pixels drawn.
template <bool WithDepth, bool Gouraud, class DepthSpan, class ShadeSpan>
inline uint32_t sse2_span(uint32_t* color, uint16_t* depth, uint32_t n, DepthSpan& ds, ShadeSpan& ss, uint32_t word) {
    if (n < four_pixel_span_minimum) return 0;
    uint32_t blocks = n / 4;
    lane_stepper z{}, c2{}, c1{}, c0{};
    stepper s2{}, s1{}, s0{};
    if constexpr (WithDepth) z = lane_stepper::of(ds.z.value, ds.z.step);
    if constexpr (Gouraud) {
        s2 = ss.channel(0), s1 = ss.channel(1), s0 = ss.channel(2);
        c2 = lane_stepper::of(s2.value, s2.step);
        c1 = lane_stepper::of(s1.value, s1.step);
        c0 = lane_stepper::of(s0.value, s0.step);
    }
    __m128i const alpha = _mm_set1_epi32(int32_t(0xFF000000u));
    __m128i const byte2 = _mm_set1_epi32(0x00FF0000);
    __m128i const byte1 = _mm_set1_epi32(0x0000FF00);
    __m128i const byte0 = _mm_set1_epi32(0x000000FF);
    __m128i const constant = _mm_set1_epi32(int32_t(word));
    __m128i const sign32 = _mm_set1_epi32(int32_t(0x80000000u));
    __m128i const bias16 = _mm_set1_epi16(int16_t(0x8000));
    for (uint32_t b = 0; b < blocks; ++b, color += 4) {
        __m128i value = constant;
        if constexpr (Gouraud) {
            value = _mm_or_si128(_mm_or_si128(alpha, _mm_and_si128(c2.value, byte2)),
                                 _mm_or_si128(_mm_and_si128(_mm_srli_epi32(c1.value, 8), byte1),
                                              _mm_and_si128(_mm_srli_epi32(c0.value, 16), byte0)));
            c2.step();
            c1.step();
            c0.step();
        }
        if constexpr (WithDepth) {
            // Depths as 16-bit lanes less 32768 (an order-kept map into the signed range), so
            // one signed compare finds the failing pixels and one minimum the depths kept.
            // New depths are bits 15 to 30 of the accumulators: moved to the top half with
            // their top bit flipped, then shifted down arithmetically and packed (exactly).
            __m128i d = _mm_srai_epi32(_mm_xor_si128(_mm_slli_epi32(z.value, 1), sign32), 16);
            d = _mm_packs_epi32(d, d);
            __m128i stored = _mm_xor_si128(_mm_loadl_epi64(reinterpret_cast<__m128i const*>(depth)), bias16);
            __m128i fail = _mm_cmpgt_epi16(d, stored);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(depth), _mm_xor_si128(_mm_min_epi16(d, stored), bias16));
            fail = _mm_unpacklo_epi16(fail, fail);
            __m128i old = _mm_loadu_si128(reinterpret_cast<__m128i const*>(color));
            value = _mm_or_si128(_mm_andnot_si128(fail, value), _mm_and_si128(fail, old));
            depth += 4;
            z.step();
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(color), value);
    }
    uint32_t done = blocks * 4;
    if constexpr (WithDepth) advance_stepper_rows(ds.z, int32_t(done));
    if constexpr (Gouraud) {
        advance_stepper_rows(s2, int32_t(done));
        advance_stepper_rows(s1, int32_t(done));
        advance_stepper_rows(s0, int32_t(done));
        ss.set_channels(s2.value, s1.value, s0.value);
    }
    return done;
}

#endif

}  // namespace kernel_detail
