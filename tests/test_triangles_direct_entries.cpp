// The direct DC and flat polytriangle entries: rounding into scratch arrays, the order of
// their fall-backs, and what they hand on.
#include <gtest/gtest.h>

#include <functional>

#include "raster/debug_counters.h"
#include "support/test_host.h"
#include "support/triangle_helpers.h"
#include "triangles_direct/triangles_direct.h"

namespace {

// Draws small strips through the direct triangle entries and checks the result by comparing colour
// and depth buffers, or by reading the journal of calls handed to the host. Buffer tests run two
// hosts set up alike, one through the entry under test and one through the routine it should
// match. The table of DC entries drives the tests that hold for the whole family, while rounding,
// scratch storage and the flat entries have tests of their own. The journal and the debug counters
// outlive a single call, so they are cleared just before the calls whose effects are counted.
ZT_RGB32 rgb(uint32_t word) { return ZT_RGB32::from_word(word); }

using dc_call = std::function<void(test_host&, int32_t count, ZT_Point const*, ZT_RGB32 const*)>;

using dci_call = std::function<void(test_host&, int32_t count, ZT_DCI_Point const*, ZT_RGB32 const*)>;

// One row of the table: an entry, the kind of host it needs, and the two outcomes it is checked
// against. The callables share one signature per point type, so a single loop can drive entries
// whose own parameter lists differ.
struct dc_entry {
    char const* name;
    action_case which;
    // Compared with the action recorded in the journal when the face pattern cannot be drawn.
    char const* host_routine;
    dc_call call;
    dci_call twin;  // the DCI routine it rounds its points for
};

// Colorized and gouraud entries, each plain, blended, with depth, and blended with depth. The
// action case must agree with the entry, since it decides what the test host is built with. Only
// the colorized routines take a trailing bool, which the lambdas fix at false. Blended and depth
// rows name the same host routine as the plain row, because the hand-over depends on the kind of
// strip and not on the variant.
std::vector<dc_entry> const dc_entries{
    {"dc colorized", A, "ZD_Standard_Draw_DC_Colorized_Polytriangle",
     [](test_host& h, int32_t n, ZT_Point const* p, ZT_RGB32 const* c) { draw_dc_colorized_polytriangle_direct(h.renderer, h.rendition, n, p, c, false); },
     [](test_host& h, int32_t n, ZT_DCI_Point const* p, ZT_RGB32 const* c) { draw_dci_colorized_polytriangle_direct(h.renderer, h.rendition, n, p, c, false); }},
    {"dc gouraud", A, "ZD_Standard_Draw_DC_Gouraud_Polytriangle",
     [](test_host& h, int32_t n, ZT_Point const* p, ZT_RGB32 const* c) { draw_dc_gouraud_polytriangle_direct(h.renderer, h.rendition, n, p, c); },
     [](test_host& h, int32_t n, ZT_DCI_Point const* p, ZT_RGB32 const* c) { draw_dci_gouraud_polytriangle_direct(h.renderer, h.rendition, n, p, c); }},
    {"dc colorized blend", A_BLEND, "ZD_Standard_Draw_DC_Colorized_Polytriangle",
     [](test_host& h, int32_t n, ZT_Point const* p, ZT_RGB32 const* c) { draw_dc_colorized_polytriangle_direct_blend(h.renderer, h.rendition, n, p, c, false); },
     [](test_host& h, int32_t n, ZT_DCI_Point const* p, ZT_RGB32 const* c) { draw_dci_colorized_polytriangle_direct_blend(h.renderer, h.rendition, n, p, c, false); }},
    {"dc gouraud blend", A_BLEND, "ZD_Standard_Draw_DC_Gouraud_Polytriangle",
     [](test_host& h, int32_t n, ZT_Point const* p, ZT_RGB32 const* c) { draw_dc_gouraud_polytriangle_direct_blend(h.renderer, h.rendition, n, p, c); },
     [](test_host& h, int32_t n, ZT_DCI_Point const* p, ZT_RGB32 const* c) { draw_dci_gouraud_polytriangle_direct_blend(h.renderer, h.rendition, n, p, c); }},
    {"dc colorized depth", C, "ZD_Standard_Draw_DC_Colorized_Polytriangle",
     [](test_host& h, int32_t n, ZT_Point const* p, ZT_RGB32 const* c) { draw_dc_colorized_polytriangle_direct_depth(h.renderer, h.rendition, n, p, c, false); },
     [](test_host& h, int32_t n, ZT_DCI_Point const* p, ZT_RGB32 const* c) { draw_dci_colorized_polytriangle_direct_depth(h.renderer, h.rendition, n, p, c, false); }},
    {"dc gouraud depth", C, "ZD_Standard_Draw_DC_Gouraud_Polytriangle",
     [](test_host& h, int32_t n, ZT_Point const* p, ZT_RGB32 const* c) { draw_dc_gouraud_polytriangle_direct_depth(h.renderer, h.rendition, n, p, c); },
     [](test_host& h, int32_t n, ZT_DCI_Point const* p, ZT_RGB32 const* c) { draw_dci_gouraud_polytriangle_direct_depth(h.renderer, h.rendition, n, p, c); }},
    {"dc colorized blend depth", C_BLEND, "ZD_Standard_Draw_DC_Colorized_Polytriangle",
     [](test_host& h, int32_t n, ZT_Point const* p, ZT_RGB32 const* c) { draw_dc_colorized_polytriangle_direct_blend_depth(h.renderer, h.rendition, n, p, c, false); },
     [](test_host& h, int32_t n, ZT_DCI_Point const* p, ZT_RGB32 const* c) { draw_dci_colorized_polytriangle_direct_blend_depth(h.renderer, h.rendition, n, p, c, false); }},
    {"dc gouraud blend depth", C_BLEND, "ZD_Standard_Draw_DC_Gouraud_Polytriangle",
     [](test_host& h, int32_t n, ZT_Point const* p, ZT_RGB32 const* c) { draw_dc_gouraud_polytriangle_direct_blend_depth(h.renderer, h.rendition, n, p, c); },
     [](test_host& h, int32_t n, ZT_DCI_Point const* p, ZT_RGB32 const* c) { draw_dci_gouraud_polytriangle_direct_blend_depth(h.renderer, h.rendition, n, p, c); }},
};

// Gives n opaque colours that differ from vertex to vertex, so an entry that mixes up its colours
// shows in the buffer. Index 1 gives 0xFF030507 and index 2 gives 0xFF060A0E.
std::vector<ZT_RGB32> colors_of(size_t n) {
    std::vector<ZT_RGB32> c;
    // From index 85 the product no longer fits in 24 bits, but the OR keeps the top byte at 0xFF,
    // so long strips stay opaque too.
    for (size_t i = 0; i < n; ++i) c.push_back(rgb(0xFF000000u | uint32_t(i * 0x030507)));
    return c;
}

}  // namespace

TEST(DirectDcEntries, RoundFloatPointsAsTheirDciTwinsWouldBeGiven) {
    // floor(v + 0.5), exactly: 0.49999997 gives 0 (adding 0.5 in float would give 1).
    struct Case {
        // The halves tell the rule from its neighbours: 2.5 gives 3 where rounding to even would
        // give 2, and -0.5 gives 0 where rounding away from zero would give -1.
        float f;
        int32_t i;
    } const values[] = {{0.49999997f, 0}, {0.5f, 1}, {-0.4f, 0}, {2.5f, 3}, {1.5f, 2}, {6.49f, 6}, {-0.5f, 0}};
    for (auto const& v : values) {
        SCOPED_TRACE(v.f);
        // The tested value is the x of both the first and the last point, so it places the whole
        // vertical left edge, and a wrong rounding moves that edge by a column. The 4.5 checks y
        // in the same way, since it must land on 5.
        std::vector<ZT_Point> floats{{v.f, 0.0f, 0}, {9.0f, 4.5f, 0}, {v.f, 8.0f, 0}};
        std::vector<ZT_DCI_Point> ints{{v.i, 0, 0}, {9, 5, 0}, {v.i, 8, 0}};
        auto colors = colors_of(3);
        test_host dc(A, 10, 9), dci(A, 10, 9);
        draw_dc_gouraud_polytriangle_direct(dc.renderer, dc.rendition, 3, floats.data(), colors.data());
        draw_dci_gouraud_polytriangle_direct(dci.renderer, dci.rendition, 3, ints.data(), colors.data());
        EXPECT_EQ(dc.color_snapshot(), dci.color_snapshot());
    }
    // The depth entries round z as well.
    test_host dc(C, 6, 6);
    // Without this flag the depth entry would hand over to its no-depth twin and leave the depth
    // buffer as filled.
    dc.clip().hidden_surface = 1;
    dc.fill_depths(0xFFFF);
    // With the same z at all three corners there is no slope, so a covered pixel holds the rounded
    // value itself: 99.5 gives 100, while truncation would give 99.
    std::vector<ZT_Point> floats{{0, 0, 99.5f}, {5, 0, 99.5f}, {0, 5, 99.5f}};
    // The temporary colour vector lives until the end of this full expression, so its pointer
    // stays valid throughout the call.
    draw_dc_colorized_polytriangle_direct_depth(dc.renderer, dc.rendition, 3, floats.data(), colors_of(1).data(), true);
    EXPECT_EQ(dc.depth(1, 1), 100);
}

TEST(DirectDcEntries, DrawThroughTheirDciRoutine) {
    // With the hidden-surface flag set: the same strip given in float points to the DC entry
    // and in integer points to its DCI routine leaves both buffers alike (translucent colours,
    // so an entry that drew unblended would differ).
    std::vector<ZT_Point> floats{{0, 0, 40}, {7, 1, 900}, {1, 6, 300}, {6, 7, 20}};
    std::vector<ZT_DCI_Point> ints{{0, 0, 40}, {7, 1, 900}, {1, 6, 300}, {6, 7, 20}};
    auto colors = colors_of(4);
    // A partly transparent b3 makes a blended result depend on the pixel beneath it, which is what
    // separates the blended rows from the plain ones.
    for (ZT_RGB32& c : colors) c.b3 = 100;
    for (auto const& e : dc_entries) {
        SCOPED_TRACE(e.name);
        test_host dc(e.which, 8, 8), dci(e.which, 8, 8);
        // Both hosts need the same starting pixels and depths, because blending and the depth test
        // read what is already there. Hosts without a depth image skip the depth fill.
        for (test_host* h : {&dc, &dci}) {
            h->clip().hidden_surface = 1;
            h->fill_pixels(0x11223344);
            if (h->renderer->depth_image) h->fill_depths(0xFFFF);
        }
        e.call(dc, 4, floats.data(), colors.data());
        e.twin(dci, 4, ints.data(), colors.data());
        EXPECT_EQ(dc.color_snapshot(), dci.color_snapshot());
        if (dc.renderer->depth_image) {
            EXPECT_EQ(dc.depth_snapshot(), dci.depth_snapshot());
        }
        // Two untouched buffers would also compare equal, so this makes sure that the entry drew
        // something.
        EXPECT_GT(drawn_pixels(dc, 0x11223344), 0u);
    }
}

TEST(DirectDcEntries, UndrawablePatternsGoToTheHostBeforeAnyOtherTest) {
    // Even a strip of two points, or one with the hidden-surface flag clear, goes to the host
    // with the float points untouched.
    for (auto const& e : dc_entries) {
        // Two points alone would make an entry return without a call, as the next test shows. A
        // journal record for count 2 therefore proves that the pattern is looked at before the
        // count.
        for (int32_t count : {2, 4}) {
            SCOPED_TRACE(testing::Message() << e.name << " count " << count);
            test_host host(e.which, 6, 6);
            host.face().pattern = 75;
            std::vector<ZT_Point> points{{0, 0, 0}, {5, 0, 0}, {0, 5, 0}, {5, 5, 0}};
            auto colors = colors_of(4);
            // Records from the previous pass would otherwise add to the size checked below.
            zorvav_clear_journal();
            e.call(host, count, points.data(), colors.data());
            auto journal = zorvav_journal();
            // This has to be an ASSERT, since the lines after it index the first record and must
            // not run on an empty journal.
            ASSERT_EQ(journal.size(), 1u);
            EXPECT_EQ(journal[0].action, e.host_routine);
            EXPECT_EQ(journal[0].count, count);
            // Compares addresses, not contents: the host must get the caller's own float array and
            // not a rounded scratch copy.
            EXPECT_EQ(journal[0].points, points.data());
            EXPECT_EQ(journal[0].colors, colors.data());
            EXPECT_EQ(journal[0].rendition, host.rendition.body.get());
        }
    }
}

TEST(DirectDcEntries, FewerThanThreePointsDrawAndCallNothing) {
    for (auto const& e : dc_entries) {
        SCOPED_TRACE(e.name);
        test_host host(e.which, 6, 6);
        // Keeps the depth entries on their own path, so that their own count check is the one
        // tested and not that of the no-depth twin.
        host.clip().hidden_surface = 1;
        std::vector<ZT_Point> points{{0, 0, 0}, {5, 0, 0}};
        zorvav_clear_journal();
        // The array holds two points, enough for the largest count here. The negative count checks
        // that the value is treated as signed and not as a huge length.
        for (int32_t count : {-3, 0, 1, 2}) e.call(host, count, points.data(), colors_of(2).data());
        EXPECT_TRUE(zorvav_journal().empty());
        EXPECT_EQ(coverage(host), "......\n......\n......\n......\n......\n......\n");
    }
}

TEST(DirectDcEntries, HiddenSurfaceOffSendsTheFloatPointsToTheNoDepthTwin) {
    std::vector<ZT_Point> points{{0.4f, 0.6f, 7}, {5.5f, 0, 7}, {0, 5.2f, 7}, {5.5f, 5.5f, 7}};
    auto colors = colors_of(4);
    test_host with(C, 6, 6), without(A, 6, 6);
    // The hidden-surface flag is left unset on purpose. The strip lies at z 7, so an entry that
    // still wrote depth would replace 0x4321 with 7 and fail the loop below.
    with.fill_depths(0x4321);
    draw_dc_gouraud_polytriangle_direct_depth(with.renderer, with.rendition, 4, points.data(), colors.data());
    draw_dc_gouraud_polytriangle_direct(without.renderer, without.rendition, 4, points.data(), colors.data());
    EXPECT_EQ(with.color_snapshot(), without.color_snapshot());
    EXPECT_GT(drawn_pixels(with), 0u);
    for (uint16_t d : with.depth_snapshot()) ASSERT_EQ(d, 0x4321);

    // The blended depth entries hand a clear flag to the blended DC twin, which rounds and
    // draws through its blended DCI routine.
    test_host blend(C_BLEND, 6, 6), blend_without(A_BLEND, 6, 6);
    // The backdrop must match on both hosts, because the blended colours are computed from it.
    for (test_host* h : {&blend, &blend_without}) h->fill_pixels(0x11223344);
    blend.fill_depths(0x4321);
    auto translucent = colors;
    for (ZT_RGB32& c : translucent) c.b3 = 100;
    draw_dc_gouraud_polytriangle_direct_blend_depth(blend.renderer, blend.rendition, 4, points.data(), translucent.data());
    draw_dc_gouraud_polytriangle_direct_blend(blend_without.renderer, blend_without.rendition, 4, points.data(),
                                              translucent.data());
    EXPECT_EQ(blend.color_snapshot(), blend_without.color_snapshot());
    auto const drawn = blend.color_snapshot();
    // The cast matches the signed type that std::count returns. A count equal to the buffer size
    // would mean that only backdrop is left.
    EXPECT_NE(std::count(drawn.begin(), drawn.end(), 0x11223344u), long(drawn.size()));  // something was drawn
    for (uint16_t d : blend.depth_snapshot()) ASSERT_EQ(d, 0x4321);
}

TEST(DirectDcEntries, SixtyFourPointsStayOnTheStackAndMoreTakeTheHeap) {
    // 64 and 65 sit on either side of the limit: the first must leave the heap counter at 0, the
    // second must raise it to 1.
    for (int32_t count : {3, 64, 65, 200}) {
        SCOPED_TRACE(count);
        std::vector<ZT_Point> points;
        // Zigzags between columns 0 and 15, moving down a row after two points: index 4 is (0, 2)
        // and index 5 is (15, 2). The row wraps to 0 at index 32, so even 200 points stay inside
        // the 16 by 16 image.
        for (int32_t i = 0; i < count; ++i) points.push_back({float(i % 2 ? 15 : 0), float(i / 2 % 16), 0});
        auto colors = colors_of(size_t(count));
        test_host host(A, 16, 16);
        // Reset for each count, since the check expects exactly one heap use per call and not a
        // running total.
        reset_debug_counters();
        draw_dc_colorized_polytriangle_direct(host.renderer, host.rendition, count, points.data(), colors.data(), false);
        EXPECT_EQ(debug_counter("heap_scratch"), count > 64 ? 1u : 0u);
        EXPECT_GT(drawn_pixels(host), 0u);
    }
}

TEST(DirectFlatEntries, DrawInTheFaceColourAndHandUndrawablePatternsToTheirOwnRoutine) {
    // The corners lie at 6 on a 6 by 6 image, and right and bottom edges are exclusive, so the
    // strip covers the image exactly. That lets the colour loop demand the face colour from every
    // pixel.
    std::vector<ZT_DCI_Point> ints{{0, 0, 0}, {6, 0, 0}, {0, 6, 0}, {6, 6, 0}};
    std::vector<ZT_Point> floats{{0, 0, 0}, {6, 0, 0}, {0, 6, 0}, {6, 6, 0}};
    struct Case {
        char const* name;
        action_case which;
        std::function<void(test_host&)> call;
    } const cases[] = {
        {"dci", A, [&](test_host& h) { draw_dci_polytriangle_direct(h.renderer, h.rendition, 4, ints.data()); }},
        {"2di", A, [&](test_host& h) { draw_2di_polytriangle_direct(h.renderer, h.rendition, 4, ints.data()); }},
        {"2d", A, [&](test_host& h) { draw_2d_polytriangle_direct(h.renderer, h.rendition, 4, floats.data()); }},
        {"2di depth", C, [&](test_host& h) { draw_2di_polytriangle_direct_depth(h.renderer, h.rendition, 4, ints.data()); }},
        {"2d depth", C, [&](test_host& h) { draw_2d_polytriangle_direct_depth(h.renderer, h.rendition, 4, floats.data()); }},
        {"dc", A, [&](test_host& h) { draw_dc_polytriangle_direct(h.renderer, h.rendition, 4, floats.data()); }},
        {"dci depth", C, [&](test_host& h) { draw_dci_polytriangle_direct_depth(h.renderer, h.rendition, 4, ints.data()); }},
        {"dc depth", C, [&](test_host& h) { draw_dc_polytriangle_direct_depth(h.renderer, h.rendition, 4, floats.data()); }},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        test_host host(c.which, 6, 6);
        host.clip().hidden_surface = 1;
        if (c.which == C) host.fill_depths(0xFFFF);
        // The unusual top byte shows that the word is stored as it stands, neither blended nor
        // forced to 0xFF.
        host.color().color = rgb(0x5A010203);
        c.call(host);
        for (uint32_t p : host.color_snapshot()) ASSERT_EQ(p, 0x5A010203u);
    }
    // A pattern the module cannot draw: the flat routine of the entry's own point kind, with
    // the entry's own arguments, and nothing else.
    struct Routed {
        char const* name;
        action_case which;
        std::function<void(test_host&)> call;
        char const* routine;
        bool integer;
    };
    // The entry pointer is captured by copy because the parameter is gone once this wrapper
    // returns. The point array can be held by reference, as it lives until the end of the test.
    auto int_call = [&](ZT_Polytriangle_DCI_Action f) {
        return [&, f](test_host& h) { f(h.renderer, h.rendition, 4, ints.data()); };
    };
    auto float_call = [&](ZT_Polytriangle_2D_Action f) {
        return [&, f](test_host& h) { f(h.renderer, h.rendition, 4, floats.data()); };
    };
    // Four point kinds with four variants each. The expected routine changes with the point kind
    // alone, so a 2D entry that reported the DC routine would fail here although both take float
    // points.
    Routed const routed[] = {
        {"2d", A, float_call(draw_2d_polytriangle_direct), "ZD_Standard_Draw_2D_Polytriangle", false},
        {"2d blend", A_BLEND, float_call(draw_2d_polytriangle_direct_blend), "ZD_Standard_Draw_2D_Polytriangle", false},
        {"2d depth", C, float_call(draw_2d_polytriangle_direct_depth), "ZD_Standard_Draw_2D_Polytriangle", false},
        {"2d depth blend", C_BLEND, float_call(draw_2d_polytriangle_direct_depth_blend), "ZD_Standard_Draw_2D_Polytriangle", false},
        {"2di", A, int_call(draw_2di_polytriangle_direct), "ZD_Standard_Draw_2DI_Polytriangle", true},
        {"2di blend", A_BLEND, int_call(draw_2di_polytriangle_direct_blend), "ZD_Standard_Draw_2DI_Polytriangle", true},
        {"2di depth", C, int_call(draw_2di_polytriangle_direct_depth), "ZD_Standard_Draw_2DI_Polytriangle", true},
        {"2di depth blend", C_BLEND, int_call(draw_2di_polytriangle_direct_depth_blend), "ZD_Standard_Draw_2DI_Polytriangle", true},
        {"dc", A, float_call(draw_dc_polytriangle_direct), "ZD_Standard_Draw_DC_Polytriangle", false},
        {"dc blend", A_BLEND, float_call(draw_dc_polytriangle_direct_blend), "ZD_Standard_Draw_DC_Polytriangle", false},
        {"dc depth", C, float_call(draw_dc_polytriangle_direct_depth), "ZD_Standard_Draw_DC_Polytriangle", false},
        {"dc blend depth", C_BLEND, float_call(draw_dc_polytriangle_direct_blend_depth), "ZD_Standard_Draw_DC_Polytriangle", false},
        {"dci", A, int_call(draw_dci_polytriangle_direct), "ZD_Standard_Draw_DCI_Polytriangle", true},
        {"dci blend", A_BLEND, int_call(draw_dci_polytriangle_direct_blend), "ZD_Standard_Draw_DCI_Polytriangle", true},
        {"dci depth", C, int_call(draw_dci_polytriangle_direct_depth), "ZD_Standard_Draw_DCI_Polytriangle", true},
        {"dci blend depth", C_BLEND, int_call(draw_dci_polytriangle_direct_blend_depth), "ZD_Standard_Draw_DCI_Polytriangle", true},
    };
    for (auto const& r : routed) {
        SCOPED_TRACE(r.name);
        test_host host(r.which, 6, 6);
        host.clip().hidden_surface = 1;
        host.face().pattern = 75;
        zorvav_clear_journal();
        r.call(host);
        auto journal = zorvav_journal();
        ASSERT_EQ(journal.size(), 1u);
        EXPECT_EQ(journal[0].action, r.routine);
        EXPECT_EQ(journal[0].renderer, host.renderer);
        EXPECT_EQ(journal[0].rendition, host.rendition.body.get());
        EXPECT_EQ(journal[0].count, 4);
        // The cast gives both branches a common pointer type, as the integer and float points are
        // unrelated types. The check is again on the address, so a converted copy would fail.
        EXPECT_EQ(journal[0].points, r.integer ? static_cast<void const*>(ints.data()) : floats.data());
        // Flat entries take no colour array, so the record must carry null.
        EXPECT_EQ(journal[0].colors, nullptr);
    }
}
