// The direct polytriangle entries that only convert or forward: the flat entries, which draw
// through the colorized action of their point kind in the face colour, and the 2D and DC
// entries, which round their float points to integers and call their 2DI or DCI twin.
#include <type_traits>

#include "raster/software_renderer.h"
#include "raster/face_pattern.h"
#include "raster/handles.h"
#include "raster/point_rounding.h"
#include "raster/rounded_entries.h"
#include "triangles_direct/triangles_direct.h"

namespace {

// A flat strip: a pattern the module cannot draw goes to the flat standard routine of the
// entry's point kind (Host) with the entry's own arguments; otherwise the colorized action of
// the same point kind and case, with the rendition's face colour serving every triangle, which
// makes every other test.
template <auto Host, auto Colorized, class Point>
void draw_in_face_color(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, Point const* points) {
    // A true result means the host routine has been given the strip, and the return keeps it from
    // being drawn a second time. Host receives the points in the caller's own type, so a float
    // entry must name a 2D or DC routine and an integer entry a 2DI or DCI one.
    if (drawn_by_host<Host>(renderer, rendition, count, points)) return;
    // The copy serves the colorized action as a colour array of one entry. It lives on this stack
    // frame, so Colorized must have finished with the pointer by the time it returns.
    ZT_RGB32 color = rendition->color->color;
    // The last argument, single, must be true: it keeps the action on colors[0]. With false, a
    // strip of five points has three triangles and would read colors[0] to colors[2], two entries
    // past the end of this array.
    Colorized(renderer, rendition, count, points, &color, true);
}

}  // namespace

// ---- flat entries

void draw_2d_polytriangle_direct(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_Point const* points) {
    // The points are still floats here. The colorized 2D action rounds them and calls its 2DI
    // twin, so a flat 2D strip passes through two colorized entries and is rounded once.
    draw_in_face_color<ZD_Standard_Draw_2D_Polytriangle, draw_2d_colorized_polytriangle_direct>(
        renderer, rendition, count, points);
}

void draw_2d_polytriangle_direct_blend(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_Point const* points) {
    // The host routine is the same as in the entry without blending; the colorized action alone
    // changes with the case, so the choice of blending rests in the second template argument.
    draw_in_face_color<ZD_Standard_Draw_2D_Polytriangle, draw_2d_colorized_polytriangle_direct_blend>(
        renderer, rendition, count, points);
}

void draw_2d_polytriangle_direct_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_Point const* points) {
    // With the hidden-surface flag clear, the colorized depth action falls back to the colorized
    // action without depth, not to a flat entry. The local face colour and single = true travel
    // along with the strip.
    draw_in_face_color<ZD_Standard_Draw_2D_Polytriangle, draw_2d_colorized_polytriangle_direct_depth>(
        renderer, rendition, count, points);
}

void draw_2di_polytriangle_direct(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points) {
    draw_in_face_color<ZD_Standard_Draw_2DI_Polytriangle, draw_2di_colorized_polytriangle_direct>(
        renderer, rendition, count, points);
}

void draw_2di_polytriangle_direct_blend(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points) {
    draw_in_face_color<ZD_Standard_Draw_2DI_Polytriangle, draw_2di_colorized_polytriangle_direct_blend>(
        renderer, rendition, count, points);
}

void draw_2di_polytriangle_direct_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points) {
    draw_in_face_color<ZD_Standard_Draw_2DI_Polytriangle, draw_2di_colorized_polytriangle_direct_depth>(
        renderer, rendition, count, points);
}

void draw_dc_polytriangle_direct(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_Point const* points) {
    // DC float points are rounded one step later, in draw_dc_colorized_polytriangle_direct, which
    // then calls the DCI action. Naming the DCI action here would not compile, as it takes
    // ZT_DCI_Point.
    draw_in_face_color<ZD_Standard_Draw_DC_Polytriangle, draw_dc_colorized_polytriangle_direct>(
        renderer, rendition, count, points);
}

void draw_dc_polytriangle_direct_blend(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_Point const* points) {
    draw_in_face_color<ZD_Standard_Draw_DC_Polytriangle, draw_dc_colorized_polytriangle_direct_blend>(
        renderer, rendition, count, points);
}

void draw_dc_polytriangle_direct_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_Point const* points) {
    draw_in_face_color<ZD_Standard_Draw_DC_Polytriangle, draw_dc_colorized_polytriangle_direct_depth>(
        renderer, rendition, count, points);
}

void draw_dci_polytriangle_direct(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points) {
    // A DCI strip goes straight to the colorized DCI action, the same one the DC entries reach
    // after rounding, so a change in that action shows in flat and colorized strips of both point
    // kinds.
    draw_in_face_color<ZD_Standard_Draw_DCI_Polytriangle, draw_dci_colorized_polytriangle_direct>(
        renderer, rendition, count, points);
}

void draw_dci_polytriangle_direct_blend(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points) {
    draw_in_face_color<ZD_Standard_Draw_DCI_Polytriangle, draw_dci_colorized_polytriangle_direct_blend>(
        renderer, rendition, count, points);
}

void draw_dci_polytriangle_direct_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points) {
    draw_in_face_color<ZD_Standard_Draw_DCI_Polytriangle, draw_dci_colorized_polytriangle_direct_depth>(
        renderer, rendition, count, points);
}

void draw_2d_polytriangle_direct_depth_blend(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_Point const* points) {
    // Depth and blending together are spelled depth_blend in the 2D and 2DI names but blend_depth
    // in the DC and DCI names. The meaning is the same, so match the spelling to the point kind.
    draw_in_face_color<ZD_Standard_Draw_2D_Polytriangle, draw_2d_colorized_polytriangle_direct_depth_blend>(
        renderer, rendition, count, points);
}

void draw_2di_polytriangle_direct_depth_blend(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points) {
    draw_in_face_color<ZD_Standard_Draw_2DI_Polytriangle, draw_2di_colorized_polytriangle_direct_depth_blend>(
        renderer, rendition, count, points);
}

void draw_dc_polytriangle_direct_blend_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_Point const* points) {
    draw_in_face_color<ZD_Standard_Draw_DC_Polytriangle, draw_dc_colorized_polytriangle_direct_blend_depth>(
        renderer, rendition, count, points);
}

void draw_dci_polytriangle_direct_blend_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points) {
    draw_in_face_color<ZD_Standard_Draw_DCI_Polytriangle, draw_dci_colorized_polytriangle_direct_blend_depth>(
        renderer, rendition, count, points);
}

// ---- DC entries

void draw_dc_colorized_polytriangle_direct(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_Point const* points, ZT_RGB32 const* colors, bool single) {
    // The template arguments are, in order, the host routine, the entry to use when hidden
    // surfaces are off, the integer twin and the coordinates to round. This entry has no depth to
    // give up, so the second is nullptr. Only x and y are asked for, so the twin must not depend
    // on z.
    dc_entry<ZD_Standard_Draw_DC_Colorized_Polytriangle, nullptr,
             draw_dci_colorized_polytriangle_direct, rounded_coordinates::xy>(
        renderer, rendition, count, points, colors, single);
}

void draw_dc_colorized_polytriangle_direct_blend(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_Point const* points, ZT_RGB32 const* colors, bool single) {
    dc_entry<ZD_Standard_Draw_DC_Colorized_Polytriangle, nullptr,
             draw_dci_colorized_polytriangle_direct_blend, rounded_coordinates::xy>(
        renderer, rendition, count, points, colors, single);
}

void draw_dc_colorized_polytriangle_direct_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_Point const* points, ZT_RGB32 const* colors, bool single) {
    // The fall-back takes float points, so it is handed the strip as it came and does its own
    // rounding of x and y. A DCI function cannot stand in this place.
    dc_entry<ZD_Standard_Draw_DC_Colorized_Polytriangle, draw_dc_colorized_polytriangle_direct,
             draw_dci_colorized_polytriangle_direct_depth, rounded_coordinates::xyz>(
        renderer, rendition, count, points, colors, single);
}

void draw_dc_colorized_polytriangle_direct_blend_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_Point const* points, ZT_RGB32 const* colors, bool single) {
    // The fall-back is the blend entry, not the plain one. Naming
    // draw_dc_colorized_polytriangle_direct here would compile, since the signatures agree, but
    // blending would be lost whenever hidden surfaces are off.
    dc_entry<ZD_Standard_Draw_DC_Colorized_Polytriangle, draw_dc_colorized_polytriangle_direct_blend,
             draw_dci_colorized_polytriangle_direct_blend_depth, rounded_coordinates::xyz>(
        renderer, rendition, count, points, colors, single);
}

void draw_dc_gouraud_polytriangle_direct(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_Point const* points, ZT_RGB32 const* colors) {
    // There is no single argument: a Gouraud strip has a colour for each point, so five points
    // need five colours, where a colorized strip of the same three triangles needs three.
    dc_entry<ZD_Standard_Draw_DC_Gouraud_Polytriangle, nullptr,
             draw_dci_gouraud_polytriangle_direct, rounded_coordinates::xy>(
        renderer, rendition, count, points, colors);
}

void draw_dc_gouraud_polytriangle_direct_blend(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_Point const* points, ZT_RGB32 const* colors) {
    dc_entry<ZD_Standard_Draw_DC_Gouraud_Polytriangle, nullptr,
             draw_dci_gouraud_polytriangle_direct_blend, rounded_coordinates::xy>(
        renderer, rendition, count, points, colors);
}

void draw_dc_gouraud_polytriangle_direct_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_Point const* points, ZT_RGB32 const* colors) {
    // z has to be rounded here because the twin works with the depth buffer; the fall-back without
    // depth asks for x and y only.
    dc_entry<ZD_Standard_Draw_DC_Gouraud_Polytriangle, draw_dc_gouraud_polytriangle_direct,
             draw_dci_gouraud_polytriangle_direct_depth, rounded_coordinates::xyz>(
        renderer, rendition, count, points, colors);
}

void draw_dc_gouraud_polytriangle_direct_blend_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_Point const* points, ZT_RGB32 const* colors) {
    dc_entry<ZD_Standard_Draw_DC_Gouraud_Polytriangle, draw_dc_gouraud_polytriangle_direct_blend,
             draw_dci_gouraud_polytriangle_direct_blend_depth, rounded_coordinates::xyz>(
        renderer, rendition, count, points, colors);
}

// ---- 2D entries

void draw_2d_colorized_polytriangle_direct(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_Point const* points, ZT_RGB32 const* colors, bool single) {
    // Unlike dc_entry, twod_entry takes no choice of coordinates: it rounds x, y and z by floor(v
    // + 0.5) even without depth. So 2.5 becomes 3, -2.5 becomes -2 and -2.6 becomes -3.
    twod_entry<ZD_Standard_Draw_2D_Colorized_Polytriangle, nullptr, draw_2di_colorized_polytriangle_direct>(
        renderer, rendition, count, points, colors, single);
}

void draw_2d_colorized_polytriangle_direct_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_Point const* points, ZT_RGB32 const* colors, bool single) {
    // The hidden-surface flag is tested before the rounding, so a strip sent to the fall-back is
    // rounded once, there, and not here as well.
    twod_entry<ZD_Standard_Draw_2D_Colorized_Polytriangle, draw_2d_colorized_polytriangle_direct, draw_2di_colorized_polytriangle_direct_depth>(
        renderer, rendition, count, points, colors, single);
}

void draw_2d_gouraud_polytriangle_direct(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_Point const* points, ZT_RGB32 const* colors) {
    twod_entry<ZD_Standard_Draw_2D_Gouraud_Polytriangle, nullptr, draw_2di_gouraud_polytriangle_direct>(
        renderer, rendition, count, points, colors);
}

void draw_2d_gouraud_polytriangle_direct_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_Point const* points, ZT_RGB32 const* colors) {
    twod_entry<ZD_Standard_Draw_2D_Gouraud_Polytriangle, draw_2d_gouraud_polytriangle_direct, draw_2di_gouraud_polytriangle_direct_depth>(
        renderer, rendition, count, points, colors);
}

void draw_2d_colorized_polytriangle_direct_blend(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_Point const* points, ZT_RGB32 const* colors, bool single) {
    // Flat blended strips arrive here too, with single set and a colour array of one entry, so the
    // value of single must reach the 2DI twin unchanged.
    twod_entry<ZD_Standard_Draw_2D_Colorized_Polytriangle, nullptr, draw_2di_colorized_polytriangle_direct_blend>(
        renderer, rendition, count, points, colors, single);
}

void draw_2d_colorized_polytriangle_direct_depth_blend(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_Point const* points, ZT_RGB32 const* colors, bool single) {
    twod_entry<ZD_Standard_Draw_2D_Colorized_Polytriangle, draw_2d_colorized_polytriangle_direct_blend, draw_2di_colorized_polytriangle_direct_depth_blend>(
        renderer, rendition, count, points, colors, single);
}

void draw_2d_gouraud_polytriangle_direct_blend(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_Point const* points, ZT_RGB32 const* colors) {
    twod_entry<ZD_Standard_Draw_2D_Gouraud_Polytriangle, nullptr, draw_2di_gouraud_polytriangle_direct_blend>(
        renderer, rendition, count, points, colors);
}

void draw_2d_gouraud_polytriangle_direct_depth_blend(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_Point const* points, ZT_RGB32 const* colors) {
    // With hidden surfaces on, the 2DI twin blends and uses depth. With them off,
    // draw_2d_gouraud_polytriangle_direct_blend takes the float strip and reaches the 2DI blend
    // action instead, so the strip stays blended on either path.
    twod_entry<ZD_Standard_Draw_2D_Gouraud_Polytriangle, draw_2d_gouraud_polytriangle_direct_blend, draw_2di_gouraud_polytriangle_direct_depth_blend>(
        renderer, rendition, count, points, colors);
}
