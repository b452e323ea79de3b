// Contour sets, built on the GLU polygon tessellator: its boundary mode resolves winding rules
// into clean outlines (for process), its triangle mode splits a region into triangles.
#include <zorvav/zorvav.h>

#include <GL/glu.h>

#include <array>
#include <cmath>
#include <deque>
#include <memory>
#include <new>

namespace {

using Contour = ZT_Contour_Set_Data::Contour;

// What one run of the tessellator collects.
struct tessellation {
    bool boundary_only = false;
    std::deque<ZT_Point> made;              // corners made where edges cross (stable addresses)
    std::vector<ZT_Point const*> primitive; // vertices of the primitive being emitted
    std::vector<Contour> loops;             // boundary mode: one loop per emitted outline
    std::vector<ZT_Point> triangles;        // triangle mode: three corners per triangle
    bool failed = false;
};

void on_begin(GLenum, void* user) { static_cast<tessellation*>(user)->primitive.clear(); }

void on_vertex(void* vertex, void* user) {
    auto* t = static_cast<tessellation*>(user);
    try {
        auto const* p = static_cast<ZT_Point const*>(vertex);
        if (t->boundary_only) {
            t->primitive.push_back(p);
            return;
        }
        // With an edge-flag callback registered the tessellator emits separate triangles only.
        t->triangles.push_back(*p);
    } catch (...) {
        t->failed = true;
    }
}

void on_end(void* user) {
    auto* t = static_cast<tessellation*>(user);
    if (!t->boundary_only) return;
    try {
        Contour loop;
        loop.points.reserve(t->primitive.size());
        for (ZT_Point const* p : t->primitive) loop.points.push_back(*p);
        t->loops.push_back(std::move(loop));
    } catch (...) {
        t->failed = true;
    }
    t->primitive.clear();
}

void on_edge_flag(GLboolean, void*) {}

void on_combine(GLdouble coords[3], void* neighbours[4], GLfloat[4], void** out, void* user) {
    auto* t = static_cast<tessellation*>(user);
    try {
        t->made.push_back(ZT_Point{float(coords[0]), float(coords[1]), float(coords[2])});
        *out = &t->made.back();
    } catch (...) {
        t->failed = true;
        *out = neighbours[0];
    }
}

void on_error(GLenum, void* user) { static_cast<tessellation*>(user)->failed = true; }

struct tessellator_deleter {
    void operator()(GLUtesselator* t) const { gluDeleteTess(t); }
};

bool finite(ZT_Point const& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// Runs the tessellator over the contours of both lists with the given winding rule.
// A null normal lets the tessellator find the plane itself. False when the input holds a
// point that is not finite or the tessellator failed.
bool tessellate(std::vector<Contour> const& first, std::vector<Contour> const* second, GLenum winding,
                ZT_Vector const* normal, tessellation& out) {
    std::unique_ptr<GLUtesselator, tessellator_deleter> tess(gluNewTess());
    if (!tess) return false;
    GLUtesselator* t = tess.get();
    gluTessProperty(t, GLU_TESS_WINDING_RULE, winding);
    gluTessProperty(t, GLU_TESS_BOUNDARY_ONLY, out.boundary_only ? GL_TRUE : GL_FALSE);
    gluTessCallback(t, GLU_TESS_BEGIN_DATA, reinterpret_cast<_GLUfuncptr>(&on_begin));
    gluTessCallback(t, GLU_TESS_VERTEX_DATA, reinterpret_cast<_GLUfuncptr>(&on_vertex));
    gluTessCallback(t, GLU_TESS_END_DATA, reinterpret_cast<_GLUfuncptr>(&on_end));
    gluTessCallback(t, GLU_TESS_COMBINE_DATA, reinterpret_cast<_GLUfuncptr>(&on_combine));
    gluTessCallback(t, GLU_TESS_ERROR_DATA, reinterpret_cast<_GLUfuncptr>(&on_error));
    if (!out.boundary_only) gluTessCallback(t, GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<_GLUfuncptr>(&on_edge_flag));
    if (normal) gluTessNormal(t, normal->x, normal->y, normal->z);

    // The tessellator keeps the addresses of the coordinates until the polygon ends.
    size_t total = 0;
    for (auto const* list : {&first, second})
        if (list)
            for (Contour const& c : *list) total += c.points.size();
    std::vector<std::array<GLdouble, 3>> coords;
    coords.reserve(total);

    gluTessBeginPolygon(t, &out);
    for (auto const* list : {&first, second}) {
        if (!list) continue;
        for (Contour const& c : *list) {
            if (c.points.size() < 3) continue;
            gluTessBeginContour(t);
            for (ZT_Point const& p : c.points) {
                if (!finite(p)) {
                    out.failed = true;
                    continue;
                }
                coords.push_back({GLdouble(p.x), GLdouble(p.y), GLdouble(p.z)});
                gluTessVertex(t, coords.back().data(), const_cast<ZT_Point*>(&p));
            }
            gluTessEndContour(t);
        }
    }
    gluTessEndPolygon(t);
    return !out.failed;
}

// Points in the xy plane with z = 0, as every region operand is read.
std::vector<Contour> flattened(std::vector<Contour> const& contours) {
    std::vector<Contour> out = contours;
    for (Contour& c : out)
        for (ZT_Point& p : c.points) p.z = 0.0f;
    return out;
}

constexpr ZT_Vector z_axis{0.0f, 0.0f, 1.0f};

// The outlines of a region under odd winding, oriented so that inside points have winding
// number 1 and outside points 0.
bool normalized(std::vector<Contour> const& contours, std::vector<Contour>& out) {
    tessellation t;
    t.boundary_only = true;
    if (!tessellate(flattened(contours), nullptr, GLU_TESS_WINDING_ODD, &z_axis, t)) return false;
    out = std::move(t.loops);
    return true;
}

}  // namespace

ZT_Object* ZT_Contour_Set_Data::clone() const {
    try {
        return new ZT_Contour_Set_Data(*this);
    } catch (std::bad_alloc const&) {
        return nullptr;
    }
}

// Intersection: each operand is first reduced to outlines of winding number 1 inside, so the
// points inside both are exactly those of winding number 2 when the outlines are overlaid.
ZT_Contour_Set_Data* ZT_Contour_Set_Data::process(ZT_Contour_Operation const& operation,
                                                  ZT_Contour_Set_Data const& other) const {
    if (operation.operation != ZT_Contour_Operation::Intersect) return nullptr;
    try {
        std::vector<Contour> mine, theirs;
        if (!normalized(contours, mine) || !normalized(other.contours, theirs)) return nullptr;
        tessellation t;
        t.boundary_only = true;
        if (!tessellate(mine, &theirs, GLU_TESS_WINDING_ABS_GEQ_TWO, &z_axis, t)) return nullptr;
        auto* result = new ZT_Contour_Set_Data;
        if (!result) return nullptr;
        result->contours = std::move(t.loops);
        result->force_projection(z_axis);
        return result;
    } catch (std::bad_alloc const&) {
        return nullptr;
    }
}

bool ZT_Contour_Set_Data::triangulate(ZT_Triangle_Callback callback, void* user) const {
    tessellation t;
    try {
        if (!tessellate(contours, nullptr, GLU_TESS_WINDING_ODD, projection_forced ? &projection_axis : nullptr, t))
            return false;
    } catch (std::bad_alloc const&) {
        return false;
    }
    // Called outside the tessellator, so a callback may do anything, throwing included.
    for (size_t i = 0; i + 2 < t.triangles.size(); i += 3) callback(t.triangles[i], t.triangles[i + 1], t.triangles[i + 2], user);
    return true;
}

void ZT_Contour_Set_Data::force_projection(ZT_Vector const& axis) {
    projection_axis = axis;
    projection_forced = true;
}

// The convex promise is not needed: the stand-in always triangulates with the tessellator.
ZT_Contour_Set::ZT_Contour_Set(int32_t count, ZT_Point const* points, bool) {
    auto* body = new ZT_Contour_Set_Data;
    if (!body) return;
    try {
        body->contours.push_back(Contour{std::vector<ZT_Point>(points, points + (count > 0 ? count : 0))});
    } catch (std::bad_alloc const&) {
        delete body;
        return;
    }
    data.reset(body);
}
