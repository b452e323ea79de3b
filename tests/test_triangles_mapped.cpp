// Mapped-colour strips (8-bit colour-cube indices): the scan rule, dithered constant colours,
// gouraud channels and their span rules, the near-flat hand-off, flat strips and the merge rule
// of drawing mode 20, the face pattern, routing to the host and to the twins.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <random>

#include "raster/color_cube.h"
#include "raster/debug_counters.h"
#include "raster/mapped_shades.h"
#include "support/test_host.h"
#include "support/clip_regions.h"
#include "support/dither_thresholds.h"
#include "support/mapped_helpers.h"
#include "support/triangle_helpers.h"
#include "triangles_mapped/mapped_kernels.h"
#include "triangles_mapped/triangles_mapped.h"

namespace {

uint8_t const* pixel_address(test_host const& host, int32_t x, int32_t y) {
    ZT_Software_Renderer const& r = *host.renderer;
    return r.color_image->rows_up[y - r.origin_y] + (x - r.origin_x);
}

uint16_t threshold_at(test_host const& host, int32_t x, int32_t y) {
    return dither_threshold(y - host.renderer->origin_y, pixel_address(host, x, y));
}

// The dithered cube index of a colour at a pixel, by the frame's constant-colour mapping.
uint8_t expected_candidate(test_host const& host, int32_t x, int32_t y, ZT_RGB32 color) {
    return pick_cube_candidate(make_cube_candidates(host.renderer->color_cube, color), threshold_at(host, x, y));
}

// The level of colour byte 2 in an index of the cube {6, 6, 6} from 16.
int level_of_byte_2(uint8_t index) { return (index - 16) / 36; }

}  // namespace

// ---- the scan rule

TEST(MappedStrips, WorkedScanCasesInEveryFamilyAndCase) {
    for (bool depth : {false, true}) {
        for (family f : families) {
            for (auto const& c : worked_scan_cases) {
                SCOPED_TRACE(testing::Message() << name_of(f) << (depth ? " depth " : " ") << c.name);
                mapped_host host(depth, 9, 5, {6, 6, 6}, 16, c.origin);
                host.color().color_index = 7;
                draw(host, f, c.points, shaded_colors(3));
                EXPECT_EQ(index_coverage(host), c.rows);
            }
        }
    }
}

TEST(MappedStrips, StripsTilingARectangleWriteEveryPixelOnce) {
    std::mt19937 random(11);
    for (int trial = 0; trial < 30; ++trial) {
        SCOPED_TRACE(trial);
        int32_t width = 5 + int32_t(random() % 20);
        auto strips = tiling_strips(random, 2, 1, width, {0, 1 + int32_t(random() % 5), 7, 12}, 2 + trial % 6);
        std::vector<int> writes(32 * 16, 0);
        for (auto const& strip : strips) {
            for (size_t i = 0; i + 2 < strip.size(); ++i) {
                mapped_host host(trial % 2 == 1, 32, 16);
                host.color().color_index = 1;
                draw(host, family::flat, {strip[i], strip[i + 1], strip[i + 2]}, {});
                for (int32_t y = 0; y < 16; ++y)
                    for (int32_t x = 0; x < 32; ++x) writes[size_t(y * 32 + x)] += host.index(x, y) != 0;
            }
        }
        for (int32_t y = 0; y < 16; ++y)
            for (int32_t x = 0; x < 32; ++x) {
                bool inside = x >= 2 && x < 2 + width && y >= 1 && y < 13;
                ASSERT_EQ(writes[size_t(y * 32 + x)], inside ? 1 : 0) << x << ", " << y;
            }
    }
}

// ---- constant colours

TEST(MappedColorized, EachPixelTakesTheCandidateOfItsDitherThreshold) {
    // Cube base 16, multipliers 36, 6, 1, level scales 5: the colour (255, 128, 0) in bytes 2, 1,
    // 0 has the candidates 172, 208, 214, 215 with the thresholds 0x04FF, 0x7FFF, 0xFFFF.
    for (bool depth : {false, true}) {
        SCOPED_TRACE(depth);
        mapped_host host(depth, 12, 12);
        draw(host, family::colorized, {{0, 0, 0}, {12, 0, 0}, {0, 12, 0}, {12, 12, 0}}, {bytes(255, 128, 0), bytes(255, 128, 0)});
        std::array<int, 4> seen{};
        for (int32_t y = 0; y < 12; ++y) {
            for (int32_t x = 0; x < 12; ++x) {
                uint16_t d = threshold_at(host, x, y);
                uint8_t expected = d < 0x04FF ? 172 : d < 0x7FFF ? 208 : d < 0xFFFF ? 214 : 215;
                ASSERT_EQ(host.index(x, y), expected) << x << ", " << y;
                ++seen[expected == 172 ? 0 : expected == 208 ? 1 : expected == 214 ? 2 : 3];
            }
        }
        EXPECT_GT(seen[0], 0);
        EXPECT_GT(seen[1], 0);
        EXPECT_GT(seen[2], 0);
    }
}

TEST(MappedColorized, DitherColumnFollowsThePixelsByteAddress) {
    // Rows 13 bytes apart: each row start moves the dither column by 5.
    mapped_host host(false, 12, 8);
    std::vector<uint8_t> block(13 * 8 + 16, 0);
    uint8_t* base = block.data() + (8 - reinterpret_cast<uintptr_t>(block.data()) % 8);
    host.adopt_color_image(new ZT_Shared_Image(12, 8, 1, 13, base));
    ASSERT_EQ(host.renderer->color_rows[0], base + 7 * 13);
    ZT_RGB32 grey = bytes(128, 128, 128);  // every fraction 0x8000: i0 below 0x7FFF, i3 above
    draw(host, family::colorized, {{0, 0, 0}, {12, 0, 0}, {0, 8, 0}, {12, 8, 0}}, {grey, grey});
    cube_candidates k = make_cube_candidates(host.renderer->color_cube, grey);
    int differs_from_x = 0;
    for (int32_t y = 0; y < 8; ++y) {
        for (int32_t x = 0; x < 12; ++x) {
            uint16_t by_address = threshold_at(host, x, y);
            uint16_t by_x = SHARED.dither[y & 7][x & 7];
            EXPECT_EQ(host.index(x, y), pick_cube_candidate(k, by_address)) << x << ", " << y;
            differs_from_x += pick_cube_candidate(k, by_address) != pick_cube_candidate(k, by_x);
        }
    }
    EXPECT_GT(differs_from_x, 0);
    host.renderer->color_image.reset();
}

TEST(MappedColorized, ColoursMoveOnPerTriangleAndTheOneColourFlagKeepsTheFirst) {
    // Five points, three triangles; the second has no rows but still uses up colours[1].
    std::vector<ZT_DCI_Point> p{{0, 0, 0}, {8, 4, 0}, {0, 4, 0}, {4, 4, 0}, {8, 8, 0}};
    std::vector<ZT_RGB32> c{bytes(0, 0, 0), bytes(255, 255, 255), bytes(0, 0, 255)};
    for (bool depth : {false, true}) {
        SCOPED_TRACE(depth);
        mapped_host per_triangle(depth, 10, 10), single(depth, 10, 10);
        draw(per_triangle, family::colorized, p, c);
        draw(single, family::colorized, p, c, true);
        EXPECT_EQ(per_triangle.index(1, 1), expected_candidate(per_triangle, 1, 1, c[0]));
        EXPECT_EQ(per_triangle.index(1, 4), expected_candidate(per_triangle, 1, 4, c[2]));
        EXPECT_EQ(single.index(1, 4), expected_candidate(single, 1, 4, c[0]));
        EXPECT_NE(per_triangle.index(1, 4), single.index(1, 4));
        // With the flag a first triangle without rows still leaves colours[0] for the rest.
        mapped_host flagged(depth, 10, 10);
        std::vector<ZT_DCI_Point> flat_first{{0, 4, 0}, {8, 4, 0}, {0, 4, 0}, {8, 8, 0}};
        draw(flagged, family::colorized, flat_first, {c[2], c[1]}, true);
        EXPECT_EQ(flagged.index(2, 5), expected_candidate(flagged, 2, 5, c[2]));
    }
}

// ---- gouraud channels

TEST(MappedGouraud, AChannelEqualAtEveryVertexKeepsItsValueOnEveryPath) {
    // Byte 2 = 255 at all three vertices: c * S = 1275, so the span value is 0x4FB80 on spans of
    // every length (1 and 2 pixels included) and on both paths: level 4 below the threshold
    // 0x0480, level 5 from there on. The other bytes vary, so the triangle is shaded.
    std::vector<ZT_DCI_Point> p{{0, 0, 0}, {11, 3, 0}, {2, 11, 0}};
    std::vector<ZT_RGB32> c{bytes(255, 0, 0), bytes(255, 200, 30), bytes(255, 90, 250)};
    for (bool depth : {false, true}) {
        for (bool patterned : {false, true}) {
            SCOPED_TRACE(testing::Message() << "depth " << depth << " patterned " << patterned);
            mapped_host host(depth, 12, 12);
            if (patterned) {
                set_user_pattern(host, {0, 0}, 8, 2, 1);  // every bit clear: every pixel drawn
                host.face().pattern = 74;
            }
            reset_debug_counters();
            draw(host, family::gouraud, p, c);
            EXPECT_EQ(debug_counter("near_flat"), 0u);
            int drawn = 0;
            for (int32_t y = 0; y < 12; ++y) {
                for (int32_t x = 0; x < 12; ++x) {
                    uint8_t i = host.index(x, y);
                    if (i == 0) continue;
                    ++drawn;
                    ASSERT_EQ(level_of_byte_2(i), threshold_at(host, x, y) < 0x0480 ? 4 : 5) << x << ", " << y;
                }
            }
            EXPECT_GT(drawn, 40);
        }
    }
}

TEST(MappedGouraud, EachFamilyShiftsItsSpanValuesByItsOwnRule) {
    // Row 0 of (0, 0), (100, 0), (0, 1) is one span of 100 pixels whose byte-2 channel runs
    // from the integer part 0 to 1 (cube scale 1): step 655. Without depth a span's start and
    // step are shifted once, and the last pixel's 8.16 value is 128 + 99 x 2 = 326; with depth
    // each pixel's accumulator is shifted, and it is (0x8000 + 99 x 655) >> 8 = 381. Under the
    // threshold 65536 - 381 everywhere only that pixel of the depth families reaches level 1.
    // Solid and patterned spans, unmasked and through a mask, follow their family's rule.
    scoped_dither_thresholds const chosen(uint16_t(65536 - 381));
    std::vector<ZT_DCI_Point> const p{{0, 0, 0}, {100, 0, 0}, {0, 1, 0}};
    std::vector<ZT_RGB32> const c{bytes(0, 0, 0), bytes(1, 0, 0), bytes(0, 0, 255)};  // not near-flat
    for (bool depth : {false, true}) {
        for (bool masked : {false, true}) {
            for (bool patterned : {false, true}) {
                SCOPED_TRACE(testing::Message() << "depth " << depth << " masked " << masked << " patterned " << patterned);
                mapped_host host(depth, 101, 2, {2, 2, 2}, 16);
                if (masked) clip_to_region(host, {{0, 0, 101, 2}});
                if (patterned) {
                    set_user_pattern(host, {0}, 8, 1, 1);  // every bit clear: every pixel drawn
                    host.face().pattern = 74;
                }
                draw(host, family::gouraud, p, c);
                for (int32_t x = 0; x < 100; ++x)
                    ASSERT_EQ(host.index(x, 0), depth && x == 99 ? 16 + 4 : 16) << x;
            }
        }
    }
}

TEST(MappedGouraud, TheSecondPixelOfATwoPixelSolidSpanAddsTheEdgesHalvedApart) {
    // Row 1 of (8, 0), (11, 3), (2, 6) is the span [7, 9): both of its edges stand one step
    // from the apex, where byte 2 (cube scale 1) goes 10 -> 11 over 3 rows and 10 -> 12 over 6,
    // so both accumulators are (10 << 16) + 0x8000 + 21845. The left pixel takes L >>> 8 = 2773
    // and the right pixel (L >>> 9) + (R >>> 9) = 2772, where (L + R) >>> 9 would be 2773: the
    // threshold 65536 - 2773 everywhere puts the left pixel at level 1 and the right at level 0,
    // without and with depth, unmasked and through a mask.
    scoped_dither_thresholds const chosen(uint16_t(65536 - 2773));
    std::vector<ZT_DCI_Point> const p{{8, 0, 0}, {11, 3, 0}, {2, 6, 0}};
    std::vector<ZT_RGB32> const c{bytes(10, 0, 0), bytes(11, 0, 0), bytes(12, 0, 4)};  // not near-flat
    for (bool depth : {false, true}) {
        for (bool masked : {false, true}) {
            SCOPED_TRACE(testing::Message() << "depth " << depth << " masked " << masked);
            mapped_host host(depth, 12, 7, {2, 2, 2}, 16);
            if (masked) clip_to_region(host, {{0, 0, 12, 7}});
            draw(host, family::gouraud, p, c);
            EXPECT_EQ(host.index(6, 1), 0);
            EXPECT_EQ(host.index(7, 1), 16 + 4);
            EXPECT_EQ(host.index(8, 1), 16);
            EXPECT_EQ(host.index(9, 1), 0);
        }
    }
}

TEST(MappedGouraud, ChannelValuesOf32768AndMoreStepWithoutRunningOver) {
    // A cube of 201 levels in byte 2 (scale 200): byte 2 = 255 is the channel value 51000, whose
    // 16.16 step over 5 pixels or rows, 51000 x 65536 / 5 = 668467200, runs over 32 bits when
    // shifted before the division. Thresholds 0 give every pixel the level floor(v / 65536)
    // of its 8.16 value: 10200 k x 256 + 128 at pixel or row k, levels 0, 39, 79, 119, 159,
    // in both cases (the 32-bit step gave 0, 244, 233, ...). Row 0 is a span of 5 pixels
    // from 0 to 255; column 0 runs from 0 at row 0 to 255 at row 5 (its rows 3 and 4 are spans
    // of 2 and 1 pixels, taken from the edges).
    scoped_dither_thresholds const zero(uint16_t(0));
    int const levels[] = {0, 39, 79, 119, 159};
    for (bool depth : {false, true}) {
        SCOPED_TRACE(depth ? "with depth" : "without depth");
        mapped_host row(depth, 8, 8, {201, 1, 1}, 16), column(depth, 8, 8, {201, 1, 1}, 16);
        ASSERT_EQ(row.renderer->color_cube.highest_level[0], 200);
        draw(row, family::gouraud, {{0, 0, 0}, {5, 0, 0}, {0, 1, 0}}, {bytes(0, 0, 0), bytes(255, 0, 0), bytes(0, 0, 9)});
        draw(column, family::gouraud, {{0, 0, 0}, {6, 0, 0}, {0, 5, 0}},
             {bytes(0, 0, 0), bytes(0, 0, 9), bytes(255, 0, 0)});
        for (int k = 0; k < 5; ++k) {
            EXPECT_EQ(row.index(k, 0), 16 + levels[k]) << "pixel " << k;
            EXPECT_EQ(column.index(0, k), 16 + levels[k]) << "row " << k;
        }
    }
}

namespace {

// Draws the same random strips (reaching past the buffer's edges) with the vector-lane and the
// scalar mapped gouraud shade of one span rule, over the same random depths and a cube whose
// multipliers are neither 1 nor powers of two, and compares both buffers.
template <class Depth, channel_span_rule Rule>
void compare_mapped_lanes(uint32_t seed) {
    using lanes = mapped_gouraud_lanes<Rule>;
    using scalar = mapped_gouraud_shade<Rule>;
    using fast = mapped_strip<mapped_addressing::row_table, Depth, lanes, solid_face>;
    using reference = mapped_strip<mapped_addressing::row_table, Depth, scalar, solid_face>;
    std::mt19937 random(seed);
    int64_t drawn = 0;
    for (int trial = 0; trial < 150; ++trial) {
        SCOPED_TRACE(trial);
        mapped_host a(Depth::enabled, 53, 37, {5, 7, 3}, 10), b(Depth::enabled, 53, 37, {5, 7, 3}, 10);
        if constexpr (Depth::enabled) {
            for (int32_t y = 0; y < 37; ++y)
                for (int32_t x = 0; x < 53; ++x) {
                    uint16_t d = uint16_t(random() % 3 ? 0xFFFF : random());
                    a.set_depth(x, y, d);
                    b.set_depth(x, y, d);
                }
        }
        std::vector<ZT_DCI_Point> points;
        std::vector<ZT_RGB32> colors;
        random_gouraud_strip(random, 53, 37, 6, points, colors);
        triangle_target ta = make_triangle_target(*a.renderer, a.rendition, Depth::enabled, 0);
        triangle_target tb = make_triangle_target(*b.renderer, b.rendition, Depth::enabled, 0);
        auto never = [](int32_t) { FAIL() << "random colours are not near-flat"; };
        fill_gouraud_strip<fast, near_flat_rule::against_first>(ta, 6, points.data(), colors.data(), never,
                                                                lanes::triangle_of(a.renderer->color_cube));
        fill_gouraud_strip<reference, near_flat_rule::against_first>(tb, 6, points.data(), colors.data(), never,
                                                                     scalar::triangle_of(b.renderer->color_cube));
        std::vector<uint32_t> const indices = a.color_snapshot();
        ASSERT_EQ(indices, b.color_snapshot());
        drawn += std::count_if(indices.begin(), indices.end(), [](uint32_t i) { return i != 0; });
        if constexpr (Depth::enabled) {
            ASSERT_EQ(a.depth_snapshot(), b.depth_snapshot());
        }
    }
    EXPECT_GT(drawn, 150 * 200) << "the strips cover a good part of the buffer";
}

}  // namespace

TEST(MappedGouraudShade, LanesDrawWhatTheScalarChannelsDraw) {
    compare_mapped_lanes<no_depth, channel_span_rule::shifted_once_per_span>(11);
    compare_mapped_lanes<depth_test_16, channel_span_rule::shifted_per_pixel>(12);
    compare_mapped_lanes<no_depth, channel_span_rule::shifted_per_pixel>(13);
    compare_mapped_lanes<depth_test_16, channel_span_rule::shifted_once_per_span>(14);
}

TEST(MappedGouraudShade, SpanValuesByChannelSpanRule) {
    using B = mapped_gouraud_no_depth_shade;
    using D = mapped_gouraud_depth_shade;
    // Edges whose channel integer parts are 0 (left) and 1 (right), over a span of 100 pixels:
    // the step is 655. Per pixel the full accumulator is shifted (128, 130, 133, ..., 381); shifted
    // once per span the step loses its low byte (128, 130, 132, ..., 326).
    auto edge_at = [](auto shade, int32_t integer) {
        typename decltype(shade)::edge e;
        for (stepper& s : e.c) s = stepper{(integer << 16) + 0x8000, 0};
        return e;
    };
    struct Case {
        int j;
        int32_t per_pixel, once_per_span;
    } const pixels[] = {{0, 128, 128}, {1, 130, 130}, {2, 133, 132}, {99, 381, 326}};
    for (Case const& c : pixels) {
        SCOPED_TRACE(c.j);
        D::span d = D::general(edge_at(D{}, 0), edge_at(D{}, 1), 100);
        B::span b = B::general(edge_at(B{}, 0), edge_at(B{}, 1), 100);
        for (int k = 0; k < c.j; ++k) {
            d.step();
            b.step();
        }
        EXPECT_EQ(D::value(d.c[0]), c.per_pixel);
        EXPECT_EQ(B::value(b.c[0]), c.once_per_span);
    }
    // Solid spans of one and two pixels, the same under both rules: edges at 10 and 13 give the
    // left pixel (10 << 8) + 0x80 and the right pixel the halves' sum 0xC00.
    EXPECT_EQ(D::value(D::first(edge_at(D{}, 10)).c[0]), 0xA80);
    EXPECT_EQ(B::value(B::first(edge_at(B{}, 10)).c[0]), 0xA80);
    EXPECT_EQ(D::value(D::second(edge_at(D{}, 10), edge_at(D{}, 13)).c[0]), 0xC00);
    EXPECT_EQ(B::value(B::second(edge_at(B{}, 10), edge_at(B{}, 13)).c[0]), 0xC00);
}

TEST(MappedGouraud, NearFlatTrianglesCompareTheSecondAndThirdColourWithTheFirst) {
    struct Case {
        char const* name;
        std::array<ZT_RGB32, 3> colors;
        bool near_flat;
    } const cases[] = {
        {"within 3 of the first, 6 apart", {bytes(100, 100, 100), bytes(103, 97, 100), bytes(97, 103, 103)}, true},
        {"second and third 6 apart in every byte", {bytes(10, 10, 10), bytes(13, 13, 13), bytes(7, 7, 7)}, true},
        {"byte 3 alone differs", {bytes(50, 60, 70, 0), bytes(50, 60, 70, 255), bytes(50, 60, 70, 9)}, true},
        {"4 in byte 0 of the third", {bytes(100, 100, 100), bytes(100, 100, 100), bytes(100, 100, 104)}, false},
        {"4 in byte 2 of the second", {bytes(100, 100, 100), bytes(96, 100, 100), bytes(100, 100, 100)}, false},
    };
    std::vector<ZT_DCI_Point> p{{0, 0, 0}, {10, 2, 0}, {3, 10, 0}};
    for (bool depth : {false, true}) {
        for (bool masked : {false, true}) {
            for (auto const& c : cases) {
                SCOPED_TRACE(testing::Message() << (depth ? "depth " : "") << (masked ? "masked: " : ": ") << c.name);
                mapped_host gouraud(depth, 12, 12), colorized(depth, 12, 12);
                if (masked) {
                    for (mapped_host* h : {&gouraud, &colorized}) clip_to_region(*h, {{0, 0, 5, 12}, {7, 0, 12, 12}});
                }
                std::vector<ZT_RGB32> colors(c.colors.begin(), c.colors.end());
                reset_debug_counters();
                draw(gouraud, family::gouraud, p, colors);
                EXPECT_EQ(debug_counter("near_flat"), c.near_flat ? 1u : 0u);
                if (c.near_flat) {
                    draw(colorized, family::colorized, p, {colors[0]});
                    EXPECT_EQ(gouraud.color_snapshot(), colorized.color_snapshot());
                    if (depth) {
                        EXPECT_EQ(gouraud.depth_snapshot(), colorized.depth_snapshot());
                    }
                }
            }
        }
    }
}

TEST(MappedGouraud, NearFlatAndShadedTrianglesMixInOneStrip) {
    // Triangle 0 (colours 0..2) is near-flat; triangle 1 (colours 1..3) is not.
    std::vector<ZT_DCI_Point> p{{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {10, 10, 0}};
    std::vector<ZT_RGB32> c{bytes(60, 60, 60), bytes(62, 60, 60), bytes(60, 58, 60), bytes(250, 0, 250)};
    for (bool depth : {false, true}) {
        SCOPED_TRACE(depth);
        mapped_host strip(depth, 12, 12), first(depth, 12, 12);
        reset_debug_counters();
        draw(strip, family::gouraud, p, c);
        EXPECT_EQ(debug_counter("near_flat"), 1u);
        draw(first, family::colorized, {p[0], p[1], p[2]}, {c[0]});
        EXPECT_EQ(strip.index(1, 1), first.index(1, 1));
        EXPECT_NE(strip.index(8, 8), strip.index(1, 1));
    }
}

// ---- flat strips and the merge rule

TEST(MappedFlat, DrawingMode20MergesSolidFacesOfTheStripWithoutDepthOnly) {
    // A palette of black, red, green, grey (0, 1, 2, 3) and a cube behind them; the face index is
    // 1 (red). The merged index is the frame's closest distinct colour.
    struct Case {
        char const* name;
        bool depth;
        int32_t mode;
        bool patterned;
        uint8_t old_index;
        bool merged;
    } const cases[] = {
        {"mode 0 over green", false, 0, false, 2, false},
        {"mode 20 over the background", false, 20, false, 0, false},
        {"mode 20 over the face index", false, 20, false, 1, false},
        {"mode 20 over green", false, 20, false, 2, true},
        {"mode 20 over grey", false, 20, false, 3, true},
        {"mode 20 patterned over green", false, 20, true, 2, false},
        {"mode 20 with depth over green", true, 20, false, 2, false},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        mapped_host host(c.depth, 8, 8);
        auto* body = new ZT_Palette_Body;
        body->count = 4;
        body->entries[0].color = bytes(0, 0, 0);
        body->entries[1].color = bytes(255, 0, 0);
        body->entries[2].color = bytes(0, 255, 0);
        body->entries[3].color = bytes(128, 128, 128);
        host.options().set_palette(ZT_Palette(body));
        host.mode().drawing_mode = c.mode;
        host.color().background_index = 0;
        host.color().color_index = 1;
        host.color().contrast_index = 1;
        if (c.patterned) {
            set_user_pattern(host, {0x55}, 8, 1, 1);
            host.face().pattern = 74;
            host.mode().pattern_flags = ZT_PATTERN_OPAQUE;
        }
        host.fill_indices(c.old_index);
        draw(host, family::flat, {{0, 0, 0}, {8, 0, 0}, {0, 8, 0}, {8, 8, 0}}, {});
        uint8_t expected = c.merged ? closest_distinct_color(*host.renderer, c.old_index, 1, host.rendition, 0) : 1;
        for (int32_t y = 0; y < 8; ++y)
            for (int32_t x = 0; x < 8; ++x) ASSERT_EQ(host.index(x, y), expected) << x << ", " << y;
    }
}

TEST(MappedFlat, FaceIndexEqualToTheBackgroundNeverLeavesTheBackground) {
    mapped_host host(false, 6, 6);
    host.mode().drawing_mode = 20;
    host.renderer->last_fill_index = 40;  // the background now, whatever the rendition says
    host.color().color_index = 40;
    host.fill_indices(40);
    host.set_index(2, 2, 41);
    draw(host, family::flat, {{0, 0, 0}, {6, 0, 0}, {0, 6, 0}, {6, 6, 0}}, {});
    for (int32_t y = 0; y < 6; ++y)
        for (int32_t x = 0; x < 6; ++x) EXPECT_NE(host.index(x, y), 40) << x << ", " << y;
}

// ---- the face pattern

TEST(MappedPattern, SetBitsTakeTheContrastIndexWhenOpaqueAndNothingOtherwise) {
    // A user pattern 12 pixels wide: bit (c & 7) of byte c >> 3 is column c; one row.
    std::vector<uint8_t> bits{0x81, 0x02};  // columns 0, 7 and 9 set
    for (bool depth : {false, true}) {
        for (family f : families) {
            for (bool opaque : {false, true}) {
                SCOPED_TRACE(testing::Message() << name_of(f) << " depth " << depth << " opaque " << opaque);
                mapped_host host(depth, 26, 3);
                set_user_pattern(host, bits, 12, 1, 2);
                host.face().pattern = 74;
                host.mode().pattern_flags = opaque ? ZT_PATTERN_OPAQUE : 0;
                host.color().color_index = 9;
                host.color().contrast_index = 0x1FE;  // written as its low byte
                host.fill_indices(3);
                draw(host, f, {{0, 0, 0}, {26, 0, 0}, {0, 3, 0}, {26, 3, 0}}, {bytes(0, 0, 0), bytes(0, 0, 0), bytes(0, 0, 0), bytes(0, 0, 0)});
                for (int32_t x = 0; x < 26; ++x) {
                    int c = x % 12;
                    bool set = c == 0 || c == 7 || c == 9;
                    uint8_t face = f == family::flat ? 9 : 16;  // black is the cube's base
                    EXPECT_EQ(host.index(x, 1), set ? (opaque ? 0xFE : 3) : face) << x;
                    if (depth) {
                        EXPECT_EQ(host.depth(x, 1), set && !opaque ? 0xFFFF : 0) << x;
                    }
                }
            }
        }
    }
}

TEST(MappedPattern, PatternsThatShowNothingDrawNothing) {
    struct Case {
        int32_t pattern, flags;
    } const cases[] = {{0, 0}, {64, ZT_PATTERN_INVERT}};
    for (bool depth : {false, true}) {
        for (family f : families) {
            for (auto const& c : cases) {
                SCOPED_TRACE(testing::Message() << name_of(f) << " depth " << depth << " pattern " << c.pattern);
                mapped_host host(depth, 6, 6);
                host.face().pattern = c.pattern;
                host.mode().pattern_flags = c.flags;
                host.color().color_index = 9;
                draw(host, f, {{0, 0, 0}, {6, 0, 0}, {0, 6, 0}}, shaded_colors(3));
                EXPECT_EQ(index_coverage(host), "......\n......\n......\n......\n......\n......\n");
            }
        }
    }
}

// ---- routing

TEST(MappedRouting, UndrawablePatternsGoToTheHostWithTheArgumentsUnchanged) {
    struct Entry {
        char const* host_routine;
        bool depth;
        std::function<void(mapped_host&, int32_t, ZT_DCI_Point const*, ZT_Point const*, ZT_RGB32 const*)> call;
        bool floats;
    };
    auto R = [](test_host& h) { return h.renderer; };
    std::vector<Entry> const entries{
        {"ZD_Standard_Draw_DCI_Polytriangle", false, [&](mapped_host& h, int32_t n, ZT_DCI_Point const* p, ZT_Point const*, ZT_RGB32 const*) { draw_dci_polytriangle_mapped(R(h), h.rendition, n, p); }, false},
        {"ZD_Standard_Draw_DCI_Polytriangle", true, [&](mapped_host& h, int32_t n, ZT_DCI_Point const* p, ZT_Point const*, ZT_RGB32 const*) { draw_dci_polytriangle_mapped_depth(R(h), h.rendition, n, p); }, false},
        {"ZD_Standard_Draw_DCI_Colorized_Polytriangle", false, [&](mapped_host& h, int32_t n, ZT_DCI_Point const* p, ZT_Point const*, ZT_RGB32 const* c) { draw_dci_colorized_polytriangle_mapped(R(h), h.rendition, n, p, c, true); }, false},
        {"ZD_Standard_Draw_DCI_Colorized_Polytriangle", true, [&](mapped_host& h, int32_t n, ZT_DCI_Point const* p, ZT_Point const*, ZT_RGB32 const* c) { draw_dci_colorized_polytriangle_mapped_depth(R(h), h.rendition, n, p, c, true); }, false},
        {"ZD_Standard_Draw_DCI_Gouraud_Polytriangle", false, [&](mapped_host& h, int32_t n, ZT_DCI_Point const* p, ZT_Point const*, ZT_RGB32 const* c) { draw_dci_gouraud_polytriangle_mapped(R(h), h.rendition, n, p, c); }, false},
        {"ZD_Standard_Draw_DCI_Gouraud_Polytriangle", true, [&](mapped_host& h, int32_t n, ZT_DCI_Point const* p, ZT_Point const*, ZT_RGB32 const* c) { draw_dci_gouraud_polytriangle_mapped_depth(R(h), h.rendition, n, p, c); }, false},
        {"ZD_Standard_Draw_DC_Polytriangle", false, [&](mapped_host& h, int32_t n, ZT_DCI_Point const*, ZT_Point const* p, ZT_RGB32 const*) { draw_dc_polytriangle_mapped(R(h), h.rendition, n, p); }, true},
        {"ZD_Standard_Draw_DC_Polytriangle", true, [&](mapped_host& h, int32_t n, ZT_DCI_Point const*, ZT_Point const* p, ZT_RGB32 const*) { draw_dc_polytriangle_mapped_depth(R(h), h.rendition, n, p); }, true},
        {"ZD_Standard_Draw_DC_Colorized_Polytriangle", false, [&](mapped_host& h, int32_t n, ZT_DCI_Point const*, ZT_Point const* p, ZT_RGB32 const* c) { draw_dc_colorized_polytriangle_mapped(R(h), h.rendition, n, p, c, true); }, true},
        {"ZD_Standard_Draw_DC_Colorized_Polytriangle", true, [&](mapped_host& h, int32_t n, ZT_DCI_Point const*, ZT_Point const* p, ZT_RGB32 const* c) { draw_dc_colorized_polytriangle_mapped_depth(R(h), h.rendition, n, p, c, true); }, true},
        {"ZD_Standard_Draw_DC_Gouraud_Polytriangle", false, [&](mapped_host& h, int32_t n, ZT_DCI_Point const*, ZT_Point const* p, ZT_RGB32 const* c) { draw_dc_gouraud_polytriangle_mapped(R(h), h.rendition, n, p, c); }, true},
        {"ZD_Standard_Draw_DC_Gouraud_Polytriangle", true, [&](mapped_host& h, int32_t n, ZT_DCI_Point const*, ZT_Point const* p, ZT_RGB32 const* c) { draw_dc_gouraud_polytriangle_mapped_depth(R(h), h.rendition, n, p, c); }, true},
    };
    std::vector<ZT_DCI_Point> ints{{0, 0, 0}, {5, 0, 0}, {0, 5, 0}, {5, 5, 0}};
    std::vector<ZT_Point> floats{{0, 0, 0}, {5, 0, 0}, {0, 5, 0}, {5, 5, 0}};
    auto colors = shaded_colors(4);
    for (auto const& e : entries) {
        for (bool hidden_surface : {false, true}) {
            SCOPED_TRACE(testing::Message() << e.host_routine << (e.depth ? " depth" : "") << " hidden surface " << hidden_surface);
            mapped_host host(e.depth, 6, 6);
            host.clip().hidden_surface = hidden_surface;
            host.face().pattern = 75;
            zorvav_clear_journal();
            e.call(host, 4, ints.data(), floats.data(), colors.data());
            auto journal = zorvav_journal();
            ASSERT_EQ(journal.size(), 1u);
            EXPECT_EQ(journal[0].action, e.host_routine);
            EXPECT_EQ(journal[0].count, 4);
            EXPECT_EQ(journal[0].points, e.floats ? static_cast<void const*>(floats.data()) : ints.data());
            EXPECT_EQ(journal[0].rendition, host.rendition.body.get());
            EXPECT_EQ(index_coverage(host), "......\n......\n......\n......\n......\n......\n");
        }
    }
}

TEST(MappedRouting, HiddenSurfaceOffDrawsAsTheNoDepthTwinAndLeavesTheDepthBuffer) {
    std::vector<ZT_DCI_Point> p{{0, 0, 5}, {9, 1, 5}, {2, 9, 5}, {9, 9, 5}};
    for (family f : families) {
        for (int32_t pattern : {64, 3}) {
            SCOPED_TRACE(testing::Message() << name_of(f) << " pattern " << pattern);
            mapped_host with(true, 10, 10), without(false, 10, 10);
            for (mapped_host* h : {&with, &without}) {
                h->face().pattern = pattern;
                h->mode().drawing_mode = 20;  // the flat twin merges: the hand-over shows
                h->color().color_index = 5;
                h->fill_indices(7);
            }
            with.clip().hidden_surface = 0;
            with.fill_depths(0x0001);  // nearer than everything: a depth test would fail
            draw(with, f, p, shaded_colors(4));
            draw(without, f, p, shaded_colors(4));
            EXPECT_EQ(with.color_snapshot(), without.color_snapshot());
            EXPECT_EQ(with.depth_snapshot(), std::vector<uint16_t>(100, 0x0001));
        }
    }
}
