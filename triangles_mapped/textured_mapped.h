// The textured strips of the mapped colour system (case D, with and without alpha blending,
// where blending is the alpha test): the strip rasterizers behind the textured actions, their
// point converters, the lit strips, the 2DI clip front ends and the partial-triangle
// rasterizers of triangles that cross the clip rectangle. The actions themselves are declared
// in triangles_mapped.h.
#pragma once
#include <zorvav/zorvav.h>

#include "triangles_direct/textured_direct.h"


// Strips whose points lie in the buffers, through the depth buffer: texels modulated by the vertex
// colours or unmodulated, and the same with the alpha test.
void draw_dci_textured_polytriangle_mapped_depth_modulated(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors, ZT_Parameter const* parameters);
void draw_dci_textured_polytriangle_mapped_depth_unmodulated(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors, ZT_Parameter const* parameters);
void draw_dc_textured_polytriangle_mapped_depth_modulated(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_Point const* points, ZT_RGB32 const* colors, ZT_Parameter const* parameters);
void draw_dc_textured_polytriangle_mapped_depth_unmodulated(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_Point const* points, ZT_RGB32 const* colors, ZT_Parameter const* parameters);
void draw_dci_textured_polytriangle_mapped_depth_blend_modulated(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors, ZT_Parameter const* parameters);
void draw_dci_textured_polytriangle_mapped_depth_blend_unmodulated(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors, ZT_Parameter const* parameters);
void draw_dc_textured_polytriangle_mapped_depth_blend_modulated(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_Point const* points, ZT_RGB32 const* colors, ZT_Parameter const* parameters);
void draw_dc_textured_polytriangle_mapped_depth_blend_unmodulated(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_Point const* points, ZT_RGB32 const* colors, ZT_Parameter const* parameters);

// Strips that may cross the clip rectangle.
void draw_2d_textured_polytriangle_mapped_depth_modulated(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_Point const* points, ZT_RGB32 const* colors, ZT_Parameter const* parameters);
void draw_2d_textured_polytriangle_mapped_depth_unmodulated(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_Point const* points, ZT_RGB32 const* colors, ZT_Parameter const* parameters);
void draw_2di_textured_polytriangle_mapped_depth_modulated(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors, ZT_Parameter const* parameters);
void draw_2di_textured_polytriangle_mapped_depth_unmodulated(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors, ZT_Parameter const* parameters);
void draw_2d_textured_polytriangle_mapped_depth_blend_modulated(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_Point const* points, ZT_RGB32 const* colors, ZT_Parameter const* parameters);
void draw_2d_textured_polytriangle_mapped_depth_blend_unmodulated(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_Point const* points, ZT_RGB32 const* colors, ZT_Parameter const* parameters);
void draw_2di_textured_polytriangle_mapped_depth_blend_modulated(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors, ZT_Parameter const* parameters);
void draw_2di_textured_polytriangle_mapped_depth_blend_unmodulated(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors, ZT_Parameter const* parameters);

// Crossing triangles, drawn solid whatever the face pattern.
void fill_clipped_textured_triangle_mapped_depth_modulated(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, textured_walker const& walker, ZT_Int_XY origin);
void fill_clipped_textured_triangle_mapped_depth_unmodulated(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, textured_walker const& walker, ZT_Int_XY origin);
void fill_clipped_textured_triangle_mapped_depth_blend_modulated(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, textured_walker const& walker, ZT_Int_XY origin);
void fill_clipped_textured_triangle_mapped_depth_blend_unmodulated(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, textured_walker const& walker, ZT_Int_XY origin);

// Lit strips: every vertex lit through the host's lighting as a white surface (the light
// factor) and as a black one (the added light) before the texture is applied.
void draw_dci_textured_polytriangle_mapped_depth_lit(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors, ZT_Parameter const* parameters, ZT_Vector const* normals);
void draw_dc_textured_polytriangle_mapped_depth_lit(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_Point const* points, ZT_RGB32 const* colors, ZT_Parameter const* parameters, ZT_Vector const* normals);

// The wrap modes of a texture's u and v coordinates.
int32_t texture_u_wrap_mode(ZT_Texture const& texture);
int32_t texture_v_wrap_mode(ZT_Texture const& texture);
