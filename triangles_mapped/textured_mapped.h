// The textured strips of the mapped colour system (case D, with and without alpha blending,
// where blending is the alpha test) reached from outside their family: the 2DI clip front ends,
// the lit strips and the texture's wrap modes. The other strip rasterizers and converters are
// the families' textured_strips (textured_kernels.h); the actions themselves are declared in
// triangles_mapped.h.
#pragma once
#include <zorvav/zorvav.h>

#include "raster/textured_strips.h"


// The 2DI front ends of strips that may cross the clip rectangle, through the depth buffer:
// texels modulated by the vertex colours or unmodulated, and the same with the alpha test.
void draw_2di_textured_polytriangle_mapped_depth_modulated(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors, ZT_Parameter const* parameters);
void draw_2di_textured_polytriangle_mapped_depth_unmodulated(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors, ZT_Parameter const* parameters);
void draw_2di_textured_polytriangle_mapped_depth_blend_modulated(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors, ZT_Parameter const* parameters);
void draw_2di_textured_polytriangle_mapped_depth_blend_unmodulated(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors, ZT_Parameter const* parameters);

// Lit strips: every vertex lit through the host's lighting as a white surface (the light
// factor) and as a black one (the added light) before the texture is applied.
void draw_dci_textured_polytriangle_mapped_depth_lit(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors, ZT_Parameter const* parameters, ZT_Vector const* normals);
void draw_dc_textured_polytriangle_mapped_depth_lit(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_Point const* points, ZT_RGB32 const* colors, ZT_Parameter const* parameters, ZT_Vector const* normals);

// The wrap modes of a texture's u and v coordinates.
int32_t texture_u_wrap_mode(ZT_Texture const& texture);
int32_t texture_v_wrap_mode(ZT_Texture const& texture);
