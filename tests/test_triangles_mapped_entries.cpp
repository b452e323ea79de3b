// The mapped DC entries: rounding into scratch arrays, what they hand on, and the
// hidden-surface hand-over of the depth entries.
#include <gtest/gtest.h>

#include <cmath>

#include "raster/debug_counters.h"
#include "support/mapped_helpers.h"

namespace {

// Draws float points through the DC entry of a family and case.
void draw_dc(mapped_host& h, family f, std::vector<ZT_Point> const& p, std::vector<ZT_RGB32> const& c) {
    int32_t n = int32_t(p.size());
    // The host's own depth setting picks the entry, so a test switches between the depth and plain
    // variants through the constructor alone. The flat family never reads c.
    bool d = h.with_depth();
    switch (f) {
    case family::flat:
        (d ? draw_dc_polytriangle_mapped_depth : draw_dc_polytriangle_mapped)(h.renderer, h.rendition, n, p.data());
        break;
    case family::colorized:
        (d ? draw_dc_colorized_polytriangle_mapped_depth : draw_dc_colorized_polytriangle_mapped)(
            h.renderer, h.rendition, n, p.data(), c.data(), false);
        break;
    case family::gouraud:
        (d ? draw_dc_gouraud_polytriangle_mapped_depth : draw_dc_gouraud_polytriangle_mapped)(h.renderer, h.rendition,
                                                                                               n, p.data(), c.data());
        break;
    }
}

}  // namespace

TEST(MappedDcEntries, RoundFloatPointsHalvesUpAsTheirDciTwinsWouldBeGiven) {
    // Halves go up, not away from zero: -0.5 gives 0 and -1.5 gives -1. The last value guards
    // against adding 0.5 in single precision, where 0.49999997f + 0.5f already rounds to 1.0 and
    // its floor would be 1 instead of 0.
    struct Case {
        float f;
        int32_t i;
    } const values[] = {{0.49f, 0}, {0.5f, 1}, {-0.5f, 0}, {-0.51f, -1}, {1.5f, 2}, {-1.5f, -1}, {0.49999997f, 0}};
    for (bool depth : {false, true}) {
        for (family f : families) {
            for (auto const& v : values) {
                SCOPED_TRACE(testing::Message() << name_of(f) << " depth " << depth << " " << v.f);
                // Both hosts are built alike, so the snapshots can differ only through the
                // vertices each entry ends up with.
                mapped_host dc(depth, 12, 12, {6, 6, 6}, 16, {-4, -4}), dci(depth, 12, 12, {6, 6, 6}, 16, {-4, -4});
                // z is rounded as well, 7.5 to 8, which shows only in the depth snapshots.
                std::vector<ZT_Point> floats{{v.f, v.f, 7.5f}, {7.0f, 0.5f, 7.5f}, {v.f, 6.0f, 7.5f}};
                std::vector<ZT_DCI_Point> ints{{v.i, v.i, 8}, {7, 1, 8}, {v.i, 6, 8}};
                draw_dc(dc, f, floats, shaded_colors(3));
                draw(dci, f, ints, shaded_colors(3));
                EXPECT_EQ(dc.color_snapshot(), dci.color_snapshot());
                if (depth) {
                    EXPECT_EQ(dc.depth_snapshot(), dci.depth_snapshot());
                }
            }
        }
    }
}

TEST(MappedDcEntries, MoreThan64PointsTakeAHeapArray) {
    // The two counts sit on either side of the limit: 64 points must still fit the fixed array, 65
    // must not.
    for (int32_t count : {64, 65}) {
        for (bool depth : {false, true}) {
            SCOPED_TRACE(testing::Message() << count << " points, depth " << depth);
            std::vector<ZT_Point> floats;
            std::vector<ZT_DCI_Point> ints;
            for (int32_t i = 0; i < count; ++i) {
                // A zig-zag between x = 0 and 30 that descends half a pixel per pair: points 2 and
                // 3 have y = 0.5, which rounds to 1, and point 64 has y = 16, well inside the 34
                // rows.
                floats.push_back({float(i % 2 ? 30 : 0), float(i / 2) * 0.5f, 3});
                ints.push_back(ZT_DCI_Point{i % 2 ? 30 : 0, int32_t(std::floor(float(i / 2) * 0.5f + 0.5f)), 3});
            }
            mapped_host dc(depth, 32, 34), dci(depth, 32, 34);
            // Reset here and read before the integer strip is drawn, so the counter covers the
            // float call alone.
            reset_debug_counters();
            draw_dc(dc, family::gouraud, floats, shaded_colors(size_t(count)));
            EXPECT_EQ(debug_counter("heap_scratch"), count > 64 ? 1u : 0u);
            draw(dci, family::gouraud, ints, shaded_colors(size_t(count)));
            EXPECT_EQ(dc.color_snapshot(), dci.color_snapshot());
        }
    }
}

TEST(MappedDcEntries, HiddenSurfaceOffDrawsWithoutTouchingTheDepthBuffer) {
    std::vector<ZT_Point> p{{0.4f, 0.6f, 7}, {7.5f, 0, 7}, {0, 7.2f, 7}, {7.5f, 7.5f, 7}};
    for (family f : families) {
        SCOPED_TRACE(name_of(f));
        mapped_host with(true, 8, 8), without(false, 8, 8);
        with.clip().hidden_surface = 0;
        // Depth 3 is nearer than the strip's 7, so a depth test left on would reject every pixel
        // and the colours would differ from the plain host's.
        with.fill_depths(0x0003);
        draw_dc(with, f, p, shaded_colors(4));
        draw_dc(without, f, p, shaded_colors(4));
        EXPECT_EQ(with.color_snapshot(), without.color_snapshot());
        EXPECT_EQ(with.depth_snapshot(), std::vector<uint16_t>(64, 0x0003));
    }
}

TEST(MappedDcEntries, FewerThanThreePointsDrawAndCallNothing) {
    for (bool depth : {false, true}) {
        for (family f : families) {
            SCOPED_TRACE(testing::Message() << name_of(f) << " depth " << depth);
            mapped_host host(depth, 6, 6);
            // Both points lie inside the 6 x 6 window, so anything drawn for them would show in
            // the coverage.
            std::vector<ZT_Point> p{{0, 0, 0}, {5, 0, 0}};
            zorvav_clear_journal();
            draw_dc(host, f, p, shaded_colors(2));
            draw(host, f, {{0, 0, 0}, {5, 0, 0}}, shaded_colors(2));
            EXPECT_TRUE(zorvav_journal().empty());
            EXPECT_EQ(index_coverage(host), "......\n......\n......\n......\n......\n......\n");
        }
    }
}
