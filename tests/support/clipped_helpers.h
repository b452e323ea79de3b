// Helpers of the clipped strip tests of both colour systems: the strip entry wrappers, random
// strips and rectangles, hostile strips, and comparisons of a clipped draw with an uncut one.
// A clipped_frame says what differs between the systems: the window size, the background, how
// a pixel is read and how a random colour is made.
#pragma once
#include <zorvav/zorvav.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <iterator>
#include <random>
#include <vector>

#include "support/clip_regions.h"
#include "support/test_host.h"

using points_t = std::vector<ZT_DCI_Point>;
using colors_t = std::vector<ZT_RGB32>;
using strip_call = std::function<void(test_host&, points_t const&, colors_t const&, bool single)>;

// Strip entries as strip_calls: flat ones take no colours, gouraud ones no `single`.
#define KVRV_FLAT(fn) \
    [](test_host& h, points_t const& p, colors_t const&, bool) { fn(h.renderer, h.rendition, int32_t(p.size()), p.data()); }
#define KVRV_COLORIZED(fn) \
    [](test_host& h, points_t const& p, colors_t const& c, bool s) { fn(h.renderer, h.rendition, int32_t(p.size()), p.data(), c.data(), s); }
#define KVRV_GOURAUD(fn) \
    [](test_host& h, points_t const& p, colors_t const& c, bool) { fn(h.renderer, h.rendition, int32_t(p.size()), p.data(), c.data()); }

struct clipped_frame {
    int32_t width, height;
    uint32_t background;                                     // what prepare() leaves in every pixel
    uint32_t (*read)(test_host const&, int32_t x, int32_t y);  // a pixel of the colour buffer
    ZT_RGB32 (*random_color)(std::mt19937&);
};

// Face pattern set-ups of the property tests.
enum class fill_case { solid, opaque, transparent };

// Points from `margin` outside the window to `margin` beyond it, so strips cross the rectangle.
inline void random_strip(clipped_frame const& frame, std::mt19937& random, points_t& points, colors_t& colors,
                         int32_t margin, int max_points = 9) {
    points.clear();
    colors.clear();
    int n = 3 + int(random() % uint32_t(max_points - 2));
    for (int i = 0; i < n; ++i) {
        points.push_back({int32_t(random() % uint32_t(frame.width + 2 * margin)) - margin,
                          int32_t(random() % uint32_t(frame.height + 2 * margin)) - margin, int32_t(random() % 4000)});
        colors.push_back(frame.random_color(random));
    }
}

inline ZT_Int_Rectangle random_rectangle(std::mt19937& random) {
    int32_t left = int32_t(random() % 10), bottom = int32_t(random() % 7);
    return {left, left + 3 + int32_t(random() % 11), bottom, bottom + 2 + int32_t(random() % 7)};
}

// True when every pixel still holds the frame's background.
inline bool untouched(clipped_frame const& frame, test_host const& host) {
    for (uint32_t p : host.color_snapshot())
        if (p != frame.background) return false;
    return true;
}

inline bool inside(ZT_Int_Rectangle const& r, int32_t x, int32_t y) {
    return x >= r.left && x <= r.right && y >= r.bottom && y <= r.top;
}

inline void expect_inside_equal_outside_untouched(clipped_frame const& frame, test_host const& clipped,
                                                  test_host const& whole, ZT_Int_Rectangle const& rectangle) {
    for (int32_t y = 0; y < frame.height; ++y)
        for (int32_t x = 0; x < frame.width; ++x) {
            bool in = inside(rectangle, x, y);
            ASSERT_EQ(frame.read(clipped, x, y), in ? frame.read(whole, x, y) : frame.background) << x << ", " << y;
            if (clipped.renderer->depth_image) {
                ASSERT_EQ(clipped.depth(x, y), in ? whole.depth(x, y) : 0xFFFF) << x << ", " << y;
            }
        }
}

// The masked host equals the plain one where its mask is clear and holds the background (and
// the cleared depth) where it is set.
inline void expect_masked_equal_plain_where_clear(clipped_frame const& frame, test_host& masked,
                                                  test_host const& plain) {
    for (int32_t y = 0; y < frame.height; ++y)
        for (int32_t x = 0; x < frame.width; ++x) {
            bool out = masked_out(masked, x, y);
            ASSERT_EQ(frame.read(masked, x, y), out ? frame.background : frame.read(plain, x, y)) << x << ", " << y;
            if (masked.renderer->depth_image) {
                ASSERT_EQ(masked.depth(x, y), out ? 0xFFFF : plain.depth(x, y)) << x << ", " << y;
            }
        }
}

// The strip drawn triangle by triangle: draw(triangle, its colours, whether it lies wholly
// inside the rectangle) for each, its colours starting at the first when `single`.
inline void for_each_strip_triangle(points_t const& points, colors_t const& colors, bool single,
                                    ZT_Int_Rectangle const& rectangle,
                                    std::function<void(points_t const&, colors_t const&, bool inside)> const& draw) {
    std::vector<int16_t> codes(points.size());
    ZD_Clip(rectangle, int32_t(points.size()), points.data(), codes.data());
    for (size_t i = 0; i + 2 < points.size(); ++i) {
        points_t triangle(points.begin() + long(i), points.begin() + long(i) + 3);
        size_t first_color = single ? 0 : i;
        colors_t color(colors.begin() + long(first_color), colors.begin() + long(first_color) + 3);
        draw(triangle, color, (codes[i] | codes[i + 1] | codes[i + 2]) == 0);
    }
}

// A coordinate of a hostile strip: an extreme, a value near the window, or any 32-bit value.
inline int32_t hostile_coordinate(std::mt19937& random) {
    static int32_t const extremes[] = {INT32_MIN, INT32_MIN + 1, -70000, -32769, -16381, -1, 0, 5, 15, 16, 16381, 32767, 70000, INT32_MAX};
    switch (random() % 3) {
    case 0: return extremes[random() % std::size(extremes)];
    case 1: return int32_t(random() % 60) - 20;
    default: return int32_t(random());
    }
}

// One trial of the hostile-strip safety tests: five hostile points with random colours, and the
// host's clip rectangle, face pattern and depth offset for the trial.
inline void prepare_hostile_trial(clipped_frame const& frame, std::mt19937& random, test_host& host, int trial,
                                  points_t& points, colors_t& colors) {
    ZT_Int_Rectangle const rectangles[] = {{0, frame.width - 1, 0, frame.height - 1},
                                           {-100, 100, -100, 100},
                                           {INT32_MIN, INT32_MAX, INT32_MIN, INT32_MAX},
                                           {5, 2, 3, 1}};
    points.clear();
    colors.clear();
    for (int i = 0; i < 5; ++i) {
        points.push_back({hostile_coordinate(random), hostile_coordinate(random), hostile_coordinate(random)});
        colors.push_back(frame.random_color(random));
    }
    host.clip().clip_rectangle = rectangles[trial % std::size(rectangles)];
    host.face().pattern = trial % 3 == 0 ? 17 : 64;
    host.face().depth_offset = trial % 5 == 0 ? hostile_coordinate(random) : 0;
}
