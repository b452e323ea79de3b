// Fixed-point steppers, triangle edge walkers, row addressing and the small value operations
// that every rasterizer family shares.
//
// Formats: a 16.16 value holds the integer part in the high 16 bits and the fraction in the low
// 16 (edge and line x, colour channels, texture coordinates); a 17.15 value holds depth, read
// as value >> 15. Steppers start half a unit in, so that the integer part of the value is the
// rounded position. Two rasterizers that share an edge must produce the same pixels, so these
// rules are bit-exact and every add or multiply that may run over wraps (raster/wrap.h).
#pragma once
#include <bit>
#include <cstdint>
#include <type_traits>

#include "raster/software_renderer.h"
#include "raster/wrap.h"

// ---- steppers

// An incremental interpolator: value advances by step once per row, pixel or run.
struct stepper {
    int32_t value = 0;
    int32_t step = 0;
};

struct float_stepper {
    float value = 0.0f;
    float step = 0.0f;
};

// The step of a value with `fraction_bits` fraction bits (0 to 16) that moves by d over n steps:
// the raw difference for n = 0 (such a stepper is never stepped), shifts for n = 1, 2, 4 and
// 8, and otherwise d x 2^fraction_bits / n in signed division truncating toward zero (negative
// n included). The scaled difference is formed in 64 bits, so that a 16.16 difference of
// 32768 or more is divided whole rather than after its shift ran over 32 bits; the step is
// the low 32 bits of the result, so a stepper moved k <= n times from its start stands where
// the exact step puts it, modulo 2^32 as every stepper adds. Wherever d << fraction_bits fits
// 32 bits this is the 32-bit rule exactly. With fraction_bits 0 the shifts are arithmetic right
// shifts (toward minus infinity), so the power-of-two counts can differ from the division for
// negative d. d is a difference of two 32-bit values at most.
constexpr int32_t fixed_step(int64_t d, int32_t n, int fraction_bits) {
    auto low_word = [](int64_t v) { return int32_t(uint32_t(uint64_t(v))); };
    int64_t const scaled = d * (int64_t(1) << fraction_bits);
    switch (n) {
    case 0: return low_word(d);
    case 1: return low_word(scaled);
    case 2: return low_word(scaled >> 1);
    case 4: return low_word(scaled >> 2);
    case 8: return low_word(scaled >> 3);
    default:
        // The 32-bit division where the scaled difference fits (nearly always, and cheaper);
        // n = -1 is the one count whose 32-bit quotient could run over.
        if (scaled == int32_t(scaled) && n != -1) [[likely]] return int32_t(scaled) / n;
        return low_word(scaled / n);
    }
}

// A count of steps n >= 1 whose steps fixed_step's division gives (the vector steppers and
// scaled_fixed_step then skip choosing a shift): none of 1, 2, 4 and 8, or any count where the
// difference has 3 or more fraction bits, since the scaled difference is then a multiple of 8,
// which the shifts for 1, 2, 4 and 8 divide exactly, as the division does.
struct dividing_count {
    int32_t n;
    constexpr operator int32_t() const { return n; }
};

// fixed_step(d, n, f) for n >= 1 from the scaled difference d x 2^f, where that fits 32 bits:
// the same shifts of the same value for 1, 2, 4 and 8, the same 32-bit division otherwise.
// Count is an int, an integral_constant, or a dividing_count.
template <class Count>
constexpr int32_t scaled_fixed_step(int32_t scaled, Count count) {
    int32_t const n = int32_t(count);
    if constexpr (std::is_same_v<Count, dividing_count>) return scaled / n;
    switch (n) {
    case 1: return scaled;
    case 2: return scaled >> 1;
    case 4: return scaled >> 2;
    case 8: return scaled >> 3;
    default: return scaled / n;
    }
}

// The right shift by which fixed_step divides for the counts 1, 2, 4 and 8 (0 to 3); -1 for
// every other count (for the vector steppers, which shift all their lanes at once).
constexpr int count_shift(int32_t n) { return n == 1 ? 0 : n == 2 ? 1 : n == 4 ? 2 : n == 8 ? 3 : -1; }
// fixed_step shifts exactly for these counts: an arithmetic shift keeps -1 at -1 where a
// division by n > 1 makes it 0.
static_assert([] {
    for (int32_t n = 1; n <= 16; ++n) {
        int const k = count_shift(n);
        bool const shifts = n == 1 || fixed_step(-1, n, 0) == -1;
        if (shifts != (k >= 0) || (k >= 0 && fixed_step(1, n, 16) != 1 << (16 - k))) return false;
    }
    return true;
}());

// Where the 16.16 and 17.15 steppers start: at the middle of the start unit.
constexpr int32_t stepper_16_16_start(int32_t start) { return wrap::add(wrap::shl(start, 16), 0x8000); }
constexpr int32_t stepper_17_15_start(int32_t start) { return wrap::add(wrap::mul(start, 0x8000), 0x4000); }

// fixed_step(d, n, 16) where |d| < 2^15 (the column difference of two points in a buffer below
// 2^15 wide): d x 2^16 fits 32 bits, so it is scaled_fixed_step's.
template <class Count>
[[gnu::always_inline]] constexpr int32_t narrow_fixed_step_16(int32_t d, Count n) {
    return scaled_fixed_step(d * 0x10000, n);
}

// 16.16 stepper from start to end over n steps, started at the middle of the start unit.
constexpr void init_stepper_16_16(stepper& s, int32_t start, int32_t end, int32_t n) {
    s.value = stepper_16_16_start(start);
    s.step = fixed_step(wrap::sub(end, start), n, 16);
}

// The triangle files' edge set-up; the same rule as init_stepper_16_16.
constexpr void init_edge_step(stepper& s, int32_t start, int32_t end, int32_t n) {
    init_stepper_16_16(s, start, end, n);
}

// 17.15 depth stepper; depths 0..65535 start below 2^31.
constexpr void init_z_stepper_17_15(stepper& s, int32_t start, int32_t end, int32_t n) {
    s.value = stepper_17_15_start(start);
    s.step = fixed_step(wrap::sub(end, start), n, 15);
}

// init_z_stepper_17_15 of depths in 0..65535: the difference times 2^15 fits 32 bits (below
// 2^31 in magnitude), so the step is scaled_fixed_step's. Count as for scaled_fixed_step.
template <class Count>
[[gnu::always_inline]] constexpr void init_depth_stepper_17_15(stepper& s, int32_t start, int32_t end, Count n) {
    s.value = stepper_17_15_start(start);
    s.step = scaled_fixed_step((end - start) * 0x8000, n);
}

// Unscaled stepper; n = 0 and 1 both step by the whole difference, taken in 64 bits so that the
// values between any two 32-bit ends are stepped without running over.
constexpr void init_integer_step(stepper& s, int32_t start, int32_t end, int32_t n) {
    s.value = start;
    s.step = fixed_step(int64_t(end) - start, n, 0);
}

// Run-slice accumulators of x-major lines (d = x difference, n = row count): after each step
// the integer part of the value is where the next horizontal run ends.
constexpr void start_run_slice_positive(stepper& s, int32_t x0, int32_t d, int32_t n) {
    s.step = fixed_step(d, n, 16);
    s.value = wrap::add(wrap::shl(wrap::add(x0, 1), 16), wrap::shr(s.step, 1));
}

constexpr void start_run_slice_negative(stepper& s, int32_t x0, int32_t d, int32_t n) {
    s.step = fixed_step(d, n, 16);
    s.value = wrap::add(wrap::sub(wrap::shl(x0, 16), 1), wrap::shr(wrap::add(s.step, 1), 1));
}

constexpr void init_float_stepper(float_stepper& s, float start, float end, int32_t n) {
    s.value = start;
    s.step = end - start;
    if (n != 0 && n != 1) s.step /= float(n);
}

constexpr void step_stepper(stepper& s) { s.value = wrap::add(s.value, s.step); }

// Moves an edge down k rows, or a span start right k pixels.
constexpr void advance_stepper_rows(stepper& s, int32_t k) { s.value = wrap::add(s.value, wrap::mul(k, s.step)); }

// Multi-value steppers: the owner decides what each pair steps (x, z, channels, coordinates).
constexpr void advance_two_steps(stepper (&pairs)[2], int32_t k) {
    for (stepper& s : pairs) advance_stepper_rows(s, k);
}
constexpr void advance_four_steps(stepper (&pairs)[4]) {
    for (stepper& s : pairs) step_stepper(s);
}
constexpr void advance_five_steps(stepper (&pairs)[5]) {
    for (stepper& s : pairs) step_stepper(s);
}
constexpr void advance_five_steps_by(stepper (&pairs)[5], int32_t k) {
    for (stepper& s : pairs) advance_stepper_rows(s, k);
}

constexpr void advance_float_stepper(float_stepper& s) { s.value += s.step; }

// Rescales a stepper by 2^-shift: the value as an unsigned word (logical shift), the step
// keeping its sign (arithmetic shift). shift is 0..31.
constexpr void shift_step_pair(stepper& s, int shift) {
    s.value = wrap::shr_logical(s.value, shift);
    s.step = wrap::shr(s.step, shift);
}

constexpr int32_t* stepper_step_address(stepper& s) { return &s.step; }

// The integer part of a 16.16 value: its high half read unsigned.
constexpr uint16_t fixed_integer_part(int32_t value) { return uint16_t(uint32_t(value) >> 16); }

// The depth of a 17.15 value (arithmetic shift); callers store the low 16 bits.
constexpr int32_t depth_from_fixed(int32_t value) { return wrap::shr(value, 15); }

// ---- triangle edges and walkers

// A triangle edge of the families without depth is a plain stepper of x (16.16); that of the
// depth families is a 17.15 stepper of z followed by the 16.16 stepper of x.
struct depth_edge {
    stepper z;
    stepper x;
};

// The x stepper of an edge; an edge type of another family provides its own overload.
constexpr stepper& edge_x(stepper& edge) { return edge; }
constexpr stepper& edge_x(depth_edge& edge) { return edge.x; }

// Per-triangle state of the partial-triangle rasterizers. With the vertices sorted by ascending
// y into first, middle and last, the long edge runs from first to last and the short edge from
// first to middle (upper half) or middle to last (lower half). Edge selection only sets the
// left and right references; the edges stay in place. Row references address the current
// row's entry of the image's rows_up table and move by one entry per row (buffer y + 1).
// The owning rasterizer keeps its span and colour state beside these fields.
template <class Edge = stepper>
struct flat_walker {
    Edge short_edge{};
    Edge long_edge{};
    Edge* left_edge = nullptr;
    Edge* right_edge = nullptr;
};

template <class Edge = stepper>
struct colour_walker {
    uint8_t* const* colour_row = nullptr;
    Edge short_edge{};
    Edge long_edge{};
    Edge* left_edge = nullptr;
    Edge* right_edge = nullptr;
    int32_t row = 0;  // buffer y
};

template <class Edge = depth_edge>
struct depth_walker {
    uint8_t* const* depth_row = nullptr;
    uint8_t* const* colour_row = nullptr;
    Edge short_edge{};
    Edge long_edge{};
    Edge* left_edge = nullptr;
    Edge* right_edge = nullptr;
    int32_t row = 0;  // buffer y
};

// Upper half: the edge with the smaller x step is left; on equal steps the short edge.
constexpr bool long_edge_left_by_step(stepper const& long_x, stepper const& short_x) { return long_x.step < short_x.step; }

template <class Walker>
constexpr void select_edges_by_step(Walker& w) {
    bool long_left = long_edge_left_by_step(edge_x(w.long_edge), edge_x(w.short_edge));
    w.left_edge = long_left ? &w.long_edge : &w.short_edge;
    w.right_edge = long_left ? &w.short_edge : &w.long_edge;
}

// Lower half, with the short edge set up from middle to last and both edges advanced to the
// half's first row: the edge with the smaller current x is left; on equal x the long edge.
constexpr bool short_edge_left_by_x(stepper const& short_x, stepper const& long_x) { return short_x.value < long_x.value; }

template <class Walker>
constexpr void select_edges_by_x(Walker& w) {
    bool short_left = short_edge_left_by_x(edge_x(w.short_edge), edge_x(w.long_edge));
    w.left_edge = short_left ? &w.short_edge : &w.long_edge;
    w.right_edge = short_left ? &w.long_edge : &w.short_edge;
}

template <class Edge>
constexpr void select_edges_first_half(colour_walker<Edge>& w) { select_edges_by_step(w); }
template <class Edge>
constexpr void select_edges_first_half_flat(flat_walker<Edge>& w) { select_edges_by_step(w); }
template <class Edge>
constexpr void select_edges_first_half_depth(depth_walker<Edge>& w) { select_edges_by_step(w); }

template <class Edge>
constexpr void select_edges_second_half(colour_walker<Edge>& w) { select_edges_by_x(w); }
template <class Edge>
constexpr void select_edges_second_half_flat(flat_walker<Edge>& w) { select_edges_by_x(w); }
template <class Edge>
constexpr void select_edges_depth(depth_walker<Edge>& w) { select_edges_by_x(w); }

// ---- row addressing (row = buffer y, device y minus the renderer's y origin)

inline uint8_t* const* colour_row_pointer(ZT_Software_Renderer const& renderer, int32_t row) {
    return renderer.color_image->rows_up + row;
}

inline uint8_t* const* depth_row_pointer(ZT_Software_Renderer const& renderer, int32_t row) {
    return renderer.depth_image->rows_up + row;
}

template <class Edge>
inline void setup_color_row(colour_walker<Edge>& w, ZT_Software_Renderer const& renderer, int32_t row) {
    w.row = row;
    w.colour_row = colour_row_pointer(renderer, row);
}

template <class Edge>
inline void setup_color_depth_rows(depth_walker<Edge>& w, ZT_Software_Renderer const& renderer, int32_t row) {
    w.row = row;
    w.depth_row = depth_row_pointer(renderer, row);
    w.colour_row = colour_row_pointer(renderer, row);
}

// ---- colours

// True when bytes 2, 1 and 0 each differ by -3 to +3 (first minus second); alpha is ignored.
constexpr bool colors_close(ZT_RGB32 a, ZT_RGB32 b) {
    auto close = [](uint8_t x, uint8_t y) { return int(x) - int(y) >= -3 && int(x) - int(y) <= 3; };
    return close(a.b2, b.b2) && close(a.b1, b.b1) && close(a.b0, b.b0);
}

// A colour from its bytes in the order 2, 1, 0, then alpha (3).
constexpr ZT_RGB32 make_rgb32(uint8_t byte2, uint8_t byte1, uint8_t byte0, uint8_t byte3) {
    return ZT_RGB32{byte0, byte1, byte2, byte3};
}

// ---- floats

// Float to integer truncating toward zero, read from the IEEE single's fields: exponent below
// 127 (magnitude below 1, zeros, denormals) gives 0; otherwise the mantissa with its hidden bit
// at bit 31 is shifted down by 158 - exponent and the sign applied. Magnitudes of 2^31 and more
// and infinities saturate to INT32_MAX or INT32_MIN; NaN gives 0.
constexpr int32_t truncate_float_to_int(float f) {
    uint32_t bits = std::bit_cast<uint32_t>(f);
    uint32_t exponent = (bits >> 23) & 0xFF;
    bool negative = (bits >> 31) != 0;
    if (exponent < 127) return 0;
    if (exponent == 255 && (bits & 0x7FFFFF) != 0) return 0;
    if (exponent >= 158) return negative ? INT32_MIN : INT32_MAX;
    uint32_t magnitude = ((bits << 8) | 0x80000000u) >> (158 - exponent);
    return negative ? wrap::neg(int32_t(magnitude)) : int32_t(magnitude);
}

constexpr void truncate_float_pair_to_int(float a, float b, int32_t& out_a, int32_t& out_b) {
    out_a = truncate_float_to_int(a);
    out_b = truncate_float_to_int(b);
}

constexpr ZT_Vector& scale_vector(ZT_Vector& v, float s) {
    v.x *= s;
    v.y *= s;
    v.z *= s;
    return v;
}

// Compares x, y, then z; a NaN component always differs.
constexpr bool vectors_differ(ZT_Vector const& a, ZT_Vector const& b) {
    return a.x != b.x || a.y != b.y || a.z != b.z;
}

// low when v < low, else v when v < high, else high (so NaN gives high).
template <class T>
constexpr T clamp_to_range(T v, T low, T high) {
    return v < low ? low : v < high ? v : high;
}

// A depth as the 16-bit depth buffer holds it: z clamped to 0..65535, so that a depth beyond
// either end stays there instead of wrapping around to the other (far to near, near to far).
// A depth in range, the common case, takes one compare.
constexpr int32_t clamp_depth(int64_t z) {
    return uint64_t(z) <= 0xFFFF ? int32_t(z) : int32_t(clamp_to_range<int64_t>(z, 0, 0xFFFF));
}
constexpr int32_t clamp_depth(int32_t z) { return uint32_t(z) <= 0xFFFF ? z : clamp_depth(int64_t(z)); }
