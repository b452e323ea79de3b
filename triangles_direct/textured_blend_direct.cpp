// Alpha-blended textured strips of the direct colour system (case C with blending): every
// textured action, its strip rasterizers, the converters, the 2DI front ends and the partial
// triangles. A texel's alpha (modulated: times the interpolated vertex alpha) blends it into
// the colour buffer by the direct blend rule; every pixel written stores byte 3 = 255.
//
// Two differences between the strips and the partial triangles are kept on purpose (the
// shades' policies): the strips scale their channels by 257 and write no depth for a
// transparent texel; the partial triangles carry 8.8 channels and write the depth of every
// pixel that passes the depth and texel tests, transparent or not.
#include "triangles_direct/textured_kernels.h"

using namespace textured_detail;

// ---- actions

void draw_dci_textured_polytriangle_direct_blend_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                       int32_t count, ZT_DCI_Point const* points,
                                                       ZT_RGB32 const* colors, ZT_Parameter const* parameters,
                                                       float const* floats, ZT_Vector const* normals) {
    textured_action<ZD_Standard_Draw_DCI_Textured_Polytriangle, draw_dci_textured_polytriangle_direct_blend_modulated,
                    draw_dci_textured_polytriangle_direct_blend_replace>(renderer, rendition, count, points, colors,
                                                                         parameters, floats, normals);
}

void draw_dc_textured_polytriangle_direct_blend_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                      int32_t count, ZT_Point const* points, ZT_RGB32 const* colors,
                                                      ZT_Parameter const* parameters, float const* floats,
                                                      ZT_Vector const* normals) {
    textured_action<ZD_Standard_Draw_DC_Textured_Polytriangle, draw_dc_textured_polytriangle_direct_blend_modulated,
                    draw_dc_textured_polytriangle_direct_blend_replace>(renderer, rendition, count, points, colors,
                                                                        parameters, floats, normals);
}

void draw_2di_textured_polytriangle_direct_depth_blend(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                       int32_t count, ZT_DCI_Point const* points,
                                                       ZT_RGB32 const* colors, ZT_Parameter const* parameters,
                                                       float const* floats, ZT_Vector const* normals) {
    textured_action<ZD_Standard_Draw_2DI_Textured_Polytriangle,
                    draw_2di_textured_polytriangle_direct_depth_blend_modulated,
                    draw_2di_textured_polytriangle_direct_depth_blend_unmodulated>(
        renderer, rendition, count, points, colors, parameters, floats, normals);
}

void draw_2d_textured_polytriangle_direct_depth_blend(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                      int32_t count, ZT_Point const* points, ZT_RGB32 const* colors,
                                                      ZT_Parameter const* parameters, float const* floats,
                                                      ZT_Vector const* normals) {
    textured_action<ZD_Standard_Draw_2D_Textured_Polytriangle,
                    draw_2d_textured_polytriangle_direct_depth_blend_modulated,
                    draw_2d_textured_polytriangle_direct_depth_blend_unmodulated>(renderer, rendition, count, points,
                                                                                  colors, parameters, floats, normals);
}

// ---- strip rasterizers and their converters

void draw_dci_textured_polytriangle_direct_blend_modulated(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                           int32_t count, ZT_DCI_Point const* points,
                                                           ZT_RGB32 const* colors, ZT_Parameter const* parameters) {
    draw_textured_strip<textured_blend_modulated_shade>(renderer, rendition, count, points, colors, parameters);
}

void draw_dci_textured_polytriangle_direct_blend_replace(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                         int32_t count, ZT_DCI_Point const* points,
                                                         ZT_RGB32 const* colors, ZT_Parameter const* parameters) {
    draw_textured_strip<textured_blend_replace_shade>(renderer, rendition, count, points, colors, parameters);
}

void draw_dc_textured_polytriangle_direct_blend_modulated(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                          int32_t count, ZT_Point const* points,
                                                          ZT_RGB32 const* colors, ZT_Parameter const* parameters) {
    draw_rounded_textured<draw_dci_textured_polytriangle_direct_blend_modulated>(renderer, rendition, count, points,
                                                                                 colors, parameters);
}

void draw_dc_textured_polytriangle_direct_blend_replace(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                        int32_t count, ZT_Point const* points, ZT_RGB32 const* colors,
                                                        ZT_Parameter const* parameters) {
    draw_rounded_textured<draw_dci_textured_polytriangle_direct_blend_replace>(renderer, rendition, count, points,
                                                                               colors, parameters);
}

// ---- strips crossing the clip rectangle

void draw_2d_textured_polytriangle_direct_depth_blend_modulated(ZT_Renderer_Data* renderer,
                                                                ZT_Rendition const& rendition, int32_t count,
                                                                ZT_Point const* points, ZT_RGB32 const* colors,
                                                                ZT_Parameter const* parameters) {
    draw_rounded_textured<draw_2di_textured_polytriangle_direct_depth_blend_modulated>(renderer, rendition, count,
                                                                                       points, colors, parameters);
}

void draw_2d_textured_polytriangle_direct_depth_blend_unmodulated(ZT_Renderer_Data* renderer,
                                                                  ZT_Rendition const& rendition, int32_t count,
                                                                  ZT_Point const* points, ZT_RGB32 const* colors,
                                                                  ZT_Parameter const* parameters) {
    draw_rounded_textured<draw_2di_textured_polytriangle_direct_depth_blend_unmodulated>(renderer, rendition, count,
                                                                                         points, colors, parameters);
}

void draw_2di_textured_polytriangle_direct_depth_blend_modulated(ZT_Renderer_Data* renderer,
                                                                 ZT_Rendition const& rendition, int32_t count,
                                                                 ZT_DCI_Point const* points, ZT_RGB32 const* colors,
                                                                 ZT_Parameter const* parameters) {
    draw_textured_clipped<draw_dci_textured_polytriangle_direct_blend_modulated,
                          fill_clipped_textured_triangle_direct_depth_blend_modulated, true>(
        renderer, rendition, count, points, colors, parameters);
}

void draw_2di_textured_polytriangle_direct_depth_blend_unmodulated(ZT_Renderer_Data* renderer,
                                                                   ZT_Rendition const& rendition, int32_t count,
                                                                   ZT_DCI_Point const* points, ZT_RGB32 const* colors,
                                                                   ZT_Parameter const* parameters) {
    draw_textured_clipped<draw_dci_textured_polytriangle_direct_blend_replace,
                          fill_clipped_textured_triangle_direct_depth_blend_unmodulated, false>(
        renderer, rendition, count, points, colors, parameters);
}

void fill_clipped_textured_triangle_direct_depth_blend_modulated(ZT_Renderer_Data* renderer,
                                                                 ZT_Rendition const& rendition,
                                                                 textured_walker const& walker, ZT_Int_XY origin) {
    fill_clipped_textured<textured_blend_modulated_partial_shade>(renderer, rendition, walker, origin);
}

void fill_clipped_textured_triangle_direct_depth_blend_unmodulated(ZT_Renderer_Data* renderer,
                                                                   ZT_Rendition const& rendition,
                                                                   textured_walker const& walker, ZT_Int_XY origin) {
    fill_clipped_textured<textured_blend_replace_partial_shade>(renderer, rendition, walker, origin);
}
