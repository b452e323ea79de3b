// The triangle clipper against the limit rectangle and the segment clippers against the guard
// band: worked cases, and random properties against plain references.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "raster/clip_segment.h"
#include "raster/clip_triangle.h"

namespace {

// ---- triangle clipper

struct clip_result {
    // Starts at a value the tests never expect, so a run that leaves the count unwritten fails the
    // count assertions instead of passing for an empty result.
    int32_t count = -1;
    ZT_DCI_Point positions[clip_capacity]{};
    ZT_RGB32 colours[clip_capacity]{};
    ZT_Parameter parameters[clip_capacity]{};
    float floats[clip_capacity]{};
};

// Runs one triangle against limit_rectangle and gathers the outputs in one value. Colours and
// parameters are given for all three vertices or for none: a null array becomes three null
// pointers. Each non-null array must hold three elements, in the order a, b, c.
clip_result clip(ZT_DCI_Point a, ZT_DCI_Point b, ZT_DCI_Point c, ZT_RGB32 const* colours = nullptr,
                 ZT_Parameter const* parameters = nullptr, float const* floats = nullptr) {
    // The three floats are indexed below without a null test, so they need a real array to fall
    // back on.
    float const zero[3] = {0, 0, 0};
    if (!floats) floats = zero;
    clip_result r;
    ZT_Rendition rendition;
    clip_triangle_to_rectangle(nullptr, rendition, a, b, c, colours ? &colours[0] : nullptr,
                               colours ? &colours[1] : nullptr, colours ? &colours[2] : nullptr,
                               parameters ? &parameters[0] : nullptr, parameters ? &parameters[1] : nullptr,
                               parameters ? &parameters[2] : nullptr, floats[0], floats[1], floats[2], nullptr, nullptr,
                               nullptr, limit_rectangle, r.count, r.positions, r.colours, r.parameters, nullptr,
                               r.floats);
    return r;
}

bool same(ZT_DCI_Point p, ZT_DCI_Point q) { return p.x == q.x && p.y == q.y && p.z == q.z; }

// Formats points for failure messages. A count of zero or less gives an empty string; a larger one
// must not pass the end of the array.
std::string text(ZT_DCI_Point const* points, int32_t count) {
    std::string s;
    for (int32_t i = 0; i < count; ++i)
        s += "(" + std::to_string(points[i].x) + "," + std::to_string(points[i].y) + "," + std::to_string(points[i].z) +
             ") ";
    return s;
}

struct triangle_case {
    char const* what;
    ZT_DCI_Point a, b, c;
    // A strip takes the polygon's vertices alternately from its front and its back, so that any
    // three neighbours form a triangle: five vertices come out as P0, P1, P4, P2, P3 and six as
    // P0, P1, P5, P2, P4, P3. An empty list means that nothing is left.
    std::vector<ZT_DCI_Point> strip;  // expected output, in strip order
};

// Positions must match exactly, so another starting vertex or rounding direction fails even where
// the same region is covered. In the first case B-C meets x = 16380 at t = 3620 / 20000 = 0.181,
// which gives y = 181 and z = 20000 - 0.181 x 19000 = 16561. In the second, z grows by 0.005 per
// unit of x, so the left corners get 83620 x 0.005 = 418.1, rounded to 418.
TEST(TriangleClipper, WorkedCasesInStripOrder) {
    triangle_case const cases[] = {
        {"one vertex at x = 20000",
         {0, 0, 0}, {20000, 0, 20000}, {0, 1000, 1000},
         {{16380, 0, 16380}, {16380, 181, 16561}, {0, 0, 0}, {0, 1000, 1000}}},
        {"the rectangle inside a huge triangle, z from its plane",
         {-100000, -100000, 0}, {100000, -100000, 1000}, {0, 100000, 500},
         {{-16380, -16380, 418}, {-16380, 16380, 418}, {16380, -16380, 582}, {16380, 16380, 582}}},
        {"wholly beyond the right side", {17000, 0, 0}, {20000, 0, 0}, {18000, 100, 0}, {}},
        {"beside a corner, missing it", {16000, 20000, 0}, {20000, 16000, 0}, {20000, 20000, 0}, {}},
        {"a cut point at x = 16379.5 rounds up, and z = 0.5 too",
         {16379, 0, 0}, {16380, 32760, 1}, {0, 0, 0},
         {{16380, 16380, 1}, {8190, 16380, 1}, {16379, 0, 0}, {0, 0, 0}}},
        {"a cut point at x = -16379.5 rounds up, and z = -0.5 too",
         {-16379, 0, 0}, {-16380, 32760, -1}, {0, 0, 0},
         {{-16379, 16380, 0}, {-8190, 16380, 0}, {-16379, 0, 0}, {0, 0, 0}}},
        {"five vertices: one corner cut off",
         {0, 0, 0}, {20000, 0, 0}, {0, 20000, 0},
         {{16380, 0, 0}, {16380, 3620, 0}, {0, 0, 0}, {3620, 16380, 0}, {0, 16380, 0}}},
        {"six vertices: every edge cut",
         {-20000, -5000, 0}, {20000, -5000, 0}, {0, 30000, 0},
         {{-16380, -5000, 0}, {16380, -5000, 0}, {-16380, 1335, 0}, {16380, 1335, 0}, {-7783, 16380, 0},
          {7783, 16380, 0}}},
        {"a corner inserted, counter-clockwise (z = x)",
         {0, 0, 0}, {40000, 0, 40000}, {0, 40000, 0},
         {{16380, 0, 16380}, {16380, 16380, 16380}, {0, 0, 0}, {0, 16380, 0}}},
        {"a corner inserted, clockwise (z = x)",
         {0, 0, 0}, {0, 40000, 0}, {40000, 0, 40000},
         {{0, 16380, 0}, {16380, 16380, 16380}, {0, 0, 0}, {16380, 0, 16380}}},
        {"through two corners: the bottom and top sides win, two corners walked",
         {-20000, -20000, 0}, {20000, 20000, 0}, {-20000, 20000, 0},
         {{-16380, -16380, 0}, {16380, 16380, 0}, {-16380, -16380, 0}, {-16380, 16380, 0}}},
        {"a sliver of an edge computed from its inner end: z = 501 x 16380 / 16412760 is 0.5 exactly, "
         "comes out one ulp below and rounds to 0 (from the outer end it would be 0.5 and round to 1)",
         {-16412760, 0, 501}, {0, 0, 0}, {0, 100, 0},
         {{-16380, 0, 0}, {0, 0, 0}, {-16380, 100, 0}, {0, 100, 0}}},
        {"a degenerate triangle still clips, z along its edges",
         {-20000, 0, 0}, {20000, 0, 40000}, {30000, 0, 50000},
         {{-16380, 0, 3620}, {16380, 0, 36380}, {-16380, 0, 3620}, {16380, 0, 36380}}},
    };
    for (auto const& c : cases) {
        clip_result r = clip(c.a, c.b, c.c);
        int32_t n = int32_t(c.strip.size());
        // The count is limited for the message only, because a wrong count could make text() read
        // past the array. A mismatch ends the test here, so the loop below can rely on n vertices
        // being present.
        ASSERT_EQ(r.count, n) << c.what << ": " << text(r.positions, std::max(0, std::min(r.count, clip_capacity)));
        // Differences are collected into one flag so that a failure prints both strips whole, once
        // per case.
        bool all = true;
        for (int32_t i = 0; i < n; ++i) all = all && same(r.positions[i], c.strip[size_t(i)]);
        EXPECT_TRUE(all) << c.what << "\n got      " << text(r.positions, n) << "\n expected "
                         << text(c.strip.data(), n);
    }
}

TEST(TriangleClipper, ColoursAndParametersCarriedLinearly) {
    // Cut points: a channel from 0 to 255 at t = 0.5 gives 127 (truncated), byte 3 too.
    ZT_RGB32 const colours[3] = {{0, 0, 0, 0}, {255, 10, 0, 255}, {0, 0, 0, 0}};
    // With t = 0.5 the expected values are halves of small powers of two, which floats hold
    // exactly, so the comparisons below need no tolerance.
    ZT_Parameter const parameters[3] = {{0, 0, 0}, {1, 2, 4}, {0, 0, 0}};
    float const floats[3] = {0, 8, 0};
    clip_result r = clip({0, 0, 0}, {32760, 0, 0}, {0, 100, 0}, colours, parameters, floats);
    ASSERT_EQ(r.count, 4) << text(r.positions, 4);
    // P0 = the exit of A-B at t = 0.5, P1 = the entry of B-C at t = 0.5, then A and C.
    for (int i : {0, 1}) {
        // Both cut points lie halfway to B, at x = 32760 / 2 = 16380, so the same attribute values
        // are expected at each. They differ only in y, 0 and 50.
        EXPECT_EQ(r.positions[i].x, 16380);
        EXPECT_EQ(r.colours[i], (ZT_RGB32{127, 5, 0, 127}));
        EXPECT_EQ(r.parameters[i].u, 0.5f);
        EXPECT_EQ(r.parameters[i].v, 1.0f);
        EXPECT_EQ(r.parameters[i].w, 2.0f);
        EXPECT_EQ(r.floats[i], 4.0f);
    }
    // A and C lie inside the rectangle, so their colours must arrive unchanged. In the strip they
    // follow the two cut points.
    EXPECT_EQ(r.colours[2], colours[0]);
    EXPECT_EQ(r.colours[3], colours[2]);

    // The rectangle inside the huge triangle: corners from the planes (x / 200000 of the way).
    ZT_RGB32 const huge_colours[3] = {{0, 0, 0, 0}, {0, 200, 0, 0}, {0, 100, 0, 0}};
    ZT_Parameter const huge_parameters[3] = {{0, 0, 0}, {1, 0, 0}, {0.5f, 0, 0}};
    r = clip({-100000, -100000, 0}, {100000, -100000, 1000}, {0, 100000, 500}, huge_colours, huge_parameters);
    ASSERT_EQ(r.count, 4);
    // The strip lists the two left corners first, then the two right ones. At x = -16380 the
    // fraction is 83620 / 200000 = 0.4181, and 0.4181 x 200 = 83.62 is truncated to 83; at x =
    // 16380 it is 0.5819, and 116.38 gives 116.
    uint8_t const b1[4] = {83, 83, 116, 116};
    float const u[4] = {0.4181f, 0.4181f, 0.5819f, 0.5819f};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(r.colours[i].b1, b1[i]) << i;
        EXPECT_NEAR(r.parameters[i].u, u[i], 1e-5) << i;
    }
}

// An edge through a corner meets two sides at the same t: from (0, 0) to (20000, 20000) both the
// right and the top side are reached at 0.819. The side reported matters beyond this call, since
// insert_rectangle_corners takes such side codes and walks corners from one to the other.
TEST(TriangleClipper, EdgeThroughACornerLeavesByTopOrBottom) {
    struct {
        ZT_DCI_Point s, e;
        // The sides by which the kept part comes in and goes out. boundary_none marks an end that
        // was already inside and was not cut.
        int32_t entry, exit;
        double x0, y0, x1, y1;  // kept start and end
    } const cases[] = {
        {{0, 0, 0}, {20000, 20000, 0}, boundary_none, boundary_top, 0, 0, 16380, 16380},
        {{-20000, -20000, 0}, {0, 0, 0}, boundary_bottom, boundary_none, -16380, -16380, 0, 0},
        {{20000, 20000, 0}, {0, 0, 0}, boundary_top, boundary_none, 16380, 16380, 0, 0},
        {{0, 0, 0}, {-20000, -20000, 0}, boundary_none, boundary_bottom, 0, 0, -16380, -16380},
        {{0, 0, 0}, {-20000, 20000, 0}, boundary_none, boundary_top, 0, 0, -16380, 16380},
        // Missing the corner by more than the tie allows: the right side stays.
        {{0, 0, 0}, {20000, 19999, 0}, boundary_none, boundary_right, 0, 0, 16380, 16380 * 19999.0 / 20000},
        // Truly entering by the left side, 1e-15 (in t) before meeting the bottom: within the
        // tie, so the bottom wins and the entry is the corner.
        {{-24174197, -14946732, 0}, {14913972, 9211085, 0}, boundary_bottom, boundary_right, -16380, -16380, 16380,
         3866.793471470475},
    };
    clip_bounds const bounds = make_clip_bounds(limit_rectangle);
    for (auto const& c : cases) {
        clip_vertex s, e, start, end;
        s.x = c.s.x, s.y = c.s.y, e.x = c.e.x, e.y = c.e.y;
        // Neither value is an expected code, so an output that is not written shows up in the
        // comparisons.
        int32_t entry = -1, exit = -1;
        ASSERT_TRUE(clip_triangle_edge(s, e, bounds, start, end, entry, exit));
        EXPECT_EQ(entry, c.entry) << c.e.x << " " << c.e.y;
        EXPECT_EQ(exit, c.exit) << c.e.x << " " << c.e.y;
        // The cut points are compared before any rounding to integers, so a small tolerance
        // absorbs the floating-point error of the interpolation.
        EXPECT_NEAR(start.x, c.x0, 1e-5);
        EXPECT_NEAR(start.y, c.y0, 1e-5);
        EXPECT_NEAR(end.x, c.x1, 1e-5);
        EXPECT_NEAR(end.y, c.y1, 1e-5);
    }
}

TEST(TriangleClipper, EdgeFailuresAndTheSliverRecomputedFromTheOtherEnd) {
    clip_bounds const bounds = make_clip_bounds(limit_rectangle);
    clip_vertex start, end;
    int32_t entry, exit;
    // Clips one edge and leaves the results in the variables captured by reference, which each
    // call may overwrite. Depth falls from 1000000 at the start to 0 at the end, so z shows where
    // along the edge a point was computed.
    auto edge = [&](double sx, double sy, double ex, double ey) {
        clip_vertex s, e;
        s.x = sx, s.y = sy, e.x = ex, e.y = ey;
        s.z = 1000000, e.z = 0;
        return clip_triangle_edge(s, e, bounds, start, end, entry, exit);
    };
    EXPECT_FALSE(edge(20000, 0, 20000, 100));      // vertical, right of the rectangle
    EXPECT_FALSE(edge(-20000, 0, -17000, 0));      // horizontal, left of it
    EXPECT_FALSE(edge(0, 17000, 100, 17000));      // above it
    // No single side rejects this edge: each end is outside by one side only, and not the same
    // one. The line x + y = 36000 reaches x = 16380 at y = 19620, already above the top, so the
    // entry and exit ranges do not overlap.
    EXPECT_FALSE(edge(16000, 20000, 20000, 16000));  // beside a corner

    // The kept part starts at t = 0.99918: it is computed from the end point instead, and
    // still lands in the start and end slots of the edge as given.
    ASSERT_TRUE(edge(-20000000, 0, 0, 0));
    EXPECT_EQ(entry, boundary_left);
    EXPECT_EQ(exit, boundary_none);
    // A cut end takes the side's own coordinate exactly, while z is interpolated: 1000000 x 16380
    // / 20000000 = 819.
    EXPECT_EQ(start.x, -16380);
    EXPECT_NEAR(start.z, 819, 1e-6);
    EXPECT_EQ(end.x, 0);
    EXPECT_EQ(end.z, 0);
}

TEST(TriangleClipper, CornersTakeLimitedPlaneColoursInWalkingOrder) {
    // Byte 2 grows by 1 per unit of x from 100 at the origin: 16480 at the right side, -16280 at
    // the left, limited to 255 and 0. z grows by 2 per unit of y.
    clip_vertex a, b, c;
    a.colour = {0, 0, 100, 0};
    b.x = 1, b.colour = {0, 0, 101, 0};
    c.y = 1, c.z = 2, c.colour = {0, 0, 100, 0};
    // Both calls see the same three vertices and so the same planes. Swapping the last two only
    // reverses the orientation, which is what decides the direction of the walk.
    clip_planes const ccw = make_clip_planes(a, b, c);
    clip_planes const cw = make_clip_planes(a, c, b);
    ASSERT_TRUE(ccw.counter_clockwise);
    ASSERT_FALSE(cw.counter_clockwise);
    clip_bounds const r = make_clip_bounds(limit_rectangle);

    struct {
        clip_planes const* planes;
        // The walk starts on the side by which the polygon left the rectangle and stops at the
        // side by which it comes back in.
        int32_t from, to;
        // One corner is expected for each step to the next side. Counter-clockwise from the bottom
        // the sides follow as right, top, left, so reaching the left side passes three corners;
        // clockwise the same step would pass one.
        std::vector<std::pair<double, double>> corners;
    } const cases[] = {
        {&ccw, boundary_bottom, boundary_top, {{r.right, r.bottom}, {r.right, r.top}}},
        {&ccw, boundary_top, boundary_bottom, {{r.left, r.top}, {r.left, r.bottom}}},
        {&ccw, boundary_left, boundary_bottom, {{r.left, r.bottom}}},
        {&ccw, boundary_bottom, boundary_left, {{r.right, r.bottom}, {r.right, r.top}, {r.left, r.top}}},
        {&cw, boundary_left, boundary_bottom, {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}}},
        {&cw, boundary_top, boundary_right, {{r.right, r.top}}},
        {&cw, boundary_bottom, boundary_top, {{r.left, r.bottom}, {r.left, r.top}}},
        // Codes that are not a single side walk nothing (never loop).
        {&ccw, boundary_none, boundary_top, {}},
        {&ccw, boundary_top, boundary_none, {}},
        {&ccw, 3, boundary_top, {}},
    };
    for (auto const& k : cases) {
        // A fresh polygon for each case, so that its count is the number of corners inserted by
        // this call.
        clip_polygon polygon;
        insert_rectangle_corners(polygon, k.from, k.to, *k.planes, r);
        ASSERT_EQ(polygon.count, int32_t(k.corners.size())) << k.from << " -> " << k.to;
        for (int32_t i = 0; i < polygon.count; ++i) {
            clip_vertex const& v = polygon.vertices[i];
            EXPECT_EQ(v.x, k.corners[size_t(i)].first);
            EXPECT_EQ(v.y, k.corners[size_t(i)].second);
            // Depth follows its plane without the limiting applied to the colour byte: at the
            // bottom side it is expected to be -32760.
            EXPECT_EQ(v.z, 2 * v.y);
            EXPECT_EQ(v.colour.b2, v.x > 0 ? 255 : 0);
        }
    }
}

// With zero area the three vertices define no plane, so the gradients fall back on the differences
// along an edge. In the first case u grows by 10 / 10 = 1 per unit of x and not at all with y, so
// (7, 5) gives 7. In the diagonal case the u difference of 20 is divided by 10 for x and again by
// 10 for y, so (1, 1) gives 2 + 2 = 4.
TEST(TriangleClipper, DegenerateGradientsComeFromTheEdges) {
    struct {
        double ax, ay, bx, by, cx, cy;
        float ua, ub, uc;
        double x, y;
        float u;  // expected at (x, y)
    } const cases[] = {
        {0, 0, 10, 0, 20, 0, 0, 10, 20, 5, 7, 5},     // horizontal: d/dx from A-B, d/dy 0
        {0, 0, 0, 10, 0, 20, 0, 30, 60, 7, 5, 15},    // vertical: d/dx 0, d/dy from A-B
        {0, 0, 0, 0, 20, 0, 0, 0, 40, 5, 3, 10},      // A = B: d/dx from A-C
        {0, 0, 10, 10, 20, 20, 0, 20, 40, 1, 1, 4},   // diagonal: both from A-B (2 each)
        {0, 0, 0, 0, 0, 0, 5, 5, 5, 100, 100, 5},     // a point: both 0
    };
    for (auto const& c : cases) {
        // The third vertex is called d here because c already names the case.
        clip_vertex a, b, d;
        a.x = c.ax, a.y = c.ay, a.parameter.u = c.ua;
        b.x = c.bx, b.y = c.by, b.parameter.u = c.ub;
        d.x = c.cx, d.y = c.cy, d.parameter.u = c.uc;
        ZT_Parameter p;
        float value;
        texture_parameter_at(make_clip_planes(a, b, d), c.x, c.y, p, value);
        EXPECT_EQ(p.u, c.u) << c.bx << " " << c.by << " " << c.cx << " " << c.cy;
    }
}

TEST(TriangleClipper, PolygonPushesStopAtTheCapacity) {
    clip_polygon polygon;
    // Pushes three times as many vertices as fit, each marked by its x. Those past the capacity
    // must be dropped: the first ones stay in order and none is overwritten.
    for (int i = 0; i < 3 * clip_capacity; ++i) {
        clip_vertex v;
        v.x = i;
        polygon.push(v);
    }
    ASSERT_EQ(polygon.count, clip_capacity);
    for (int i = 0; i < clip_capacity; ++i) EXPECT_EQ(polygon.vertices[i].x, i);
}

// ---- triangle clipper: random property against a plain reference

using i64 = long long;

// Twice the signed area of (p, q, r), exact on 32-bit coordinates.
__int128 cross(i64 px, i64 py, i64 qx, i64 qy, i64 rx, i64 ry) {
    // Differences of 32-bit coordinates need 33 bits and their products up to about 65, more than
    // a 64-bit integer holds. The result is positive when p, q, r run counter-clockwise.
    return __int128(qx - px) * (ry - py) - __int128(qy - py) * (rx - px);
}

// A zero-area triangle covers no lattice point away from its edges.
bool in_triangle(ZT_DCI_Point a, ZT_DCI_Point b, ZT_DCI_Point c, i64 x, i64 y) {
    // The sign test alone would accept too much here: with three equal vertices all the products
    // are 0 and every point would count as inside.
    if (cross(a.x, a.y, b.x, b.y, c.x, c.y) == 0) return false;
    __int128 d1 = cross(a.x, a.y, b.x, b.y, x, y), d2 = cross(b.x, b.y, c.x, c.y, x, y),
             d3 = cross(c.x, c.y, a.x, a.y, x, y);
    // Either orientation is accepted, because consecutive triangles of a strip alternate in
    // direction. Points on an edge count as inside.
    return (d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0);
}

double distance_to_segment(double px, double py, ZT_DCI_Point a, ZT_DCI_Point b) {
    double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
    double len2 = dx * dx + dy * dy;
    // Limiting t to 0..1 makes the nearest point an end of the segment when the projection falls
    // beyond it. If both ends coincide, t = 0 gives the distance to that point and avoids a
    // division by zero.
    double t = len2 > 0 ? std::clamp(((px - a.x) * dx + (py - a.y) * dy) / len2, 0.0, 1.0) : 0.0;
    return std::hypot(px - (a.x + t * dx), py - (a.y + t * dy));
}

// Vertices of many shapes: inside, just beyond, far beyond and near the rectangle's sides and
// corners, degenerate, and edges that pass a corner by far less than a unit.
struct triangle_source {
    std::mt19937_64 random;
    explicit triangle_source(uint64_t seed) : random(seed) {}

    // Both bounds are included, and high must not be below low. The span is computed in 64 bits
    // because from -2000000000 to 2000000000 it exceeds 32.
    int32_t uniform(i64 low, i64 high) { return int32_t(low + i64(random() % uint64_t(high - low + 1))); }
    // Picks one of five ranges for each coordinate separately, so a single vertex can be near a
    // side in x and far away in y.
    int32_t coordinate() {
        switch (random() % 5) {
        case 0: return uniform(-16380, 16380);
        case 1: return uniform(-60000, 60000);
        case 2: return uniform(-2000000000, 2000000000);
        // Within three units of a side, from 16377 to 16383 or the negatives, where rounding and
        // the inside test are most easily confused.
        case 3: return (random() % 2 ? 16380 : -16380) + uniform(-3, 3);
        default: return (random() % 2 ? 1 : -1) * uniform(16381, 200000);
        }
    }
    ZT_DCI_Point point() { return {coordinate(), coordinate(), uniform(0, 65535)}; }

    // An edge S to E whose line passes the corner K at 1 / |E - S| (a cross product of 1), far
    // inside the clipper's tie tolerance.
    bool near_corner_edge(ZT_DCI_Point& s, ZT_DCI_Point& e) {
        i64 a = 100000000 + i64(random() % 1900000000), b = 100000000 + i64(random() % 1900000000);
        // Extended Euclid: a d - b c = 1.
        i64 r0 = a, r1 = b, x0 = 1, x1 = 0, y0 = 0, y1 = 1;
        // Each pass keeps r0 = a x0 + b y0 and r1 = a x1 + b y1, so at the end r0 is the greatest
        // common divisor together with its coefficients.
        while (r1) {
            i64 q = r0 / r1;
            // The subtraction is done before the swap: 7 and 5 with q = 1 become 2 and 5, then 5
            // and 2.
            std::swap(r0 -= q * r1, r1), std::swap(x0 -= q * x1, x1), std::swap(y0 -= q * y1, y1);
        }
        // a d - b c = 1 has integer solutions only when a and b have no common factor. The caller
        // tries again with new numbers.
        if (r0 != 1) return false;
        i64 d = x0, c = -y0;
        // Adding k times (a, b) to (c, d) leaves a d - b c unchanged, and this k lifts c above
        // 100000000 so that E also ends up far away. For a = 7 and b = 5 the loop gives c = -3, d
        // = -2; one step makes them 4 and 3, and 7 x 3 - 5 x 4 is still 1.
        i64 k = (100000000 - c) / a + 1;
        c += k * a, d += k * b;
        if (c <= 0 || d <= 0 || c > 2000000000 || d > 2000000000) return false;
        int corner = int(random() % 4);
        i64 kx = corner & 1 ? 16380 : -16380, ky = corner & 2 ? 16380 : -16380;
        // These signs point from the corner into the rectangle. S is placed against them, outward
        // from the corner, and E along them, so the line passes the corner and then runs on across
        // the rectangle.
        i64 fx = corner & 1 ? -1 : 1, fy = corner & 2 ? -1 : 1;
        if (kx - fx * a < INT32_MIN || kx - fx * a > INT32_MAX || ky - fy * b < INT32_MIN || ky - fy * b > INT32_MAX)
            return false;
        s = {int32_t(kx - fx * a), int32_t(ky - fy * b), 0};
        e = {int32_t(kx + fx * c), int32_t(ky + fy * d), 0};
        if (random() % 2) std::swap(s, e);
        return true;
    }

    // Starts from three independent points. One time in six the third is then put near the line of
    // the first two, and two times in six the first two are replaced by an edge grazing a corner.
    void triangle(ZT_DCI_Point (&t)[3]) {
        for (auto& p : t) p = point();
        switch (random() % 6) {
        case 0: {  // collinear or nearly
            // The third vertex lies k / 2 of the way from the first to the second: k = 0 is the
            // first, 1 the midpoint, 2 the second, and negative values lie beyond the first. A
            // shift of up to one unit makes some triangles extremely thin instead of flat.
            i64 k = i64(random() % 5) - 2;
            // The extrapolated point can leave the 32-bit range when the vertices are far apart,
            // so it is limited before the conversion.
            t[2].x = int32_t(std::clamp<i64>(t[0].x + k * (i64(t[1].x) - t[0].x) / 2 + uniform(-1, 1), INT32_MIN, INT32_MAX));
            t[2].y = int32_t(std::clamp<i64>(t[0].y + k * (i64(t[1].y) - t[0].y) / 2 + uniform(-1, 1), INT32_MIN, INT32_MAX));
            break;
        }
        case 1:
        case 2:
            while (!near_corner_edge(t[0], t[1])) {}
            break;
        default: break;
        }
        // Reversing and rotating the vertices lets the special edge occur in both orientations and
        // as different edges of the triangle.
        if (random() % 2) std::swap(t[1], t[2]);
        if (random() % 3 == 0) std::rotate(t, t + 1, t + 3);
    }
};

TEST(TriangleClipper, RandomTrianglesCoverTheSameRegionInsideTheLimit) {
    triangle_source source(11);
    std::mt19937_64 samples(12);
    // Samples stay two units inside the rectangle, so a lattice point near one is never on its
    // border, where rounded output vertices could decide the result.
    std::uniform_real_distribution<double> inside(-16378.0, 16378.0);
    int counts[clip_capacity + 1] = {};
    long compared_inside = 0;
    for (int n = 0; n < 20000; ++n) {
        ZT_DCI_Point t[3];
        source.triangle(t);
        clip_result r = clip(t[0], t[1], t[2]);
        ASSERT_GE(r.count, 0);
        ASSERT_LE(r.count, clip_capacity);
        ++counts[r.count];
        std::string const where = "triangle " + text(t, 3) + "-> " + text(r.positions, r.count);
        // Fewer than three vertices draw no triangle, so their positions are not checked.
        for (int32_t i = 0; i < r.count && r.count >= 3; ++i) {
            ASSERT_GE(r.positions[i].x, limit_rectangle.left) << where;
            ASSERT_LE(r.positions[i].x, limit_rectangle.right) << where;
            ASSERT_GE(r.positions[i].y, limit_rectangle.bottom) << where;
            ASSERT_LE(r.positions[i].y, limit_rectangle.top) << where;
        }
        // Lattice points of the rectangle well away from the triangle's edges (beyond the
        // rounding of the output vertices) are covered by the strip exactly when they lie in
        // the triangle.
        for (int k = 0; k < 48; ++k) {
            double x = inside(samples), y = inside(samples);
            // Taking the floor moves a sample by less than 1.42 and rounding moves an output
            // vertex by at most about 0.71, so a margin of 3 keeps both from carrying a point
            // across an edge.
            if (distance_to_segment(x, y, t[0], t[1]) < 3 || distance_to_segment(x, y, t[1], t[2]) < 3 ||
                distance_to_segment(x, y, t[2], t[0]) < 3)
                continue;
            i64 ix = i64(std::floor(x)), iy = i64(std::floor(y));  // a lattice point near it
            bool expected = in_triangle(t[0], t[1], t[2], ix, iy);
            bool covered = false;
            // A strip of n vertices has n - 2 triangles, each made of three neighbours. With fewer
            // than three the loop does not run and nothing counts as covered.
            for (int32_t j = 0; j + 2 < r.count; ++j)
                covered = covered || in_triangle(r.positions[j], r.positions[j + 1], r.positions[j + 2], ix, iy);
            ASSERT_EQ(covered, expected) << where << " at " << ix << "," << iy;
            compared_inside += expected;
        }
    }
    // Guards the generator as well as the clipper: each polygon size from 3 to 7 must have
    // occurred, and enough samples must have been inside a triangle, or the comparisons above
    // would prove little.
    for (int n = 3; n <= 7; ++n) EXPECT_GT(counts[n], 0) << "no polygon of " << n << " vertices";
    EXPECT_GT(compared_inside, 100000);
}

// z of every output vertex lies on the triangle's plane within the rounding of x, y and z.
TEST(TriangleClipper, RandomTrianglesCarryDepthOnTheirPlane) {
    triangle_source source(21);
    for (int n = 0; n < 20000; ++n) {
        ZT_DCI_Point t[3];
        source.triangle(t);
        double dx1 = double(t[1].x) - t[0].x, dy1 = double(t[1].y) - t[0].y;
        double dx2 = double(t[2].x) - t[0].x, dy2 = double(t[2].y) - t[0].y;
        double det = dx1 * dy2 - dx2 * dy1;
        // A triangle of zero area has no unique plane to compare with, and the gradients below
        // divide by det.
        if (det == 0) continue;
        double dz1 = double(t[1].z) - t[0].z, dz2 = double(t[2].z) - t[0].z;
        // Solves the two equations gx dx + gy dy = dz, one for each edge from the first vertex,
        // for the slopes of z.
        double gx = (dy2 * dz1 - dy1 * dz2) / det, gy = (dx1 * dz2 - dx2 * dz1) / det;
        // Half a unit for rounding z itself, plus what z changes when x and y are each rounded by
        // half a unit. On steep triangles that second part dominates. The last term covers
        // floating-point error.
        double tolerance = 0.5 + 0.5 * (std::fabs(gx) + std::fabs(gy)) + 1e-3;
        clip_result r = clip(t[0], t[1], t[2]);
        for (int32_t i = 0; i < r.count && r.count >= 3; ++i) {
            double plane =
                t[0].z + (double(r.positions[i].x) - t[0].x) * gx + (double(r.positions[i].y) - t[0].y) * gy;
            ASSERT_NEAR(r.positions[i].z, plane, tolerance) << text(t, 3) << "-> " << text(r.positions, r.count);
        }
    }
}

// ---- segment clippers

TEST(SegmentClipper, WorkedCases) {
    // Expected points follow from the t of each cut. With d = 1000 the cut is at t = 1000 / 18380
    // = 0.0544, so y = 5.44 becomes 5 and the other end 94.56 becomes 95. Where both x and y are
    // cut at one end, the later entry decides: 0.405 for x and 0.5 for y give the point at 0.5,
    // (-8000, -8190).
    struct {
        char const* what;
        ZT_DCI_Point p0, p1;
        bool carry_depth, kept;
        // Left empty for rejected segments, whose output is not looked at.
        ZT_DCI_Point q0, q1;
    } const cases[] = {
        {"inside", {0, 0, 5}, {100, -50, 9}, true, true, {0, 0, 5}, {100, -50, 9}},
        {"symmetric, d = 10", {-8200, 0, 0}, {8200, 100, 100}, true, true, {-8190, 0, 0}, {8190, 100, 100}},
        {"symmetric, d = 1000", {-9190, 0, 0}, {9190, 100, 100}, true, true, {-8190, 5, 5}, {8190, 95, 95}},
        {"symmetric, d = 8190", {-16380, 0, 0}, {16380, 100, 100}, true, true, {-8190, 25, 25}, {8190, 75, 75}},
        {"both left", {-9000, 0, 0}, {-8500, 100, 0}, true, false, {}, {}},
        {"both below", {0, -9000, 0}, {100, -8191, 0}, true, false, {}, {}},
        {"beside a corner", {8000, 8500, 0}, {8500, 8000, 0}, true, false, {}, {}},
        {"vertical beyond the right side", {8191, -9000, 0}, {8191, 9000, 0}, true, false, {}, {}},
        {"horizontal below the bottom", {-9000, -8191, 0}, {9000, -8191, 0}, true, false, {}, {}},
        {"vertical on the right side", {8190, -5, 1}, {8190, 5, 2}, true, true, {8190, -5, 1}, {8190, 5, 2}},
        {"out through the corner", {8000, 8000, 0}, {8400, 8400, 400}, true, true, {8000, 8000, 0}, {8190, 8190, 190}},
        {"touching a corner from outside: kept as one point", {8000, 8380, 0}, {8380, 8000, 100}, true, true,
         {8190, 8190, 50}, {8190, 8190, 50}},
        {"in through the corner", {-8400, 8400, 400}, {-8000, 8000, 0}, true, true, {-8190, 8190, 190}, {-8000, 8000, 0}},
        {"y entry after x entry", {-9000, -9190, 0}, {-7000, -7190, 0}, true, true, {-8000, -8190, 0}, {-7000, -7190, 0}},
        {"depth carried", {0, 0, 50}, {9000, 0, 80}, true, true, {0, 0, 50}, {8190, 0, 77}},
        {"depth not carried: 0 where cut", {0, 0, 50}, {9000, 0, 80}, false, true, {0, 0, 50}, {8190, 0, 0}},
        {"depth not carried at the start", {-9000, 0, 50}, {0, 0, 80}, false, true, {-8190, 0, 0}, {0, 0, 80}},
        {"huge coordinates", {-2000000000, -2000000000, 0}, {2000000000, 2000000000, 1000}, true, true,
         {-8190, -8190, 500}, {8190, 8190, 500}},
    };
    for (auto const& c : cases) {
        ZT_DCI_Point const segment[2] = {c.p0, c.p1};
        ZT_DCI_Point out[2] = {{-1, -1, -1}, {-1, -1, -1}};
        bool kept = clip_segment_to_guard_band(segment, out, c.carry_depth);
        ASSERT_EQ(kept, c.kept) << c.what;
        if (!kept) continue;
        EXPECT_TRUE(same(out[0], c.q0)) << c.what << ": " << text(out, 2);
        EXPECT_TRUE(same(out[1], c.q1)) << c.what << ": " << text(out, 2);
        // The coloured variant always carries depth.
        ZT_DCI_Point coloured[2];
        ASSERT_TRUE(clip_colored_segment_to_guard_band(segment, coloured, nullptr, nullptr));
        ZT_DCI_Point carried[2];
        // The reference for the coloured variant is always computed with depth, even in the cases
        // where carry_depth is false.
        clip_segment_to_guard_band(segment, carried, true);
        EXPECT_TRUE(same(coloured[0], carried[0]) && same(coloured[1], carried[1])) << c.what;
    }
}

TEST(SegmentClipper, ColoursRoundedWhereCutByteThreeLeftAsItWas) {
    // dx = 2000, entering at t = 0.5.
    ZT_DCI_Point const segment[2] = {{-9190, 0, 0}, {-7190, 0, 10}};
    ZT_RGB32 const colours[2] = {{10, 20, 30, 40}, {111, 121, 131, 140}};
    // The fourth bytes hold marks that occur in neither input colour, so it can be told whether
    // the clipper wrote them.
    ZT_RGB32 out_colours[2] = {{0, 0, 0, 77}, {0, 0, 0, 78}};
    ZT_DCI_Point out[2];
    ASSERT_TRUE(clip_colored_segment_to_guard_band(segment, out, colours, out_colours));
    EXPECT_TRUE(same(out[0], {-8190, 0, 5}));
    EXPECT_EQ(out_colours[0], (ZT_RGB32{61, 71, 81, 77}));  // 60.5, 70.5, 80.5 round up
    EXPECT_EQ(out_colours[1], colours[1]);                  // not cut: all four bytes

    // Without colours the output colours stay as they were.
    ZT_RGB32 untouched[2] = {{1, 2, 3, 4}, {5, 6, 7, 8}};
    ASSERT_TRUE(clip_colored_segment_to_guard_band(segment, out, nullptr, untouched));
    EXPECT_EQ(untouched[0], (ZT_RGB32{1, 2, 3, 4}));
    EXPECT_EQ(untouched[1], (ZT_RGB32{5, 6, 7, 8}));

    // In place.
    ZT_DCI_Point points[2] = {segment[0], segment[1]};
    ZT_RGB32 in_place[2] = {colours[0], colours[1]};
    // Inputs and outputs are the same arrays here, so the result is right only if no input is
    // overwritten while it is still needed.
    ASSERT_TRUE(clip_colored_segment_to_guard_band(points, points, in_place, in_place));
    EXPECT_TRUE(same(points[0], {-8190, 0, 5}));
    // The fourth byte is 40 instead of 77 because the output left as it was is now the input
    // colour itself.
    EXPECT_EQ(in_place[0], (ZT_RGB32{61, 71, 81, 40}));
}

// Plain Liang-Barsky on [-band, band] in long double.
bool reference_segment(ZT_DCI_Point p0, ZT_DCI_Point p1, long double band, long double& t0, long double& t1) {
    // Narrowing [t0, t1] side by side leaves the part inside the band. For x from -9190 to -7190
    // and the side -8190, p = -2000 and q = -1000, so the segment enters at t = 0.5.
    long double d[2] = {(long double)p1.x - p0.x, (long double)p1.y - p0.y};
    long double s[2] = {(long double)p0.x, (long double)p0.y};
    t0 = 0, t1 = 1;
    for (int k = 0; k < 2; ++k) {
        for (long double side : {-band, band}) {
            long double p = side < 0 ? -d[k] : d[k];
            long double q = side < 0 ? s[k] - side : side - s[k];
            // Parallel to this pair of sides: the segment is either outside one of them along its
            // whole length, or not limited by it.
            if (p == 0) {
                if (q < 0) return false;
                continue;
            }
            long double t = q / p;
            // A negative p means that the segment is heading inward across this side, so the
            // latest such crossing is the start; the earliest outward crossing is the end.
            if (p < 0)
                t0 = std::max(t0, t);
            else
                t1 = std::min(t1, t);
        }
    }
    // Equal values count as a hit, so touching the band in a single point is accepted.
    return t0 <= t1;
}

TEST(SegmentClipper, RandomSegmentsKeepTheBandPartWithinRounding) {
    std::mt19937_64 random(31);
    // Mixes coordinates inside the band, moderately outside it, over the whole 32-bit range and
    // within two units of a side.
    auto coordinate = [&]() -> int32_t {
        switch (random() % 4) {
        case 0: return int32_t(i64(random() % 16381) - 8190);
        case 1: return int32_t(i64(random() % 60001) - 30000);
        case 2: return int32_t(random());
        default: return (random() % 2 ? 8190 : -8190) + int32_t(random() % 5) - 2;
        }
    };
    long kept_cases = 0;
    for (int n = 0; n < 200000; ++n) {
        ZT_DCI_Point const segment[2] = {{coordinate(), coordinate(), int32_t(random() % 65536)},
                                         {coordinate(), coordinate(), int32_t(random() % 65536)}};
        ZT_DCI_Point out[2];
        bool kept = clip_segment_to_guard_band(segment, out, true);
        std::string const where = text(segment, 2) + "-> " + (kept ? text(out, 2) : "none");
        long double t0, t1;
        // A band one unit wider gives a certain rejection: a segment that misses even this one
        // must be dropped. Together with the narrower band below, it leaves a thin zone in which
        // either answer is accepted.
        if (!reference_segment(segment[0], segment[1], 8191, t0, t1)) {
            ASSERT_FALSE(kept) << where;
            continue;
        }
        if (kept) {
            for (auto const& p : out) {
                ASSERT_LE(std::abs(p.x), guard_band_limit) << where;
                ASSERT_LE(std::abs(p.y), guard_band_limit) << where;
            }
        }
        if (!reference_segment(segment[0], segment[1], 8189, t0, t1)) continue;  // grazing
        ASSERT_TRUE(kept) << where;
        ++kept_cases;
        // Fills t0 and t1 for the real band. It cannot fail, since a segment that meets the
        // narrower band also meets this one.
        ASSERT_TRUE(reference_segment(segment[0], segment[1], 8190, t0, t1));
        long double const t[2] = {t0, t1};
        for (int e = 0; e < 2; ++e) {
            ZT_DCI_Point const& p0 = segment[0];
            ZT_DCI_Point const& p1 = segment[1];
            long double x = p0.x + t[e] * ((long double)p1.x - p0.x);
            long double y = p0.y + t[e] * ((long double)p1.y - p0.y);
            long double z = p0.z + t[e] * ((long double)p1.z - p0.z);
            // At e = 0 this asks whether t0 is still 0, at e = 1 whether t1 is still 1. Such an
            // end must be identical to the input, with no rounding at all.
            if (t[e] == e) {  // not cut: copied whole
                ASSERT_TRUE(same(out[e], segment[e])) << where;
                continue;
            }
            // Rounding to the nearest integer moves a coordinate by at most 0.5; the small extra
            // covers the difference in precision between the clipper and the reference.
            ASSERT_NEAR(double(out[e].x), double(x), 0.5 + 1e-4) << where << " end " << e;
            ASSERT_NEAR(double(out[e].y), double(y), 0.5 + 1e-4) << where << " end " << e;
            ASSERT_NEAR(double(out[e].z), double(z), 0.5 + 1e-4) << where << " end " << e;
        }
    }
    // Makes sure that the strict comparison was reached often enough, and not skipped for most
    // segments by the two early exits.
    EXPECT_GT(kept_cases, 50000);
}

}  // namespace
