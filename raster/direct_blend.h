// The blend rule of the direct colour system.
#pragma once
#include <cstdint>

// One colour channel of destination d under source s at alpha a (0..255):
// (d * (255 - a) + s * a) / 255, truncated.
constexpr uint32_t blend_channel(uint32_t d, uint32_t s, uint32_t a) { return (d * (255 - a) + s * a) / 255; }

// Bytes 2, 1 and 0 of two colour words blended at alpha a; byte 3 of the result is 0, for the
// caller's own byte-3 rule.
constexpr uint32_t blend_color_bytes(uint32_t destination, uint32_t source, uint32_t a) {
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8)
        out |= blend_channel((destination >> shift) & 0xFF, (source >> shift) & 0xFF, a) << shift;
    return out;
}
