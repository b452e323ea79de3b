// Dots, the dithered colour-cube index and the merge rule of drawing mode 20.
#include <gtest/gtest.h>

#include <climits>

#include "frame/small_actions.h"
#include "raster/color_cube.h"
#include "support/clip_regions.h"
#include "support/test_host.h"

namespace {

constexpr ZT_RGB32 rgb(uint8_t byte2, uint8_t byte1, uint8_t byte0) { return ZT_RGB32{byte0, byte1, byte2, 255}; }

void dot(test_host& host, int32_t x, int32_t y, int32_t z, ZT_RGB32 const* color) {
    ZT_DCI_Point p{x, y, z};
    host.actions().draw_dci_dot.function(host.renderer, host.rendition, &p, color);
}

// The cube of the worked examples: 6 levels per channel (highest level 5), multipliers 36, 6, 1.
ZT_Color_Cube cube_at(int32_t base) { return ZT_Color_Cube({6, 6, 6}, 1.0f, base); }

bool direct_case(action_case c) { return c & (A | A_BLEND | C | C_BLEND); }

}  // namespace

// ---- the dithered index

TEST(DitheredIndex, WorkedCandidates) {
    cube_candidates k = make_cube_candidates(cube_at(16), rgb(255, 128, 0));
    EXPECT_EQ(k.index[0], 172);
    EXPECT_EQ(k.index[1], 208);
    EXPECT_EQ(k.index[2], 214);
    EXPECT_EQ(k.index[3], 215);
    EXPECT_EQ(k.threshold[0], 0x04FF);
    EXPECT_EQ(k.threshold[1], 0x7FFF);
    EXPECT_EQ(k.threshold[2], 0xFFFF);
    EXPECT_EQ(pick_cube_candidate(k, 0x04FE), 172);
    EXPECT_EQ(pick_cube_candidate(k, 0x04FF), 208);
    EXPECT_EQ(pick_cube_candidate(k, 0x7FFF), 214);
    EXPECT_EQ(pick_cube_candidate(k, 0xFFFF), 215);
}

TEST(DitheredIndex, ColourRowAndByteAddressColumn) {
    // Thresholds d = M8[row & 7][column] * 1024 + 512 with the recursive 8 by 8 matrix M8, the
    // column being the pixel's byte address & 7: M8[0][0..4] = 0, 32, 8, 40, 2; M8[1][1] = 16,
    // M8[1][2] = 56; M8[3][5] = 30.
    struct Case {
        int32_t base;
        ZT_RGB32 color;
        int32_t row, column;
        uint8_t expected;
    } const cases[] = {
        // Levels 4, 2, 0 and fractions 0xFB00, 0x8000, 0: 172 below d 0x04FF, 208 below 0x7FFF.
        {16, rgb(255, 128, 0), 0, 0, 172},   // d = 512
        {16, rgb(255, 128, 0), 0, 4, 208},   // d = 2560
        {16, rgb(255, 128, 0), 0, 1, 214},   // d = 33280
        {16, rgb(255, 128, 0), 1, 1, 208},   // d = 16896
        {16, rgb(255, 128, 0), 9, 2, 214},   // row 9 is dither row 1: d = 57856
        {16, rgb(255, 128, 0), 0, 3, 214},   // d = 41472
        // Fractions all 0: the base index at every pixel.
        {16, rgb(0, 0, 0), 3, 5, 16},
        {16, rgb(0, 0, 0), 0, 1, 16},
        // Equal fractions 0x8000 in all three: 102 below d 0x7FFF, else all three up: 145.
        {16, rgb(128, 128, 128), 0, 0, 102},
        {16, rgb(128, 128, 128), 0, 1, 145},
        // Byte 0 alone has a fraction: it enters the base unscaled and steps by its multiplier 1.
        {16, rgb(0, 0, 128), 0, 0, 18},
        {16, rgb(0, 0, 128), 0, 1, 19},
        // 8-bit index arithmetic: 250 + 4 * 36 wraps to 138, one level up in byte 2 gives 174.
        {250, rgb(255, 0, 0), 0, 0, 138},
        {250, rgb(255, 0, 0), 0, 1, 174},
    };
    alignas(16) uint8_t row_bytes[24] = {};
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << "base " << c.base << " colour " << std::hex << c.color.word() << std::dec
                                        << " row " << c.row << " column " << c.column);
        ZT_Color_Cube cube = cube_at(c.base);
        // The column comes from the address, whatever x the pixel has: 8 bytes on is the same.
        EXPECT_EQ(dithered_cube_index(cube, c.color, c.row, row_bytes + c.column), c.expected);
        EXPECT_EQ(dithered_cube_index(cube, c.color, c.row, row_bytes + 8 + c.column), c.expected);
    }
}

TEST(DitheredIndex, MappedDotsTakeTheColumnFromTheBufferAddress) {
    // The fixture's colour rows are 16-byte aligned, so a pixel's address column is x & 7.
    test_host host(B, 24, 4);
    host.renderer->color_cube = cube_at(16);
    ZT_RGB32 color = rgb(255, 128, 0);
    for (int32_t y = 0; y < 4; ++y) {
        ASSERT_EQ(reinterpret_cast<uintptr_t>(host.renderer->color_image->rows_up[y]) % 16, 0u);
        for (int32_t x = 0; x < 24; ++x) dot(host, x, y, 0, &color);
    }
    alignas(16) uint8_t aligned[8] = {};
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 24; ++x)
            EXPECT_EQ(host.index(x, y), dithered_cube_index(host.renderer->color_cube, color, y, aligned + (x & 7)))
                << x << "," << y;
    EXPECT_EQ(host.index(0, 0), 172);
    EXPECT_EQ(host.index(1, 0), 214);
    EXPECT_EQ(host.index(9, 0), 214);
}

TEST(DitheredIndex, MappedDotsTakeTheBufferRowAsTheirDitherRow) {
    // Every pixel of an 8 by 8 window at origin (3, 5), so that device and buffer rows differ
    // in their low three bits: the threshold is that of the buffer row and the pixel's byte
    // address (16-byte aligned rows: the buffer column), with and without the depth test.
    ZT_RGB32 const color = rgb(255, 128, 0);
    for (action_case which : {B, D}) {
        SCOPED_TRACE(int(which));
        test_host host(which, 8, 8, {3, 5});
        host.renderer->color_cube = cube_at(16);
        host.rendition->clip->hidden_surface = 1;
        if (which == D) host.fill_depths(0xFFFF);
        for (int32_t y = 5; y < 13; ++y)
            for (int32_t x = 3; x < 11; ++x) dot(host, x, y, 0, &color);
        cube_candidates const k = make_cube_candidates(host.renderer->color_cube, color);
        for (int32_t row = 0; row < 8; ++row)
            for (int32_t column = 0; column < 8; ++column)
                EXPECT_EQ(host.index(column + 3, row + 5), pick_cube_candidate(k, SHARED.dither[row][column]))
                    << "buffer column " << column << ", row " << row;
    }
}

// ---- dots

TEST(Dots, DepthTestWithTiesAndClampedZ) {
    struct Case {
        uint16_t stored;
        int32_t z;
        bool drawn;
        uint16_t depth_after;
    } const cases[] = {
        {100, 100, true, 100},      // equal passes
        {100, 101, false, 100},
        {100, 99, true, 99},
        {100, -5, true, 0},         // below 0 is clamped, not stored as its low 16 bits
        {100, -65536 + 50, true, 0},
        {65535, 70000, true, 65535},
        {100, 70000, false, 100},   // beyond 65535 is far, not its low 16 bits
        {65535, 65535, true, 65535},
        {65535, 65536, true, 65535},
        {65534, 65536, false, 65534},
        {65535, INT_MAX, true, 65535},
        {0, 0, true, 0},
        {0, 1, false, 0},
        {0, -1, true, 0},
        {0, INT_MIN, true, 0},
    };
    for (action_case which : {C, C_BLEND, D, D_BLEND}) {
        for (Case const& c : cases) {
            SCOPED_TRACE(testing::Message() << "case " << int(which) << " stored " << c.stored << " z " << c.z);
            test_host host(which, 8, 8);
            host.rendition->clip->hidden_surface = 1;
            host.color().color_index = 0x107;  // low byte
            host.mode().drawing_mode = ZT_DRAWING_MODE_MERGE;  // not applied by the depth dot
            host.set_depth(3, 4, c.stored);
            ZT_RGB32 color = rgb(0, 0, 0);
            dot(host, 3, 4, c.z, direct_case(which) ? &color : nullptr);
            EXPECT_EQ(host.depth(3, 4), c.depth_after);
            uint32_t written = direct_case(which) ? host.pixel(3, 4) : host.index(3, 4);
            EXPECT_EQ(written, c.drawn ? (direct_case(which) ? color.word() : 0x07u) : 0u);
        }
    }
}

// A depth-tested dot needs both buffers: with either one not ready it writes neither.
TEST(Dots, DepthDotsDrawOnlyWithBothBuffersReady) {
    for (action_case which : {C, D}) {
        for (int ready = 0; ready < 4; ++ready) {
            bool const color_ready = ready & 1, depth_ready = ready & 2;
            SCOPED_TRACE(testing::Message() << "case " << int(which) << " colour " << color_ready << " depth " << depth_ready);
            test_host host(which, 8, 8);
            host.rendition->clip->hidden_surface = 1;
            host.color().color_index = 7;
            host.fill_depths(1000);
            host.renderer->color_buffer_ready = color_ready;
            host.renderer->depth_buffer_ready = depth_ready;
            ZT_RGB32 color = rgb(1, 2, 3);
            dot(host, 2, 5, 10, direct_case(which) ? &color : nullptr);
            bool const drawn = color_ready && depth_ready;
            EXPECT_EQ(host.depth(2, 5), drawn ? 10 : 1000);
            uint32_t written = direct_case(which) ? host.pixel(2, 5) : host.index(2, 5);
            EXPECT_EQ(written, drawn ? (direct_case(which) ? color.word() : 7u) : 0u);
        }
    }
}

// Dots address a pixel as row start plus column, the row start stepped from the top row by
// the rows' size: buffers whose rows are longer than their pixels (a 10-pixel window makes
// rows of 48, 16 and 32 bytes for 40, 10 and 20 bytes of pixels) and an origin away from 0
// show a wrong step or column at once.
TEST(Dots, EveryPixelOfPaddedRows) {
    for (action_case which : {C, D}) {
        SCOPED_TRACE(int(which));
        test_host host(which, 10, 6, {-3, 5});
        host.rendition->clip->hidden_surface = 1;
        host.fill_depths(0xFFFF);
        host.color().color_index = 9;
        for (int32_t y = 5; y < 11; ++y)
            for (int32_t x = -3; x < 7; ++x) {
                ZT_RGB32 const color = ZT_RGB32::from_word(0xFF000000u | uint32_t(y * 256 + x + 3));
                dot(host, x, y, 100 * y + x + 3, direct_case(which) ? &color : nullptr);
            }
        for (int32_t y = 5; y < 11; ++y)
            for (int32_t x = -3; x < 7; ++x) {
                EXPECT_EQ(host.depth(x, y), 100 * y + x + 3) << x << ", " << y;
                if (direct_case(which)) EXPECT_EQ(host.pixel(x, y), 0xFF000000u | uint32_t(y * 256 + x + 3)) << x << ", " << y;
                else EXPECT_EQ(host.index(x, y), 9) << x << ", " << y;
            }
    }
}

TEST(Dots, DirectDotsWriteTheWholeWord) {
    for (action_case which : {A, A_BLEND, C, C_BLEND}) {
        SCOPED_TRACE(int(which));
        test_host host(which, 4, 4);
        host.rendition->clip->hidden_surface = 1;
        host.color().color = ZT_RGB32::from_word(0x12345678);
        dot(host, 1, 2, 0, nullptr);
        EXPECT_EQ(host.pixel(1, 2), 0x12345678u);
        ZT_RGB32 given = ZT_RGB32::from_word(0x00ABCDEF);
        dot(host, 2, 2, 0, &given);
        EXPECT_EQ(host.pixel(2, 2), 0x00ABCDEFu);
    }
}

TEST(Dots, HiddenSurfaceOffLeavesDepthAloneButKeepsTheMask) {
    for (action_case which : {C, D}) {
        SCOPED_TRACE(int(which));
        test_host host(which, 8, 8);
        clip_to_region(host, {{0, 0, 4, 8}});  // columns 0..3 inside
        host.rendition->clip->hidden_surface = 0;
        host.fill_depths(10);
        ZT_RGB32 color = rgb(200, 10, 10);
        for (int32_t x = 0; x < 8; ++x) dot(host, x, 5, 40000, &color);
        for (int32_t x = 0; x < 8; ++x) {
            bool written = direct_case(which) ? host.pixel(x, 5) != 0 : host.index(x, 5) != 0;
            EXPECT_EQ(written, !masked_out(host, x, 5)) << x;
            EXPECT_EQ(host.depth(x, 5), 10) << x;
        }
        EXPECT_FALSE(masked_out(host, 3, 5));
        EXPECT_TRUE(masked_out(host, 4, 5));
    }
}

TEST(Dots, TheMaskAppliesInEveryCase) {
    for (action_case which : {A, A_BLEND, B, C, C_BLEND, D, D_BLEND}) {
        SCOPED_TRACE(int(which));
        test_host host(which, 12, 10, {20, 30});
        clip_to_region(host, {{2, 1, 7, 5}, {8, 6, 11, 9}});
        host.rendition->clip->hidden_surface = 1;
        host.color().color_index = 9;
        ZT_RGB32 color = rgb(255, 255, 255);
        // The first dot meets an empty cache (establish emptied it): the mask is built then.
        ASSERT_EQ(host.renderer->mask_cache->count, 0);
        for (int32_t y = 30; y < 40; ++y)
            for (int32_t x = 20; x < 32; ++x) dot(host, x, y, 0, ((x + y) & 1) ? &color : nullptr);
        int drawn = 0;
        for (int32_t y = 30; y < 40; ++y)
            for (int32_t x = 20; x < 32; ++x) {
                bool written = direct_case(which) ? host.pixel(x, y) != 0 : host.index(x, y) != 0;
                EXPECT_EQ(written, !masked_out(host, x, y)) << x << "," << y;
                drawn += written;
            }
        EXPECT_EQ(drawn, 5 * 4 + 3 * 3);
    }
}

// With depth the depth test comes first, then the mask bit: a masked-out dot keeps colour and
// depth though it would pass, a hidden one inside the region keeps them too.
TEST(Dots, DepthTestThenMaskBit) {
    for (action_case which : {C, D}) {
        SCOPED_TRACE(int(which));
        test_host host(which, 8, 8);
        clip_to_region(host, {{0, 0, 4, 8}});  // columns 0..3 inside
        host.rendition->clip->hidden_surface = 1;
        host.fill_depths(500);
        ZT_RGB32 color = rgb(200, 10, 10);
        struct Case {
            int32_t x, y, z;
            bool drawn;
        } const cases[] = {{2, 3, 400, true},   // inside the region and nearer
                           {2, 5, 600, false},  // inside and farther
                           {5, 3, 400, false},  // nearer but masked out
                           {5, 5, 600, false},
                           {3, 6, 500, true}};  // equal depth passes
        for (Case const& c : cases) {
            dot(host, c.x, c.y, c.z, &color);
            bool written = direct_case(which) ? host.pixel(c.x, c.y) != 0 : host.index(c.x, c.y) != 0;
            EXPECT_EQ(written, c.drawn) << c.x << "," << c.y << " z " << c.z;
            EXPECT_EQ(host.depth(c.x, c.y), c.drawn ? c.z : 500) << c.x << "," << c.y;
        }
    }
}

TEST(Dots, PointsOutsideTheBufferWriteNothing) {
    ZT_DCI_Point const outside[] = {{99, 50, 0},  {108, 50, 0},      {100, 49, 0},      {100, 58, 0},
                                    {-1, -1, 0},  {INT_MIN, 52, 0},  {INT_MAX, 52, 0},  {103, INT_MIN, 0},
                                    {103, INT_MAX, 0}};
    for (action_case which : {A, B, C, D}) {
        SCOPED_TRACE(int(which));
        test_host host(which, 8, 8, {100, 50});
        host.rendition->clip->hidden_surface = 1;
        if (which & (C | D)) host.fill_depths(0xFFFF);
        auto colors = host.color_snapshot();
        ZT_RGB32 color = rgb(1, 2, 3);
        for (ZT_DCI_Point p : outside) {
            host.actions().draw_dci_dot.function(host.renderer, host.rendition, &p, &color);
            host.actions().draw_dci_dot.function(host.renderer, host.rendition, &p, nullptr);
        }
        EXPECT_EQ(host.color_snapshot(), colors);
        if (which & (C | D)) {
            EXPECT_EQ(host.depth_snapshot(), std::vector<uint16_t>(64, 0xFFFF));
        }
        ZT_DCI_Point corner{107, 57, 0};
        host.color().color_index = 5;
        host.color().color = rgb(9, 9, 9);
        host.actions().draw_dci_dot.function(host.renderer, host.rendition, &corner, nullptr);
        EXPECT_NE(host.color_snapshot(), colors);
    }
}

// ---- the merge rule

namespace {

// A palette of four colours: 0 black (the background below), 1 red 200, 2 green 200, 3 dark
// grey 30; and 4 white when asked for.
ZT_Palette merge_palette(bool with_white = false) {
    auto* body = new ZT_Palette_Body;
    body->count = with_white ? 5 : 4;
    body->entries[4].color = rgb(255, 255, 255);
    body->entries[0].color = rgb(0, 0, 0);
    body->entries[1].color = rgb(200, 0, 0);
    body->entries[2].color = rgb(0, 200, 0);
    body->entries[3].color = rgb(30, 30, 30);
    return ZT_Palette(body);
}

}  // namespace

TEST(MergeRule, ModeTwentyDotsInCaseB) {
    struct Case {
        int32_t mode;
        int32_t last_fill;
        uint8_t old_index, new_index;
        uint8_t expected;
    } const cases[] = {
        {20, -1, 0, 2, 2},  // over the background: the new index
        {20, -1, 2, 2, 2},  // over itself: the new index
        {20, -1, 1, 2, 3},  // red AND green is black = bg: nudged (5, 5, 5) ... (20, 20, 20) finds grey
        {20, -1, 0, 0, 3},  // drawing the background itself, over the background: merged
        {20, -1, 3, 1, 3},  // grey AND red = (8, 0, 0): bg, nudged until grey is nearer
        {20, 3, 3, 2, 2},   // the last fill's index is the background now
        {20, 3, 1, 2, 0},   // ... so black is a distinct colour
        {0, -1, 1, 2, 2},   // other modes write the new index
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " last fill " << c.last_fill << " old "
                                        << int(c.old_index) << " new " << int(c.new_index));
        test_host host(B, 4, 4);
        host.options().set_palette(merge_palette());
        host.mode().drawing_mode = c.mode;
        host.renderer->last_fill_index = c.last_fill;
        host.color().background_index = 0x100;  // low byte 0
        host.color().color_index = c.new_index;
        host.set_index(1, 1, c.old_index);
        dot(host, 1, 1, 0, nullptr);
        EXPECT_EQ(host.index(1, 1), c.expected);
    }
}

// Index 16 drawn over 16 stays 16 in mode 20, on every flat path of the mapped colour system,
// also with a cube palette whose entry 0 is the same black as cube entry 16 (so a merge would
// find 0 first) and whether or not 0 is the background.
TEST(MergeRule, AnIndexDrawnOverItselfStays) {
    for (int32_t background : {0, 200}) {
        SCOPED_TRACE(background);
        test_host host(B, 8, 8);
        host.options().set_palette(ZT_Palette::make_cube_palette({6, 6, 6}, 16));
        host.establish();
        host.mode().drawing_mode = ZT_DRAWING_MODE_MERGE;
        host.color().background_index = background;
        host.color().color_index = 16;
        host.fill_indices(16);
        ZT_DCI_Point const strip[] = {{0, 0, 0}, {8, 0, 0}, {0, 4, 0}, {8, 4, 0}};
        ZT_DCI_Point const line[] = {{0, 5, 0}, {7, 5, 0}};
        host.actions().draw_dci_polytriangle.function(host.renderer, host.rendition, 4, strip);
        host.actions().draw_2di_polytriangle.function(host.renderer, host.rendition, 4, strip);
        host.actions().draw_dci_polyline.function(host.renderer, host.rendition, 2, line);
        host.actions().draw_2di_polyline.function(host.renderer, host.rendition, 2, line);
        for (int32_t x = 0; x < 8; ++x) dot(host, x, 6, 0, nullptr);
        EXPECT_EQ(host.color_snapshot(), std::vector<uint32_t>(64, 16));
        EXPECT_EQ(merge_mapped_index(*host.renderer, 16, 16, host.rendition), 16);
    }
}

TEST(MergeRule, ClosestDistinctColourEnds) {
    test_host host(B, 4, 4);
    // Without a palette: the new index.
    EXPECT_EQ(closest_distinct_color(*host.renderer, 1, 2, host.rendition, 0), 2);
    // Every colour matches the background: the probes end and the last match is returned.
    auto* body = new ZT_Palette_Body;
    body->count = 1;
    host.options().set_palette(ZT_Palette(body));
    EXPECT_EQ(closest_distinct_color(*host.renderer, 0, 0, host.rendition, 0), 0);
    // Nudging from a white merge goes down from 255.
    host.options().set_palette(merge_palette(true));
    EXPECT_EQ(closest_distinct_color(*host.renderer, 4, 4, host.rendition, 4), 3);
}

TEST(MergeRule, BackgroundIndexAndDrawingMode) {
    test_host host(B, 4, 4);
    host.color().background_index = 0x1C7;
    host.mode().drawing_mode = 20;
    EXPECT_EQ(rendition_background_index(host.rendition), 0x1C7);
    int32_t mode = 0;
    EXPECT_EQ(rendition_drawing_mode(host.rendition, mode), &mode);
    EXPECT_EQ(mode, 20);
    EXPECT_EQ(merge_background_index(*host.renderer, host.rendition), 0xC7);
    host.renderer->last_fill_index = 5;
    EXPECT_EQ(merge_background_index(*host.renderer, host.rendition), 5);
}
