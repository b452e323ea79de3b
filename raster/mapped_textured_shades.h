// Policies of the textured strips and partial triangles of the mapped colour system on the
// triangle kernel (raster/triangle_kernel.h) and the partial-triangle walker: texture stepping
// and the texel lookup are the direct textured shades' (raster/textured_shades.h); what they
// add is the colour of a pixel as a dithered colour-cube index of its texel.
//
// Channel values (a level in bits 16 to 23, its fraction below) and the index: with d the
// pixel's dither threshold, L(k) = bits 16 to 23 of v(k) + d for colour bytes k = 2, 1, 0, and
// the index is base + L2 x M2 + L1 x M1 + L0 modulo 256.
//
// What the mapped textured families keep apart on purpose, each a named policy:
// - texel_color: modulated (v = (a x t) >> 8, a the span's 8.8 channel value interpolated from
//   the vertex products c x S, clamped to its range as the direct shades' channels are) or
//   replace (v = (t x m) >> 8 with
//   m = S x 0xFF00 + 128 per call, the 8.8 value of a vertex byte of 255, so an unmodulated
//   texel looks modulated by white);
// - texel_alpha: ignored, or tested (a texel whose byte 3 is 0 leaves the pixel and its depth
//   untouched: the 8-bit buffer cannot blend);
// - the lit shade clamps each level to 0..S (a light factor above 1 runs past the top level);
//   the unlit shades take bits 16 to 23 unclamped.
//
// Every span, whatever its width, takes its values by the general rule (no one- and two-pixel
// rules), solid or patterned.
#pragma once
#include <cstdint>

#include "raster/color_cube.h"
#include "raster/textured_shades.h"

// ---- what a mapped textured pixel writes

// The kernel's pixel value of the mapped textured instances: an index and whether it (with its
// depth) is written. Constructed from a word it is the contrast index of opaque patterns.
struct mapped_texel_index {
    uint8_t value = 0;
    bool write = true;
    mapped_texel_index() = default;
    explicit mapped_texel_index(uint32_t index) : value(uint8_t(index)) {}
    mapped_texel_index(uint8_t index, bool written) : value(index), write(written) {}
};

// Pixels through the row tables with the depth test: a pixel that writes and whose depth is at
// most the stored one stores its depth and its index; any other writes nothing.
struct mapped_textured_row_address : row_table_address<uint8_t, true> {
    template <class Depth>
    static void store(cursor& c, mapped_texel_index w, typename Depth::span const& ds) {
        static_assert(Depth::enabled, "textured pixels are always depth tested");
        uint16_t const d = ds.depth();
        if (!w.write || d > *c.depth) return;
        *c.color = w.value;
        *c.depth = d;
    }
};

enum class texel_alpha : uint8_t { ignored, tested };

// What the pixels of a call share: the sampler, the cube's base and multipliers of bytes 2 and 1
// (low bytes), the level scales S of bytes 2, 1, 0 and, for replace, m = S x 0xFF00 + 128.
struct mapped_texture_triangle {
    texture_sampler const* sampler = nullptr;
    uint8_t base = 0;
    uint8_t multiplier[2] = {0, 0};
    int32_t scale[3] = {0, 0, 0};
    int32_t white[3] = {0, 0, 0};
};

inline mapped_texture_triangle mapped_texture_triangle_of(texture_sampler const& sampler, ZT_Color_Cube const& cube) {
    mapped_texture_triangle t;
    t.sampler = &sampler;
    t.base = uint8_t(cube_base(cube));
    t.multiplier[0] = uint8_t(cube_multipliers(cube)[0]);
    t.multiplier[1] = uint8_t(cube_multipliers(cube)[1]);
    for (int k = 0; k < 3; ++k) {
        t.scale[k] = cube_levels(cube)[k];
        t.white[k] = wrap::add(wrap::mul(t.scale[k], 65280), 128);
    }
    return t;
}

// The index of three levels (8-bit arithmetic).
inline uint8_t cube_index_of_levels(mapped_texture_triangle const& t, uint32_t l2, uint32_t l1, uint32_t l0) {
    return uint8_t(t.base + uint8_t(uint8_t(l2) * t.multiplier[0]) + uint8_t(uint8_t(l1) * t.multiplier[1]) + uint8_t(l0));
}

// The bytes 2, 1, 0 of a texel word.
inline uint32_t texel_byte(uint32_t texel, int k) { return (texel >> (16 - 8 * k)) & 0xFFu; }

template <texel_color Color, texel_alpha Alpha>
struct mapped_textured_shade {
    // Texture stepping of the direct shade without blending: 16.16 U and V; modulated, three
    // 8.8 channels ((p << 8) + 0x80 on the edges, spans from the left edge's whole value).
    using stepping = textured_shade<Color, texel_blend::none, channel_scale::eight_eight>;
    static constexpr bool constant = false;
    static constexpr bool modulated = stepping::modulated;
    static constexpr bool alpha_tested = Alpha == texel_alpha::tested;
    using vertex = typename stepping::vertex;  // modulated: c holds p = byte x S of bytes 2, 1, 0
    template <class V>
    static V& texels(V& v) { return v; }
    using edge = typename stepping::edge;
    using span = typename stepping::span;
    using triangle = mapped_texture_triangle;

    // U = W x u and V = H x v truncated toward zero; modulated, the products c x S.
    static vertex vertex_of(triangle const& t, ZT_Parameter const& p, ZT_RGB32 const* color) {
        vertex out = stepping::vertex_of(*t.sampler, p, color);
        if constexpr (modulated) {
            for (int k = 0; k < 3; ++k) out.c[k] = wrap::mul(out.c[k], t.scale[k]);
        }
        return out;
    }
    template <class Count>
    static span general(edge const& l, edge const& r, Count n) {
        return stepping::general(l, r, n);
    }
    static span first(edge const& l) { return stepping::first(l); }
    static span second(edge const& l, edge const& r) { return stepping::second(l, r); }

    static mapped_texel_index color(span const& s, triangle const& t, uint8_t const* pixel, int32_t row) {
        ZT_RGB32 const* const at = sample_texel(*t.sampler, s.u.value, s.v.value);
        if (!at) return {0, false};
        uint32_t const texel = at->word();
        if constexpr (alpha_tested) {
            if ((texel >> 24) == 0) return {0, false};
        }
        uint32_t const d = dither_threshold(row, pixel);
        uint32_t level[3];
        for (int k = 0; k < 3; ++k) {
            int32_t const a = modulated ? int32_t(clamped_channel(s.c[k].value)) : t.white[k];
            int32_t const v = wrap::shr(wrap::mul(a, int32_t(texel_byte(texel, k))), 8);
            level[k] = (uint32_t(v) + d) >> 16;
        }
        return {cube_index_of_levels(t, level[0], level[1], level[2]), true};
    }
};

using mapped_textured_modulated_shade = mapped_textured_shade<texel_color::modulated, texel_alpha::ignored>;
using mapped_textured_unmodulated_shade = mapped_textured_shade<texel_color::replace, texel_alpha::ignored>;
using mapped_textured_blend_modulated_shade = mapped_textured_shade<texel_color::modulated, texel_alpha::tested>;
using mapped_textured_blend_unmodulated_shade = mapped_textured_shade<texel_color::replace, texel_alpha::tested>;

// ---- lit textured strips

// Scale of the added light: 1 (full light) adds what a full light factor gives a full texel,
// 255 x 255 in 8.8 (a level being 65536 x 256 in the sum before its shift by 8), times S.
constexpr float added_light_unit = 255.0f * 255.0f * 256.0f;

// The largest lit colour value q (a full texel at q = 65535 is 257 levels, past the top of any
// cube): its 16.16 edge value (q << 16) + 0x8000, which the edge reads unsigned, holds it
// whole, and the edge steps between two such values are exact.
constexpr int32_t lit_color_limit = 65535;

// The lit shade: channels from the lit colour values q (light factor x S x vertex byte, or
// x S x 255 unmodulated, held to 0..lit_color_limit) stepped like the modulated channels,
// plus three added-light values per vertex, stepped as floats along the edges and as integers
// along the spans (truncated at the span's ends, which saturates them to 32 bits, and stepped
// without running over). w = ((a x t + h) >> 8) + d, the sum formed in 64 bits so that a
// bright texel under a strong light cannot wrap to a low level, and the level is the upper
// part of w clamped to 0..S.
struct mapped_textured_lit_shade {
    static constexpr bool constant = false;
    using stepping = mapped_textured_modulated_shade::stepping;
    struct vertex {
        typename stepping::vertex texel;  // U, V and the lit colour values q in c
        float added[3];                   // in the units of the sum (added_light_unit x S)
    };
    template <class V>
    static auto& texels(V& v) { return v.texel; }
    struct edge {
        typename stepping::edge texel;
        float_stepper added[3];
        template <class Count>
        void init(vertex const& a, vertex const& b, Count rows) {
            texel.init(a.texel, b.texel, rows);
            for (int k = 0; k < 3; ++k) init_float_stepper(added[k], a.added[k], b.added[k], int32_t(rows));
        }
        void step() {
            texel.step();
            for (float_stepper& s : added) advance_float_stepper(s);
        }
        void advance(int32_t rows) {
            texel.advance(rows);
            for (float_stepper& s : added) {
                if (rows == 1) {
                    advance_float_stepper(s);
                } else {
                    s.value += float(rows) * s.step;
                }
            }
        }
    };
    struct span {
        typename stepping::span texel;
        stepper added[3];
        void step() {
            texel.step();
            for (stepper& s : added) step_stepper(s);
        }
        friend void advance_span(span& s, int32_t k) {
            advance_span(s.texel, k);
            for (stepper& a : s.added) advance_stepper_rows(a, k);
        }
    };
    using triangle = mapped_texture_triangle;

    // A vertex's lit colour value from its product S x byte x f (or S x f x 255), truncated
    // toward zero: a light factor beyond full light saturates at lit_color_limit, a negative
    // one (or NaN) gives no light.
    static int32_t lit_value(float product) {
        return clamp_to_range(truncate_float_to_int(product), 0, lit_color_limit);
    }

    template <class Count>
    static span general(edge const& l, edge const& r, Count n) {
        span s{stepping::general(l.texel, r.texel, n), {}};
        for (int k = 0; k < 3; ++k) {
            init_integer_step(s.added[k], truncate_float_to_int(l.added[k].value), truncate_float_to_int(r.added[k].value),
                              int32_t(n));
        }
        return s;
    }

    static mapped_texel_index color(span const& s, triangle const& t, uint8_t const* pixel, int32_t row) {
        ZT_RGB32 const* const at = sample_texel(*t.sampler, s.texel.u.value, s.texel.v.value);
        if (!at) return {0, false};
        uint32_t const texel = at->word();
        int64_t const d = dither_threshold(row, pixel);
        int32_t level[3];
        for (int k = 0; k < 3; ++k) {
            int64_t const sum = int64_t(s.texel.c[k].value) * texel_byte(texel, k) + s.added[k].value;
            int64_t const w = (sum >> 8) + d;
            level[k] = int32_t(clamp_to_range<int64_t>(w >> 16, 0, t.scale[k]));
        }
        return {cube_index_of_levels(t, uint32_t(level[0]), uint32_t(level[1]), uint32_t(level[2])), true};
    }
};
