// Direct 2DI strips and their partial triangles: the walk of a crossing strip, clipped output
// against whole output, the partial-triangle rules, the clip-mask twins, routing of the 2DI
// and 2D entries, and safety on hostile points and rectangles.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

#include "raster/debug_counters.h"
#include "raster/strip_walk.h"
#include "support/clip_regions.h"
#include "support/test_host.h"
#include "support/triangle_helpers.h"
#include "triangles_direct/clipped_direct.h"
#include "triangles_direct/triangles_direct.h"

namespace {

ZT_RGB32 rgb(uint32_t word) { return ZT_RGB32::from_word(word); }

constexpr int32_t width = 24, height = 16;
constexpr uint32_t background = 0x01010101;

using points_t = std::vector<ZT_DCI_Point>;
using colors_t = std::vector<ZT_RGB32>;
using strip_call = std::function<void(test_host&, points_t const&, colors_t const&, bool single)>;

// A 2DI entry with the DCI strip of its family, and its clip-mask twin.
struct family {
    char const* name;
    action_case which;
    bool colorized;
    strip_call clipped, whole, masked;
};

#define KVRV_COLORIZED(fn) \
    [](test_host& h, points_t const& p, colors_t const& c, bool s) { fn(h.renderer, h.rendition, int32_t(p.size()), p.data(), c.data(), s); }
#define KVRV_GOURAUD(fn) \
    [](test_host& h, points_t const& p, colors_t const& c, bool) { fn(h.renderer, h.rendition, int32_t(p.size()), p.data(), c.data()); }

std::vector<family> const families{
    {"colorized", A, true, KVRV_COLORIZED(draw_2di_colorized_polytriangle_direct),
     KVRV_COLORIZED(draw_dci_colorized_polytriangle_direct), KVRV_COLORIZED(draw_2di_colorized_polytriangle_direct_masked)},
    {"gouraud", A, false, KVRV_GOURAUD(draw_2di_gouraud_polytriangle_direct), KVRV_GOURAUD(draw_dci_gouraud_polytriangle_direct),
     KVRV_GOURAUD(draw_2di_gouraud_polytriangle_direct_masked)},
    {"colorized depth", C, true, KVRV_COLORIZED(draw_2di_colorized_polytriangle_direct_depth),
     KVRV_COLORIZED(draw_dci_colorized_polytriangle_direct_depth),
     KVRV_COLORIZED(draw_2di_colorized_polytriangle_direct_depth_masked)},
    {"gouraud depth", C, false, KVRV_GOURAUD(draw_2di_gouraud_polytriangle_direct_depth),
     KVRV_GOURAUD(draw_dci_gouraud_polytriangle_direct_depth),
     KVRV_GOURAUD(draw_2di_gouraud_polytriangle_direct_depth_masked)},
};

void prepare(test_host& host) {
    host.clip().hidden_surface = 1;
    if (host.renderer->depth_image) host.fill_depths(0xFFFF);
    host.fill_pixels(background);
}

// Points from `margin` outside the window to `margin` beyond it, so strips cross the rectangle.
void random_strip(std::mt19937& random, points_t& points, colors_t& colors, int32_t margin, int max_points = 9) {
    points.clear();
    colors.clear();
    int n = 3 + int(random() % uint32_t(max_points - 2));
    for (int i = 0; i < n; ++i) {
        points.push_back({int32_t(random() % uint32_t(width + 2 * margin)) - margin,
                          int32_t(random() % uint32_t(height + 2 * margin)) - margin, int32_t(random() % 4000)});
        colors.push_back(rgb(uint32_t(random())));
    }
}

ZT_Int_Rectangle random_rectangle(std::mt19937& random) {
    int32_t left = int32_t(random() % 10), bottom = int32_t(random() % 7);
    return {left, left + 3 + int32_t(random() % 11), bottom, bottom + 2 + int32_t(random() % 7)};
}

bool inside(ZT_Int_Rectangle const& r, int32_t x, int32_t y) {
    return x >= r.left && x <= r.right && y >= r.bottom && y <= r.top;
}

// Face pattern set-ups of the property tests. `general` is the same fill drawn with the general
// span rule at every width: solid faces through an all-clear bitmap.
enum class fill_case { solid, opaque, transparent };

void apply_fill(test_host& host, fill_case fill, bool general) {
    host.color().contrast_color = rgb(0x7F00FF7F);
    switch (fill) {
    case fill_case::solid:
        host.face().pattern = 64;
        if (general) {
            set_user_pattern(host, {0x00}, 8, 1, 1);
            host.face().pattern = 74;
        }
        break;
    case fill_case::opaque:
        host.face().pattern = 21;
        host.mode().pattern_flags = ZT_PATTERN_OPAQUE;
        break;
    case fill_case::transparent:
        host.face().pattern = 37;
        host.mode().pattern_flags = ZT_PATTERN_INVERT;
        break;
    }
}

void expect_inside_equal_outside_untouched(test_host const& clipped, test_host const& whole,
                                           ZT_Int_Rectangle const& rectangle) {
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            bool in = inside(rectangle, x, y);
            ASSERT_EQ(clipped.pixel(x, y), in ? whole.pixel(x, y) : background) << x << ", " << y;
            if (clipped.renderer->depth_image) {
                ASSERT_EQ(clipped.depth(x, y), in ? whole.depth(x, y) : 0xFFFF) << x << ", " << y;
            }
        }
}

}  // namespace

// ---- the walk

TEST(ClippedStripWalk, SplitsAStripIntoSkippedRunAndPartialTriangles) {
    struct Case {
        std::vector<int16_t> codes;
        std::string walk;  // R<first>+<triangles> for a run, P<i> for a partial triangle
    } const cases[] = {
        {{0, 0, 0, 0, 4}, "R0+2 P2"},          // two inside triangles, then one crossing
        {{0, 0, 0, 0, 0}, "R0+3"},             // a run to the end covers every point
        {{1, 1, 1, 0, 0}, "P1 P2"},            // triangle 0 lies beyond the left edge
        {{1, 2, 4}, "P0"},                     // outside, but beyond different edges
        {{5, 1, 9}, ""},                       // all beyond the left edge
        {{0, 0, 0, 8, 0, 0, 0}, "R0+1 P1 P2 P3 R4+1"},
        {{8, 0, 0, 0, 0, 2, 2, 2}, "P0 R1+2 P3 P4"},  // the last triangle lies beyond the right edge,
        {{0, 0}, ""},
        {{}, ""},
    };
    for (auto const& c : cases) {
        std::string walk;
        auto add = [&](std::string s) { walk += (walk.empty() ? "" : " ") + s; };
        walk_clipped_strip(
            c.codes.data(), int32_t(c.codes.size()),
            [&](int32_t i, int32_t k) { add("R" + std::to_string(i) + "+" + std::to_string(k)); },
            [&](int32_t i) { add("P" + std::to_string(i)); });
        EXPECT_EQ(walk, c.walk) << testing::PrintToString(c.codes);
    }
}

TEST(ClippedStrip, RunsGoToTheDciStripAndCrossingTrianglesAreDrawnAlone) {
    // Points 0 to 3 inside the rectangle, point 4 beyond its right edge, point 5 beyond the
    // right and the top: a run of triangles 0 and 1, then triangles 2 and 3 alone. Every
    // triangle has its own colour, so a colour pointer that does not advance per triangle
    // shows in the picture.
    points_t points{{1, 1, 0}, {1, 6, 0}, {5, 1, 0}, {5, 6, 0}, {12, 2, 0}, {12, 12, 0}};
    colors_t colors{rgb(0xFF110000), rgb(0xFF002200), rgb(0xFF000033), rgb(0xFF440044), rgb(0xFF000000), rgb(0)};
    for (bool single : {false, true}) {
        SCOPED_TRACE(single);
        test_host clipped(A, width, height), whole(A, width, height);
        prepare(clipped);
        prepare(whole);
        ZT_Int_Rectangle rectangle{0, 9, 0, 8};
        clipped.clip().clip_rectangle = rectangle;
        reset_debug_counters();
        families[0].clipped(clipped, points, colors, single);
        EXPECT_EQ(debug_counter("strip_run"), 1u);
        EXPECT_EQ(debug_counter("strip_partial"), 2u);
        EXPECT_EQ(debug_counter("strip_skip"), 0u);
        families[0].whole(whole, points, colors, single);
        expect_inside_equal_outside_untouched(clipped, whole, rectangle);
        EXPECT_NE(clipped.pixel(7, 3), background);
    }
}

// ---- clipped against whole

TEST(ClippedStrip, EqualsTheWholeStripInsideTheClipRectangleAndLeavesTheRestAlone) {
    // The reference draws the strip triangle by triangle with the DCI strip: inside triangles
    // with the entry's own fill, crossing ones by the general span rule, which partial
    // triangles take at every width (the solid DCI strips take one- and two-pixel spans from
    // the edges; a solid face drawn through an all-clear bitmap takes the general rule).
    std::mt19937 random(2105);
    int32_t const margin = 8;
    for (auto const& f : families) {
        for (fill_case fill : {fill_case::solid, fill_case::opaque, fill_case::transparent}) {
            for (int trial = 0; trial < 80; ++trial) {
                SCOPED_TRACE(testing::Message() << f.name << " fill " << int(fill) << " trial " << trial);
                points_t points;
                colors_t colors;
                random_strip(random, points, colors, margin);
                bool single = f.colorized && trial % 4 == 0;
                ZT_Int_Rectangle rectangle = random_rectangle(random);
                // The reference window holds every point; its pattern origin follows its origin,
                // so that both draw the same pattern phase at a device pixel.
                test_host clipped(f.which, width, height),
                    reference(f.which, width + 2 * margin, height + 2 * margin, {-margin, -margin});
                prepare(clipped);
                prepare(reference);
                reference.mode().pattern_origin_x = margin;
                reference.mode().pattern_origin_y = margin;
                apply_fill(clipped, fill, false);
                clipped.clip().clip_rectangle = rectangle;
                f.clipped(clipped, points, colors, single);

                std::vector<int16_t> codes(points.size());
                ZD_Clip(rectangle, int32_t(points.size()), points.data(), codes.data());
                for (size_t i = 0; i + 2 < points.size(); ++i) {
                    points_t triangle(points.begin() + long(i), points.begin() + long(i) + 3);
                    size_t first_color = single ? 0 : i;
                    colors_t color(colors.begin() + long(first_color), colors.begin() + long(first_color) + 3);
                    bool run = (codes[i] | codes[i + 1] | codes[i + 2]) == 0;
                    apply_fill(reference, fill, !run);
                    f.whole(reference, triangle, color, true);
                }
                expect_inside_equal_outside_untouched(clipped, reference, rectangle);
            }
        }
    }
}
