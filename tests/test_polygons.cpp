// Polygon actions: strips of small convex polygons, triangulation of the others, the host
// routine for patterns above 74, and the host's polygon ranking.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "frame/small_actions.h"
#include "raster/debug_counters.h"
#include "support/test_host.h"

namespace {

// One call that reached a recording polytriangle slot.
struct slot_call {
    std::string slot;
    ZT_Renderer_Data* owner;
    int32_t count;
    // Kept only for comparing addresses, which shows whether the caller's own array was passed on.
    // The coordinates are copied into xy during the call, since a reordered or converted array
    // need not outlive it.
    void const* points;
    std::vector<float> xy;  // x, y per point (integer points converted)
    // The flat recorders store a null pointer here and false in single.
    ZT_RGB32 const* colors;
    bool single;
};
// The slots hold plain functions that cannot carry a test's state, so the calls are gathered in
// one global list. Each new recording_host empties it.
std::vector<slot_call> calls;

// Works for float and integer points alike because it only reads x and y and converts them to
// float. The z value is not recorded.
template <class Point>
slot_call record(char const* slot, ZT_Renderer_Data* owner, int32_t count, Point const* points, ZT_RGB32 const* colors,
                 bool single) {
    slot_call c{slot, owner, count, points, {}, colors, single};
    for (int32_t i = 0; i < count; ++i) {
        c.xy.push_back(float(points[i].x));
        c.xy.push_back(float(points[i].y));
    }
    return c;
}

// The macro turns the function's name into the recorded string, so a recorder must be named
// exactly like its slot for the comparisons in the tests to hold.
#define RECORD_FLAT(NAME, POINT)                                                                     \
    void NAME(ZT_Renderer_Data* owner, ZT_Rendition const&, int32_t count, POINT const* points) {    \
        calls.push_back(record(#NAME, owner, count, points, nullptr, false));                        \
    }
// Colorized slots take two more arguments, the colour pointer and the single flag, and both are
// recorded as received.
#define RECORD_COLORIZED(NAME, POINT)                                                                \
    void NAME(ZT_Renderer_Data* owner, ZT_Rendition const&, int32_t count, POINT const* points,      \
              ZT_RGB32 const* colors, bool single) {                                                 \
        calls.push_back(record(#NAME, owner, count, points, colors, single));                        \
    }
RECORD_FLAT(draw_2d_polytriangle, ZT_Point)
RECORD_FLAT(draw_dc_polytriangle, ZT_Point)
RECORD_FLAT(draw_2di_polytriangle, ZT_DCI_Point)
RECORD_FLAT(draw_dci_polytriangle, ZT_DCI_Point)
RECORD_COLORIZED(draw_2d_colorized_polytriangle, ZT_Point)
RECORD_COLORIZED(draw_dc_colorized_polytriangle, ZT_Point)
RECORD_COLORIZED(draw_2di_colorized_polytriangle, ZT_DCI_Point)
RECORD_COLORIZED(draw_dci_colorized_polytriangle, ZT_DCI_Point)
#undef RECORD_FLAT
#undef RECORD_COLORIZED

// A case-A host whose polytriangle slots record their calls, owned by the parent renderer
// (so a test sees that the slot's owner is passed).
struct recording_host {
    test_host host{A, 32, 32};
    // Declared after host because members are initialised in order and this one points into it.
    ZT_Renderer_Data* owner = &host.parent;

    recording_host() {
        calls.clear();
        // Only the polytriangle slots are replaced. The polygon slots stay as the host set them
        // up, so a polygon call runs the real action and its output ends in the recorders.
        ZT_Actions& a = host.actions();
        a.draw_2d_polytriangle = {owner, &draw_2d_polytriangle, 1};
        a.draw_dc_polytriangle = {owner, &draw_dc_polytriangle, 1};
        a.draw_2di_polytriangle = {owner, &draw_2di_polytriangle, 1};
        a.draw_dci_polytriangle = {owner, &draw_dci_polytriangle, 1};
        a.draw_2d_colorized_polytriangle = {owner, &draw_2d_colorized_polytriangle, 1};
        a.draw_dc_colorized_polytriangle = {owner, &draw_dc_colorized_polytriangle, 1};
        a.draw_2di_colorized_polytriangle = {owner, &draw_2di_colorized_polytriangle, 1};
        a.draw_dci_colorized_polytriangle = {owner, &draw_dci_colorized_polytriangle, 1};
    }
    // The action is called with the host's renderer, while the recorders belong to the parent. An
    // action that passed its own renderer on instead of the slot's owner would fail the owner
    // checks. A null colour means that the caller gives none.
    void polygon_2d(std::vector<ZT_Point> const& p, ZT_RGB32 const* color = nullptr) {
        host.actions().draw_2d_polygon.function(host.renderer, host.rendition, int32_t(p.size()), p.data(), color);
    }
    void polygon_dc(std::vector<ZT_Point> const& p, ZT_RGB32 const* color = nullptr) {
        host.actions().draw_dc_polygon.function(host.renderer, host.rendition, int32_t(p.size()), p.data(), color);
    }
    void polygon_2di(std::vector<ZT_DCI_Point> const& p, ZT_RGB32 const* color = nullptr) {
        host.actions().draw_2di_polygon.function(host.renderer, host.rendition, int32_t(p.size()), p.data(), color);
    }
    void polygon_dci(std::vector<ZT_DCI_Point> const& p, ZT_RGB32 const* color = nullptr) {
        host.actions().draw_dci_polygon.function(host.renderer, host.rendition, int32_t(p.size()), p.data(), color);
    }
};

std::vector<ZT_Point> float_points(std::vector<ZT_DCI_Point> const& p) {
    std::vector<ZT_Point> out;
    for (ZT_DCI_Point q : p) out.push_back({float(q.x), float(q.y), float(q.z)});
    return out;
}

// Lists the coordinates of the points in the given order, in the layout of slot_call::xy. For the
// quad and the order 0, 1, 3, 2 that is 1, 1, 9, 2, 2, 8, 10, 7.
std::vector<float> xy_of(std::vector<ZT_Point> const& p, std::vector<int> const& order) {
    std::vector<float> out;
    for (int i : order) {
        out.push_back(p[size_t(i)].x);
        out.push_back(p[size_t(i)].y);
    }
    return out;
}

// Half the cross product of the two edges that leave the first point; it needs six numbers. The
// points (1, 1), (9, 2) and (10, 7) give (8 * 6 - 9 * 1) / 2 = 19.5. Taking the absolute value
// makes the winding irrelevant.
double triangle_area(std::vector<float> const& xy) {
    return std::fabs((double(xy[2]) - xy[0]) * (double(xy[5]) - xy[1]) - (double(xy[4]) - xy[0]) * (double(xy[3]) - xy[1])) / 2;
}

// Area of a polygon (shoelace).
double polygon_area(std::vector<ZT_Point> const& p) {
    double twice = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        // The modulo joins the last point to the first, which closes the outline.
        ZT_Point a = p[i], b = p[(i + 1) % p.size()];
        twice += double(a.x) * b.y - double(b.x) * a.y;
    }
    return std::fabs(twice) / 2;
}

// Checks that the calls are single triangles of the slot whose areas add up to the polygon's.
void expect_triangulation(std::string const& slot, std::vector<ZT_Point> const& polygon, ZT_RGB32 const* color) {
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_FALSE(calls.empty());
    double area = 0;
    for (slot_call const& c : calls) {
        EXPECT_EQ(c.slot, slot);
        EXPECT_EQ(c.count, 3);
        // Every triangle must carry the caller's own colour pointer, not a copy of the colour.
        EXPECT_EQ(c.colors, color);
        if (color) {
            EXPECT_TRUE(c.single);
        }
        area += triangle_area(c.xy);
    }
    // Splitting a simple polygon of n points without adding any takes n - 2 triangles. The count
    // and the area work together: the areas are absolute, so a misplaced triangle cannot be
    // cancelled by another one.
    EXPECT_EQ(calls.size(), polygon.size() - 2);
    // The quad, for example, has area 48, made up of 19.5 and 28.5. The tolerance absorbs
    // floating-point rounding in the sums.
    EXPECT_NEAR(area, polygon_area(polygon), 1e-3);
}

// Points at equal angles, starting at (cx + r, cy) and turning from +x towards +y, which makes a
// convex polygon for n of 3 or more.
std::vector<ZT_Point> circle(int n, float cx, float cy, float r) {
    std::vector<ZT_Point> out;
    for (int i = 0; i < n; ++i)
        out.push_back({cx + r * std::cos(float(i) * 6.2831853f / float(n)), cy + r * std::sin(float(i) * 6.2831853f / float(n)), 0});
    return out;
}

std::vector<ZT_Point> const quad = {{1, 1, 0}, {9, 2, 0}, {10, 7, 0}, {2, 8, 0}};

}  // namespace

TEST(Polygons, ConvexPolygonsGoAsOneStrip) {
    // The strip zigzags between the two ends of the point list: 0, 1, n - 1, 2, n - 2 and so on.
    // For five points, 0, 1, 4, 2, 3 gives the triangles 0-1-4, 1-4-2 and 4-2-3, which fill the
    // pentagon. An empty order means that only the count is checked.
    struct Case {
        std::vector<ZT_Point> polygon;
        std::vector<int> order;
    } const cases[] = {
        {quad, {0, 1, 3, 2}},
        {circle(5, 16, 16, 10), {0, 1, 4, 2, 3}},
        {circle(6, 16, 16, 10), {0, 1, 5, 2, 4, 3}},
        {circle(64, 16, 16, 10), {}},  // the largest strip from the action's frame
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.polygon.size());
        for (bool dc : {false, true}) {
            for (bool colored : {false, true}) {
                recording_host r;
                ZT_RGB32 color{1, 2, 3, 4};
                ZT_RGB32 const* given = colored ? &color : nullptr;
                if (dc) r.polygon_dc(c.polygon, given);
                else r.polygon_2d(c.polygon, given);
                // An ASSERT, because the lines below read calls[0], which must not happen on an
                // empty list.
                ASSERT_EQ(calls.size(), 1u);
                std::string kind = dc ? "dc" : "2d";
                EXPECT_EQ(calls[0].slot, colored ? "draw_" + kind + "_colorized_polytriangle" : "draw_" + kind + "_polytriangle");
                EXPECT_EQ(calls[0].owner, r.owner);
                EXPECT_EQ(calls[0].count, int32_t(c.polygon.size()));
                if (!c.order.empty()) {
                    EXPECT_EQ(calls[0].xy, xy_of(c.polygon, c.order));
                }
                EXPECT_EQ(calls[0].colors, given);
                if (colored) {
                    EXPECT_TRUE(calls[0].single);
                }
            }
        }
    }
}

TEST(Polygons, IntegerPolygonsAreTriangulatedIntoFloatTriangles) {
    // The same shape as the float quad, which goes out as one strip. With integer points it has to
    // arrive as two separate triangles.
    std::vector<ZT_DCI_Point> const points = {{1, 1, 0}, {9, 2, 0}, {10, 7, 0}, {2, 8, 0}};
    for (bool dci : {false, true}) {
        for (bool colored : {false, true}) {
            SCOPED_TRACE(testing::Message() << (dci ? "dci" : "2di") << (colored ? " colour" : ""));
            recording_host r;
            ZT_RGB32 color{9, 9, 9, 9};
            ZT_RGB32 const* given = colored ? &color : nullptr;
            if (dci) r.polygon_dci(points, given);
            else r.polygon_2di(points, given);
            // The expected names are those of the float slots: 2di ends in 2d, and dci in dc.
            std::string kind = dci ? "dc" : "2d";
            expect_triangulation(colored ? "draw_" + kind + "_colorized_polytriangle" : "draw_" + kind + "_polytriangle",
                                 float_points(points), given);
            // The triangulation helper does not look at the owner, so it is checked here for each
            // triangle.
            for (slot_call const& c : calls) EXPECT_EQ(c.owner, r.owner);
        }
    }
}

TEST(Polygons, OtherPolygonsAreTriangulated) {
    // An L shape of area 57, which must become four triangles.
    std::vector<ZT_Point> const concave = {{1, 1, 0}, {12, 1, 0}, {12, 4, 0}, {4, 4, 0}, {4, 12, 0}, {1, 12, 0}};
    // Convex, but one point more than the 64 that still go as a strip, so it must come out as 63
    // triangles.
    std::vector<ZT_Point> const sixty_five = circle(65, 16, 16, 12);
    for (auto const* polygon : {&concave, &sixty_five}) {
        SCOPED_TRACE(polygon->size());
        recording_host r;
        r.polygon_2d(*polygon);
        expect_triangulation("draw_2d_polytriangle", *polygon, nullptr);
        // The same host is used twice, and without this the second check would also count the
        // first polygon's triangles.
        calls.clear();
        ZT_RGB32 color{5, 6, 7, 8};
        r.polygon_dc(*polygon, &color);
        expect_triangulation("draw_dc_colorized_polytriangle", *polygon, &color);
    }
}

TEST(Polygons, SixtyFivePointIntegerPolygonUsesTheHeap) {
    std::vector<ZT_DCI_Point> points;
    // Scaling by 4 before rounding gives a radius of 56, with neighbours about 5.4 units apart, so
    // rounding cannot merge two points.
    for (ZT_Point p : circle(65, 16, 16, 14)) points.push_back({int32_t(std::lround(p.x * 4)), int32_t(std::lround(p.y * 4)), 0});
#if KVRV_DEBUG_COUNTERS
    reset_debug_counters();
#endif
    recording_host r;
    r.polygon_2di(points);
    expect_triangulation("draw_2d_polytriangle", float_points(points), nullptr);
#if KVRV_DEBUG_COUNTERS
    EXPECT_EQ(debug_counter("heap_scratch"), 1u);
    // Dropping one point leaves 64, which must do without the heap: the counter stays at 1 from
    // the first call.
    points.pop_back();
    r.polygon_2di(points);
    EXPECT_EQ(debug_counter("heap_scratch"), 1u);
#endif
}

TEST(Polygons, TrianglesGoToTheirOwnKindWithThePointsAsGiven) {
    std::vector<ZT_Point> const triangle = {{1, 1, 0}, {9, 2, 0}, {3, 8, 0}};
    std::vector<ZT_DCI_Point> const integer = {{1, 1, 5}, {9, 2, 6}, {3, 8, 7}};
    ZT_RGB32 color{1, 1, 1, 1};
    // The float kinds pass a given colour with single set to true, the integer kinds with false.
    struct Case {
        char const* slot;
        bool single;
    } const cases[] = {{"draw_2d_colorized_polytriangle", true},
                       {"draw_dc_colorized_polytriangle", true},
                       {"draw_2di_colorized_polytriangle", false},
                       {"draw_dci_colorized_polytriangle", false}};
    for (int kind = 0; kind < 4; ++kind) {
        SCOPED_TRACE(cases[kind].slot);
        for (bool colored : {false, true}) {
            recording_host r;
            ZT_RGB32 const* given = colored ? &color : nullptr;
            switch (kind) {
            case 0: r.polygon_2d(triangle, given); break;
            case 1: r.polygon_dc(triangle, given); break;
            case 2: r.polygon_2di(integer, given); break;
            default: r.polygon_dci(integer, given); break;
            }
            ASSERT_EQ(calls.size(), 1u);
            std::string colorized = cases[kind].slot;
            // Cutting the name at "colorized_" turns draw_2d_colorized_polytriangle into
            // draw_2d_polytriangle.
            std::string flat = colorized.substr(0, colorized.find("colorized_")) + "polytriangle";
            EXPECT_EQ(calls[0].slot, colored ? colorized : flat);
            EXPECT_EQ(calls[0].count, 3);
            // Equal addresses prove that a triangle is passed straight through, neither reordered
            // nor converted, integer points included. The cast gives both arms of the conditional
            // a common pointer type.
            EXPECT_EQ(calls[0].points, kind < 2 ? static_cast<void const*>(triangle.data()) : integer.data());
            if (colored) {
                EXPECT_EQ(calls[0].colors, &color);
                EXPECT_EQ(calls[0].single, cases[kind].single);
            }
        }
    }
}

TEST(Polygons, FewerThanThreePointsDrawNothing) {
    for (size_t n : {0u, 1u, 2u}) {
        recording_host r;
        // Cleared after the host is built, so that only the polygon calls can leave entries.
        zorvav_clear_journal();
        // Parentheses make n copies of the point. For n = 0 the vector is empty and its data
        // pointer may be null, so the actions must not read through it.
        std::vector<ZT_Point> f(n, ZT_Point{1, 1, 0});
        std::vector<ZT_DCI_Point> i(n, ZT_DCI_Point{1, 1, 0});
        r.polygon_2d(f);
        r.polygon_dc(f);
        r.polygon_2di(i);
        r.polygon_dci(i);
        EXPECT_TRUE(calls.empty());
        EXPECT_TRUE(zorvav_journal().empty());
    }
}

TEST(Polygons, PatternsAboveSeventyFourGoToTheHostUnchanged) {
    // Two points are included on purpose: with this pattern they still reach the host routine,
    // although they draw nothing otherwise. The pattern therefore has to be tested before the
    // point count.
    for (size_t n : {2u, 3u, 4u, 70u}) {
        SCOPED_TRACE(n);
        recording_host r;
        // 75 is the first pattern value above the limit.
        r.host.face().pattern = 75;
        std::vector<ZT_Point> f = circle(int(n), 16, 16, 8);
        std::vector<ZT_DCI_Point> i(n, ZT_DCI_Point{3, 4, 5});
        ZT_RGB32 color{1, 2, 3, 4};
        zorvav_clear_journal();
        r.polygon_2d(f, &color);
        r.polygon_dc(f);
        r.polygon_2di(i, &color);
        r.polygon_dci(i);
        EXPECT_TRUE(calls.empty());
        // The addresses of points and colour must arrive as given, and a call without a colour
        // must arrive with a null pointer.
        struct Expected {
            char const* routine;
            void const* points;
            ZT_RGB32 const* color;
        } const expected[] = {{"ZD_Standard_Draw_2D_Polygon", f.data(), &color},
                              {"ZD_Standard_Draw_DC_Polygon", f.data(), nullptr},
                              {"ZD_Standard_Draw_2DI_Polygon", i.data(), &color},
                              {"ZD_Standard_Draw_DCI_Polygon", i.data(), nullptr}};
        for (Expected const& e : expected) {
            // Each of the four actions has its own host routine, so exactly one entry is expected
            // under each name.
            auto entries = journal_of(e.routine);
            ASSERT_EQ(entries.size(), 1u) << e.routine;
            EXPECT_EQ(entries[0].renderer, r.host.renderer);
            EXPECT_EQ(entries[0].rendition, r.host.rendition.body.get());
            EXPECT_EQ(entries[0].count, int32_t(n));
            EXPECT_EQ(entries[0].points, e.points);
            EXPECT_EQ(entries[0].colors, e.color);
        }
    }
}

TEST(Polygons, TheModulesOwnTrianglesFillThePolygon) {
    // Through the slots establish installed: the DC and DCI polygon actions fill the
    // rectangle's pixels (columns 2..5, rows 2..4 by the scan rule) and no other, as a strip
    // and as a triangulation.
    for (int kind : {1, 3}) {
        SCOPED_TRACE(kind);
        test_host host(A, 10, 8);
        host.color().color = ZT_RGB32::from_word(0xFF0000FFu);
        // The point (4, 5) lies in the middle of the top edge. In strip order the last triangle is
        // (2, 5), (6, 5), (4, 5), which has no area and must add no pixels.
        std::vector<ZT_Point> f = {{2, 2, 0}, {6, 2, 0}, {6, 5, 0}, {4, 5, 0}, {2, 5, 0}};
        std::vector<ZT_DCI_Point> i = {{2, 2, 0}, {6, 2, 0}, {6, 5, 0}, {4, 5, 0}, {2, 5, 0}};
        ZT_Actions& a = host.actions();
        if (kind == 1) a.draw_dc_polygon.function(host.renderer, host.rendition, 5, f.data(), nullptr);
        else a.draw_dci_polygon.function(host.renderer, host.rendition, 5, i.data(), nullptr);
        // The top line is row 7. The edges at x = 6 and y = 5 are not filled, so rectangles that
        // share an edge do not draw the same pixels twice.
        EXPECT_EQ(host.picture(),
                  "..........\n"
                  "..........\n"
                  "..........\n"
                  "..AAAA....\n"
                  "..AAAA....\n"
                  "..AAAA....\n"
                  "..........\n"
                  "..........\n");
    }
}

TEST(PolygonRank, ConvexOnlyWhenSimpleAndTurningOneWay) {
    // Looking at the turns alone is not enough. The star and the square traced twice always turn
    // the same way but go round two full times, so the total turning matters as well. Doubling
    // back has a zero cross product at (4, 0), just like a straight run, yet it reverses direction
    // and must not count as convex.
    struct Case {
        char const* what;
        // Repeated points and straight runs are allowed as long as a real area remains; points
        // that all lie on one line or coincide rank as general. A NaN makes every ordered
        // comparison false, so the ranking must not end in convex merely because no test for a
        // wrong turn succeeded.
        std::vector<ZT_Point> points;
        int32_t rank;
    } const cases[] = {
        {"square", {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}}, ZT_POLYGON_CONVEX},
        {"square, clockwise", {{0, 0, 0}, {0, 4, 0}, {4, 4, 0}, {4, 0, 0}}, ZT_POLYGON_CONVEX},
        {"triangle", {{0, 0, 0}, {4, 0, 0}, {1, 3, 0}}, ZT_POLYGON_CONVEX},
        {"a straight run and a repeated point", {{0, 0, 0}, {2, 0, 0}, {4, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}}, ZT_POLYGON_CONVEX},
        {"concave", {{0, 0, 0}, {4, 0, 0}, {2, 1, 0}, {4, 4, 0}, {0, 4, 0}}, ZT_POLYGON_GENERAL},
        {"bow tie", {{0, 0, 0}, {4, 4, 0}, {4, 0, 0}, {0, 4, 0}}, ZT_POLYGON_GENERAL},
        {"five-pointed star in one stroke", {{0, 10, 0}, {6, -8, 0}, {-9, 3, 0}, {9, 3, 0}, {-6, -8, 0}}, ZT_POLYGON_GENERAL},
        {"square twice round", {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, {0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}}, ZT_POLYGON_GENERAL},
        {"doubling back", {{0, 0, 0}, {4, 0, 0}, {2, 0, 0}, {2, 3, 0}}, ZT_POLYGON_GENERAL},
        {"all on a line", {{0, 0, 0}, {1, 1, 0}, {2, 2, 0}}, ZT_POLYGON_GENERAL},
        {"one point", {{1, 1, 0}, {1, 1, 0}, {1, 1, 0}}, ZT_POLYGON_GENERAL},
        {"not a number", {{0, 0, 0}, {4, 0, 0}, {NAN, 4, 0}, {0, 4, 0}}, ZT_POLYGON_GENERAL},
        {"two points", {{0, 0, 0}, {4, 0, 0}}, ZT_POLYGON_GENERAL},
    };
    for (Case const& c : cases) {
        // The case's description is added to the message, since the ranks alone would not tell
        // which polygon failed.
        EXPECT_EQ(ZD_Rank_Polygon(int32_t(c.points.size()), c.points.data()).rank, c.rank) << c.what;
    }
}
