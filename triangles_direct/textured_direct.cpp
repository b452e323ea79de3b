// Textured strips of the direct colour system without blending (case C): every textured
// action, its strip rasterizers (texels modulated by the vertex colours with byte 3 = 255, or
// texel words stored whole), the DC and 2D converters, the 2DI front ends and the partial
// triangles. A pixel passes when its depth is at most the stored one and its texel lies in the
// image (or the texture repeats), and then writes depth and colour.
#include "triangles_direct/textured_kernels.h"

using namespace textured_detail;

// ---- actions

void draw_dci_textured_polytriangle_direct_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                 int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors,
                                                 ZT_Parameter const* parameters, float const* floats,
                                                 ZT_Vector const* normals) {
    textured_action<ZD_Standard_Draw_DCI_Textured_Polytriangle, draw_dci_textured_polytriangle_direct_modulated,
                    draw_dci_textured_polytriangle_direct_replace>(renderer, rendition, count, points, colors,
                                                                   parameters, floats, normals);
}

void draw_dc_textured_polytriangle_direct_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                int32_t count, ZT_Point const* points, ZT_RGB32 const* colors,
                                                ZT_Parameter const* parameters, float const* floats,
                                                ZT_Vector const* normals) {
    textured_action<ZD_Standard_Draw_DC_Textured_Polytriangle, draw_dc_textured_polytriangle_direct_modulated,
                    draw_dc_textured_polytriangle_direct_replace>(renderer, rendition, count, points, colors,
                                                                  parameters, floats, normals);
}

void draw_2di_textured_polytriangle_direct_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                 int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors,
                                                 ZT_Parameter const* parameters, float const* floats,
                                                 ZT_Vector const* normals) {
    textured_action<ZD_Standard_Draw_2DI_Textured_Polytriangle,
                    draw_2di_textured_polytriangle_direct_depth_modulated,
                    draw_2di_textured_polytriangle_direct_depth_unmodulated>(renderer, rendition, count, points,
                                                                             colors, parameters, floats, normals);
}

void draw_2d_textured_polytriangle_direct_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                int32_t count, ZT_Point const* points, ZT_RGB32 const* colors,
                                                ZT_Parameter const* parameters, float const* floats,
                                                ZT_Vector const* normals) {
    textured_action<ZD_Standard_Draw_2D_Textured_Polytriangle, draw_2d_textured_polytriangle_direct_depth_modulated,
                    draw_2d_textured_polytriangle_direct_depth_unmodulated>(renderer, rendition, count, points,
                                                                            colors, parameters, floats, normals);
}

// ---- strip rasterizers and their converters

void draw_dci_textured_polytriangle_direct_modulated(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                     int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors,
                                                     ZT_Parameter const* parameters) {
    draw_textured_strip<textured_modulated_shade>(renderer, rendition, count, points, colors, parameters);
}

void draw_dci_textured_polytriangle_direct_replace(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                   int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors,
                                                   ZT_Parameter const* parameters) {
    draw_textured_strip<textured_replace_shade>(renderer, rendition, count, points, colors, parameters);
}

void draw_dc_textured_polytriangle_direct_modulated(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                    int32_t count, ZT_Point const* points, ZT_RGB32 const* colors,
                                                    ZT_Parameter const* parameters) {
    draw_rounded_textured<draw_dci_textured_polytriangle_direct_modulated>(renderer, rendition, count, points, colors,
                                                                           parameters);
}

void draw_dc_textured_polytriangle_direct_replace(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                  int32_t count, ZT_Point const* points, ZT_RGB32 const* colors,
                                                  ZT_Parameter const* parameters) {
    draw_rounded_textured<draw_dci_textured_polytriangle_direct_replace>(renderer, rendition, count, points, colors,
                                                                         parameters);
}

// ---- strips crossing the clip rectangle

void draw_2d_textured_polytriangle_direct_depth_modulated(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                          int32_t count, ZT_Point const* points,
                                                          ZT_RGB32 const* colors, ZT_Parameter const* parameters) {
    draw_rounded_textured<draw_2di_textured_polytriangle_direct_depth_modulated>(renderer, rendition, count, points,
                                                                                 colors, parameters);
}

void draw_2d_textured_polytriangle_direct_depth_unmodulated(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                            int32_t count, ZT_Point const* points,
                                                            ZT_RGB32 const* colors, ZT_Parameter const* parameters) {
    draw_rounded_textured<draw_2di_textured_polytriangle_direct_depth_unmodulated>(renderer, rendition, count, points,
                                                                                   colors, parameters);
}

void draw_2di_textured_polytriangle_direct_depth_modulated(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                           int32_t count, ZT_DCI_Point const* points,
                                                           ZT_RGB32 const* colors, ZT_Parameter const* parameters) {
    draw_textured_clipped<draw_dci_textured_polytriangle_direct_modulated,
                          fill_clipped_textured_triangle_direct_depth_modulated, true>(renderer, rendition, count,
                                                                                       points, colors, parameters);
}

void draw_2di_textured_polytriangle_direct_depth_unmodulated(ZT_Renderer_Data* renderer,
                                                             ZT_Rendition const& rendition, int32_t count,
                                                             ZT_DCI_Point const* points, ZT_RGB32 const* colors,
                                                             ZT_Parameter const* parameters) {
    draw_textured_clipped<draw_dci_textured_polytriangle_direct_replace,
                          fill_clipped_textured_triangle_direct_depth_unmodulated, false>(renderer, rendition, count,
                                                                                          points, colors, parameters);
}

void fill_clipped_textured_triangle_direct_depth_modulated(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                           textured_walker const& walker, ZT_Int_XY origin) {
    fill_clipped_textured<textured_modulated_shade>(renderer, rendition, walker, origin);
}

void fill_clipped_textured_triangle_direct_depth_unmodulated(ZT_Renderer_Data* renderer,
                                                             ZT_Rendition const& rendition,
                                                             textured_walker const& walker, ZT_Int_XY origin) {
    fill_clipped_textured<textured_replace_shade>(renderer, rendition, walker, origin);
}
