// Dot, image and polygon actions.
#pragma once
#include <zorvav/zorvav.h>

#include "raster/dots.h"
#include "raster/mask_cache.h"

// ---- polygons: turned into triangles for the renderer's polytriangle slots

void triangulate_2d_polygon(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_Point const* points, ZT_RGB32 const* color);
void triangulate_dc_polygon(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_Point const* points, ZT_RGB32 const* color);
void triangulate_2di_polygon(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* color);
void triangulate_dci_polygon(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* color);

// What a triangulation hands to each triangle: where to draw and in which colour (null: the
// rendition's).
struct polygon_triangle_context {
    ZT_Renderer_Data* renderer;
    ZT_Rendition const* rendition;
    ZT_RGB32 const* color;
};
// Triangulation callbacks (user: a polygon_triangle_context): one triangle to the renderer's
// 2D or DC polytriangle slot, colorized with the single-colour flag when a colour is given.
void forward_polygon_triangle_2d(ZT_Point const& a, ZT_Point const& b, ZT_Point const& c, void* user);
void forward_polygon_triangle_dc(ZT_Point const& a, ZT_Point const& b, ZT_Point const& c, void* user);

// ---- images, and their twins through the clip mask of the mask cache's head entry

void draw_dci_rgb32_image_direct(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* start, ZT_DCI_Point const* end, int32_t row_bytes, ZT_RGB32 const* pixels, int32_t unused, ZT_Packing packing);
void draw_dci_rgb32_image_direct_blend(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* start, ZT_DCI_Point const* end, int32_t row_bytes, ZT_RGB32 const* pixels, int32_t unused, ZT_Packing packing);
void draw_dci_rgb32_image_direct_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* start, ZT_DCI_Point const* end, int32_t row_bytes, ZT_RGB32 const* pixels, int32_t unused, ZT_Packing packing);
void draw_dci_rgb32_image_direct_depth_blend(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* start, ZT_DCI_Point const* end, int32_t row_bytes, ZT_RGB32 const* pixels, int32_t unused, ZT_Packing packing);
void draw_dci_index8_image_mapped(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* start, ZT_DCI_Point const* end, int32_t row_bytes, uint8_t const* pixels);
void draw_dci_index8_image_mapped_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* start, ZT_DCI_Point const* end, int32_t row_bytes, uint8_t const* pixels);

void draw_dci_rgb32_image_direct_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* start, ZT_DCI_Point const* end, int32_t row_bytes, ZT_RGB32 const* pixels, int32_t unused, ZT_Packing packing);
void draw_dci_rgb32_image_direct_blend_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* start, ZT_DCI_Point const* end, int32_t row_bytes, ZT_RGB32 const* pixels, int32_t unused, ZT_Packing packing);
void draw_dci_rgb32_image_direct_depth_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* start, ZT_DCI_Point const* end, int32_t row_bytes, ZT_RGB32 const* pixels, int32_t unused, ZT_Packing packing);
void draw_dci_rgb32_image_direct_depth_blend_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* start, ZT_DCI_Point const* end, int32_t row_bytes, ZT_RGB32 const* pixels, int32_t unused, ZT_Packing packing);
void draw_dci_index8_image_mapped_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* start, ZT_DCI_Point const* end, int32_t row_bytes, uint8_t const* pixels);
void draw_dci_index8_image_mapped_depth_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* start, ZT_DCI_Point const* end, int32_t row_bytes, uint8_t const* pixels);

// One row through the clip mask: destination pixel x + i := source pixel i for i < count where
// mask bit x + i is clear. row addresses the destination row's rows_up entry, row_mask bit 0 of
// the row's mask.
void copy_masked_row_32(ZT_RGB32 const* source, int32_t count, uint8_t* const* row, mask_position row_mask, int32_t x);
void copy_masked_row_8(uint8_t const* source, int32_t count, uint8_t* const* row, mask_position row_mask, int32_t x);
