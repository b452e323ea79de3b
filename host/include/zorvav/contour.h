// Contour sets: the complex clip regions of renditions, and polygons to triangulate.
#pragma once
#include <zorvav/object.h>

#include <vector>

// What `ZT_Contour_Set_Data::process` does with its two operands.
struct ZT_Contour_Operation {
    enum : int32_t {
        Intersect = 0,  // the part of the region that lies inside the other operand
    };
    int32_t operation = Intersect;
};

// Called once per triangle of a triangulation, with the three corners and the caller's word.
using ZT_Triangle_Callback = void (*)(ZT_Point const& a, ZT_Point const& b, ZT_Point const& c, void* user);

// A region of one or more closed contours (outer boundaries and holes, odd winding: a point
// lies inside when a ray from it crosses the contours an odd number of times). Contours of
// fewer than three points enclose nothing. Every body carries a serial number (never 0) that
// changes whenever its contours change, so renderers may key derived data by it.
class ZORVAV_API ZT_Contour_Set_Data : public ZT_Object {
public:
    ZT_Contour_Set_Data() = default;
    ZT_Object* clone() const override;

    // The region combined with `other`, as a new body (count 0) whose contours are the
    // boundaries of the result: outer boundaries counter-clockwise, holes clockwise, seen from
    // +z; it is projected along z. Both operands are read in the xy plane (z is ignored); new
    // corners where edges cross are computed in double precision. Null when the operation is
    // unknown or the work failed (memory). An empty result is a body without contours.
    ZT_Contour_Set_Data* process(ZT_Contour_Operation const& operation, ZT_Contour_Set_Data const& other) const;

    // Splits the region into triangles (odd winding, so holes stay empty and self-crossing
    // contours are resolved) and calls `callback` once per triangle, after the whole
    // triangulation has been made. Corners are the contours' points; where edges cross, a new
    // point is interpolated, z included. The triangles lie in the plane across the projection
    // axis (force_projection), or the plane the contours best fit when none was forced.
    // Returns false, without calling back, when the triangulation failed.
    bool triangulate(ZT_Triangle_Callback callback, void* user) const;

    // Fixes the axis along which the contours are projected for triangulation. The points
    // themselves are not changed. Callers make the body private first: this is a change.
    void force_projection(ZT_Vector const& axis);

    struct Contour {
        std::vector<ZT_Point> points;
    };
    std::vector<Contour> contours;
    ZT_Vector projection_axis{0.0f, 0.0f, 0.0f};
    bool projection_forced = false;
};

// A handle to a contour-set body, shared copy-on-write.
class ZORVAV_API ZT_Contour_Set {
public:
    ZT_Contour_Set() = default;
    explicit ZT_Contour_Set(ZT_Contour_Set_Data* data) : data(data) {}
    // One contour of `count` points (copied). `convex` is the caller's promise that the contour
    // is convex, a hint that the stand-in does not need. The handle stays empty when memory is
    // exhausted.
    ZT_Contour_Set(int32_t count, ZT_Point const* points, bool convex);

    ZT_Handle<ZT_Contour_Set_Data> data;
};
