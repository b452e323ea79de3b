// The blend rule of the direct colour system.
#pragma once
#include <cstdint>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// One colour channel of destination d under source s at alpha a (0..255):
// (d * (255 - a) + s * a) / 255, truncated.
constexpr uint32_t blend_channel(uint32_t d, uint32_t s, uint32_t a) { return (d * (255 - a) + s * a) / 255; }

// Bytes 2, 1 and 0 of two colour words blended at alpha a (0..255) by blend_channel; byte 3 of
// the result is 0, for the caller's own byte-3 rule. At run time the three channels go through
// 16-bit lanes at once: each sum d (255 - a) + s a is at most 255 * 255, so it fits a lane, and
// for every such x, (x + 1 + (x >> 8)) >> 8 is x / 255 truncated (checked for all of them).
constexpr uint32_t blend_color_bytes(uint32_t destination, uint32_t source, uint32_t a) {
#if defined(__SSE2__)
    if (!std::is_constant_evaluated()) {
        __m128i const zero = _mm_setzero_si128();
        __m128i const d = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int32_t(destination)), zero);
        __m128i const s = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int32_t(source)), zero);
        __m128i x = _mm_add_epi16(_mm_mullo_epi16(d, _mm_set1_epi16(int16_t(255 - a))),
                                  _mm_mullo_epi16(s, _mm_set1_epi16(int16_t(a))));
        x = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8)), 8);
        return uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(x, x))) & 0x00FFFFFFu;
    }
#endif
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8)
        out |= blend_channel((destination >> shift) & 0xFF, (source >> shift) & 0xFF, a) << shift;
    return out;
}
