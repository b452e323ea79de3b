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
#include "support/clipped_helpers.h"
#include "support/test_host.h"
#include "support/triangle_helpers.h"
#include "triangles_direct/clipped_direct.h"
#include "triangles_direct/triangles_direct.h"

namespace {

ZT_RGB32 rgb(uint32_t word) { return ZT_RGB32::from_word(word); }
ZT_RGB32 bytes(uint8_t b2, uint8_t b1, uint8_t b0, uint8_t b3 = 255) { return ZT_RGB32{b0, b1, b2, b3}; }

constexpr int32_t width = 24, height = 16;
constexpr uint32_t background = 0x01010101;

uint32_t read_pixel(test_host const& host, int32_t x, int32_t y) { return host.pixel(x, y); }
ZT_RGB32 random_rgb(std::mt19937& random) { return rgb(uint32_t(random())); }
clipped_frame const frame{width, height, background, read_pixel, random_rgb};

// A 2DI entry with the DCI strip of its family, and its clip-mask twin.
struct family {
    char const* name;
    action_case which;
    bool colorized;
    strip_call clipped, whole, masked;
};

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

// The fill of a property test. `general` is the same fill drawn with the general span rule at
// every width: solid faces through an all-clear bitmap.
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
        expect_inside_equal_outside_untouched(frame, clipped, whole, rectangle);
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
                random_strip(frame, random, points, colors, margin);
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

                for_each_strip_triangle(points, colors, single, rectangle,
                                        [&](points_t const& triangle, colors_t const& color, bool run) {
                                            apply_fill(reference, fill, !run);
                                            f.whole(reference, triangle, color, true);
                                        });
                expect_inside_equal_outside_untouched(frame, clipped, reference, rectangle);
            }
        }
    }
}

// ---- partial triangles

namespace {

using partial_call = void (*)(ZT_Renderer_Data*, ZT_Rendition const&, partial_triangle_request const&, ZT_Int_XY);

struct partial_rasterizer {
    char const* name;
    action_case which;
    bool gouraud, patterned, masked;
    partial_call fill;
};

std::vector<partial_rasterizer> const partial_rasterizers{
    {"colorized", A, false, false, false, fill_clipped_colorized_triangle_direct},
    {"patterned colorized", A, false, true, false, fill_clipped_patterned_colorized_triangle_direct},
    {"gouraud", A, true, false, false, fill_clipped_gouraud_triangle_direct},
    {"patterned gouraud", A, true, true, false, fill_clipped_patterned_gouraud_triangle_direct},
    {"colorized depth", C, false, false, false, fill_clipped_colorized_triangle_direct_depth},
    {"patterned colorized depth", C, false, true, false, fill_clipped_patterned_colorized_triangle_direct_depth},
    {"gouraud depth", C, true, false, false, fill_clipped_gouraud_triangle_direct_depth},
    {"patterned gouraud depth", C, true, true, false, fill_clipped_patterned_gouraud_triangle_direct_depth},
    {"colorized masked", A, false, false, true, fill_clipped_colorized_triangle_direct_masked},
    {"patterned colorized masked", A, false, true, true, fill_clipped_patterned_colorized_triangle_direct_masked},
    {"gouraud masked", A, true, false, true, fill_clipped_gouraud_triangle_direct_masked},
    {"patterned gouraud masked", A, true, true, true, fill_clipped_patterned_gouraud_triangle_direct_masked},
    {"colorized depth masked", C, false, false, true, fill_clipped_colorized_triangle_direct_depth_masked},
    {"patterned colorized depth masked", C, false, true, true,
     fill_clipped_patterned_colorized_triangle_direct_depth_masked},
    {"gouraud depth masked", C, true, false, true, fill_clipped_gouraud_triangle_direct_depth_masked},
    {"patterned gouraud depth masked", C, true, true, true, fill_clipped_patterned_gouraud_triangle_direct_depth_masked},
};

// A host for one partial rasterizer: masked ones draw through a region that keeps every pixel,
// looked up so that the mask cache's head holds its mask.
void prepare_partial(test_host& host, partial_rasterizer const& p, face_pattern& pattern) {
    if (p.masked) {
        clip_to_region(host, {{0, 0, float(width), float(height)}});
        masked_out(host, 0, 0);
    }
    prepare(host);
    host.face().pattern = 21;
    host.mode().pattern_flags = ZT_PATTERN_OPAQUE;
    host.color().contrast_color = rgb(0x7F00FF7F);
    choose_face_fill(host.rendition, pattern);
}

void fill_partial(test_host& host, partial_rasterizer const& p, points_t const& points, colors_t const& colors,
                  face_pattern const& pattern) {
    partial_triangle_request request{points.data(), colors.data(), p.patterned ? &pattern : nullptr};
    p.fill(host.renderer, host.rendition, request, {host.renderer->origin_x, host.renderer->origin_y});
}

}  // namespace

TEST(PartialTriangle, WorkedTriangleFillsTheUncutTrianglesPixelsInsideTheRectangle) {
    // Row y of the uncut triangle spans [0, 8 - y); the rectangle keeps columns 2 to 5 of rows 1
    // to 4. The rectangle's top row and right column are drawn.
    test_host host(A, 10, 10);
    prepare(host);
    host.clip().clip_rectangle = {2, 5, 1, 4};
    points_t points{{0, 0, 0}, {8, 0, 0}, {0, 8, 0}};
    colors_t color{rgb(0x80FF0000)};
    face_pattern unused;
    fill_partial(host, partial_rasterizers[0], points, color, unused);
    EXPECT_EQ(coverage(host, background),
              "..........\n"
              "..XXXX....\n"
              "..XXXX....\n"
              "..XXX.....\n"
              "..XX......\n"
              "..........\n"
              "..........\n"
              "..........\n"
              "..........\n"
              "..........\n");
    EXPECT_EQ(host.pixel(2, 1), 0x80FF0000u);  // the colour word whole
}

TEST(PartialTriangle, CutTrianglesGiveEachPixelItsUncutValue) {
    // Every partial rasterizer, drawn once with the whole window as its rectangle and once with
    // a smaller one: the same pixels and depths inside the smaller one, nothing outside it.
    // Some triangles reach beyond the limit rectangle, whose cut both draws share.
    std::mt19937 random(2106);
    for (auto const& p : partial_rasterizers) {
        for (int trial = 0; trial < 60; ++trial) {
            SCOPED_TRACE(testing::Message() << p.name << " trial " << trial);
            points_t points;
            colors_t colors;
            random_strip(frame, random, points, colors, 10, 3);
            if (trial % 10 == 0) points[trial / 10 % 3].x = trial % 20 ? 30000 : -25000;
            ZT_Int_Rectangle rectangle = random_rectangle(random);
            test_host cut(p.which, width, height), uncut(p.which, width, height);
            face_pattern cut_pattern, uncut_pattern;
            prepare_partial(cut, p, cut_pattern);
            prepare_partial(uncut, p, uncut_pattern);
            cut.clip().clip_rectangle = rectangle;
            fill_partial(cut, p, points, colors, cut_pattern);
            fill_partial(uncut, p, points, colors, uncut_pattern);
            expect_inside_equal_outside_untouched(frame, cut, uncut, rectangle);
        }
    }
}

TEST(PartialTriangle, TrianglesBeyondTheLimitRectangleAreCutToItFirst) {
    // The hypotenuse from (20000, 0) to (0, 8) lies far right of the window on rows 0 to 7, so
    // those rows are full; the cut to the limit rectangle keeps the pixels the same.
    struct Case {
        points_t points;
        uint64_t cuts;
    } const cases[] = {
        {{{0, 0, 0}, {20000, 0, 0}, {0, 8, 0}}, 1},
        {{{0, 0, 0}, {16380, 0, 0}, {0, 8, 0}}, 0},
        {{{-40000, 0, 0}, {20000, 0, 0}, {0, 8, 0}}, 1},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.points[0].x);
        test_host host(A, 8, 10);
        prepare(host);
        reset_debug_counters();
        face_pattern unused;
        fill_partial(host, partial_rasterizers[2], c.points, {rgb(0xFF102030), rgb(0xFF102030), rgb(0xFF102030)},
                     unused);
        EXPECT_EQ(debug_counter("limit_clip"), c.cuts);
        std::string full_rows;
        for (int y = 0; y < 10; ++y) full_rows += y < 8 ? "XXXXXXXX\n" : "........\n";
        EXPECT_EQ(coverage(host, background), full_rows);
        EXPECT_EQ(host.pixel(3, 3), 0xFF102030u);
    }
}

// ---- clip-mask twins

TEST(MaskedClippedStrip, EqualsTheUnmaskedEntryWhereTheMaskIsClearAndLeavesTheRestAlone) {
    // Masked strips take every span by the general rule, so solid output is compared with the
    // unmasked entry drawing through an all-clear bitmap.
    std::vector<region_rectangle> const region{{2, 1, 11, 9}, {13, 4, 22, 15}, {0, 12, 6, 16}};
    std::mt19937 random(2109);
    for (auto const& f : families) {
        for (fill_case fill : {fill_case::solid, fill_case::opaque, fill_case::transparent}) {
            for (int trial = 0; trial < 40; ++trial) {
                SCOPED_TRACE(testing::Message() << f.name << " fill " << int(fill) << " trial " << trial);
                points_t points;
                colors_t colors;
                random_strip(frame, random, points, colors, 6);
                ZT_Int_Rectangle rectangle = trial % 2 ? random_rectangle(random) : ZT_Int_Rectangle{0, width - 1, 0, height - 1};
                test_host masked(f.which, width, height), plain(f.which, width, height);
                clip_to_region(masked, region);
                prepare(masked);
                prepare(plain);
                apply_fill(masked, fill, false);
                apply_fill(plain, fill, true);
                masked.clip().clip_rectangle = plain.clip().clip_rectangle = rectangle;
                reset_debug_counters();
                f.clipped(masked, points, colors, false);
                EXPECT_EQ(debug_counter("mask_twin"), 1u);
                f.clipped(plain, points, colors, false);
                expect_masked_equal_plain_where_clear(frame, masked, plain);
            }
        }
    }
}

TEST(MaskedClippedStrip, AMaskWithEveryBitSetChangesNeitherBuffer) {
    // A region far outside the window: every mask bit is set.
    points_t points{{-5, -5, 10}, {30, 0, 10}, {0, 30, 10}, {30, 30, 10}, {5, 5, 10}};
    colors_t colors{rgb(0xFF102030), rgb(0xFF405060), rgb(0xFF708090), rgb(0xFFA0B0C0), rgb(0xFF0000FF)};
    for (auto const& f : families) {
        SCOPED_TRACE(f.name);
        test_host host(f.which, width, height);
        clip_to_region(host, {{100, 100, 110, 110}});
        prepare(host);
        reset_debug_counters();
        f.clipped(host, points, colors, false);
        EXPECT_EQ(debug_counter("mask_twin"), 1u);
        EXPECT_TRUE(untouched(frame, host));
        if (f.which == C) {
            for (uint16_t d : host.depth_snapshot()) ASSERT_EQ(d, 0xFFFF);
        }
    }
}

// ---- routing and edge cases

TEST(ClippedStripRouting, UndrawablePatternsGoToTheHostBeforeEveryOtherTest) {
    points_t points{{0, 0, 0}, {40, 0, 0}, {0, 40, 0}};
    colors_t colors{rgb(1), rgb(2), rgb(3)};
    char const* routine[] = {"ZD_Standard_Draw_2DI_Colorized_Polytriangle", "ZD_Standard_Draw_2DI_Gouraud_Polytriangle"};
    for (auto const& f : families) {
        for (int32_t count : {1, 3}) {
            SCOPED_TRACE(testing::Message() << f.name << " " << count);
            test_host host(f.which, width, height, {0, 0}, false);
            host.fail_image_callback = count == 1;  // no colour buffer either
            host.establish();
            host.face().pattern = 75;
            zorvav_clear_journal();
            points_t some(points.begin(), points.begin() + count);
            f.clipped(host, some, colors, true);
            auto journal = zorvav_journal();
            ASSERT_EQ(journal.size(), 1u);
            EXPECT_EQ(journal[0].action, routine[f.colorized ? 0 : 1]);
            EXPECT_EQ(journal[0].count, count);
            EXPECT_EQ(journal[0].points, some.data());
            EXPECT_EQ(journal[0].colors, colors.data());
            EXPECT_EQ(journal[0].single, f.colorized);
        }
    }
}

TEST(ClippedStripRouting, ShortStripsAndPatternsThatPaintNothingDrawNothing) {
    // 65 points take a heap array for their codes, which is released on the early end too (the
    // leak checker of the sanitizer build sees any that is not).
    points_t crossing;
    for (int32_t i = 0; i < 65; ++i) crossing.push_back({i % 2 ? 40 : -3, i / 2 % 16, 5});
    colors_t colors(65, rgb(0xFF336699));
    struct Case {
        char const* name;
        int32_t count;
        int32_t pattern;
        uint8_t flags;
        uint64_t heap;
    } const cases[] = {
        {"no points", 0, 64, 0, 0},
        {"one point", 1, 64, 0, 0},
        {"two points", 2, 64, 0, 0},
        {"pattern 0", 65, 0, 0, 1},
        {"pattern 64 inverted", 65, 64, ZT_PATTERN_INVERT, 1},
        {"pattern 64 inverted, 64 points", 64, 64, ZT_PATTERN_INVERT, 0},
    };
    for (auto const& f : families) {
        for (auto const& c : cases) {
            SCOPED_TRACE(testing::Message() << f.name << " " << c.name);
            test_host host(f.which, width, height);
            prepare(host);
            host.face().pattern = c.pattern;
            host.mode().pattern_flags = c.flags;
            reset_debug_counters();
            zorvav_clear_journal();
            points_t some(crossing.begin(), crossing.begin() + c.count);
            f.clipped(host, some, colors, false);
            EXPECT_EQ(debug_counter("heap_scratch"), c.heap);
            EXPECT_TRUE(untouched(frame, host));
            EXPECT_TRUE(zorvav_journal().empty());
        }
    }
}

TEST(ClippedStripRouting, LongStripsTakeAHeapArrayForTheirCodesAndDrawAsShortOnes) {
    for (int32_t count : {64, 65, 200}) {
        SCOPED_TRACE(count);
        points_t points;
        for (int32_t i = 0; i < count; ++i) points.push_back({i % 2 ? 40 : -3, i / 2 % 16, 5});
        colors_t colors(size_t(count), rgb(0xFF336699));
        test_host host(A, width, height);
        prepare(host);
        reset_debug_counters();
        families[0].clipped(host, points, colors, false);
        EXPECT_EQ(debug_counter("heap_scratch"), count > 64 ? 1u : 0u);
        EXPECT_EQ(host.pixel(10, 7), 0xFF336699u);
    }
}

namespace {

// Records the calls of a DCI action slot.
struct slot_call {
    ZT_Renderer_Data* renderer;
    int32_t count;
    void const* points;
    void const* colors;
    bool single;
};
std::vector<slot_call> slot_calls;

void record_colorized(ZT_Renderer_Data* r, ZT_Rendition const&, int32_t n, ZT_DCI_Point const* p, ZT_RGB32 const* c,
                      bool s) {
    slot_calls.push_back({r, n, p, c, s});
}
void record_gouraud(ZT_Renderer_Data* r, ZT_Rendition const&, int32_t n, ZT_DCI_Point const* p, ZT_RGB32 const* c) {
    slot_calls.push_back({r, n, p, c, false});
}

}  // namespace

TEST(ClippedStripRouting, AStripWhollyInsideReachesTheDciStripUnchanged) {
    points_t points{{0, 0, 9}, {20, 0, 9}, {0, 15, 9}, {23, 15, 9}};
    colors_t colors(4, rgb(0xFF445566));
    // Depth entries: whatever the renderer's DCI slot holds, called with the slot's owner.
    for (auto const& f : families) {
        if (f.which != C) continue;
        SCOPED_TRACE(f.name);
        test_host host(C, width, height);
        prepare(host);
        ZT_Renderer_Data owner{nullptr};
        host.actions().draw_dci_colorized_polytriangle = {&owner, record_colorized, 1};
        host.actions().draw_dci_gouraud_polytriangle = {&owner, record_gouraud, 1};
        slot_calls.clear();
        f.clipped(host, points, colors, true);
        ASSERT_EQ(slot_calls.size(), 1u);
        EXPECT_EQ(slot_calls[0].renderer, &owner);
        EXPECT_EQ(slot_calls[0].count, 4);
        EXPECT_EQ(slot_calls[0].points, points.data());
        EXPECT_EQ(slot_calls[0].colors, colors.data());
        EXPECT_EQ(slot_calls[0].single, f.colorized);
        EXPECT_TRUE(untouched(frame, host));  // the recorder drew nothing
    }
    // A disabled slot that still holds a function, or an empty one: the family's DCI strip
    // draws the strip, and the slot's function is never called.
    for (auto const& f : families) {
        if (f.which != C) continue;
        for (bool stale : {true, false}) {
            SCOPED_TRACE(testing::Message() << f.name << (stale ? " disabled slot" : " empty slot"));
            test_host host(C, width, height), whole(C, width, height);
            prepare(host);
            prepare(whole);
            ZT_Renderer_Data owner{nullptr};
            host.actions().draw_dci_colorized_polytriangle = {&owner, stale ? record_colorized : nullptr, 0};
            host.actions().draw_dci_gouraud_polytriangle = {&owner, stale ? record_gouraud : nullptr, 0};
            slot_calls.clear();
            f.clipped(host, points, colors, false);
            EXPECT_TRUE(slot_calls.empty());
            f.whole(whole, points, colors, false);
            EXPECT_FALSE(untouched(frame, host));
            EXPECT_EQ(host.color_snapshot(), whole.color_snapshot());
            EXPECT_EQ(host.depth_snapshot(), whole.depth_snapshot());
        }
    }
    // Every entry: the same pixels as the DCI strip, by the whole-strip path.
    for (auto const& f : families) {
        SCOPED_TRACE(f.name);
        test_host clipped(f.which, width, height), whole(f.which, width, height);
        prepare(clipped);
        prepare(whole);
        reset_debug_counters();
        f.clipped(clipped, points, colors, false);
        EXPECT_EQ(debug_counter("strip_whole"), 1u);
        EXPECT_EQ(debug_counter("strip_run") + debug_counter("strip_partial"), 0u);
        f.whole(whole, points, colors, false);
        EXPECT_EQ(clipped.color_snapshot(), whole.color_snapshot());
    }
}

TEST(ClippedStripRouting, HiddenSurfaceOffDrawsTheNoDepthEntryAndLeavesDepthAlone) {
    points_t points{{-4, -2, 100}, {30, 1, 200}, {2, 20, 300}, {28, 18, 50}};
    colors_t colors{rgb(0xFF102030), rgb(0xFF90A0B0), rgb(0xFF405060), rgb(0xFFC0D0E0)};
    for (size_t k : {2u, 3u}) {
        auto const& depth = families[k];
        auto const& twin = families[k - 2];
        for (bool masked : {false, true}) {
            SCOPED_TRACE(testing::Message() << depth.name << (masked ? " masked" : ""));
            test_host c(C, width, height), a(A, width, height);
            if (masked) {
                clip_to_region(c, {{2, 1, 20, 15}});
                clip_to_region(a, {{2, 1, 20, 15}});
            }
            prepare(c);
            prepare(a);
            c.clip().hidden_surface = 0;
            depth.clipped(c, points, colors, false);
            twin.clipped(a, points, colors, false);
            EXPECT_EQ(c.color_snapshot(), a.color_snapshot());
            for (uint16_t d : c.depth_snapshot()) ASSERT_EQ(d, 0xFFFF);
        }
    }
}

TEST(ClippedStrip, GouraudCrossingTrianglesCloseInPairsAreDrawnInTheFirstColour) {
    // (10, 10, 10), (13, 13, 13), (16, 16, 16): 3 apart in pairs, 6 from first to third. Drawn
    // in the first colour word whole (byte 3 included) by every gouraud entry, masked or not.
    points_t points{{-6, -3, 10}, {30, 2, 10}, {3, 25, 10}};
    colors_t colors{bytes(10, 10, 10, 0x40), bytes(13, 13, 13), bytes(16, 16, 16)};
    for (auto const& f : families) {
        if (f.colorized) continue;
        for (bool masked : {false, true}) {
            SCOPED_TRACE(testing::Message() << f.name << (masked ? " masked" : ""));
            test_host host(f.which, width, height);
            if (masked) clip_to_region(host, {{0, 0, float(width), float(height)}});
            prepare(host);
            reset_debug_counters();
            f.clipped(host, points, colors, false);
            EXPECT_EQ(debug_counter("near_flat"), 1u);
            EXPECT_EQ(host.pixel(5, 5), 0x400A0A0Au);
            EXPECT_EQ(host.pixel(0, 0), 0x400A0A0Au);
        }
    }
}

// ---- safety

TEST(ClippedStripSafety, HostilePointsAndRectanglesNeverWriteOutsideTheBuffers) {
    // The buffers sit between inaccessible pages: a stray write faults at once.
    std::mt19937 random(2110);
    for (auto const& f : families) {
        for (bool masked : {false, true}) {
            SCOPED_TRACE(testing::Message() << f.name << (masked ? " masked" : ""));
            test_host host(f.which, width, height, {3, -2});
            if (masked) clip_to_region(host, {{2, 1, 20, 15}});
            host.clip().hidden_surface = 1;
            for (int trial = 0; trial < 600; ++trial) {
                points_t points;
                colors_t colors;
                prepare_hostile_trial(frame, random, host, trial, points, colors);
                f.clipped(host, points, colors, trial % 2);
            }
        }
    }
    SUCCEED() << "no access outside the guarded buffers";
}

// ---- 2D entries

namespace {

using float_call = std::function<void(test_host&, std::vector<ZT_Point> const&, colors_t const&)>;

struct twod_entry {
    char const* name;
    action_case which;
    char const* host_routine;
    float_call draw;
    strip_call integer;  // the 2DI routine it calls
};

std::vector<twod_entry> const twod_entries{
    {"2d colorized", A, "ZD_Standard_Draw_2D_Colorized_Polytriangle",
     [](test_host& h, auto const& p, auto const& c) { draw_2d_colorized_polytriangle_direct(h.renderer, h.rendition, int32_t(p.size()), p.data(), c.data(), false); },
     families[0].clipped},
    {"2d gouraud", A, "ZD_Standard_Draw_2D_Gouraud_Polytriangle",
     [](test_host& h, auto const& p, auto const& c) { draw_2d_gouraud_polytriangle_direct(h.renderer, h.rendition, int32_t(p.size()), p.data(), c.data()); },
     families[1].clipped},
    {"2d colorized depth", C, "ZD_Standard_Draw_2D_Colorized_Polytriangle",
     [](test_host& h, auto const& p, auto const& c) { draw_2d_colorized_polytriangle_direct_depth(h.renderer, h.rendition, int32_t(p.size()), p.data(), c.data(), false); },
     families[2].clipped},
    {"2d gouraud depth", C, "ZD_Standard_Draw_2D_Gouraud_Polytriangle",
     [](test_host& h, auto const& p, auto const& c) { draw_2d_gouraud_polytriangle_direct_depth(h.renderer, h.rendition, int32_t(p.size()), p.data(), c.data()); },
     families[3].clipped},
};

}  // namespace

TEST(Direct2dEntries, RoundXYAndZForTheir2diRoutine) {
    std::vector<ZT_Point> floats{{-2.5f, -0.4f, 99.5f}, {30.49f, 2.5f, 10.2f}, {1.5f, 20.0f, 3000.7f}, {25.5f, 17.5f, -0.5f}};
    points_t rounded{{-2, 0, 100}, {30, 3, 10}, {2, 20, 3001}, {26, 18, 0}};
    colors_t colors{rgb(0xFF102030), rgb(0xFF90A0B0), rgb(0xFF405060), rgb(0xFFC0D0E0)};
    for (auto const& e : twod_entries) {
        SCOPED_TRACE(e.name);
        test_host from_floats(e.which, width, height), from_integers(e.which, width, height);
        prepare(from_floats);
        prepare(from_integers);
        e.draw(from_floats, floats, colors);
        e.integer(from_integers, rounded, colors, false);
        EXPECT_EQ(from_floats.color_snapshot(), from_integers.color_snapshot());
        if (e.which == C) {
            EXPECT_EQ(from_floats.depth_snapshot(), from_integers.depth_snapshot());
        }
        EXPECT_FALSE(untouched(frame, from_floats));
    }
}

TEST(Direct2dEntries, FallBacksComeBeforeTheConversion) {
    std::vector<ZT_Point> floats{{-2.5f, -0.4f, 99.5f}, {30.49f, 2.5f, 10.2f}, {1.5f, 20.0f, 3000.7f}};
    colors_t colors{rgb(0xFF102030), rgb(0xFF90A0B0), rgb(0xFF405060)};
    for (size_t k = 0; k < twod_entries.size(); ++k) {
        auto const& e = twod_entries[k];
        SCOPED_TRACE(e.name);
        // Pattern 75: the host's 2D routine with the float points untouched.
        {
            test_host host(e.which, width, height);
            host.face().pattern = 75;
            zorvav_clear_journal();
            e.draw(host, floats, colors);
            auto journal = journal_of(e.host_routine);
            ASSERT_EQ(journal.size(), 1u);
            EXPECT_EQ(journal[0].points, floats.data());
            EXPECT_EQ(journal[0].count, 3);
        }
        // One point: nothing drawn, nothing called; two reach the 2DI routine, which draws nothing.
        for (size_t n : {1u, 2u}) {
            test_host host(e.which, width, height);
            prepare(host);
            zorvav_clear_journal();
            e.draw(host, {floats.begin(), floats.begin() + long(n)}, colors);
            EXPECT_TRUE(zorvav_journal().empty());
            EXPECT_TRUE(untouched(frame, host));
        }
        // Depth entries with the hidden-surface flag clear: the 2D no-depth twin's result, and
        // the depth buffer untouched.
        if (e.which == C) {
            test_host c(C, width, height), a(A, width, height);
            prepare(c);
            prepare(a);
            c.clip().hidden_surface = 0;
            e.draw(c, floats, colors);
            twod_entries[k - 2].draw(a, floats, colors);  // the no-depth twin
            EXPECT_EQ(c.color_snapshot(), a.color_snapshot());
            for (uint16_t d : c.depth_snapshot()) ASSERT_EQ(d, 0xFFFF);
        }
    }
}
