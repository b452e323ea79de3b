#include "raster/clip_triangle.h"

#include "raster/point_rounding.h"
#include "raster/steppers.h"

namespace {

// Gradient of one attribute with values a(A) + da1 at B and a(A) + da2 at C, in precision T.
template <class T>
plane_gradient<T> gradient_of(T dx1, T dy1, T dx2, T dy2, T da1, T da2) {
    T det = dx1 * dy2 - dx2 * dy1;
    plane_gradient<T> g;
    if (det != 0) {
        g.dx = (dy2 * da1 - dy1 * da2) / det;
        g.dy = -(dx2 * da1 - dx1 * da2) / det;
    } else {
        g.dx = dx1 != 0 ? da1 / dx1 : dx2 != 0 ? da2 / dx2 : 0;
        g.dy = dy1 != 0 ? da1 / dy1 : dy2 != 0 ? da2 / dy2 : 0;
    }
    return g;
}

// (y - A.y) * d/dy + (x - A.x) * d/dx + value at A, in single precision.
float float_plane_at(plane_gradient<float> g, float at_origin, double ox, double oy, double x, double y) {
    return float(y - oy) * g.dy + float(x - ox) * g.dx + at_origin;
}

uint8_t colour_byte(ZT_RGB32 c, int i) {
    uint8_t const bytes[4] = {c.b0, c.b1, c.b2, c.b3};
    return bytes[i];
}

void set_colour_byte(ZT_RGB32& c, int i, uint8_t v) {
    uint8_t* bytes[4] = {&c.b0, &c.b1, &c.b2, &c.b3};
    *bytes[i] = v;
}

// A vertex at (x, y) with every attribute from the planes; colour bytes limited to [0, 255]
// and truncated toward zero.
clip_vertex plane_vertex_at(clip_planes const& planes, double x, double y) {
    clip_vertex const& o = planes.origin;
    clip_vertex v;
    v.x = x;
    v.y = y;
    v.z = (y - o.y) * planes.z.dy + (x - o.x) * planes.z.dx + o.z;
    for (int i = 0; i < 4; ++i) {
        float c = float_plane_at(planes.colour[i], float(colour_byte(o.colour, i)), o.x, o.y, x, y);
        set_colour_byte(v.colour, i, uint8_t(int(clamp_to_range(c, 0.0f, 255.0f))));
    }
    texture_parameter_at(planes, x, y, v.parameter, v.value);
    return v;
}

// Liang-Barsky parameters of an edge: t_in and t_out along it and the boundaries by which it
// enters and leaves.
struct edge_cut {
    double t_in = 0, t_out = 1;
    int32_t entry = boundary_none, exit = boundary_none;
};

// One axis of the cut, for the edge's coordinates a0 to a1 against [low, high]. A boundary
// replaces the entry or exit found so far only when its t is no more than 1e-12 beyond it. The
// x axis goes first, where these tests always pass (its t lies in [0, 1]); so where an edge
// passes within 1e-12 of a corner the y boundary (top or bottom) wins. An edge of no extent on
// the axis fails before any division when it lies outside. False when the edge misses.
bool cut_axis(double a0, double a1, double low, double high, int32_t low_side, int32_t high_side, edge_cut& cut) {
    constexpr double tie = 1e-12;
    auto enter = [&cut](double t, int32_t side) {
        if (t >= cut.t_in - tie) {
            cut.t_in = t;
            cut.entry = side;
        }
    };
    auto leave = [&cut](double t, int32_t side) {
        if (t <= cut.t_out + tie) {
            cut.t_out = t;
            cut.exit = side;
        }
    };
    double d = a1 - a0;
    if (d > 0) {
        if (low > a0) {
            if (low > a1) return false;
            enter((low - a0) / d, low_side);
        }
        if (high < a1) {
            if (high < a0) return false;
            leave((high - a0) / d, high_side);
        }
    } else {
        if (low > a1) {
            if (low > a0) return false;
            leave((low - a0) / d, low_side);
        }
        if (high < a0) {
            if (high < a1) return false;
            enter((high - a0) / d, high_side);
        }
    }
    return true;
}

bool cut_edge(clip_vertex const& s, clip_vertex const& e, clip_bounds const& r, edge_cut& cut) {
    cut = edge_cut{};
    return cut_axis(s.x, e.x, r.left, r.right, boundary_left, boundary_right, cut) &&
           cut_axis(s.y, e.y, r.bottom, r.top, boundary_bottom, boundary_top, cut) && cut.t_out >= cut.t_in;
}

// The point at t of the edge from s to e, placed on the given boundary (none: `kept`, which is
// s or e, keeps its x and y); the other attributes interpolate linearly in t.
clip_vertex point_on_edge(clip_vertex const& s, clip_vertex const& e, clip_vertex const& kept, int32_t boundary,
                          double t, clip_bounds const& r) {
    clip_vertex v;
    double dx = e.x - s.x;
    double dy = e.y - s.y;
    switch (boundary) {
    case boundary_left:
    case boundary_right:
        v.x = boundary == boundary_left ? r.left : r.right;
        v.y = clamp_to_range(s.y + dy * t, r.bottom, r.top);
        break;
    case boundary_top:
    case boundary_bottom:
        v.y = boundary == boundary_top ? r.top : r.bottom;
        v.x = clamp_to_range(s.x + dx * t, r.left, r.right);
        break;
    default:
        v.x = kept.x;
        v.y = kept.y;
        break;
    }
    v.z = s.z + (e.z - s.z) * t;
    for (int i = 0; i < 4; ++i) {
        int from = colour_byte(s.colour, i);
        int to = colour_byte(e.colour, i);
        set_colour_byte(v.colour, i, uint8_t(int(from + (to - from) * t)));
    }
    v.parameter.u = float(s.parameter.u + t * (e.parameter.u - s.parameter.u));
    v.parameter.v = float(s.parameter.v + t * (e.parameter.v - s.parameter.v));
    v.parameter.w = float(s.parameter.w + t * (e.parameter.w - s.parameter.w));
    v.value = float(s.value + t * (e.value - s.value));
    return v;
}

// Next side and the corner at the end of each side, in the walking direction.
int32_t next_boundary(int32_t side, bool counter_clockwise) {
    // counter-clockwise: bottom, right, top, left; clockwise: left, top, right, bottom.
    switch (side) {
    case boundary_bottom: return counter_clockwise ? boundary_right : boundary_left;
    case boundary_right: return counter_clockwise ? boundary_top : boundary_bottom;
    case boundary_top: return counter_clockwise ? boundary_left : boundary_right;
    default: return counter_clockwise ? boundary_bottom : boundary_top;  // left
    }
}

void corner_at_end(int32_t side, bool counter_clockwise, clip_bounds const& r, double& x, double& y) {
    switch (side) {
    case boundary_bottom: x = counter_clockwise ? r.right : r.left, y = r.bottom; break;
    case boundary_right: x = r.right, y = counter_clockwise ? r.top : r.bottom; break;
    case boundary_top: x = counter_clockwise ? r.left : r.right, y = r.top; break;
    default: x = r.left, y = counter_clockwise ? r.bottom : r.top; break;  // left
    }
}

bool is_side(int32_t code) {
    return code == boundary_left || code == boundary_top || code == boundary_right || code == boundary_bottom;
}

// The rectangle lies inside the triangle when its corner (left, bottom) does.
bool rectangle_inside_triangle(clip_vertex const& a, clip_vertex const& b, clip_vertex const& c, clip_bounds const& r) {
    double dx1 = b.x - a.x, dy1 = b.y - a.y, dx2 = c.x - a.x, dy2 = c.y - a.y;
    double px = r.left - a.x, py = r.bottom - a.y;
    double b1, b2;
    if (dx1 != 0) {
        double det = dy2 * dx1 - dy1 * dx2;
        if (det == 0) return false;
        b2 = (py * dx1 - px * dy1) / det;
        b1 = (px - dx2 * b2) / dx1;
    } else {
        if (dy1 == 0 || dx2 == 0) return false;
        b2 = px / dx2;
        b1 = (py - b2 * dy2) / dy1;
    }
    return b2 >= 0 && b2 <= 1 && b1 > 0 && b1 + b2 <= 1;
}

// Polygon order to strip order: P0, P1, Pn-1, P2, Pn-2, ...
int32_t strip_source(int32_t k, int32_t n) { return k == 0 ? 0 : (k % 2 == 1 ? (k + 1) / 2 : n - k / 2); }

}  // namespace

clip_bounds make_clip_bounds(ZT_Int_Rectangle const& rectangle) {
    return clip_bounds{float(rectangle.left), float(rectangle.right), float(rectangle.bottom), float(rectangle.top)};
}

clip_planes make_clip_planes(clip_vertex const& a, clip_vertex const& b, clip_vertex const& c) {
    clip_planes p;
    p.origin = a;
    double dx1 = b.x - a.x, dy1 = b.y - a.y, dx2 = c.x - a.x, dy2 = c.y - a.y;
    p.z = gradient_of(dx1, dy1, dx2, dy2, b.z - a.z, c.z - a.z);
    p.counter_clockwise = dx1 * dy2 > dx2 * dy1;
    float fx1 = float(dx1), fy1 = float(dy1), fx2 = float(dx2), fy2 = float(dy2);
    auto single = [&](float at_a, float at_b, float at_c) {
        return gradient_of(fx1, fy1, fx2, fy2, at_b - at_a, at_c - at_a);
    };
    for (int i = 0; i < 4; ++i)
        p.colour[i] = single(colour_byte(a.colour, i), colour_byte(b.colour, i), colour_byte(c.colour, i));
    p.parameter[0] = single(a.parameter.u, b.parameter.u, c.parameter.u);
    p.parameter[1] = single(a.parameter.v, b.parameter.v, c.parameter.v);
    p.parameter[2] = single(a.parameter.w, b.parameter.w, c.parameter.w);
    p.value = single(a.value, b.value, c.value);
    return p;
}

void texture_parameter_at(clip_planes const& planes, double x, double y, ZT_Parameter& parameter, float& value) {
    clip_vertex const& o = planes.origin;
    parameter.u = float_plane_at(planes.parameter[0], o.parameter.u, o.x, o.y, x, y);
    parameter.v = float_plane_at(planes.parameter[1], o.parameter.v, o.x, o.y, x, y);
    parameter.w = float_plane_at(planes.parameter[2], o.parameter.w, o.x, o.y, x, y);
    value = float_plane_at(planes.value, o.value, o.x, o.y, x, y);
}

bool clip_triangle_edge(clip_vertex const& s, clip_vertex const& e, clip_bounds const& bounds, clip_vertex& start,
                        clip_vertex& end, int32_t& entry, int32_t& exit) {
    edge_cut cut;
    if (!cut_edge(s, e, bounds, cut)) return false;
    if (cut.t_in <= 0.999) {
        start = point_on_edge(s, e, s, cut.entry, cut.t_in, bounds);
        end = point_on_edge(s, e, e, cut.exit, cut.t_out, bounds);
        entry = cut.entry;
        exit = cut.exit;
        return true;
    }
    // The kept part is a sliver at e's end: compute it from e, where t is small, and put the
    // results back in the slots of the edge as given.
    if (!cut_edge(e, s, bounds, cut) || cut.t_in > 0.999) return false;
    end = point_on_edge(e, s, e, cut.entry, cut.t_in, bounds);
    start = point_on_edge(e, s, s, cut.exit, cut.t_out, bounds);
    entry = cut.exit;
    exit = cut.entry;
    return true;
}

void insert_rectangle_corners(clip_polygon& polygon, int32_t exit_code, int32_t entry_code, clip_planes const& planes,
                              clip_bounds const& bounds) {
    // Only sides are walked, and at most once around: a stray code never loops.
    if (!is_side(exit_code) || !is_side(entry_code)) return;
    for (int32_t side = exit_code, steps = 0; side != entry_code && steps < 4; ++steps) {
        double x, y;
        corner_at_end(side, planes.counter_clockwise, bounds, x, y);
        polygon.push(plane_vertex_at(planes, x, y));
        side = next_boundary(side, planes.counter_clockwise);
    }
}

void clip_triangle_to_rectangle(ZT_Renderer_Data*, ZT_Rendition const&, ZT_DCI_Point const& a, ZT_DCI_Point const& b,
                                ZT_DCI_Point const& c, ZT_RGB32 const* colour_a, ZT_RGB32 const* colour_b,
                                ZT_RGB32 const* colour_c, ZT_Parameter const* parameter_a,
                                ZT_Parameter const* parameter_b, ZT_Parameter const* parameter_c, float float_a,
                                float float_b, float float_c, ZT_Vector const*, ZT_Vector const*, ZT_Vector const*,
                                ZT_Int_Rectangle const& limit, int32_t& count, ZT_DCI_Point* positions,
                                ZT_RGB32* colours, ZT_Parameter* parameters, ZT_Vector*, float* floats) {
    bool has_colours = colour_a && colour_b && colour_c;
    bool has_parameters = parameter_a && parameter_b && parameter_c;
    clip_vertex v[3];
    ZT_DCI_Point const* points[3] = {&a, &b, &c};
    ZT_RGB32 const* vertex_colours[3] = {colour_a, colour_b, colour_c};
    ZT_Parameter const* vertex_parameters[3] = {parameter_a, parameter_b, parameter_c};
    float const vertex_floats[3] = {float_a, float_b, float_c};
    for (int i = 0; i < 3; ++i) {
        v[i].x = points[i]->x;
        v[i].y = points[i]->y;
        v[i].z = points[i]->z;
        if (has_colours) v[i].colour = *vertex_colours[i];
        if (has_parameters) v[i].parameter = *vertex_parameters[i];
        v[i].value = vertex_floats[i];
    }
    clip_bounds const bounds = make_clip_bounds(limit);
    clip_planes const planes = make_clip_planes(v[0], v[1], v[2]);

    // Walk the edges A-B, B-C, C-A, joining the kept parts along the border.
    clip_polygon polygon;
    int32_t first_entry = boundary_none;
    int32_t pending_exit = boundary_none;
    bool previous_missed = false;
    for (int edge = 0; edge < 3; ++edge) {
        clip_vertex start, end;
        int32_t entry, exit;
        if (!clip_triangle_edge(v[edge], v[(edge + 1) % 3], bounds, start, end, entry, exit)) {
            previous_missed = true;
            if (edge == 0) pending_exit = boundary_none;
            continue;
        }
        if (edge == 0) {
            if (entry != boundary_none) {
                first_entry = entry;
                polygon.push(start);
            }
        } else if (pending_exit != boundary_none) {
            if (pending_exit != entry) insert_rectangle_corners(polygon, pending_exit, entry, planes, bounds);
            polygon.push(start);
            pending_exit = boundary_none;
        } else if (previous_missed) {
            polygon.push(start);
            first_entry = entry;
        }
        polygon.push(end);
        if (edge == 0 || exit != boundary_none) pending_exit = exit;
        previous_missed = false;
    }
    if (pending_exit != first_entry) insert_rectangle_corners(polygon, pending_exit, first_entry, planes, bounds);

    clip_vertex corners[4];
    clip_vertex const* out[clip_capacity];
    int32_t n = polygon.count;
    if (n == 0) {
        if (!rectangle_inside_triangle(v[0], v[1], v[2], bounds)) {
            count = 0;
            return;
        }
        // Already in strip order.
        corners[0] = plane_vertex_at(planes, bounds.left, bounds.bottom);
        corners[1] = plane_vertex_at(planes, bounds.left, bounds.top);
        corners[2] = plane_vertex_at(planes, bounds.right, bounds.bottom);
        corners[3] = plane_vertex_at(planes, bounds.right, bounds.top);
        n = 4;
        for (int32_t k = 0; k < n; ++k) out[k] = &corners[k];
    } else if (n >= 3) {
        for (int32_t k = 0; k < n; ++k) out[k] = &polygon.vertices[strip_source(k, n)];
    }
    count = n;
    if (n < 3) return;
    for (int32_t k = 0; k < n; ++k) {
        clip_vertex const& p = *out[k];
        positions[k] = ZT_DCI_Point{round_half_up(p.x), round_half_up(p.y), round_half_up(p.z)};
        if (has_colours && colours) colours[k] = p.colour;
        if (has_parameters && parameters) parameters[k] = p.parameter;
        if (floats) floats[k] = p.value;
    }
}
