// Helpers of the triangle tests: coverage strings, strips that tile a rectangle, random gouraud
// strips, and calls of the direct strip actions.
#pragma once
#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "support/test_host.h"

// A random strip of `count` points over a width by height buffer, reaching 10 pixels past its
// edges, with depths 0..65535 and random colours whose byte 2 alternates between low and high,
// so that no triangle is near-flat by either rule.
inline void random_gouraud_strip(std::mt19937& random, int32_t width, int32_t height, int count,
                                 std::vector<ZT_DCI_Point>& points, std::vector<ZT_RGB32>& colors) {
    constexpr int32_t margin = 10;
    points.clear();
    colors.clear();
    for (int i = 0; i < count; ++i) {
        points.push_back({int32_t(random() % uint32_t(width + 2 * margin)) - margin,
                          int32_t(random() % uint32_t(height + 2 * margin)) - margin, int32_t(random() % 65536)});
        uint8_t const byte2 = uint8_t(i % 2 ? 200 + random() % 50 : random() % 50);
        colors.push_back(ZT_RGB32{uint8_t(random()), uint8_t(random()), byte2, uint8_t(random())});
    }
}

// The same random depths (two in three far) and colours under every pixel of two hosts of
// width by height, for comparing two ways of drawing the same strips over them.
inline void random_depths_and_colors(std::mt19937& random, test_host& a, test_host& b, int32_t width, int32_t height) {
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            uint16_t const d = uint16_t(random() % 3 ? 0xFFFF : random());
            a.set_depth(x, y, d);
            b.set_depth(x, y, d);
            uint32_t const under = uint32_t(random());
            a.set_pixel(x, y, under);
            b.set_pixel(x, y, under);
        }
}

// The columns of device row y that hold anything but `background`, as 'X' and '.', left to right.
inline std::string row_coverage(test_host const& host, int32_t y, uint32_t background = 0) {
    ZT_Int_Rectangle w = host.window_rectangle();
    std::string s;
    for (int32_t x = w.left; x <= w.right; ++x) s += host.pixel(x, y) == background ? '.' : 'X';
    return s;
}

// Every row's coverage, lowest device y first, one line each.
inline std::string coverage(test_host const& host, uint32_t background = 0) {
    ZT_Int_Rectangle w = host.window_rectangle();
    std::string s;
    for (int32_t y = w.bottom; y <= w.top; ++y) s += row_coverage(host, y, background) + "\n";
    return s;
}

// Worked cases of the triangle scan rule, for a 9 x 5 window with the case's origin: the rows
// each triangle covers, lowest device y first.
struct scan_case {
    char const* name;
    ZT_Int_XY origin;
    std::vector<ZT_DCI_Point> points;
    char const* rows;
};

inline std::vector<scan_case> const worked_scan_cases{
    {"flat top, lower half only", {0, 0}, {{0, 0, 0}, {4, 0, 0}, {0, 4, 0}},
     "XXXX.....\nXXX......\nXX.......\nX........\n.........\n"},
    {"pointed top, empty apex row", {0, 0}, {{0, 0, 0}, {4, 4, 0}, {0, 4, 0}},
     ".........\nX........\nXX.......\nXXX......\n.........\n"},
    {"both halves", {0, 0}, {{4, 0, 0}, {8, 4, 0}, {0, 4, 0}},
     ".........\n...XX....\n..XXXX...\n.XXXXXX..\n.........\n"},
    {"middle vertex on the right", {0, 0}, {{0, 0, 0}, {3, 1, 0}, {1, 3, 0}},
     ".........\nXXX......\n.X.......\n.........\n.........\n"},
    {"three points on one row", {0, 0}, {{0, 2, 0}, {5, 2, 0}, {8, 2, 0}},
     ".........\n.........\n.........\n.........\n.........\n"},
    {"same triangle, any vertex order", {0, 0}, {{0, 4, 0}, {4, 0, 0}, {8, 4, 0}},
     ".........\n...XX....\n..XXXX...\n.XXXXXX..\n.........\n"},
    {"origin moves device to buffer coordinates", {100, 50}, {{104, 50, 0}, {108, 54, 0}, {100, 54, 0}},
     ".........\n...XX....\n..XXXX...\n.XXXXXX..\n.........\n"},
};

// The number of pixels of the colour buffer that hold anything but `background`.
inline size_t drawn_pixels(test_host const& host, uint32_t background = 0) {
    size_t n = 0;
    for (uint32_t v : host.color_snapshot()) n += v != background;
    return n;
}

// Strips that tile the rectangle [x0, x0 + width) by [y0, y0 + height) exactly: bands between
// rails at the given y offsets, each rail a polyline of vertices at random increasing x from
// x0 to x0 + width; each band is one zigzag strip between its two rails.
inline std::vector<std::vector<ZT_DCI_Point>> tiling_strips(std::mt19937& random, int32_t x0, int32_t y0,
                                                            int32_t width, std::vector<int32_t> const& rails,
                                                            int vertices_per_rail) {
    std::vector<std::vector<int32_t>> xs;
    for (size_t r = 0; r < rails.size(); ++r) {
        std::vector<int32_t> rail{x0};
        std::uniform_int_distribution<int32_t> pick(x0 + 1, x0 + width - 1);
        std::vector<int32_t> inner;
        for (int i = 0; i < vertices_per_rail - 2; ++i) inner.push_back(pick(random));
        std::sort(inner.begin(), inner.end());
        rail.insert(rail.end(), inner.begin(), inner.end());
        rail.push_back(x0 + width);
        xs.push_back(rail);
    }
    std::vector<std::vector<ZT_DCI_Point>> strips;
    for (size_t r = 0; r + 1 < rails.size(); ++r) {
        std::vector<ZT_DCI_Point> strip;
        for (int i = 0; i < vertices_per_rail; ++i) {
            strip.push_back({xs[r][i], y0 + rails[r], 0});
            strip.push_back({xs[r + 1][i], y0 + rails[r + 1], 0});
        }
        strips.push_back(strip);
    }
    return strips;
}

// Gives the rendition a user bitmap (face pattern 74 draws through it); bits empty leaves its
// bits pointer null.
inline void set_user_pattern(test_host& host, std::vector<uint8_t> const& bits, int32_t width, int32_t height,
                             int32_t bytes_per_row) {
    auto* user = new ZT_User_Pattern;
    user->storage = bits;
    user->bits = bits.empty() ? nullptr : user->storage.data();
    user->width = width;
    user->height = height;
    user->bytes_per_row = bytes_per_row;
    host.face().user_pattern.reset(user);
}
