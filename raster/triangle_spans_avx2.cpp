// Eight pixels at a time for the long solid spans of the four-pixel path, on machines with AVX2
// (raster/triangle_spans_sse2.h decides at run time). Every lane computes exactly what the
// kernel's scalar loop computes for its pixel: the same 32-bit wrapping sums, the same depth
// compare; a failing pixel gets its own colour and depth written back.
#include "raster/triangle_spans_sse2.h"

#if KVRV_SSE2_SPANS
#include <immintrin.h>

namespace kernel_detail {

namespace {

// Lanes v, v + s, ..., v + 7s (wrapping) and the step 8s of a stepper.
struct lane_stepper_8 {
    __m256i value, increment;
};

[[gnu::target("avx2")]] inline lane_stepper_8 lanes_of(stepper s) {
    __m256i const step = _mm256_set1_epi32(s.step);
    __m256i const k = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    // low 32 bits of the products: the wrapping sums v + k * s
    return {_mm256_add_epi32(_mm256_set1_epi32(s.value), _mm256_mullo_epi32(step, k)), _mm256_slli_epi32(step, 3)};
}

}  // namespace

// The CPU model is read first: static initializers may run before the runtime's own.
bool const eight_pixel_spans_available = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}();

namespace {

template <bool WithDepth, bool Gouraud>
[[gnu::target("avx2")]] uint32_t eight_pixel_blocks(uint32_t* color, uint16_t* depth, uint32_t n, stepper z,
                                                    stepper c2, stepper c1, stepper c0, uint32_t word) {
    uint32_t const blocks = n / 8;
    lane_stepper_8 zl{}, l2{}, l1{}, l0{};
    if constexpr (WithDepth) zl = lanes_of(z);
    if constexpr (Gouraud) {
        l2 = lanes_of(c2);
        l1 = lanes_of(c1);
        l0 = lanes_of(c0);
    }
    __m256i const alpha = _mm256_set1_epi32(int32_t(0xFF000000u));
    __m256i const byte2 = _mm256_set1_epi32(0x00FF0000);
    __m256i const byte1 = _mm256_set1_epi32(0x0000FF00);
    __m256i const byte0 = _mm256_set1_epi32(0x000000FF);
    __m256i const constant = _mm256_set1_epi32(int32_t(word));
    __m256i const sign32 = _mm256_set1_epi32(int32_t(0x80000000u));
    __m128i const bias16 = _mm_set1_epi16(int16_t(0x8000));
    for (uint32_t b = 0; b < blocks; ++b, color += 8) {
        __m256i value = constant;
        if constexpr (Gouraud) {
            value = _mm256_or_si256(_mm256_or_si256(alpha, _mm256_and_si256(l2.value, byte2)),
                                    _mm256_or_si256(_mm256_and_si256(_mm256_srli_epi32(l1.value, 8), byte1),
                                                    _mm256_and_si256(_mm256_srli_epi32(l0.value, 16), byte0)));
            l2.value = _mm256_add_epi32(l2.value, l2.increment);
            l1.value = _mm256_add_epi32(l1.value, l1.increment);
            l0.value = _mm256_add_epi32(l0.value, l0.increment);
        }
        if constexpr (WithDepth) {
            // As in the four-pixel path: depths as 16-bit lanes less 32768, one signed compare
            // for the failing pixels and one minimum for the depths kept.
            __m256i d = _mm256_srai_epi32(_mm256_xor_si256(_mm256_slli_epi32(zl.value, 1), sign32), 16);
            __m128i d16 = _mm_packs_epi32(_mm256_castsi256_si128(d), _mm256_extracti128_si256(d, 1));
            __m128i stored = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<__m128i const*>(depth)), bias16);
            __m128i fail16 = _mm_cmpgt_epi16(d16, stored);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(depth), _mm_xor_si128(_mm_min_epi16(d16, stored), bias16));
            __m256i old = _mm256_loadu_si256(reinterpret_cast<__m256i const*>(color));
            value = _mm256_blendv_epi8(value, old, _mm256_cvtepi16_epi32(fail16));
            depth += 8;
            zl.value = _mm256_add_epi32(zl.value, zl.increment);
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(color), value);
    }
    return blocks * 8;
}

}  // namespace

[[gnu::target("avx2")]] void fill_words_wide(uint32_t* p, uint32_t n, uint32_t value) {
    __m256i const v = _mm256_set1_epi32(int32_t(value));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + n - 8), v);
    // From the first 32-byte boundary past p (p is word aligned) to the last one before the end.
    uint32_t k = uint32_t((32 - (reinterpret_cast<uintptr_t>(p) & 31)) & 31) / 4;
    for (; k + 32 <= n; k += 32) {
        _mm256_store_si256(reinterpret_cast<__m256i*>(p + k), v);
        _mm256_store_si256(reinterpret_cast<__m256i*>(p + k + 8), v);
        _mm256_store_si256(reinterpret_cast<__m256i*>(p + k + 16), v);
        _mm256_store_si256(reinterpret_cast<__m256i*>(p + k + 24), v);
    }
    for (; k + 8 <= n; k += 8) _mm256_store_si256(reinterpret_cast<__m256i*>(p + k), v);
}

[[gnu::target("avx2")]] uint32_t eight_pixel_span(bool with_depth, bool gouraud, uint32_t* color, uint16_t* depth,
                                                  uint32_t n, stepper z, stepper c2, stepper c1, stepper c0,
                                                  uint32_t word) {
    if (gouraud) {
        return with_depth ? eight_pixel_blocks<true, true>(color, depth, n, z, c2, c1, c0, word)
                          : eight_pixel_blocks<false, true>(color, depth, n, z, c2, c1, c0, word);
    }
    // constant colour without depth is a plain fill, which never comes here
    return with_depth ? eight_pixel_blocks<true, false>(color, depth, n, z, c2, c1, c0, word) : 0;
}

}  // namespace kernel_detail

#endif
