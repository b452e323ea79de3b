// Mapped strips through the 16-bit depth buffer: span depths, the test and its writes, the
// depth offset, for every strip family.
#include <gtest/gtest.h>

#include "support/mapped_helpers.h"

namespace {

// The depths of device row 0, columns 0 to n - 1.
std::vector<uint16_t> row_depths(test_host const& host, int32_t n) {
    std::vector<uint16_t> d;
    for (int32_t x = 0; x < n; ++x) d.push_back(host.depth(x, 0));
    return d;
}

}  // namespace

TEST(MappedDepth, SpanDepthsStepFromTheEdgesIntegerDepths) {
    // Flat-topped triangles: row 0 runs from the top vertex's depth (left) toward the middle
    // vertex's (right). Spans of three or more pixels step (right - left) / n; a solid span of
    // two pixels takes the halves of both edges' accumulators at its second pixel.
    struct Case {
        char const* name;
        int32_t width, z_left, z_right;
        std::vector<uint16_t> depths;
    } const cases[] = {
        {"4 pixels, 0 to 100", 4, 0, 100, {0, 25, 50, 75}},
        {"3 pixels, 10 to 13", 3, 10, 13, {10, 11, 12}},
        {"4 pixels, 100 down to 0", 4, 100, 0, {100, 75, 50, 25}},
        {"2 pixels, 10 and 13", 2, 10, 13, {10, 12}},
        {"1 pixel", 1, 65535, 0, {65535}},
    };
    for (family f : families) {
        for (auto const& c : cases) {
            SCOPED_TRACE(testing::Message() << name_of(f) << ": " << c.name);
            mapped_host host(true, 6, 3);
            host.color().color_index = 9;
            draw(host, f, {{0, 0, c.z_left}, {c.width, 0, c.z_right}, {0, 2, c.z_left}}, shaded_colors(3));
            EXPECT_EQ(row_depths(host, c.width), c.depths);
            EXPECT_NE(host.index(0, 0), 0);
        }
    }
}

TEST(MappedDepth, EqualDepthPassesAndNearerStoredDepthKeepsBothBuffers) {
    std::vector<ZT_DCI_Point> p{{0, 0, 300}, {8, 0, 300}, {0, 8, 300}, {8, 8, 300}};
    for (family f : families) {
        SCOPED_TRACE(name_of(f));
        mapped_host host(true, 8, 8);
        host.color().color_index = 5;
        draw(host, f, p, shaded_colors(4));
        auto depths = host.depth_snapshot();
        // The same strip again, in other colours: every pixel passes and takes them.
        host.color().color_index = 6;
        host.fill_indices(0);
        draw(host, f, p, {bytes(1, 2, 3), bytes(1, 2, 3), bytes(1, 2, 3), bytes(1, 2, 3)});
        EXPECT_EQ(host.depth_snapshot(), depths);
        EXPECT_EQ(index_coverage(host).find('.'), std::string::npos);
        // Behind a nearer pixel nothing is written.
        host.set_depth(3, 3, 299);
        host.set_index(3, 3, 77);
        draw(host, f, p, shaded_colors(4));
        EXPECT_EQ(host.index(3, 3), 77);
        EXPECT_EQ(host.depth(3, 3), 299);
    }
}

TEST(MappedDepth, TheFaceDepthOffsetMovesTheWholeStrip) {
    std::vector<ZT_DCI_Point> p{{0, 0, 100}, {6, 0, 100}, {0, 6, 100}, {6, 6, 100}};
    struct Case {
        int32_t offset;
        bool wins;
    } const cases[] = {{1, false}, {-1, true}, {0, true}};
    for (family f : families) {
        for (auto const& c : cases) {
            SCOPED_TRACE(testing::Message() << name_of(f) << " offset " << c.offset);
            mapped_host host(true, 6, 6);
            host.fill_depths(100);
            host.fill_indices(3);
            host.face().depth_offset = c.offset;
            host.color().color_index = 9;
            draw(host, f, p, shaded_colors(4));
            EXPECT_EQ(host.index(2, 2) != 3, c.wins);
            EXPECT_EQ(host.depth(2, 2), c.wins ? 100 + c.offset : 100);
        }
    }
}
