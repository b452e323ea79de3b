// Actions whose own rasterizers are not written yet: each hands the primitive, unchanged,
// to the host's standard routine of its action (dots, which have none, draw nothing).
#include "triangles_mapped/triangles_mapped.h"

void draw_2d_polytriangle_mapped(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_Point const* points) {
    ZD_Standard_Draw_2D_Polytriangle(renderer, rendition, count, points);
}

void draw_2d_polytriangle_mapped_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_Point const* points) {
    ZD_Standard_Draw_2D_Polytriangle(renderer, rendition, count, points);
}

void draw_2di_polytriangle_mapped(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points) {
    ZD_Standard_Draw_2DI_Polytriangle(renderer, rendition, count, points);
}

void draw_2di_polytriangle_mapped_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points) {
    ZD_Standard_Draw_2DI_Polytriangle(renderer, rendition, count, points);
}

void draw_2d_colorized_polytriangle_mapped(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_Point const* points, ZT_RGB32 const* colors, bool single) {
    ZD_Standard_Draw_2D_Colorized_Polytriangle(renderer, rendition, count, points, colors, single);
}

void draw_2d_colorized_polytriangle_mapped_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_Point const* points, ZT_RGB32 const* colors, bool single) {
    ZD_Standard_Draw_2D_Colorized_Polytriangle(renderer, rendition, count, points, colors, single);
}

void draw_2di_colorized_polytriangle_mapped(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors, bool single) {
    ZD_Standard_Draw_2DI_Colorized_Polytriangle(renderer, rendition, count, points, colors, single);
}

void draw_2di_colorized_polytriangle_mapped_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors, bool single) {
    ZD_Standard_Draw_2DI_Colorized_Polytriangle(renderer, rendition, count, points, colors, single);
}

void draw_2d_gouraud_polytriangle_mapped(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_Point const* points, ZT_RGB32 const* colors) {
    ZD_Standard_Draw_2D_Gouraud_Polytriangle(renderer, rendition, count, points, colors);
}

void draw_2d_gouraud_polytriangle_mapped_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_Point const* points, ZT_RGB32 const* colors) {
    ZD_Standard_Draw_2D_Gouraud_Polytriangle(renderer, rendition, count, points, colors);
}

void draw_2di_gouraud_polytriangle_mapped(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors) {
    ZD_Standard_Draw_2DI_Gouraud_Polytriangle(renderer, rendition, count, points, colors);
}

void draw_2di_gouraud_polytriangle_mapped_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors) {
    ZD_Standard_Draw_2DI_Gouraud_Polytriangle(renderer, rendition, count, points, colors);
}

