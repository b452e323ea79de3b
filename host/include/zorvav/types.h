// Value types shared by the host library and its renderer modules.
#pragma once
#include <cstdint>

#if defined(ZORVAV_BUILDING)
#define ZORVAV_API __attribute__((visibility("default")))
#else
#define ZORVAV_API
#endif

// Float point in device coordinates (2D and DC primitives).
struct ZT_Point {
    float x, y, z;
};

// Integer point in device coordinates (2DI and DCI primitives); z is depth 0..65535.
struct ZT_DCI_Point {
    int32_t x, y, z;
};

// Four bytes: 0..2 colour channels, 3 alpha (255 opaque). As a little-endian word 0xAARRGGBB.
struct ZT_RGB32 {
    uint8_t b0, b1, b2, b3;

    static constexpr ZT_RGB32 from_word(uint32_t w) {
        return ZT_RGB32{uint8_t(w), uint8_t(w >> 8), uint8_t(w >> 16), uint8_t(w >> 24)};
    }
    constexpr uint32_t word() const {
        return uint32_t(b0) | uint32_t(b1) << 8 | uint32_t(b2) << 16 | uint32_t(b3) << 24;
    }
    friend constexpr bool operator==(ZT_RGB32 a, ZT_RGB32 b) { return a.word() == b.word(); }
};
static_assert(sizeof(ZT_RGB32) == 4);

// Inclusive rectangle, y grows upwards (bottom <= top).
struct ZT_Int_Rectangle {
    int32_t left, right, bottom, top;
};

struct ZT_Int_XY {
    int32_t x, y;
};

// Levels per channel of a colour cube: r is colour byte 2, g byte 1, b byte 0.
struct ZT_Int_RGB {
    int32_t r, g, b;
};

// Texture parameters of a vertex: u, v and a third value that renderers do not read.
struct ZT_Parameter {
    float u, v, w;
};

struct ZORVAV_API ZT_Vector {
    float x, y, z;
    // Scales the vector to unit length; a zero vector stays zero.
    ZT_Vector& normalize();
};

// Opaque packing descriptor of RGB32 image actions (renderers pass it on only).
struct ZT_Packing {
    int32_t value;
};

struct ZT_Document_Info;
