// Textured strips of the direct colour system without blending (case C): every textured
// action, its strip rasterizers (texels modulated by the vertex colours with byte 3 = 255, or
// texel words stored whole), the DC and 2D converters, the 2DI front ends and the partial
// triangles. A pixel passes when its depth is at most the stored one and its texel lies in the
// image (or the texture repeats), and then writes depth and colour.
#include "triangles_direct/textured_kernels.h"

using namespace textured_detail;

namespace {

// The strips modulate texels by the vertex colours with byte 3 = 255 or store texel words whole.
using depth_strips = textured_strips<direct_textured_kernels, textured_modulated_shade, textured_replace_shade>;

}  // namespace

// ---- actions

void draw_dci_textured_polytriangle_direct_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                 int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors,
                                                 ZT_Parameter const* parameters, float const* floats,
                                                 ZT_Vector const* normals) {
    textured_action<ZD_Standard_Draw_DCI_Textured_Polytriangle,
                    depth_strips::dci_modulated, depth_strips::dci_unmodulated>(
        renderer, rendition, count, points, colors, parameters, floats, normals);
}

void draw_dc_textured_polytriangle_direct_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                int32_t count, ZT_Point const* points, ZT_RGB32 const* colors,
                                                ZT_Parameter const* parameters, float const* floats,
                                                ZT_Vector const* normals) {
    textured_action<ZD_Standard_Draw_DC_Textured_Polytriangle,
                    depth_strips::dc_modulated, depth_strips::dc_unmodulated>(
        renderer, rendition, count, points, colors, parameters, floats, normals);
}

void draw_2di_textured_polytriangle_direct_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                 int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors,
                                                 ZT_Parameter const* parameters, float const* floats,
                                                 ZT_Vector const* normals) {
    textured_action<ZD_Standard_Draw_2DI_Textured_Polytriangle,
                    depth_strips::twodi_modulated, depth_strips::twodi_unmodulated>(
        renderer, rendition, count, points, colors, parameters, floats, normals);
}

void draw_2d_textured_polytriangle_direct_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                int32_t count, ZT_Point const* points, ZT_RGB32 const* colors,
                                                ZT_Parameter const* parameters, float const* floats,
                                                ZT_Vector const* normals) {
    textured_action<ZD_Standard_Draw_2D_Textured_Polytriangle,
                    depth_strips::twod_modulated, depth_strips::twod_unmodulated>(
        renderer, rendition, count, points, colors, parameters, floats, normals);
}
