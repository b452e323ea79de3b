// The 2DI strips of the direct colour system without blending: strips whose points may lie
// outside the clip rectangle. Strips wholly inside and inside runs go to the DCI strips;
// triangles crossing the rectangle are drawn alone by the partial-triangle rasterizers here,
// with rows and spans clamped to the rectangle.
#pragma once
#include <zorvav/zorvav.h>

#include "raster/clipped_strips.h"

// Partial triangles without depth; origin is the renderer's.
void fill_clipped_colorized_triangle_direct(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                            partial_triangle_request const& request, ZT_Int_XY origin);
void fill_clipped_patterned_colorized_triangle_direct(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                      partial_triangle_request const& request, ZT_Int_XY origin);
void fill_clipped_gouraud_triangle_direct(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                          partial_triangle_request const& request, ZT_Int_XY origin);
void fill_clipped_patterned_gouraud_triangle_direct(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                    partial_triangle_request const& request, ZT_Int_XY origin);

// Partial triangles through the depth buffer.
void fill_clipped_colorized_triangle_direct_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                  partial_triangle_request const& request, ZT_Int_XY origin);
void fill_clipped_patterned_colorized_triangle_direct_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                            partial_triangle_request const& request, ZT_Int_XY origin);
void fill_clipped_gouraud_triangle_direct_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                partial_triangle_request const& request, ZT_Int_XY origin);
void fill_clipped_patterned_gouraud_triangle_direct_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                          partial_triangle_request const& request, ZT_Int_XY origin);

// Partial triangles through the clip mask of the mask cache's head (the 2DI masked twins'),
// without and with depth.
void fill_clipped_colorized_triangle_direct_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                   partial_triangle_request const& request, ZT_Int_XY origin);
void fill_clipped_patterned_colorized_triangle_direct_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                             partial_triangle_request const& request, ZT_Int_XY origin);
void fill_clipped_gouraud_triangle_direct_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                 partial_triangle_request const& request, ZT_Int_XY origin);
void fill_clipped_patterned_gouraud_triangle_direct_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                           partial_triangle_request const& request, ZT_Int_XY origin);
void fill_clipped_colorized_triangle_direct_depth_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                         partial_triangle_request const& request, ZT_Int_XY origin);
void fill_clipped_patterned_colorized_triangle_direct_depth_masked(ZT_Renderer_Data* renderer,
                                                                   ZT_Rendition const& rendition,
                                                                   partial_triangle_request const& request,
                                                                   ZT_Int_XY origin);
void fill_clipped_gouraud_triangle_direct_depth_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                       partial_triangle_request const& request, ZT_Int_XY origin);
void fill_clipped_patterned_gouraud_triangle_direct_depth_masked(ZT_Renderer_Data* renderer,
                                                                 ZT_Rendition const& rendition,
                                                                 partial_triangle_request const& request,
                                                                 ZT_Int_XY origin);

// The clip-mask twins of the 2DI entries, reached from their mask test (they make neither the
// pattern test nor the mask lookup).
void draw_2di_colorized_polytriangle_direct_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                   int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors,
                                                   bool single);
void draw_2di_gouraud_polytriangle_direct_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                 int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors);
void draw_2di_colorized_polytriangle_direct_depth_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                         int32_t count, ZT_DCI_Point const* points,
                                                         ZT_RGB32 const* colors, bool single);
void draw_2di_gouraud_polytriangle_direct_depth_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                       int32_t count, ZT_DCI_Point const* points,
                                                       ZT_RGB32 const* colors);
