// Triangle clipper against the limit rectangle.
//
// The triangle rasterizers step edges in 16.16, which holds while coordinate differences stay
// within 2 x 16380. A partial triangle with a vertex beyond the limit rectangle is cut to it here
// in double precision, its attributes (depth, colours, texture parameters, per-vertex floats)
// carried linearly to the new vertices, and handed back as a triangle strip of at most 8
// vertices. Nothing is drawn.
#pragma once
#include <cstdint>

#include <zorvav/renderer_data.h>
#include <zorvav/rendition.h>

// The limit rectangle of every triangle rasterizer (y grows upward).
inline constexpr ZT_Int_Rectangle limit_rectangle{-16380, 16380, -16380, 16380};

// Size of the working polygon and of every output array of the clipper.
inline constexpr int32_t clip_capacity = 8;

// Boundary codes: by which side an edge enters or leaves the rectangle (0: it does not).
enum clip_boundary : int32_t {
    boundary_none = 0,
    boundary_left = 1,
    boundary_top = 2,
    boundary_right = 4,
    boundary_bottom = 8,
};

// A vertex of the working polygon.
struct clip_vertex {
    double x = 0, y = 0, z = 0;
    ZT_RGB32 colour{0, 0, 0, 0};
    ZT_Parameter parameter{0, 0, 0};
    float value = 0;  // the per-vertex float
};

// The rectangle's sides as the clipper compares them (converted through float).
struct clip_bounds {
    double left, right, bottom, top;
};
clip_bounds make_clip_bounds(ZT_Int_Rectangle const& rectangle);

// Derivatives of one attribute by x and by y.
template <class T>
struct plane_gradient {
    T dx = 0, dy = 0;
};

// The triangle's attribute planes, anchored at vertex A: z in double precision, the colour
// bytes (indexed 0..3), texture parameters and the per-vertex float in single precision.
struct clip_planes {
    clip_vertex origin;
    plane_gradient<double> z;
    plane_gradient<float> colour[4];
    plane_gradient<float> parameter[3];  // u, v, w
    plane_gradient<float> value;
    bool counter_clockwise = false;  // the signed area is positive
};
// A zero-area triangle takes each gradient from its first edge with a non-zero extent.
clip_planes make_clip_planes(clip_vertex const& a, clip_vertex const& b, clip_vertex const& c);

// The working polygon. A push beyond the capacity is dropped: exact arithmetic never makes
// more than 8 vertices, but near-degenerate triangles in floating point can.
struct clip_polygon {
    clip_vertex vertices[clip_capacity];
    int32_t count = 0;
    void push(clip_vertex const& v) {
        if (count < clip_capacity) vertices[count++] = v;
    }
};

// Cuts the edge from s to e to the rectangle. On success start and end hold the kept part with
// its attributes and entry and exit the boundaries by which it enters and leaves (0 where s or
// e is kept itself). Where the edge passes within 1e-12 (in the edge parameter) of a corner the
// top or bottom side wins. A kept part that starts beyond 0.999 of the edge is recomputed from
// the other end; if that again starts beyond 0.999 the edge fails.
bool clip_triangle_edge(clip_vertex const& s, clip_vertex const& e, clip_bounds const& bounds, clip_vertex& start,
                        clip_vertex& end, int32_t& entry, int32_t& exit);

// Appends the rectangle corners met when walking the border from side exit_code to side
// entry_code in the triangle's direction, each with its attributes from the planes.
void insert_rectangle_corners(clip_polygon& polygon, int32_t exit_code, int32_t entry_code, clip_planes const& planes,
                              clip_bounds const& bounds);

// The texture parameters and the per-vertex float at (x, y) from the planes.
void texture_parameter_at(clip_planes const& planes, double x, double y, ZT_Parameter& parameter, float& value);

// Clips triangle A, B, C to the limit rectangle. Colours and texture parameters are given for
// all three vertices or not at all (null); normals are accepted and not carried (no caller
// has them). The outputs are arrays of clip_capacity entries; colours, parameters and floats
// are written when given and their output is not null. A count below 3 leaves nothing to draw;
// otherwise the caller draws the strip (out[j], out[j+1], out[j+2]) for j = 0 .. count - 3.
// The renderer and the rendition are not consulted.
void clip_triangle_to_rectangle(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const& a,
                                ZT_DCI_Point const& b, ZT_DCI_Point const& c, ZT_RGB32 const* colour_a,
                                ZT_RGB32 const* colour_b, ZT_RGB32 const* colour_c, ZT_Parameter const* parameter_a,
                                ZT_Parameter const* parameter_b, ZT_Parameter const* parameter_c, float float_a,
                                float float_b, float float_c, ZT_Vector const* normal_a, ZT_Vector const* normal_b,
                                ZT_Vector const* normal_c, ZT_Int_Rectangle const& limit, int32_t& count,
                                ZT_DCI_Point* positions, ZT_RGB32* colours, ZT_Parameter* parameters,
                                ZT_Vector* normals, float* floats);
