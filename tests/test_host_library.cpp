// The stand-in host and the module's handle and scratch-array rules.
#include <gtest/gtest.h>

#include <set>

#include "raster/handles.h"

namespace {

// Each destruction bumps an int owned by the test, so the handle tests can see exactly when a body
// dies. That int must outlive every instance.
class counted : public ZT_Object {
public:
    explicit counted(int* deletions) : deletions(deletions) {}
    ~counted() override { ++*deletions; }
    // The copy reports to the same counter as its source, so deletions of both add up in one
    // total.
    ZT_Object* clone() const override { return new counted(deletions); }
    int* deletions;
};

}  // namespace

TEST(HostImages, RowsLieInOneBlockWithTheReverseTable) {
    for (int32_t format : {ZT_FORMAT_MASK_1, ZT_FORMAT_INDEX_8, ZT_FORMAT_RGB32, ZT_FORMAT_DEPTH_16}) {
        SCOPED_TRACE(format);
        ZT_Shared_Image image(13, 5, format);
        ASSERT_TRUE(image.valid());
        // Compared in bits because a row may hold less than a byte per pixel; the 64-bit cast
        // keeps the product from overflowing.
        EXPECT_GE(int64_t(image.bytes_per_row) * 8, 13 * ZT_Shared_Image::bits_per_pixel(format));
        EXPECT_EQ(image.bytes_per_row % 16, 0);
        // The reverse table starts at the bottom row, 4 of 5, and then steps back by one row
        // stride per entry.
        EXPECT_EQ(image.rows_up[0], image.rows[4]);
        for (int i = 0; i + 1 < 5; ++i) {
            EXPECT_EQ(image.rows[i + 1], image.rows[i] + image.bytes_per_row);
            EXPECT_EQ(image.rows_up[i + 1], image.rows_up[i] - image.bytes_per_row);
        }
    }
    EXPECT_FALSE(ZT_Shared_Image(0, 5, ZT_FORMAT_RGB32).valid());
}

TEST(HostTables, DitherAndCube) {
    std::set<int> seen;
    for (auto& row : SHARED.dither)
        for (uint16_t d : row) {
            EXPECT_LT(d, 0xFFFF);
            seen.insert(d);
        }
    // No two thresholds may coincide: each of the 64 matrix ranks appears once.
    EXPECT_EQ(seen.size(), 64u);
    // A threshold is rank * 1024 + 512, so rank 0 gives 512 and rank 63 would give 65024, still
    // below 0xFFFF.
    EXPECT_EQ(SHARED.dither[0][0], 512);
    EXPECT_EQ(SHARED.dither[0][1], 32 * 1024 + 512);  // the recursive matrix: M8[0][1] = 32

    ZT_Color_Cube cube({4, 5, 6}, 1.0f, 7);
    // The last axis varies fastest: its step is 1, the middle step is 6, and the first is 5 * 6 =
    // 30.
    EXPECT_EQ(cube.multiplier[0], 30);
    EXPECT_EQ(cube.multiplier[1], 6);
    EXPECT_EQ(cube.multiplier[2], 1);
    EXPECT_EQ(cube.highest_level[0], 3);
    EXPECT_EQ(cube.highest_level[2], 5);

    for (int row = 0; row < 8; ++row) {
        EXPECT_EQ(ZORVA.face_patterns[0][row], 0xFF);
        EXPECT_EQ(ZORVA.face_patterns[64][row], 0x00);
    }
}

TEST(HostClip, CodesAndResults) {
    ZT_Int_Rectangle r{0, 9, 0, 9};
    // Both bounds are inclusive, so points at 0 and at 9 count as inside.
    ZT_DCI_Point inside[3] = {{0, 0, 0}, {9, 9, 0}, {5, 0, 0}};
    int16_t codes[3];
    EXPECT_EQ(ZD_Clip(r, 3, inside, codes), 3);
    EXPECT_EQ(codes[0] | codes[1] | codes[2], 0);
    // All points share the left bit, though two also lie outside vertically. A nonzero AND of the
    // codes means nothing can be visible, hence 0.
    ZT_DCI_Point left[3] = {{-1, 0, 0}, {-5, 20, 0}, {-2, -3, 0}};
    EXPECT_EQ(ZD_Clip(r, 3, left, codes), 0);
    EXPECT_NE(codes[0] & codes[1] & codes[2], 0);
    // Outside points on opposite sides share no bit, so the result is -1: neither wholly inside
    // nor rejectable.
    ZT_DCI_Point mixed[3] = {{-1, 5, 0}, {11, 5, 0}, {5, 5, 0}};
    EXPECT_EQ(ZD_Clip(r, 3, mixed, codes), -1);
    EXPECT_EQ(codes[0], ZT_CLIP_LEFT);
    EXPECT_EQ(codes[1], ZT_CLIP_RIGHT);
}

TEST(Handles, CountsAssignmentAndRelease) {
    int deletions = 0;
    auto* object = new counted(&deletions);
    ZT_Handle<counted> a, b;
    assign_handle_pointer(a, object);
    EXPECT_EQ(object->reference_count, 1);
    assign_handle_pointer(a, object);  // the object it already holds
    EXPECT_EQ(object->reference_count, 1);
    EXPECT_EQ(deletions, 0);
    assign_handle(b, a);
    EXPECT_EQ(object->reference_count, 2);
    release_reference(a);
    EXPECT_TRUE(handle_is_null(a));
    release_reference(b);
    EXPECT_EQ(deletions, 1);
    release_reference(b);  // null: nothing
    EXPECT_EQ(deletions, 1);
}

TEST(Handles, UnshareCopiesSharedBodiesAndRestampsOwnOnes) {
    int deletions = 0;
    ZT_Handle<counted> mine(new counted(&deletions)), theirs = mine;
    counted* old = mine.get();
    // With two holders, mine moves to a clone and gives up its reference, leaving theirs as the
    // sole holder of the old body.
    counted* body = unshare_shared_body(mine, false);
    EXPECT_NE(body, old);
    EXPECT_EQ(old->reference_count, 1);
    EXPECT_EQ(body->reference_count, 1);
    // An unshared body stays in place but still gets a serial number above this snapshot.
    int32_t before = ZORVA.object_counter;
    EXPECT_EQ(unshare_shared_body(mine, false), body);
    EXPECT_GT(body->serial_number, before);
    EXPECT_EQ(unshare_shared_body(theirs, true), old);  // keep: same body even when shared
}

TEST(ScratchArrays, StackUpTo64ThenHeap) {
#if KVRV_DEBUG_COUNTERS
    reset_debug_counters();
    {
        point_scratch small(64);
        ASSERT_TRUE(small.ok());
        small[63] = {1, 2, 3};
    }
    EXPECT_EQ(debug_counter("heap_scratch"), 0u);
    {
        polyline_code_scratch codes(64);
        codes[64] = polyline_code_end_mark;  // room for the end marks on the stack
        codes[65] = 0;
    }
    EXPECT_EQ(debug_counter("heap_scratch"), 0u);
    {
        point_scratch large(65);
        ASSERT_TRUE(large.ok());
        large[64] = {1, 2, 3};
        polyline_code_scratch codes(65);
        // 65 codes plus two end marks make 66 the last valid index.
        codes[66] = 0;
    }
    // One heap allocation for the points and one for the codes.
    EXPECT_EQ(debug_counter("heap_scratch"), 2u);
#endif
}
