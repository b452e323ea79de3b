// Policies of the textured direct strips and partial triangles on the triangle kernel
// (raster/triangle_kernel.h) and the partial-triangle walker (raster/partial_triangle.h).
//
// A textured pixel may write both buffers or nothing (a texel outside the image in skip mode,
// a transparent texel), so the kernel's pixel type of these instances is textured_word, the
// colour word and whether it is written, and textured_row_address stores it after the depth
// test. The shade computes the word from the span's texel coordinates, the sampler of the
// triangle and, when it blends, the destination word. Known limit: the kernel asks the shade
// before the depth test, so a hidden pixel still reads its (masked, in-image) texel; what is
// written is the same.
//
// What the textured families keep apart on purpose, each a named policy of textured_shade:
// - texel_color: modulated (texel bytes times interpolated vertex channels, byte 3 = 255) or
//   replace (the texel word as it is);
// - texel_blend: none, or by_alpha (the direct blend rule of raster/direct_blend.h, every
//   blended pixel storing byte 3 = 255, an opaque texel stored as it is, a transparent one
//   writing neither colour nor depth);
// - channel_scale of the modulated channels: eight_eight ((c << 8) + 0x80, 16.16 steps shifted
//   right by 8) or times_257 (c x 257 + 1, the alpha-blended families'). A family's strips and
//   its partial triangles share their scale, so a strip crossing the clip rectangle draws
//   inside it what it draws whole.
//
// Texel lookup, shared by every family: iu and iv are the unsigned integer parts of the 16.16
// U and V; (iu AND u mask) OR (iv AND v mask) non-zero means outside (nothing written);
// otherwise the texel is column iu AND (W - 1) of image row (H - 1) - (iv AND (H - 1)): texel
// coordinate v = 0 addresses the last row of the image's row table.
//
// Texel coordinates are stepped in 16.16, so they are known modulo 65536 texels; the steps
// are exact only for differences below 32768. The textured actions send strips whose
// triangles spread wider to the host (texel_coordinates_steppable), and each triangle's
// vertices are fitted before it is drawn (fit_texel_triangle): a repeating axis needs nothing
// more (65536 is a multiple of every texture size up to 32768), an axis drawn once that lies
// wholly outside the image is kept outside.
#pragma once
#include <algorithm>
#include <cstdint>

#include "raster/direct_blend.h"
#include "raster/partial_triangle.h"
#include "raster/texture_access.h"
#include "raster/textured_spans_sse2.h"
#include "raster/triangle_kernel.h"

// ---- texel lookup

// The texel at the 16.16 texel coordinates (u, v) by the lookup rule above, or null when they
// lie outside the image in a coordinate that does not repeat.
inline ZT_RGB32 const* sample_texel(texture_sampler const& sampler, int32_t u, int32_t v) {
    uint32_t const iu = fixed_integer_part(u);
    uint32_t const iv = fixed_integer_part(v);
    if (((iu & uint32_t(sampler.u_outside)) | (iv & uint32_t(sampler.v_outside))) != 0) return nullptr;
    int32_t const column = int32_t(iu & uint32_t(sampler.width_mask));
    int32_t const row = sampler.height_mask - int32_t(iv & uint32_t(sampler.height_mask));
    return texel_address(sampler, column, row);
}

// ---- what a textured pixel writes

// The kernel's pixel value of the textured instances: the colour word and whether it (with its
// depth) is written. Constructed from a word it is a pixel written whole (the contrast colour
// of opaque patterns).
struct textured_word {
    uint32_t value = 0;
    bool write = true;
    textured_word() = default;
    explicit textured_word(uint32_t word) : value(word) {}
    textured_word(uint32_t word, bool written) : value(word), write(written) {}
};

// Pixels through the row tables with the depth test: a pixel that writes and whose depth is at
// most the stored one stores its depth and its word; any other writes nothing.
struct textured_row_address : row_table_address<uint32_t, true> {
    template <class Depth>
    static void store(cursor& c, textured_word w, typename Depth::span const& ds) {
        static_assert(Depth::enabled, "textured pixels are always depth tested");
        uint16_t const d = ds.depth();
        if (!w.write || d > *c.depth) return;
        *c.depth = d;
        *c.color = w.value;
    }
};

// ---- texel coordinates

// A span's texel coordinate from its edges' 16.16 values: the start the left one's integer
// part (read unsigned) plus a half, the step the difference of the integer parts taken modulo
// 65536 as a signed value, over n pixels. Coordinates that straddle 0 (a left part of 65533
// for -3) thus step by their true difference at every span width.
constexpr void init_texel_span(stepper& s, int32_t left, int32_t right, int32_t n) {
    int32_t const start = fixed_integer_part(left);
    int32_t const difference = int16_t(uint16_t(fixed_integer_part(right) - start));
    init_stepper_16_16(s, start, start + difference, n);
}

// The mean of two 16.16 texel coordinates of one span (the midpoint pixel of a solid two-pixel
// span): the left one plus half their difference, which is the unsigned mean of the two
// wherever that mean does not wrap, and the true mean where they straddle 0.
constexpr int32_t texel_midpoint(int32_t left, int32_t right) {
    return wrap::add(left, wrap::shr(wrap::sub(right, left), 1));
}

// Whether a triangle must be fitted for stepping (whose spread the textured action has checked,
// texel_coordinates_steppable): on an axis drawn once, a triangle lying wholly outside the
// image, whose 16.16 values would alias into it (65537 reads as 1). fit_texel_triangle then
// gives it the coordinate -1 at all three vertices. A repeating axis is left as it is.
template <class Texels>
bool texel_triangle_needs_fit(texture_sampler const& sampler, Texels const& a, Texels const& b, Texels const& c) {
    auto outside = [](int32_t p, int32_t q, int32_t r, int32_t size) {
        return std::min({p, q, r}) >= size || std::max({p, q, r}) < 0;
    };
    return (sampler.u_outside != 0 && outside(a.u, b.u, c.u, sampler.width)) ||
           (sampler.v_outside != 0 && outside(a.v, b.v, c.v, sampler.height));
}

template <class Texels>
void fit_texel_triangle(texture_sampler const& sampler, Texels& a, Texels& b, Texels& c) {
    auto keep_outside = [](int32_t& p, int32_t& q, int32_t& r, int32_t size) {
        if (std::min({p, q, r}) >= size || std::max({p, q, r}) < 0) p = q = r = -1;
    };
    if (sampler.u_outside != 0) keep_outside(a.u, b.u, c.u, sampler.width);
    if (sampler.v_outside != 0) keep_outside(a.v, b.v, c.v, sampler.height);
}

// True when the texel coordinates of a triangle that the limit clipper made can be stepped:
// its vertices lie within the checked triangle's, but the clipper's rounding may add a unit
// to a spread at the limit (such a triangle is not drawn).
template <class Texels>
bool texel_triangle_steppable(Texels const& a, Texels const& b, Texels const& c) {
    auto close = [](int64_t p, int64_t q, int64_t r) {
        return std::max({p, q, r}) - std::min({p, q, r}) <= steppable_texel_spread;
    };
    return close(a.u, b.u, c.u) && close(a.v, b.v, c.v);
}

// ---- policies

enum class texel_color : uint8_t { modulated, replace };
enum class texel_blend : uint8_t { none, by_alpha };
enum class channel_scale : uint8_t { eight_eight, times_257 };

// The 16.16 channel edge of a colour byte from c0 to c1 over n rows, rescaled to 8.8: the value
// (c0 << 8) + 0x80 (logical shift of (c0 << 16) + 0x8000) and the step (16.16 step) >> 8,
// arithmetic, so a falling channel may drift below its lower vertex by a unit per row.
constexpr void init_channel_8_8(stepper& s, int32_t c0, int32_t c1, int32_t n) {
    init_stepper_16_16(s, c0, c1, n);
    shift_step_pair(s, 8);
}

// The channel edge of the alpha-blended families: the value c0 x 257 + 1 (byte 255 is 65536,
// byte 0 is 1) and the step (((c1 - c0) x 257 x 65536) / n) >> 16, the product formed in 64
// bits, divided with truncation toward zero, by a right shift for n of 1, 2, 4 and 8, and the
// result shifted arithmetically. An edge of 0 rows is never stepped.
constexpr void init_channel_257(stepper& s, int32_t c0, int32_t c1, int32_t n) {
    s.value = c0 * 257 + 1;
    int64_t const p = int64_t(c1 - c0) * 257 * 65536;
    int64_t q = 0;
    switch (n) {
    case 0: q = p; break;
    case 1: q = p; break;
    case 2: q = p >> 1; break;
    case 4: q = p >> 2; break;
    case 8: q = p >> 3; break;
    default: q = p / n; break;
    }
    s.step = int32_t(q >> 16);
}

// A channel's value as it multiplies a texel byte: clamped to its range. Every step of a
// channel, on edges (the 8.8 steps shifted arithmetically, the 257 steps truncated, then
// shifted) and on spans (power-of-two widths by arithmetic shifts, others truncated), rounds
// toward minus infinity or toward the start, so a channel never rises above its vertices'
// values but may fall below them, by up to a unit per row: clamping at 0 is clamping to the
// range. Below 0 the product would wrap to about 2^32 (a tall falling gradient turns white).
constexpr uint32_t clamped_channel(int32_t value) { return uint32_t(std::max(value, 0)); }

template <texel_color Color, texel_blend Blend, channel_scale Scale>
struct textured_shade {
    static constexpr bool constant = false;
    static constexpr bool modulated = Color == texel_color::modulated;
    static constexpr bool blended = Blend == texel_blend::by_alpha;
    // Channels of colour bytes 2, 1, 0 and, when blended, 3 (alpha); none for replace.
    static constexpr int channels = modulated ? (blended ? 4 : 3) : 0;
    static constexpr int stored_channels = channels ? channels : 1;

    struct vertex {
        int32_t u, v;                   // texel coordinates
        int32_t c[stored_channels]{};   // colour bytes 2, 1, 0, 3 (modulated)
    };
    // The texel coordinates (u and v) of a vertex, as fit_texel_triangle takes them.
    template <class V>
    static V& texels(V& v) { return v; }
    struct edge {
        stepper u, v;  // 16.16
        stepper c[stored_channels];
        template <class Count>
        void init(vertex const& a, vertex const& b, Count rows) {
            int32_t const n = int32_t(rows);
            init_stepper_16_16(u, a.u, b.u, n);
            init_stepper_16_16(v, a.v, b.v, n);
            for (int k = 0; k < channels; ++k) {
                if constexpr (Scale == channel_scale::times_257) {
                    init_channel_257(c[k], a.c[k], b.c[k], n);
                } else {
                    init_channel_8_8(c[k], a.c[k], b.c[k], n);
                }
            }
        }
        void step() {
            step_stepper(u);
            step_stepper(v);
            for (int k = 0; k < channels; ++k) step_stepper(c[k]);
        }
        void advance(int32_t rows) {
            advance_stepper_rows(u, rows);
            advance_stepper_rows(v, rows);
            for (int k = 0; k < channels; ++k) advance_stepper_rows(c[k], rows);
        }
    };
    struct span {
        stepper u, v;  // 16.16
        stepper c[stored_channels];
        // 1 at the midpoint pixel of a two-pixel span, whose channels hold the sum of both
        // edges': the product with the texel byte is halved there.
        uint32_t halve = 0;
        void step() {
            step_stepper(u);
            step_stepper(v);
            for (int k = 0; k < channels; ++k) step_stepper(c[k]);
        }
        // Moves the span's start right by k pixels (the partial triangles' clipped spans).
        friend void advance_span(span& s, int32_t k) {
            advance_stepper_rows(s.u, k);
            advance_stepper_rows(s.v, k);
            for (int c = 0; c < channels; ++c) advance_stepper_rows(s.c[c], k);
        }
    };
    struct triangle {
        texture_sampler const* sampler;
    };

    // A vertex from its texture parameter (and colour, modulated): texel_coordinates.
    static vertex vertex_of(texture_sampler const& s, ZT_Parameter const& p, ZT_RGB32 const* color) {
        texel_pair const uv = texel_coordinates(s.width, s.height, p);
        vertex out{uv.u, uv.v, {}};
        if constexpr (modulated) {
            uint8_t const bytes[4] = {color->b2, color->b1, color->b0, color->b3};
            for (int k = 0; k < channels; ++k) out.c[k] = bytes[k];
        }
        return out;
    }

    // U and V from the edges' integer parts (init_texel_span); channels from the edges' values
    // stepped (right - left) / n.
    template <class Count>
    static span general(edge const& l, edge const& r, Count count) {
        int32_t const n = int32_t(count);
        span s;
        init_texel_span(s.u, l.u.value, r.u.value, n);
        init_texel_span(s.v, l.v.value, r.v.value, n);
        for (int k = 0; k < channels; ++k) init_integer_step(s.c[k], l.c[k].value, r.c[k].value, n);
        return s;
    }
    // Solid spans of one and two pixels: the left edge's values, and at the second pixel U and V
    // the edges' mean (texel_midpoint), the channels their sum (halved after the product).
    static span first(edge const& l) {
        span s;
        s.u = l.u;
        s.v = l.v;
        for (int k = 0; k < channels; ++k) s.c[k] = l.c[k];
        return s;
    }
    static span second(edge const& l, edge const& r) {
        span s;
        s.u = stepper{texel_midpoint(l.u.value, r.u.value), 0};
        s.v = stepper{texel_midpoint(l.v.value, r.v.value), 0};
        for (int k = 0; k < channels; ++k) s.c[k] = stepper{wrap::add(l.c[k].value, r.c[k].value), 0};
        s.halve = 1;
        return s;
    }

    // Channel k times a texel byte: bits 16 to 23 of the product of the clamped channel (halved
    // at a midpoint, whose channel is the sum of two).
    static uint32_t modulate(span const& s, int k, uint32_t texel_byte) {
        return ((clamped_channel(s.c[k].value) * texel_byte) >> (16 + s.halve)) & 0xFFu;
    }

#if KVRV_SSE2_SPANS
    // The vector share of a solid span (raster/textured_spans_sse2.h); the midpoint halving of
    // two-pixel spans never comes here.
    static constexpr bool draws_vector_spans = true;
    template <bool Wide>
    static uint32_t vector_span(uint32_t* color, uint16_t* depth, uint32_t n, depth_test_16::span& ds, span& s,
                                triangle const& tri) {
        using kernel_detail::texel_span;
        constexpr texel_span kind = blended ? (modulated ? texel_span::blended_modulated : texel_span::blended_replace)
                                            : (modulated ? texel_span::modulated : texel_span::replace);
        texture_sampler const& t = *tri.sampler;
        if (n < kernel_detail::four_pixel_span_minimum) return 0;
        kernel_detail::texel_lookup const lookup{t.image->rows, t.width_mask, t.height_mask, t.u_outside, t.v_outside};
        return kernel_detail::textured_four_pixel_span<kind, Wide>(color, depth, n, ds.z, s.u, s.v, s.c, lookup);
    }
#endif

    static textured_word color(span const& s, triangle const& tri, uint32_t const* destination, int32_t) {
        ZT_RGB32 const* const at = sample_texel(*tri.sampler, s.u.value, s.v.value);
        if (!at) return {0, false};
        uint32_t const texel = at->word();
        if constexpr (!modulated && !blended) {
            return {texel, true};
        } else {
            uint32_t source = texel & 0x00FFFFFFu;
            if constexpr (modulated) {
                source = modulate(s, 0, (texel >> 16) & 0xFF) << 16 | modulate(s, 1, (texel >> 8) & 0xFF) << 8 |
                         modulate(s, 2, texel & 0xFF);
            }
            if constexpr (!blended) {
                return {0xFF000000u | source, true};
            } else {
                uint32_t const a = modulated ? modulate(s, 3, texel >> 24) : texel >> 24;
                if (a == 255) return {0xFF000000u | source, true};
                if (a == 0) return {0, false};
                return {0xFF000000u | blend_color_bytes(*destination, source, a), true};
            }
        }
    }
};

// The four shades of the direct textured families, each serving the family's strips and its
// partial triangles.
using textured_modulated_shade = textured_shade<texel_color::modulated, texel_blend::none, channel_scale::eight_eight>;
using textured_replace_shade = textured_shade<texel_color::replace, texel_blend::none, channel_scale::eight_eight>;
// Blended: channels scaled by 257; a transparent texel writes nothing, depth included.
using textured_blend_modulated_shade = textured_shade<texel_color::modulated, texel_blend::by_alpha, channel_scale::times_257>;
using textured_blend_replace_shade = textured_shade<texel_color::replace, texel_blend::by_alpha, channel_scale::times_257>;

// Calls draw(a, b, c) with one textured triangle's vertices, fitted where they must be
// (copies then; the caller's vertices serve the strip's next triangle).
template <class K, class Draw>
void with_fitted_texels(texture_sampler const& sampler, kernel_vertex<K> const& a, kernel_vertex<K> const& b,
                        kernel_vertex<K> const& c, Draw draw) {
    using S = typename K::shade;
    if (!texel_triangle_needs_fit(sampler, S::texels(a.shade), S::texels(b.shade), S::texels(c.shade)))
        return draw(a, b, c);
    kernel_vertex<K> fa = a, fb = b, fc = c;
    fit_texel_triangle(sampler, S::texels(fa.shade), S::texels(fb.shade), S::texels(fc.shade));
    draw(fa, fb, fc);
}

// One textured triangle of a strip.
template <class K>
void fill_textured_triangle(triangle_target const& t, kernel_vertex<K> const& a, kernel_vertex<K> const& b,
                            kernel_vertex<K> const& c, typename K::shade::triangle const& tri,
                            texture_sampler const& sampler) {
    with_fitted_texels<K>(sampler, a, b, c, [&](kernel_vertex<K> const& p, kernel_vertex<K> const& q,
                                                kernel_vertex<K> const& r) { fill_triangle<K>(t, p, q, r, tri); });
}

// One triangle of a crossing triangle's limit clipper strip (the crossing triangle itself when
// no vertex lies beyond the limit rectangle), with the clip, when it can be stepped.
template <class K>
void fill_textured_triangle(triangle_target const& t, partial_clip const& clip, kernel_vertex<K> const& a,
                            kernel_vertex<K> const& b, kernel_vertex<K> const& c,
                            typename K::shade::triangle const& tri, texture_sampler const& sampler) {
    using S = typename K::shade;
    if (!texel_triangle_steppable(S::texels(a.shade), S::texels(b.shade), S::texels(c.shade))) return;
    with_fitted_texels<K>(sampler, a, b, c, [&](kernel_vertex<K> const& p, kernel_vertex<K> const& q,
                                                kernel_vertex<K> const& r) {
        fill_partial_triangle<K>(t, clip, p, q, r, tri);
    });
}

// ---- partial triangles

// A textured triangle of a crossing strip (three consecutive points, with their colours or
// null and their texture parameters): used as it stands when its points lie within the limit
// rectangle, else cut to it, the clipper carrying colours and texture parameters to the
// vertices it makes, and its clipper strip handed on triangle by triangle.
// draw(points, colours, parameters) receives three of each (colours null when none are given).
template <class Draw>
void for_each_limited_textured_triangle(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                        ZT_DCI_Point const* points, ZT_RGB32 const* colors,
                                        ZT_Parameter const* parameters, Draw draw) {
    int16_t codes[3];
    ZD_Clip(limit_rectangle, 3, points, codes);
    if ((codes[0] | codes[1] | codes[2]) == 0) {
        draw(points, colors, parameters);
        return;
    }
    KVRV_DEBUG_COUNT("limit_clip");
    int32_t n = 0;
    ZT_DCI_Point positions[clip_capacity];
    ZT_RGB32 clipped_colors[clip_capacity];
    ZT_Parameter clipped_parameters[clip_capacity];
    ZT_RGB32 const* const c = colors;
    clip_triangle_to_rectangle(renderer, rendition, points[0], points[1], points[2], c, c ? c + 1 : nullptr,
                               c ? c + 2 : nullptr, parameters, parameters + 1, parameters + 2, 0.0f, 0.0f, 0.0f,
                               nullptr, nullptr, nullptr, limit_rectangle, n, positions, c ? clipped_colors : nullptr,
                               clipped_parameters, nullptr, nullptr);
    for (int32_t j = 0; j + 2 < n; ++j)
        draw(positions + j, c ? clipped_colors + j : nullptr, clipped_parameters + j);
}
