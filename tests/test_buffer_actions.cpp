// Update, depth clears, rectangle fills, depth-row writes and buffer reads.
#include <gtest/gtest.h>

#include "frame/buffer_actions.h"
#include "support/test_host.h"

namespace {

void set_clip(test_host& host, int32_t left, int32_t right, int32_t bottom, int32_t top) {
    host.clip().clip_rectangle = {left, right, bottom, top};
}

// Counts pixels of the colour buffer equal to v inside and outside a device rectangle.
std::pair<int, int> count_inside_outside(test_host& host, ZT_Int_Rectangle r, uint32_t v, bool depth = false) {
    int inside = 0, outside = 0;
    ZT_Int_Rectangle w = host.window_rectangle();
    for (int32_t y = w.bottom; y <= w.top; ++y)
        for (int32_t x = w.left; x <= w.right; ++x) {
            uint32_t got = depth ? host.depth(x, y) : host.renderer->color_image->format == ZT_FORMAT_RGB32 ? host.pixel(x, y) : host.index(x, y);
            bool in = x >= r.left && x <= r.right && y >= r.bottom && y <= r.top;
            if (got == v) (in ? inside : outside)++;
        }
    return {inside, outside};
}

}  // namespace

TEST(Update, BlitsTheRectangleAtItsScreenPosition) {
    test_host host(A, 100, 100);
    host.renderer->update({0, 9, 0, 9});
    ASSERT_EQ(host.blits.size(), 1u);
    EXPECT_EQ(host.blits[0].screen_x, 0);
    EXPECT_EQ(host.blits[0].screen_y, 90);
    EXPECT_EQ(host.blits[0].from.x, 0);
    EXPECT_EQ(host.blits[0].from.y, 9);
    EXPECT_EQ(host.blits[0].to.x, 9);
    EXPECT_EQ(host.blits[0].to.y, 0);
    EXPECT_EQ(host.blits[0].image, host.renderer->color_image.get());

    test_host moved(A, 100, 100, {30, 40});
    moved.renderer->update({5, 6, 7, 8});
    EXPECT_EQ(moved.blits[0].screen_x, 35);
    EXPECT_EQ(moved.blits[0].screen_y, 40 + 100 - 1 - 8);

    // The height is that of the current options when update runs, not the last establish's.
    host.options().set_window_size({100, 60});
    host.renderer->update({0, 9, 0, 9});
    EXPECT_EQ(host.blits[1].screen_y, 60 - 1 - 9);
}

TEST(BufferActions, ClearsAndFillsCoverExactlyTheClipRectangle) {
    // Origin (100, 50): a clip from the window's left edge to its right edge takes the block
    // path, one pixel in from the left the row path; both must cover exactly the rectangle.
    struct Case {
        ZT_Int_Rectangle rect;
    } cases[] = {{{100, 109, 50, 55}}, {{101, 109, 52, 53}}, {{104, 104, 51, 51}}, {{100, 109, 50, 50}}};
    for (auto const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rect.left << " " << c.rect.right << " " << c.rect.bottom << " " << c.rect.top);
        int area = (c.rect.right - c.rect.left + 1) * (c.rect.top - c.rect.bottom + 1);

        test_host direct(C, 10, 6, {100, 50});
        direct.fill_depths(0x1234);
        direct.color().background_color = ZT_RGB32::from_word(0x80112233);
        direct.clip().clip_rectangle = c.rect;
        direct.actions().clear_depth_buffer.function(direct.renderer, direct.rendition);
        direct.actions().fill_dc_rectangle.function(direct.renderer, direct.rendition);
        EXPECT_EQ(count_inside_outside(direct, c.rect, 0xFFFF, true), std::make_pair(area, 0));
        EXPECT_EQ(count_inside_outside(direct, c.rect, 0x80112233), std::make_pair(area, 0));

        test_host mapped(D, 10, 6, {100, 50});
        mapped.color().background_index = 0x1C7;  // low byte used
        mapped.clip().clip_rectangle = c.rect;
        mapped.actions().fill_dc_rectangle.function(mapped.renderer, mapped.rendition);
        EXPECT_EQ(count_inside_outside(mapped, c.rect, 0xC7), std::make_pair(area, 0));
        EXPECT_EQ(mapped.renderer->last_fill_index, 0xC7);
    }
}

TEST(BufferActions, RectanglesOutsideTheBufferAreClipped) {
    test_host host(C, 8, 8);
    host.color().background_color = ZT_RGB32::from_word(0xFF00FF00);
    ZT_Int_Rectangle huge{-100000, 2000000000, -5, 3};
    host.clip().clip_rectangle = huge;
    host.actions().clear_depth_buffer.function(host.renderer, host.rendition);
    host.actions().fill_dc_rectangle.function(host.renderer, host.rendition);
    EXPECT_EQ(count_inside_outside(host, {0, 7, 0, 3}, 0xFF00FF00), std::make_pair(32, 0));
    EXPECT_EQ(count_inside_outside(host, {0, 7, 0, 3}, 0xFFFF, true), std::make_pair(32, 0));
    set_clip(host, 50, 60, 50, 60);  // wholly outside: nothing
    host.color().background_color = ZT_RGB32::from_word(1);
    host.actions().fill_dc_rectangle.function(host.renderer, host.rendition);
    EXPECT_EQ(count_inside_outside(host, {0, 7, 0, 7}, 1).first, 0);
}

TEST(BufferActions, PatternedFillsGoToTheHostUnchanged) {
    test_host host(B, 8, 8, {3, 4});
    host.fill_indices(9);
    host.face().pattern = 74;
    set_clip(host, 3, 5, 4, 6);
    zorvav_clear_journal();
    host.actions().fill_dc_rectangle.function(host.renderer, host.rendition);
    auto calls = journal_of("ZD_Span_DC_Rectangle");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].rectangle.left, 3);
    EXPECT_EQ(calls[0].rectangle.right, 5);
    EXPECT_EQ(calls[0].rectangle.bottom, 4);
    EXPECT_EQ(calls[0].rectangle.top, 6);
    EXPECT_EQ(calls[0].renderer, host.renderer);
    EXPECT_EQ(host.renderer->last_fill_index, -1);
    EXPECT_EQ(host.index(3, 4), 9);
}

TEST(BufferActions, WriteDepthRowsCopiesDownwardRowsAndClips) {
    test_host host(C, 6, 5, {10, 20});
    host.fill_depths(0);
    // Three rows of four values, source rows 10 bytes apart (two padding bytes each).
    uint16_t source[3][5] = {{1, 2, 3, 4, 99}, {5, 6, 7, 8, 99}, {9, 10, 11, 12, 99}};
    ZT_DCI_Point start{11, 23, 0}, end{14, 21, 0};
    write_depth_rows_16(host.renderer, host.rendition, &start, &end, 10, source);
    EXPECT_EQ(host.depth(11, 23), 1);
    EXPECT_EQ(host.depth(14, 23), 4);
    EXPECT_EQ(host.depth(11, 22), 5);
    EXPECT_EQ(host.depth(14, 21), 12);
    EXPECT_EQ(host.depth(10, 23), 0);
    EXPECT_EQ(host.depth(15, 23), 0);

    // Partly outside the buffer (columns 8..11 of 6, rows 26 down to 20 of 20..24): the values
    // that land inside are those of the unclipped copy.
    host.fill_depths(0);
    uint16_t wide[7][4];
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 4; ++c) wide[r][c] = uint16_t(100 * r + c + 1);
    ZT_DCI_Point s2{13, 26, 0}, e2{16, 20, 0};
    write_depth_rows_16(host.renderer, host.rendition, &s2, &e2, 8, wide);
    EXPECT_EQ(host.depth(13, 24), 201);  // source row 2 lands on y = 24
    EXPECT_EQ(host.depth(15, 20), 603);
    // An end above the start: the first row alone is written, from the first source row.
    host.fill_depths(7);
    ZT_DCI_Point below{11, 21, 0}, above{14, 23, 0};
    write_depth_rows_16(host.renderer, host.rendition, &below, &above, 10, source);
    std::vector<uint16_t> expected(30, 7);  // rows y = 24 down to 20, columns x = 10..15
    for (int c = 0; c < 4; ++c) expected[3 * 6 + 1 + c] = uint16_t(c + 1);
    EXPECT_EQ(host.depth_snapshot(), expected);

    ZT_DCI_Point empty_end{12, 20, 0};
    host.fill_depths(7);
    write_depth_rows_16(host.renderer, host.rendition, &s2, &empty_end, 8, wide);  // width 0
    EXPECT_EQ(host.depth(13, 24), 7);
}

TEST(BufferActions, ReadsMakeReuseAndEmptyImages) {
    test_host host(A, 6, 4, {10, 20});
    for (int32_t y = 20; y < 24; ++y)
        for (int32_t x = 10; x < 16; ++x) host.set_pixel(x, y, uint32_t(x * 100 + y));
    ZT_Image_Handle image;
    int32_t own = ZT_FORMAT_OWN;
    ZT_DCI_Point tl{11, 23, 0}, br{13, 22, 0};
    read_color_buffer_direct(host.renderer, host.rendition, &tl, &br, &own, &image);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 3);
    EXPECT_EQ(image->height, 2);
    EXPECT_EQ(image->format, ZT_FORMAT_RGB32);
    auto* words = reinterpret_cast<uint32_t const*>(image->rows[0]);
    EXPECT_EQ(words[0], 1123u);  // top row first
    EXPECT_EQ(words[2], 1323u);
    EXPECT_EQ(words[3], 1122u);
    EXPECT_EQ(image->reference_count, 1);

    ZT_Shared_Image* first = image.get();
    read_color_buffer_direct(host.renderer, host.rendition, &tl, &br, &own, &image);
    EXPECT_EQ(image.get(), first);  // same size and format: reused

    // Partly outside the buffer: the requested size, zeros outside.
    ZT_DCI_Point tl2{14, 25, 0}, br2{17, 23, 0};
    read_color_buffer_direct(host.renderer, host.rendition, &tl2, &br2, &own, &image);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 4);
    EXPECT_EQ(image->height, 3);
    words = reinterpret_cast<uint32_t const*>(image->rows[0]);
    EXPECT_EQ(words[0], 0u);            // y = 25, outside
    EXPECT_EQ(words[8], 1423u);         // y = 23, x = 14
    EXPECT_EQ(words[9], 1523u);
    EXPECT_EQ(words[10], 0u);           // x = 16, outside

    int32_t mapped_format = ZT_FORMAT_INDEX_8;
    read_color_buffer_direct(host.renderer, host.rendition, &tl, &br, &mapped_format, &image);
    EXPECT_FALSE(image);
    ZT_DCI_Point reversed{13, 21, 0};
    read_color_buffer_direct(host.renderer, host.rendition, &reversed, &tl, &own, &image);
    EXPECT_FALSE(image);
}

// A caller's image of the right size and format whose rows are padded is re-created, so every
// row of the result lies where its row table says.
TEST(BufferActions, ReadsRemakeImagesWithOtherRowLayouts) {
    test_host host(A, 4, 4);
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 4; ++x) host.set_pixel(x, y, uint32_t(x * 100 + y));
    ZT_Image_Handle image(new ZT_Shared_Image(3, 2, ZT_FORMAT_RGB32, 16));
    int32_t own = ZT_FORMAT_OWN;
    ZT_DCI_Point tl{0, 3, 0}, br{2, 2, 0};
    read_color_buffer_direct(host.renderer, host.rendition, &tl, &br, &own, &image);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->bytes_per_row, 12);
    for (int32_t row = 0; row < 2; ++row)
        for (int32_t x = 0; x < 3; ++x)
            EXPECT_EQ(reinterpret_cast<uint32_t const*>(image->rows[row])[x], uint32_t(x * 100 + 3 - row)) << x << "," << row;
}

TEST(BufferActions, MappedAndDepthReads) {
    test_host host(D, 4, 4);
    host.set_index(1, 2, 77);
    host.set_depth(1, 2, 0xBEEF);
    ZT_Image_Handle image;
    int32_t f = ZT_FORMAT_INDEX_8;
    ZT_DCI_Point p{1, 2, 0};
    read_color_buffer_mapped(host.renderer, host.rendition, &p, &p, &f, &image);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->rows[0][0], 77);
    f = ZT_FORMAT_DEPTH_16;
    read_depth_buffer_16(host.renderer, host.rendition, &p, &p, &f, &image);  // other format: remade
    ASSERT_TRUE(image);
    EXPECT_EQ(image->format, ZT_FORMAT_DEPTH_16);
    EXPECT_EQ(reinterpret_cast<uint16_t const*>(image->rows[0])[0], 0xBEEF);
}
