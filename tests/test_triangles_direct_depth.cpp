// Direct-colour strips through the depth buffer: the depth rule, span depths, the depth offset
// and its clamp, the hidden-surface hand-over, near-flat triangles and patterns with depth.
#include <gtest/gtest.h>

#include <random>

#include "raster/debug_counters.h"
#include "raster/triangle_kernel.h"
#include "support/test_host.h"
#include "support/triangle_helpers.h"
#include "triangles_direct/triangles_direct.h"

namespace {

ZT_RGB32 rgb(uint32_t word) { return ZT_RGB32::from_word(word); }
ZT_RGB32 bytes(uint8_t b2, uint8_t b1, uint8_t b0, uint8_t b3 = 255) { return ZT_RGB32{b0, b1, b2, b3}; }

// A case-C host with the depth test on and the depth buffer cleared to far.
struct depth_host : test_host {
    explicit depth_host(int32_t width = 8, int32_t height = 8, ZT_Int_XY origin = {0, 0})
        : test_host(C, width, height, origin) {
        clip().hidden_surface = 1;
        fill_depths(0xFFFF);
    }
};

void colorized(test_host& host, std::vector<ZT_DCI_Point> const& points, std::vector<ZT_RGB32> const& colors,
               bool single = true) {
    draw_dci_colorized_polytriangle_direct_depth(host.renderer, host.rendition, int32_t(points.size()), points.data(),
                                                 colors.data(), single);
}

void gouraud(test_host& host, std::vector<ZT_DCI_Point> const& points, std::vector<ZT_RGB32> const& colors) {
    draw_dci_gouraud_polytriangle_direct_depth(host.renderer, host.rendition, int32_t(points.size()), points.data(),
                                               colors.data());
}

// The depths of device row y, columns 0 .. n - 1.
std::vector<int> depth_row(test_host const& host, int32_t y, int32_t n) {
    std::vector<int> out;
    for (int32_t x = 0; x < n; ++x) out.push_back(host.depth(x, y));
    return out;
}

using strip_action = void (*)(test_host&, std::vector<ZT_DCI_Point> const&, std::vector<ZT_RGB32> const&);

void colorized_strip(test_host& h, std::vector<ZT_DCI_Point> const& p, std::vector<ZT_RGB32> const& c) { colorized(h, p, c, false); }

struct family {
    char const* name;
    strip_action depth;
    strip_action no_depth;
} const families[] = {
    {"colorized", colorized_strip,
     [](test_host& h, std::vector<ZT_DCI_Point> const& p, std::vector<ZT_RGB32> const& c) {
         draw_dci_colorized_polytriangle_direct(h.renderer, h.rendition, int32_t(p.size()), p.data(), c.data(), false);
     }},
    {"gouraud", gouraud,
     [](test_host& h, std::vector<ZT_DCI_Point> const& p, std::vector<ZT_RGB32> const& c) {
         draw_dci_gouraud_polytriangle_direct(h.renderer, h.rendition, int32_t(p.size()), p.data(), c.data());
     }},
};

// A random strip inside a width by height window, with random depths and colours.
void random_strip(std::mt19937& random, int32_t width, int32_t height, int n, std::vector<ZT_DCI_Point>& points,
                  std::vector<ZT_RGB32>& colors) {
    points.clear();
    colors.clear();
    for (int i = 0; i < n; ++i) {
        points.push_back({int32_t(random() % width), int32_t(random() % height), int32_t(random() % 65536)});
        colors.push_back(rgb(uint32_t(random())));
    }
}

}  // namespace

TEST(DepthStrip, SpanDepthsRunFromTheLeftEdgeTowardTheRight) {
    // Flat top: row 0 is the span [0, 4) from z 0 (long edge) to z 100 (short edge); the step
    // divides by the width, so the last pixel stays a step short of 100.
    depth_host host;
    colorized(host, {{0, 0, 0}, {4, 0, 100}, {0, 4, 0}}, {rgb(0x80102030)});
    EXPECT_EQ(depth_row(host, 0, 5), (std::vector<int>{0, 25, 50, 75, 0xFFFF}));
    EXPECT_EQ(host.pixel(3, 0), 0x80102030u);  // the colorized word whole

    // Three pixels between 10 and 13, and four from 100 down to 0.
    depth_host more;
    colorized(more, {{0, 0, 10}, {3, 0, 13}, {0, 3, 10}}, {rgb(0xFF000001)});
    EXPECT_EQ(depth_row(more, 0, 3), (std::vector<int>{10, 11, 12}));
    depth_host down;
    colorized(down, {{0, 0, 100}, {4, 0, 0}, {0, 4, 100}}, {rgb(0xFF000001)});
    EXPECT_EQ(depth_row(down, 0, 4), (std::vector<int>{100, 75, 50, 25}));
}

TEST(DepthStrip, SolidTwoPixelSpansAverageTheEdgeAccumulators) {
    // Row 2 of this triangle is the two-pixel span [1, 3); its second pixel takes depth 49 on
    // a solid face (the halved edge accumulators) and 50 on a patterned one (the general rule
    // from the edges' integer depths).
    std::vector<ZT_DCI_Point> points{{0, 1, 49}, {3, 1, 40}, {2, 3, 54}};
    for (bool patterned : {false, true}) {
        SCOPED_TRACE(patterned);
        depth_host host;
        if (patterned) {
            set_user_pattern(host, {0x00}, 8, 1, 1);
            host.face().pattern = 74;
        }
        colorized(host, points, {rgb(0xFF000001)});
        EXPECT_EQ(host.depth(2, 2), patterned ? 50 : 49);
    }
    // Each accumulator is halved before the sum: (L >>> 1) + (R >>> 1) gives 31302 at pixel
    // (1, 1) of this triangle, where the halved sum (L + R) >>> 1 would give 31303.
    depth_host host;
    colorized(host, {{0, 0, 5199}, {2, 0, 59545}, {0, 20, 10982}}, {rgb(0xFF000001)});
    EXPECT_EQ(host.depth(1, 1), 31302);
    // The halving rule on its own.
    depth_test_16::edge l{{10 * 0x8000 + 0x4000, 0}}, r{{13 * 0x8000 + 0x4000, 0}};
    EXPECT_EQ(depth_test_16::first(l).depth(), 10);
    EXPECT_EQ(depth_test_16::second(l, r).depth(), 12);
}

TEST(DepthStrip, EqualDepthPassesAndFailingPixelsChangeNeitherBuffer) {
    for (auto const& f : families) {
        SCOPED_TRACE(f.name);
        depth_host host;
        std::vector<ZT_DCI_Point> square{{0, 0, 500}, {8, 0, 500}, {0, 8, 500}, {8, 8, 500}};
        // A nearer pixel and a farther one already in the buffers.
        host.set_depth(2, 2, 499);
        host.set_pixel(2, 2, 0x12345678);
        host.set_depth(5, 5, 501);
        f.depth(host, square, {rgb(0xFF0000AA), rgb(0xFF0000AA), rgb(0xFF0000AA), rgb(0xFF0000AA)});
        EXPECT_EQ(host.pixel(2, 2), 0x12345678u);
        EXPECT_EQ(host.depth(2, 2), 499);
        EXPECT_EQ(host.pixel(5, 5), 0xFF0000AAu);
        EXPECT_EQ(host.depth(5, 5), 500);
        // The same strip again in another colour: every pixel passes (equal) but (2, 2).
        f.depth(host, square, {rgb(0xFF0000BB), rgb(0xFF0000BB), rgb(0xFF0000BB), rgb(0xFF0000BB)});
        for (int32_t y = 0; y < 8; ++y)
            for (int32_t x = 0; x < 8; ++x) {
                if (x == 2 && y == 2) continue;
                ASSERT_EQ(host.pixel(x, y), 0xFF0000BBu) << x << ", " << y;
                ASSERT_EQ(host.depth(x, y), 500) << x << ", " << y;
            }
        EXPECT_EQ(host.pixel(2, 2), 0x12345678u);
    }
}

TEST(DepthStrip, TheDepthOffsetShiftsEveryDepthAndIsClampedToTheDepthRange) {
    std::vector<ZT_DCI_Point> strip{{0, 0, 1000}, {7, 1, 3000}, {1, 7, 2000}, {7, 7, 5000}};
    std::vector<ZT_RGB32> colors{rgb(0xFF000001), rgb(0xFF000002), rgb(0xFF000003), rgb(0xFF000004)};
    for (auto const& f : families) {
        SCOPED_TRACE(f.name);
        depth_host plain, shifted;
        shifted.face().depth_offset = 123;
        f.depth(plain, strip, colors);
        f.depth(shifted, strip, colors);
        EXPECT_EQ(plain.color_snapshot(), shifted.color_snapshot());
        for (int32_t y = 0; y < 8; ++y)
            for (int32_t x = 0; x < 8; ++x)
                if (plain.depth(x, y) != 0xFFFF) {
                    ASSERT_EQ(shifted.depth(x, y), plain.depth(x, y) + 123);
                }
    }
    // Vertex depths beyond the range stay at its ends instead of wrapping: a strip pushed far
    // behind 65535 lies at 65535 and still passes a cleared buffer (equal); one pushed in front
    // of 0 lies at 0 and wins over anything.
    struct Case {
        int32_t z, offset;
        int expected;
    } cases[] = {{65000, 1000, 65535}, {65535, 1, 65535}, {100, -200, 0}, {0, INT32_MIN, 0}, {INT32_MAX, INT32_MAX, 65535}};
    for (auto const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.z << " + " << c.offset);
        depth_host host;
        host.face().depth_offset = c.offset;
        colorized(host, {{0, 0, c.z}, {8, 0, c.z}, {0, 8, c.z}}, {rgb(0xFF00FF00)});
        EXPECT_EQ(host.depth(0, 0), c.expected);
        EXPECT_EQ(host.depth(3, 3), c.expected);
        EXPECT_EQ(host.pixel(3, 3), 0xFF00FF00u);
    }
}

// In a long strip each triangle takes the near-flat test of its own three colours: the strip
// draws what its triangles draw one by one, and counts the triangles the rule makes flat. The
// colours lie 0, 3 or 6 apart, so that every pattern of close and distant pairs occurs.
TEST(DepthStrip, GouraudNearFlatOfEveryTriangleOfALongStrip) {
    std::mt19937 random(215);
    for (int trial = 0; trial < 40; ++trial) {
        SCOPED_TRACE(trial);
        int const count = 3 + trial % 14;
        std::vector<ZT_DCI_Point> points;
        std::vector<ZT_RGB32> colors;
        for (int i = 0; i < count; ++i) {
            points.push_back({int32_t(random() % 17), int32_t(random() % 13), int32_t(random() % 65536)});
            uint8_t const level = uint8_t(100 + 3 * (random() % 3));
            colors.push_back(bytes(level, uint8_t(50 + level % 2), 20, uint8_t(random())));
        }
        unsigned flat = 0;
        for (int i = 0; i + 2 < count; ++i)
            flat += near_flat<near_flat_rule::pairwise>(colors[i], colors[i + 1], colors[i + 2]);
        depth_host strip(17, 13), one_by_one(17, 13);
        reset_debug_counters();
        gouraud(strip, points, colors);
        EXPECT_EQ(debug_counter("near_flat"), flat);
        for (int i = 0; i + 2 < count; ++i)
            gouraud(one_by_one, {points[i], points[i + 1], points[i + 2]}, {colors[i], colors[i + 1], colors[i + 2]});
        EXPECT_EQ(strip.color_snapshot(), one_by_one.color_snapshot());
        EXPECT_EQ(strip.depth_snapshot(), one_by_one.depth_snapshot());
    }
}

TEST(DepthStrip, HiddenSurfaceOffEqualsTheNoDepthTwinAndLeavesDepthAlone) {
    std::mt19937 random(104);
    for (auto const& f : families) {
        for (int trial = 0; trial < 30; ++trial) {
            SCOPED_TRACE(testing::Message() << f.name << " " << trial);
            std::vector<ZT_DCI_Point> points;
            std::vector<ZT_RGB32> colors;
            random_strip(random, 12, 10, 3 + trial % 6, points, colors);
            test_host with(C, 12, 10), without(A, 12, 10);
            with.fill_depths(0x1234);
            with.face().pattern = trial % 4 == 0 ? 9 : 64;
            without.face().pattern = with.face().pattern;
            auto depths = with.depth_snapshot();
            f.depth(with, points, colors);
            f.no_depth(without, points, colors);
            EXPECT_EQ(with.color_snapshot(), without.color_snapshot());
            EXPECT_EQ(with.depth_snapshot(), depths);
        }
    }
}

TEST(DepthStrip, GouraudNearFlatComparesNeighbouringColoursPairwise) {
    struct Case {
        char const* name;
        ZT_RGB32 c0, c1, c2;
        bool flat;
    } cases[] = {
        {"each neighbour within 3, third 6 from the first", bytes(10, 10, 10, 9), bytes(13, 13, 13), bytes(16, 16, 16), true},
        {"second and third 6 apart", bytes(10, 10, 10, 9), bytes(13, 13, 13), bytes(7, 7, 7), false},
        {"first and second 4 apart", bytes(10, 10, 10, 9), bytes(14, 10, 10), bytes(12, 10, 10), false},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        depth_host host(9, 9);
        reset_debug_counters();
        gouraud(host, {{0, 8, 40}, {8, 0, 40}, {0, 0, 40}}, {c.c0, c.c1, c.c2});
        EXPECT_EQ(debug_counter("near_flat"), c.flat ? 1u : 0u);
        bool all_first = true;
        for (int32_t y = 0; y < 8; ++y)
            for (int32_t x = 0; x < 8 - y; ++x) {
                all_first &= host.pixel(x, y) == c.c0.word();
                ASSERT_EQ(host.depth(x, y), 40);
            }
        EXPECT_EQ(all_first, c.flat);  // byte 3 of the first colour only when drawn flat
    }
}

TEST(DepthStrip, PatternPixelsTestDepthFirstAndTransparentBitsWriteNoDepth) {
    // Pattern 0 is all set: with opaque every pixel that passes takes the contrast colour and
    // its depth; without opaque it draws nothing at all (an early exit), so use a user bitmap
    // with alternate columns set to see the transparent bits beside the drawn ones.
    for (bool opaque : {false, true}) {
        SCOPED_TRACE(opaque);
        depth_host host;
        set_user_pattern(host, {0x55}, 8, 1, 1);  // columns 0, 2, 4, 6 set
        host.face().pattern = 74;
        host.mode().pattern_flags = opaque ? ZT_PATTERN_OPAQUE : 0;
        host.color().contrast_color = rgb(0x77665544);
        host.set_depth(1, 1, 10);  // nearer: fails whatever the bit
        host.set_pixel(1, 1, 0xDEADBEEF);
        gouraud(host, {{0, 0, 300}, {8, 0, 300}, {0, 8, 300}, {8, 8, 300}},
                {bytes(9, 9, 9), bytes(200, 9, 9), bytes(9, 9, 9), bytes(200, 9, 9)});
        for (int32_t x = 0; x < 8; ++x) {
            bool set = x % 2 == 0;
            EXPECT_EQ(host.depth(x, 3), set && !opaque ? 0xFFFF : 300) << x;
            if (set) {
                EXPECT_EQ(host.pixel(x, 3), opaque ? 0x77665544u : 0u) << x;
            } else {
                EXPECT_EQ(host.pixel(x, 3) >> 24, 255u) << x;
            }
        }
        EXPECT_EQ(host.depth(1, 1), 10);
        EXPECT_EQ(host.pixel(1, 1), 0xDEADBEEFu);
    }
}

TEST(DepthStrip, RoutingAndMissingBuffers) {
    std::vector<ZT_DCI_Point> points{{0, 0, 0}, {4, 0, 0}, {0, 4, 0}};
    std::vector<ZT_RGB32> colors{rgb(1), rgb(2), rgb(3)};
    // Pattern 75 goes to the host before the hidden-surface test.
    depth_host host;
    host.face().pattern = 75;
    host.clip().hidden_surface = 0;
    zorvav_clear_journal();
    colorized(host, points, colors);
    gouraud(host, points, colors);
    auto journal = zorvav_journal();
    ASSERT_EQ(journal.size(), 2u);
    EXPECT_EQ(journal[0].action, "ZD_Standard_Draw_DCI_Colorized_Polytriangle");
    EXPECT_EQ(journal[1].action, "ZD_Standard_Draw_DCI_Gouraud_Polytriangle");
    EXPECT_EQ(journal[1].points, points.data());
    EXPECT_EQ(journal[1].colors, colors.data());

    test_host without(C, 5, 5, {0, 0}, false);
    without.fail_image_callback = true;
    without.establish();
    without.clip().hidden_surface = 1;
    colorized(without, points, colors);
    gouraud(without, points, colors);
    EXPECT_EQ(zorvav_journal().size(), 2u);
}

TEST(DepthStripSafety, HostilePointsAndDepthsNeverWriteOutsideTheBuffers) {
    std::mt19937 random(1040);
    int32_t const extremes[] = {INT32_MIN, -70000, -1, 0, 7, 8, 65535, 65536, 70000, INT32_MAX};
    auto coordinate = [&]() -> int32_t {
        return random() % 2 ? extremes[random() % std::size(extremes)] : int32_t(random() % 30) - 10;
    };
    depth_host host(8, 8, {-3, 4});
    for (int trial = 0; trial < 3000; ++trial) {
        std::vector<ZT_DCI_Point> points;
        std::vector<ZT_RGB32> colors;
        for (int i = 0; i < 5; ++i) {
            points.push_back({coordinate(), coordinate(), coordinate()});
            colors.push_back(rgb(uint32_t(random())));
        }
        host.face().depth_offset = coordinate();
        host.face().pattern = trial % 3 == 0 ? 5 : 64;
        colorized(host, points, colors);
        gouraud(host, points, colors);
    }
    SUCCEED() << "no access outside the guarded buffers";
}
