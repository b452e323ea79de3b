// Alpha-blended textured strips of the direct colour system (case C with blending): every
// textured action, its strip rasterizers, the converters, the 2DI front ends and the partial
// triangles. A texel's alpha (modulated: times the interpolated vertex alpha) blends it into
// the colour buffer by the direct blend rule; every pixel written stores byte 3 = 255. Strips
// and partial triangles alike scale their channels by 257 and write nothing, depth included,
// for a transparent texel.
#include "triangles_direct/textured_kernels.h"

using namespace textured_detail;

namespace {

using blend_strips =
    textured_strips<direct_textured_kernels, textured_blend_modulated_shade, textured_blend_replace_shade>;

}  // namespace

// ---- actions

void draw_dci_textured_polytriangle_direct_blend_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                       int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors,
                                                       ZT_Parameter const* parameters, float const* floats,
                                                       ZT_Vector const* normals) {
    textured_action<ZD_Standard_Draw_DCI_Textured_Polytriangle,
                    blend_strips::dci_modulated, blend_strips::dci_unmodulated>(
        renderer, rendition, count, points, colors, parameters, floats, normals);
}

void draw_dc_textured_polytriangle_direct_blend_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                      int32_t count, ZT_Point const* points, ZT_RGB32 const* colors,
                                                      ZT_Parameter const* parameters, float const* floats,
                                                      ZT_Vector const* normals) {
    textured_action<ZD_Standard_Draw_DC_Textured_Polytriangle,
                    blend_strips::dc_modulated, blend_strips::dc_unmodulated>(
        renderer, rendition, count, points, colors, parameters, floats, normals);
}

void draw_2di_textured_polytriangle_direct_depth_blend(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                       int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors,
                                                       ZT_Parameter const* parameters, float const* floats,
                                                       ZT_Vector const* normals) {
    textured_action<ZD_Standard_Draw_2DI_Textured_Polytriangle,
                    blend_strips::twodi_modulated, blend_strips::twodi_unmodulated>(
        renderer, rendition, count, points, colors, parameters, floats, normals);
}

void draw_2d_textured_polytriangle_direct_depth_blend(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                      int32_t count, ZT_Point const* points, ZT_RGB32 const* colors,
                                                      ZT_Parameter const* parameters, float const* floats,
                                                      ZT_Vector const* normals) {
    textured_action<ZD_Standard_Draw_2D_Textured_Polytriangle,
                    blend_strips::twod_modulated, blend_strips::twod_unmodulated>(
        renderer, rendition, count, points, colors, parameters, floats, normals);
}
