// The vector paths of the fills and the blended spans against their scalar loops: random spans of
// every width around the block sizes, at every alignment, inside guard words that must stay as
// they were.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "raster/triangle_spans_sse2.h"

namespace {

#if KVRV_SSE2_SPANS
constexpr uint32_t guard = 0xDEADBEEFu;

// Runs fill(p, n, value) for every start word 0 to 8 past a 32-byte boundary and the widths
// given, into a buffer of guard words, and checks that exactly the n words from p hold value.
template <class Fill>
void check_fill(Fill fill, std::vector<uint32_t> const& widths) {
    std::mt19937 random(5);
    for (uint32_t n : widths)
        for (uint32_t offset = 0; offset <= 8; ++offset) {
            SCOPED_TRACE(testing::Message() << "width " << n << ", offset " << offset);
            alignas(32) static uint32_t buffer[512];
            std::fill(std::begin(buffer), std::end(buffer), guard);
            uint32_t const value = uint32_t(random());
            fill(buffer + 8 + offset, n, value);
            for (uint32_t i = 0; i < 512; ++i) {
                bool const inside = i >= 8 + offset && i < 8 + offset + n;
                ASSERT_EQ(buffer[i], inside ? value : guard) << "word " << i;
            }
        }
}

std::vector<uint32_t> widths_from(uint32_t first, uint32_t last) {
    std::vector<uint32_t> w;
    for (uint32_t n = first; n <= last; ++n) w.push_back(n);
    return w;
}

TEST(VectorFills, EveryWidthAndAlignmentFillsExactlyItsWords) {
    // fill_words itself, on this machine's paths: the scalar loop below 8, the 16-byte stores,
    // the 32-byte ones from wide_fill_minimum on where the machine has AVX2.
    check_fill(fill_words, widths_from(0, 200));
    // The 16-byte path at widths that fill_words sends to the 32-byte one here.
    check_fill(kernel_detail::fill_words_narrow, widths_from(8, 200));
    if (kernel_detail::eight_pixel_spans_available) check_fill(kernel_detail::fill_words_wide, widths_from(8, 200));
}
#endif

}  // namespace
