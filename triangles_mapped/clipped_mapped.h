// The 2DI strips of the mapped colour system (8-bit colour buffer): strips whose points may lie
// outside the clip rectangle. Strips wholly inside and inside runs go to the mapped DCI strips;
// triangles crossing the rectangle are drawn alone by the partial-triangle rasterizers here,
// with rows and spans clamped to the rectangle, through the row tables or the clip mask.
#pragma once
#include <zorvav/zorvav.h>

#include "raster/clipped_strips.h"

// Every partial-triangle rasterizer takes the crossing triangle as the direct ones do
// (partial_triangle_request): its three consecutive points; its colour (one-colour rasterizers:
// the triangle's colour; gouraud: three, one per point; flat: none, the face colour index is
// the rendition's); the face pattern of the patterned ones.
// Partial triangles without depth; origin is the renderer's. The caller has checked the colour
// buffer (and, masked, that the mask cache's head holds the rendition's mask).
void fill_clipped_colorized_triangle_mapped(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                            partial_triangle_request const& request, ZT_Int_XY origin);
void fill_clipped_patterned_colorized_triangle_mapped(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                      partial_triangle_request const& request, ZT_Int_XY origin);
void fill_clipped_gouraud_triangle_mapped(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                          partial_triangle_request const& request, ZT_Int_XY origin);
void fill_clipped_patterned_gouraud_triangle_mapped(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                    partial_triangle_request const& request, ZT_Int_XY origin);
void fill_clipped_flat_triangle_mapped(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                       partial_triangle_request const& request, ZT_Int_XY origin);
void fill_clipped_patterned_flat_triangle_mapped(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                 partial_triangle_request const& request, ZT_Int_XY origin);

// Partial triangles through the depth buffer (the caller has checked it too).
void fill_clipped_colorized_triangle_mapped_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                  partial_triangle_request const& request, ZT_Int_XY origin);
void fill_clipped_patterned_colorized_triangle_mapped_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                            partial_triangle_request const& request, ZT_Int_XY origin);
void fill_clipped_gouraud_triangle_mapped_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                partial_triangle_request const& request, ZT_Int_XY origin);
void fill_clipped_patterned_gouraud_triangle_mapped_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                          partial_triangle_request const& request, ZT_Int_XY origin);
void fill_clipped_flat_triangle_mapped_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                             partial_triangle_request const& request, ZT_Int_XY origin);
void fill_clipped_patterned_flat_triangle_mapped_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                       partial_triangle_request const& request, ZT_Int_XY origin);

// Partial triangles through the clip mask of the mask cache's head, without and with depth.
void fill_clipped_colorized_triangle_mapped_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                   partial_triangle_request const& request, ZT_Int_XY origin);
void fill_clipped_patterned_colorized_triangle_mapped_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                             partial_triangle_request const& request, ZT_Int_XY origin);
void fill_clipped_gouraud_triangle_mapped_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                 partial_triangle_request const& request, ZT_Int_XY origin);
void fill_clipped_patterned_gouraud_triangle_mapped_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                           partial_triangle_request const& request, ZT_Int_XY origin);
void fill_clipped_flat_triangle_mapped_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                              partial_triangle_request const& request, ZT_Int_XY origin);
void fill_clipped_patterned_flat_triangle_mapped_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                        partial_triangle_request const& request, ZT_Int_XY origin);
void fill_clipped_colorized_triangle_mapped_depth_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                         partial_triangle_request const& request, ZT_Int_XY origin);
void fill_clipped_patterned_colorized_triangle_mapped_depth_masked(ZT_Renderer_Data* renderer,
                                                                   ZT_Rendition const& rendition,
                                                                   partial_triangle_request const& request,
                                                                   ZT_Int_XY origin);
void fill_clipped_gouraud_triangle_mapped_depth_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                       partial_triangle_request const& request, ZT_Int_XY origin);
void fill_clipped_patterned_gouraud_triangle_mapped_depth_masked(ZT_Renderer_Data* renderer,
                                                                 ZT_Rendition const& rendition,
                                                                 partial_triangle_request const& request,
                                                                 ZT_Int_XY origin);
void fill_clipped_flat_triangle_mapped_depth_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                    partial_triangle_request const& request, ZT_Int_XY origin);
void fill_clipped_patterned_flat_triangle_mapped_depth_masked(ZT_Renderer_Data* renderer,
                                                              ZT_Rendition const& rendition,
                                                              partial_triangle_request const& request,
                                                              ZT_Int_XY origin);
