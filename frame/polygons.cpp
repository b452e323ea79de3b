// Polygon actions: a filled polygon becomes triangles for whatever polytriangle actions the
// renderer's slots hold. Small convex 2D and DC polygons go as one strip; every other polygon
// is triangulated by the host's contour sets.
#include "frame/small_actions.h"
#include "raster/face_pattern.h"
#include "raster/handles.h"

namespace {

// Triangulations project along z.
constexpr ZT_Vector polygon_projection_axis{0.0f, 0.0f, 1.0f};

// Up to this many points a convex polygon goes as one strip from the action's frame.
constexpr int32_t polygon_strip_capacity = 64;

// The polytriangle slots of one point kind, its host routine, and the triangulation callback.
template <auto Flat, auto Colorized, auto Standard, auto Forward>
struct polygon_slots {
    static constexpr auto flat = Flat;
    static constexpr auto colorized = Colorized;
    static constexpr auto standard = Standard;
    static constexpr auto forward = Forward;
};
using polygon_slots_2d = polygon_slots<&ZT_Actions::draw_2d_polytriangle, &ZT_Actions::draw_2d_colorized_polytriangle,
                                       &ZD_Standard_Draw_2D_Polygon, &forward_polygon_triangle_2d>;
using polygon_slots_dc = polygon_slots<&ZT_Actions::draw_dc_polytriangle, &ZT_Actions::draw_dc_colorized_polytriangle,
                                       &ZD_Standard_Draw_DC_Polygon, &forward_polygon_triangle_dc>;
using polygon_slots_2di = polygon_slots<&ZT_Actions::draw_2di_polytriangle, &ZT_Actions::draw_2di_colorized_polytriangle,
                                        &ZD_Standard_Draw_2DI_Polygon, &forward_polygon_triangle_2d>;
using polygon_slots_dci = polygon_slots<&ZT_Actions::draw_dci_polytriangle, &ZT_Actions::draw_dci_colorized_polytriangle,
                                        &ZD_Standard_Draw_DCI_Polygon, &forward_polygon_triangle_dc>;

// One call of the slot's polytriangle action: colorized (colour and single flag) when a colour
// is given, flat otherwise; each with the slot's owner.
template <auto Flat, auto Colorized, class Point>
void call_polytriangle_slot(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count,
                            Point const* points, ZT_RGB32 const* color, bool single) {
    ZT_Actions& actions = renderer->actions;
    if (color) {
        auto& slot = actions.*Colorized;
        slot.function(slot.owner, rendition, count, points, color, single);
    } else {
        auto& slot = actions.*Flat;
        slot.function(slot.owner, rendition, count, points);
    }
}

// Triangulates the polygon of float points through a contour set and hands every triangle to
// the callback. The contour set is released on every way out, an exception included (its
// handle's destructor).
void triangulate_polygon(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count,
                         ZT_Point const* points, ZT_RGB32 const* color, ZT_Triangle_Callback forward) {
    ZT_Contour_Set set(count, points, false);
    if (handle_is_null(set.data)) return;
    ZT_Contour_Set_Data* body = unshare_shared_body(set.data, false);
    if (body) {
        body->force_projection(polygon_projection_axis);
        polygon_triangle_context context{renderer, &rendition, color};
        body->triangulate(forward, &context);
    }
    release_reference(set.data);
}

// Strip order of a convex polygon: P0, P1, Pn-1, P2, Pn-2, P3, ...
void convex_strip_order(int32_t count, ZT_Point const* points, ZT_Point* strip) {
    int32_t low = 1, high = count - 1;
    strip[0] = points[0];
    for (int32_t i = 1; i < count; ++i) strip[i] = (i & 1) ? points[low++] : points[high--];
}

template <class Slots>
void triangulate_float_polygon(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count,
                               ZT_Point const* points, ZT_RGB32 const* color) {
    if (face_pattern_goes_to_host(rendition)) {
        Slots::standard(renderer, rendition, count, points, color);
        return;
    }
    if (count < 3) return;
    if (count == 3) {
        call_polytriangle_slot<Slots::flat, Slots::colorized>(renderer, rendition, 3, points, color, true);
        return;
    }
    if (count <= polygon_strip_capacity && ZD_Rank_Polygon(count, points).rank == ZT_POLYGON_CONVEX) {
        ZT_Point strip[polygon_strip_capacity];
        convex_strip_order(count, points, strip);
        call_polytriangle_slot<Slots::flat, Slots::colorized>(renderer, rendition, count, strip, color, true);
        return;
    }
    triangulate_polygon(renderer, rendition, count, points, color, Slots::forward);
}

template <class Slots>
void triangulate_integer_polygon(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count,
                                 ZT_DCI_Point const* points, ZT_RGB32 const* color) {
    if (face_pattern_goes_to_host(rendition)) {
        Slots::standard(renderer, rendition, count, points, color);
        return;
    }
    if (count < 3) return;
    if (count == 3) {
        call_polytriangle_slot<Slots::flat, Slots::colorized>(renderer, rendition, 3, points, color, false);
        return;
    }
    scratch_array<ZT_Point> float_points(count);
    if (!float_points.ok()) return;
    for (int32_t i = 0; i < count; ++i)
        float_points[i] = ZT_Point{float(points[i].x), float(points[i].y), float(points[i].z)};
    triangulate_polygon(renderer, rendition, count, float_points.data(), color, Slots::forward);
}

template <auto Flat, auto Colorized>
void forward_polygon_triangle(ZT_Point const& a, ZT_Point const& b, ZT_Point const& c, void* user) {
    auto const& context = *static_cast<polygon_triangle_context const*>(user);
    ZT_Point triangle[3] = {a, b, c};
    call_polytriangle_slot<Flat, Colorized>(context.renderer, *context.rendition, 3, triangle, context.color, true);
}

}  // namespace

void forward_polygon_triangle_2d(ZT_Point const& a, ZT_Point const& b, ZT_Point const& c, void* user) {
    forward_polygon_triangle<&ZT_Actions::draw_2d_polytriangle, &ZT_Actions::draw_2d_colorized_polytriangle>(a, b, c, user);
}

void forward_polygon_triangle_dc(ZT_Point const& a, ZT_Point const& b, ZT_Point const& c, void* user) {
    forward_polygon_triangle<&ZT_Actions::draw_dc_polytriangle, &ZT_Actions::draw_dc_colorized_polytriangle>(a, b, c, user);
}

void triangulate_2d_polygon(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count,
                            ZT_Point const* points, ZT_RGB32 const* color) {
    triangulate_float_polygon<polygon_slots_2d>(renderer, rendition, count, points, color);
}

void triangulate_dc_polygon(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count,
                            ZT_Point const* points, ZT_RGB32 const* color) {
    triangulate_float_polygon<polygon_slots_dc>(renderer, rendition, count, points, color);
}

void triangulate_2di_polygon(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count,
                             ZT_DCI_Point const* points, ZT_RGB32 const* color) {
    triangulate_integer_polygon<polygon_slots_2di>(renderer, rendition, count, points, color);
}

void triangulate_dci_polygon(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count,
                             ZT_DCI_Point const* points, ZT_RGB32 const* color) {
    triangulate_integer_polygon<polygon_slots_dci>(renderer, rendition, count, points, color);
}
