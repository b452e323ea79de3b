// Clip-mask positions, masked pixel cursors, depth-and-mask cursors and masked runs.
//
// A masked rasterizer walks the colour buffer (8-bit indices or 32-bit words), the 1-bit clip
// mask of the cache's head entry and, with depth, the 16-bit depth buffer in step. Every
// operation here is a small value operation meant to be inlined into the pixel loops; the
// generic forms (templates on the pixel type) serve the rasterizer kernels, the _8 and _32
// names are the same operations at one width.
//
// A mask position {byte, bit} stands for the bit address byte * 8 + bit. A move by n bits adds
// n to the bit number and splits the sum again with a floor division by 8 (arithmetic shift),
// so the byte pointer moves by whole bytes only and holds for every address.
//
// Row addressing: a cursor made at (row, x), buffer coordinates, starts at rows_up[row] + x of
// the colour buffer (and the depth buffer), and at bit 0 of rows_up[row] of the head's mask
// moved by x bits. The row below lies bytes-per-row lower in each image: rasterizers walking
// down subtract the colour, depth and mask row sizes (the mask's in bits, bytes per row * 8).
// Cursors are made only after a lookup returned mask_ready for the current region.
#pragma once
#include <cstddef>
#include <cstdint>

#include "raster/mask_cache.h"
#include "raster/steppers.h"

// ---- mask positions

// Bit 0 of mask row `row` of the entry's mask image.
inline mask_position mask_row_start(mask_entry const& entry, int32_t row) {
    return mask_position{entry.mask_image->rows_up[row], 0};
}

// True when the pixel is masked out (must not be drawn).
inline bool mask_bit_set(uint8_t const* byte, int32_t bit) { return (*byte & (0x80u >> bit)) != 0; }

// The position moved by n bits (either sign); p is unchanged.
inline mask_position mask_iterator_plus(mask_position p, std::ptrdiff_t n) {
    std::ptrdiff_t bits = std::ptrdiff_t(p.bit) + n;
    return mask_position{p.byte + (bits >> 3), int32_t(bits & 7)};
}

inline mask_position& mask_iterator_advance(mask_position& p, std::ptrdiff_t n) { return p = mask_iterator_plus(p, n); }

// Forward by n bits (backward for negative n).
inline mask_position mask_position_forward(mask_position p, std::ptrdiff_t n) { return mask_iterator_plus(p, n); }
// Back by n bits (forward for negative n).
inline mask_position mask_position_backward(mask_position p, std::ptrdiff_t n) { return mask_iterator_plus(p, -n); }
inline mask_position& mask_position_move_back(mask_position& p, std::ptrdiff_t n) { return mask_iterator_advance(p, -n); }

// One bit forward (bit 7 becomes bit 0 of the next byte); returns the old position.
inline mask_position mask_iterator_post_increment(mask_position& p) {
    mask_position old = p;
    mask_iterator_advance(p, 1);
    return old;
}

// One bit back (bit 0 becomes bit 7 of the previous byte); returns the old position.
inline mask_position mask_bit_post_decrement(mask_position& p) {
    mask_position old = p;
    mask_iterator_advance(p, -1);
    return old;
}

// ---- masked pixel cursors

template <class Pixel>
struct masked_pixel_cursor {
    Pixel* pixel;
    mask_position mask;  // the same pixel's bit
};
using masked_cursor_8 = masked_pixel_cursor<uint8_t>;
using masked_cursor_32 = masked_pixel_cursor<uint32_t>;

// Row moves of the masked cursors: pixel delta in pixels, depth delta in depth entries (not
// read by the masked pixel cursors), mask delta in bits.
struct masked_row_step {
    int32_t pixel_delta;
    int32_t depth_delta;
    int32_t mask_delta;
};

template <class Pixel>
inline masked_pixel_cursor<Pixel> masked_cursor_offset(masked_pixel_cursor<Pixel> c, std::ptrdiff_t n) {
    return masked_pixel_cursor<Pixel>{c.pixel + n, mask_iterator_plus(c.mask, n)};
}

template <class Pixel>
inline masked_pixel_cursor<Pixel>& masked_cursor_move(masked_pixel_cursor<Pixel>& c, std::ptrdiff_t n) {
    return c = masked_cursor_offset(c, n);
}

template <class Pixel>
inline masked_pixel_cursor<Pixel>& masked_cursor_next(masked_pixel_cursor<Pixel>& c) { return masked_cursor_move(c, 1); }
template <class Pixel>
inline masked_pixel_cursor<Pixel>& masked_cursor_prev(masked_pixel_cursor<Pixel>& c) { return masked_cursor_move(c, -1); }

template <class Pixel>
inline masked_pixel_cursor<Pixel>& masked_cursor_next_row(masked_pixel_cursor<Pixel>& c, masked_row_step const& s) {
    c.pixel += s.pixel_delta;
    mask_iterator_advance(c.mask, s.mask_delta);
    return c;
}

template <class Pixel>
inline masked_pixel_cursor<Pixel>& masked_cursor_previous_row(masked_pixel_cursor<Pixel>& c, masked_row_step const& s) {
    c.pixel -= s.pixel_delta;
    mask_iterator_advance(c.mask, -std::ptrdiff_t(s.mask_delta));
    return c;
}

// The cursor at buffer (row, x) of the renderer's colour buffer and its head entry's mask.
template <class Pixel>
inline masked_pixel_cursor<Pixel> masked_cursor_at(ZT_Software_Renderer const& r, int32_t row, int32_t x) {
    return masked_pixel_cursor<Pixel>{reinterpret_cast<Pixel*>(*colour_row_pointer(r, row)) + x,
                                      mask_iterator_plus(mask_row_start(*r.mask_cache->head, row), x)};
}

// Writes the value when the pixel's mask bit is clear.
template <class Pixel>
inline masked_pixel_cursor<Pixel>& put_masked_pixel(masked_pixel_cursor<Pixel>& c, Pixel const& value) {
    if (!mask_bit_set(c.mask.byte, c.mask.bit)) *c.pixel = value;
    return c;
}

// `count` pixels from the cursor's (first) in `Direction` (+1 right, -1 left), each written
// where its mask bit is clear; the cursor is not moved. Up to 16 pixels go through a
// fall-through sequence at fixed offsets, longer runs step 16 at a time. No position beyond the
// run's last pixel is formed.
template <int Direction, class Pixel>
inline void write_masked_run(masked_pixel_cursor<Pixel> c, int32_t count, Pixel value) {
    auto put = [&](int k) {
        masked_pixel_cursor<Pixel> at = masked_cursor_offset(c, Direction * k);
        put_masked_pixel(at, value);
    };
    while (count > 16) {
        for (int k = 0; k < 16; ++k) put(k);
        count -= 16;
        masked_cursor_move(c, Direction * 16);
    }
    switch (count) {
    case 16: put(15); [[fallthrough]];
    case 15: put(14); [[fallthrough]];
    case 14: put(13); [[fallthrough]];
    case 13: put(12); [[fallthrough]];
    case 12: put(11); [[fallthrough]];
    case 11: put(10); [[fallthrough]];
    case 10: put(9); [[fallthrough]];
    case 9: put(8); [[fallthrough]];
    case 8: put(7); [[fallthrough]];
    case 7: put(6); [[fallthrough]];
    case 6: put(5); [[fallthrough]];
    case 5: put(4); [[fallthrough]];
    case 4: put(3); [[fallthrough]];
    case 3: put(2); [[fallthrough]];
    case 2: put(1); [[fallthrough]];
    case 1: put(0); [[fallthrough]];
    default: break;
    }
}

// count pixels rightwards from the cursor; nothing for count of 0 or less.
template <class Pixel>
inline void write_masked_run_forward(masked_pixel_cursor<Pixel> c, int32_t count, Pixel value) {
    write_masked_run<1>(c, count, value);
}

// -count pixels leftwards from the cursor (count of 0 or less); nothing for count above 0.
template <class Pixel>
inline void write_masked_run_backward(masked_pixel_cursor<Pixel> c, int32_t count, Pixel value) {
    write_masked_run<-1>(c, wrap::neg(count), value);
}

// ---- depth-and-mask cursors

template <class Pixel>
struct depth_masked_pixel_cursor {
    Pixel* color;
    mask_position mask;
    uint16_t* depth;
    int32_t const* depth_accumulator;  // the caller's 17.15 depth, stepped by the caller
};
using depth_masked_cursor_8 = depth_masked_pixel_cursor<uint8_t>;
using depth_masked_cursor_32 = depth_masked_pixel_cursor<uint32_t>;

template <class Pixel>
inline depth_masked_pixel_cursor<Pixel> depth_mask_cursor_at(ZT_Software_Renderer const& r, int32_t row, int32_t x,
                                                             int32_t const* depth_accumulator) {
    return depth_masked_pixel_cursor<Pixel>{reinterpret_cast<Pixel*>(*colour_row_pointer(r, row)) + x,
                                            mask_iterator_plus(mask_row_start(*r.mask_cache->head, row), x),
                                            reinterpret_cast<uint16_t*>(*depth_row_pointer(r, row)) + x,
                                            depth_accumulator};
}

template <class Pixel>
inline depth_masked_pixel_cursor<Pixel> depth_mask_cursor_offset(depth_masked_pixel_cursor<Pixel> c, std::ptrdiff_t n) {
    return depth_masked_pixel_cursor<Pixel>{c.color + n, mask_iterator_plus(c.mask, n), c.depth + n,
                                            c.depth_accumulator};
}

// Depth test (new depth accumulator >> 15 must not exceed the stored one), then mask test,
// then colour and depth are stored; a failing pixel keeps both.
template <class Pixel>
inline depth_masked_pixel_cursor<Pixel>& put_depth_masked_pixel(depth_masked_pixel_cursor<Pixel>& c, Pixel const& value) {
    uint16_t d = uint16_t(depth_from_fixed(*c.depth_accumulator));
    if (d > *c.depth) return c;
    if (mask_bit_set(c.mask.byte, c.mask.bit)) return c;
    *c.color = value;
    *c.depth = d;
    return c;
}

// ---- the operations under their width names

inline masked_cursor_8 masked_cursor_offset_8(masked_cursor_8 c, int32_t n) { return masked_cursor_offset(c, n); }
inline masked_cursor_32 masked_cursor_offset_32(masked_cursor_32 c, int32_t n) { return masked_cursor_offset(c, n); }
inline masked_cursor_8& masked_cursor_advance(masked_cursor_8& c, int32_t n) { return masked_cursor_move(c, n); }
inline masked_cursor_32& masked_cursor_shift_32(masked_cursor_32& c, int32_t n) { return masked_cursor_move(c, n); }
inline masked_cursor_8& masked_cursor_next_8(masked_cursor_8& c) { return masked_cursor_next(c); }
inline masked_cursor_32& masked_cursor_next_32(masked_cursor_32& c) { return masked_cursor_next(c); }
inline masked_cursor_8& masked_cursor_prev_8(masked_cursor_8& c) { return masked_cursor_prev(c); }
inline masked_cursor_32& masked_cursor_prev_32(masked_cursor_32& c) { return masked_cursor_prev(c); }
inline masked_cursor_8& masked_cursor_next_row_8(masked_cursor_8& c, masked_row_step const& s) {
    return masked_cursor_next_row(c, s);
}
inline masked_cursor_32& masked_cursor_next_row_32(masked_cursor_32& c, masked_row_step const& s) {
    return masked_cursor_next_row(c, s);
}
inline masked_cursor_8& masked_cursor_previous_row_8(masked_cursor_8& c, masked_row_step const& s) {
    return masked_cursor_previous_row(c, s);
}
inline masked_cursor_32& masked_cursor_previous_row_32(masked_cursor_32& c, masked_row_step const& s) {
    return masked_cursor_previous_row(c, s);
}
// The polyline callers pass a value between the renderer and the row of these two; it is not
// read.
inline masked_cursor_8 masked_cursor_at_row_8(ZT_Software_Renderer const& r, int32_t, int32_t row, int32_t x) {
    return masked_cursor_at<uint8_t>(r, row, x);
}
inline masked_cursor_8 masked_cursor_at_8(ZT_Software_Renderer const& r, int32_t row, int32_t x) {
    return masked_cursor_at<uint8_t>(r, row, x);
}
inline masked_cursor_32 masked_cursor_at_row_32(ZT_Software_Renderer const& r, int32_t row, int32_t x) {
    return masked_cursor_at<uint32_t>(r, row, x);
}
inline masked_cursor_32 masked_cursor_at_32(ZT_Software_Renderer const& r, int32_t, int32_t row, int32_t x) {
    return masked_cursor_at<uint32_t>(r, row, x);
}
inline masked_cursor_8& put_masked_pixel_8(masked_cursor_8& c, uint8_t const& value) { return put_masked_pixel(c, value); }
inline masked_cursor_32& put_masked_pixel_32(masked_cursor_32& c, uint32_t const& value) {
    return put_masked_pixel(c, value);
}
inline void write_masked_run_forward_8(masked_cursor_8 c, int32_t count, uint8_t value) {
    write_masked_run_forward(c, count, value);
}
inline void write_masked_run_forward_32(masked_cursor_32 c, int32_t count, uint32_t value) {
    write_masked_run_forward(c, count, value);
}
inline void write_masked_run_backward_8(masked_cursor_8 c, int32_t count, uint8_t value) {
    write_masked_run_backward(c, count, value);
}
inline void write_masked_run_backward_32(masked_cursor_32 c, int32_t count, uint32_t value) {
    write_masked_run_backward(c, count, value);
}
// The second argument is not read (the callers pass a value there).
inline depth_masked_cursor_8 depth_mask_cursor_at_8(ZT_Software_Renderer const& r, int32_t, int32_t row, int32_t x,
                                                    int32_t const* depth_accumulator) {
    return depth_mask_cursor_at<uint8_t>(r, row, x, depth_accumulator);
}
inline depth_masked_cursor_32 depth_mask_cursor_at_32(ZT_Software_Renderer const& r, int32_t, int32_t row, int32_t x,
                                                      int32_t const* depth_accumulator) {
    return depth_mask_cursor_at<uint32_t>(r, row, x, depth_accumulator);
}
inline depth_masked_cursor_8 depth_mask_cursor_offset_8(depth_masked_cursor_8 c, int32_t n) {
    return depth_mask_cursor_offset(c, n);
}
inline depth_masked_cursor_32 depth_mask_cursor_offset_32(depth_masked_cursor_32 c, int32_t n) {
    return depth_mask_cursor_offset(c, n);
}
inline depth_masked_cursor_8& put_depth_masked_pixel_8(depth_masked_cursor_8& c, uint8_t const& value) {
    return put_depth_masked_pixel(c, value);
}
inline depth_masked_cursor_32& put_depth_masked_pixel_32(depth_masked_cursor_32& c, uint32_t const& value) {
    return put_depth_masked_pixel(c, value);
}
