// Textured strips of the mapped colour system without blending (case D): the DC and DCI
// actions (which may send a lit strip to the lit strips), the 2D and 2DI actions (which send
// every lit strip to the host), the strip rasterizers, their converters, the 2DI front ends
// and the partial triangles. A pixel passes when its depth is at most the stored one and its
// texel lies in the image (or the texture repeats), and then writes its index and depth.
#include "triangles_mapped/textured_mapped_kernels.h"

using namespace textured_detail;
using namespace mapped_textured_detail;

namespace {

using depth_strips =
    textured_strips<mapped_textured_kernels, mapped_textured_modulated_shade, mapped_textured_unmodulated_shade>;

}  // namespace

// ---- actions

void draw_dci_textured_polytriangle_mapped_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                 int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors,
                                                 ZT_Parameter const* parameters, float const* floats,
                                                 ZT_Vector const* normals) {
    lit_textured_action<ZD_Standard_Draw_DCI_Textured_Polytriangle, depth_strips::dci_modulated,
                        depth_strips::dci_unmodulated, draw_dci_textured_polytriangle_mapped_depth_lit>(
        renderer, rendition, count, points, colors, parameters, floats, normals);
}

void draw_dc_textured_polytriangle_mapped_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                int32_t count, ZT_Point const* points, ZT_RGB32 const* colors,
                                                ZT_Parameter const* parameters, float const* floats,
                                                ZT_Vector const* normals) {
    lit_textured_action<ZD_Standard_Draw_DC_Textured_Polytriangle, depth_strips::dc_modulated,
                        depth_strips::dc_unmodulated, draw_dc_textured_polytriangle_mapped_depth_lit>(
        renderer, rendition, count, points, colors, parameters, floats, normals);
}

void draw_2di_textured_polytriangle_mapped_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                 int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors,
                                                 ZT_Parameter const* parameters, float const* floats,
                                                 ZT_Vector const* normals) {
    textured_action<ZD_Standard_Draw_2DI_Textured_Polytriangle,
                    depth_strips::twodi_modulated, depth_strips::twodi_unmodulated>(
        renderer, rendition, count, points, colors, parameters, floats, normals);
}

void draw_2d_textured_polytriangle_mapped_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                int32_t count, ZT_Point const* points, ZT_RGB32 const* colors,
                                                ZT_Parameter const* parameters, float const* floats,
                                                ZT_Vector const* normals) {
    textured_action<ZD_Standard_Draw_2D_Textured_Polytriangle,
                    depth_strips::twod_modulated, depth_strips::twod_unmodulated>(
        renderer, rendition, count, points, colors, parameters, floats, normals);
}

int32_t texture_u_wrap_mode(ZT_Texture const& texture) { return texture.wrap_u; }

int32_t texture_v_wrap_mode(ZT_Texture const& texture) { return texture.wrap_v; }

// ---- the 2DI front ends on their own (the family's, under their declared names)

void draw_2di_textured_polytriangle_mapped_depth_modulated(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                           int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors,
                                                           ZT_Parameter const* parameters) {
    depth_strips::twodi_modulated(renderer, rendition, count, points, colors, parameters);
}

void draw_2di_textured_polytriangle_mapped_depth_unmodulated(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                             int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors,
                                                             ZT_Parameter const* parameters) {
    depth_strips::twodi_unmodulated(renderer, rendition, count, points, colors, parameters);
}
