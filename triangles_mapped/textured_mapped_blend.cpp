// Alpha-tested textured strips of the mapped colour system (case D with blending): the 8-bit
// buffer cannot blend, so a texel whose byte 3 is 0 leaves the pixel and its depth untouched
// and any other texel is drawn fully, as without blending. Every action sends a lit strip to
// the host (there is no lit alpha-tested strip); the rest is the unblended families'.

#include "triangles_mapped/textured_mapped_kernels.h"

using namespace textured_detail;
using namespace mapped_textured_detail;


// ---- actions

void draw_dci_textured_polytriangle_mapped_depth_blend(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors, ZT_Parameter const* parameters, float const* floats, ZT_Vector const* normals) {
    textured_action<ZD_Standard_Draw_DCI_Textured_Polytriangle, draw_dci_textured_polytriangle_mapped_depth_blend_modulated,
                    draw_dci_textured_polytriangle_mapped_depth_blend_unmodulated>(renderer, rendition, count, points, colors, parameters, floats, normals);
}

void draw_dc_textured_polytriangle_mapped_depth_blend(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_Point const* points, ZT_RGB32 const* colors, ZT_Parameter const* parameters, float const* floats, ZT_Vector const* normals) {
    textured_action<ZD_Standard_Draw_DC_Textured_Polytriangle, draw_dc_textured_polytriangle_mapped_depth_blend_modulated,
                    draw_dc_textured_polytriangle_mapped_depth_blend_unmodulated>(renderer, rendition, count, points, colors, parameters, floats, normals);
}

void draw_2di_textured_polytriangle_mapped_depth_blend(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors, ZT_Parameter const* parameters, float const* floats, ZT_Vector const* normals) {
    textured_action<ZD_Standard_Draw_2DI_Textured_Polytriangle, draw_2di_textured_polytriangle_mapped_depth_blend_modulated,
                    draw_2di_textured_polytriangle_mapped_depth_blend_unmodulated>(renderer, rendition, count, points, colors, parameters, floats, normals);
}

void draw_2d_textured_polytriangle_mapped_depth_blend(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_Point const* points, ZT_RGB32 const* colors, ZT_Parameter const* parameters, float const* floats, ZT_Vector const* normals) {
    textured_action<ZD_Standard_Draw_2D_Textured_Polytriangle, draw_2d_textured_polytriangle_mapped_depth_blend_modulated,
                    draw_2d_textured_polytriangle_mapped_depth_blend_unmodulated>(renderer, rendition, count, points, colors, parameters, floats, normals);
}

// ---- strip rasterizers and their converters

void draw_dci_textured_polytriangle_mapped_depth_blend_modulated(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors, ZT_Parameter const* parameters) {
    draw_mapped_textured_strip<mapped_textured_blend_modulated_shade>(renderer, rendition, count, points, colors, parameters);
}

void draw_dci_textured_polytriangle_mapped_depth_blend_unmodulated(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors, ZT_Parameter const* parameters) {
    draw_mapped_textured_strip<mapped_textured_blend_unmodulated_shade>(renderer, rendition, count, points, colors, parameters);
}

void draw_dc_textured_polytriangle_mapped_depth_blend_modulated(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_Point const* points, ZT_RGB32 const* colors, ZT_Parameter const* parameters) {
    draw_rounded_textured<draw_dci_textured_polytriangle_mapped_depth_blend_modulated>(renderer, rendition, count, points, colors, parameters);
}

void draw_dc_textured_polytriangle_mapped_depth_blend_unmodulated(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_Point const* points, ZT_RGB32 const* colors, ZT_Parameter const* parameters) {
    draw_rounded_textured<draw_dci_textured_polytriangle_mapped_depth_blend_unmodulated>(renderer, rendition, count, points, colors, parameters);
}

// ---- strips crossing the clip rectangle

void draw_2d_textured_polytriangle_mapped_depth_blend_modulated(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_Point const* points, ZT_RGB32 const* colors, ZT_Parameter const* parameters) {
    draw_rounded_textured<draw_2di_textured_polytriangle_mapped_depth_blend_modulated>(renderer, rendition, count, points, colors, parameters);
}

void draw_2d_textured_polytriangle_mapped_depth_blend_unmodulated(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_Point const* points, ZT_RGB32 const* colors, ZT_Parameter const* parameters) {
    draw_rounded_textured<draw_2di_textured_polytriangle_mapped_depth_blend_unmodulated>(renderer, rendition, count, points, colors, parameters);
}

void draw_2di_textured_polytriangle_mapped_depth_blend_modulated(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors, ZT_Parameter const* parameters) {
    draw_mapped_textured_clipped<draw_dci_textured_polytriangle_mapped_depth_blend_modulated,
                                 fill_clipped_textured_triangle_mapped_depth_blend_modulated, true>(renderer, rendition, count, points, colors, parameters);
}

void draw_2di_textured_polytriangle_mapped_depth_blend_unmodulated(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors, ZT_Parameter const* parameters) {
    draw_mapped_textured_clipped<draw_dci_textured_polytriangle_mapped_depth_blend_unmodulated,
                                 fill_clipped_textured_triangle_mapped_depth_blend_unmodulated, false>(renderer, rendition, count, points, colors, parameters);
}

void fill_clipped_textured_triangle_mapped_depth_blend_modulated(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, textured_walker const& walker, ZT_Int_XY origin) {
    fill_clipped_mapped_textured<mapped_textured_blend_modulated_shade>(renderer, rendition, walker, origin);
}

void fill_clipped_textured_triangle_mapped_depth_blend_unmodulated(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, textured_walker const& walker, ZT_Int_XY origin) {
    fill_clipped_mapped_textured<mapped_textured_blend_unmodulated_shade>(renderer, rendition, walker, origin);
}
