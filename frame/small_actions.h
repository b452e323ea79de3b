// Dot, image and polygon actions.
#pragma once
#include <zorvav/zorvav.h>

void triangulate_2d_polygon(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_Point const* points);
void triangulate_dc_polygon(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_Point const* points);
void triangulate_2di_polygon(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points);
void triangulate_dci_polygon(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points);
void draw_dci_dot_direct(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* point, ZT_RGB32 const* color);
void draw_dci_dot_mapped(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* point, ZT_RGB32 const* color);
void draw_dci_dot_direct_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* point, ZT_RGB32 const* color);
void draw_dci_dot_mapped_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* point, ZT_RGB32 const* color);
void draw_dci_rgb32_image_direct(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* start, ZT_DCI_Point const* end, int32_t row_bytes, ZT_RGB32 const* pixels, int32_t unused, ZT_Packing packing);
void draw_dci_rgb32_image_direct_blend(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* start, ZT_DCI_Point const* end, int32_t row_bytes, ZT_RGB32 const* pixels, int32_t unused, ZT_Packing packing);
void draw_dci_rgb32_image_direct_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* start, ZT_DCI_Point const* end, int32_t row_bytes, ZT_RGB32 const* pixels, int32_t unused, ZT_Packing packing);
void draw_dci_rgb32_image_direct_depth_blend(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* start, ZT_DCI_Point const* end, int32_t row_bytes, ZT_RGB32 const* pixels, int32_t unused, ZT_Packing packing);
void draw_dci_index8_image_mapped(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* start, ZT_DCI_Point const* end, int32_t row_bytes, uint8_t const* pixels);
void draw_dci_index8_image_mapped_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* start, ZT_DCI_Point const* end, int32_t row_bytes, uint8_t const* pixels);
