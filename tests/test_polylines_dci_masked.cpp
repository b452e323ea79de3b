// DCI polylines through the clip mask: masked output against unmasked output, bits across mask
// bytes, the depth-and-mask store, the per-run dither cells and the stepped final vertex.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <random>
#include <vector>

#include "polylines/polylines.h"
#include "raster/color_cube.h"
#include "support/clip_regions.h"
#include "support/dither_thresholds.h"
#include "support/test_host.h"

namespace {

constexpr ZT_RGB32 rgb(uint8_t byte2, uint8_t byte1, uint8_t byte0, uint8_t byte3 = 255) {
    return ZT_RGB32{byte0, byte1, byte2, byte3};
}
constexpr ZT_DCI_Point pt(int32_t x, int32_t y, int32_t z = 0) { return ZT_DCI_Point{x, y, z}; }

using draw_fn = void (*)(test_host&, std::vector<ZT_DCI_Point> const&, std::vector<ZT_RGB32> const&);

// Entries that hand a rendition with a clip region to their masked twin, each drawn once with a
// region and once without.
struct family {
    char const* name;
    action_case which;
    draw_fn draw;
};

int32_t size_of(std::vector<ZT_DCI_Point> const& p) { return int32_t(p.size()); }

std::vector<family> const families{
    {"colorized direct", A,
     [](test_host& h, auto const& p, auto const& c) {
         draw_dci_colorized_polyline_direct(h.renderer, h.rendition, size_of(p), p.data(), c.data(), false);
     }},
    {"flat direct", A,
     [](test_host& h, auto const& p, auto const&) {
         draw_dci_polyline_direct(h.renderer, h.rendition, size_of(p), p.data());
     }},
    {"flat mapped", B,
     [](test_host& h, auto const& p, auto const&) {
         draw_dci_polyline_mapped(h.renderer, h.rendition, size_of(p), p.data());
     }},
    {"flat direct depth", C,
     [](test_host& h, auto const& p, auto const&) {
         draw_dci_polyline_direct_depth(h.renderer, h.rendition, size_of(p), p.data());
     }},
    {"colorized direct depth", C,
     [](test_host& h, auto const& p, auto const& c) {
         draw_dci_colorized_polyline_direct_depth(h.renderer, h.rendition, size_of(p), p.data(), c.data(), false);
     }},
    {"gouraud direct depth", C,
     [](test_host& h, auto const& p, auto const& c) {
         draw_dci_gouraud_polyline_direct_depth(h.renderer, h.rendition, size_of(p), p.data(), c.data());
     }},
    {"flat mapped depth", D,
     [](test_host& h, auto const& p, auto const&) {
         draw_dci_polyline_mapped_depth(h.renderer, h.rendition, size_of(p), p.data());
     }},
};

constexpr int32_t width = 29, height = 19;
std::vector<region_rectangle> const region{{2, 1, 11, 9}, {13, 4, 27, 15}, {0, 12, 6, 19}, {7, 10, 8, 18}};

void fill_random(test_host& host, action_case which, uint32_t seed) {
    std::mt19937 random(seed);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            if (which == A || which == C)
                host.set_pixel(x, y, 0x01010101);
            else
                host.set_index(x, y, 1);
            if (which == C || which == D) host.set_depth(x, y, uint16_t(random() % 1200));
        }
}

}  // namespace

class DciPolylineMasked : public testing::TestWithParam<family> {};

// Where the mask is clear the masked polyline draws what the unmasked one draws (colours and
// depths); where it is set nothing changes.
TEST_P(DciPolylineMasked, EqualsUnmaskedWhereClearAndKeepsMaskedPixels) {
    family const& f = GetParam();
    test_host masked(f.which, width, height), plain(f.which, width, height);
    clip_to_region(masked, region);
    for (test_host* h : {&masked, &plain}) {
        h->clip().hidden_surface = 1;
        h->color().color = rgb(10, 20, 30, 40);
        h->color().color_index = 33;
    }
    std::mt19937 random(3);
    std::uniform_int_distribution<int32_t> x(0, width - 1), y(0, height - 1), z(0, 1000);
    for (int round = 0; round < 60; ++round) {
        std::vector<ZT_DCI_Point> points(2 + round % 6);
        std::vector<ZT_RGB32> colors(points.size());
        for (auto& p : points) {
            p.x = x(random);
            p.y = y(random);
            p.z = z(random);
        }
        // After a zero-length last segment the masked depth routines give the final vertex the
        // depth of that segment's start, the unmasked ones its own z: keep the last one sloped.
        while (points.back().x == points[points.size() - 2].x && points.back().y == points[points.size() - 2].y)
            points.back().x = x(random);
        for (auto& c : colors) c = ZT_RGB32::from_word(uint32_t(random()));
        fill_random(masked, f.which, round);
        fill_random(plain, f.which, round);
        std::vector<uint32_t> before = masked.color_snapshot();
        bool with_depth = f.which == C || f.which == D;
        std::vector<uint16_t> depth_before = with_depth ? masked.depth_snapshot() : std::vector<uint16_t>{};
        f.draw(masked, points, colors);
        f.draw(plain, points, colors);
        std::vector<uint32_t> got = masked.color_snapshot(), want = plain.color_snapshot();
        std::vector<uint16_t> got_depth, want_depth;
        if (with_depth) got_depth = masked.depth_snapshot(), want_depth = plain.depth_snapshot();
        int drawn = 0;
        for (int32_t row = 0; row < height; ++row)
            for (int32_t col = 0; col < width; ++col) {
                size_t i = size_t(row) * width + col;  // snapshots run from the highest y down
                bool out = masked_out(masked, col, height - 1 - row);
                EXPECT_EQ(got[i], out ? before[i] : want[i]) << col << "," << height - 1 - row;
                if (!got_depth.empty()) {
                    EXPECT_EQ(got_depth[i], out ? depth_before[i] : want_depth[i]);
                }
                drawn += !out && got[i] != before[i];
            }
        if (round == 0) {
            EXPECT_GT(drawn, 0);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(All, DciPolylineMasked, testing::ValuesIn(families), [](auto const& info) {
    std::string name = info.param.name;
    for (char& c : name)
        if (c == ' ') c = '_';
    return name;
});

// Every other column inside the region: runs of 16 and 17 pixels in both directions test each
// bit on its own, across mask byte boundaries.
TEST(DciPolylineMaskedBits, RunsTestEveryBit) {
    std::vector<region_rectangle> columns;
    for (int32_t x = 0; x < 40; x += 2) columns.push_back({float(x), 0, float(x + 1), 8});
    struct Case {
        ZT_DCI_Point p0, p1;
    } const cases[] = {{pt(3, 2), pt(19, 2)},  {pt(3, 2), pt(20, 2)}, {pt(37, 3), pt(21, 3)},
                       {pt(37, 3), pt(20, 3)}, {pt(1, 5), pt(38, 6)}, {pt(38, 6), pt(1, 4)}};
    for (action_case which : {A, B, C, D}) {
        test_host host(which, 40, 8);
        clip_to_region(host, columns);
        host.clip().hidden_surface = 1;
        host.color().color = rgb(1, 2, 3);
        host.color().color_index = 9;
        bool direct = which == A || which == C;
        uint32_t drawn_value = direct ? rgb(1, 2, 3).word() : 9;
        for (Case const& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << "case " << int(which) << " " << c.p0.x << "," << c.p0.y << " -> " << c.p1.x);
            if (direct)
                host.fill_pixels(0);
            else
                host.fill_indices(0);
            if (which == C || which == D) host.fill_depths(0xFFFF);
            ZT_DCI_Point const points[2] = {c.p0, c.p1};
            if (which == A) draw_dci_polyline_direct(host.renderer, host.rendition, 2, points);
            if (which == B) draw_dci_polyline_mapped(host.renderer, host.rendition, 2, points);
            if (which == C) draw_dci_polyline_direct_depth(host.renderer, host.rendition, 2, points);
            if (which == D) draw_dci_polyline_mapped_depth(host.renderer, host.rendition, 2, points);
            int drawn = 0;
            for (int32_t y = 0; y < 8; ++y)
                for (int32_t x = 0; x < 40; ++x) {
                    uint32_t v = direct ? host.pixel(x, y) : host.index(x, y);
                    if (x % 2 == 1) {
                        EXPECT_EQ(v, 0u) << x << "," << y;
                    }
                    drawn += v == drawn_value;
                }
            // Every column from one end to the other once (the final vertex included); the even ones drawn.
            int32_t lo = std::min(c.p0.x, c.p1.x), hi = std::max(c.p0.x, c.p1.x);
            EXPECT_EQ(drawn, hi / 2 - (lo + 1) / 2 + 1);
        }
    }
}

TEST(DciPolylineMaskedBits, EqualPointsDrawOnlyTheFinalVertex) {
    test_host host(A, 16, 8);
    clip_to_region(host, {{0, 0, 4, 8}});
    ZT_RGB32 const color = rgb(7, 7, 7, 7);
    for (int32_t x : {2, 9}) {
        host.fill_pixels(0);
        ZT_DCI_Point const points[2] = {pt(x, 3), pt(x, 3)};
        draw_dci_colorized_polyline_direct(host.renderer, host.rendition, 2, points, &color, true);
        for (int32_t yy = 0; yy < 8; ++yy)
            for (int32_t xx = 0; xx < 16; ++xx)
                EXPECT_EQ(host.pixel(xx, yy), xx == 2 && x == 2 && yy == 3 ? color.word() : 0u) << xx << "," << yy;
    }
}

TEST(DciPolylineMaskedBits, PatternedDirectLineGoesToTheHost) {
    test_host host(A, 16, 8);
    clip_to_region(host, {{0, 0, 4, 8}});
    host.line().line_pattern = 5;
    ZT_DCI_Point const points[3] = {pt(1, 1), pt(5, 5), pt(9, 1)};
    ZT_RGB32 const colors[2] = {rgb(1, 1, 1), rgb(2, 2, 2)};
    host.fill_pixels(0);
    zorvav_clear_journal();
    draw_dci_colorized_polyline_direct_masked(host.renderer, host.rendition, 3, points, colors, false);
    std::vector<ZT_Journal_Entry> calls = journal_of("ZD_Standard_Draw_DCI_Colorized_Polyline");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].count, 3);
    EXPECT_EQ(calls[0].points, points);
    EXPECT_EQ(calls[0].colors, colors);
    EXPECT_FALSE(calls[0].single);
    for (int32_t y = 0; y < 8; ++y)
        for (int32_t x = 0; x < 16; ++x) EXPECT_EQ(host.pixel(x, y), 0u);
}

// ---- with depth

namespace {

// A host whose region covers the whole window, so that every pixel's mask bit is clear.
void open_region(test_host& host, int32_t w, int32_t h) {
    clip_to_region(host, {{0, 0, float(w), float(h)}});
    host.clip().hidden_surface = 1;
    host.fill_depths(0xFFFF);
}

void worked_cube(test_host& host) { host.renderer->color_cube = ZT_Color_Cube({6, 6, 6}, 1.0f, 16); }

uint16_t cell(int32_t x, int32_t y) { return SHARED.dither[y & 7][x & 7]; }

}  // namespace

// One depth step per pixel, none at the row changes; the final vertex gets start + n x step.
TEST(DciPolylineMaskedDepth, XMajorDepthsAndFinalVertex) {
    std::vector<std::vector<uint16_t>> const expected{{0, 100}, {200, 300, 400}, {500, 600, 700, 800}, {900}};
    int32_t const first[] = {0, 2, 5, 9};
    for (action_case which : {C, D}) {
        test_host host(which, 16, 8);
        open_region(host, 16, 8);
        ZT_DCI_Point const points[2] = {pt(0, 0, 0), pt(10, 3, 1000)};
        if (which == C)
            draw_dci_polyline_direct_depth(host.renderer, host.rendition, 2, points);
        else
            draw_dci_polyline_mapped_depth(host.renderer, host.rendition, 2, points);
        for (int32_t y = 0; y < 4; ++y)
            for (size_t k = 0; k < expected[y].size(); ++k)
                EXPECT_EQ(host.depth(first[y] + int32_t(k), y), expected[y][k]) << first[y] + k << "," << y;
        EXPECT_EQ(host.depth(10, 3), 1000);
        EXPECT_EQ(host.depth(10, 2), 0xFFFF);
    }
}

// The final vertex after a y-major segment gets start + n x step of the z stepper, one step
// beyond the segment's last pixel.
TEST(DciPolylineMaskedDepth, FinalVertexTakesTheSteppedDepth) {
    test_host host(C, 16, 8);
    open_region(host, 16, 8);
    ZT_DCI_Point const points[2] = {pt(4, 1, 7), pt(5, 4, 65535)};
    draw_dci_polyline_direct_depth(host.renderer, host.rendition, 2, points);
    int64_t step = (int64_t(65535 - 7) << 15) / 3;
    int64_t start = 7 * 32768 + 16384;
    EXPECT_EQ(host.depth(4, 1), 7);
    EXPECT_EQ(host.depth(4, 2), uint16_t((start + step) >> 15));
    EXPECT_EQ(host.depth(5, 4), uint16_t((start + 3 * step) >> 15));
}

// Two equal points: only the final vertex, through the mask with the depth of the (zero-length)
// segment's start, without a mask with the last point's own z.
TEST(DciPolylineMaskedDepth, ZeroLengthLastSegment) {
    for (bool with_region : {true, false}) {
        test_host host(C, 16, 8);
        if (with_region) open_region(host, 16, 8);
        host.clip().hidden_surface = 1;
        host.fill_depths(0xFFFF);
        host.fill_pixels(0);
        ZT_DCI_Point const points[2] = {pt(5, 5, 300), pt(5, 5, 100)};
        ZT_RGB32 const color = rgb(4, 4, 4);
        draw_dci_colorized_polyline_direct_depth(host.renderer, host.rendition, 2, points, &color, true);
        EXPECT_EQ(host.depth(5, 5), with_region ? 300 : 100);
        EXPECT_EQ(host.pixel(5, 5), color.word());
        int drawn = 0;
        for (int32_t y = 0; y < 8; ++y)
            for (int32_t x = 0; x < 16; ++x) drawn += host.pixel(x, y) != 0;
        EXPECT_EQ(drawn, 1);
    }
}

TEST(DciPolylineMaskedDepth, DepthTestComesBeforeTheMask) {
    test_host host(C, 16, 8);
    clip_to_region(host, {{0, 0, 4, 8}});
    host.clip().hidden_surface = 1;
    host.fill_depths(50);
    host.fill_pixels(0);
    host.set_depth(1, 2, 10);  // in the region, but nearer: kept
    ZT_DCI_Point const points[2] = {pt(0, 2, 20), pt(8, 2, 20)};
    ZT_RGB32 const color = rgb(3, 3, 3);
    draw_dci_colorized_polyline_direct_depth(host.renderer, host.rendition, 2, points, &color, true);
    for (int32_t x = 0; x <= 8; ++x) {
        bool written = x < 4 && x != 1;
        EXPECT_EQ(host.pixel(x, 2), written ? color.word() : 0u) << x;
        EXPECT_EQ(host.depth(x, 2), written ? 20 : x == 1 ? 10 : 50) << x;
    }
}

// The colorized mapped walker picks one candidate per run: a horizontal segment at its start
// pixel's cell, a run slice at (its row, the column where it stops); single pixels and the
// final vertex at their own cell.
TEST(DciPolylineMaskedDepth, MappedColorizedDitherCells) {
    test_host host(D, 24, 8);
    worked_cube(host);
    open_region(host, 24, 8);
    ZT_RGB32 const color = rgb(255, 128, 0);
    cube_candidates k = make_cube_candidates(host.renderer->color_cube, color);
    ZT_DCI_Point const points[3] = {pt(3, 1, 0), pt(15, 1, 0), pt(20, 4, 0)};
    draw_dci_colorized_polyline_mapped_depth(host.renderer, host.rendition, 3, points, &color, true);
    for (int32_t x = 3; x < 15; ++x) EXPECT_EQ(host.index(x, 1), pick_cube_candidate(k, cell(3, 1))) << x;
    // (15, 1) -> (20, 4): x-major, kind 14: runs 15..15 | 16..16 | 17..18 | 19 stopping at 16, 17, 19;
    // s = 5 * 65536 / 3 = 109226, A from 15 * 65536 + 0xFFFF + 54613.
    int32_t a = 15 * 65536 + 0xFFFF + 109226 / 2;
    int32_t from = 15;
    for (int32_t y = 1; y < 4; ++y, a += 109226) {
        int32_t end = a >> 16;
        for (int32_t x = from; x < end; ++x)
            EXPECT_EQ(host.index(x, y), pick_cube_candidate(k, cell(end, y))) << x << "," << y;
        from = end;
    }
    for (int32_t x = from; x < 20; ++x) EXPECT_EQ(host.index(x, 4), pick_cube_candidate(k, cell(from, 4))) << x;
    EXPECT_EQ(host.index(20, 4), pick_cube_candidate(k, cell(20, 4)));
}

// The final run of an x-major segment takes the cell of the column where it starts, not the
// final vertex's. (1, 1) -> (30, 3), kind 14: run slices 1..8 on row 1 and 9..22 on row 2, the
// final run 23..29 on row 3 (cell column 7), then the final vertex at column 30 (cell column 6).
// Chosen thresholds set those two cells apart: 0 at column 7 of row 3, 65535 at column 6.
TEST(DciPolylineMaskedDepth, MappedFinalRunTakesTheCellWhereItStarts) {
    scoped_dither_thresholds::table table;
    for (auto& row : table)
        for (uint16_t& t : row) t = 30000;
    table[3][7] = 0;
    table[3][6] = 65535;
    scoped_dither_thresholds const chosen(table);
    ZT_DCI_Point const points[2] = {pt(1, 1), pt(30, 3)};
    for (bool gouraud : {false, true}) {
        SCOPED_TRACE(gouraud ? "gouraud" : "colorized");
        test_host host(D, 32, 8);
        worked_cube(host);
        open_region(host, 32, 8);
        host.fill_indices(0);
        // Colorized: candidates P0 = 172 (t < 1279) and P3 = 215 (t = 65535). Gouraud with equal
        // ends (no near-flat shortcut through the mask): byte 2 = 128 is the channel value 640,
        // levels 2, 0, 0 at t = 0 and 3, 1, 1 at t = 65535 (the zero channels' half unit carries).
        ZT_RGB32 const colors[2] = {rgb(255, 128, 0), rgb(255, 128, 0)};
        ZT_RGB32 const grey[2] = {rgb(128, 0, 0), rgb(128, 0, 0)};
        if (gouraud)
            draw_dci_gouraud_polyline_mapped_depth(host.renderer, host.rendition, 2, points, grey);
        else
            draw_dci_colorized_polyline_mapped_depth(host.renderer, host.rendition, 2, points, colors, true);
        uint8_t const near = gouraud ? 16 + 2 * 36 : 172, far = gouraud ? 16 + 3 * 36 + 6 + 1 : 215;
        for (int32_t x = 23; x < 30; ++x) EXPECT_EQ(host.index(x, 3), near) << x;
        EXPECT_EQ(host.index(30, 3), far);
        EXPECT_EQ(host.index(22, 3), 0);
    }
}

// Gouraud through the mask: channel values byte x level scale reach every level of the scale;
// the final vertex after a horizontal segment gets the channels' end values at its own cell.
TEST(DciPolylineMaskedDepth, MappedGouraudLevels) {
    test_host host(D, 16, 8);
    worked_cube(host);
    open_region(host, 16, 8);
    ZT_DCI_Point const points[2] = {pt(2, 3), pt(6, 3)};
    ZT_RGB32 const colors[2] = {rgb(0, 0, 0), rgb(255, 0, 0)};
    draw_dci_gouraud_polyline_mapped_depth(host.renderer, host.rendition, 2, points, colors);
    for (uint32_t k = 0; k <= 4; ++k) {
        uint32_t value = 0x8000u + k * 20889600u;
        uint32_t t = cell(k == 4 ? 6 : 2, 3);
        uint32_t level = ((value >> 8) + t) >> 16;
        EXPECT_EQ(host.index(2 + int32_t(k), 3), uint8_t(16 + 36 * level)) << k;
    }
}

TEST(DciPolylineMaskedDepth, DirectGouraudSteppedWithOpaqueByteAndEndColour) {
    test_host host(C, 16, 8);
    open_region(host, 16, 8);
    ZT_DCI_Point const points[2] = {pt(2, 3), pt(6, 3)};
    ZT_RGB32 const colors[2] = {rgb(100, 100, 100, 1), rgb(101, 100, 100, 2)};
    draw_dci_gouraud_polyline_direct_depth(host.renderer, host.rendition, 2, points, colors);
    for (int32_t x = 2; x <= 6; ++x) EXPECT_EQ(host.pixel(x, 3) >> 24, 255u) << x;
    EXPECT_EQ(host.pixel(6, 3), rgb(101, 100, 100, 255).word());
}
