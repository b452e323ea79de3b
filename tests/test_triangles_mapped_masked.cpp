// Mapped strips through the clip mask of a complex clip region: the mask branch of every DCI
// entry, the masked twins with and without depth.
#include <gtest/gtest.h>

#include "raster/color_cube.h"
#include "raster/debug_counters.h"
#include "support/clip_regions.h"
#include "support/mapped_helpers.h"
#include "support/triangle_helpers.h"

namespace {

std::vector<ZT_DCI_Point> const strip{{0, 0, 40}, {15, 1, 10}, {1, 11, 90}, {14, 11, 20}, {2, 15, 60}};

struct fill_case {
    char const* name;
    int32_t pattern;
    int32_t flags;
    int32_t drawing_mode = 0;
};
// Drawing mode 20 merges solid flat faces without depth with what the pixels hold (`before`,
// neither the background 0 nor the face index): through a mask as without one.
fill_case const fills[] = {{"solid", 64, 0},
                           {"pattern 3", 3, 0},
                           {"pattern 3 opaque", 3, ZT_PATTERN_OPAQUE},
                           {"solid, drawing mode 20", 64, 0, ZT_DRAWING_MODE_MERGE},
                           {"pattern 3 opaque, drawing mode 20", 3, ZT_PATTERN_OPAQUE, ZT_DRAWING_MODE_MERGE}};

constexpr uint8_t before = 200;  // the index of every pixel before a strip is drawn

void set_fill(test_host& host, fill_case const& c) {
    host.face().pattern = c.pattern;
    host.mode().pattern_flags = c.flags;
    host.mode().drawing_mode = c.drawing_mode;
    host.color().color_index = 9;
    host.color().contrast_index = 4;
}

}  // namespace

TEST(MappedMasked, MaskedStripsEqualUnmaskedOnesWhereTheMaskIsClearAndLeaveTheRest) {
    std::vector<region_rectangle> const region{{0, 0, 5, 16}, {7, 3, 13, 9}, {9, 12, 16, 16}};
    for (bool depth : {false, true}) {
        for (family f : families) {
            for (auto const& fill : fills) {
                SCOPED_TRACE(testing::Message() << name_of(f) << (depth ? " depth " : " ") << fill.name);
                mapped_host masked(depth, 16, 16), plain(depth, 16, 16);
                clip_to_region(masked, region);
                for (mapped_host* h : {&masked, &plain}) {
                    set_fill(*h, fill);
                    h->fill_indices(before);
                    if (depth) {
                        h->fill_depths(0xFFFF);
                        h->set_depth(2, 5, 0);  // one pixel that fails the depth test
                    }
                }
                reset_debug_counters();
                draw(masked, f, strip, shaded_colors(5));
                draw(plain, f, strip, shaded_colors(5));
                EXPECT_EQ(debug_counter("mask_twin"), 1u);
                int written = 0, kept = 0;
                for (int32_t y = 0; y < 16; ++y) {
                    for (int32_t x = 0; x < 16; ++x) {
                        bool out = masked_out(masked, x, y);
                        ASSERT_EQ(masked.index(x, y), out ? before : plain.index(x, y)) << x << ", " << y;
                        if (depth) {
                            ASSERT_EQ(masked.depth(x, y), out ? (x == 2 && y == 5 ? 0 : 0xFFFF) : plain.depth(x, y));
                        }
                        written += !out && plain.index(x, y) != before;
                        kept += out && plain.index(x, y) != before;
                    }
                }
                EXPECT_GT(written, 10);
                EXPECT_GT(kept, 10);
            }
        }
    }
}

TEST(MappedMasked, OneSetMaskBitKeepsExactlyItsPixel) {
    // Everything but pixel (8, 2): the most significant bit of byte 1 of mask row 2.
    std::vector<region_rectangle> const all_but_one{{0, 0, 8, 6}, {9, 0, 16, 6}, {8, 0, 9, 2}, {8, 3, 9, 6}};
    for (bool depth : {false, true}) {
        for (family f : families) {
            SCOPED_TRACE(testing::Message() << name_of(f) << " depth " << depth);
            mapped_host host(depth, 16, 6);
            clip_to_region(host, all_but_one);
            host.color().color_index = 9;
            if (depth) host.fill_depths(0xFFFF);
            draw(host, f, {{0, 0, 0}, {16, 0, 0}, {0, 6, 0}, {16, 6, 0}}, shaded_colors(4));
            for (int32_t y = 0; y < 6; ++y)
                for (int32_t x = 0; x < 16; ++x) ASSERT_EQ(host.index(x, y) == 0, x == 8 && y == 2) << x << ", " << y;
        }
    }
}

TEST(MappedMasked, HiddenSurfaceOffGoesToTheMaskedTwinWithoutDepth) {
    std::vector<region_rectangle> const region{{0, 0, 6, 16}, {8, 2, 16, 12}};
    for (family f : families) {
        SCOPED_TRACE(name_of(f));
        mapped_host with(true, 16, 16), without(false, 16, 16);
        for (mapped_host* h : {&with, &without}) {
            clip_to_region(*h, region);
            h->color().color_index = 9;
        }
        with.clip().hidden_surface = 0;
        with.fill_depths(0x0002);
        draw(with, f, strip, shaded_colors(5));
        draw(without, f, strip, shaded_colors(5));
        EXPECT_EQ(with.color_snapshot(), without.color_snapshot());
        EXPECT_EQ(with.depth_snapshot(), std::vector<uint16_t>(256, 0x0002));
    }
}

TEST(MappedMasked, FlatTwinsMergeInDrawingMode20AsTheirUnmaskedTwins) {
    // Face index 9 over index 50 (neither the background 0 nor the face index), a region
    // covering the window: without depth every pixel takes the merged index, as a dot through
    // the mask and the unmasked strip give it (the masked twin used to write 9); with depth the
    // face index, masked or not.
    for (bool depth : {false, true}) {
        SCOPED_TRACE(depth);
        mapped_host masked(depth, 8, 8), plain(depth, 8, 8);
        clip_to_region(masked, {{0, 0, 8, 8}});
        for (mapped_host* h : {&masked, &plain}) {
            h->mode().drawing_mode = ZT_DRAWING_MODE_MERGE;
            h->color().background_index = 0;
            h->color().color_index = 9;
            h->fill_indices(50);
            draw(*h, family::flat, {{0, 0, 0}, {8, 0, 0}, {0, 8, 0}, {8, 8, 0}}, {});
        }
        uint8_t const merged = merge_mapped_index(*plain.renderer, 50, 9, plain.rendition);
        ASSERT_NE(merged, 9);
        EXPECT_EQ(masked.color_snapshot(), plain.color_snapshot());
        EXPECT_EQ(masked.color_snapshot(), std::vector<uint32_t>(64, depth ? 9 : merged));
    }
}

TEST(MappedMasked, SolidSpansOfOneAndTwoPixelsKeepTheirValuesFromTheEdges) {
    // Slivers one and two pixels wide with steep depths: the solid spans' own depth rule and the
    // general rule of patterned spans give different depths here, and the masked twins follow
    // the solid rule as the unmasked strips do.
    std::vector<ZT_DCI_Point> const slivers{{0, 0, 0}, {2, 0, 65000}, {1, 15, 30001}, {3, 15, 997}, {2, 0, 47}};
    for (family f : families) {
        SCOPED_TRACE(name_of(f));
        mapped_host masked(true, 4, 16), solid(true, 4, 16), patterned(true, 4, 16);
        clip_to_region(masked, {{0, 0, 4, 16}});
        set_user_pattern(patterned, {0, 0}, 8, 2, 1);  // every bit clear: every pixel drawn
        patterned.face().pattern = 74;
        for (mapped_host* h : {&masked, &solid, &patterned}) {
            h->color().color_index = 9;
            draw(*h, f, slivers, shaded_colors(5));
        }
        EXPECT_EQ(masked.depth_snapshot(), solid.depth_snapshot());
        EXPECT_EQ(masked.color_snapshot(), solid.color_snapshot());
        EXPECT_NE(solid.depth_snapshot(), patterned.depth_snapshot());
    }
}
