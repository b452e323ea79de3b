// Polyline actions of both colour systems.
#pragma once
#include <zorvav/zorvav.h>

void draw_2di_polyline_direct(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points);
void draw_2di_polyline_mapped(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points);
void draw_2di_polyline_direct_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points);
void draw_2di_polyline_mapped_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points);
void draw_dci_polyline_direct(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points);
void draw_dci_polyline_mapped(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points);
void draw_dci_polyline_direct_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points);
void draw_dci_polyline_mapped_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points);
void draw_2di_colorized_polyline_direct(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors, bool single);
void draw_2di_colorized_polyline_mapped(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors, bool single);
void draw_2di_colorized_polyline_direct_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors, bool single);
void draw_2di_colorized_polyline_mapped_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors, bool single);
void draw_dci_colorized_polyline_direct(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors, bool single);
void draw_dci_colorized_polyline_mapped(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors, bool single);
void draw_dci_colorized_polyline_direct_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors, bool single);
void draw_dci_colorized_polyline_mapped_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors, bool single);
void draw_2di_gouraud_polyline_direct(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors);
void draw_2di_gouraud_polyline_mapped(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors);
void draw_2di_gouraud_polyline_direct_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors);
void draw_2di_gouraud_polyline_mapped_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors);
void draw_dci_gouraud_polyline_direct(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors);
void draw_dci_gouraud_polyline_mapped(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors);
void draw_dci_gouraud_polyline_direct_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors);
void draw_dci_gouraud_polyline_mapped_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors);
