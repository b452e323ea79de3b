// The DC entries of the mapped strips: each rounds its float points to integers (floor(v +
// 0.5), halves up) into a scratch array and calls its DCI twin. The entries without depth round
// x and y only (nothing on their way reads z); the depth entries round z too. Only the
// colorized depth entry tests the hidden-surface flag itself, handing the float points to the
// DC twin without depth; the flat and gouraud depth entries leave that test to their DCI twin.
#include "raster/face_pattern.h"
#include "raster/handles.h"
#include "raster/point_rounding.h"
#include "raster/rounded_entries.h"
#include "triangles_mapped/triangles_mapped.h"

void draw_dc_polytriangle_mapped(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count,
                                 ZT_Point const* points) {
    dc_entry<ZD_Standard_Draw_DC_Polytriangle, nullptr,
             draw_dci_polytriangle_mapped, rounded_coordinates::xy>(
        renderer, rendition, count, points);
}

void draw_dc_polytriangle_mapped_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count,
                                       ZT_Point const* points) {
    dc_entry<ZD_Standard_Draw_DC_Polytriangle, nullptr,
             draw_dci_polytriangle_mapped_depth, rounded_coordinates::xyz>(
        renderer, rendition, count, points);
}

void draw_dc_colorized_polytriangle_mapped(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count,
                                           ZT_Point const* points, ZT_RGB32 const* colors, bool single) {
    dc_entry<ZD_Standard_Draw_DC_Colorized_Polytriangle, nullptr,
             draw_dci_colorized_polytriangle_mapped, rounded_coordinates::xy>(
        renderer, rendition, count, points, colors, single);
}

void draw_dc_colorized_polytriangle_mapped_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                 int32_t count, ZT_Point const* points, ZT_RGB32 const* colors,
                                                 bool single) {
    dc_entry<ZD_Standard_Draw_DC_Colorized_Polytriangle, draw_dc_colorized_polytriangle_mapped,
             draw_dci_colorized_polytriangle_mapped_depth, rounded_coordinates::xyz>(
        renderer, rendition, count, points, colors, single);
}

void draw_dc_gouraud_polytriangle_mapped(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count,
                                         ZT_Point const* points, ZT_RGB32 const* colors) {
    dc_entry<ZD_Standard_Draw_DC_Gouraud_Polytriangle, nullptr,
             draw_dci_gouraud_polytriangle_mapped, rounded_coordinates::xy>(
        renderer, rendition, count, points, colors);
}

void draw_dc_gouraud_polytriangle_mapped_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                               int32_t count, ZT_Point const* points, ZT_RGB32 const* colors) {
    dc_entry<ZD_Standard_Draw_DC_Gouraud_Polytriangle, nullptr,
             draw_dci_gouraud_polytriangle_mapped_depth, rounded_coordinates::xyz>(
        renderer, rendition, count, points, colors);
}
