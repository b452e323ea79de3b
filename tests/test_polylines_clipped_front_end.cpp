// The 2DI polyline actions: clipped output equals the unclipped polyline inside the clip
// rectangle, routing (host routine, no-depth entry, mask branch, DCI slot), the final dot, the
// seams between runs and crossing segments, the codes array on the stack and on the heap, and
// hostile coordinates.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "polylines/clipped_segments.h"
#include "polylines/polylines.h"
#include "raster/debug_counters.h"
#include "support/clip_regions.h"
#include "support/test_host.h"

namespace {

constexpr ZT_RGB32 rgb(uint8_t byte2, uint8_t byte1, uint8_t byte0, uint8_t byte3 = 255) {
    return ZT_RGB32{byte0, byte1, byte2, byte3};
}

// One installed 2DI polyline action, called through its slot.
struct entry {
    char const* name;
    action_case which;
    char const* host_routine;
    std::function<void(test_host&, int32_t, ZT_DCI_Point const*, ZT_RGB32 const*, bool)> call;
};

std::vector<entry> const& entries() {
    static std::vector<entry> const list = [] {
        std::vector<entry> out;
        for (action_case c : {A, B, C, D}) {
            out.push_back({"flat", c, "ZD_Standard_Draw_2DI_Polyline",
                           [](test_host& h, int32_t n, ZT_DCI_Point const* p, ZT_RGB32 const*, bool) {
                               h.actions().draw_2di_polyline.function(h.renderer, h.rendition, n, p);
                           }});
            out.push_back({"colorized", c, "ZD_Standard_Draw_2DI_Colorized_Polyline",
                           [](test_host& h, int32_t n, ZT_DCI_Point const* p, ZT_RGB32 const* k, bool single) {
                               h.actions().draw_2di_colorized_polyline.function(h.renderer, h.rendition, n, p, k, single);
                           }});
            out.push_back({"gouraud", c, "ZD_Standard_Draw_2DI_Gouraud_Polyline",
                           [](test_host& h, int32_t n, ZT_DCI_Point const* p, ZT_RGB32 const* k, bool) {
                               h.actions().draw_2di_gouraud_polyline.function(h.renderer, h.rendition, n, p, k);
                           }});
        }
        return out;
    }();
    return list;
}

bool mapped_case(action_case c) { return c == B || c == D; }
bool depth_case(action_case c) { return c == C || c == D; }

void clear(test_host& h, action_case c, uint32_t value = 0) {
    if (mapped_case(c))
        h.fill_indices(uint8_t(value));
    else
        h.fill_pixels(value);
    if (depth_case(c)) h.fill_depths(0xFFFF);
}

uint32_t read(test_host& h, action_case c, int32_t x, int32_t y) { return mapped_case(c) ? h.index(x, y) : h.pixel(x, y); }

std::string name_of(entry const& e) {
    static char const* const cases[] = {"A", "B", "C", "D"};
    int i = e.which == A ? 0 : e.which == B ? 1 : e.which == C ? 2 : 3;
    return std::string(e.name) + "_" + cases[i];
}

class FrontEnd : public ::testing::TestWithParam<size_t> {
protected:
    entry const& e() const { return entries()[GetParam()]; }
};

}  // namespace

TEST_P(FrontEnd, StyledOrWideLinesGoToTheHostUnchanged) {
    test_host h(e().which, 32, 32);
    ZT_DCI_Point const points[3] = {{-5, 3, 0}, {10, 10, 0}, {40, 2, 0}};
    ZT_RGB32 const colors[3] = {rgb(1, 2, 3), rgb(4, 5, 6), rgb(7, 8, 9)};
    for (int variant = 0; variant < 2; ++variant) {
        h.line().line_pattern = variant == 0 ? 3 : 0;
        h.line().line_weight = variant == 0 ? 1 : 2;
        h.clip().hidden_surface = 1;
        clear(h, e().which, 0x77);
        std::vector<uint32_t> before = h.color_snapshot();
        zorvav_clear_journal();
        e().call(h, 3, points, colors, true);
        std::vector<ZT_Journal_Entry> calls = journal_of(e().host_routine);
        ASSERT_EQ(calls.size(), 1u) << variant;
        EXPECT_EQ(zorvav_journal().size(), 1u);
        EXPECT_EQ(calls[0].renderer, h.renderer);
        EXPECT_EQ(calls[0].rendition, h.rendition.body.get());
        EXPECT_EQ(calls[0].count, 3);
        EXPECT_EQ(calls[0].points, points);
        if (std::string(e().name) != "flat") {
            EXPECT_EQ(calls[0].colors, colors);
        }
        if (std::string(e().name) == "colorized") {
            EXPECT_TRUE(calls[0].single);
        }
        EXPECT_EQ(h.color_snapshot(), before);
    }
}

TEST_P(FrontEnd, FewerThanTwoPointsOrNoColourBufferDrawNothing) {
    test_host h(e().which, 32, 32);
    ZT_DCI_Point const points[2] = {{1, 1, 0}, {20, 9, 0}};
    ZT_RGB32 const colors[2] = {rgb(1, 2, 3), rgb(4, 5, 6)};
    clear(h, e().which, 0x33);
    std::vector<uint32_t> before = h.color_snapshot();
    zorvav_clear_journal();
    for (int32_t n : {INT32_MIN, -1, 0, 1}) e().call(h, n, points, colors, false);
    EXPECT_EQ(h.color_snapshot(), before);
    EXPECT_TRUE(zorvav_journal().empty());

    test_host missing(e().which, 32, 32, {0, 0}, false);
    missing.fail_image_callback = true;
    missing.establish();
    zorvav_clear_journal();
    e().call(missing, 2, points, colors, false);
    EXPECT_TRUE(zorvav_journal().empty());
}

// Random polylines drawn with the clip rectangle of the whole window and with a small one: the
// small one draws inside itself exactly what the whole one draws there, and nothing outside. The
// unclipped polyline goes whole to the DCI action; the clipped one walks its crossing segments
// by the clipped families, segments of every kind.
// Colours are compared where both paths colour alike: flat lines in every case, and colorized
// direct ones (the mapped colorized paths dither differently by design: the DCI action picks one
// of four candidates, the clipped segment dithers each channel; a gouraud last point keeps its
// byte 3 only when drawn as a dot).
class FrontEndAgainstWhole : public FrontEnd {};

// The depth entries (cases C and D).
class FrontEndDepth : public FrontEnd {};

TEST_P(FrontEndAgainstWhole, ClippedPolylineDrawsTheUnclippedPixelsInsideTheRectangle) {
    test_host h(e().which, 80, 64, {-11, 6});
    h.clip().hidden_surface = 1;
    h.color().color = rgb(90, 80, 70, 60);
    h.color().color_index = 0x44;
    std::mt19937 random(uint32_t(5000 + GetParam()));
    ZT_Int_Rectangle const window = h.window_rectangle();
    for (int i = 0; i < 300; ++i) {
        int32_t n = 2 + int32_t(random() % 7);
        std::vector<ZT_DCI_Point> points;
        std::vector<ZT_RGB32> colors;
        while (int32_t(points.size()) < n) {
            ZT_DCI_Point p{window.left + int32_t(random() % 80), window.bottom + int32_t(random() % 64),
                           int32_t(random() % 65536)};
            points.push_back(p);
            colors.push_back(ZT_RGB32::from_word(random()));
        }
        bool single = random() % 2;
        h.clip().clip_rectangle = window;
        clear(h, e().which);
        e().call(h, n, points.data(), colors.data(), single);
        std::vector<uint32_t> whole = h.color_snapshot();
        std::vector<uint16_t> whole_depth = depth_case(e().which) ? h.depth_snapshot() : std::vector<uint16_t>{};
        int32_t l = window.left + int32_t(random() % 60), b = window.bottom + int32_t(random() % 50);
        ZT_Int_Rectangle small{l, l + int32_t(random() % 30), b, b + int32_t(random() % 20)};
        h.clip().clip_rectangle = small;
        clear(h, e().which);
        e().call(h, n, points.data(), colors.data(), single);
        std::vector<uint32_t> clipped = h.color_snapshot();
        std::vector<uint16_t> clipped_depth = depth_case(e().which) ? h.depth_snapshot() : std::vector<uint16_t>{};
        for (int32_t y = window.bottom; y <= window.top; ++y)
            for (int32_t x = window.left; x <= window.right; ++x) {
                size_t at = size_t(window.top - y) * 80 + size_t(x - window.left);
                bool in = x >= small.left && x <= small.right && y >= small.bottom && y <= small.top;
                ASSERT_EQ(clipped[at], in ? whole[at] : 0u) << "polyline " << i << " pixel (" << x << ", " << y << ")";
                if (depth_case(e().which)) {
                    ASSERT_EQ(clipped_depth[at], in ? whole_depth[at] : 0xFFFF) << "polyline " << i << " (" << x << ", " << y << ")";
                }
            }
    }
}

TEST_P(FrontEnd, HostileCoordinatesStayInsideTheBuffers) {
    test_host h(e().which, 24, 20, {-3, 4});
    h.clip().hidden_surface = 1;
    std::mt19937 random(uint32_t(77 + GetParam()));
    int32_t const extremes[] = {INT32_MIN, INT32_MIN + 1, -16381, -8191, -8190, -1, 0, 5, 20, 8190, 8191, 16381, INT32_MAX};
    ZT_Int_Rectangle const rectangles[] = {{INT32_MIN, INT32_MAX, INT32_MIN, INT32_MAX}, {-100, 100, -100, 100}, {2, 9, 6, 15},
                                           {10, 2, 6, 15}, {30, 40, 30, 40}};
    for (ZT_Int_Rectangle const& rect : rectangles)
        for (int i = 0; i < 60; ++i) {
            h.clip().clip_rectangle = rect;
            ZT_DCI_Point points[5];
            ZT_RGB32 colors[5];
            for (int k = 0; k < 5; ++k) {
                auto v = [&] { return random() % 2 ? extremes[random() % 13] : int32_t(random() % 41) - 10; };
                points[k] = {v(), v(), int32_t(random())};
                colors[k] = ZT_RGB32::from_word(random());
            }
            clear(h, e().which, 0x21);
            e().call(h, 5, points, colors, random() % 2);
            // Nothing outside the clip rectangle (within the window) changed.
            ZT_Int_Rectangle const w = h.window_rectangle();
            for (int32_t y = w.bottom; y <= w.top; ++y)
                for (int32_t x = w.left; x <= w.right; ++x) {
                    bool in = x >= rect.left && x <= rect.right && y >= rect.bottom && y <= rect.top;
                    if (!in) {
                        ASSERT_EQ(read(h, e().which, x, y), 0x21u) << x << "," << y;
                    }
                }
        }
}

TEST_P(FrontEndDepth, DepthsBeyondTheRangeDrawAsTheNearestDepthInIt) {
    // Depths below 0 draw as 0 and above 65535 as 65535, along the segments and at the final
    // vertex, for polylines inside the clip rectangle (the DCI walk) and across it (the clipped
    // walk); wrapped around, -300 would be far and 70000 near.
    ZT_DCI_Point const beyond[4] = {{3, 3, -300}, {20, 9, 70000}, {5, 18, -5}, {12, 4, -40000}};
    ZT_DCI_Point clamped[4];
    for (int k = 0; k < 4; ++k) clamped[k] = {beyond[k].x, beyond[k].y, std::clamp(beyond[k].z, 0, 65535)};
    ZT_RGB32 const colors[4] = {rgb(200, 10, 10), rgb(10, 200, 10), rgb(10, 10, 200), rgb(90, 90, 90)};
    ZT_Int_Rectangle const rectangles[] = {{0, 23, 0, 19}, {6, 17, 5, 14}};
    for (ZT_Int_Rectangle const& rect : rectangles) {
        test_host a(e().which, 24, 20), b(e().which, 24, 20);
        for (test_host* h : {&a, &b}) {
            h->clip().hidden_surface = 1;
            h->clip().clip_rectangle = rect;
            clear(*h, e().which);
            h->fill_depths(30000);
        }
        e().call(a, 4, beyond, colors, false);
        e().call(b, 4, clamped, colors, false);
        EXPECT_EQ(a.color_snapshot(), b.color_snapshot()) << rect.left;
        EXPECT_EQ(a.depth_snapshot(), b.depth_snapshot()) << rect.left;
        EXPECT_NE(a.depth_snapshot(), std::vector<uint16_t>(24 * 20, 30000)) << "the near segments drew";
    }
}

INSTANTIATE_TEST_SUITE_P(Entries, FrontEnd, ::testing::Range<size_t>(0, 12),
                         [](::testing::TestParamInfo<size_t> const& info) { return name_of(entries()[info.param]); });
INSTANTIATE_TEST_SUITE_P(Entries, FrontEndDepth, ::testing::Range<size_t>(6, 12),
                         [](::testing::TestParamInfo<size_t> const& info) { return name_of(entries()[info.param]); });
INSTANTIATE_TEST_SUITE_P(Entries, FrontEndAgainstWhole, ::testing::Values<size_t>(0, 1, 3, 6, 7, 9),
                         [](::testing::TestParamInfo<size_t> const& info) { return name_of(entries()[info.param]); });

// ---- the walk over the codes

namespace {

struct counts {
    uint64_t whole, run, crossing, two_point, dot;
};
counts path_counts() {
    return {debug_counter("2di_polyline_whole"), debug_counter("2di_polyline_run"), debug_counter("2di_polyline_crossing"),
            debug_counter("2di_polyline_two_point"), debug_counter("2di_polyline_final_dot")};
}

}  // namespace

TEST(FrontEndWalk, RoutesRunsCrossingsAndTheFinalDot) {
    test_host h(A, 64, 64);
    h.clip().clip_rectangle = {10, 50, 10, 50};
    struct Case {
        std::vector<ZT_DCI_Point> points;
        counts expected;
    } const cases[] = {
        {{{20, 20, 0}, {30, 40, 0}, {45, 12, 0}}, {1, 0, 0, 0, 0}},               // every point inside
        {{{0, 20, 0}, {5, 40, 0}, {-3, 60, 0}}, {0, 0, 0, 0, 0}},                 // all beyond the left edge
        {{{20, 20, 0}, {30, 30, 0}, {60, 30, 0}}, {0, 1, 1, 0, 0}},               // inside, inside, outside
        {{{0, 30, 0}, {20, 30, 0}, {30, 40, 0}}, {0, 1, 1, 0, 0}},                // outside, inside, inside
        {{{20, 30, 0}, {60, 30, 0}, {30, 40, 0}}, {0, 0, 2, 0, 1}},               // inside, outside, inside: final dot
        {{{0, 0, 0}, {0, 60, 0}, {60, 60, 0}, {60, 0, 0}}, {0, 0, 0, 0, 0}},      // around the rectangle: every segment beyond
        {{{0, 0, 0}, {60, 60, 0}, {0, 40, 0}, {61, 0, 0}}, {0, 0, 3, 0, 0}},      // three crossings, last point outside
        {{{-20000, 30, 0}, {100, 30, 0}}, {0, 0, 1, 0, 0}},                      // cut to the guard band first
    };
    for (Case const& c : cases) {
        reset_debug_counters();
        h.fill_pixels(0);
        h.actions().draw_2di_polyline.function(h.renderer, h.rendition, int32_t(c.points.size()), c.points.data());
        counts got = path_counts();
        EXPECT_EQ(got.whole, c.expected.whole) << c.points[0].x << "," << c.points[0].y;
        EXPECT_EQ(got.run, c.expected.run) << c.points[0].x << "," << c.points[0].y;
        EXPECT_EQ(got.crossing, c.expected.crossing) << c.points[0].x << "," << c.points[0].y;
        EXPECT_EQ(got.two_point, c.expected.two_point) << c.points[0].x << "," << c.points[0].y;
        EXPECT_EQ(got.dot, c.expected.dot) << c.points[0].x << "," << c.points[0].y;
    }
    // The segment from far left: cut at -8190, then clipped to columns 10..50 of row 30.
    h.fill_pixels(0);
    h.color().color = rgb(1, 2, 3);
    ZT_DCI_Point const far[2] = {{-20000, 30, 0}, {100, 30, 0}};
    h.actions().draw_2di_polyline.function(h.renderer, h.rendition, 2, far);
    for (int32_t x = 0; x < 64; ++x) EXPECT_EQ(h.pixel(x, 30), x >= 10 && x <= 50 ? rgb(1, 2, 3).word() : 0u) << x;
}

TEST(FrontEndWalk, FinalDotAndSeamColours) {
    test_host h(A, 64, 64);
    h.clip().clip_rectangle = {10, 50, 10, 50};
    ZT_RGB32 const colors[3] = {rgb(10, 0, 0, 1), rgb(20, 0, 0, 2), rgb(30, 0, 0, 3)};
    // Last segment enters: the last point is the dot, in colours[count - 2] (colorized) or
    // colours[count - 1] (gouraud); the clipped segment stops one pixel short of it.
    ZT_DCI_Point const entering[3] = {{20, 20, 0}, {40, 60, 0}, {40, 20, 0}};
    h.fill_pixels(0);
    h.actions().draw_2di_colorized_polyline.function(h.renderer, h.rendition, 3, entering, colors, false);
    EXPECT_EQ(h.pixel(40, 20), colors[1].word());
    EXPECT_EQ(h.pixel(40, 21), colors[1].word());
    EXPECT_EQ(h.pixel(40, 50), colors[1].word());
    h.fill_pixels(0);
    h.actions().draw_2di_colorized_polyline.function(h.renderer, h.rendition, 3, entering, colors, true);
    for (int32_t y = 20; y <= 50; ++y) EXPECT_EQ(h.pixel(40, y), colors[0].word()) << y;
    h.fill_pixels(0);
    h.actions().draw_2di_gouraud_polyline.function(h.renderer, h.rendition, 3, entering, colors);
    EXPECT_EQ(h.pixel(40, 20), colors[2].word());
    // The dot comes after every segment, as the whole polyline's final vertex does: the first
    // segment passes over the last point and leaves it in the final colour.
    ZT_DCI_Point const closing[4] = {{0, 30, 0}, {60, 30, 0}, {40, 60, 0}, {40, 30, 0}};
    h.fill_pixels(0);
    h.actions().draw_2di_colorized_polyline.function(h.renderer, h.rendition, 4, closing, colors, false);
    EXPECT_EQ(h.pixel(39, 30), colors[0].word());
    EXPECT_EQ(h.pixel(40, 30), colors[2].word());
    // Last point outside: never drawn.
    ZT_DCI_Point const leaving[2] = {{20, 30, 0}, {60, 30, 0}};
    h.fill_pixels(0);
    h.actions().draw_2di_colorized_polyline.function(h.renderer, h.rendition, 2, leaving, colors, false);
    EXPECT_EQ(h.pixel(50, 30), colors[0].word());
    EXPECT_EQ(h.pixel(51, 30), 0u);
    // Inside, inside, outside: the middle point is drawn by the run and again by the crossing
    // segment, whose colour it keeps.
    ZT_DCI_Point const seam[3] = {{20, 40, 0}, {30, 40, 0}, {60, 40, 0}};
    h.fill_pixels(0);
    h.actions().draw_2di_colorized_polyline.function(h.renderer, h.rendition, 3, seam, colors, false);
    EXPECT_EQ(h.pixel(29, 40), colors[0].word());
    EXPECT_EQ(h.pixel(30, 40), colors[1].word());
    EXPECT_EQ(h.pixel(50, 40), colors[1].word());
}

TEST(FrontEndWalk, CodesOnTheStackUpTo64PointsAndOnTheHeapAbove) {
    test_host h(A, 64, 64);
    h.clip().clip_rectangle = {10, 50, 10, 50};
    for (int32_t n : {64, 65}) {
        // A zig-zag in and out of the rectangle, so the walk reads every code and the end marks.
        std::vector<ZT_DCI_Point> points;
        for (int32_t i = 0; i < n; ++i) points.push_back({i % 2 ? 5 : 30, 11 + (i * 37) % 38, 0});
        reset_debug_counters();
        h.fill_pixels(0);
        h.actions().draw_2di_polyline.function(h.renderer, h.rendition, n, points.data());
        EXPECT_EQ(debug_counter("heap_scratch"), n > 64 ? 1u : 0u) << n;
        EXPECT_EQ(debug_counter("2di_polyline_crossing"), uint64_t(n - 1)) << n;
        std::vector<uint32_t> together = h.color_snapshot();
        // The same pixels as the segments drawn one by one (flat colour: seams cannot differ).
        h.fill_pixels(0);
        for (int32_t i = 0; i + 1 < n; ++i) h.actions().draw_2di_polyline.function(h.renderer, h.rendition, 2, &points[size_t(i)]);
        EXPECT_EQ(h.color_snapshot(), together) << n;
    }
}

TEST(FrontEndWalk, DepthEntriesWithTheHiddenSurfaceFlagOffDrawWithoutDepth) {
    for (action_case which : {C, D}) {
        test_host h(which, 64, 64);
        h.clip().clip_rectangle = {10, 50, 10, 50};
        h.clip().hidden_surface = 0;
        h.color().color_index = 5;
        h.color().color = rgb(1, 1, 1);
        ZT_DCI_Point const points[2] = {{0, 20, 5000}, {40, 30, 5000}};
        ZT_RGB32 const colors[2] = {rgb(1, 2, 3), rgb(4, 5, 6)};
        clear(h, which);
        h.fill_depths(100);
        h.actions().draw_2di_polyline.function(h.renderer, h.rendition, 2, points);
        int drawn = 0;
        for (uint32_t v : h.color_snapshot()) drawn += v != 0;
        EXPECT_EQ(drawn, 31);
        h.actions().draw_2di_colorized_polyline.function(h.renderer, h.rendition, 2, points, colors, true);
        h.actions().draw_2di_gouraud_polyline.function(h.renderer, h.rendition, 2, points, colors);
        for (uint16_t d : h.depth_snapshot()) ASSERT_EQ(d, 100);
    }
}

// Case C: the whole colorized or gouraud polyline inside goes to the action in the renderer's
// DCI slot, with the slot's owner, when the slot is enabled and holds a function; otherwise to
// the case's own DCI action. Runs always go to the case's own action.
namespace {
struct slot_call {
    ZT_Renderer_Data* renderer;
    int32_t count;
    ZT_DCI_Point const* points;
    ZT_RGB32 const* colors;
};
std::vector<slot_call> slot_calls;
void record_colorized_call(ZT_Renderer_Data* r, ZT_Rendition const&, int32_t n, ZT_DCI_Point const* p, ZT_RGB32 const* c, bool) {
    slot_calls.push_back({r, n, p, c});
}
void record_gouraud_call(ZT_Renderer_Data* r, ZT_Rendition const&, int32_t n, ZT_DCI_Point const* p, ZT_RGB32 const* c) {
    slot_calls.push_back({r, n, p, c});
}
}  // namespace

TEST(FrontEndWalk, WholeDepthPolylinesGoThroughAnEnabledSlotOnly) {
    ZT_DCI_Point const inside[3] = {{20, 20, 0}, {30, 40, 0}, {45, 12, 0}};
    ZT_DCI_Point const partly[3] = {{20, 20, 0}, {30, 40, 0}, {60, 12, 0}};
    ZT_RGB32 const colors[3] = {rgb(1, 2, 3), rgb(4, 5, 6), rgb(7, 8, 9)};
    struct Case {
        bool gouraud;
        bool enabled;
        bool holds_function;
    } const cases[] = {{false, true, true}, {false, false, true}, {false, true, false},
                       {true, true, true},  {true, false, true},  {true, true, false}};
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << "gouraud " << c.gouraud << " enabled " << c.enabled << " function " << c.holds_function);
        test_host h(C, 64, 64);
        h.clip().clip_rectangle = {10, 50, 10, 50};
        h.clip().hidden_surface = 1;
        h.fill_depths(0xFFFF);
        auto& colorized = h.actions().draw_dci_colorized_polyline;
        auto& gouraud = h.actions().draw_dci_gouraud_polyline;
        if (c.gouraud) {
            gouraud.function = c.holds_function ? record_gouraud_call : nullptr;
            gouraud.enabled = c.enabled;
        } else {
            colorized.function = c.holds_function ? record_colorized_call : nullptr;
            colorized.enabled = c.enabled;
        }
        auto draw = [&](ZT_DCI_Point const* points) {
            if (c.gouraud)
                h.actions().draw_2di_gouraud_polyline.function(h.renderer, h.rendition, 3, points, colors);
            else
                h.actions().draw_2di_colorized_polyline.function(h.renderer, h.rendition, 3, points, colors, false);
        };
        slot_calls.clear();
        h.fill_pixels(0);
        draw(inside);
        bool const through_slot = c.enabled && c.holds_function;
        ASSERT_EQ(slot_calls.size(), through_slot ? 1u : 0u);
        if (through_slot) {
            EXPECT_EQ(slot_calls[0].renderer, c.gouraud ? gouraud.owner : colorized.owner);
            EXPECT_EQ(slot_calls[0].count, 3);
            EXPECT_EQ(slot_calls[0].points, inside);
            EXPECT_EQ(slot_calls[0].colors, colors);
        }
        // Drawn here exactly when the slot was not called.
        EXPECT_EQ(h.pixel(20, 20) != 0, !through_slot);
        h.fill_pixels(0);
        draw(partly);
        EXPECT_EQ(slot_calls.size(), through_slot ? 1u : 0u);
        EXPECT_NE(h.pixel(20, 20), 0u);
    }
}

// ---- the mask branch

TEST(FrontEndMask, FlatEntriesDrawOnlyWhereTheMaskIsClear) {
    for (action_case which : {A, B, C}) {
        test_host plain(which, 64, 64);
        test_host masked(which, 64, 64);
        clip_to_region(masked, {{0, 0, 25, 64}, {30, 10, 64, 40}});
        for (test_host* h : {&plain, &masked}) {
            h->clip().clip_rectangle = {10, 50, 10, 50};
            h->clip().hidden_surface = 1;
            h->color().color = rgb(9, 8, 7, 6);
            h->color().color_index = 0x31;
            clear(*h, which);
        }
        // A run inside, a crossing segment, and one more run.
        ZT_DCI_Point const points[5] = {{12, 14, 10}, {40, 44, 10}, {60, 20, 10}, {30, 15, 10}, {20, 48, 10}};
        for (test_host* h : {&plain, &masked}) h->actions().draw_2di_polyline.function(h->renderer, h->rendition, 5, points);
        int drawn = 0;
        for (int32_t y = 0; y < 64; ++y)
            for (int32_t x = 0; x < 64; ++x) {
                uint32_t want = masked_out(masked, x, y) ? 0u : read(plain, which, x, y);
                ASSERT_EQ(read(masked, which, x, y), want) << which << " (" << x << ", " << y << ")";
                drawn += want != 0;
            }
        EXPECT_GT(drawn, 40);
    }
}
