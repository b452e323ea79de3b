// Alpha-tested textured strips of the mapped colour system (case D with blending): the 8-bit
// buffer cannot blend, so a texel whose byte 3 is 0 leaves the pixel and its depth untouched
// and any other texel is drawn fully, as without blending. Every action sends a lit strip to
// the host (there is no lit alpha-tested strip); the rest is the unblended families'.

#include "triangles_mapped/textured_mapped_kernels.h"

using namespace textured_detail;
using namespace mapped_textured_detail;

namespace {

using blend_strips = textured_strips<mapped_textured_kernels, mapped_textured_blend_modulated_shade,
                                     mapped_textured_blend_unmodulated_shade>;

}  // namespace

// ---- actions

void draw_dci_textured_polytriangle_mapped_depth_blend(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                       int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors,
                                                       ZT_Parameter const* parameters, float const* floats,
                                                       ZT_Vector const* normals) {
    textured_action<ZD_Standard_Draw_DCI_Textured_Polytriangle,
                    blend_strips::dci_modulated, blend_strips::dci_unmodulated>(
        renderer, rendition, count, points, colors, parameters, floats, normals);
}

void draw_dc_textured_polytriangle_mapped_depth_blend(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                      int32_t count, ZT_Point const* points, ZT_RGB32 const* colors,
                                                      ZT_Parameter const* parameters, float const* floats,
                                                      ZT_Vector const* normals) {
    textured_action<ZD_Standard_Draw_DC_Textured_Polytriangle,
                    blend_strips::dc_modulated, blend_strips::dc_unmodulated>(
        renderer, rendition, count, points, colors, parameters, floats, normals);
}

void draw_2di_textured_polytriangle_mapped_depth_blend(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                       int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors,
                                                       ZT_Parameter const* parameters, float const* floats,
                                                       ZT_Vector const* normals) {
    textured_action<ZD_Standard_Draw_2DI_Textured_Polytriangle,
                    blend_strips::twodi_modulated, blend_strips::twodi_unmodulated>(
        renderer, rendition, count, points, colors, parameters, floats, normals);
}

void draw_2d_textured_polytriangle_mapped_depth_blend(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                      int32_t count, ZT_Point const* points, ZT_RGB32 const* colors,
                                                      ZT_Parameter const* parameters, float const* floats,
                                                      ZT_Vector const* normals) {
    textured_action<ZD_Standard_Draw_2D_Textured_Polytriangle,
                    blend_strips::twod_modulated, blend_strips::twod_unmodulated>(
        renderer, rendition, count, points, colors, parameters, floats, normals);
}

// ---- the 2DI front ends on their own (the family's, under their declared names)

void draw_2di_textured_polytriangle_mapped_depth_blend_modulated(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                                 int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors,
                                                                 ZT_Parameter const* parameters) {
    blend_strips::twodi_modulated(renderer, rendition, count, points, colors, parameters);
}

void draw_2di_textured_polytriangle_mapped_depth_blend_unmodulated(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                                   int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors,
                                                                   ZT_Parameter const* parameters) {
    blend_strips::twodi_unmodulated(renderer, rendition, count, points, colors, parameters);
}
