// Image actions: a rectangle of caller-supplied pixels copied into the colour buffer, with
// the clip mask, the depth test and (32-bit pixels) alpha blending as the action asks.
//
// Geometry: columns start.x to end.x and rows start.y down to end.y, both inclusive; source
// row i (from start.y down) lies i * row_bytes bytes after the first. An empty or reversed
// rectangle draws nothing, and the rectangle is clipped to the buffer, the skipped pixels
// advancing the source and the depth ramp so that the visible pixels are unchanged.
//
// Depth: one 17.15 ramp from start.z to end.z over w = the image width (z clamped to 0..65535
// first). It steps after every pixel of a row but the last and carries on into the next row,
// so pixel c of image row i has the depth of step i * (w - 1) + c. The ramp is computed wide,
// so tall images do not wrap, and each pixel's depth saturates to 0..65535.
#include <algorithm>
#include <cstring>

#include "frame/small_actions.h"
#include "raster/software_renderer.h"
#include "raster/direct_blend.h"
#include "raster/mask_cursors.h"

namespace {

// The visible part of an image rectangle.
struct image_window {
    int32_t first_column;  // buffer x of the first visible column
    int32_t columns;       // visible columns
    int32_t first_row;     // buffer row of the topmost visible row
    int32_t rows;          // visible rows, from first_row downwards
    int64_t skip_columns;  // image columns left of the visible ones
    int64_t skip_rows;     // image rows above the visible ones
    int64_t width;         // the image's width w
};

bool clip_image(ZT_Software_Renderer const& r, ZT_DCI_Point const& start, ZT_DCI_Point const& end, image_window& out) {
    int64_t width = int64_t(end.x) - start.x + 1;
    int64_t height = int64_t(start.y) - end.y + 1;
    if (width <= 0 || height <= 0) return false;
    int64_t left = int64_t(start.x) - r.origin_x;
    int64_t top = int64_t(start.y) - r.origin_y;
    int64_t first_column = std::max<int64_t>(left, 0);
    int64_t end_column = std::min<int64_t>(left + width, r.window_width);
    int64_t first_row = std::min<int64_t>(top, int64_t(r.window_height) - 1);
    int64_t last_row = std::max<int64_t>(top - height + 1, 0);
    if (first_column >= end_column || first_row < last_row) return false;
    out.first_column = int32_t(first_column);
    out.columns = int32_t(end_column - first_column);
    out.first_row = int32_t(first_row);
    out.rows = int32_t(first_row - last_row + 1);
    out.skip_columns = first_column - left;
    out.skip_rows = top - first_row;
    out.width = width;
    return true;
}

// The depth ramp of an image, in 17.15 with 64-bit values.
struct depth_ramp {
    int64_t start;
    int64_t step;
    int64_t steps_per_row;  // w - 1
};

depth_ramp image_depth_ramp(ZT_DCI_Point const& start, ZT_DCI_Point const& end, int64_t width) {
    stepper z;
    init_z_stepper_17_15(z, clamp_to_range<int32_t>(start.z, 0, 0xFFFF), clamp_to_range<int32_t>(end.z, 0, 0xFFFF),
                         int32_t(std::min<int64_t>(width, INT32_MAX)));
    return depth_ramp{z.value, z.step, width - 1};
}

// The ramp's value at pixel `column` of image row `row`. Hostile widths and heights can take
// row * (w - 1) * step beyond 64 bits, so it is formed in 128 bits and limited to +-2^62: a
// row of the buffer steps less than 2^31 times by less than 2^31, so a limited start gives
// the same depths (all 0 or all 65535) as the true one, and the row's sums stay in 64 bits.
int64_t ramp_at(depth_ramp const& ramp, int64_t row, int64_t column) {
    __int128 k = __int128(row) * ramp.steps_per_row + column;
    __int128 value = __int128(ramp.start) + k * ramp.step;
    constexpr int64_t bound = int64_t(1) << 62;
    return value < -bound ? -bound : value > bound ? bound : int64_t(value);
}

uint16_t ramp_depth(int64_t value) { return uint16_t(clamp_to_range<int64_t>(value >> 15, 0, 0xFFFF)); }

// The per-pixel copy: optional mask, depth test and blend; every pixel advances the ramp.
template <class Pixel, bool Masked, bool Depth, bool Blend>
void copy_image_pixels(ZT_Software_Renderer const& r, image_window const& w, uint8_t const* pixels, int32_t row_bytes,
                       depth_ramp const& ramp) {
    for (int32_t i = 0; i < w.rows; ++i) {
        int32_t row = w.first_row - i;
        int64_t image_row = w.skip_rows + i;
        uint8_t const* source = pixels + image_row * row_bytes + w.skip_columns * int64_t(sizeof(Pixel));
        Pixel* destination = reinterpret_cast<Pixel*>(*colour_row_pointer(r, row)) + w.first_column;
        uint16_t* depth = Depth ? reinterpret_cast<uint16_t*>(*depth_row_pointer(r, row)) + w.first_column : nullptr;
        mask_position bit{};
        if constexpr (Masked) bit = mask_iterator_plus(mask_row_start(*r.mask_cache->head, row), w.first_column);
        int64_t z = Depth ? ramp_at(ramp, image_row, w.skip_columns) : 0;
        for (int32_t c = 0; c < w.columns; ++c, z += ramp.step) {
            if constexpr (Masked) {
                bool masked = mask_bit_set(bit.byte, bit.bit);
                mask_iterator_advance(bit, 1);
                if (masked) continue;
            }
            uint16_t d = 0;
            if constexpr (Depth) {
                d = ramp_depth(z);
                if (d > depth[c]) continue;
            }
            Pixel value;
            std::memcpy(&value, source + c * int64_t(sizeof(Pixel)), sizeof(Pixel));
            if constexpr (Blend) {
                uint32_t a = value >> 24;
                if (a == 0) continue;
                if (a != 255) value = 0xFF000000u | blend_color_bytes(destination[c], value, a);  // byte 3 = 255
            }
            destination[c] = value;
            if constexpr (Depth) depth[c] = d;
        }
    }
}

template <class Pixel>
void copy_masked_row(uint8_t const* source, int32_t count, uint8_t* const* row, mask_position row_mask, int32_t x) {
    Pixel* destination = reinterpret_cast<Pixel*>(*row) + x;
    mask_position bit = mask_iterator_plus(row_mask, x);
    for (int32_t i = 0; i < count; ++i, mask_iterator_advance(bit, 1))
        if (!mask_bit_set(bit.byte, bit.bit)) std::memcpy(destination + i, source + i * int64_t(sizeof(Pixel)), sizeof(Pixel));
}

// The plain copies: one block per row, or through the mask pixel by pixel.
template <class Pixel, bool Masked>
void copy_image_rows(ZT_Software_Renderer const& r, image_window const& w, uint8_t const* pixels, int32_t row_bytes) {
    for (int32_t i = 0; i < w.rows; ++i) {
        int32_t row = w.first_row - i;
        uint8_t const* source = pixels + (w.skip_rows + i) * row_bytes + w.skip_columns * int64_t(sizeof(Pixel));
        if constexpr (Masked) {
            if constexpr (sizeof(Pixel) == 4)
                copy_masked_row_32(reinterpret_cast<ZT_RGB32 const*>(source), w.columns, colour_row_pointer(r, row),
                                   mask_row_start(*r.mask_cache->head, row), w.first_column);
            else
                copy_masked_row_8(source, w.columns, colour_row_pointer(r, row), mask_row_start(*r.mask_cache->head, row),
                                  w.first_column);
        } else {
            std::memcpy(reinterpret_cast<Pixel*>(*colour_row_pointer(r, row)) + w.first_column, source,
                        size_t(w.columns) * sizeof(Pixel));
        }
    }
}

// One image action's work after its dispatch: clip, then the copy its variant names.
template <class Pixel, bool Masked, bool Depth, bool Blend>
void draw_image(ZT_Renderer_Data* renderer, ZT_DCI_Point const* start, ZT_DCI_Point const* end, int32_t row_bytes,
                void const* pixels) {
    ZT_Software_Renderer const& r = *software_renderer(renderer);
    if (!r.color_buffer_ready || (Depth && !r.depth_buffer_ready)) return;
    image_window w;
    if (!clip_image(r, *start, *end, w)) return;
    auto const* bytes = static_cast<uint8_t const*>(pixels);
    if constexpr (Depth || Blend)
        copy_image_pixels<Pixel, Masked, Depth, Blend>(r, w, bytes, row_bytes, image_depth_ramp(*start, *end, w.width));
    else
        copy_image_rows<Pixel, Masked>(r, w, bytes, row_bytes);
}

// The mask test of the image actions: true when the action is done, drawn by its masked twin
// through the mask of the rendition's clip region, or not at all because that mask could not
// be built; false when no mask applies.
template <class Twin, class... Rest>
bool drawn_through_mask(Twin twin, ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, Rest... rest) {
    ZT_Software_Renderer& r = *software_renderer(renderer);
    switch (find_or_build_mask_by_handle(r.mask_cache, rendition->clip->clip_region, r.window_width, r.window_height)) {
    case mask_lookup::mask_ready: twin(renderer, rendition, rest...); return true;
    case mask_lookup::mask_failed: return true;
    case mask_lookup::no_mask: return false;
    }
    return false;
}

}  // namespace

void copy_masked_row_32(ZT_RGB32 const* source, int32_t count, uint8_t* const* row, mask_position row_mask, int32_t x) {
    copy_masked_row<uint32_t>(reinterpret_cast<uint8_t const*>(source), count, row, row_mask, x);
}

void copy_masked_row_8(uint8_t const* source, int32_t count, uint8_t* const* row, mask_position row_mask, int32_t x) {
    copy_masked_row<uint8_t>(source, count, row, row_mask, x);
}

// ---- 32-bit images (direct colour)

void draw_dci_rgb32_image_direct(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* start,
                                 ZT_DCI_Point const* end, int32_t row_bytes, ZT_RGB32 const* pixels, int32_t unused,
                                 ZT_Packing packing) {
    if (drawn_through_mask(draw_dci_rgb32_image_direct_masked, renderer, rendition,
                           start, end, row_bytes, pixels, unused, packing)) return;
    draw_image<uint32_t, false, false, false>(renderer, start, end, row_bytes, pixels);
}

void draw_dci_rgb32_image_direct_blend(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                       ZT_DCI_Point const* start, ZT_DCI_Point const* end, int32_t row_bytes,
                                       ZT_RGB32 const* pixels, int32_t unused, ZT_Packing packing) {
    if (drawn_through_mask(draw_dci_rgb32_image_direct_blend_masked, renderer, rendition,
                           start, end, row_bytes, pixels, unused, packing)) return;
    draw_image<uint32_t, false, false, true>(renderer, start, end, row_bytes, pixels);
}

void draw_dci_rgb32_image_direct_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                       ZT_DCI_Point const* start, ZT_DCI_Point const* end, int32_t row_bytes,
                                       ZT_RGB32 const* pixels, int32_t unused, ZT_Packing packing) {
    if (!rendition->clip->hidden_surface) {
        draw_dci_rgb32_image_direct(renderer, rendition, start, end, row_bytes, pixels, unused, packing);
        return;
    }
    if (drawn_through_mask(draw_dci_rgb32_image_direct_depth_masked, renderer, rendition,
                           start, end, row_bytes, pixels, unused, packing)) return;
    draw_image<uint32_t, false, true, false>(renderer, start, end, row_bytes, pixels);
}

// The hidden-surface flag is followed before the mask lookup, as in the unblended action: with
// the flag clear the depth test is off, through a mask or not.
void draw_dci_rgb32_image_direct_depth_blend(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                             ZT_DCI_Point const* start, ZT_DCI_Point const* end, int32_t row_bytes,
                                             ZT_RGB32 const* pixels, int32_t unused, ZT_Packing packing) {
    if (!rendition->clip->hidden_surface) {
        draw_dci_rgb32_image_direct_blend(renderer, rendition, start, end, row_bytes, pixels, unused, packing);
        return;
    }
    if (drawn_through_mask(draw_dci_rgb32_image_direct_depth_blend_masked, renderer, rendition,
                           start, end, row_bytes, pixels, unused, packing)) return;
    draw_image<uint32_t, false, true, true>(renderer, start, end, row_bytes, pixels);
}

void draw_dci_rgb32_image_direct_masked(ZT_Renderer_Data* renderer, ZT_Rendition const&, ZT_DCI_Point const* start,
                                        ZT_DCI_Point const* end, int32_t row_bytes, ZT_RGB32 const* pixels, int32_t,
                                        ZT_Packing) {
    draw_image<uint32_t, true, false, false>(renderer, start, end, row_bytes, pixels);
}

void draw_dci_rgb32_image_direct_blend_masked(ZT_Renderer_Data* renderer, ZT_Rendition const&,
                                              ZT_DCI_Point const* start, ZT_DCI_Point const* end, int32_t row_bytes,
                                              ZT_RGB32 const* pixels, int32_t, ZT_Packing) {
    draw_image<uint32_t, true, false, true>(renderer, start, end, row_bytes, pixels);
}

void draw_dci_rgb32_image_direct_depth_masked(ZT_Renderer_Data* renderer, ZT_Rendition const&,
                                              ZT_DCI_Point const* start, ZT_DCI_Point const* end, int32_t row_bytes,
                                              ZT_RGB32 const* pixels, int32_t, ZT_Packing) {
    draw_image<uint32_t, true, true, false>(renderer, start, end, row_bytes, pixels);
}

void draw_dci_rgb32_image_direct_depth_blend_masked(ZT_Renderer_Data* renderer, ZT_Rendition const&,
                                                    ZT_DCI_Point const* start, ZT_DCI_Point const* end,
                                                    int32_t row_bytes, ZT_RGB32 const* pixels, int32_t, ZT_Packing) {
    draw_image<uint32_t, true, true, true>(renderer, start, end, row_bytes, pixels);
}

// ---- 8-bit images (mapped colour)

void draw_dci_index8_image_mapped(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* start,
                                  ZT_DCI_Point const* end, int32_t row_bytes, uint8_t const* pixels) {
    if (drawn_through_mask(draw_dci_index8_image_mapped_masked, renderer, rendition,
                           start, end, row_bytes, pixels)) return;
    draw_image<uint8_t, false, false, false>(renderer, start, end, row_bytes, pixels);
}

void draw_dci_index8_image_mapped_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                        ZT_DCI_Point const* start, ZT_DCI_Point const* end, int32_t row_bytes,
                                        uint8_t const* pixels) {
    if (!rendition->clip->hidden_surface) {
        draw_dci_index8_image_mapped(renderer, rendition, start, end, row_bytes, pixels);
        return;
    }
    if (drawn_through_mask(draw_dci_index8_image_mapped_depth_masked, renderer, rendition,
                           start, end, row_bytes, pixels)) return;
    draw_image<uint8_t, false, true, false>(renderer, start, end, row_bytes, pixels);
}

void draw_dci_index8_image_mapped_masked(ZT_Renderer_Data* renderer, ZT_Rendition const&, ZT_DCI_Point const* start,
                                         ZT_DCI_Point const* end, int32_t row_bytes, uint8_t const* pixels) {
    draw_image<uint8_t, true, false, false>(renderer, start, end, row_bytes, pixels);
}

void draw_dci_index8_image_mapped_depth_masked(ZT_Renderer_Data* renderer, ZT_Rendition const&,
                                               ZT_DCI_Point const* start, ZT_DCI_Point const* end, int32_t row_bytes,
                                               uint8_t const* pixels) {
    draw_image<uint8_t, true, true, false>(renderer, start, end, row_bytes, pixels);
}
