// Dot actions: one pixel at an integer device point, in the colour given or the rendition's.
//
// The host may pass any point: one outside the buffer writes nothing. Every dot honours the
// rendition's clip mask; the depth-tested dots clamp z to 0..65535 before the test, as the
// triangle and polyline families do, and test the depth before the mask bit.
#include "raster/dots.h"
#include "raster/color_cube.h"
#include "raster/handles.h"
#include "raster/mask_cursors.h"
#include "raster/software_renderer.h"

namespace {

// A dot is a handful of loads and compares, so every step below is inlined into the four
// entries and takes the shortest path on the common case (buffers ready, point inside, no
// clip mask, depth within range).

struct dot_position {
    uint32_t x;  // buffer column
    uint32_t y;  // buffer row
};

// The buffer position of a device point, or false when it lies outside the buffer. Buffer
// coordinates wrap, as the triangle kernel's columns do, and are read unsigned, so a dot lands
// inside the buffer or nowhere whatever the point. The test is exact for every point while the
// window's far edges (origin plus size) are int32_t coordinates: only a window reaching beyond
// them could meet a wrapped difference below its size.
[[gnu::always_inline]] inline bool buffer_position(ZT_Software_Renderer const& r, ZT_DCI_Point const& p,
                                                   dot_position& out) {
    uint32_t x = uint32_t(p.x) - uint32_t(r.origin_x), y = uint32_t(p.y) - uint32_t(r.origin_y);
    if (x >= uint32_t(r.window_width) || y >= uint32_t(r.window_height)) return false;
    out = dot_position{x, y};
    return true;
}

// Whether the rendition's clip mask lets the pixel be drawn: yes without a mask, no when the
// mask could not be built, else its bit.
bool mask_allows(ZT_Software_Renderer& r, ZT_Rendition const& rendition, dot_position at) {
    if (handle_is_null(rendition->clip->clip_region)) return true;  // the common case, without a call
    switch (find_or_build_mask_by_handle(r.mask_cache, rendition->clip->clip_region, r.window_width, r.window_height)) {
    case mask_lookup::no_mask: return true;
    case mask_lookup::mask_failed: return false;
    case mask_lookup::mask_ready: break;
    }
    mask_position bit = mask_iterator_plus(mask_row_start(*r.mask_cache->head, int32_t(at.y)), at.x);
    return !mask_bit_set(bit.byte, bit.bit);
}

uint32_t* direct_pixel(ZT_Software_Renderer const& r, dot_position at) {
    return reinterpret_cast<uint32_t*>(r.color_image->rows_up[at.y]) + at.x;
}

uint8_t* mapped_pixel(ZT_Software_Renderer const& r, dot_position at) { return r.color_image->rows_up[at.y] + at.x; }

// Whether the clip mask lets the pixel be drawn; without a mask cache there is no mask to look
// up.
[[gnu::always_inline]] inline bool unmasked(ZT_Software_Renderer& r, ZT_Rendition const& rendition, dot_position at) {
    return !r.mask_cache || mask_allows(r, rendition, at);
}

// Where an unmasked-case dot lands: false when it draws nothing (no colour buffer, outside the
// buffer, or kept out by the rendition's clip mask).
[[gnu::always_inline]] inline bool masked_dot_position(ZT_Software_Renderer& r, ZT_Rendition const& rendition,
                                                       ZT_DCI_Point const& point, dot_position& at) {
    return r.color_buffer_ready && buffer_position(r, point, at) && unmasked(r, rendition, at);
}

// Where a depth-tested dot lands: false when it draws nothing (a buffer missing, outside the
// buffer, hidden, or kept out by the rendition's clip mask). The depth test comes first (equal
// depth passes), then the mask bit; a passing dot has stored its depth, a failing one leaves
// colour and depth as they were.
[[gnu::always_inline]] inline bool depth_dot_position(ZT_Software_Renderer& r, ZT_Rendition const& rendition,
                                                      ZT_DCI_Point const& point, dot_position& at) {
    if (!r.color_buffer_ready || !r.depth_buffer_ready || !buffer_position(r, point, at)) return false;
    uint16_t* stored = reinterpret_cast<uint16_t*>(r.depth_image->rows_up[at.y]) + at.x;
    // clamp_depth, with the depths already in range on the short path
    uint16_t depth = uint16_t(uint32_t(point.z) <= 0xFFFF ? point.z : clamp_depth(point.z));
    if (depth > *stored || !unmasked(r, rendition, at)) return false;
    *stored = depth;
    return true;
}

}  // namespace

void draw_dci_dot_direct(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* point,
                         ZT_RGB32 const* color) {
    ZT_Software_Renderer& r = *software_renderer(renderer);
    dot_position at;
    if (!masked_dot_position(r, rendition, *point, at)) return;
    *direct_pixel(r, at) = (color ? *color : rendition->color->color).word();
}

void draw_dci_dot_mapped(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* point,
                         ZT_RGB32 const* color) {
    ZT_Software_Renderer& r = *software_renderer(renderer);
    dot_position at;
    if (!masked_dot_position(r, rendition, *point, at)) return;
    uint8_t* pixel = mapped_pixel(r, at);
    *pixel = color ? dithered_cube_index(r.color_cube, *color, int32_t(at.y), pixel)
                   : merge_mapped_index(r, *pixel, uint8_t(rendition->color->color_index), rendition);
}

void draw_dci_dot_direct_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* point,
                               ZT_RGB32 const* color) {
    if (!rendition->clip->hidden_surface) {
        draw_dci_dot_direct(renderer, rendition, point, color);
        return;
    }
    ZT_Software_Renderer& r = *software_renderer(renderer);
    dot_position at;
    if (!depth_dot_position(r, rendition, *point, at)) return;
    *direct_pixel(r, at) = (color ? *color : rendition->color->color).word();
}

// Without a colour the rendition's colour index is written as it is: no merge rule here.
void draw_dci_dot_mapped_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* point,
                               ZT_RGB32 const* color) {
    if (!rendition->clip->hidden_surface) {
        draw_dci_dot_mapped(renderer, rendition, point, color);
        return;
    }
    ZT_Software_Renderer& r = *software_renderer(renderer);
    dot_position at;
    if (!depth_dot_position(r, rendition, *point, at)) return;
    uint8_t* pixel = mapped_pixel(r, at);
    *pixel = color ? dithered_cube_index(r.color_cube, *color, int32_t(at.y), pixel) : uint8_t(rendition->color->color_index);
}
