// pixman as the peer of the rectangle fills: pixman_fill of a rectangle of a buffer laid out as
// the module's (rows of width pixels, 8 or 32 bits each). Built only where pixman is found.
#pragma once
#include <cstdint>
#include <vector>

class pixman_peer {
public:
    pixman_peer(int32_t width, int32_t height, int32_t bits_per_pixel);
    static char const* version();
    // Fills columns left to right and rows bottom to top (inclusive) with value.
    void fill(int32_t left, int32_t right, int32_t bottom, int32_t top, uint32_t value);
    void clear();
    // Pixels that are not 0.
    int64_t filled_pixels() const;

private:
    int32_t width_, height_, bits_;
    std::vector<uint32_t> words_;  // stride: whole words per row
    int32_t stride_words_;
};
