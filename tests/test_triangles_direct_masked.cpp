// Direct strips through the clip mask: the choice of the masked twin, masked output against
// unmasked output, depth with the mask, and the masked span fill.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "raster/debug_counters.h"
#include "support/clip_regions.h"
#include "support/test_host.h"
#include "support/triangle_helpers.h"
#include "triangles_direct/masked_direct.h"
#include "triangles_direct/triangles_direct.h"

namespace {

ZT_RGB32 rgb(uint32_t word) { return ZT_RGB32::from_word(word); }
ZT_RGB32 bytes(uint8_t b2, uint8_t b1, uint8_t b0, uint8_t b3 = 255) { return ZT_RGB32{b0, b1, b2, b3}; }

using strip_call = std::function<void(test_host&, std::vector<ZT_DCI_Point> const&, std::vector<ZT_RGB32> const&)>;

// The four unmasked DCI strips, each of which hands a masked rendition to its twin.
struct family {
    char const* name;
    action_case which;
    bool interpolating;  // masked twin without the short path for two-pixel solid spans
    strip_call draw;
};

std::vector<family> const families{
    {"colorized", A, false,
     [](test_host& h, auto const& p, auto const& c) {
         draw_dci_colorized_polytriangle_direct(h.renderer, h.rendition, int32_t(p.size()), p.data(), c.data(), false);
     }},
    {"gouraud", A, true,
     [](test_host& h, auto const& p, auto const& c) {
         draw_dci_gouraud_polytriangle_direct(h.renderer, h.rendition, int32_t(p.size()), p.data(), c.data());
     }},
    {"colorized depth", C, true,
     [](test_host& h, auto const& p, auto const& c) {
         draw_dci_colorized_polytriangle_direct_depth(h.renderer, h.rendition, int32_t(p.size()), p.data(), c.data(), false);
     }},
    {"gouraud depth", C, true,
     [](test_host& h, auto const& p, auto const& c) {
         draw_dci_gouraud_polytriangle_direct_depth(h.renderer, h.rendition, int32_t(p.size()), p.data(), c.data());
     }},
};

constexpr int32_t width = 24, height = 16;
std::vector<region_rectangle> const region{{2, 1, 11, 9}, {13, 4, 22, 15}, {0, 12, 6, 16}};

void prepare(test_host& host) {
    host.clip().hidden_surface = 1;
    if (host.renderer->depth_image) host.fill_depths(0xFFFF);
    host.fill_pixels(0x01010101);
}

void random_strip(std::mt19937& random, std::vector<ZT_DCI_Point>& points, std::vector<ZT_RGB32>& colors) {
    points.clear();
    colors.clear();
    int n = 3 + int(random() % 6);
    for (int i = 0; i < n; ++i) {
        points.push_back({int32_t(random() % width), int32_t(random() % height), int32_t(random() % 4000)});
        colors.push_back(rgb(uint32_t(random())));
    }
}

}  // namespace

TEST(MaskedStrip, EqualsTheUnmaskedStripWhereTheMaskIsClearAndLeavesTheRestAlone) {
    // Where the mask is clear a masked twin draws what its twin draws. The interpolating twins
    // take every span by the general rule, as the unmasked twins do on a patterned face, so
    // their solid output is compared with the unmasked output through an all-clear bitmap.
    std::mt19937 random(108);
    for (auto const& f : families) {
        for (int trial = 0; trial < 60; ++trial) {
            SCOPED_TRACE(testing::Message() << f.name << " " << trial);
            std::vector<ZT_DCI_Point> points;
            std::vector<ZT_RGB32> colors;
            random_strip(random, points, colors);
            bool patterned = trial % 3 == 0;
            test_host masked(f.which, width, height), plain(f.which, width, height);
            clip_to_region(masked, region);
            prepare(masked);
            prepare(plain);
            if (patterned) {
                for (test_host* h : {&masked, &plain}) {
                    h->face().pattern = 21;
                    h->mode().pattern_flags = trial % 2 ? ZT_PATTERN_OPAQUE : 0;
                    h->color().contrast_color = rgb(0x7F00FF7F);
                }
            } else if (f.interpolating) {
                set_user_pattern(plain, {0x00}, 8, 1, 1);
                plain.face().pattern = 74;
            }
            reset_debug_counters();
            f.draw(masked, points, colors);
            EXPECT_GE(debug_counter("mask_twin"), 1u);
            f.draw(plain, points, colors);
            for (int32_t y = 0; y < height; ++y)
                for (int32_t x = 0; x < width; ++x) {
                    bool out = masked_out(masked, x, y);
                    ASSERT_EQ(masked.pixel(x, y), out ? 0x01010101u : plain.pixel(x, y)) << x << ", " << y;
                    if (masked.renderer->depth_image) {
                        ASSERT_EQ(masked.depth(x, y), out ? 0xFFFF : plain.depth(x, y)) << x << ", " << y;
                    }
                }
        }
    }
}

TEST(MaskedStrip, TwoPixelSolidSpansOfTheInterpolatingTwinsTakeTheGeneralRule) {
    // The spans [1, 3) of row 2 of these triangles (found by the rules): the unmasked solid
    // twin averages the edge accumulators at the second pixel, the masked twin does not.
    std::vector<ZT_DCI_Point> shade_points{{0, 1, 0}, {3, 0, 0}, {2, 4, 0}};
    std::vector<ZT_RGB32> shade_colors{bytes(0, 0, 0), bytes(38, 0, 0), bytes(11, 0, 0)};
    std::vector<ZT_DCI_Point> depth_points{{0, 1, 49}, {3, 1, 40}, {2, 3, 54}};
    for (bool with_mask : {false, true}) {
        SCOPED_TRACE(with_mask);
        test_host a(A, width, height), c(C, width, height);
        if (with_mask) {
            clip_to_region(a, {{0, 0, 24, 16}});
            clip_to_region(c, {{0, 0, 24, 16}});
        }
        prepare(a);
        prepare(c);
        families[1].draw(a, shade_points, shade_colors);
        EXPECT_EQ(a.pixel(2, 2), with_mask ? 0xFF0F0000u : 0xFF0E0000u);
        families[2].draw(c, depth_points, {rgb(0xFF000001)});
        EXPECT_EQ(c.depth(2, 2), with_mask ? 50 : 49);
    }
}

TEST(MaskedStrip, TheTwinIsChosenOnlyWhenTheRenditionHasAMask) {
    std::vector<ZT_DCI_Point> points{{0, 0, 10}, {20, 0, 10}, {0, 14, 10}};
    std::vector<ZT_RGB32> colors{rgb(0xFF102030), rgb(0xFF405060), rgb(0xFF708090)};
    for (auto const& f : families) {
        SCOPED_TRACE(f.name);
        struct Case {
            char const* name;
            bool use_mask, region;
            uint64_t twins;
        } cases[] = {{"region and cache", true, true, 1}, {"no region", true, false, 0}, {"Use Mask off", false, true, 0}};
        for (auto const& c : cases) {
            SCOPED_TRACE(c.name);
            test_host host(f.which, width, height);
            if (c.use_mask) clip_to_region(host, region);
            if (!c.use_mask && c.region) {
                auto* data = new ZT_Contour_Set_Data;
                data->contours.push_back({{{2, 1, 0}, {11, 1, 0}, {11, 9, 0}, {2, 9, 0}}});
                host.clip().clip_region.reset(data);
            }
            if (!c.region) host.clip().clip_region.reset();
            prepare(host);
            reset_debug_counters();
            f.draw(host, points, colors);
            EXPECT_EQ(debug_counter("mask_twin"), c.twins);
        }
        // An undrawable pattern goes to the host even when a mask exists.
        test_host host(f.which, width, height);
        clip_to_region(host, region);
        prepare(host);
        host.face().pattern = 75;
        reset_debug_counters();
        zorvav_clear_journal();
        f.draw(host, points, colors);
        EXPECT_EQ(debug_counter("mask_twin"), 0u);
        EXPECT_EQ(zorvav_journal().size(), 1u);
    }
}

TEST(MaskedStrip, DepthAndMask) {
    // A triangle wholly outside the region changes neither buffer; a pixel that passes the
    // depth test where its mask bit is set keeps its old depth.
    test_host host(C, width, height);
    clip_to_region(host, {{12, 0, 24, 16}});
    prepare(host);
    auto colors = std::vector<ZT_RGB32>{rgb(0xFF00FF00)};
    families[2].draw(host, {{0, 0, 5}, {11, 0, 5}, {0, 15, 5}}, colors);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            ASSERT_EQ(host.pixel(x, y), 0x01010101u);
            ASSERT_EQ(host.depth(x, y), 0xFFFF);
        }
    families[2].draw(host, {{0, 0, 5}, {24, 0, 5}, {0, 16, 5}}, colors);
    EXPECT_EQ(host.depth(3, 3), 0xFFFF);
    EXPECT_EQ(host.depth(13, 3), 5);
    EXPECT_EQ(host.pixel(13, 3), 0xFF00FF00u);

    // With the hidden-surface flag clear the depth twin gives the no-depth twin's result and
    // leaves the depth buffer alone.
    test_host off(C, width, height), a(A, width, height);
    clip_to_region(off, region);
    clip_to_region(a, region);
    off.fill_depths(0x2222);
    std::vector<ZT_DCI_Point> points{{1, 1, 0}, {22, 3, 0}, {4, 14, 0}, {20, 15, 0}};
    std::vector<ZT_RGB32> four{rgb(0xFF0000FF), rgb(0xFF00FF00), rgb(0xFFFF0000), rgb(0xFF808080)};
    ASSERT_EQ(find_or_build_mask_by_handle(off.renderer->mask_cache, off.clip().clip_region, width, height),
              mask_lookup::mask_ready);
    draw_dci_gouraud_polytriangle_direct_depth_masked(off.renderer, off.rendition, 4, points.data(), four.data());
    families[1].draw(a, points, four);
    EXPECT_EQ(off.color_snapshot(), a.color_snapshot());
    for (uint16_t d : off.depth_snapshot()) ASSERT_EQ(d, 0x2222);
}

TEST(MaskedStrip, NearFlatRulesFollowTheTwins) {
    // (10, 10, 10), (13, 13, 13), (16, 16, 16): flat for the depth twin (pairwise), shaded for
    // the no-depth twin (the third lies 6 from the first).
    std::vector<ZT_DCI_Point> points{{0, 0, 9}, {20, 0, 9}, {0, 14, 9}};
    std::vector<ZT_RGB32> colors{bytes(10, 10, 10, 3), bytes(13, 13, 13), bytes(16, 16, 16)};
    for (bool depth : {false, true}) {
        SCOPED_TRACE(depth);
        test_host host(depth ? C : A, width, height);
        clip_to_region(host, {{0, 0, 24, 16}});
        prepare(host);
        reset_debug_counters();
        families[depth ? 3 : 1].draw(host, points, colors);
        EXPECT_EQ(debug_counter("near_flat"), depth ? 1u : 0u);
        EXPECT_EQ(host.pixel(1, 1) == colors[0].word(), depth);
    }
}

TEST(MaskedSpan, FillWritesCountPixelsWhereTheMaskIsClear) {
    test_host host(A, width, 2);
    clip_to_region(host, {{0, 0, 7, 2}, {9, 0, 24, 2}});  // columns 7 and 8 masked out
    host.fill_pixels(0);
    ZT_Software_Renderer& r = *host.renderer;
    ASSERT_EQ(find_or_build_mask_by_handle(r.mask_cache, host.clip().clip_region, width, 2), mask_lookup::mask_ready);
    struct Case {
        int32_t start, count;
        char const* row;
    } cases[] = {
        {0, 0, "........................"},
        {3, -2, "........................"},
        {5, 6, ".....XX..XX............."},
        {0, 24, "XXXXXXX..XXXXXXXXXXXXXXX"},
        {6, 1, "......X................."},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " " << c.count);
        host.fill_pixels(0);
        fill_masked_span_direct(masked_cursor_at_row_32(r, 1, c.start), c.count, 0xFFFFFFFF);
        EXPECT_EQ(row_coverage(host, 1), c.row);
        EXPECT_EQ(row_coverage(host, 0), "........................");
    }
}
