// The shades of the polyline walks: the colour of a pixel and its per-pixel interpolants, for
// the DCI line walker (polylines/line_walker.h) and the clipped-segment walk
// (polylines/clipped_walk.h).
//
// A shade offers begin(n) (steppers set up over the major length n), step() (once per pixel),
// advance(k) (k steps at once) and color(pixel pointer, dither row, dither column). Constant
// shades (constant == true) let runs be filled as blocks.
#pragma once
#include <cstdint>
#include <type_traits>

#include "raster/color_cube.h"
#include "raster/software_renderer.h"
#include "raster/steppers.h"
#include "raster/triangle_kernel.h"
#include "raster/wrap.h"


// ---- dither cells of the mapped shades

// The threshold at the pixel's byte address (column = address & 7), row = buffer row & 7.
struct address_dither {
    static uint16_t threshold(uint8_t const* pixel, int32_t row, int32_t) { return dither_threshold(row, pixel); }
};

// The threshold of the walker's dither column (the run's cell, or a pixel's own x).
struct cell_dither {
    static uint16_t threshold(uint8_t const*, int32_t row, int32_t column) { return SHARED.dither[row & 7][column & 7]; }
};

// Whether a shade carries the depth stepper's values beside its own (carries_depth): the walker
// then hands it the segment's depth stepper at the start (carry_depth) and reads a pixel's depth
// from it (depth()).
template <class Shade>
constexpr bool shade_carries_depth() {
    if constexpr (requires { Shade::carries_depth; }) return Shade::carries_depth;
    else return false;
}

// Whether a shade's colour depends on the dither column the walker passes (the run's cell): the
// cell-dithered shades, which set reads_dither_column. Every shade may read the pixel and row.
template <class Shade>
constexpr bool shade_reads_dither_column() {
    if constexpr (requires { Shade::reads_dither_column; }) return Shade::reads_dither_column;
    else return false;
}

// Whether a shade is walked only on machines with BMI2 (set by its walks_with_bmi2): the
// walker then takes a y-major pixel's column by one three-operand shift.
template <class Shade>
constexpr bool shade_walks_with_bmi2() {
    if constexpr (requires { Shade::walks_with_bmi2; }) return Shade::walks_with_bmi2;
    else return false;
}

// ---- shades

// One value per segment: a direct colour word (all four bytes) or a mapped index.
template <class Pixel>
struct constant_line_shade {
    static constexpr bool constant = true;
    Pixel value{};
    void begin(int32_t) {}
    void step() {}
    void advance(int32_t) {}
    Pixel color(Pixel const*, int32_t, int32_t) const { return value; }
};

// The line colour index through the merge rule of drawing mode 20 (reads the pixel's index).
struct merged_line_shade {
    static constexpr bool constant = false;
    ZT_Software_Renderer const* renderer;
    ZT_Rendition const* rendition;
    uint8_t index;
    void begin(int32_t) {}
    void step() {}
    void advance(int32_t) {}
    uint8_t color(uint8_t const* pixel, int32_t, int32_t) const {
        return merge_mapped_index(*renderer, *pixel, index, *rendition);
    }
};

// The four dither candidates of one colour, picked per pixel by its threshold.
template <class Dither>
struct candidate_line_shade {
    static constexpr bool constant = false;
    static constexpr bool reads_dither_column = std::is_same_v<Dither, cell_dither>;
    cube_candidates candidates{};
    void begin(int32_t) {}
    void step() {}
    void advance(int32_t) {}
    uint8_t color(uint8_t const* pixel, int32_t row, int32_t column) const {
        return pick_cube_candidate(candidates, Dither::threshold(pixel, row, column));
    }
};

// The three 16.16 channel steppers of a gouraud segment (bytes 2, 1, 0): from `from` to `to`
// over n pixels, started at value + 0.5.
inline void init_gouraud_steppers(stepper (&c)[3], int32_t const (&from)[3], int32_t const (&to)[3], int32_t n) {
    for (int k = 0; k < 3; ++k) init_stepper_16_16(c[k], from[k], to[k], n);
}
// Written out, so that the channels stay in registers.
inline void step_gouraud_steppers(stepper (&c)[3]) {
    step_stepper(c[0]);
    step_stepper(c[1]);
    step_stepper(c[2]);
}

// The mapped gouraud index at threshold t: per channel the level is bits 16 to 23 of
// (value >> 8, unsigned) + t; index = base + level 2 x step 2 + level 1 x step 1 + level 0,
// all modulo 256.
inline uint8_t gouraud_cube_dither_index(ZT_Color_Cube const& cube, stepper const (&c)[3], uint32_t t) {
    auto level = [&](int k) { return uint8_t(((uint32_t(c[k].value) >> 8) + t) >> 16); };
    return uint8_t(uint8_t(cube.base_index) + uint8_t(level(0) * uint8_t(cube.multiplier[0])) +
                   uint8_t(level(1) * uint8_t(cube.multiplier[1])) + level(2));
}

// Channel steppers from the colours of a segment's two ends; the direct shade steps the
// channel bytes, the mapped one the channel values byte x level scale.
struct line_channels {
    int32_t from[3] = {};
    int32_t to[3] = {};
    stepper c[3];
    void begin(int32_t n) { init_gouraud_steppers(c, from, to, n); }
    void step() { step_gouraud_steppers(c); }
    void advance(int32_t n) {
        for (stepper& s : c) advance_stepper_rows(s, n);
    }
};

// Direct gouraud: byte k = bits 16 to 23 of channel k, byte 3 = 255 (the triangle kernel's
// packing).
struct gouraud_direct_line_shade : line_channels {
    static constexpr bool constant = false;
    void set(ZT_RGB32 a, ZT_RGB32 b) {
        from[0] = a.b2, from[1] = a.b1, from[2] = a.b0;
        to[0] = b.b2, to[1] = b.b1, to[2] = b.b0;
    }
    uint32_t color(uint32_t const*, int32_t, int32_t) const {
        return gouraud_direct_shade::pack(c[0].value, c[1].value, c[2].value);
    }
};

#if KVRV_SSE2_SPANS
// Direct gouraud with its three channels in the lanes of one vector register, as the triangle
// kernel's gouraud_direct_lanes hold them: every lane starts, steps and reads by the rules of
// gouraud_direct_line_shade's channels (the same values, steps and wrapping sums), lane 3 holds
// 255 for byte 3. A segment of no pixels keeps its raw difference as its step, as the channel
// steppers do. The end colours are held times 2^16 (bytes of at most 255 lose nothing), as the
// start value and the steps' division take them.
struct gouraud_direct_line_lanes {
    static constexpr bool constant = false;
    using lanes = gouraud_direct_lanes;
    __m128i from = _mm_setzero_si128(), to = _mm_setzero_si128();
    __m128i value = _mm_setzero_si128(), increment = _mm_setzero_si128();
    // The lanes of vertex_of times 2^16: each byte widened into the high half of its lane.
    static __m128i scaled_lanes(ZT_RGB32 c) {
        __m128i const zero = _mm_setzero_si128();
        __m128i const bytes = _mm_cvtsi32_si128(int32_t(c.word() | 0xFF000000u));
        return _mm_unpacklo_epi16(zero, _mm_unpacklo_epi8(bytes, zero));
    }
    void set(ZT_RGB32 a, ZT_RGB32 b) {
        from = scaled_lanes(a);
        to = scaled_lanes(b);
    }
    // The next segment of a polyline: from this one's end colour to b.
    void follow(ZT_RGB32 b) {
        from = to;
        to = scaled_lanes(b);
    }
    // Count: an int, or a dividing_count (n >= 1, divided whatever it is).
    template <class Count>
    void begin(Count n) {
        value = _mm_add_epi32(from, lanes::half());
        __m128i const scaled = _mm_sub_epi32(to, from);
        if constexpr (std::is_same_v<Count, dividing_count>) increment = lanes::scaled_lane_steps(scaled, n);
        else increment = n == 0 ? _mm_srai_epi32(scaled, 16) : lanes::scaled_lane_steps(scaled, n);
    }
    void step() { value = _mm_add_epi32(value, increment); }
    void advance(int32_t n) { value = advanced_lanes<3>(value, increment, n); }
    uint32_t color(uint32_t const*, int32_t, int32_t) const { return lanes::bytes_of(lanes::span{value, increment}); }
};

// The same lanes for the gouraud depth walk compiled for AVX2 machines, read by one byte shuffle
// (there one instruction; the generic shuffle lets the code it is inlined into choose it), with
// the segment's depth in lane 3. At a segment's pixels (k < n steps from the start) every channel
// lane's integer part lies between its two end bytes: each step is at most |to - from| x 65536 / n
// in magnitude (a drawn segment's steps divide, and the float division gives the truncated
// integer quotients), so the k steps stay short of the far end, and from x 65536 + 0x8000 +
// k x step lies in 0 .. 2^24 - 1.
// The channel lanes start 2^24 lower, so that their bits 16 to 23 are still the channel bytes
// (bytes_of's) and their top bytes 0xFF, which gives byte 3 = 255. Lane 3 holds twice the depth
// stepper (value and step), whose bits 16 to 31 are the stepper's bits 15 to 30, the depth that
// depth_from_fixed gives in 16 bits; stepped with the channels, so that a pixel's depth is one
// word of the register.
struct gouraud_depth_line_lanes_shuffled : gouraud_direct_line_lanes {
    static constexpr bool carries_depth = true;
    static constexpr bool walks_with_bmi2 = true;  // wide_lanes_available requires it
    // follow's colour lanes by one byte shuffle: byte k to bits 16 to 23 of lane k. Lane 3 takes
    // byte 3, which nothing reads: carry_depth replaces lane 3 of the value and step.
    void follow(ZT_RGB32 b) {
        using bytes = char __attribute__((vector_size(16)));
        bytes const c = bytes(_mm_cvtsi32_si128(int32_t(b.word())));
        from = to;
        to = __m128i(__builtin_shufflevector(c, c, 15, 15, 0, 15, 15, 15, 1, 15, 15, 15, 2, 15, 15, 15, 3, 15));
    }
    void carry_depth(stepper const& z) {
        using words = uint32_t __attribute__((vector_size(16)));
        words v = words(_mm_sub_epi32(value, _mm_setr_epi32(1 << 24, 1 << 24, 1 << 24, 0)));
        words s = words(increment);
        v[3] = uint32_t(z.value) * 2;
        s[3] = uint32_t(z.step) * 2;
        value = __m128i(v);
        increment = __m128i(s);
    }
    uint16_t depth() const { return uint16_t(_mm_extract_epi16(value, 7)); }
    uint32_t color(uint32_t const*, int32_t, int32_t) const {
        using bytes = char __attribute__((vector_size(16)));
        bytes const b = bytes(value);
        bytes const picked = __builtin_shufflevector(b, b, 2, 6, 10, 3, 2, 6, 10, 3, 2, 6, 10, 3, 2, 6, 10, 3);
        return uint32_t(_mm_cvtsi128_si32(__m128i(picked)));
    }
};
#else
using gouraud_direct_line_lanes = gouraud_direct_line_shade;
#endif

// Mapped gouraud: the channel values byte x level scale, dithered per channel.
template <class Dither>
struct gouraud_mapped_line_shade : line_channels {
    static constexpr bool constant = false;
    static constexpr bool reads_dither_column = std::is_same_v<Dither, cell_dither>;
    ZT_Color_Cube const* cube = nullptr;
    void set(ZT_Color_Cube const& cb, ZT_RGB32 a, ZT_RGB32 b) {
        cube = &cb;
        uint8_t const first[3] = {a.b2, a.b1, a.b0}, second[3] = {b.b2, b.b1, b.b0};
        for (int k = 0; k < 3; ++k) {
            from[k] = wrap::mul(first[k], cb.highest_level[k]);
            to[k] = wrap::mul(second[k], cb.highest_level[k]);
        }
    }
    uint8_t color(uint8_t const* pixel, int32_t row, int32_t column) const {
        return gouraud_cube_dither_index(*cube, c, Dither::threshold(pixel, row, column));
    }
};
