// Mask positions, masked cursors, depth-and-mask cursors and masked runs.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "raster/mask_cursors.h"
#include "support/test_host.h"

// A move by n works on the bit address byte * 8 + bit, and the division back into byte and bit
// must round down. Bit 0 moved by -9 is address -9, which is byte -2 and bit 7; rounding toward
// zero would leave a negative bit.
TEST(MaskPosition, MovesSplitTheBitAddressWithFloorDivision) {
    struct move_case {
        int32_t bit, n;
        int byte_delta;
        int32_t bit_after;
    };
    move_case const cases[] = {
        {0, -1, -1, 7}, {7, 1, 1, 0},   {6, 4, 1, 2},    {5, 0, 0, 5},     {1, 22, 2, 7},
        {0, -8, -1, 0}, {0, -9, -2, 7}, {2, -17, -2, 1}, {3, -128, -16, 3}, {7, -7, 0, 0},
    };
    uint8_t bytes[64] = {};
    // The base sits mid-buffer because the cases reach from 16 bytes before it to 2 bytes after
    // it.
    uint8_t* base = bytes + 32;
    for (auto const& c : cases) {
        SCOPED_TRACE(testing::Message() << "bit " << c.bit << " by " << c.n);
        mask_position const start{base, c.bit};
        auto expect_at = [&](mask_position p) {
            EXPECT_EQ(p.byte - base, c.byte_delta);
            EXPECT_EQ(p.bit, c.bit_after);
        };
        expect_at(mask_iterator_plus(start, c.n));
        expect_at(mask_position_forward(start, c.n));
        // The backward functions take the distance to go back, hence the negated count. The case n
        // = 22 therefore also checks a backward move by a negative distance.
        expect_at(mask_position_backward(start, -c.n));
        mask_position p = start;
        expect_at(mask_iterator_advance(p, c.n));
        // The advance above was given p itself, so p returns to start; otherwise the two moves
        // would add up.
        p = start;
        expect_at(mask_position_move_back(p, -c.n));
    }
}

TEST(MaskPosition, PostIncrementAndDecrementCrossBytes) {
    uint8_t bytes[4] = {};
    // Starting at the last bit of a byte makes a single step cross into the next one.
    mask_position p{bytes + 1, 7};
    mask_position old = mask_iterator_post_increment(p);
    EXPECT_EQ(old.byte, bytes + 1);
    EXPECT_EQ(old.bit, 7);
    EXPECT_EQ(p.byte, bytes + 2);
    EXPECT_EQ(p.bit, 0);
    old = mask_bit_post_decrement(p);
    EXPECT_EQ(old.byte, bytes + 2);
    EXPECT_EQ(old.bit, 0);
    EXPECT_EQ(p.byte, bytes + 1);
    EXPECT_EQ(p.bit, 7);
}

TEST(MaskPosition, BitsAreReadAndWrittenMostSignificantFirst) {
    uint8_t byte = 0;
    // Bit k of a position is 0x80 >> k of the byte, and the value contributes only that same bit.
    // The three writes add 0x80, 0x01 and 0x10, which makes 0x91.
    set_mask_bit({&byte, 0}, 0xFF);
    set_mask_bit({&byte, 7}, 0xFF);
    set_mask_bit({&byte, 3}, 0x10);  // only bit 3's value bit counts
    EXPECT_EQ(byte, 0x91);
    EXPECT_TRUE(mask_bit_set(&byte, 0));
    EXPECT_FALSE(mask_bit_set(&byte, 1));
    // 0x7F has a zero where bit 0 lies, so the write clears 0x80 and leaves 0x11.
    set_mask_bit({&byte, 0}, 0x7F);
    EXPECT_EQ(byte, 0x11);
}

// ---- runs and single pixels at both widths

template <class Pixel>
class MaskedRun : public testing::Test {};
using pixel_types = testing::Types<uint8_t, uint32_t>;
TYPED_TEST_SUITE(MaskedRun, pixel_types);

TYPED_TEST(MaskedRun, WritesExactlyTheUnmaskedPixelsOfTheRun) {
    using Pixel = TypeParam;
    // Six mask bytes (48 pixels) between guard bytes, and pixels with a margin of 8 each side.
    uint8_t const pattern[6] = {0x5A, 0xF0, 0x0F, 0x81, 0x00, 0xFF};
    // The sign of count gives the direction: forward runs need a positive count and backward runs
    // a negative one. Zero or the wrong sign must draw nothing.
    struct run_case {
        int32_t start, count;
        bool forward;
    };
    run_case const cases[] = {
        {6, 4, true},     {0, 16, true},    {3, 17, true},   {5, 33, true},  {47, 1, true},   {0, 48, true},
        {10, 0, true},    {10, -3, true},   {20, -1, false}, {20, -16, false}, {40, -17, false}, {8, -9, false},
        {47, -48, false}, {20, 0, false},   {20, 3, false},  {15, -2, false},
    };
    Pixel const value = Pixel(0xA5C3E1F7u);
    for (auto const& c : cases) {
        SCOPED_TRACE(testing::Message() << "start " << c.start << " count " << c.count << (c.forward ? " forward" : " backward"));
        uint8_t mask[8] = {0xEE, 0, 0, 0, 0, 0, 0, 0xEE};
        std::memcpy(mask + 1, pattern, 6);
        std::vector<Pixel> pixels(64, Pixel(0));
        // Pixel and mask position are offset by the same start, which keeps mask bit i paired with
        // pixel i.
        masked_pixel_cursor<Pixel> cursor{pixels.data() + 8 + c.start,
                                          mask_iterator_plus(mask_position{mask + 1, 0}, c.start)};
        if (c.forward)
            write_masked_run_forward(cursor, c.count, value);
        else
            write_masked_run_backward(cursor, c.count, value);
        // A backward run includes its start pixel and goes down from there: start 20 with count
        // -16 covers pixels 5 to 20.
        int32_t first = c.forward ? c.start : c.start + c.count + 1;
        int32_t last = c.forward ? c.start + c.count - 1 : c.start;
        bool any = c.forward ? c.count > 0 : c.count < 0;
        for (int32_t i = -8; i < 56; ++i) {
            bool in_run = any && i >= first && i <= last;
            // A set mask bit protects its pixel. For start 6 and count 4, bit 6 of 0x5A and the
            // top two bits of 0xF0 are set, so only pixel 7 of 6 to 9 is written. Outside the 48
            // masked pixels nothing may change, and the range test also keeps the pattern index
            // valid.
            bool clear = i >= 0 && i < 48 && !(pattern[i >> 3] & (0x80 >> (i & 7)));
            EXPECT_EQ(pixels[size_t(8 + i)], in_run && clear ? value : Pixel(0)) << "pixel " << i;
        }
    }
}

TYPED_TEST(MaskedRun, CursorsMovePixelAndMaskTogether) {
    using Pixel = TypeParam;
    Pixel pixels[32] = {};
    uint8_t mask[4] = {};
    masked_pixel_cursor<Pixel> c{pixels + 7, {mask, 7}};
    masked_cursor_next(c);
    EXPECT_EQ(c.pixel, pixels + 8);
    EXPECT_EQ(c.mask.byte, mask + 1);
    EXPECT_EQ(c.mask.bit, 0);
    masked_cursor_prev(c);
    EXPECT_EQ(c.pixel, pixels + 7);
    EXPECT_EQ(c.mask.byte, mask);
    EXPECT_EQ(c.mask.bit, 7);
    // Bit address 7 + 13 is 20, which is byte 2 and bit 4. Moving by -20 below brings it back to
    // byte 0, bit 0.
    masked_pixel_cursor<Pixel> d = masked_cursor_offset(c, 13);
    EXPECT_EQ(d.pixel, pixels + 20);
    EXPECT_EQ(d.mask.byte, mask + 2);
    EXPECT_EQ(d.mask.bit, 4);
    EXPECT_EQ(c.pixel, pixels + 7);  // the argument is unchanged
    masked_cursor_move(d, -20);
    EXPECT_EQ(d.pixel, pixels);
    EXPECT_EQ(d.mask.byte, mask);
    EXPECT_EQ(d.mask.bit, 0);
}

TYPED_TEST(MaskedRun, DepthTestComesBeforeTheMaskAndAFailingPixelKeepsBoth) {
    using Pixel = TypeParam;
    // A pixel is drawn when its depth is less than or equal to the stored one and its mask bit is
    // clear. Failing either condition leaves colour and depth as they were.
    struct depth_case {
        char const* name;
        uint16_t new_depth, stored;
        bool masked;
        bool written;
    };
    depth_case const cases[] = {
        {"nearer", 100, 200, false, true},
        {"equal", 200, 200, false, true},
        {"farther", 201, 200, false, false},
        {"nearer but masked out", 100, 200, true, false},
        {"farthest masked out", 0xFFFF, 0xFFFF, true, false},
        {"farthest drawable", 0xFFFF, 0xFFFF, false, true},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        Pixel color[2] = {0, 0};
        uint16_t depth[2] = {c.stored, c.stored};
        // Bit 2 is 0x20, so one mask has only that bit set and the other has every bit but that
        // one. Reading a neighbouring bit would reverse the result.
        uint8_t mask = c.masked ? 0x20 : 0xDF;  // only bit 2 decides
        // The depth sits above 15 fraction bits, and 0x4000 adds half a unit that must be dropped,
        // not rounded up. The largest depth, 0xFFFF, gives 0x7FFFC000, which still fits in a
        // signed 32-bit integer.
        int32_t accumulator = int32_t(c.new_depth) * 0x8000 + 0x4000;
        depth_masked_pixel_cursor<Pixel> cursor{color, {&mask, 2}, depth, &accumulator};
        put_depth_masked_pixel(cursor, Pixel(77));
        EXPECT_EQ(color[0], c.written ? Pixel(77) : Pixel(0));
        EXPECT_EQ(depth[0], c.written ? c.new_depth : c.stored);
        EXPECT_EQ(color[1], Pixel(0));
        EXPECT_EQ(depth[1], c.stored);
    }
}

// ---- cursors made from a renderer

namespace {

// A renderer of the case with "Use Mask" on whose cache's head holds the mask of the region.
struct masked_host {
    // The region has to be in place before the lookup, which receives its handle and builds the
    // mask for the window size. The check is an EXPECT because an ASSERT returns from its function
    // and does not compile in a constructor.
    explicit masked_host(action_case which, std::vector<ZT_Contour_Set_Data::Contour> contours)
        : host(which, 24, 10, {100, 50}, false) {
        host.renderer->current_option_handles[option_use_mask]->set(ZT_Option_Value(true));
        host.establish();
        auto* data = new ZT_Contour_Set_Data;
        data->contours = std::move(contours);
        host.clip().clip_region.reset(data);
        ZT_Software_Renderer& r = *host.renderer;
        EXPECT_EQ(find_or_build_mask_by_handle(r.mask_cache, host.clip().clip_region, r.window_width, r.window_height),
                  mask_lookup::mask_ready);
    }
    ZT_Software_Renderer& renderer() { return *host.renderer; }
    // Reads the head of the cache, so it relies on the lookup in the constructor having succeeded.
    ZT_Shared_Image& mask() { return *host.renderer->mask_cache->head->mask_image; }
    test_host host;
};

ZT_Contour_Set_Data::Contour rectangle(float x0, float y0, float x1, float y1) {
    return {{{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}}};
}

}  // namespace

TEST(MaskedCursorAt, AddressesRowAndColumnOfColourMaskAndDepth) {
    masked_host m(C, {rectangle(3, 2, 20, 8)});
    ZT_Software_Renderer& r = m.renderer();
    ZT_Shared_Image& color = *r.color_image;
    ZT_Shared_Image& depth = *r.depth_image;
    int32_t const row = 5, x = 9;

    masked_cursor_32 c = masked_cursor_at_32(r, 0, row, x);
    EXPECT_EQ(c.pixel, reinterpret_cast<uint32_t*>(color.rows_up[row]) + x);
    // Column 9 is one whole mask byte plus one bit.
    EXPECT_EQ(c.mask.byte, m.mask().rows_up[row] + 1);
    EXPECT_EQ(c.mask.bit, 1);
    masked_cursor_32 same = masked_cursor_at_row_32(r, row, x);
    EXPECT_EQ(same.pixel, c.pixel);
    EXPECT_EQ(same.mask.byte, c.mask.byte);

    // Down one row: every image moves back by its own row size.
    masked_row_step const down{-color.bytes_per_row / 4, -depth.bytes_per_row / 2, -m.mask().bytes_per_row * 8};
    // Each step is in its image's own unit: 4-byte pixels, 2-byte depths and single mask bits.
    // They are negative because the next higher row lies at a lower address.
    masked_cursor_next_row_32(c, down);
    masked_cursor_32 below = masked_cursor_at_32(r, 0, row + 1, x);
    EXPECT_EQ(c.pixel, below.pixel);
    EXPECT_EQ(c.mask.byte, below.mask.byte);
    EXPECT_EQ(c.mask.bit, below.mask.bit);
    // The same step value serves both directions; going to the previous row undoes it.
    masked_cursor_previous_row_32(c, down);
    EXPECT_EQ(c.pixel, same.pixel);
    EXPECT_EQ(c.mask.byte, same.mask.byte);

    int32_t accumulator = 0;
    depth_masked_cursor_32 d = depth_mask_cursor_at_32(r, 0, row, x, &accumulator);
    EXPECT_EQ(d.color, c.pixel);
    EXPECT_EQ(d.depth, reinterpret_cast<uint16_t*>(depth.rows_up[row]) + x);
    EXPECT_EQ(d.mask.byte, c.mask.byte);
    // The cursor keeps the address of the caller's accumulator, which must therefore outlive it.
    EXPECT_EQ(d.depth_accumulator, &accumulator);
    depth_masked_cursor_32 e = depth_mask_cursor_offset_32(d, -10);
    EXPECT_EQ(e.color, d.color - 10);
    EXPECT_EQ(e.depth, d.depth - 10);
    EXPECT_EQ(e.mask.byte, m.mask().rows_up[row] - 1);  // column -1: bit 7 of the byte before the row
    EXPECT_EQ(e.mask.bit, 7);
}

// A run across a whole row through the region's mask draws exactly the region's pixels of that
// row, at the device position of the buffer row.
TEST(MaskedCursorAt, RunsThroughTheRegionMaskDrawTheRegionOnly) {
    for (action_case which : {A, B}) {
        // The second rectangle lies inside the first and has the same winding, yet the expected
        // picture has a hole there, so overlapping contours cancel by parity.
        masked_host m(which, {rectangle(3, 2, 20, 8), rectangle(9, 4, 12, 6)});
        ZT_Software_Renderer& r = m.renderer();
        for (int32_t row = 0; row < 10; ++row) {
            // The 32-bit case runs forward from column 0 and the 8-bit case backward from column
            // 23, so both cover all 24 columns.
            if (which == A)
                write_masked_run_forward_32(masked_cursor_at_row_32(r, row, 0), 24, 0xFF00FF00u);
            else
                write_masked_run_backward_8(masked_cursor_at_row_8(r, 0, row, 23), -24, uint8_t(9));
        }
        std::string expected;
        for (int32_t row = 9; row >= 0; --row) {  // the picture shows the highest device y first
            for (int32_t x = 0; x < 24; ++x) {
                bool inside = x >= 3 && x < 20 && row >= 2 && row < 8 && !(x >= 9 && x < 12 && row >= 4 && row < 6);
                expected += inside ? 'A' : '.';
            }
            expected += '\n';
        }
        EXPECT_EQ(m.host.picture(), expected) << (which == A ? "32-bit" : "8-bit");
        // Column 3 of row 2 is the region's lowest left pixel; reading it at offset (100, 50)
        // checks the device position and the exact value written.
        if (which == A)
            EXPECT_EQ(m.host.pixel(100 + 3, 50 + 2), 0xFF00FF00u);
        else
            EXPECT_EQ(m.host.index(100 + 3, 50 + 2), 9);
    }
}
