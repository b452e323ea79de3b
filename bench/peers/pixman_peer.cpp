/*
 * Keeps a zeroed pixel buffer in 32-bit words that pixman_fill writes rectangles into and
 * filled_pixels scans afterwards.
 */
#include "bench/peers/pixman_peer.h"

#include <pixman.h>

#include <algorithm>

pixman_peer::pixman_peer(int32_t width, int32_t height, int32_t bits_per_pixel)
    : width_(width), height_(height), bits_(bits_per_pixel), stride_words_((width * bits_per_pixel + 31) / 32) {
    // Sized here because words_ is declared before stride_words_ and would be initialised before
    // the stride is known.
    words_.assign(size_t(stride_words_) * height, 0);
}

char const* pixman_peer::version() { return pixman_version_string(); }

void pixman_peer::fill(int32_t left, int32_t right, int32_t bottom, int32_t top, uint32_t value) {
    // Both ends are inclusive, hence the + 1: columns 1 to 1022 are 1022 wide.
    pixman_fill(words_.data(), stride_words_, bits_, left, bottom, right - left + 1, top - bottom + 1, value);
}

void pixman_peer::clear() { std::fill(words_.begin(), words_.end(), 0u); }

int64_t pixman_peer::filled_pixels() const {
    int64_t n = 0;
    auto const* bytes = reinterpret_cast<uint8_t const*>(words_.data());
    size_t const row_bytes = size_t(stride_words_) * 4, pixel_bytes = size_t(bits_ / 8);
    for (int32_t y = 0; y < height_; ++y)
        for (int32_t x = 0; x < width_; ++x) {
            // Stopping at width_ leaves row padding uncounted.
            uint8_t const* p = bytes + y * row_bytes + x * pixel_bytes;
            n += std::any_of(p, p + pixel_bytes, [](uint8_t b) { return b != 0; });
        }
    return n;
}
