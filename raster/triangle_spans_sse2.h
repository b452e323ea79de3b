// Four (and, with AVX2, eight) pixels at a time for the commonest spans of the triangle kernel:
// solid 32-bit spans through the row tables, gouraud or constant colour, stored or blended by
// alpha, with or without the depth test. Every lane computes exactly what the kernel's scalar loop computes for its pixel
// (the same 32-bit wrapping sums, the same depth compare), so the paths write the same pixels;
// the scalar loop finishes the span and remains the reference the tests compare them with.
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

// What colour a vector span computes, named by the shade policy that draws it.
enum class span_color : uint8_t {
    constant,          // one word, stored whole
    gouraud,           // channels of bytes 2, 1, 0; byte 3 255
    blended_constant,  // one word's bytes 2, 1, 0 blended at its alpha; the buffer's byte 3 kept
    blended_gouraud,   // channels of bytes 2, 1, 0 blended at the alpha channel's; byte 3 kept
};
constexpr bool interpolated(span_color c) { return c == span_color::gouraud || c == span_color::blended_gouraud; }
constexpr bool blended(span_color c) { return c == span_color::blended_constant || c == span_color::blended_gouraud; }

// The constant colours: the word (constant and blended_constant) and its alpha (blended_constant).
struct span_constants {
    uint32_t word = 0, alpha = 0;
};

#if KVRV_SSE2_SPANS

// Lanes v, v + s, v + 2s, v + 3s (wrapping) and the step 4s of a stepper.
struct lane_stepper {
    __m128i value, increment;
    static lane_stepper of(int32_t v, int32_t s) {
        __m128i const step = _mm_set1_epi32(s);
        // (0, s, 2s, 3s) from the step shifted up one, two and three lanes
        __m128i const multiples = _mm_add_epi32(_mm_add_epi32(_mm_slli_si128(step, 4), _mm_slli_si128(step, 8)),
                                                _mm_slli_si128(step, 12));
        return {_mm_add_epi32(_mm_set1_epi32(v), multiples), _mm_slli_epi32(step, 2)};
    }
    void step() { value = _mm_add_epi32(value, increment); }
};

// Words of a fill from this many on take the eight-word stores of the AVX2 path, where the
// machine has it.
constexpr uint32_t wide_fill_minimum = 64;
// n >= 8 words of one value from p as fill_words_narrow does it with 32-byte stores (raster/
// triangle_spans_avx2.cpp; AVX2 machines only).
void fill_words_wide(uint32_t* p, uint32_t n, uint32_t value);

// Spans shorter than this stay on the scalar loop, where setting up the lanes costs more than
// it saves.
constexpr uint32_t four_pixel_span_minimum = 8;

// The eight-pixel path (raster/triangle_spans_avx2.cpp) takes spans from this width, on
// machines that have AVX2 (below it, setting up its lanes costs more than it saves); the
// scalar loop finishes them.
constexpr uint32_t eight_pixel_span_minimum = 32;
// Whether the machine has AVX2 (for the eight-pixel spans and the wide fills): read once at
// load time, and a plain load in the span code (a call there would make the kernel keep its
// vector registers in memory).
extern bool const eight_pixel_spans_available;
// Whether the machine has BMI2 (the polylines' walk compiled for AVX2 also shifts by sarx), read
// with eight_pixel_spans_available.
extern bool const machine_has_bmi2;

// The scalar states of a span, as the vector paths take them: depth, the channels of bytes
// 2, 1, 0 (interpolated colours) and the alpha channel (blended gouraud).
struct span_steppers {
    stepper z, c2, c1, c0, alpha;
};
// Draws the first n - n % 8 pixels of a span from `color` (and `depth`) with the steppers'
// start values and steps; returns the number of pixels drawn.
uint32_t eight_pixel_span(bool with_depth, span_color kind, uint32_t* color, uint16_t* depth, uint32_t n,
                          span_steppers s, span_constants k);

template <bool WithDepth, span_color Color, class DepthSpan, class ShadeSpan>
inline span_steppers steppers_of(DepthSpan const& ds, ShadeSpan const& ss) {
    span_steppers s{};
    if constexpr (WithDepth) s.z = ds.z;
    if constexpr (interpolated(Color)) s.c2 = ss.channel(0), s.c1 = ss.channel(1), s.c0 = ss.channel(2);
    if constexpr (Color == span_color::blended_gouraud) s.alpha = ss.alpha_channel();
    return s;
}

// Leaves the span's scalar states k pixels past the steppers s: the scalar loop goes on there.
template <bool WithDepth, span_color Color, class DepthSpan, class ShadeSpan>
inline void resume_after(DepthSpan& ds, ShadeSpan& ss, span_steppers s, uint32_t k) {
    if constexpr (WithDepth) {
        advance_stepper_rows(s.z, int32_t(k));
        ds.z.value = s.z.value;
    }
    if constexpr (interpolated(Color)) {
        advance_stepper_rows(s.c2, int32_t(k));
        advance_stepper_rows(s.c1, int32_t(k));
        advance_stepper_rows(s.c0, int32_t(k));
        if constexpr (Color == span_color::blended_gouraud) {
            advance_stepper_rows(s.alpha, int32_t(k));
            ss.set_channels(s.c2.value, s.c1.value, s.c0.value, s.alpha.value);
        } else {
            ss.set_channels(s.c2.value, s.c1.value, s.c0.value);
        }
    }
}

// d (255 - a) + s a divided by 255 in each 16-bit lane, for channels d and s and alphas a of 0
// to 255, as blend_four below divides it.
inline __m128i blend_lanes_16(__m128i d, __m128i s, __m128i a) {
    __m128i const x = _mm_add_epi16(_mm_mullo_epi16(d, _mm_sub_epi16(_mm_set1_epi16(255), a)), _mm_mullo_epi16(s, a));
    return _mm_srli_epi16(_mm_mulhi_epu16(x, _mm_set1_epi16(int16_t(0x8081))), 7);
}

// Two pixels of 16-bit channel lanes (bytes 0, 1, 2 and the alpha of each pixel in lanes 0 to 3
// and 4 to 7) blended over two destination pixels d unpacked the same way, each at its own
// alpha, as blend_four blends them: at alphas (a, a, a, 0), so that byte 3 keeps d's.
inline __m128i blend_by_own_alpha(__m128i d, __m128i s) {
    __m128i const a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
    return blend_lanes_16(d, s, _mm_and_si128(a, _mm_setr_epi16(-1, -1, -1, 0, -1, -1, -1, 0)));
}

// Bytes 2, 1 and 0 of four source words blended over four destination words at the alphas
// (0 to 255) in the lanes of `alpha`, by the direct blend rule, the destination's byte 3 kept.
// Each channel is d (255 - a) + s a in a 16-bit lane (at most 65025) divided by 255 as the high
// half of its product with 0x8081 shifted right by 7 (exact for every 16-bit value); byte 3
// goes through the same sum at alpha 0, which gives d back.
inline __m128i blend_four(__m128i destination, __m128i source, __m128i alpha) {
    __m128i const zero = _mm_setzero_si128();
    // (a, a, a, 0) in the 16-bit lanes of each pixel
    __m128i const pair = _mm_or_si128(alpha, _mm_slli_epi32(alpha, 16));
    __m128i const a_low = _mm_unpacklo_epi32(pair, alpha), a_high = _mm_unpackhi_epi32(pair, alpha);
    return _mm_packus_epi16(
        blend_lanes_16(_mm_unpacklo_epi8(destination, zero), _mm_unpacklo_epi8(source, zero), a_low),
        blend_lanes_16(_mm_unpackhi_epi8(destination, zero), _mm_unpackhi_epi8(source, zero), a_high));
}

// The depth test of four pixels: the 17.15 depths in z's lanes against the four stored at
// `depth`, which keeps the smaller of each pair; returns `value` where a pixel passes and `old`
// where it fails. Depths go as 16-bit lanes less 32768 (an order-kept map into the signed
// range), so one signed compare finds the failing pixels and one minimum the depths kept; the
// new depths are bits 15 to 30 of the accumulators, moved to the top half with their top bit
// flipped, then shifted down arithmetically and packed (exactly).
inline __m128i biased_depths_four(__m128i z) {
    __m128i const d = _mm_srai_epi32(_mm_xor_si128(_mm_slli_epi32(z, 1), _mm_set1_epi32(int32_t(0x80000000u))), 16);
    return _mm_packs_epi32(d, d);
}
inline __m128i biased_stored_four(uint16_t const* depth) {
    return _mm_xor_si128(_mm_loadl_epi64(reinterpret_cast<__m128i const*>(depth)), _mm_set1_epi16(int16_t(0x8000)));
}
inline __m128i depth_tested_four(__m128i z, uint16_t* depth, __m128i value, __m128i old) {
    __m128i const bias16 = _mm_set1_epi16(int16_t(0x8000));
    __m128i const d = biased_depths_four(z);
    __m128i const stored = biased_stored_four(depth);
    __m128i fail = _mm_cmpgt_epi16(d, stored);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(depth), _mm_xor_si128(_mm_min_epi16(d, stored), bias16));
    fail = _mm_unpacklo_epi16(fail, fail);
    return _mm_or_si128(_mm_andnot_si128(fail, value), _mm_and_si128(fail, old));
}

// Whether all four pixels of depth_tested_four fail: then it leaves both buffers as they are.
inline bool all_four_behind(__m128i z, uint16_t const* depth) {
    return (_mm_movemask_epi8(_mm_cmpgt_epi16(biased_depths_four(z), biased_stored_four(depth))) & 0xFF) == 0xFF;
}

// Stores a block of four pixels at color; with depth through depth_tested_four, the depth
// pointer and stepper then moved past the block.
template <bool WithDepth>
[[gnu::always_inline]] inline void store_four(uint32_t* color, uint16_t*& depth, lane_stepper& z, __m128i value,
                                              __m128i old) {
    if constexpr (WithDepth) {
        value = depth_tested_four(z.value, depth, value, old);
        depth += 4;
        z.step();
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(color), value);
}

// The four-pixel blocks of a span whose shade keeps its channels in the lanes of one register
// (lane k the channel of byte k: channel_lanes of raster/triangle_kernel.h): four registers
// hold the channels of four neighbouring pixels, value + j * increment for j = 0 to 3, and
// step by four increments; each pixel's bytes are bits 16 to 23 of its lanes, packed. No
// channel leaves its register, and the span's value after the blocks is the first register.
template <bool WithDepth, span_color Color, class DepthSpan, class ShadeSpan>
[[gnu::always_inline]] inline uint32_t four_pixel_lane_blocks(uint32_t* color, uint16_t* depth, uint32_t n,
                                                              DepthSpan& ds, ShadeSpan& ss) {
    uint32_t const blocks = n / 4;
    __m128i p0 = ss.value;
    __m128i p1 = _mm_add_epi32(p0, ss.increment), p2 = _mm_add_epi32(p1, ss.increment);
    __m128i p3 = _mm_add_epi32(p2, ss.increment);
    __m128i const increment4 = _mm_slli_epi32(ss.increment, 2);
    lane_stepper z{};
    if constexpr (WithDepth) z = lane_stepper::of(ds.z.value, ds.z.step);
    auto step_channels = [&] {
        p0 = _mm_add_epi32(p0, increment4);
        p1 = _mm_add_epi32(p1, increment4);
        p2 = _mm_add_epi32(p2, increment4);
        p3 = _mm_add_epi32(p3, increment4);
    };
    for (uint32_t b = 0; b < blocks; ++b, color += 4) {
        if constexpr (WithDepth && blended(Color)) {
            // A block wholly behind the stored depths is skipped, blend and all. Only in spans
            // of two blocks and more: in shorter ones the test costs more than it saves.
            if (blocks >= 2 && all_four_behind(z.value, depth)) {
                step_channels();
                depth += 4;
                z.step();
                continue;
            }
        }
        __m128i old{};
        if constexpr (WithDepth || blended(Color)) old = _mm_loadu_si128(reinterpret_cast<__m128i const*>(color));
        // Each pair of pixels' channels packed to 16-bit lanes: bits 16 to 23 of each lane
        // alone (byte values, as channel_lanes::bytes_of reads them), lane 3 of each pixel its
        // alpha (blended) or 255 (gouraud, byte 3).
        auto pair = [](__m128i a, __m128i b) { return _mm_packs_epi32(_mm_srli_epi32(a, 16), _mm_srli_epi32(b, 16)); };
        __m128i value;
        if constexpr (blended(Color)) {
            __m128i const zero = _mm_setzero_si128();
            value = _mm_packus_epi16(blend_by_own_alpha(_mm_unpacklo_epi8(old, zero), pair(p0, p1)),
                                     blend_by_own_alpha(_mm_unpackhi_epi8(old, zero), pair(p2, p3)));
        } else {
            value = _mm_packus_epi16(pair(p0, p1), pair(p2, p3));
        }
        step_channels();
        store_four<WithDepth>(color, depth, z, value, old);
    }
    uint32_t const done = blocks * 4;
    ss.value = p0;
    if constexpr (WithDepth) advance_stepper_rows(ds.z, int32_t(done));
    return done;
}

// Draws the first pixels of a span from `color` (and `depth`): n - n % 8 of them eight at a
// time when Wide, the span long enough and the machine able, else n - n % 4 four at a time;
// the caller's scalar states are advanced past them. Returns the number of pixels drawn.
template <bool Wide, bool WithDepth, span_color Color, class DepthSpan, class ShadeSpan>
[[gnu::always_inline]] inline uint32_t vector_span(uint32_t* color, uint16_t* depth, uint32_t n, DepthSpan& ds,
                                                   ShadeSpan& ss, span_constants k) {
    if (n < (blended(Color) ? 4u : four_pixel_span_minimum)) return 0;
    if constexpr (Wide) {
        // The steppers go by value, so that the span's states can stay in registers.
        if (n >= eight_pixel_span_minimum && eight_pixel_spans_available) {
            span_steppers const s = steppers_of<WithDepth, Color>(ds, ss);
            uint32_t const done = eight_pixel_span(WithDepth, Color, color, depth, n, s, k);
            resume_after<WithDepth, Color>(ds, ss, s, done);
            return done;
        }
    }
    if constexpr (interpolated(Color) && requires { ss.increment; }) {
        return four_pixel_lane_blocks<WithDepth, Color>(color, depth, n, ds, ss);
    }
    uint32_t const blocks = n / 4;
    span_steppers const s = steppers_of<WithDepth, Color>(ds, ss);
    lane_stepper z{}, c2{}, c1{}, c0{}, alpha{};
    if constexpr (WithDepth) z = lane_stepper::of(s.z.value, s.z.step);
    if constexpr (interpolated(Color)) {
        c2 = lane_stepper::of(s.c2.value, s.c2.step);
        c1 = lane_stepper::of(s.c1.value, s.c1.step);
        c0 = lane_stepper::of(s.c0.value, s.c0.step);
    }
    if constexpr (Color == span_color::blended_gouraud) alpha = lane_stepper::of(s.alpha.value, s.alpha.step);
    __m128i const byte3 = _mm_set1_epi32(int32_t(0xFF000000u));
    __m128i const byte2 = _mm_set1_epi32(0x00FF0000);
    __m128i const byte1 = _mm_set1_epi32(0x0000FF00);
    __m128i const byte0 = _mm_set1_epi32(0x000000FF);
    __m128i const constant = _mm_set1_epi32(int32_t(k.word));
    __m128i const constant_alpha = _mm_set1_epi32(int32_t(k.alpha));
    for (uint32_t b = 0; b < blocks; ++b, color += 4) {
        __m128i value = constant;
        if constexpr (interpolated(Color)) {
            value = _mm_or_si128(_mm_and_si128(c2.value, byte2),
                                 _mm_or_si128(_mm_and_si128(_mm_srli_epi32(c1.value, 8), byte1),
                                              _mm_and_si128(_mm_srli_epi32(c0.value, 16), byte0)));
            if constexpr (!blended(Color)) value = _mm_or_si128(value, byte3);
            c2.step();
            c1.step();
            c0.step();
        }
        __m128i old{};
        if constexpr (WithDepth || blended(Color)) old = _mm_loadu_si128(reinterpret_cast<__m128i const*>(color));
        if constexpr (blended(Color)) {
            __m128i a = constant_alpha;
            if constexpr (Color == span_color::blended_gouraud) {
                a = _mm_and_si128(_mm_srli_epi32(alpha.value, 16), byte0);
                alpha.step();
            }
            value = blend_four(old, value, a);
        }
        store_four<WithDepth>(color, depth, z, value, old);
    }
    uint32_t const done = blocks * 4;
    resume_after<WithDepth, Color>(ds, ss, s, done);
    return done;
}

#endif

}  // namespace kernel_detail

namespace kernel_detail {

#if KVRV_SSE2_SPANS
// n >= 8 words of one value from p with 16-byte stores at aligned addresses, and an unaligned
// store at each end, which may overlap the aligned ones: they store the same value.
inline void fill_words_narrow(uint32_t* p, uint32_t n, uint32_t value) {
    __m128i const v = _mm_set1_epi32(int32_t(value));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + n - 4), v);
    // From the first 16-byte boundary past p (p is word aligned) to the last one before the end.
    uint32_t k = uint32_t((16 - (reinterpret_cast<uintptr_t>(p) & 15)) & 15) / 4;
    for (; k + 16 <= n; k += 16) {
        _mm_store_si128(reinterpret_cast<__m128i*>(p + k), v);
        _mm_store_si128(reinterpret_cast<__m128i*>(p + k + 4), v);
        _mm_store_si128(reinterpret_cast<__m128i*>(p + k + 8), v);
        _mm_store_si128(reinterpret_cast<__m128i*>(p + k + 12), v);
    }
    for (; k + 4 <= n; k += 4) _mm_store_si128(reinterpret_cast<__m128i*>(p + k), v);
}
#endif

}  // namespace kernel_detail

// n words of one value from p: the solid fills of the colour buffer and the kernel's constant
// spans; runs of eight words and more by vector stores, long ones 32 bytes at a time where the
// machine has AVX2.
inline void fill_words(uint32_t* p, uint32_t n, uint32_t value) {
#if KVRV_SSE2_SPANS
    if (n >= 8) {
        if (n >= kernel_detail::wide_fill_minimum && kernel_detail::eight_pixel_spans_available) {
            kernel_detail::fill_words_wide(p, n, value);
        } else {
            kernel_detail::fill_words_narrow(p, n, value);
        }
        return;
    }
#endif
    for (uint32_t k = 0; k < n; ++k) p[k] = value;
}
