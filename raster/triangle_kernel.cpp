/*
 * Gathers what the triangle walk draws through and clamps to: row tables, size, origin and
 * contrast colour.
 */
#include "raster/triangle_kernel.h"

triangle_target make_triangle_target(ZT_Software_Renderer const& renderer, ZT_Rendition const& rendition,
                                     bool with_depth, uint32_t contrast) {
    triangle_target t;
    t.renderer = &renderer;
    // The image pointers are read unchecked, so the caller must have found the buffers ready.
    t.color_rows = renderer.color_image->rows_up;
    t.width = renderer.color_image->width;
    t.height = renderer.color_image->height;
    if (with_depth) {
        ZT_Shared_Image const& depth = *renderer.depth_image;
        t.depth_rows = depth.rows_up;
        // Both buffers have the window's size when ready; the smaller bounds both anyway.
        t.width = std::min(t.width, depth.width);
        // Colour height 480 with depth height 400 gives 400, keeping rows inside both tables.
        t.height = std::min(t.height, depth.height);
        t.depth_offset = rendition->face->depth_offset;
    }
    t.origin_x = renderer.origin_x;
    t.origin_y = renderer.origin_y;
    t.contrast = contrast;
    return t;
}
