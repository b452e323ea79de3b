// The textured strips of the direct colour system (case C, with and without alpha blending):
// the strip rasterizers behind the textured actions, their point converters, the 2DI clip
// front ends and the partial-triangle rasterizers of triangles that cross the clip rectangle.
// The actions themselves are declared in triangles_direct.h.
#pragma once
#include <zorvav/zorvav.h>

#include "raster/texture_access.h"

// One crossing triangle as a front end hands it to its partial-triangle rasterizer: the
// sampler of the rendition's texture (one count of its image, released by the front end) and
// the triangle's first point, colour (modulated rasterizers) and parameter, the other two
// following each. The rasterizer's edges and spans live in the partial-triangle walker.
struct textured_walker {
    texture_sampler sampler;
    ZT_DCI_Point const* points = nullptr;
    ZT_RGB32 const* colors = nullptr;
    ZT_Parameter const* parameters = nullptr;
};

using textured_strip_function = void (*)(ZT_Renderer_Data*, ZT_Rendition const&, int32_t, ZT_DCI_Point const*,
                                         ZT_RGB32 const*, ZT_Parameter const*);
using textured_float_strip_function = void (*)(ZT_Renderer_Data*, ZT_Rendition const&, int32_t, ZT_Point const*,
                                               ZT_RGB32 const*, ZT_Parameter const*);
using textured_partial_function = void (*)(ZT_Renderer_Data*, ZT_Rendition const&, textured_walker const&, ZT_Int_XY);

// Strips whose points lie in the buffer, through the depth buffer (texels modulated by the
// vertex colours, or stored as they are).
void draw_dci_textured_polytriangle_direct_modulated(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                     int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors,
                                                     ZT_Parameter const* parameters);
void draw_dci_textured_polytriangle_direct_replace(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                   int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors,
                                                   ZT_Parameter const* parameters);
void draw_dc_textured_polytriangle_direct_modulated(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                    int32_t count, ZT_Point const* points, ZT_RGB32 const* colors,
                                                    ZT_Parameter const* parameters);
void draw_dc_textured_polytriangle_direct_replace(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                  int32_t count, ZT_Point const* points, ZT_RGB32 const* colors,
                                                  ZT_Parameter const* parameters);

// Strips that may cross the clip rectangle, and their crossing triangles.
void draw_2d_textured_polytriangle_direct_depth_modulated(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                          int32_t count, ZT_Point const* points,
                                                          ZT_RGB32 const* colors, ZT_Parameter const* parameters);
void draw_2d_textured_polytriangle_direct_depth_unmodulated(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                            int32_t count, ZT_Point const* points,
                                                            ZT_RGB32 const* colors, ZT_Parameter const* parameters);
void draw_2di_textured_polytriangle_direct_depth_modulated(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                           int32_t count, ZT_DCI_Point const* points,
                                                           ZT_RGB32 const* colors, ZT_Parameter const* parameters);
void draw_2di_textured_polytriangle_direct_depth_unmodulated(ZT_Renderer_Data* renderer,
                                                             ZT_Rendition const& rendition, int32_t count,
                                                             ZT_DCI_Point const* points, ZT_RGB32 const* colors,
                                                             ZT_Parameter const* parameters);
void fill_clipped_textured_triangle_direct_depth_modulated(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                           textured_walker const& walker, ZT_Int_XY origin);
void fill_clipped_textured_triangle_direct_depth_unmodulated(ZT_Renderer_Data* renderer,
                                                             ZT_Rendition const& rendition,
                                                             textured_walker const& walker, ZT_Int_XY origin);

// The same with alpha blending.
void draw_dci_textured_polytriangle_direct_blend_modulated(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                           int32_t count, ZT_DCI_Point const* points,
                                                           ZT_RGB32 const* colors, ZT_Parameter const* parameters);
void draw_dci_textured_polytriangle_direct_blend_replace(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                         int32_t count, ZT_DCI_Point const* points,
                                                         ZT_RGB32 const* colors, ZT_Parameter const* parameters);
void draw_dc_textured_polytriangle_direct_blend_modulated(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                          int32_t count, ZT_Point const* points,
                                                          ZT_RGB32 const* colors, ZT_Parameter const* parameters);
void draw_dc_textured_polytriangle_direct_blend_replace(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                        int32_t count, ZT_Point const* points, ZT_RGB32 const* colors,
                                                        ZT_Parameter const* parameters);
void draw_2d_textured_polytriangle_direct_depth_blend_modulated(ZT_Renderer_Data* renderer,
                                                                ZT_Rendition const& rendition, int32_t count,
                                                                ZT_Point const* points, ZT_RGB32 const* colors,
                                                                ZT_Parameter const* parameters);
void draw_2d_textured_polytriangle_direct_depth_blend_unmodulated(ZT_Renderer_Data* renderer,
                                                                  ZT_Rendition const& rendition, int32_t count,
                                                                  ZT_Point const* points, ZT_RGB32 const* colors,
                                                                  ZT_Parameter const* parameters);
void draw_2di_textured_polytriangle_direct_depth_blend_modulated(ZT_Renderer_Data* renderer,
                                                                 ZT_Rendition const& rendition, int32_t count,
                                                                 ZT_DCI_Point const* points, ZT_RGB32 const* colors,
                                                                 ZT_Parameter const* parameters);
void draw_2di_textured_polytriangle_direct_depth_blend_unmodulated(ZT_Renderer_Data* renderer,
                                                                   ZT_Rendition const& rendition, int32_t count,
                                                                   ZT_DCI_Point const* points, ZT_RGB32 const* colors,
                                                                   ZT_Parameter const* parameters);
void fill_clipped_textured_triangle_direct_depth_blend_modulated(ZT_Renderer_Data* renderer,
                                                                 ZT_Rendition const& rendition,
                                                                 textured_walker const& walker, ZT_Int_XY origin);
void fill_clipped_textured_triangle_direct_depth_blend_unmodulated(ZT_Renderer_Data* renderer,
                                                                   ZT_Rendition const& rendition,
                                                                   textured_walker const& walker, ZT_Int_XY origin);
