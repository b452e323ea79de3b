// The alpha-blended direct strips and partial triangles: their one-colour shades and the
// partial-triangle rasterizers of the blended 2DI entries.
#pragma once
#include "raster/blend_shades.h"
#include "triangles_direct/clipped_direct.h"

// The strips blend a one-colour triangle at every alpha and keep byte 3 of the buffer; the
// partial triangles store an opaque colour word whole (byte 3 becomes 255).
using strip_blend_word = blended_word_shade<blend_opaque_rule::keep_byte3>;
using partial_blend_word = blended_word_shade<blend_opaque_rule::store_whole_word>;

// Partial triangles, blended, without depth; origin is the renderer's.
void fill_clipped_colorized_triangle_direct_blend(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                  partial_triangle_request const& request, ZT_Int_XY origin);
void fill_clipped_patterned_colorized_triangle_direct_blend(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                            partial_triangle_request const& request, ZT_Int_XY origin);
void fill_clipped_gouraud_triangle_direct_blend(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                partial_triangle_request const& request, ZT_Int_XY origin);
void fill_clipped_patterned_gouraud_triangle_direct_blend(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                          partial_triangle_request const& request, ZT_Int_XY origin);

// Partial triangles, blended, through the depth buffer.
void fill_clipped_colorized_triangle_direct_depth_blend(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                        partial_triangle_request const& request, ZT_Int_XY origin);
void fill_clipped_patterned_colorized_triangle_direct_depth_blend(ZT_Renderer_Data* renderer,
                                                                  ZT_Rendition const& rendition,
                                                                  partial_triangle_request const& request,
                                                                  ZT_Int_XY origin);
void fill_clipped_gouraud_triangle_direct_depth_blend(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                      partial_triangle_request const& request, ZT_Int_XY origin);
void fill_clipped_patterned_gouraud_triangle_direct_depth_blend(ZT_Renderer_Data* renderer,
                                                                ZT_Rendition const& rendition,
                                                                partial_triangle_request const& request,
                                                                ZT_Int_XY origin);
