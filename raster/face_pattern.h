// The face pattern of patterned polytriangles: which fill a rendition asks for, the bitmap it
// draws through, and the pattern's position along a span. Every patterned family (direct and
// mapped, strips and partial triangles, with and without depth or mask) uses these, so that a
// pattern means the same pixels everywhere.
//
// Pattern numbers: 64 is solid (unless inverted), 74 is the rendition's user bitmap, 0..73 the
// host's built-in 8 by 8 bitmaps. Anything the module cannot draw goes to the host routine.
#pragma once
#include <zorvav/zorvav.h>

#include <cstdint>

constexpr int32_t face_pattern_solid = 64;
constexpr int32_t face_pattern_user = 74;

// True when the user bitmap (pattern 74) is missing, without bits, or of zero or negative width
// or height (its rows and columns are remainders of divisions by them).
bool user_pattern_undrawable(ZT_Rendition const& rendition);

// True when the host routine must draw the primitive: a pattern number above 74 or below 0, or
// the user bitmap (74) undrawable. Every entry makes this test where it decides on the host
// routine, before anything else; inline, as the answer for the patterns 0 to 73 costs a compare.
inline bool face_pattern_goes_to_host(ZT_Rendition const& rendition) {
    int32_t const pattern = rendition->face->pattern;
    if (uint32_t(pattern) < uint32_t(face_pattern_user)) return false;
    return pattern != face_pattern_user || user_pattern_undrawable(rendition);
}

// That test as an entry makes it first: for an undrawable pattern the host routine Host draws
// the call with the entry's own arguments. True when the host has drawn it.
template <auto Host, class... Args>
bool drawn_by_host(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, Args... args) {
    if (!face_pattern_goes_to_host(rendition)) return false;
    Host(renderer, rendition, args...);
    return true;
}

enum class face_fill : uint8_t {
    solid,      // pattern 64, not inverted: every pixel in the face colour
    nothing,    // not opaque, and pattern 0 not inverted or 64 inverted: no pixel at all
    patterned,  // through the bitmap
};

// A bitmap with its flags and origin, read once per call. Bit (c & 7) of byte c >> 3 of bitmap
// row q is the pixel of pattern column c and row q; bit 0 is the leftmost pixel of its byte.
struct face_pattern {
    uint8_t const* bits = nullptr;
    int32_t width = 8;
    int32_t height = 8;
    int32_t bytes_per_row = 1;
    uint8_t invert = 0;  // 0xFF when pattern_invert is set: every byte is complemented
    bool opaque = false; // set bits draw the contrast colour (else they draw nothing)
    int32_t origin_x = 0;
    int32_t origin_y = 0;
};

// choose_face_fill for the fills other than the solid one.
face_fill choose_unsolid_face_fill(ZT_Rendition const& rendition, face_pattern& pattern);

// The fill of a rendition for which face_pattern_goes_to_host is false; for a patterned fill
// also the bitmap and its flags. The solid fill is answered inline.
inline face_fill choose_face_fill(ZT_Rendition const& rendition, face_pattern& pattern) {
    if (rendition->face->pattern == face_pattern_solid && !(rendition->drawing_mode->pattern_flags & ZT_PATTERN_INVERT))
        return face_fill::solid;
    return choose_unsolid_face_fill(rendition, pattern);
}

// The pattern along one span: the current bitmap row, column and byte. bit() is the pattern bit
// of the current pixel; step() moves one pixel right, wrapping the column at the width and
// fetching the byte again whenever the column reaches a multiple of 8 (the wrap included).
struct face_pattern_span {
    uint8_t const* row;
    int32_t column;
    int32_t width;
    uint8_t invert;
    uint8_t byte;

    bool bit() const { return (byte >> (column & 7)) & 1; }
    void step() {
        if (++column == width) column = 0;
        if ((column & 7) == 0) byte = uint8_t(row[column >> 3] ^ invert);
    }
};

// The pattern at buffer column bx of buffer row by: column (bx - origin x) mod width and row
// (by - origin y) mod height, both taken non-negative.
face_pattern_span start_face_pattern_span(face_pattern const& pattern, int32_t bx, int32_t by);
