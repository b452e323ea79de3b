// Clip-mask addressing of the triangle kernel: the pixels of a triangle are reached through a
// masked cursor (with depth, a depth-and-mask cursor) made once per triangle at column 0 of its
// first row, moved down by the images' row sizes, and offset by each span's left column. A
// pixel whose mask bit is set is never written; the mask is the mask cache's head entry, left
// there by the lookup that chose the masked twin.
#pragma once
#include "raster/mask_cursors.h"
#include "raster/triangle_kernel.h"

template <class Pixel, bool WithDepth>
struct mask_cursor_address {
    static constexpr bool masked = true;
    using cursor_type = std::conditional_t<WithDepth, depth_masked_pixel_cursor<Pixel>, masked_pixel_cursor<Pixel>>;

    struct row {
        cursor_type at_column_0;
        int32_t color_bytes;  // bytes per row of the colour image
        int32_t depth_bytes;  // and of the depth image
        int32_t mask_bits;    // bits per row of the mask
    };
    struct cursor {
        cursor_type c;
        Pixel* color_pointer() const {
            if constexpr (WithDepth) {
                return c.color;
            } else {
                return c.pixel;
            }
        }
        void next() {
            if constexpr (WithDepth) {
                c = depth_mask_cursor_offset(c, 1);
            } else {
                masked_cursor_next(c);
            }
        }
    };

    static row first_row(triangle_target const& t, int32_t buffer_row) {
        ZT_Software_Renderer const& r = *t.renderer;
        row out{};
        out.color_bytes = r.color_image->bytes_per_row;
        out.mask_bits = r.mask_cache->head->mask_image->bytes_per_row * 8;
        if constexpr (WithDepth) {
            out.depth_bytes = r.depth_image->bytes_per_row;
            out.at_column_0 = depth_mask_cursor_at<Pixel>(r, buffer_row, 0, nullptr);
        } else {
            out.at_column_0 = masked_cursor_at<Pixel>(r, buffer_row, 0);
        }
        return out;
    }
    // The row below lies a row size lower in every image.
    static void next_row(row& r) {
        if constexpr (WithDepth) {
            r.at_column_0.color = reinterpret_cast<Pixel*>(reinterpret_cast<uint8_t*>(r.at_column_0.color) - r.color_bytes);
            r.at_column_0.depth = reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(r.at_column_0.depth) - r.depth_bytes);
        } else {
            r.at_column_0.pixel = reinterpret_cast<Pixel*>(reinterpret_cast<uint8_t*>(r.at_column_0.pixel) - r.color_bytes);
        }
        mask_position_move_back(r.at_column_0.mask, r.mask_bits);
    }
    static cursor at(row const& r, uint32_t x) {
        if constexpr (WithDepth) {
            return cursor{depth_mask_cursor_offset(r.at_column_0, std::ptrdiff_t(x))};
        } else {
            return cursor{masked_cursor_offset(r.at_column_0, std::ptrdiff_t(x))};
        }
    }
    // The depth test, then the mask test; only a pixel passing both is written (with its depth).
    template <class Depth>
    static void store(cursor& c, Pixel value, typename Depth::span const& ds) {
        if constexpr (WithDepth) {
            c.c.depth_accumulator = &ds.z.value;
            put_depth_masked_pixel(c.c, value);
        } else {
            put_masked_pixel(c.c, value);
        }
    }
    static void fill(cursor const& c, uint32_t n, Pixel value) {
        static_assert(!WithDepth, "constant fills have no depth");
        write_masked_run_forward(c.c, int32_t(n), value);
    }
};
