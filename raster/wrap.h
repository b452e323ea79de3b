// Wrap-safe 32-bit arithmetic for the fixed-point steppers and rasterizers.
//
// Results are two's-complement: a sum, difference, product or left shift that runs over wraps
// modulo 2^32 instead of being undefined. Every value that may run over goes through these
// helpers; no rasterizer casts on its own. The work is done on uint32_t and read back through
// int32_t (conversion to a signed type is modular since C++20).
#pragma once
#include <cstdint>

namespace wrap {

constexpr int32_t add(int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); }
constexpr int32_t sub(int32_t a, int32_t b) { return int32_t(uint32_t(a) - uint32_t(b)); }
constexpr int32_t mul(int32_t a, int32_t b) { return int32_t(uint32_t(a) * uint32_t(b)); }
constexpr int32_t neg(int32_t a) { return int32_t(0u - uint32_t(a)); }

// Shifts take counts 0..31.
constexpr int32_t shl(int32_t a, int s) { return int32_t(uint32_t(a) << s); }
// Arithmetic: rounds toward minus infinity.
constexpr int32_t shr(int32_t a, int s) { return a >> s; }
// Logical: the word read unsigned, zeros shifted in.
constexpr int32_t shr_logical(int32_t a, int s) { return int32_t(uint32_t(a) >> s); }

// Signed division truncating toward zero; INT32_MIN / -1 wraps to INT32_MIN. b must not be 0.
constexpr int32_t div(int32_t a, int32_t b) { return b == -1 ? neg(a) : a / b; }

}  // namespace wrap
