// Shade policies of the alpha-blended direct strips and partial triangles (raster/
// triangle_kernel.h): each mixes its colour into the pixel already in the colour buffer by the
// blend rule of raster/direct_blend.h, so color() reads the destination word that the kernel
// passes to it and returns the word to store.
//
// Byte 3 of the colour buffer is the difference between the families, and a named policy:
// - one-colour triangles: blend_opaque_rule::keep_byte3 blends every pixel at every alpha and
//   keeps the buffer's byte 3 (the blended strips); blend_opaque_rule::store_whole_word stores
//   the colour word whole at alpha 255 (byte 3 becomes 255), leaves the pixel at alpha 0 and
//   blends in between, keeping byte 3 (the blended partial triangles);
// - gouraud: the interpolated alpha 255 stores bytes 2, 1 and 0, alpha 0 leaves the pixel, any
//   other alpha blends; byte 3 of the buffer is kept in every family.
// Contrast pixels of a face pattern are stored whole by the kernel itself, unblended.
//
// Neither shade is `constant`: the stored word changes from pixel to pixel with the buffer,
// so the kernel never fills a span with one word.
#pragma once
#include <cstdint>

#include "raster/direct_blend.h"
#include "raster/partial_triangle.h"
#include "raster/triangle_kernel.h"

namespace blend_detail {

constexpr uint32_t byte3_mask = 0xFF000000u;

// Bytes 2, 1 and 0 of source blended over the destination at alpha a; the destination's byte 3.
constexpr uint32_t blend_keeping_byte3(uint32_t destination, uint32_t source, uint32_t a) {
    return blend_color_bytes(destination, source, a) | (destination & byte3_mask);
}

// The word a gouraud pixel of bytes 2, 1, 0 `source` (byte 3 clear) and alpha a stores over
// the destination: the destination itself at alpha 0, the source at 255, else the blend; the
// destination's byte 3 in every case. The blend itself gives both ends, without a branch:
// blend_channel(d, s, 0) is d * 255 / 255 = d and blend_channel(d, s, 255) is s * 255 / 255 = s.
constexpr uint32_t blend_gouraud_pixel(uint32_t destination, uint32_t source, uint32_t a) {
    return blend_keeping_byte3(destination, source, a);
}

}  // namespace blend_detail

enum class blend_opaque_rule : uint8_t {
    keep_byte3,        // every alpha blended, byte 3 of the buffer kept
    store_whole_word,  // alpha 255: the colour word stored whole; 0: untouched; else blended
};

// One colour per triangle, its alpha its byte 3.
template <blend_opaque_rule Opaque>
struct blended_word_shade : no_interpolants {
    static constexpr bool constant = false;
    static constexpr blend_opaque_rule opaque_rule = Opaque;
    static constexpr kernel_detail::span_color vector_color = kernel_detail::span_color::blended_constant;
    static constexpr bool stores_opaque_word = Opaque == blend_opaque_rule::store_whole_word;
    struct triangle {
        uint32_t word;   // the colour word, all four bytes
        uint32_t alpha;  // its byte 3
    };
    static kernel_detail::span_constants vector_constants(triangle const& t) { return {t.word, t.alpha}; }
    static triangle triangle_of(ZT_RGB32 color) { return {color.word(), color.b3}; }
    static uint32_t color(span const&, triangle const& t, uint32_t const* pixel, int32_t) {
        if constexpr (Opaque == blend_opaque_rule::store_whole_word) {
            if (t.alpha == 255) return t.word;
            if (t.alpha == 0) return *pixel;
        }
        return blend_detail::blend_keeping_byte3(*pixel, t.word, t.alpha);
    }
};

// Gouraud colour with alpha: the three channels of gouraud_direct_shade (bytes 2, 1, 0) and
// beside them a fourth 16.16 channel for byte 3, set up, stepped, started per span and read by
// the same rules (the one- and two-pixel spans included).
struct blended_gouraud_shade {
    using rgb = gouraud_direct_shade;
    static constexpr bool constant = false;
    static constexpr kernel_detail::span_color vector_color = kernel_detail::span_color::blended_gouraud;
    struct vertex {
        rgb::vertex c;
        int32_t alpha;
    };
    static vertex vertex_of(ZT_RGB32 color) { return vertex{rgb::vertex_of(color), color.b3}; }
    struct edge {
        rgb::edge c;
        stepper alpha;  // 16.16
        template <class Count>
        void init(vertex const& a, vertex const& b, Count rows) {
            c.init(a.c, b.c, rows);
            init_edge_step(alpha, a.alpha, b.alpha, int32_t(rows));
        }
        void step() {
            c.step();
            step_stepper(alpha);
        }
        void advance(int32_t rows) {
            c.advance(rows);
            advance_stepper_rows(alpha, rows);
        }
    };
    struct span {
        rgb::span c;
        stepper alpha;  // 16.16
        void step() {
            c.step();
            step_stepper(alpha);
        }
        // The states as the vector paths take and leave them.
        stepper channel(int k) const { return c.channel(k); }
        stepper alpha_channel() const { return alpha; }
        void set_channels(int32_t c0, int32_t c1, int32_t c2, int32_t a) {
            c.set_channels(c0, c1, c2);
            alpha.value = a;
        }
    };
    struct triangle {};
    template <class Count>
    static span general(edge const& l, edge const& r, Count n) {
        span s{rgb::general(l.c, r.c, n), {}};
        init_stepper_16_16(s.alpha, fixed_integer_part(l.alpha.value), fixed_integer_part(r.alpha.value), int32_t(n));
        return s;
    }
    static span first(edge const& l) { return span{rgb::first(l.c), l.alpha}; }
    static span second(edge const& l, edge const& r) {
        return span{rgb::second(l.c, r.c), stepper{wrap::shr_logical(wrap::add(l.alpha.value, r.alpha.value), 1), 0}};
    }
    static uint32_t color(span const& s, triangle const&, uint32_t const* pixel, int32_t row) {
        uint32_t const a = (uint32_t(s.alpha.value) >> 16) & 0xFF;
        uint32_t const source = rgb::color(s.c, {}, pixel, row) & ~blend_detail::byte3_mask;
        return blend_detail::blend_gouraud_pixel(*pixel, source, a);
    }
};

// The partial-triangle walker's advance of a span by k pixels (raster/partial_triangle.h).
inline void advance_span(blended_gouraud_shade::span& s, int32_t k) {
    advance_span(s.c, k);
    advance_stepper_rows(s.alpha, k);
}

#if KVRV_SSE2_SPANS
// blended_gouraud_shade with its four channels in one vector register (bytes 0, 1, 2 and the
// alpha of byte 3 in lane 3): the same values and rules per channel, the same blend.
struct blended_gouraud_lanes : channel_lanes<4, true> {
    static constexpr bool constant = false;
    static constexpr kernel_detail::span_color vector_color = kernel_detail::span_color::blended_gouraud;
    struct triangle {};
    // blend_detail::blend_gouraud_pixel of the lanes' bytes, without leaving the vector
    // registers: the channels' bytes and the alpha as 16-bit lanes 0 to 3 (the second pixel of
    // blend_by_own_alpha is 0 over 0).
    static uint32_t color(span const& s, triangle const&, uint32_t const* pixel, int32_t) {
        __m128i const zero = _mm_setzero_si128();
        __m128i const source = _mm_packs_epi32(_mm_srli_epi32(s.value, 16), zero);
        __m128i const destination = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int32_t(*pixel)), zero);
        __m128i const blended = kernel_detail::blend_by_own_alpha(destination, source);
        return uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(blended, blended)));
    }
};

inline void advance_span(blended_gouraud_lanes::span& s, int32_t k) { s.advance(k); }
#else
using blended_gouraud_lanes = blended_gouraud_shade;
#endif
