// The DC entries of the mapped strips: each rounds its float points to integers (floor(v +
// 0.5), halves up) into a scratch array and calls its DCI twin. The entries without depth round
// x and y only (nothing on their way reads z); the depth entries round z too. Only the
// colorized depth entry tests the hidden-surface flag itself, handing the float points to the
// DC twin without depth; the flat and gouraud depth entries leave that test to their DCI twin.
#include "raster/face_pattern.h"
#include "raster/handles.h"
#include "raster/point_rounding.h"
#include "triangles_mapped/triangles_mapped.h"

namespace {

// The DC entry: the host routine for an undrawable pattern, nothing for fewer than three
// points, the DC twin (when there is one) with the hidden-surface flag clear, else the rounded
// points to the DCI routine; a heap array that cannot be had draws nothing.
template <auto Host, auto Dci, rounded_coordinates Which, auto DcTwin = nullptr, class... Rest>
void dc_entry(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_Point const* points,
              Rest... rest) {
    if (face_pattern_goes_to_host(rendition)) {
        Host(renderer, rendition, count, points, rest...);
        return;
    }
    if (count < 3) return;
    if constexpr (DcTwin != nullptr) {
        if (!rendition->clip->hidden_surface) {
            DcTwin(renderer, rendition, count, points, rest...);
            return;
        }
    }
    point_scratch scratch(count);
    if (!scratch.ok()) return;
    round_points(points, count, scratch.data(), Which);
    Dci(renderer, rendition, count, scratch.data(), rest...);
}

constexpr rounded_coordinates no_depth_points = rounded_coordinates::xy;
constexpr rounded_coordinates depth_points = rounded_coordinates::xyz;

}  // namespace

void draw_dc_polytriangle_mapped(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count,
                                 ZT_Point const* points) {
    dc_entry<ZD_Standard_Draw_DC_Polytriangle, draw_dci_polytriangle_mapped, no_depth_points>(renderer, rendition,
                                                                                              count, points);
}

void draw_dc_polytriangle_mapped_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count,
                                       ZT_Point const* points) {
    dc_entry<ZD_Standard_Draw_DC_Polytriangle, draw_dci_polytriangle_mapped_depth, depth_points>(renderer, rendition,
                                                                                                 count, points);
}

void draw_dc_colorized_polytriangle_mapped(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count,
                                           ZT_Point const* points, ZT_RGB32 const* colors, bool single) {
    dc_entry<ZD_Standard_Draw_DC_Colorized_Polytriangle, draw_dci_colorized_polytriangle_mapped, no_depth_points>(
        renderer, rendition, count, points, colors, single);
}

void draw_dc_colorized_polytriangle_mapped_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                 int32_t count, ZT_Point const* points, ZT_RGB32 const* colors,
                                                 bool single) {
    dc_entry<ZD_Standard_Draw_DC_Colorized_Polytriangle, draw_dci_colorized_polytriangle_mapped_depth, depth_points,
             draw_dc_colorized_polytriangle_mapped>(renderer, rendition, count, points, colors, single);
}

void draw_dc_gouraud_polytriangle_mapped(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count,
                                         ZT_Point const* points, ZT_RGB32 const* colors) {
    dc_entry<ZD_Standard_Draw_DC_Gouraud_Polytriangle, draw_dci_gouraud_polytriangle_mapped, no_depth_points>(
        renderer, rendition, count, points, colors);
}

void draw_dc_gouraud_polytriangle_mapped_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                               int32_t count, ZT_Point const* points, ZT_RGB32 const* colors) {
    dc_entry<ZD_Standard_Draw_DC_Gouraud_Polytriangle, draw_dci_gouraud_polytriangle_mapped_depth, depth_points>(
        renderer, rendition, count, points, colors);
}
