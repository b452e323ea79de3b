// Image actions: plain, depth-tested and blended copies, through the clip mask, clipped to
// the buffer.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <vector>

#include "frame/small_actions.h"
#include "support/clip_regions.h"
#include "support/test_host.h"

namespace {

// The cases are single bits, so one `&` tests membership of a set. The cases left out, B and D
// among them, take 8-bit index images instead.
bool direct_case(action_case c) { return c & (A | A_BLEND | C | C_BLEND); }
bool depth_case(action_case c) { return c & (C | C_BLEND | D | D_BLEND); }

// Source pixels of a w by h image, row after row (top row first), row_bytes apart, made of
// distinct values (alpha taken from `alphas` in turn for 32-bit pixels).
struct source_image {
    // row_bytes is larger than the pixels of a row: with the default padding a 3 wide 32-bit image
    // has rows of 3 * 4 + 4 = 16 bytes. The gap keeps the 0xEE fill, so a copy that stepped by
    // width instead of row_bytes would bring in wrong pixels from the second row on.
    int32_t width, height, row_bytes;
    std::vector<uint8_t> bytes;

    source_image(int32_t w, int32_t h, bool direct, std::vector<uint8_t> alphas = {255}, int32_t padding = 4)
        : width(w), height(h), row_bytes(w * (direct ? 4 : 1) + padding), bytes(size_t(row_bytes) * size_t(h), 0xEE) {
        int n = 0;
        for (int32_t r = 0; r < h; ++r)
            for (int32_t c = 0; c < w; ++c, ++n) {
                uint8_t* p = bytes.data() + size_t(r) * size_t(row_bytes);
                if (direct) {
                    // The first channel starts at 10, so no pixel is a zero word, even with alpha
                    // 0. Tests that take a non-zero pixel for a drawn one rely on this.
                    ZT_RGB32 v{uint8_t(10 + c * 7), uint8_t(20 + r * 11), uint8_t(n * 3), alphas[size_t(n) % alphas.size()]};
                    std::memcpy(p + c * 4, &v, 4);
                } else {
                    // Indices start at 1 so that a drawn pixel differs from a zeroed buffer. They
                    // stay distinct and non-zero up to 255 pixels.
                    p[c] = uint8_t(1 + n);
                }
            }
    }
};

// Draws the image with its top left corner at device (x, y) through the action of the case.
void draw(test_host& host, source_image const& image, int32_t x, int32_t y, int32_t z0, int32_t z1,
          int32_t w_override = 0, int32_t h_override = 0) {
    int32_t w = w_override ? w_override : image.width, h = h_override ? h_override : image.height;
    // Both corners are inclusive and device y grows upwards while image rows run down, hence the
    // -1 in x and the +1 in y. A 6 by 5 image at (8, 22) ends at (13, 18). z0 belongs to the start
    // corner and z1 to the end corner.
    ZT_DCI_Point start{x, y, z0}, end{x + w - 1, y - h + 1, z1};
    ZT_Actions& a = host.actions();
    // The pixel format follows the host's case, not the image, so the image must have been built
    // with direct_case of that same case; otherwise its bytes are read in the wrong format.
    if (direct_case(case_of(host.options())))
        a.draw_dci_rgb32_image.function(host.renderer, host.rendition, &start, &end, image.row_bytes,
                                        reinterpret_cast<ZT_RGB32 const*>(image.bytes.data()), 0, ZT_Packing{0});
    else
        a.draw_dci_index8_image.function(host.renderer, host.rendition, &start, &end, image.row_bytes, image.bytes.data());
}

// Widens an index or returns the whole 32-bit word, so that a test can compare colours in one
// expression for either buffer format.
uint32_t colour_at(test_host& host, int32_t x, int32_t y) {
    return host.renderer->color_image->format == ZT_FORMAT_RGB32 ? host.pixel(x, y) : host.index(x, y);
}

// Row 0 is the top row: the value at (column, row) is the one expected at device (x + column, y -
// row) for an image drawn at (x, y).
uint32_t source_at(source_image const& image, bool direct, int32_t column, int32_t row) {
    uint8_t const* p = image.bytes.data() + size_t(row) * size_t(image.row_bytes);
    if (!direct) return p[column];
    uint32_t v;
    std::memcpy(&v, p + column * 4, 4);
    return v;
}

action_case const image_cases[] = {A, A_BLEND, B, C, C_BLEND, D};

}  // namespace

TEST(Images, OnePixelImage) {
    for (action_case which : image_cases) {
        SCOPED_TRACE(int(which));
        test_host host(which, 8, 8);
        host.rendition->clip->hidden_surface = 1;
        if (depth_case(which)) host.fill_depths(0xFFFF);
        source_image image(1, 1, direct_case(which));
        auto before = host.color_snapshot();
        draw(host, image, 3, 4, 777, 777);
        auto after = host.color_snapshot();
        int changed = 0;
        // Counts over the whole buffer, so a stray write next to the pixel is noticed as well as a
        // missing one.
        for (size_t i = 0; i < after.size(); ++i) changed += after[i] != before[i];
        EXPECT_EQ(changed, 1);
        EXPECT_EQ(colour_at(host, 3, 4), source_at(image, direct_case(which), 0, 0));
        if (depth_case(which)) {
            EXPECT_EQ(host.depth(3, 4), 777);
        }
    }
}

TEST(Images, TheDepthRampCarriesOnFromRowToRowAndSaturates) {
    // The pixel in column c of row r gets z0 + (r * (w - 1) + c) * (z1 - z0) / w, rounded and held
    // within 0..65535. The divisor is the width, and a row starts at the depth on which the row
    // above ended. For 3 by 2 and 0..300 the step is 100: the top row is 0, 100, 200 and the next
    // one 200, 300, 400, going past z1.
    struct Case {
        int32_t width, height, z0, z1;
        std::vector<uint16_t> depths;  // row by row, top row first
    } const cases[] = {
        {3, 2, 0, 300, {0, 100, 200, 200, 300, 400}},
        // Two wide, the ramp runs the whole range per step: it would wrap past 2^31 at step 3.
        {2, 4, 0, 65535, {0, 32768, 32768, 65535, 65535, 65535, 65535, 65535}},
        {2, 4, 65535, 0, {65535, 32768, 32768, 0, 0, 0, 0, 0}},
        // z outside 0..65535 is clamped first (then 0 to 65535 over w = 3 steps).
        {3, 1, -50, 70000, {0, 21845, 43690}},
    };
    for (action_case which : {C, C_BLEND, D}) {
        for (Case const& c : cases) {
            SCOPED_TRACE(testing::Message() << int(which) << ": " << c.width << "x" << c.height << " z " << c.z0
                                            << ".." << c.z1);
            test_host host(which, 8, 8);
            host.rendition->clip->hidden_surface = 1;
            // 0xFFFF is the farthest depth, so each pixel passes and the buffer then shows the
            // ramp itself.
            host.fill_depths(0xFFFF);
            // The default alpha of 255 matters for C_BLEND, where a pixel of alpha 0 would leave
            // the depth unwritten.
            source_image image(c.width, c.height, direct_case(which));
            draw(host, image, 1, 6, c.z0, c.z1);
            std::vector<uint16_t> got;
            for (int32_t r = 0; r < c.height; ++r)
                for (int32_t col = 0; col < c.width; ++col) got.push_back(host.depth(1 + col, 6 - r));
            EXPECT_EQ(got, c.depths);
        }
    }
}

TEST(Images, DepthTestPassesTiesAndStepsOverHiddenPixels) {
    test_host host(C, 8, 8);
    host.rendition->clip->hidden_surface = 1;
    host.fill_depths(100);
    host.set_depth(2, 5, 99);  // nearer than the image's 100 there: kept
    source_image image(3, 1, true);
    // The step is 300 / 3 = 100, so the last column gets 200, not 300. Against 100, 99 and 100 in
    // the buffer only the first pixel passes; the loop has to go on past the second one with both
    // ramp and source advanced.
    draw(host, image, 1, 5, 0, 300);  // depths 0, 100, 200
    EXPECT_EQ(host.pixel(1, 5), source_at(image, true, 0, 0));
    EXPECT_EQ(host.depth(1, 5), 0);
    EXPECT_EQ(host.pixel(2, 5), 0u);
    EXPECT_EQ(host.depth(2, 5), 99);
    EXPECT_EQ(host.pixel(3, 5), 0u);  // 200 > 100
    EXPECT_EQ(host.depth(3, 5), 100);

    // The first draw left 0 at (1, 5); refilling and moving to row 4 makes this part independent
    // of it.
    host.fill_depths(100);
    draw(host, image, 1, 4, 100, 100);  // all ties: drawn
    for (int32_t x = 1; x <= 3; ++x) EXPECT_EQ(host.pixel(x, 4), source_at(image, true, x - 1, 0)) << x;
}

TEST(Images, BlendAtAlphaZeroHalfAndFull) {
    // Each colour channel becomes destination * (255 - alpha) / 255 + source * alpha / 255,
    // truncated. In the last case 0x22 gives 33.87 + 1, stored as 34; rounding would give 35. Byte
    // 3 is not blended: it becomes 255 for any alpha but 0, which leaves the pixel and its depth
    // as they were.
    struct Case {
        uint32_t destination, source;
        uint32_t expected;
        bool depth_written;
    } const cases[] = {
        {0x80FFFFFFu, 0x00000000u, 0x80FFFFFFu, false},  // alpha 0: nothing at all
        {0x80FFFFFFu, 0x80000000u, 0xFF7F7F7Fu, true},   // 255 * 127 / 255 = 127, byte 3 = 255
        {0x00000000u, 0x80C86432u, 0xFF643219u, true},   // 200, 100, 50 at 128: 100, 50, 25
        {0x80FFFFFFu, 0xFF123456u, 0xFF123456u, true},   // alpha 255: the source word
        {0x11223344u, 0x01FFFFFFu, 0xFF223344u, true},   // 0x22 * 254 / 255 + 255 / 255 = 33 + 1
    };
    for (action_case which : {A_BLEND, C_BLEND}) {
        for (Case const& c : cases) {
            SCOPED_TRACE(testing::Message() << int(which) << std::hex << " dst " << c.destination << " src " << c.source);
            test_host host(which, 4, 4);
            host.rendition->clip->hidden_surface = 1;
            host.set_pixel(1, 1, c.destination);
            // With the farthest depth in place 500 passes the test, so whether it is written
            // depends on the alpha alone.
            if (which == C_BLEND) host.fill_depths(0xFFFF);
            ZT_RGB32 pixel = ZT_RGB32::from_word(c.source);
            ZT_DCI_Point start{1, 1, 500}, end{1, 1, 500};
            host.actions().draw_dci_rgb32_image.function(host.renderer, host.rendition, &start, &end, 4, &pixel, 0,
                                                         ZT_Packing{0});
            EXPECT_EQ(host.pixel(1, 1), c.expected);
            if (which == C_BLEND) {
                EXPECT_EQ(host.depth(1, 1), c.depth_written ? 500 : 0xFFFF);
            }
        }
    }
}

TEST(Images, ClipMaskKeepsMaskedPixelsAndMatchesTheUnmaskedCopyElsewhere) {
    for (action_case which : image_cases) {
        SCOPED_TRACE(int(which));
        // Four alphas over rows of seven pixels shift by one column from row to row, so a column
        // sees opaque, clear and partly transparent pixels.
        source_image image(7, 6, direct_case(which), {255, 0, 128, 40});
        auto prepare = [&](test_host& host) {
            host.rendition->clip->hidden_surface = 1;
            if (direct_case(which)) host.fill_pixels(0x80406080u);
            else host.fill_indices(0x33);
            if (depth_case(which)) {
                // The ramp starts at 20000 and steps by 20000 / 7, about 2857. Its fourth pixel,
                // near 28571, still passes against 30000 and the fifth fails, so the top row has
                // both outcomes.
                host.fill_depths(30000);
                host.set_depth(4, 7, 10);  // one pixel that the image fails
            }
        };
        test_host plain(which, 12, 10);
        prepare(plain);
        draw(plain, image, 1, 8, 20000, 40000);

        test_host masked(which, 12, 10);
        // Upper bounds are exclusive: the first rectangle is x 0..3 at full height, the second x
        // 6..11 and y 3..5. The image covers x 1..7 and y 3..8, so its rows enter, leave and
        // re-enter the drawable area.
        clip_to_region(masked, {{0, 0, 4, 10}, {6, 3, 12, 6}});
        prepare(masked);
        // Taken after prepare, so that it holds the fill colour that masked pixels must keep.
        auto colours = masked.color_snapshot();
        draw(masked, image, 1, 8, 20000, 40000);
        int kept = 0;
        for (int32_t y = 0; y < 10; ++y)
            for (int32_t x = 0; x < 12; ++x) {
                SCOPED_TRACE(testing::Message() << x << "," << y);
                if (masked_out(masked, x, y)) {
                    ++kept;
                    // The snapshot starts with the top row, so y = 9 is row 0 of this 10 high
                    // buffer.
                    EXPECT_EQ(colour_at(masked, x, y), colours[size_t(9 - y) * 12 + size_t(x)]);
                    if (depth_case(which)) {
                        EXPECT_EQ(masked.depth(x, y), x == 4 && y == 7 ? 10 : 30000);
                    }
                } else {
                    // Covers drawable pixels outside the image too, where both buffers must still
                    // show the fill.
                    EXPECT_EQ(colour_at(masked, x, y), colour_at(plain, x, y));
                    if (depth_case(which)) {
                        EXPECT_EQ(masked.depth(x, y), plain.depth(x, y));
                    }
                }
            }
        // 120 pixels less the 4 * 10 and 6 * 3 drawable ones leaves 62. This guards against a mask
        // that hides nothing or everything, with which the loop above would test only one branch.
        EXPECT_EQ(kept, 120 - 40 - 18);
    }
}

TEST(Images, HiddenSurfaceOffNeitherReadsNorWritesDepth) {
    for (action_case which : {C, C_BLEND, D}) {
        for (bool with_mask : {false, true}) {
            SCOPED_TRACE(testing::Message() << int(which) << (with_mask ? " masked" : ""));
            test_host host(which, 8, 8);
            if (with_mask) clip_to_region(host, {{0, 0, 8, 4}});
            host.rendition->clip->hidden_surface = 0;
            host.fill_depths(0);  // nearest: a depth test would refuse every pixel
            source_image image(4, 6, direct_case(which));
            draw(host, image, 2, 7, 1000, 2000);
            EXPECT_EQ(host.depth_snapshot(), std::vector<uint16_t>(64, 0));
            for (int32_t y = 2; y <= 7; ++y)
                for (int32_t x = 2; x < 6; ++x) {
                    // The image covers y 2..7 and the region y 0..3, so with the mask only rows 2
                    // and 3 appear.
                    bool drawn = !with_mask || y < 4;
                    EXPECT_EQ(colour_at(host, x, y) != 0, drawn) << x << "," << y;
                }
        }
    }
}

TEST(Images, RectanglesAreClippedToTheBufferWithVisiblePixelsUnchanged) {
    // The same image drawn into a large window and into a small one that sees part of it: the
    // small window's pixels equal the large one's at the same device points.
    struct Case {
        // The small window shows x 10..17 and y 20..25. The corners give images cut at the left
        // and bottom, cut at the right and top, wholly inside, just above, just below, and two far
        // away. Clipping must skip source pixels and ramp steps alike: at (8, 22) the first
        // visible pixel is column 2, with depth 30000 + 2 * 20000 / 6, about 36667.
        int32_t x, y;  // top left corner of the 6 by 5 image
    } const cases[] = {{8, 22}, {14, 27}, {12, 24}, {6, 30}, {16, 20}, {7, 19}, {17, 27}, {-1000, 24}, {12, 2000}};
    for (action_case which : image_cases) {
        for (Case const& c : cases) {
            SCOPED_TRACE(testing::Message() << int(which) << " at " << c.x << "," << c.y);
            source_image image(6, 5, direct_case(which), {255, 100});
            auto prepare = [&](test_host& host) {
                host.rendition->clip->hidden_surface = 1;
                if (depth_case(which)) host.fill_depths(40000);
                if (direct_case(which)) host.fill_pixels(0x80808080u);
            };
            test_host large(which, 40, 40, {-10, 0});
            prepare(large);
            test_host small(which, 8, 6, {10, 20});
            prepare(small);
            // The two far positions are not drawn here, so the large window keeps its initial
            // contents and the small one must come out untouched.
            if (c.x > -100 && c.y < 100) draw(large, image, c.x, c.y, 30000, 50000);
            draw(small, image, c.x, c.y, 30000, 50000);
            for (int32_t y = 20; y < 26; ++y)
                for (int32_t x = 10; x < 18; ++x) {
                    EXPECT_EQ(colour_at(small, x, y), colour_at(large, x, y)) << x << "," << y;
                    if (depth_case(which)) {
                        EXPECT_EQ(small.depth(x, y), large.depth(x, y)) << x << "," << y;
                    }
                }
        }
    }
}

TEST(Images, EmptyAndReversedRectanglesDrawNothing) {
    struct Case {
        int32_t width, height;
    } const cases[] = {{0, 3}, {-2, 3}, {3, 0}, {3, -1}, {INT_MIN, 2}};
    for (action_case which : image_cases) {
        for (Case const& c : cases) {
            SCOPED_TRACE(testing::Message() << int(which) << ": " << c.width << "x" << c.height);
            test_host host(which, 8, 8);
            host.rendition->clip->hidden_surface = 1;
            source_image image(3, 3, direct_case(which));
            auto colours = host.color_snapshot();
            // A width of 0 puts end.x at 3, one left of the start, and a height of 0 puts end.y at
            // 5, one above it. These are called directly because draw takes a size of 0 to mean
            // the image's own.
            ZT_DCI_Point start{4, 4, 0}, end{int32_t(int64_t(4) + c.width - 1), int32_t(int64_t(4) - c.height + 1), 0};
            // The extreme corner: end.x - start.x + 1 does not fit in 32 bits and would wrap to
            // the large positive width 2147483645.
            if (c.width == INT_MIN) end.x = INT_MIN;
            if (direct_case(which))
                host.actions().draw_dci_rgb32_image.function(host.renderer, host.rendition, &start, &end, image.row_bytes,
                                                             reinterpret_cast<ZT_RGB32 const*>(image.bytes.data()), 0,
                                                             ZT_Packing{0});
            else
                host.actions().draw_dci_index8_image.function(host.renderer, host.rendition, &start, &end,
                                                              image.row_bytes, image.bytes.data());
            EXPECT_EQ(host.color_snapshot(), colours);
        }
    }
}

TEST(Images, MaskedRowCopies) {
    // A mask row of 24 bits with bits 2, 3 and 9..16 set; the rows start at buffer x 1.
    alignas(4) uint8_t mask[3] = {0x30, 0x7F, 0x80};
    // The highest bit of a byte is the leftmost pixel and a set bit means masked out. Within the
    // 20 pixels from x 1 this leaves the runs 1, 4..8 and 17..20 to be copied.
    mask_position row_mask{mask, 0};
    ZT_RGB32 source[20];
    uint8_t indices[20];
    for (int i = 0; i < 20; ++i) {
        // Non-zero in each element, so a copied pixel cannot be mistaken for an untouched zero.
        source[i] = ZT_RGB32::from_word(0x01000000u * uint32_t(i + 1));
        indices[i] = uint8_t(i + 1);
    }
    uint32_t words[24] = {};
    uint8_t bytes[24] = {};
    uint8_t* word_row = reinterpret_cast<uint8_t*>(words);
    uint8_t* byte_row = bytes;
    // The mask is indexed by buffer x but the source from its own start: x 4 tests mask bit 4 and
    // takes source[3]. The copies receive the address of the row pointer, so the results are
    // checked through the arrays themselves.
    copy_masked_row_32(source, 20, &word_row, row_mask, 1);
    copy_masked_row_8(indices, 20, &byte_row, row_mask, 1);
    for (int x = 0; x < 24; ++x) {
        bool set = (mask[x >> 3] & (0x80 >> (x & 7))) != 0;
        // x 0 and 21..23 lie outside the 20 pixels and must stay zero although their mask bits are
        // clear.
        bool covered = x >= 1 && x < 21;
        EXPECT_EQ(words[x], covered && !set ? source[x - 1].word() : 0u) << x;
        EXPECT_EQ(bytes[x], covered && !set ? indices[x - 1] : 0) << x;
    }
}
