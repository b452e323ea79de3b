// Depth clears, depth-row writes, buffer reads and rectangle fills.
#pragma once
#include <zorvav/zorvav.h>

// Device coordinates become buffer ones by subtracting the renderer's origin, then are clipped,
// relying on the ready flags that establish sets: without a ready buffer, clears and depth-row
// writes do nothing.
void write_depth_rows_16(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* start, ZT_DCI_Point const* end, int32_t row_bytes, void const* data);
// A foreign format or an empty rectangle releases *image; a held image of matching size, format
// and row stride is overwritten in place.
void read_color_buffer_direct(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* top_left, ZT_DCI_Point const* bottom_right, int32_t const* format, ZT_Image_Handle* image);
void read_color_buffer_mapped(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* top_left, ZT_DCI_Point const* bottom_right, int32_t const* format, ZT_Image_Handle* image);
void read_depth_buffer_16(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* top_left, ZT_DCI_Point const* bottom_right, int32_t const* format, ZT_Image_Handle* image);
void fill_dc_rectangle_direct(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition);
// Patterns other than 64 go to the host's routine and leave last_fill_index unchanged.
void fill_dc_rectangle_mapped(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition);
void clear_depth_buffer_none(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition);
// Fills the clip rectangle with 0xFFFF, which every image depth passes, since only greater depths
// are rejected.
void clear_depth_buffer_16(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition);
