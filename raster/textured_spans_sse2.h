// Four (and, with AVX2, eight) textured pixels at a time for the solid spans of the textured direct strips and partial
// triangles (raster/textured_shades.h), through the depth buffer. Every lane computes what the
// scalar loop computes for its pixel: the same 16.16 texel coordinates and 17.15 depth (32-bit
// wrapping sums), the same outside test and texel, the same modulated channels, the same depth
// compare and blend; a pixel outside the image, hidden or of alpha 0 (blended) writes nothing,
// as there. The texel of a lane
// outside the image is read at its masked (in-image) place and not used.
#pragma once
#include <cstdint>

#include "raster/steppers.h"
#include "raster/triangle_spans_sse2.h"

namespace kernel_detail {

// What the vector textured span needs of a sampler (raster/texture_access.h).
struct texel_lookup {
    uint8_t* const* rows;  // the texture image's rows, first in memory first
    int32_t width_mask, height_mask;
    int32_t u_outside, v_outside;
};

// The colour of a textured pixel. Modulated: bytes 2, 1, 0 (and, blended, the alpha) are bits
// 16 to 23 of the channel, clamped at 0, times the texel byte; else the texel's bytes. Blended:
// bytes 2, 1, 0 are blended over the buffer at the alpha, byte 3 is 255, and a pixel of alpha 0
// writes nothing; else the colour is stored (replace: the texel word; modulated: byte 3 255).
enum class texel_span : uint8_t { replace, modulated, blended_replace, blended_modulated };
constexpr bool modulates(texel_span k) { return k == texel_span::modulated || k == texel_span::blended_modulated; }
constexpr bool blends(texel_span k) { return k == texel_span::blended_replace || k == texel_span::blended_modulated; }

#if KVRV_SSE2_SPANS

// The eight-pixel form of textured_four_pixel_span (raster/triangle_spans_avx2.cpp), for AVX2
// machines: draws the first n - n % 8 pixels and returns their number; the steppers are left as
// they were.
uint32_t textured_eight_pixel_span(texel_span kind, uint32_t* color, uint16_t* depth, uint32_t n, stepper z,
                                   stepper u, stepper v, stepper const* c, texel_lookup const& texels);

// Bits 16 to 23 of c x t in each 32-bit lane, for c >= 0 and t a byte: the product's bits from
// 16 up are c_high x t plus the high half of c_low x t, both formed in 16-bit lanes.
inline __m128i product_byte(__m128i c, __m128i t) {
    __m128i const high = _mm_srli_epi32(c, 16), low = _mm_and_si128(c, _mm_set1_epi32(0xFFFF));
    __m128i const sum = _mm_add_epi16(_mm_mullo_epi16(high, t), _mm_mulhi_epu16(low, t));
    return _mm_and_si128(sum, _mm_set1_epi32(0xFF));
}

// A channel clamped at 0 (a negative lane becomes 0).
inline __m128i clamped_at_zero(__m128i c) { return _mm_andnot_si128(_mm_srai_epi32(c, 31), c); }

// Draws the first pixels of a span from `color` and `depth` (n - n % 8 of them eight at a time
// when Wide, the span long enough and the machine able, else n - n % 4), from the span's depth z,
// texel coordinates u and v and, modulated, its channels c (bytes 2, 1, 0 and, blended, the
// alpha); moves every stepper
// past them and returns their number.
template <texel_span Kind, bool Wide>
inline uint32_t textured_four_pixel_span(uint32_t* color, uint16_t* depth, uint32_t n, stepper& z, stepper& u,
                                         stepper& v, stepper* c, texel_lookup const& texels) {
    auto advance = [&](uint32_t done) {
        advance_stepper_rows(z, int32_t(done));
        advance_stepper_rows(u, int32_t(done));
        advance_stepper_rows(v, int32_t(done));
        if constexpr (modulates(Kind))
            for (int k = 0; k < (blends(Kind) ? 4 : 3); ++k) advance_stepper_rows(c[k], int32_t(done));
        return done;
    };
    if (Wide && n >= eight_pixel_span_minimum && eight_pixel_spans_available)
        return advance(textured_eight_pixel_span(Kind, color, depth, n, z, u, v, c, texels));
    uint32_t const blocks = n / 4;
    lane_stepper zl = lane_stepper::of(z.value, z.step);
    lane_stepper ul = lane_stepper::of(u.value, u.step), vl = lane_stepper::of(v.value, v.step);
    lane_stepper c2{}, c1{}, c0{}, c3{};
    if constexpr (modulates(Kind)) {
        c2 = lane_stepper::of(c[0].value, c[0].step);
        c1 = lane_stepper::of(c[1].value, c[1].step);
        c0 = lane_stepper::of(c[2].value, c[2].step);
        if constexpr (blends(Kind)) c3 = lane_stepper::of(c[3].value, c[3].step);
    }
    __m128i const u_outside = _mm_set1_epi32(texels.u_outside), v_outside = _mm_set1_epi32(texels.v_outside);
    __m128i const width_mask = _mm_set1_epi32(texels.width_mask), height_mask = _mm_set1_epi32(texels.height_mask);
    __m128i const zero = _mm_setzero_si128();
    __m128i const byte0 = _mm_set1_epi32(0xFF);
    __m128i const byte3 = _mm_set1_epi32(int32_t(0xFF000000u));
    __m128i const sign32 = _mm_set1_epi32(int32_t(0x80000000u));
    __m128i const bias16 = _mm_set1_epi16(int16_t(0x8000));
    for (uint32_t b = 0; b < blocks; ++b, color += 4, depth += 4) {
        __m128i const iu = _mm_srli_epi32(ul.value, 16), iv = _mm_srli_epi32(vl.value, 16);
        __m128i const inside = _mm_cmpeq_epi32(
            _mm_or_si128(_mm_and_si128(iu, u_outside), _mm_and_si128(iv, v_outside)), zero);
        // One texel per lane, its row and column read back from memory.
        alignas(16) int32_t column[4], row[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(column), _mm_and_si128(iu, width_mask));
        _mm_store_si128(reinterpret_cast<__m128i*>(row), _mm_sub_epi32(height_mask, _mm_and_si128(iv, height_mask)));
        auto texel = [&](int i) { return reinterpret_cast<uint32_t const*>(texels.rows[row[i]])[column[i]]; };
        __m128i value = _mm_setr_epi32(int32_t(texel(0)), int32_t(texel(1)), int32_t(texel(2)), int32_t(texel(3)));
        __m128i alpha{};
        if constexpr (blends(Kind)) alpha = _mm_srli_epi32(value, 24);
        if constexpr (modulates(Kind)) {
            __m128i const b2 = product_byte(clamped_at_zero(c2.value), _mm_and_si128(_mm_srli_epi32(value, 16), byte0));
            __m128i const b1 = product_byte(clamped_at_zero(c1.value), _mm_and_si128(_mm_srli_epi32(value, 8), byte0));
            __m128i const b0 = product_byte(clamped_at_zero(c0.value), _mm_and_si128(value, byte0));
            value = _mm_or_si128(_mm_or_si128(byte3, _mm_slli_epi32(b2, 16)), _mm_or_si128(_mm_slli_epi32(b1, 8), b0));
            c2.step();
            c1.step();
            c0.step();
            if constexpr (blends(Kind)) {
                alpha = product_byte(clamped_at_zero(c3.value), alpha);
                c3.step();
            }
        }
        __m128i const old = _mm_loadu_si128(reinterpret_cast<__m128i const*>(color));
        __m128i written = inside;
        if constexpr (blends(Kind)) {
            // alpha 255 gives the source bytes themselves, alpha 0 writes nothing
            value = _mm_or_si128(blend_four(old, value, alpha), byte3);
            written = _mm_andnot_si128(_mm_cmpeq_epi32(alpha, zero), inside);
        }
        // Depths as in vector_span; a pixel writes when inside and not behind the stored depth.
        __m128i d = _mm_srai_epi32(_mm_xor_si128(_mm_slli_epi32(zl.value, 1), sign32), 16);
        d = _mm_packs_epi32(d, d);
        __m128i const stored_word = _mm_loadl_epi64(reinterpret_cast<__m128i const*>(depth));
        __m128i const stored = _mm_xor_si128(stored_word, bias16);
        __m128i const written16 = _mm_packs_epi32(written, written);
        __m128i const write16 = _mm_andnot_si128(_mm_cmpgt_epi16(d, stored), written16);
        __m128i const kept_depth = _mm_or_si128(_mm_and_si128(write16, _mm_xor_si128(d, bias16)),
                                                _mm_andnot_si128(write16, stored_word));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(depth), kept_depth);
        __m128i const write = _mm_unpacklo_epi16(write16, write16);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(color),
                         _mm_or_si128(_mm_and_si128(write, value), _mm_andnot_si128(write, old)));
        zl.step();
        ul.step();
        vl.step();
    }
    return advance(blocks * 4);
}

#endif

}  // namespace kernel_detail
