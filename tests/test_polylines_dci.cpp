// DCI polylines of both colour systems, without the clip mask: the line model's pixels, the
// colours and depths along a segment, the final vertex, the dither and merge rules, routing to
// the host, and hostile points.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "polylines/line_walker.h"
#include "polylines/polylines.h"
#include "raster/color_cube.h"
#include "support/clip_regions.h"
#include "support/dither_thresholds.h"
#include "support/test_host.h"

namespace {

using xy = std::pair<int32_t, int32_t>;

constexpr ZT_RGB32 rgb(uint8_t byte2, uint8_t byte1, uint8_t byte0, uint8_t byte3 = 255) {
    return ZT_RGB32{byte0, byte1, byte2, byte3};
}
constexpr ZT_DCI_Point pt(int32_t x, int32_t y, int32_t z = 0) { return ZT_DCI_Point{x, y, z}; }

constexpr uint32_t background = 0x01010101;
constexpr ZT_RGB32 segment_colour = rgb(200, 0, 0, 7);
constexpr ZT_RGB32 vertex_colour = rgb(0, 0, 200, 9);

// The device points of the 32-bit colour buffer holding `word`.
std::set<xy> pixels_of(test_host const& host, uint32_t word) {
    std::set<xy> out;
    ZT_Software_Renderer const& r = *host.renderer;
    for (int32_t y = 0; y < r.window_height; ++y)
        for (int32_t x = 0; x < r.window_width; ++x)
            if (host.pixel(x + r.origin_x, y + r.origin_y) == word) out.insert({x + r.origin_x, y + r.origin_y});
    return out;
}

// Draws the segment p0 -> p1 alone in segment_colour, its end point as the final vertex of a
// zero-length second segment in vertex_colour; returns the segment's pixels.
std::set<xy> segment_pixels(test_host& host, ZT_DCI_Point p0, ZT_DCI_Point p1) {
    host.fill_pixels(background);
    ZT_DCI_Point const points[3] = {p0, p1, p1};
    ZT_RGB32 const colors[2] = {segment_colour, vertex_colour};
    draw_dci_colorized_polyline_direct(host.renderer, host.rendition, 3, points, colors, false);
    EXPECT_EQ(host.pixel(p1.x, p1.y), vertex_colour.word());
    return pixels_of(host, segment_colour.word());
}

// Pixels from rows given as {y, first column, last column} (inclusive, either order).
std::set<xy> rows(std::initializer_list<std::array<int32_t, 3>> spans) {
    std::set<xy> out;
    for (auto const& s : spans) {
        int32_t step = s[2] >= s[1] ? 1 : -1;
        for (int32_t x = s[1];; x += step) {
            out.insert({x, s[0]});
            if (x == s[2]) break;
        }
    }
    return out;
}

// A window around the worked examples near (100, 100), with a non-zero origin.
constexpr ZT_Int_XY worked_origin{88, 86};
constexpr int32_t worked_width = 40, worked_height = 28;

}  // namespace

// ---- the line model

TEST(DciLineModel, WorkedSegments) {
    struct Case {
        char const* name;
        ZT_DCI_Point p0, p1;
        std::set<xy> expected;
    } const cases[] = {
        {"x-major up-right", pt(100, 100), pt(110, 102), rows({{100, 100, 102}, {101, 103, 107}, {102, 108, 109}})},
        {"x-major down-left", pt(110, 102), pt(100, 100), rows({{102, 110, 108}, {101, 107, 103}, {100, 102, 101}})},
        {"half-slope tie", pt(100, 100), pt(104, 102), rows({{100, 100, 100}, {101, 101, 102}, {102, 103, 103}})},
        {"half-slope tie back", pt(104, 102), pt(100, 100), rows({{102, 104, 103}, {101, 102, 101}})},
        {"y-major with start correction", pt(103, 100), pt(100, 93),
         rows({{100, 103, 103},
               {99, 103, 103},
               {98, 102, 102},
               {97, 102, 102},
               {96, 101, 101},
               {95, 101, 101},
               {94, 100, 100}})},
        {"y-major", pt(100, 100), pt(102, 104),
         rows({{100, 100, 100}, {101, 101, 101}, {102, 101, 101}, {103, 102, 102}})},
        {"horizontal right 16", pt(100, 95), pt(116, 95), rows({{95, 100, 115}})},
        {"horizontal right 17", pt(100, 95), pt(117, 95), rows({{95, 100, 116}})},
        {"horizontal left 16", pt(120, 96), pt(104, 96), rows({{96, 120, 105}})},
        {"horizontal left 17", pt(120, 96), pt(103, 96), rows({{96, 120, 104}})},
        {"vertical up", pt(105, 90), pt(105, 94),
         rows({{90, 105, 105}, {91, 105, 105}, {92, 105, 105}, {93, 105, 105}})},
        {"vertical down", pt(105, 94), pt(105, 91), rows({{94, 105, 105}, {93, 105, 105}, {92, 105, 105}})},
        {"diagonal down-left", pt(105, 94), pt(102, 91), rows({{94, 105, 105}, {93, 104, 104}, {92, 103, 103}})},
        {"diagonal up-left", pt(105, 94), pt(102, 97), rows({{94, 105, 105}, {95, 104, 104}, {96, 103, 103}})},
        {"long leftward run slices", pt(125, 100), pt(89, 98), rows({{100, 125, 116}, {99, 115, 98}, {98, 97, 90}})},
    };
    test_host host(A, worked_width, worked_height, worked_origin);
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(segment_pixels(host, c.p0, c.p1), c.expected);
    }
}

// The slope of a segment inside a buffer, taken in 32 bits, is fixed_step's: every difference
// of columns below 32767 over the row counts whose steps are shifts, the small ones, the largest
// and random ones, both signs.
TEST(DciLineModel, BufferSlopeIsTheFixedStep) {
    std::mt19937 random(16);
    std::vector<int32_t> counts{32766, 32765, 255, 256, 4096};
    for (int32_t n = 1; n <= 17; ++n) counts.push_back(n);
    for (int k = 0; k < 8; ++k) counts.push_back(int32_t(random() % 32766) + 1);
    for (int32_t dx = -32766; dx <= 32766; ++dx)
        for (int32_t n : counts)
            for (int32_t dy : {n, -n}) ASSERT_EQ(buffer_slope(dx, dy), fixed_step(dx, n, 16)) << dx << " over " << dy;
}

// On rows 94 to 99 the corrected y-major walk picks the columns of the reverse walk.
TEST(DciLineModel, YMajorDownLeftMatchesItsReverse) {
    test_host host(A, worked_width, worked_height, worked_origin);
    std::set<xy> down = segment_pixels(host, pt(103, 100), pt(100, 93));
    std::set<xy> up = segment_pixels(host, pt(100, 93), pt(103, 100));
    down.erase({103, 100});
    up.erase({100, 93});
    EXPECT_EQ(down, up);
}

// Every segment draws max(|dx|, |dy|) pixels: one per column (x-major, horizontal, diagonal) or
// one per row (y-major, vertical) from its start up to its end excluded, inside its bounding box.
TEST(DciLineModel, OnePixelPerMajorStepInEveryOctant) {
    test_host host(A, 48, 48, {-8, -8});
    std::mt19937 random(7);
    std::uniform_int_distribution<int32_t> coordinate(-8, 39);
    for (int i = 0; i < 600; ++i) {
        int32_t c[4];
        for (int32_t& v : c) v = coordinate(random);
        ZT_DCI_Point p0 = pt(c[0], c[1]), p1 = pt(c[2], c[3]);
        if (p0.x == p1.x && p0.y == p1.y) continue;
        SCOPED_TRACE(testing::Message() << p0.x << "," << p0.y << " -> " << p1.x << "," << p1.y);
        std::set<xy> drawn = segment_pixels(host, p0, p1);
        int32_t dx = p1.x - p0.x, dy = p1.y - p0.y;
        bool x_major = std::abs(dx) >= std::abs(dy);
        ASSERT_EQ(int32_t(drawn.size()), std::max(std::abs(dx), std::abs(dy)));
        EXPECT_TRUE(drawn.count({p0.x, p0.y}));
        std::set<int32_t> majors;
        for (xy p : drawn) {
            EXPECT_GE(p.first, std::min(p0.x, p1.x));
            EXPECT_LE(p.first, std::max(p0.x, p1.x));
            EXPECT_GE(p.second, std::min(p0.y, p1.y));
            EXPECT_LE(p.second, std::max(p0.y, p1.y));
            majors.insert(x_major ? p.first : p.second);
        }
        EXPECT_EQ(majors.size(), drawn.size());
        EXPECT_FALSE(majors.count(x_major ? p1.x : p1.y));
    }
}

// x-major segments inside the buffer are walked pixel by pixel, moving rows where a run slice
// ends: the run slices of every such segment cover its columns (so that path is taken), and on
// random segments it draws the pixels, colours and depths of the run-by-run walk and leaves the
// interpolants at the same end values.
TEST(DciLineModel, XMajorPixelWalkDrawsTheRunSlices) {
    for (int32_t dx = -160; dx <= 160; ++dx)
        for (int32_t dy = -std::abs(dx) + 1; dy < std::abs(dx); ++dy) {
            if (dy == 0) continue;
            for (int32_t x0 : {0, 1000, 30000}) {
                stepper const a = run_slice_start(x0, dx, dy);
                int32_t const rows = std::abs(dy);
                bool const covered = dx > 0 ? line_walker<row_target<uint32_t, true>, gouraud_direct_line_lanes>::runs_cover_columns<1>(a, x0, x0 + dx, rows)
                                            : line_walker<row_target<uint32_t, true>, gouraud_direct_line_lanes>::runs_cover_columns<-1>(a, x0, x0 + dx, rows);
                ASSERT_TRUE(covered) << x0 << " by " << dx << "," << dy;
            }
        }
    // In buffers up to runs_always_cover_width columns the walk takes the pixel path without
    // asking: every slope from either edge column, over the shortest, longest, power-of-two
    // and random row counts (the values run furthest at the widest segments and fewest rows).
    {
        using walker = line_walker<row_target<uint32_t, true>, gouraud_direct_line_lanes>;
        int32_t const last = int32_t(walker::runs_always_cover_width) - 1;
        std::mt19937 random_rows(21);
        for (int32_t length = 2; length <= last; ++length)
            for (int32_t x0 : {0, last})
                for (int32_t rows : {1, 2, 3, 4, 8, length - 1, int32_t(random_rows() % uint32_t(length - 1)) + 1}) {
                    if (rows >= length) continue;
                    int32_t const dx = x0 == 0 ? length : -length;
                    for (int32_t dy : {rows, -rows}) {
                        stepper const a = run_slice_start(x0, dx, dy);
                        bool const covered = dx > 0 ? walker::runs_cover_columns<1>(a, x0, x0 + dx, rows)
                                                    : walker::runs_cover_columns<-1>(a, x0, x0 + dx, rows);
                        ASSERT_TRUE(covered) << x0 << " by " << dx << "," << dy;
                    }
                }
    }

    std::mt19937 random(15);
    auto compare = [&](auto walk, action_case which, auto make_shade) {
        using Walk = decltype(walk);
        using Target = typename Walk::target_type;
        test_host by_pixel(which, 64, 48), by_runs(which, 64, 48);
        std::uniform_int_distribution<int32_t> column(0, 63), row(0, 47), depth(0, 0xFFFF);
        for (int trial = 0; trial < 400; ++trial) {
            ZT_DCI_Point const p0 = pt(column(random), row(random), depth(random));
            ZT_DCI_Point const p1 = pt(column(random), row(random), depth(random));
            int32_t const dx = p1.x - p0.x, dy = p1.y - p0.y;
            if (std::abs(dx) <= std::abs(dy) || dy == 0) continue;
            SCOPED_TRACE(testing::Message() << p0.x << "," << p0.y << " -> " << p1.x << "," << p1.y);
            for (test_host* h : {&by_pixel, &by_runs}) {
                std::mt19937 fill{uint32_t(trial)};  // the same stored depths in both
                for (int32_t y = 0; y < 48; ++y)
                    for (int32_t x = 0; x < 64; ++x) h->set_depth(x, y, uint16_t(fill() % 0x10000));
            }
            ZT_RGB32 const from = ZT_RGB32::from_word(uint32_t(random())), to = ZT_RGB32::from_word(uint32_t(random()));
            auto shade_pixel = make_shade(by_pixel, from, to), shade_runs = make_shade(by_runs, from, to);
            stepper z_pixel, z_runs;
            int32_t const n = std::abs(dx);
            shade_pixel.begin(n);
            shade_runs.begin(n);
            init_z_stepper_17_15(z_pixel, p0.z, p1.z, n);
            init_z_stepper_17_15(z_runs, p0.z, p1.z, n);
            Target const t_pixel(*by_pixel.renderer), t_runs(*by_runs.renderer);
            stepper const a = run_slice_start(p0.x, dx, dy);
            int32_t const sy = dy > 0 ? 1 : -1;
            if (dx > 0) {
                Walk::template x_major_by_pixel<1>(t_pixel, shade_pixel, z_pixel, t_pixel.at(p0.x, p0.y, nullptr), p0.x, p0.y, p1.x, sy, a);
                Walk::template x_major_runs<1>(t_runs, shade_runs, z_runs, t_runs.at(p0.x, p0.y, nullptr), p0.x, p0.y, p1.x, p1.y, sy, a);
            } else {
                Walk::template x_major_by_pixel<-1>(t_pixel, shade_pixel, z_pixel, t_pixel.at(p0.x, p0.y, nullptr), p0.x, p0.y, p1.x, sy, a);
                Walk::template x_major_runs<-1>(t_runs, shade_runs, z_runs, t_runs.at(p0.x, p0.y, nullptr), p0.x, p0.y, p1.x, p1.y, sy, a);
            }
            ASSERT_EQ(by_pixel.color_snapshot(), by_runs.color_snapshot());
            ASSERT_EQ(by_pixel.depth_snapshot(), by_runs.depth_snapshot());
            ASSERT_EQ(z_pixel.value, z_runs.value);
            if constexpr (std::is_same_v<decltype(shade_pixel), gouraud_direct_line_lanes>) {
                ASSERT_EQ(shade_pixel.color(nullptr, 0, 0), shade_runs.color(nullptr, 0, 0));
            } else {
                for (int k = 0; k < 3; ++k) ASSERT_EQ(shade_pixel.c[k].value, shade_runs.c[k].value);
            }
        }
    };
    compare(line_walker<row_target<uint32_t, true>, gouraud_direct_line_lanes>{}, C, [](test_host&, ZT_RGB32 a, ZT_RGB32 b) {
        gouraud_direct_line_lanes s;
        s.set(a, b);
        return s;
    });
    // The mapped shades read the dither row of each pixel.
    compare(line_walker<row_target<uint8_t, true>, gouraud_mapped_line_shade<address_dither>>{}, D,
            [](test_host& h, ZT_RGB32 a, ZT_RGB32 b) {
                gouraud_mapped_line_shade<address_dither> s;
                s.set(h.renderer->color_cube, a, b);
                return s;
            });
}

// ---- direct colour without depth

TEST(DciPolylineDirect, ColourPerSegmentAndFinalVertex) {
    test_host host(A, 16, 8);
    ZT_DCI_Point const points[3] = {pt(1, 1), pt(5, 1), pt(5, 4)};
    ZT_RGB32 const two[2] = {rgb(10, 0, 0, 1), rgb(0, 20, 0, 2)};
    host.fill_pixels(background);
    draw_dci_colorized_polyline_direct(host.renderer, host.rendition, 3, points, two, false);
    EXPECT_EQ(pixels_of(host, two[0].word()), rows({{1, 1, 4}}));
    EXPECT_EQ(pixels_of(host, two[1].word()), rows({{1, 5, 5}, {2, 5, 5}, {3, 5, 5}, {4, 5, 5}}));

    // single: one colour, one entry read.
    std::vector<ZT_RGB32> const one{rgb(0, 0, 30, 3)};
    host.fill_pixels(background);
    draw_dci_colorized_polyline_direct(host.renderer, host.rendition, 3, points, one.data(), true);
    EXPECT_EQ(pixels_of(host, one[0].word()).size(), 8u);
}

TEST(DciPolylineDirect, ZeroLengthSegmentsAndClosedPolylines) {
    test_host host(A, 16, 8);
    ZT_RGB32 const colors[3] = {rgb(10, 0, 0), rgb(0, 20, 0), rgb(0, 0, 30)};
    // A zero-length middle segment draws nothing; the next one starts at the same point.
    ZT_DCI_Point const repeated[4] = {pt(1, 1), pt(3, 1), pt(3, 1), pt(3, 3)};
    host.fill_pixels(background);
    draw_dci_colorized_polyline_direct(host.renderer, host.rendition, 4, repeated, colors, false);
    EXPECT_EQ(pixels_of(host, colors[0].word()), rows({{1, 1, 2}}));
    EXPECT_TRUE(pixels_of(host, colors[1].word()).empty());
    EXPECT_EQ(pixels_of(host, colors[2].word()), rows({{1, 3, 3}, {2, 3, 3}, {3, 3, 3}}));
    // All points equal: the final vertex only.
    ZT_DCI_Point const same[3] = {pt(4, 4), pt(4, 4), pt(4, 4)};
    host.fill_pixels(background);
    draw_dci_colorized_polyline_direct(host.renderer, host.rendition, 3, same, colors, false);
    EXPECT_EQ(pixels_of(host, colors[1].word()), rows({{4, 4, 4}}));
    EXPECT_TRUE(pixels_of(host, colors[0].word()).empty());
    // A closed polyline: the first pixel ends in the last segment's colour.
    ZT_DCI_Point const closed[4] = {pt(1, 1), pt(4, 1), pt(4, 4), pt(1, 1)};
    host.fill_pixels(background);
    draw_dci_colorized_polyline_direct(host.renderer, host.rendition, 4, closed, colors, false);
    EXPECT_EQ(host.pixel(1, 1), colors[2].word());
}

TEST(DciPolylineDirect, FlatUsesTheLineColour) {
    test_host host(A, 16, 8);
    host.color().color = rgb(1, 2, 3, 4);
    ZT_DCI_Point const points[2] = {pt(2, 2), pt(6, 3)};
    host.fill_pixels(background);
    draw_dci_polyline_direct(host.renderer, host.rendition, 2, points);
    EXPECT_EQ(pixels_of(host, rgb(1, 2, 3, 4).word()), rows({{2, 2, 3}, {3, 4, 6}}));
}

TEST(DciPolylineDirect, GouraudChannelsAndFinalVertex) {
    test_host host(A, 16, 8);
    // Byte 2 rises from 0 to 255 over 4 pixels, byte 0 falls from 255 to 0, byte 1 stays.
    ZT_DCI_Point const points[2] = {pt(2, 3), pt(6, 3)};
    ZT_RGB32 const colors[2] = {rgb(0, 9, 255, 0), rgb(255, 9, 0, 17)};
    uint8_t const rising[4] = {0, 64, 128, 191}, falling[4] = {255, 191, 128, 64};
    host.fill_pixels(background);
    draw_dci_gouraud_polyline_direct(host.renderer, host.rendition, 2, points, colors);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(host.pixel(2 + k, 3), rgb(rising[k], 9, falling[k], 255).word()) << k;
    // The final vertex: the last colour with byte 3 = 255.
    EXPECT_EQ(host.pixel(6, 3), rgb(255, 9, 0, 255).word());
}

// Near-flat segments keep their first colour's byte 3; with a clip region every segment and the
// final vertex go through the mask.
TEST(DciPolylineDirect, GouraudNearFlatSegments) {
    test_host host(A, 16, 8);
    ZT_DCI_Point const points[3] = {pt(1, 2), pt(5, 2), pt(9, 2)};
    ZT_RGB32 const colors[3] = {rgb(100, 100, 100, 40), rgb(103, 97, 102, 50), rgb(0, 0, 0, 60)};
    host.fill_pixels(background);
    draw_dci_gouraud_polyline_direct(host.renderer, host.rendition, 3, points, colors);
    EXPECT_EQ(pixels_of(host, colors[0].word()), rows({{2, 1, 4}}));
    EXPECT_EQ(host.pixel(5, 2) >> 24, 255u);  // the stepped segment's start
    EXPECT_EQ(host.pixel(9, 2), rgb(0, 0, 0, 255).word());

    // A region covering columns 0..2 only.
    clip_to_region(host, {{0, 0, 3, 8}});
    host.fill_pixels(background);
    draw_dci_gouraud_polyline_direct(host.renderer, host.rendition, 3, points, colors);
    EXPECT_EQ(pixels_of(host, colors[0].word()), rows({{2, 1, 2}}));
    for (int32_t x = 3; x <= 9; ++x) EXPECT_EQ(host.pixel(x, 2), background) << x;
}

// ---- direct colour with depth

namespace {

std::vector<uint16_t> depth_row(test_host const& host, int32_t y, int32_t x0, int32_t x1) {
    std::vector<uint16_t> out;
    for (int32_t x = x0; x <= x1; ++x) out.push_back(host.depth(x, y));
    return out;
}

}  // namespace

#if KVRV_SSE2_SPANS
TEST(DciPolylineDirect, GouraudLanesStepAsTheChannelSteppers) {
    // Random end colours over lengths of every kind (no pixels, the shifted counts, others):
    // the colour at every pixel and at the end, stepped or advanced there at once (as an
    // undrawn segment is), is the scalar shade's.
    std::mt19937 random(12);
    for (int trial = 0; trial < 2000; ++trial) {
        ZT_RGB32 const a = ZT_RGB32::from_word(uint32_t(random())), b = ZT_RGB32::from_word(uint32_t(random()));
        int32_t const n = trial < 20 ? trial : int32_t(random() % 300);
        gouraud_direct_line_shade scalar;
        gouraud_direct_line_lanes lanes;
        scalar.set(a, b);
        lanes.set(a, b);
        scalar.begin(n);
        lanes.begin(n);
        for (int32_t k = 0; k < n; ++k) {
            ASSERT_EQ(lanes.color(nullptr, 0, 0), scalar.color(nullptr, 0, 0)) << trial << " pixel " << k;
            scalar.step();
            lanes.step();
        }
        ASSERT_EQ(lanes.color(nullptr, 0, 0), scalar.color(nullptr, 0, 0)) << trial << " end";
        uint32_t const stepped = lanes.color(nullptr, 0, 0);
        lanes.begin(n);
        lanes.advance(n);
        ASSERT_EQ(lanes.color(nullptr, 0, 0), stepped) << trial << " advanced";
    }
}
#endif

TEST(DciPolylineDirectDepth, HiddenSurfaceOffDrawsAsWithoutDepth) {
    using draw_fn = void (*)(test_host&, ZT_DCI_Point const*, ZT_RGB32 const*);
    struct Pair {
        draw_fn with_depth, without;
    } const pairs[] = {
        {[](test_host& h, ZT_DCI_Point const* p, ZT_RGB32 const* c) {
             draw_dci_gouraud_polyline_direct_depth(h.renderer, h.rendition, 4, p, c);
         },
         [](test_host& h, ZT_DCI_Point const* p, ZT_RGB32 const* c) {
             draw_dci_gouraud_polyline_direct(h.renderer, h.rendition, 4, p, c);
         }},
        {[](test_host& h, ZT_DCI_Point const* p, ZT_RGB32 const* c) {
             draw_dci_colorized_polyline_direct_depth(h.renderer, h.rendition, 4, p, c, false);
         },
         [](test_host& h, ZT_DCI_Point const* p, ZT_RGB32 const* c) {
             draw_dci_colorized_polyline_direct(h.renderer, h.rendition, 4, p, c, false);
         }},
        {[](test_host& h, ZT_DCI_Point const* p, ZT_RGB32 const*) {
             draw_dci_polyline_direct_depth(h.renderer, h.rendition, 4, p);
         },
         [](test_host& h, ZT_DCI_Point const* p, ZT_RGB32 const*) {
             draw_dci_polyline_direct(h.renderer, h.rendition, 4, p);
         }},
    };
    test_host plain(A, 24, 16), depth(C, 24, 16);
    depth.fill_depths(0x1234);
    std::vector<uint16_t> depths = depth.depth_snapshot();
    ZT_DCI_Point const points[4] = {pt(1, 1, 5), pt(20, 6, 9), pt(3, 14, 1), pt(2, 2, 0)};
    ZT_RGB32 const colors[4] = {rgb(255, 0, 0), rgb(0, 255, 0), rgb(0, 0, 255), rgb(9, 9, 9)};
    for (Pair const& pair : pairs) {
        plain.fill_pixels(background);
        depth.fill_pixels(background);
        depth.clip().hidden_surface = 0;
        pair.with_depth(depth, points, colors);
        pair.without(plain, points, colors);
        EXPECT_EQ(depth.color_snapshot(), plain.color_snapshot());
        EXPECT_EQ(depth.depth_snapshot(), depths);
    }
}

TEST(DciPolylineDirectDepth, DepthsAlongASegment) {
    test_host host(C, 16, 8);
    host.clip().hidden_surface = 1;
    host.fill_depths(0xFFFF);
    host.fill_pixels(background);
    ZT_DCI_Point const points[2] = {pt(2, 3, 100), pt(6, 3, 200)};
    ZT_RGB32 const color = rgb(5, 6, 7);
    draw_dci_colorized_polyline_direct_depth(host.renderer, host.rendition, 2, points, &color, true);
    EXPECT_EQ(depth_row(host, 3, 2, 6), (std::vector<uint16_t>{100, 125, 150, 175, 200}));

    // Equal depth passes: drawn again in another colour, every pixel changes.
    ZT_RGB32 const other = rgb(50, 60, 70);
    draw_dci_colorized_polyline_direct_depth(host.renderer, host.rendition, 2, points, &other, true);
    EXPECT_EQ(pixels_of(host, other.word()).size(), 5u);

    // A hidden pixel does not shift the values of the pixels after it; a final vertex behind
    // the stored depth writes nothing.
    host.fill_depths(0xFFFF);
    host.fill_pixels(background);
    host.set_depth(3, 3, 10);
    host.set_depth(6, 3, 199);
    ZT_RGB32 const shaded[2] = {rgb(0, 0, 0), rgb(0, 0, 255)};
    draw_dci_gouraud_polyline_direct_depth(host.renderer, host.rendition, 2, points, shaded);
    EXPECT_EQ(depth_row(host, 3, 2, 6), (std::vector<uint16_t>{100, 10, 150, 175, 199}));
    EXPECT_EQ(host.pixel(3, 3), background);
    EXPECT_EQ(host.pixel(4, 3), rgb(0, 0, 128).word());
    EXPECT_EQ(host.pixel(6, 3), background);
}

// On AVX2 machines the gouraud depth polylines take the walk compiled for them, which steps the
// depth in the colour register: on random polylines of every segment kind and length, some
// segments leaving the buffer and some depths out of range, it draws the pixels, colours and
// depths of the walk for every machine.
TEST(DciPolylineDirectDepth, WideWalkDrawsAsTheNarrowOne) {
    if (!wide_lanes_available()) GTEST_SKIP() << "the machine has no AVX2";
    test_host narrow(C, 80, 60), wide(C, 80, 60);
    for (test_host* h : {&narrow, &wide}) h->fill_depths(0xFFFF);
    std::mt19937 random(16);
    for (int trial = 0; trial < 400; ++trial) {
        // Every third polyline in a small box, where axis-aligned and diagonal segments are common.
        int32_t const span = trial % 3 == 0 ? 6 : 90;
        std::uniform_int_distribution<int32_t> column(-4, span - 1), row(-4, std::min(span, 64) - 1), depth(-100, 0x10100);
        std::vector<ZT_DCI_Point> points;
        std::vector<ZT_RGB32> colors;
        for (int k = 0; k < 2 + trial % 12; ++k) {
            points.push_back(pt(column(random), row(random), depth(random)));
            colors.push_back(ZT_RGB32::from_word(uint32_t(random())));
        }
        for (test_host* h : {&narrow, &wide})
            walk_dci_gouraud_polyline_direct_depth(row_target<uint32_t, true>(*h->renderer), int32_t(points.size()),
                                                   points.data(), colors.data(), h == &wide);
        ASSERT_EQ(narrow.color_snapshot(), wide.color_snapshot()) << trial;
        ASSERT_EQ(narrow.depth_snapshot(), wide.depth_snapshot()) << trial;
    }
}

// The test that lets a polyline's segments skip their inside tests and depth clamps: a point
// counts only with x and y inside the buffer (the origin subtracted) and z in 0 .. 65535, at
// every place of arrays of 1 to 9 points (the four-point vectors, their lanes and the tail).
TEST(DciLineModel, WholePolylineTestRejectsEveryPointOutside) {
    test_host host(C, 40, 30, {-7, 5});
    line_frame const frame(*host.renderer);
    std::vector<ZT_DCI_Point> const beyond{pt(-8, 6, 0), pt(33, 6, 0), pt(-7, 4, 0), pt(-7, 35, 0), pt(-7, 5, -1), pt(-7, 5, 0x10000)};
    std::vector<ZT_DCI_Point> const edges{pt(-7, 5, 0), pt(32, 34, 0xFFFF), pt(32, 5, 0), pt(-7, 34, 0xFFFF)};
    for (int32_t count = 1; count <= 9; ++count) {
        std::vector<ZT_DCI_Point> points;
        for (int32_t i = 0; i < count; ++i) points.push_back(edges[size_t(i) % edges.size()]);
        EXPECT_EQ(frame.holds_whole(count, points.data()), true) << count;
        for (int32_t i = 0; i < count; ++i)
            for (ZT_DCI_Point const& p : beyond) {
                std::vector<ZT_DCI_Point> with = points;
                with[size_t(i)] = p;
                EXPECT_FALSE(frame.holds_whole(count, with.data())) << count << " points, " << i << ": " << p.x << "," << p.y << "," << p.z;
            }
    }
}

// Polylines lying whole inside the buffer (every segment skips its inside tests and depth
// clamps) draw the pixels, colours and depths of their segments walked one by one with the
// tests, by the walk for every machine and by the one for AVX2 machines; so do polylines with a
// point outside or a depth out of range, which the whole test turns away.
TEST(DciLineModel, WholePolylinesDrawAsTheTestedSegments) {
    using walker = line_walker<row_target<uint32_t, true>, gouraud_direct_line_lanes>;
    test_host whole(C, 50, 40, {3, -2}), tested(C, 50, 40, {3, -2}), wide(C, 50, 40, {3, -2});
    for (test_host* h : {&whole, &tested, &wide}) h->fill_depths(0xC000);
    std::mt19937 random(23);
    int32_t turned_away = 0;
    for (int trial = 0; trial < 300; ++trial) {
        bool const outside = trial % 4 == 3;
        std::uniform_int_distribution<int32_t> column(3 - outside, 52 + outside), row(-2 - outside, 37 + outside),
            depth(-outside, 0xFFFF + outside);
        std::vector<ZT_DCI_Point> points;
        std::vector<ZT_RGB32> colors;
        for (int k = 0; k < 4 + trial % 9; ++k) {
            points.push_back(pt(column(random), row(random), depth(random)));
            colors.push_back(ZT_RGB32::from_word(uint32_t(random())));
        }
        int32_t const count = int32_t(points.size());
        row_target<uint32_t, true> const whole_target(*whole.renderer), tested_target(*tested.renderer);
        turned_away += !whole_target.frame.holds_whole(count, points.data());
        gouraud_direct_line_lanes shade;
        stepper z;
        shade.follow(colors[0]);
        walker::walk_polyline(whole_target, shade, z, count, points.data(), [&](int32_t i, gouraud_direct_line_lanes& s) { s.follow(colors[size_t(i) + 1]); });
        shade.follow(colors[0]);
        for (int32_t i = 0; i + 1 < count; ++i) {
            shade.follow(colors[size_t(i) + 1]);
            walker::walk<false>(tested_target, shade, z, points[size_t(i)], points[size_t(i) + 1]);
        }
        ASSERT_EQ(whole.color_snapshot(), tested.color_snapshot()) << trial;
        ASSERT_EQ(whole.depth_snapshot(), tested.depth_snapshot()) << trial;
        if (wide_lanes_available()) {
            walk_dci_gouraud_polyline_direct_depth(row_target<uint32_t, true>(*wide.renderer), count, points.data(), colors.data(), true);
            ASSERT_EQ(wide.color_snapshot(), tested.color_snapshot()) << trial;
            ASSERT_EQ(wide.depth_snapshot(), tested.depth_snapshot()) << trial;
        }
    }
    EXPECT_GT(turned_away, 20);  // of the 75 trials reaching one further out
}

TEST(DciPolylineDirectDepth, GouraudIsSteppedEvenWhenNearlyFlat) {
    test_host host(C, 16, 8);
    host.clip().hidden_surface = 1;
    host.fill_depths(0xFFFF);
    ZT_DCI_Point const points[2] = {pt(2, 3, 0), pt(6, 3, 0)};
    ZT_RGB32 const colors[2] = {rgb(100, 100, 100, 3), rgb(101, 100, 100, 3)};
    draw_dci_gouraud_polyline_direct_depth(host.renderer, host.rendition, 2, points, colors);
    for (int32_t x = 2; x <= 6; ++x) EXPECT_EQ(host.pixel(x, 3) >> 24, 255u) << x;
}

// ---- mapped colour

namespace {

// The cube of the worked examples: levels 0..5 per channel, index steps 36, 6, 1.
void worked_cube(test_host& host, int32_t base = 16) {
    host.renderer->color_cube = ZT_Color_Cube({6, 6, 6}, 1.0f, base);
}

uint8_t* index_address(test_host& host, int32_t x, int32_t y) {
    ZT_Software_Renderer& r = *host.renderer;
    return r.color_image->rows_up[y - r.origin_y] + (x - r.origin_x);
}

// The worked cube, the depth test on, depths cleared and every index 1.
void prepare_mapped_depth(test_host& host) {
    worked_cube(host);
    host.clip().hidden_surface = 1;
    host.fill_depths(0xFFFF);
    host.fill_indices(1);
}

}  // namespace

TEST(DciPolylineMapped, ColorizedPicksCandidatesByAddressThreshold) {
    test_host host(B, 24, 16, {3, 5});
    worked_cube(host);
    ZT_DCI_Point const points[4] = {pt(4, 6), pt(25, 9), pt(10, 20), pt(4, 6)};
    ZT_RGB32 const colors[3] = {rgb(255, 128, 0), rgb(40, 90, 200), rgb(128, 128, 128)};
    host.fill_indices(1);
    draw_dci_colorized_polyline_mapped(host.renderer, host.rendition, 4, points, colors, false);
    // Each segment's pixels are those of the direct walk; each pixel picks its candidate by the
    // threshold at its row and byte address.
    test_host direct(A, 24, 16, {3, 5});
    direct.fill_pixels(background);
    draw_dci_colorized_polyline_direct(direct.renderer, direct.rendition, 4, points, colors, false);
    int drawn = 0;
    for (int32_t y = 5; y < 21; ++y)
        for (int32_t x = 3; x < 27; ++x) {
            uint32_t word = direct.pixel(x, y);
            if (word == background) {
                EXPECT_EQ(host.index(x, y), 1);
                continue;
            }
            ++drawn;
            EXPECT_EQ(host.index(x, y), dithered_cube_index(host.renderer->color_cube, ZT_RGB32::from_word(word), y - 5,
                                                            index_address(host, x, y)))
                << x << "," << y;
        }
    EXPECT_GT(drawn, 40);
}

// Rows 19 bytes apart start at every address modulo 8: the dither column follows the byte
// address, not x.
TEST(DciPolylineMapped, DitherColumnFollowsTheByteAddress) {
    std::vector<uint8_t> block(19 * 8 + 8);  // outlives the host's image of it
    test_host host(B, 16, 8);
    host.adopt_color_image(new ZT_Shared_Image(16, 8, ZT_FORMAT_INDEX_8, 19, block.data() + 1));
    ASSERT_EQ(host.renderer->color_rows[0], block.data() + 1 + 7 * 19);
    worked_cube(host);
    ZT_RGB32 const color = rgb(255, 128, 0);
    cube_candidates k = make_cube_candidates(host.renderer->color_cube, color);
    int by_x_differs = 0;
    for (int32_t y = 0; y < 8; ++y) {
        ZT_DCI_Point const points[2] = {pt(0, y), pt(15, y)};
        draw_dci_colorized_polyline_mapped(host.renderer, host.rendition, 2, points, &color, true);
        for (int32_t x = 0; x < 16; ++x) {
            uint8_t const* address = host.renderer->color_image->rows_up[y] + x;
            uint8_t by_address = pick_cube_candidate(k, SHARED.dither[y & 7][uintptr_t(address) & 7]);
            EXPECT_EQ(host.index(x, y), by_address) << x << "," << y;
            by_x_differs += by_address != pick_cube_candidate(k, SHARED.dither[y & 7][x & 7]);
        }
    }
    EXPECT_GT(by_x_differs, 0);
}

// With the depth test on, a near-flat gouraud segment is drawn by the colorized depth entry in
// its first colour's candidates, its end point included, with stepped depths.
TEST(DciPolylineMappedDepth, GouraudNearFlatSegment) {
    test_host host(D, 16, 8);
    prepare_mapped_depth(host);
    ZT_DCI_Point const points[2] = {pt(2, 3, 100), pt(6, 3, 200)};
    ZT_RGB32 const colors[2] = {rgb(255, 128, 0), rgb(253, 130, 3)};
    draw_dci_gouraud_polyline_mapped_depth(host.renderer, host.rendition, 2, points, colors);
    for (int32_t x = 2; x <= 6; ++x)
        EXPECT_EQ(host.index(x, 3),
                  dithered_cube_index(host.renderer->color_cube, colors[0], 3, index_address(host, x, 3)))
            << x;
    EXPECT_EQ(depth_row(host, 3, 2, 6), (std::vector<uint16_t>{100, 125, 150, 175, 200}));
}

TEST(DciPolylineMapped, GouraudLevelsAlongASegment) {
    test_host host(B, 16, 8);
    worked_cube(host);
    ZT_DCI_Point const points[2] = {pt(2, 3), pt(6, 3)};
    ZT_RGB32 const colors[2] = {rgb(0, 0, 0), rgb(255, 0, 0)};
    host.fill_indices(1);
    draw_dci_gouraud_polyline_mapped(host.renderer, host.rendition, 2, points, colors);
    // Channel value of byte 2: 0 to 1275 in 16.16, from 0x8000 by 20889600 per pixel; the level
    // is bits 16..23 of (value >> 8) + threshold; byte 2's index step is 36 over base 16.
    for (int32_t k = 0; k <= 4; ++k) {
        uint32_t value = 0x8000u + uint32_t(k) * 20889600u;
        uint32_t t = dither_threshold(3, index_address(host, 2 + k, 3));
        uint32_t level = ((value >> 8) + t) >> 16;
        EXPECT_TRUE(level == uint32_t(k) || level == uint32_t(k) + 1) << k;
        EXPECT_LE(level, 5u);
        EXPECT_EQ(host.index(2 + k, 3), uint8_t(16 + 36 * level)) << k;
    }
}

// A cube of 201 levels in byte 2 (scale 200): byte 2 = 255 is the channel value 51000, whose
// 16.16 step over 5 pixels, 51000 x 65536 / 5, runs over 32 bits when shifted before the
// division. With thresholds 0 pixel k gets level floor((10200 k x 256 + 128) / 65536): 0, 39,
// 79, 119, 159, on every mapped gouraud path: DCI with and without depth, through the mask,
// and clipped (the ramp starting one pixel outside the clip rectangle).
TEST(MappedGouraudPolylines, ChannelValuesOf32768AndMoreStepWithoutRunningOver) {
    scoped_dither_thresholds const zero(uint16_t(0));
    int const levels[] = {0, 39, 79, 119, 159};
    for (action_case which : {B, D})
        for (bool through_mask : {false, true})
            for (bool two_di : {false, true})
                for (bool vertical : {false, true}) {
                    SCOPED_TRACE(testing::Message() << "case " << int(which) << " mask " << through_mask << " 2DI "
                                                    << two_di << " vertical " << vertical);
                    test_host host(which, 16, 16);
                    if (through_mask) clip_to_region(host, {{0, 0, 16, 16}});
                    host.renderer->color_cube = ZT_Color_Cube({201, 1, 1}, 1.0f, 16);
                    ASSERT_EQ(host.renderer->color_cube.highest_level[0], 200);
                    host.clip().hidden_surface = 1;
                    host.clip().clip_rectangle = {3, 15, 3, 15};
                    host.fill_indices(1);
                    if (which == D) host.fill_depths(0xFFFF);
                    ZT_DCI_Point const start = !two_di ? pt(3, 3) : vertical ? pt(3, 2) : pt(2, 3);
                    ZT_DCI_Point const points[2] = {start, vertical ? pt(start.x, start.y + 5) : pt(start.x + 5, start.y)};
                    ZT_RGB32 const colors[2] = {rgb(0, 0, 0), rgb(255, 0, 0)};
                    auto& slot = two_di ? host.actions().draw_2di_gouraud_polyline : host.actions().draw_dci_gouraud_polyline;
                    slot.function(host.renderer, host.rendition, 2, points, colors);
                    for (int k = two_di ? 1 : 0; k < 5; ++k) {
                        int32_t x = vertical ? start.x : start.x + k, y = vertical ? start.y + k : start.y;
                        EXPECT_EQ(host.index(x, y), 16 + levels[k]) << "pixel " << k;
                    }
                }
}

TEST(DciPolylineMapped, GouraudNearFlatUsesCandidatesOfTheFirstColour) {
    test_host host(B, 16, 8);
    worked_cube(host);
    ZT_DCI_Point const points[3] = {pt(2, 3), pt(6, 3), pt(6, 6)};
    ZT_RGB32 const colors[3] = {rgb(255, 128, 0), rgb(254, 130, 2), rgb(253, 131, 3)};
    host.fill_indices(1);
    draw_dci_gouraud_polyline_mapped(host.renderer, host.rendition, 3, points, colors);
    for (int32_t x = 2; x <= 5; ++x)
        EXPECT_EQ(host.index(x, 3),
                  dithered_cube_index(host.renderer->color_cube, colors[0], 3, index_address(host, x, 3)));
    // The last segment is near-flat too: its colorized call writes the final vertex in its first colour.
    EXPECT_EQ(host.index(6, 6),
              dithered_cube_index(host.renderer->color_cube, colors[1], 6, index_address(host, 6, 6)));
}

TEST(DciPolylineMapped, FlatMergeRule) {
    test_host host(B, 24, 4);
    host.color().color_index = 30;
    host.color().background_index = 0;
    ZT_DCI_Point const points[2] = {pt(0, 1), pt(20, 1)};
    uint8_t const before[3] = {0, 30, 77};  // background, the line index, a third index
    auto prepare = [&] {
        for (int32_t x = 0; x <= 20; ++x) host.set_index(x, 1, before[x % 3]);
    };
    host.mode().drawing_mode = 0;
    prepare();
    draw_dci_polyline_mapped(host.renderer, host.rendition, 2, points);
    for (int32_t x = 0; x <= 20; ++x) EXPECT_EQ(host.index(x, 1), 30) << x;

    host.mode().drawing_mode = ZT_DRAWING_MODE_MERGE;
    prepare();
    draw_dci_polyline_mapped(host.renderer, host.rendition, 2, points);
    uint8_t merged = closest_distinct_color(*host.renderer, 77, 30, host.rendition, 0);
    for (int32_t x = 0; x <= 20; ++x) EXPECT_EQ(host.index(x, 1), x % 3 == 2 ? merged : 30) << x;
}

TEST(DciPolylineMapped, MergedRunsWriteExactlyTheirPixels) {
    test_host host(B, 40, 4);
    host.color().color_index = 9;
    for (int32_t n : {16, 17, 33}) {
        SCOPED_TRACE(n);
        host.fill_indices(1);
        uint8_t* row = index_address(host, 0, 1);
        write_merged_run_forward(row + 2, n, host.rendition, *host.renderer);
        write_merged_run_backward(row + 38, -n + 15, host.rendition, *host.renderer);
        write_merged_run_forward(row + 20, -3, host.rendition, *host.renderer);
        write_merged_run_backward(row + 20, 3, host.rendition, *host.renderer);
        for (int32_t x = 0; x < 40; ++x) {
            bool in = (x >= 2 && x < 2 + n) || (x <= 38 && x > 38 - (n - 15));
            EXPECT_EQ(host.index(x, 1), in ? 9 : 1) << x;
        }
    }
}

// Every action draws through the mask; the flat one merges in drawing mode 20 through it too.
TEST(DciPolylineMapped, EveryActionUsesTheMask) {
    test_host host(B, 16, 8);
    worked_cube(host);
    host.color().color_index = 30;
    clip_to_region(host, {{0, 0, 3, 8}});
    ZT_DCI_Point const points[2] = {pt(1, 2), pt(8, 2)};
    ZT_RGB32 const colors[2] = {rgb(0, 0, 0), rgb(255, 255, 255)};
    host.fill_indices(1);
    draw_dci_colorized_polyline_mapped(host.renderer, host.rendition, 2, points, colors, true);
    for (int32_t x = 1; x <= 8; ++x) EXPECT_EQ(host.index(x, 2) != 1, x < 3) << x;
    host.fill_indices(1);
    draw_dci_gouraud_polyline_mapped(host.renderer, host.rendition, 2, points, colors);
    for (int32_t x = 1; x <= 8; ++x) EXPECT_EQ(host.index(x, 2) != 1, x < 3) << x;
    host.fill_indices(1);
    host.options().set_palette(ZT_Palette::make_cube_palette({6, 6, 6}, 16));
    host.color().background_index = 0;
    host.mode().drawing_mode = ZT_DRAWING_MODE_MERGE;
    uint8_t const merged = merge_mapped_index(*host.renderer, 1, 30, host.rendition);
    ASSERT_NE(merged, 30);
    draw_dci_polyline_mapped(host.renderer, host.rendition, 2, points);
    for (int32_t x = 1; x <= 8; ++x) EXPECT_EQ(host.index(x, 2), x < 3 ? merged : 1) << x;
}

// ---- mapped colour with depth

TEST(DciPolylineMappedDepth, SteepSegmentsStepDepthOverRows) {
    test_host host(D, 24, 24);
    host.clip().hidden_surface = 1;
    host.color().color_index = 5;
    for (ZT_DCI_Point end : {pt(11, 13, 300), pt(9, 13, 300), pt(11, 7, 300), pt(9, 7, 300)}) {
        SCOPED_TRACE(testing::Message() << end.x << "," << end.y);
        host.fill_depths(0xFFFF);
        host.fill_indices(1);
        ZT_DCI_Point const points[2] = {pt(10, 10, 0), end};
        draw_dci_polyline_mapped_depth(host.renderer, host.rendition, 2, points);
        int32_t sy = end.y > 10 ? 1 : -1;
        std::vector<uint16_t> got;
        for (int32_t k = 0; k < 3; ++k)
            for (int32_t x = 8; x <= 12; ++x)
                if (host.index(x, 10 + k * sy) == 5) got.push_back(host.depth(x, 10 + k * sy));
        EXPECT_EQ(got, (std::vector<uint16_t>{0, 100, 200}));
        EXPECT_EQ(host.depth(end.x, end.y), 300);
    }
}

TEST(DciPolylineMappedDepth, FlatFinalVertexAndMergeRule) {
    test_host host(D, 16, 8);
    host.clip().hidden_surface = 1;
    host.color().color_index = 30;
    host.color().background_index = 0;
    host.mode().drawing_mode = ZT_DRAWING_MODE_MERGE;
    host.fill_depths(1000);
    host.fill_indices(77);
    // Depth on: the line index unchanged in mode 20. Final depths beyond the range are clamped:
    // a negative one passes and stores 0, one above 65535 is tested and stored as 65535.
    ZT_DCI_Point const points[2] = {pt(1, 1, 10), pt(5, 1, -2)};
    draw_dci_polyline_mapped_depth(host.renderer, host.rendition, 2, points);
    for (int32_t x = 1; x <= 5; ++x) EXPECT_EQ(host.index(x, 1), 30) << x;
    EXPECT_EQ(host.depth(5, 1), 0);
    host.fill_depths(0xFFFF);
    host.fill_indices(77);
    ZT_DCI_Point const far[2] = {pt(1, 2, 10), pt(5, 2, 65536)};
    draw_dci_polyline_mapped_depth(host.renderer, host.rendition, 2, far);
    EXPECT_EQ(host.index(5, 2), 30);
    EXPECT_EQ(host.depth(5, 2), 0xFFFF);
    host.fill_depths(0xFFFE);
    host.fill_indices(77);
    draw_dci_polyline_mapped_depth(host.renderer, host.rendition, 2, far);
    EXPECT_EQ(host.index(5, 2), 77);
    EXPECT_EQ(host.depth(5, 2), 0xFFFE);
    host.fill_depths(0xFFFF);

    // Flag off: the action without depth, merge rule included, depth untouched.
    host.clip().hidden_surface = 0;
    host.fill_indices(77);
    draw_dci_polyline_mapped_depth(host.renderer, host.rendition, 2, points);
    EXPECT_EQ(host.index(2, 1), closest_distinct_color(*host.renderer, 77, 30, host.rendition, 0));
    EXPECT_EQ(host.depth(2, 1), 0xFFFF);
}

TEST(DciPolylineMappedDepth, ColorizedFinalVertexUsesTheSteppedDepth) {
    test_host host(D, 16, 8);
    prepare_mapped_depth(host);
    ZT_DCI_Point const points[2] = {pt(2, 3, 100), pt(6, 3, 200)};
    ZT_RGB32 const color = rgb(255, 128, 0);
    draw_dci_colorized_polyline_mapped_depth(host.renderer, host.rendition, 2, points, &color, true);
    EXPECT_EQ(depth_row(host, 3, 2, 6), (std::vector<uint16_t>{100, 125, 150, 175, 200}));
    // Stored depth 199 below the stepped end depth 200: the final vertex writes nothing.
    host.fill_indices(1);
    host.set_depth(6, 3, 199);
    draw_dci_colorized_polyline_mapped_depth(host.renderer, host.rendition, 2, points, &color, true);
    EXPECT_EQ(host.index(6, 3), 1);
    EXPECT_EQ(host.depth(6, 3), 199);
}

TEST(DciPolylineMappedDepth, GouraudFinalVertexTestsThePointZ) {
    test_host host(D, 16, 8);
    prepare_mapped_depth(host);
    ZT_DCI_Point const points[2] = {pt(2, 3, 100), pt(6, 3, -1)};
    ZT_RGB32 const colors[2] = {rgb(0, 0, 0), rgb(255, 0, 0)};
    draw_dci_gouraud_polyline_mapped_depth(host.renderer, host.rendition, 2, points, colors);
    // z = -1 is clamped to 0 and passes; the stored depth is the stepped one, from 100 to the
    // clamped 0: (100 * 32768 + 16384 + 4 * (-100 * 8192)) >> 15 = 0.
    EXPECT_EQ(host.depth(6, 3), 0);
    EXPECT_EQ(host.depth(4, 3), 50);
    EXPECT_NE(host.index(6, 3), 1);
}

// ---- routing and guards

namespace {

struct entry {
    char const* name;
    action_case which;
    char const* host_routine;
    int kind;  // 0 flat, 1 colorized, 2 gouraud
    std::function<void(test_host&, int32_t, ZT_DCI_Point const*, ZT_RGB32 const*)> draw;
};

#define FLAT(f) \
    [](test_host& h, int32_t n, ZT_DCI_Point const* p, ZT_RGB32 const*) { f(h.renderer, h.rendition, n, p); }
#define COLORIZED(f)                                                        \
    [](test_host& h, int32_t n, ZT_DCI_Point const* p, ZT_RGB32 const* c) { \
        f(h.renderer, h.rendition, n, p, c, false);                         \
    }
#define GOURAUD(f) \
    [](test_host& h, int32_t n, ZT_DCI_Point const* p, ZT_RGB32 const* c) { f(h.renderer, h.rendition, n, p, c); }

std::vector<entry> const entries{
    {"flat direct", A, "ZD_Standard_Draw_DCI_Colorized_Polyline", 0, FLAT(draw_dci_polyline_direct)},
    {"colorized direct", A, "ZD_Standard_Draw_DCI_Colorized_Polyline", 1,
     COLORIZED(draw_dci_colorized_polyline_direct)},
    {"gouraud direct", A, "ZD_Standard_Draw_DCI_Gouraud_Polyline", 2, GOURAUD(draw_dci_gouraud_polyline_direct)},
    {"flat direct depth", C, "ZD_Standard_Draw_DCI_Colorized_Polyline", 0, FLAT(draw_dci_polyline_direct_depth)},
    {"colorized direct depth", C, "ZD_Standard_Draw_DCI_Colorized_Polyline", 1,
     COLORIZED(draw_dci_colorized_polyline_direct_depth)},
    {"gouraud direct depth", C, "ZD_Standard_Draw_DCI_Gouraud_Polyline", 2,
     GOURAUD(draw_dci_gouraud_polyline_direct_depth)},
    {"flat mapped", B, "ZD_Standard_Draw_DCI_Polyline", 0, FLAT(draw_dci_polyline_mapped)},
    {"colorized mapped", B, "ZD_Standard_Draw_DCI_Colorized_Polyline", 1,
     COLORIZED(draw_dci_colorized_polyline_mapped)},
    {"gouraud mapped", B, "ZD_Standard_Draw_DCI_Gouraud_Polyline", 2, GOURAUD(draw_dci_gouraud_polyline_mapped)},
    {"flat mapped depth", D, "ZD_Standard_Draw_DCI_Polyline", 0, FLAT(draw_dci_polyline_mapped_depth)},
    {"colorized mapped depth", D, "ZD_Standard_Draw_DCI_Colorized_Polyline", 1,
     COLORIZED(draw_dci_colorized_polyline_mapped_depth)},
    {"gouraud mapped depth", D, "ZD_Standard_Draw_DCI_Gouraud_Polyline", 2,
     GOURAUD(draw_dci_gouraud_polyline_mapped_depth)},
};

bool direct(action_case c) { return c == A || c == C; }

void clear_buffers(test_host& host, action_case which) {
    if (direct(which))
        host.fill_pixels(background);
    else
        host.fill_indices(1);
    if (which == C || which == D) host.fill_depths(0xFFFF);
}

}  // namespace

class DciPolylineEntry : public testing::TestWithParam<entry> {};

TEST_P(DciPolylineEntry, PatternedOrWideLinesGoToTheHostUnchanged) {
    entry const& e = GetParam();
    ZT_DCI_Point const points[3] = {pt(1, 1, 5), pt(6, 4, 5), pt(9, 2, 5)};
    ZT_RGB32 const colors[3] = {rgb(1, 2, 3), rgb(4, 5, 6), rgb(7, 8, 9)};
    for (auto [pattern, weight] : {std::pair{3, 1}, std::pair{0, 2}}) {
        test_host host(e.which, 16, 8);
        host.clip().hidden_surface = 1;
        host.line().line_pattern = pattern;
        host.line().line_weight = weight;
        clear_buffers(host, e.which);
        std::vector<uint32_t> before = host.color_snapshot();
        zorvav_clear_journal();
        e.draw(host, 3, points, colors);
        std::vector<ZT_Journal_Entry> calls = journal_of(e.host_routine);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].renderer, host.renderer);
        EXPECT_EQ(calls[0].rendition, host.rendition.operator->());
        EXPECT_EQ(calls[0].count, 3);
        EXPECT_EQ(calls[0].points, points);
        if (e.kind == 0 && direct(e.which)) {
            EXPECT_TRUE(calls[0].single);  // the line colour, as a single colour
            EXPECT_EQ(calls[0].color_words, (std::vector<uint32_t>{host.color().color.word()}));
        } else if (e.kind != 0) {
            EXPECT_EQ(calls[0].colors, colors);
            EXPECT_FALSE(calls[0].single);
        }
        EXPECT_EQ(zorvav_journal().size(), 1u);
        EXPECT_EQ(host.color_snapshot(), before);
    }
}

TEST_P(DciPolylineEntry, FewerThanTwoPointsOrNoBufferDrawNothing) {
    entry const& e = GetParam();
    ZT_DCI_Point const points[2] = {pt(3, 3, 5), pt(6, 4, 5)};
    ZT_RGB32 const colors[2] = {rgb(1, 2, 3), rgb(4, 5, 6)};
    test_host host(e.which, 16, 8);
    host.clip().hidden_surface = 1;
    clear_buffers(host, e.which);
    std::vector<uint32_t> before = host.color_snapshot();
    zorvav_clear_journal();
    e.draw(host, 1, points, colors);
    e.draw(host, 0, points, colors);
    e.draw(host, -5, points, colors);
    EXPECT_EQ(host.color_snapshot(), before);
    EXPECT_TRUE(zorvav_journal().empty());
    host.renderer->color_buffer_ready = false;
    e.draw(host, 2, points, colors);
    EXPECT_EQ(host.color_snapshot(), before);
}

// Points outside the buffer (which trusted callers never pass) write nothing outside it: a
// segment with an end outside draws nothing, the others are drawn.
TEST_P(DciPolylineEntry, HostilePointsStayInsideTheBuffer) {
    entry const& e = GetParam();
    for (bool with_region : {false, true}) {
        SCOPED_TRACE(with_region ? "through the clip mask" : "without a clip region");
        test_host host(e.which, 16, 8, {-3, 2});
        if (with_region) clip_to_region(host, {{1, 1, 9, 7}, {10, 0, 16, 8}});
        host.clip().hidden_surface = 1;
        std::mt19937 random(11);
        int32_t const wild[] = {INT32_MIN, INT32_MAX, -70000, 70000, 40000, -4, -3, 12, 13, 1, 9, 10, 0};
        std::uniform_int_distribution<size_t> pick(0, std::size(wild) - 1);
        for (int round = 0; round < 200; ++round) {
            std::vector<ZT_DCI_Point> points(2 + round % 5);
            std::vector<ZT_RGB32> colors(points.size());
            for (auto& p : points) {
                p.x = wild[pick(random)];
                p.y = wild[pick(random)];
                p.z = wild[pick(random)];
            }
            for (auto& c : colors) c = ZT_RGB32::from_word(uint32_t(random()));
            clear_buffers(host, e.which);
            std::vector<uint32_t> before = host.color_snapshot();
            e.draw(host, int32_t(points.size()), points.data(), colors.data());
            bool any_inside = false;
            for (auto const& p : points) {
                int64_t x = int64_t(p.x) - host.renderer->origin_x, y = int64_t(p.y) - host.renderer->origin_y;
                any_inside |= x >= 0 && x < 16 && y >= 0 && y < 8;
            }
            if (!any_inside) {
                EXPECT_EQ(host.color_snapshot(), before);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(All, DciPolylineEntry, testing::ValuesIn(entries), [](auto const& info) {
    std::string name = info.param.name;
    for (char& c : name)
        if (c == ' ') c = '_';
    return name;
});
