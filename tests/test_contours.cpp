// The stand-in's contour sets: triangulation (odd winding, holes, crossings, projection) and
// the intersection with another region.
#include <gtest/gtest.h>
#include <zorvav/zorvav.h>

#include <cmath>
#include <vector>

namespace {

using Contour = ZT_Contour_Set_Data::Contour;

// With x0 < x1 and y0 < y1 the corners run counter-clockwise, so signed_area is positive:
// rectangle(0, 0, 4, 4) gives +16. Swapping one pair of bounds would turn the winding round.
Contour rectangle(float x0, float y0, float x1, float y1) {
    return Contour{{{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}}};
}

// The same outline walked backwards: the points and the area stay, only the sign of signed_area
// flips.
Contour reversed(Contour c) {
    std::vector<ZT_Point> p(c.points.rbegin(), c.points.rend());
    return Contour{p};
}

// Returns a bare new object without an owner; each caller puts it straight into a ZT_Handle, which
// then keeps it alive and releases it.
ZT_Contour_Set_Data* region_of(std::vector<Contour> contours) {
    auto* data = new ZT_Contour_Set_Data;
    data->contours = std::move(contours);
    return data;
}

// Shoelace sum over x and y, with z ignored. The modulo joins the last point to the first. For
// (0,0), (4,0), (4,4) the terms are 0, 16 and 0, so the result is 8. An empty list gives 0 because
// the loop never runs, and two points give 0 because their terms cancel.
double signed_area(std::vector<ZT_Point> const& p) {
    double a = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        ZT_Point const& u = p[i];
        ZT_Point const& v = p[(i + 1) % p.size()];
        a += double(u.x) * v.y - double(v.x) * u.y;
    }
    return a / 2;
}

struct triangles {
    std::vector<ZT_Point> corners;  // three per triangle
    // Static, so that it can be passed as a plain callback; the object travels through the user
    // pointer, which must therefore be the address of a triangles. It appends three corners per
    // call, the grouping that count, area and any_centroid_inside step through.
    static void collect(ZT_Point const& a, ZT_Point const& b, ZT_Point const& c, void* user) {
        auto* t = static_cast<triangles*>(user);
        t->corners.insert(t->corners.end(), {a, b, c});
    }
    size_t count() const { return corners.size() / 3; }
    // Takes the absolute value per triangle, so triangles of opposite winding cannot cancel.
    // Overlapping triangles count twice, which makes a region covered more than once show up as
    // too large a sum.
    double area() const {
        double sum = 0;
        for (size_t i = 0; i < corners.size(); i += 3)
            sum += std::fabs(signed_area({corners[i], corners[i + 1], corners[i + 2]}));
        return sum;
    }
    // The comparisons are strict: a centroid exactly on the border of the box counts as outside.
    bool any_centroid_inside(float x0, float y0, float x1, float y1) const {
        for (size_t i = 0; i < corners.size(); i += 3) {
            float cx = (corners[i].x + corners[i + 1].x + corners[i + 2].x) / 3;
            float cy = (corners[i].y + corners[i + 1].y + corners[i + 2].y) / 3;
            if (cx > x0 && cx < x1 && cy > y0 && cy < y1) return true;
        }
        return false;
    }
};

// Uses EXPECT rather than ASSERT because gtest's fatal assertions need a function returning void.
// After a failure the caller goes on with whatever was collected.
triangles triangulated(ZT_Contour_Set_Data const& data) {
    triangles t;
    EXPECT_TRUE(data.triangulate(&triangles::collect, &t));
    return t;
}

// The area enclosed under odd winding, from the boundaries process produced (outer boundaries
// counter-clockwise and holes clockwise, so their signed areas add up).
double boundary_area(ZT_Contour_Set_Data const& data) {
    // Unlike triangles::area this keeps the signs, so a hole returned with the winding of an outer
    // boundary would raise the total instead of lowering it.
    double a = 0;
    for (Contour const& c : data.contours) a += signed_area(c.points);
    return a;
}

}  // namespace

TEST(ContourSet, TriangulationCoversTheRegionUnderOddWinding) {
    struct triangulation_case {
        char const* name;
        std::vector<Contour> contours;
        double area;
    };
    Contour bow_tie{{{0, 0, 0}, {4, 4, 0}, {4, 0, 0}, {0, 4, 0}}};  // two triangles crossing at (2, 2)
    // Odd winding counts points covered an odd number of times. The overlapping squares share a
    // strip of 2 by 4 that is covered twice and drops out: 16 + 16 - 2 * 8 = 16. The bow tie has
    // signed area 0, since its loops cancel; 8 results only if it is split at the crossing into
    // two triangles of area 4.
    triangulation_case const cases[] = {
        {"square", {rectangle(0, 0, 4, 4)}, 16},
        {"clockwise square", {reversed(rectangle(0, 0, 4, 4))}, 16},
        {"square with a hole", {rectangle(0, 0, 10, 10), rectangle(3, 3, 7, 7)}, 100 - 16},
        {"hole given the same way round", {rectangle(0, 0, 10, 10), reversed(rectangle(3, 3, 7, 7))}, 100 - 16},
        {"two separate squares", {rectangle(0, 0, 2, 2), rectangle(5, 5, 8, 8)}, 4 + 9},
        {"overlapping squares cancel where they overlap", {rectangle(0, 0, 4, 4), rectangle(2, 0, 6, 4)}, 8 + 8},
        {"self-crossing contour", {bow_tie}, 8},
        {"contour of two points encloses nothing", {Contour{{{0, 0, 0}, {4, 4, 0}}}}, 0},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        ZT_Handle<ZT_Contour_Set_Data> data(region_of(c.contours));
        triangles t = triangulated(*data);
        EXPECT_NEAR(t.area(), c.area, 1e-4);
    }
}

TEST(ContourSet, TrianglesLeaveHolesEmptyAndMakeCornersWhereEdgesCross) {
    ZT_Handle<ZT_Contour_Set_Data> holed(region_of({rectangle(0, 0, 10, 10), rectangle(3, 3, 7, 7)}));
    EXPECT_FALSE(triangulated(*holed).any_centroid_inside(3, 3, 7, 7));

    // The crossing of a bow tie becomes a corner, with z interpolated along the edges.
    ZT_Handle<ZT_Contour_Set_Data> bow(region_of({Contour{{{0, 0, 0}, {4, 4, 8}, {4, 0, 0}, {0, 4, 8}}}}));
    triangles t = triangulated(*bow);
    // Both crossing edges reach (2, 2) at their midpoint, where z is halfway from 0 to 8, so they
    // agree on 4. Each of the two triangles has that point as a corner, hence two crossings below.
    EXPECT_EQ(t.count(), 2u);
    int crossings = 0;
    for (ZT_Point const& p : t.corners)
        if (p.x == 2 && p.y == 2) {
            ++crossings;
            EXPECT_FLOAT_EQ(p.z, 4);
        }
    EXPECT_EQ(crossings, 2);
}

TEST(ContourSet, TrianglesKeepThePointsAndTheirDepth) {
    // Each point has a z of its own, so a corner that took its depth from another point, or a
    // newly made point, matches none of the four.
    ZT_Point const points[4] = {{0, 0, 1}, {6, 0, 2}, {6, 3, 3}, {0, 3, 4}};
    ZT_Contour_Set set(4, points, false);
    ASSERT_TRUE(set.data);
    ASSERT_EQ(set.data->contours.size(), 1u);
    triangles t = triangulated(*set.data);
    ASSERT_EQ(t.count(), 2u);
    for (ZT_Point const& p : t.corners) {
        bool found = false;
        for (ZT_Point const& q : points) found |= p.x == q.x && p.y == q.y && p.z == q.z;
        EXPECT_TRUE(found) << p.x << "," << p.y << "," << p.z;
    }
}

TEST(ContourSet, ForcedProjectionDecidesThePlaneOfTheTriangulation) {
    // A square standing in the xz plane: seen along z it has no area.
    ZT_Point const upright[4] = {{0, 1, 0}, {4, 1, 0}, {4, 1, 4}, {0, 1, 4}};
    ZT_Contour_Set set(4, upright, true);
    EXPECT_EQ(triangulated(*set.data).count(), 2u);
    set.data->force_projection(ZT_Vector{0, 0, 1});
    // Triangulation must still report success here, as triangulated expects true: a region seen
    // edge-on is an empty result, not a failure.
    EXPECT_EQ(triangulated(*set.data).count(), 0u);
    set.data->force_projection(ZT_Vector{0, 1, 0});
    EXPECT_EQ(triangulated(*set.data).count(), 2u);
}

TEST(ContourSet, CloneCopiesTheContoursUnderANewSerialNumber) {
    ZT_Handle<ZT_Contour_Set_Data> data(region_of({rectangle(0, 0, 2, 2), rectangle(3, 3, 4, 4)}));
    data->force_projection(ZT_Vector{0, 0, 1});
    ZT_Handle<ZT_Contour_Set_Data> copy(static_cast<ZT_Contour_Set_Data*>(data->clone()));
    ASSERT_TRUE(copy);
    EXPECT_NE(copy->serial_number, data->serial_number);
    EXPECT_NE(copy->serial_number, 0);
    ASSERT_EQ(copy->contours.size(), 2u);
    // Point 2 of a rectangle is its (x1, y1) corner, here (4, 4) of the second contour, so both
    // the order of contours and that of points must survive.
    EXPECT_EQ(copy->contours[1].points[2].x, 4);
    EXPECT_TRUE(copy->projection_forced);
}

TEST(ContourSet, IntersectionWithTheWindow) {
    struct intersection_case {
        char const* name;
        std::vector<Contour> region;
        double area;
    };
    // Areas are those left inside the 10 by 8 window. The hole from x 8 to 14 and y 2 to 6 loses
    // its part beyond x = 10 and removes 2 * 4. The slanted edge of the triangle lies on x + y =
    // 2, so of the square from 0 to 4 it cuts off a corner with legs of 2: 16 - 2 = 14.
    intersection_case const cases[] = {
        {"inside", {rectangle(2, 2, 6, 6)}, 16},
        {"overhanging two sides", {rectangle(5, 5, 30, 30)}, 5 * 3},
        {"covering the window", {rectangle(-5, -5, 40, 40)}, 10 * 8},
        {"the window itself", {rectangle(0, 0, 10, 8)}, 10 * 8},
        {"with a hole cut by the border", {rectangle(-2, -2, 12, 10), rectangle(8, 2, 14, 6)}, 80 - 2 * 4},
        {"island in a hole", {rectangle(-2, -2, 12, 10), rectangle(2, 2, 8, 6), rectangle(4, 3, 6, 5)}, 80 - 24 + 4},
        {"outside", {rectangle(20, 20, 30, 30)}, 0},
        {"triangle across a corner", {Contour{{{-2, 4, 0}, {4, -2, 0}, {4, 4, 0}}}}, 16 - 2},
    };
    ZT_Handle<ZT_Contour_Set_Data> window(region_of({rectangle(0, 0, 10, 8)}));
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        ZT_Handle<ZT_Contour_Set_Data> region(region_of(c.region));
        ZT_Handle<ZT_Contour_Set_Data> result(region->process(ZT_Contour_Operation{}, *window));
        // Also holds for the region outside the window: an empty intersection is an object of area
        // 0, while null stands for failure.
        ASSERT_TRUE(result);
        EXPECT_NEAR(boundary_area(*result), c.area, 1e-4);
        EXPECT_NEAR(triangulated(*result).area(), c.area, 1e-4);
        // No tolerance here: points made by clipping must land on the border or inside it, not a
        // rounding error beyond.
        for (Contour const& contour : result->contours)
            for (ZT_Point const& p : contour.points) {
                EXPECT_GE(p.x, 0);
                EXPECT_LE(p.x, 10);
                EXPECT_GE(p.y, 0);
                EXPECT_LE(p.y, 8);
            }
        EXPECT_NE(result->serial_number, region->serial_number);
    }
}

TEST(ContourSet, FailuresAreReportedAsSuch) {
    ZT_Handle<ZT_Contour_Set_Data> window(region_of({rectangle(0, 0, 10, 8)}));
    ZT_Handle<ZT_Contour_Set_Data> region(region_of({rectangle(2, 2, 6, 6)}));
    EXPECT_EQ(region->process(ZT_Contour_Operation{7}, *window), nullptr);

    Contour broken = rectangle(2, 2, 6, 6);
    // One NaN coordinate is enough to make both process and triangulate fail, although the other
    // three corners are finite.
    broken.points[1].x = std::nanf("");
    ZT_Handle<ZT_Contour_Set_Data> bad(region_of({broken}));
    EXPECT_EQ(bad->process(ZT_Contour_Operation{}, *window), nullptr);
    // Calls triangulate directly because the helper triangulated expects success. The failure must
    // be found before the first callback, so that no partial set of triangles is handed out.
    triangles t;
    EXPECT_FALSE(bad->triangulate(&triangles::collect, &t));
    EXPECT_EQ(t.count(), 0u);
}
