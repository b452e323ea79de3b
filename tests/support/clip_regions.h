// Complex clip regions for tests of drawing through the clip mask.
#pragma once
#include <vector>

#include "raster/mask_cursors.h"
#include "support/test_host.h"

// A rectangle of a clip region in buffer coordinates: the pixels x0..x1-1 of rows y0..y1-1
// lie inside it.
struct region_rectangle {
    float x0, y0, x1, y1;
};

// Turns "Use Mask" on, establishes (so the renderer holds an empty mask cache) and gives the
// rendition a clip region made of the rectangles.
inline void clip_to_region(test_host& host, std::vector<region_rectangle> const& rectangles) {
    host.renderer->current_option_handles[option_use_mask]->set(ZT_Option_Value(true));
    host.establish();
    auto* region = new ZT_Contour_Set_Data;
    for (region_rectangle const& r : rectangles)
        region->contours.push_back({{{r.x0, r.y0, 0}, {r.x1, r.y0, 0}, {r.x1, r.y1, 0}, {r.x0, r.y1, 0}}});
    host.clip().clip_region.reset(region);
}

// True when the rendition's mask keeps the pixel at device (x, y) untouched. Looks the region
// up, so the mask cache's head is the rendition's mask afterwards.
inline bool masked_out(test_host& host, int32_t x, int32_t y) {
    ZT_Software_Renderer& r = *host.renderer;
    if (find_or_build_mask_by_handle(r.mask_cache, host.clip().clip_region, r.window_width, r.window_height) !=
        mask_lookup::mask_ready)
        return false;
    mask_position bit = mask_iterator_plus(mask_row_start(*r.mask_cache->head, y - r.origin_y), x - r.origin_x);
    return mask_bit_set(bit.byte, bit.bit);
}
