// Eight pixels at a time for the long solid spans of the four-pixel path, and 32-byte stores for
// long fills, on machines with AVX2 (raster/triangle_spans_sse2.h decides at run time). Every lane computes exactly what the
// kernel's scalar loop computes for its pixel: the same 32-bit wrapping sums, the same depth
// compare; a failing pixel gets its own colour and depth written back.
#include "raster/textured_spans_sse2.h"
#include "raster/triangle_spans_sse2.h"

#if KVRV_SSE2_SPANS
#include <immintrin.h>

namespace kernel_detail {

namespace {

// Lanes v, v + s, ..., v + 7s (wrapping) and the step 8s of a stepper.
struct lane_stepper_8 {
    __m256i value, increment;
};

// For value 10 and step 3 the lanes are 10, 13, 16 and so on up to 31, and the increment is 24,
// which takes lane 0 to 34, the value of the ninth pixel. Negative steps work the same way, since
// products, sums and the shift by 3 all wrap at 32 bits.
[[gnu::target("avx2")]] inline lane_stepper_8 lanes_of(stepper s) {
    __m256i const step = _mm256_set1_epi32(s.step);
    __m256i const k = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    // low 32 bits of the products: the wrapping sums v + k * s
    return {_mm256_add_epi32(_mm256_set1_epi32(s.value), _mm256_mullo_epi32(step, k)), _mm256_slli_epi32(step, 3)};
}

}  // namespace

namespace {

// The extensions the vector paths use, read once at load time; the CPU model is read first:
// static initializers may run before the runtime's own.
struct machine_extensions {
    bool avx2, bmi2;
};
machine_extensions read_machine_extensions() {
    __builtin_cpu_init();
    return {__builtin_cpu_supports("avx2") != 0, __builtin_cpu_supports("bmi2") != 0};
}
machine_extensions const machine = read_machine_extensions();

}  // namespace

// Both flags are set after machine, because initializers in one source file run in order of
// definition. An initializer elsewhere that ran earlier would read false. The functions below that
// carry the avx2 target may be called only where this flag is true; elsewhere their instructions
// fault.
bool const eight_pixel_spans_available = machine.avx2;
bool const machine_has_bmi2 = machine.bmi2;

namespace {

// d (255 - a) + s a divided by 255 in each 16-bit lane, as in blend_four.
[[gnu::target("avx2")]] inline __m256i blend_lanes(__m256i d, __m256i s, __m256i a) {
    // With all inputs at most 255 the two weights sum to 255, so x is at most 255 * 255 = 65025
    // and fits an unsigned 16-bit lane.
    __m256i const x = _mm256_add_epi16(_mm256_mullo_epi16(d, _mm256_sub_epi16(_mm256_set1_epi16(255), a)),
                                       _mm256_mullo_epi16(s, a));
    // The high half of the product with 0x8081, shifted right by 7, is x / 255 rounded down. For d
    // = 100, s = 200, a = 128, x is 38300, the high half is 19225 and the result is 150. The cast
    // to int16_t only passes the bit pattern; the multiply is unsigned.
    return _mm256_srli_epi16(_mm256_mulhi_epu16(x, _mm256_set1_epi16(int16_t(0x8081))), 7);
}

// blend_four of raster/triangle_spans_sse2.h for eight pixels (each 128-bit half unpacked and
// packed within itself, so the pixels keep their places).
[[gnu::target("avx2")]] inline __m256i blend_eight(__m256i destination, __m256i source, __m256i alpha) {
    __m256i const zero = _mm256_setzero_si256();
    // Alpha is one value of 0 to 255 per 32-bit lane. Interleaving pair with alpha gives each
    // pixel the four 16-bit weights a, a, a, 0, so the top byte has weight 0 and keeps the
    // destination's value.
    __m256i const pair = _mm256_or_si256(alpha, _mm256_slli_epi32(alpha, 16));
    __m256i const a_low = _mm256_unpacklo_epi32(pair, alpha), a_high = _mm256_unpackhi_epi32(pair, alpha);
    return _mm256_packus_epi16(
        blend_lanes(_mm256_unpacklo_epi8(destination, zero), _mm256_unpacklo_epi8(source, zero), a_low),
        blend_lanes(_mm256_unpackhi_epi8(destination, zero), _mm256_unpackhi_epi8(source, zero), a_high));
}

// Handles only whole blocks and returns the pixels done, leaving the rest to the caller: n = 21
// gives two blocks and returns 16, with 5 pixels left. The steppers are taken by value, so the
// caller's own do not advance and must be moved on by the returned count.
template <bool WithDepth, span_color Color>
[[gnu::target("avx2")]] uint32_t eight_pixel_blocks(uint32_t* color, uint16_t* depth, uint32_t n, span_steppers s,
                                                    span_constants k) {
    uint32_t const blocks = n / 8;
    lane_stepper_8 zl{}, l2{}, l1{}, l0{}, la{};
    if constexpr (WithDepth) zl = lanes_of(s.z);
    if constexpr (interpolated(Color)) {
        l2 = lanes_of(s.c2);
        l1 = lanes_of(s.c1);
        l0 = lanes_of(s.c0);
    }
    if constexpr (Color == span_color::blended_gouraud) la = lanes_of(s.alpha);
    __m256i const byte3 = _mm256_set1_epi32(int32_t(0xFF000000u));
    __m256i const byte2 = _mm256_set1_epi32(0x00FF0000);
    __m256i const byte1 = _mm256_set1_epi32(0x0000FF00);
    __m256i const byte0 = _mm256_set1_epi32(0x000000FF);
    __m256i const constant = _mm256_set1_epi32(int32_t(k.word));
    __m256i const constant_alpha = _mm256_set1_epi32(int32_t(k.alpha));
    __m256i const sign32 = _mm256_set1_epi32(int32_t(0x80000000u));
    __m128i const bias16 = _mm_set1_epi16(int16_t(0x8000));
    for (uint32_t b = 0; b < blocks; ++b, color += 8) {
        __m256i value = constant;
        if constexpr (interpolated(Color)) {
            // Each channel is bits 16 to 23 of its stepper, moved to its byte of the pixel.
            // Steppers 0x00128000, 0x00345678 and 0x0056FFFF give 0x00123456. Higher bits are
            // masked off, not clamped.
            value = _mm256_or_si256(_mm256_and_si256(l2.value, byte2),
                                    _mm256_or_si256(_mm256_and_si256(_mm256_srli_epi32(l1.value, 8), byte1),
                                                    _mm256_and_si256(_mm256_srli_epi32(l0.value, 16), byte0)));
            // Opaque pixels get 255 in the top byte. Blended ones do not need it, as blend_eight
            // ignores the source's top byte.
            if constexpr (!blended(Color)) value = _mm256_or_si256(value, byte3);
            l2.value = _mm256_add_epi32(l2.value, l2.increment);
            l1.value = _mm256_add_epi32(l1.value, l1.increment);
            l0.value = _mm256_add_epi32(l0.value, l0.increment);
        }
        __m256i old{};
        // The old pixels are read only where they can matter: as the blend's destination, or to be
        // put back where the depth test fails.
        if constexpr (WithDepth || blended(Color)) old = _mm256_loadu_si256(reinterpret_cast<__m256i const*>(color));
        if constexpr (blended(Color)) {
            __m256i a = constant_alpha;
            if constexpr (Color == span_color::blended_gouraud) {
                a = _mm256_and_si256(_mm256_srli_epi32(la.value, 16), byte0);
                la.value = _mm256_add_epi32(la.value, la.increment);
            }
            value = blend_eight(old, value, a);
        }
        if constexpr (WithDepth) {
            // As in the four-pixel path: depths as 16-bit lanes less 32768, one signed compare
            // for the failing pixels and one minimum for the depths kept.
            __m256i d = _mm256_srai_epi32(_mm256_xor_si256(_mm256_slli_epi32(zl.value, 1), sign32), 16);
            // The two 128-bit halves are packed together because the 256-bit pack works within
            // each half and would put the pixels out of order. The arithmetic shift has already
            // brought the values into the signed 16-bit range, so the pack does not saturate.
            __m128i d16 = _mm_packs_epi32(_mm256_castsi256_si128(d), _mm256_extracti128_si256(d, 1));
            __m128i stored = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<__m128i const*>(depth)), bias16);
            // The compare is strict, so a pixel at exactly the stored depth passes. Depth is bits
            // 15 to 30 of the stepper: 0x40000000 is depth 32768, which becomes 0 after the bias.
            __m128i fail16 = _mm_cmpgt_epi16(d16, stored);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(depth), _mm_xor_si128(_mm_min_epi16(d16, stored), bias16));
            // Sign extension widens each 16-bit all-ones or zero mask to a whole pixel, so a
            // failing pixel takes all four bytes from old.
            value = _mm256_blendv_epi8(value, old, _mm256_cvtepi16_epi32(fail16));
            depth += 8;
            zl.value = _mm256_add_epi32(zl.value, zl.increment);
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(color), value);
    }
    return blocks * 8;
}

template <bool WithDepth>
[[gnu::target("avx2")]] uint32_t eight_pixel_blocks_of(span_color kind, uint32_t* color, uint16_t* depth, uint32_t n,
                                                       span_steppers s, span_constants k) {
    // Turns the run-time kind into a template argument once per span, so the loop itself has no
    // branch on it.
    switch (kind) {
    case span_color::constant: return eight_pixel_blocks<WithDepth, span_color::constant>(color, depth, n, s, k);
    case span_color::gouraud: return eight_pixel_blocks<WithDepth, span_color::gouraud>(color, depth, n, s, k);
    case span_color::blended_constant:
        return eight_pixel_blocks<WithDepth, span_color::blended_constant>(color, depth, n, s, k);
    case span_color::blended_gouraud:
        return eight_pixel_blocks<WithDepth, span_color::blended_gouraud>(color, depth, n, s, k);
    }
    // A value outside the enumerators draws nothing and reports no pixels done.
    return 0;
}

[[gnu::target("avx2")]] inline void step_lanes(lane_stepper_8& l) { l.value = _mm256_add_epi32(l.value, l.increment); }

// Bits 16 to 23 of each channel lane, clamped at 0, times its texel byte t.
[[gnu::target("avx2")]] inline __m256i channel_product_byte(__m256i channel, __m256i t) {
    // The clamp must come before the multiply: a slightly negative channel has its high bits set,
    // and its product would otherwise yield an arbitrary byte.
    __m256i const clamped = _mm256_max_epi32(channel, _mm256_setzero_si256());
    // The byte is taken from the product, so the channel's fraction counts: 0x8000 times texel
    // byte 200 gives 100, and 0x10000 leaves the texel byte unchanged.
    return _mm256_and_si256(_mm256_srli_epi32(_mm256_mullo_epi32(clamped, t), 16), _mm256_set1_epi32(0xFF));
}

// Always tests and writes depth, so depth must point to n values. The array c is read only for
// modulating kinds: three channels, and a fourth for alpha when the kind also blends.
template <texel_span Kind>
[[gnu::target("avx2")]] uint32_t textured_eight_pixel_blocks(uint32_t* color, uint16_t* depth, uint32_t n, stepper z,
                                                             stepper u, stepper v, stepper const* c,
                                                             texel_lookup const& texels) {
    uint32_t const blocks = n / 8;
    lane_stepper_8 zl = lanes_of(z), ul = lanes_of(u), vl = lanes_of(v), c2{}, c1{}, c0{}, c3{};
    if constexpr (modulates(Kind)) {
        c2 = lanes_of(c[0]);
        c1 = lanes_of(c[1]);
        c0 = lanes_of(c[2]);
        if constexpr (blends(Kind)) c3 = lanes_of(c[3]);
    }
    __m256i const u_outside = _mm256_set1_epi32(texels.u_outside), v_outside = _mm256_set1_epi32(texels.v_outside);
    __m256i const width_mask = _mm256_set1_epi32(texels.width_mask);
    __m256i const height_mask = _mm256_set1_epi32(texels.height_mask);
    __m256i const zero = _mm256_setzero_si256();
    __m256i const byte0 = _mm256_set1_epi32(0xFF);
    __m256i const byte3 = _mm256_set1_epi32(int32_t(0xFF000000u));
    __m256i const sign32 = _mm256_set1_epi32(int32_t(0x80000000u));
    __m128i const bias16 = _mm_set1_epi16(int16_t(0x8000));
    for (uint32_t b = 0; b < blocks; ++b, color += 8, depth += 8) {
        // The shift is logical, so a negative coordinate becomes a large index with its upper bits
        // set, which the outside masks can then catch. An outside mask of 0 accepts every
        // coordinate on that axis.
        __m256i const iu = _mm256_srli_epi32(ul.value, 16), iv = _mm256_srli_epi32(vl.value, 16);
        __m256i const inside = _mm256_cmpeq_epi32(
            _mm256_or_si256(_mm256_and_si256(iu, u_outside), _mm256_and_si256(iv, v_outside)), zero);
        alignas(32) int32_t column[8], row[8];
        // All eight texels are fetched, even for pixels that are outside, so the masks must keep
        // each index within the texture.
        _mm256_store_si256(reinterpret_cast<__m256i*>(column), _mm256_and_si256(iu, width_mask));
        // Rows are counted from the far end: with height_mask 63, iv = 5 reads row 58 and iv = 65
        // wraps to row 62.
        _mm256_store_si256(reinterpret_cast<__m256i*>(row), _mm256_sub_epi32(height_mask, _mm256_and_si256(iv, height_mask)));
        auto texel = [&](int i) { return int32_t(reinterpret_cast<uint32_t const*>(texels.rows[row[i]])[column[i]]); };
        __m256i value = _mm256_setr_epi32(texel(0), texel(1), texel(2), texel(3), texel(4), texel(5), texel(6), texel(7));
        __m256i alpha{};
        // Alpha must be saved here, since modulation rebuilds value with 255 in its top byte.
        if constexpr (blends(Kind)) alpha = _mm256_srli_epi32(value, 24);
        if constexpr (modulates(Kind)) {
            __m256i const b2 = channel_product_byte(c2.value, _mm256_and_si256(_mm256_srli_epi32(value, 16), byte0));
            __m256i const b1 = channel_product_byte(c1.value, _mm256_and_si256(_mm256_srli_epi32(value, 8), byte0));
            __m256i const b0 = channel_product_byte(c0.value, _mm256_and_si256(value, byte0));
            value = _mm256_or_si256(_mm256_or_si256(byte3, _mm256_slli_epi32(b2, 16)),
                                    _mm256_or_si256(_mm256_slli_epi32(b1, 8), b0));
            step_lanes(c2);
            step_lanes(c1);
            step_lanes(c0);
            if constexpr (blends(Kind)) {
                alpha = channel_product_byte(c3.value, alpha);
                step_lanes(c3);
            }
        }
        __m256i const old = _mm256_loadu_si256(reinterpret_cast<__m256i const*>(color));
        __m256i written = inside;
        if constexpr (blends(Kind)) {
            // as in the four-pixel path
            value = _mm256_or_si256(blend_eight(old, value, alpha), byte3);
            // A pixel with alpha 0 counts as not written, so it changes neither colour nor depth
            // and cannot hide what is later drawn behind it.
            written = _mm256_andnot_si256(_mm256_cmpeq_epi32(alpha, zero), inside);
        }
        // As in the four-pixel path: a pixel writes when inside and not behind the stored depth.
        __m256i d = _mm256_srai_epi32(_mm256_xor_si256(_mm256_slli_epi32(zl.value, 1), sign32), 16);
        __m128i const d16 = _mm_packs_epi32(_mm256_castsi256_si128(d), _mm256_extracti128_si256(d, 1));
        __m128i const stored_word = _mm_loadu_si128(reinterpret_cast<__m128i const*>(depth));
        __m128i const stored = _mm_xor_si128(stored_word, bias16);
        __m128i const written16 =
            _mm_packs_epi32(_mm256_castsi256_si128(written), _mm256_extracti128_si256(written, 1));
        // The depth failures are removed from the pixels that are inside and, when blending, not
        // fully transparent.
        __m128i const write16 = _mm_andnot_si128(_mm_cmpgt_epi16(d16, stored), written16);
        // A plain minimum would not do here as it does for untextured spans: a pixel can pass the
        // depth test and still be outside or transparent, and its stored depth must then stay.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(depth),
                         _mm_blendv_epi8(stored_word, _mm_xor_si128(d16, bias16), write16));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(color),
                            _mm256_blendv_epi8(old, value, _mm256_cvtepi16_epi32(write16)));
        // The steppers move on for every block, whether or not any of its pixels were written.
        step_lanes(zl);
        step_lanes(ul);
        step_lanes(vl);
    }
    return blocks * 8;
}

}  // namespace

// Like the untextured span, this returns a multiple of 8 and leaves the remaining pixels to the
// caller.
[[gnu::target("avx2")]] uint32_t textured_eight_pixel_span(texel_span kind, uint32_t* color, uint16_t* depth, uint32_t n,
                                                           stepper z, stepper u, stepper v, stepper const* c,
                                                           texel_lookup const& texels) {
    switch (kind) {
    case texel_span::replace: return textured_eight_pixel_blocks<texel_span::replace>(color, depth, n, z, u, v, c, texels);
    case texel_span::modulated:
        return textured_eight_pixel_blocks<texel_span::modulated>(color, depth, n, z, u, v, c, texels);
    case texel_span::blended_replace:
        return textured_eight_pixel_blocks<texel_span::blended_replace>(color, depth, n, z, u, v, c, texels);
    case texel_span::blended_modulated:
        return textured_eight_pixel_blocks<texel_span::blended_modulated>(color, depth, n, z, u, v, c, texels);
    }
    return 0;
}

// Needs n of at least 8, or the second store would begin before p. The two unaligned stores cover
// both ends, and the aligned loops fill what lies between; overlaps are harmless because every
// store writes the same value.
[[gnu::target("avx2")]] void fill_words_wide(uint32_t* p, uint32_t n, uint32_t value) {
    __m256i const v = _mm256_set1_epi32(int32_t(value));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + n - 8), v);
    // From the first 32-byte boundary past p (p is word aligned) to the last one before the end.
    uint32_t k = uint32_t((32 - (reinterpret_cast<uintptr_t>(p) & 31)) & 31) / 4;
    // If p is 4 bytes past a boundary and n is 50, k starts at 7. This loop writes words 7 to 38
    // and the next one 39 to 46; words 0 to 6 and 47 to 49 come from the two end stores.
    for (; k + 32 <= n; k += 32) {
        _mm256_store_si256(reinterpret_cast<__m256i*>(p + k), v);
        _mm256_store_si256(reinterpret_cast<__m256i*>(p + k + 8), v);
        _mm256_store_si256(reinterpret_cast<__m256i*>(p + k + 16), v);
        _mm256_store_si256(reinterpret_cast<__m256i*>(p + k + 24), v);
    }
    for (; k + 8 <= n; k += 8) _mm256_store_si256(reinterpret_cast<__m256i*>(p + k), v);
}

// Without depth, neither the depth pointer nor the z stepper is used.
[[gnu::target("avx2")]] uint32_t eight_pixel_span(bool with_depth, span_color kind, uint32_t* color, uint16_t* depth,
                                                  uint32_t n, span_steppers s, span_constants k) {
    return with_depth ? eight_pixel_blocks_of<true>(kind, color, depth, n, s, k)
                      : eight_pixel_blocks_of<false>(kind, color, depth, n, s, k);
}

}  // namespace kernel_detail

#endif
