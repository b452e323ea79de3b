// Alpha-blended direct strips and partial triangles: the blend rule's worked values and byte 3
// per family, gouraud alpha against the unblended strips, near-flat pairs, depth, patterns,
// clipped against whole, routing, the clip mask left unconsulted, and hostile points.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

#include "raster/debug_counters.h"
#include "raster/direct_blend.h"
#include "support/clip_regions.h"
#include "support/clipped_helpers.h"
#include "support/test_host.h"
#include "support/triangle_helpers.h"
#include "triangles_direct/blended_direct.h"
#include "triangles_direct/triangles_direct.h"

namespace {

ZT_RGB32 rgb(uint32_t word) { return ZT_RGB32::from_word(word); }
ZT_RGB32 bytes(uint8_t b2, uint8_t b1, uint8_t b0, uint8_t b3) { return ZT_RGB32{b0, b1, b2, b3}; }

uint32_t read_pixel(test_host const& host, int32_t x, int32_t y) { return host.pixel(x, y); }
// A random colour whose byte 3 is at most 254.
ZT_RGB32 random_blend_color(std::mt19937& random) {
    ZT_RGB32 c = rgb(uint32_t(random()));
    c.b3 = uint8_t(std::min<uint32_t>(c.b3, 254));
    return c;
}

// A blended entry, its unblended counterpart of the same kind, and whether crossing triangles
// reach its partial-triangle rasterizers (2DI) or the strip draws everything (DCI).
struct blended_entry {
    char const* name;
    action_case which, unblended_case;
    bool colorized, clipped, depth;
    strip_call blended, unblended;
};

std::vector<blended_entry> const entries{
    {"dci colorized", A_BLEND, A, true, false, false, KVRV_COLORIZED(draw_dci_colorized_polytriangle_direct_blend),
     KVRV_COLORIZED(draw_dci_colorized_polytriangle_direct)},
    {"dci gouraud", A_BLEND, A, false, false, false, KVRV_GOURAUD(draw_dci_gouraud_polytriangle_direct_blend),
     KVRV_GOURAUD(draw_dci_gouraud_polytriangle_direct)},
    {"dci colorized depth", C_BLEND, C, true, false, true,
     KVRV_COLORIZED(draw_dci_colorized_polytriangle_direct_blend_depth),
     KVRV_COLORIZED(draw_dci_colorized_polytriangle_direct_depth)},
    {"dci gouraud depth", C_BLEND, C, false, false, true, KVRV_GOURAUD(draw_dci_gouraud_polytriangle_direct_blend_depth),
     KVRV_GOURAUD(draw_dci_gouraud_polytriangle_direct_depth)},
    {"2di colorized", A_BLEND, A, true, true, false, KVRV_COLORIZED(draw_2di_colorized_polytriangle_direct_blend),
     KVRV_COLORIZED(draw_2di_colorized_polytriangle_direct)},
    {"2di gouraud", A_BLEND, A, false, true, false, KVRV_GOURAUD(draw_2di_gouraud_polytriangle_direct_blend),
     KVRV_GOURAUD(draw_2di_gouraud_polytriangle_direct)},
    {"2di colorized depth", C_BLEND, C, true, true, true,
     KVRV_COLORIZED(draw_2di_colorized_polytriangle_direct_depth_blend),
     KVRV_COLORIZED(draw_2di_colorized_polytriangle_direct_depth)},
    {"2di gouraud depth", C_BLEND, C, false, true, true, KVRV_GOURAUD(draw_2di_gouraud_polytriangle_direct_depth_blend),
     KVRV_GOURAUD(draw_2di_gouraud_polytriangle_direct_depth)},
};

void prepare(test_host& host, uint32_t background) {
    host.clip().hidden_surface = 1;
    if (host.renderer->depth_image) host.fill_depths(0xFFFF);
    host.fill_pixels(background);
}

// A strip of two triangles over the whole 4 by 4 window; for the 2DI entries it reaches two
// pixels beyond the window on every side, so both triangles cross the clip rectangle.
points_t window_strip(bool crossing) {
    int32_t lo = crossing ? -2 : 0, hi = crossing ? 6 : 4;
    return {{lo, lo, 100}, {hi, lo, 100}, {lo, hi, 100}, {hi, hi, 100}};
}

// True when some pixel no longer holds `background`.
bool drawn(test_host const& host, uint32_t background) {
    for (uint32_t p : host.color_snapshot())
        if (p != background) return true;
    return false;
}

// Every pixel of a width by height host.
template <class F>
void each_pixel(test_host const& host, F f) {
    ZT_Int_Rectangle w = host.window_rectangle();
    for (int32_t y = w.bottom; y <= w.top; ++y)
        for (int32_t x = w.left; x <= w.right; ++x) f(x, y);
}

}  // namespace

// ---- the blend rule and byte 3

TEST(BlendRule, AllChannelsAtOnceEqualTheRuleOfOneChannelForEveryValue) {
    // Every destination, source and alpha byte, in three channels of different values each.
    auto word = [](uint32_t v) { return v | (v ^ 0xA5u) << 8 | (255u - v) << 16 | 0x77000000u; };
    uint64_t wrong = 0;
    for (uint32_t a = 0; a < 256; ++a)
        for (uint32_t d = 0; d < 256; ++d)
            for (uint32_t s = 0; s < 256; ++s) {
                uint32_t const dw = word(d), sw = word(s);
                uint32_t expected = 0;
                for (int shift = 0; shift <= 16; shift += 8)
                    expected |= blend_channel((dw >> shift) & 0xFF, (sw >> shift) & 0xFF, a) << shift;
                wrong += blend_color_bytes(dw, sw, a) != expected;
                // the ends, on which the gouraud pixels rely instead of testing the alpha
                if (a == 0) wrong += blend_color_bytes(dw, sw, a) != (dw & 0x00FFFFFFu);
                if (a == 255) wrong += blend_color_bytes(dw, sw, a) != (sw & 0x00FFFFFFu);
            }
    EXPECT_EQ(wrong, 0u);
    static_assert(blend_color_bytes(0x00FF8000u, 0x000080FFu, 128) == 0x007F8080u);
}

TEST(BlendedStrip, WorkedBlendValuesAndByteThreePerFamily) {
    // Destination bytes d with byte 3 0x5A, source bytes s at alpha a. The strips keep byte 3
    // at every alpha; the partial triangles of the 2DI entries store an opaque colour word
    // whole and leave a transparent one's pixels alone. Gouraud strips of one colour are
    // near-flat and drawn by their colorized strip.
    struct Value {
        uint8_t a, d, s, blended;
    } const values[] = {
        {128, 0, 255, 128}, {128, 255, 0, 127}, {128, 200, 100, 149}, {255, 0x20, 0xE0, 0xE0}, {0, 0x20, 0xE0, 0x20},
        {1, 0, 255, 1},     {254, 255, 0, 1},
    };
    for (auto const& e : entries) {
        for (auto const& v : values) {
            SCOPED_TRACE(testing::Message() << e.name << " alpha " << int(v.a) << " d " << int(v.d) << " s " << int(v.s));
            test_host host(e.which, 4, 4);
            uint32_t const destination = 0x5A000000u | v.d * 0x010101u;
            prepare(host, destination);
            uint32_t const source = uint32_t(v.a) << 24 | v.s * 0x010101u;
            e.blended(host, window_strip(e.clipped), colors_t(4, rgb(source)), true);
            uint32_t expected = 0x5A000000u | v.blended * 0x010101u;
            if (e.clipped && v.a == 255) expected = source;
            if (e.clipped && v.a == 0) expected = destination;
            each_pixel(host, [&](int32_t x, int32_t y) { ASSERT_EQ(host.pixel(x, y), expected) << x << ", " << y; });
        }
    }
}

TEST(BlendedStrip, OpaqueCrossingTrianglesStoreByteThreeWhereTheRunsOfTheStripKeepIt) {
    // Triangles 0 and 1 lie inside the rectangle (a run), triangles 2 and 3 cross its right
    // edge.
    points_t points{{0, 0, 10}, {0, 5, 10}, {4, 0, 10}, {4, 5, 10}, {12, 0, 10}, {12, 5, 10}};
    for (auto const& e : entries) {
        if (!e.clipped) continue;
        SCOPED_TRACE(e.name);
        test_host host(e.which, 12, 6);
        prepare(host, 0x11223344);
        host.clip().clip_rectangle = {0, 7, 0, 5};
        colors_t colors(6, rgb(0xFF102030));
        reset_debug_counters();
        e.blended(host, points, colors, true);
        EXPECT_EQ(debug_counter("strip_run"), 1u);
        EXPECT_EQ(host.pixel(1, 1), 0x11102030u);  // run: byte 3 kept
        EXPECT_EQ(host.pixel(6, 1), 0xFF102030u);  // partial triangle: the colour word whole
        EXPECT_EQ(host.pixel(9, 1), 0x11223344u);  // beyond the rectangle
    }
}

// ---- gouraud alpha

TEST(BlendedStrip, GouraudPixelsMixTheUnblendedColourByTheUnblendedAlpha) {
    // A blended gouraud pixel is the unblended strip's colour at that pixel, mixed into the
    // buffer by the alpha that the unblended strip gives byte 0 when the alphas are put there:
    // the fourth channel follows the same edge, span and short-span rules. Strips tile the
    // window, so every pixel is drawn at most once. Bytes 1 of the three colours of a triangle
    // lie 100 apart, so no triangle is near-flat. Depth entries store the unblended depths
    // whatever the alpha.
    std::mt19937 random(2110);
    int32_t const width = 20, height = 12;
    for (auto const& e : entries) {
        if (e.colorized) continue;
        for (int trial = 0; trial < 30; ++trial) {
            SCOPED_TRACE(testing::Message() << e.name << " trial " << trial);
            int32_t const margin = e.clipped ? 5 : 0;
            auto strips = tiling_strips(random, -margin, -margin, width + 2 * margin,
                                        {0, 1 + int32_t(random() % 4), 6, 8 + int32_t(random() % 3), height + 2 * margin},
                                        3 + int(random() % 8));
            ZT_Int_Rectangle rectangle{int32_t(random() % 5), width - 1 - int32_t(random() % 5), int32_t(random() % 4),
                                       height - 1 - int32_t(random() % 4)};
            test_host blended(e.which, width, height), colour(e.unblended_case, width, height),
                alpha(e.unblended_case, width, height);
            for (test_host* h : {&blended, &colour, &alpha}) {
                prepare(*h, 0);
                if (e.clipped) h->clip().clip_rectangle = rectangle;
            }
            each_pixel(blended, [&](int32_t x, int32_t y) { blended.set_pixel(x, y, uint32_t(random())); });
            auto const before = blended.color_snapshot();
            for (auto& strip : strips) {
                colors_t colors, alphas;
                for (size_t j = 0; j < strip.size(); ++j) {
                    strip[j].z = int32_t(random() % 60000);
                    uint8_t a = trial % 3 == 0 ? uint8_t(j % 2 ? 255 : 0) : uint8_t(random());
                    ZT_RGB32 c = bytes(uint8_t(random()), uint8_t(j % 3 * 100 + random() % 50), uint8_t(random()), a);
                    colors.push_back(c);
                    alphas.push_back(bytes(c.b2, c.b1, a, 0));
                }
                e.blended(blended, strip, colors, false);
                e.unblended(colour, strip, colors, false);
                e.unblended(alpha, strip, alphas, false);
            }
            int covered = 0;
            size_t k = 0;
            auto const out = blended.color_snapshot(), rgb_of = colour.color_snapshot(), alpha_of = alpha.color_snapshot();
            for (size_t i = 0; i < out.size(); ++i, ++k) {
                uint32_t d = before[i], expected = d;
                if (rgb_of[i] >> 24 == 0xFF) {
                    ++covered;
                    uint32_t a = alpha_of[i] & 0xFF, s = rgb_of[i] & 0xFFFFFF;
                    expected = (d & 0xFF000000u) | (a == 255 ? s : a == 0 ? d & 0xFFFFFF : blend_color_bytes(d, s, a));
                }
                ASSERT_EQ(out[i], expected) << "pixel " << i;
            }
            EXPECT_GT(covered, 0);
            if (e.depth) {
                EXPECT_EQ(blended.depth_snapshot(), colour.depth_snapshot());
            }
        }
    }
}

TEST(BlendedStrip, NearFlatGouraudTrianglesIgnoreAlphaAndComparePairsByFamily) {
    // One triangle. Equal colours with alphas 255, 0, 0: every family draws the first colour
    // opaque. Colours 3 apart in turn (first and third 6 apart): flat where the family compares
    // pairs along the strip (depth strips, partial triangles), interpolated where it compares
    // against the first colour (the strips without depth).
    struct Case {
        colors_t colors;
        bool pairs_along_the_strip;
    } const cases[] = {
        {{bytes(10, 20, 30, 255), bytes(10, 20, 30, 0), bytes(10, 20, 30, 0)}, false},
        {{bytes(10, 20, 30, 255), bytes(13, 23, 33, 255), bytes(16, 26, 36, 255)}, true},
    };
    for (auto const& e : entries) {
        if (e.colorized) continue;
        for (auto const& c : cases) {
            SCOPED_TRACE(testing::Message() << e.name << " pairs " << c.pairs_along_the_strip);
            test_host host(e.which, 4, 4);
            prepare(host, 0x33000000);
            points_t triangle = window_strip(e.clipped);
            triangle.pop_back();
            e.blended(host, triangle, c.colors, false);
            bool const flat = !c.pairs_along_the_strip || e.depth || e.clipped;
            int covered = 0, first_colour = 0;
            each_pixel(host, [&](int32_t x, int32_t y) {
                uint32_t p = host.pixel(x, y);
                if (p == 0x33000000u) return;
                ++covered;
                if ((p & 0xFFFFFF) == 0x0A141Eu) ++first_colour;
            });
            EXPECT_GT(covered, 3);
            if (flat) {
                EXPECT_EQ(first_colour, covered);
            } else {
                EXPECT_LT(first_colour, covered);
            }
        }
    }
}

// ---- depth

TEST(BlendedDepthStrip, TransparentPixelsStoreDepthFailingPixelsWriteNothingAndEqualDepthsBlendAgain) {
    // Gouraud colours 100 apart in byte 1 are interpolated, not near-flat.
    auto apart = [](uint8_t a) {
        return colors_t{bytes(200, 0, 9, a), bytes(20, 100, 90, a), bytes(120, 200, 40, a), bytes(60, 0, 250, a)};
    };
    for (auto const& e : entries) {
        if (!e.depth) continue;
        SCOPED_TRACE(e.name);
        // Alpha 0 near, then opaque farther: the colour stays, the depth is the near one.
        test_host host(e.which, 4, 4);
        prepare(host, 0x44000000);
        points_t near = window_strip(e.clipped), far = near;
        for (auto& p : far) p.z = 200;
        e.blended(host, near, apart(0), false);
        each_pixel(host, [&](int32_t x, int32_t y) {
            ASSERT_EQ(host.pixel(x, y), 0x44000000u);
            ASSERT_EQ(host.depth(x, y), 100);
        });
        e.blended(host, far, apart(255), false);
        each_pixel(host, [&](int32_t x, int32_t y) {
            ASSERT_EQ(host.pixel(x, y), 0x44000000u);
            ASSERT_EQ(host.depth(x, y), 100);
        });
        // The same triangle twice at alpha 128: 0 -> 128 -> (128 * 127 + 255 * 128) / 255 = 191.
        e.blended(host, near, colors_t(4, rgb(0x80FFFFFF)), true);
        e.blended(host, near, colors_t(4, rgb(0x80FFFFFF)), true);
        each_pixel(host, [&](int32_t x, int32_t y) { ASSERT_EQ(host.pixel(x, y), 0x44BFBFBFu); });
    }
}

TEST(BlendedDepthStrip, HiddenSurfaceOffDrawsTheBlendedTwinAndLeavesDepthAlone) {
    std::mt19937 random(2112);
    for (size_t i = 0; i < entries.size(); ++i) {
        auto const& e = entries[i];
        if (!e.depth) continue;
        auto const& twin = entries[i - 2];  // the same kind without depth
        ASSERT_FALSE(twin.depth);
        SCOPED_TRACE(e.name);
        points_t points;
        colors_t colors;
        for (int j = 0; j < 7; ++j) {
            int32_t m = e.clipped ? 6 : 0;
            points.push_back({int32_t(random() % (12 + 2 * m)) - m, int32_t(random() % (10 + 2 * m)) - m, 5});
            colors.push_back(rgb(uint32_t(random())));
        }
        test_host with(e.which, 12, 10), without(twin.which, 12, 10);
        prepare(with, 0x12345678);
        prepare(without, 0x12345678);
        with.fill_depths(3);  // nearer than every point: a depth test would draw nothing
        with.clip().hidden_surface = 0;
        e.blended(with, points, colors, false);
        twin.blended(without, points, colors, false);
        EXPECT_EQ(with.color_snapshot(), without.color_snapshot());
        EXPECT_TRUE(drawn(with, 0x12345678));
        for (uint16_t d : with.depth_snapshot()) ASSERT_EQ(d, 3);
    }
}

// ---- patterns

TEST(BlendedStrip, ContrastPixelsAreStoredWholeAndTransparentSetBitsWriteNothing) {
    // Pattern bits 0b01010101 on every row: columns 0 and 2 set, 1 and 3 clear. The face colour
    // has alpha 0, so clear bits leave the pixel; set bits store the contrast word whole (and
    // its depth) when opaque, nothing (not even depth) otherwise.
    for (auto const& e : entries) {
        for (bool opaque : {true, false}) {
            SCOPED_TRACE(testing::Message() << e.name << " opaque " << opaque);
            test_host host(e.which, 4, 4);
            prepare(host, 0x66000000);
            set_user_pattern(host, {0x55}, 8, 1, 1);
            host.face().pattern = 74;
            host.mode().pattern_flags = opaque ? ZT_PATTERN_OPAQUE : 0;
            host.color().contrast_color = rgb(0x7F00FF7F);
            e.blended(host, window_strip(e.clipped), colors_t(4, rgb(0x00FFFFFF)), true);
            each_pixel(host, [&](int32_t x, int32_t y) {
                bool set = x % 2 == 0;
                ASSERT_EQ(host.pixel(x, y), set && opaque ? 0x7F00FF7Fu : 0x66000000u) << x << ", " << y;
                if (e.depth) {
                    ASSERT_EQ(host.depth(x, y), opaque || !set ? 100 : 0xFFFF) << x << ", " << y;
                }
            });
        }
    }
}

// ---- clipped against whole

TEST(BlendedClippedStrip, EqualsTheWholeStripInsideTheClipRectangleAndLeavesTheRestAlone) {
    // The reference draws the strip triangle by triangle with the blended DCI strip: inside
    // triangles with the entry's own fill, crossing ones by the general span rule (a solid face
    // through an all-clear bitmap), as the partial triangles take it at every width. Alphas
    // stay below 255, where partial triangles and strips treat byte 3 alike.
    std::mt19937 random(2111);
    int32_t const width = 24, height = 16, margin = 8;
    uint32_t const background = 0x01010101;
    clipped_frame const frame{width, height, background, read_pixel, random_blend_color};
    for (size_t i = 0; i < entries.size(); ++i) {
        auto const& e = entries[i];
        if (!e.clipped) continue;
        auto const& whole = entries[i - 4];  // the DCI strip of the same family
        for (int fill = 0; fill < 2; ++fill) {
            for (int trial = 0; trial < 60; ++trial) {
                SCOPED_TRACE(testing::Message() << e.name << " fill " << fill << " trial " << trial);
                points_t points;
                colors_t colors;
                random_strip(frame, random, points, colors, margin);
                bool single = e.colorized && trial % 4 == 0;
                ZT_Int_Rectangle rectangle = random_rectangle(random);
                test_host clipped(e.which, width, height),
                    reference(e.which, width + 2 * margin, height + 2 * margin, {-margin, -margin});
                prepare(clipped, background);
                prepare(reference, background);
                reference.mode().pattern_origin_x = margin;
                reference.mode().pattern_origin_y = margin;
                auto apply = [&](test_host& h, bool general) {
                    h.color().contrast_color = rgb(0x7F00FF7F);
                    h.face().pattern = 64;
                    h.mode().pattern_flags = 0;
                    if (fill == 1) {
                        h.face().pattern = 21;
                        h.mode().pattern_flags = ZT_PATTERN_OPAQUE;
                    } else if (general) {
                        set_user_pattern(h, {0x00}, 8, 1, 1);
                        h.face().pattern = 74;
                    }
                };
                apply(clipped, false);
                clipped.clip().clip_rectangle = rectangle;
                e.blended(clipped, points, colors, single);

                for_each_strip_triangle(points, colors, single, rectangle,
                                        [&](points_t const& triangle, colors_t const& color, bool run) {
                                            apply(reference, !run);
                                            whole.blended(reference, triangle, color, true);
                                        });
                expect_inside_equal_outside_untouched(frame, clipped, reference, rectangle);
            }
        }
    }
}

// ---- routing

TEST(BlendedStripRouting, UndrawablePatternsGoToTheHostWithTheirArgumentsUnchanged) {
    points_t points{{0, 0, 0}, {40, 0, 0}, {0, 40, 0}, {9, 9, 0}};
    colors_t colors(4, rgb(0x80112233));
    struct Routed {
        blended_entry const* entry;
        char const* routine;
    };
    for (auto const& e : entries) {
        SCOPED_TRACE(e.name);
        test_host host(e.which, 8, 8);
        prepare(host, 0);
        host.face().pattern = 75;
        host.clip().hidden_surface = 0;  // the pattern test comes first
        zorvav_clear_journal();
        e.blended(host, points, colors, e.colorized);
        auto journal = zorvav_journal();
        ASSERT_EQ(journal.size(), 1u);
        std::string kind = std::string(e.clipped ? "2DI" : "DCI") + (e.colorized ? "_Colorized" : "_Gouraud");
        EXPECT_EQ(journal[0].action, "ZD_Standard_Draw_" + kind + "_Polytriangle");
        EXPECT_EQ(journal[0].points, points.data());
        EXPECT_EQ(journal[0].colors, colors.data());
        EXPECT_EQ(journal[0].count, 4);
        EXPECT_EQ(journal[0].single, e.colorized);
        EXPECT_FALSE(drawn(host, 0));
    }
}

TEST(BlendedStripRouting, AComplexClipRegionIsNotConsulted) {
    // A region far outside the window would mask every pixel; blended strips draw through the
    // clip rectangle alone and never look the region up.
    for (auto const& e : entries) {
        SCOPED_TRACE(e.name);
        test_host host(e.which, 4, 4);
        clip_to_region(host, {{100, 100, 110, 110}});
        prepare(host, 0);
        reset_debug_counters();
        e.blended(host, window_strip(e.clipped), colors_t(4, rgb(0xFF405060)), true);
        EXPECT_EQ(debug_counter("mask_twin"), 0u);
        EXPECT_EQ(host.renderer->mask_cache->head, nullptr);
        each_pixel(host, [&](int32_t x, int32_t y) { ASSERT_EQ(host.pixel(x, y) & 0xFFFFFF, 0x405060u); });
    }
}

TEST(Blended2dEntries, RoundIntoTheirBlended2diRoutinesAndHandAClearFlagToTheTwin) {
    std::vector<ZT_Point> floats{{-2.5f, -1.5f, 99.6f}, {6.4f, -2, 99.6f}, {-2, 6.5f, 99.6f}, {6.5f, 6.5f, 99.6f}};
    points_t ints{{-2, -1, 100}, {6, -2, 100}, {-2, 7, 100}, {7, 7, 100}};
    colors_t colors{rgb(0x80102030), rgb(0x80A0B0C0), rgb(0x80FF0000), rgb(0x8000FF00)};
    using float_call = std::function<void(test_host&)>;
    struct Case {
        char const* name;
        action_case which;
        float_call twod;
        strip_call twodi;
    } const cases[] = {
        {"colorized", A_BLEND,
         [&](test_host& h) { draw_2d_colorized_polytriangle_direct_blend(h.renderer, h.rendition, 4, floats.data(), colors.data(), false); },
         KVRV_COLORIZED(draw_2di_colorized_polytriangle_direct_blend)},
        {"gouraud", A_BLEND,
         [&](test_host& h) { draw_2d_gouraud_polytriangle_direct_blend(h.renderer, h.rendition, 4, floats.data(), colors.data()); },
         KVRV_GOURAUD(draw_2di_gouraud_polytriangle_direct_blend)},
        {"colorized depth", C_BLEND,
         [&](test_host& h) { draw_2d_colorized_polytriangle_direct_depth_blend(h.renderer, h.rendition, 4, floats.data(), colors.data(), false); },
         KVRV_COLORIZED(draw_2di_colorized_polytriangle_direct_depth_blend)},
        {"gouraud depth", C_BLEND,
         [&](test_host& h) { draw_2d_gouraud_polytriangle_direct_depth_blend(h.renderer, h.rendition, 4, floats.data(), colors.data()); },
         KVRV_GOURAUD(draw_2di_gouraud_polytriangle_direct_depth_blend)},
    };
    for (auto const& c : cases) {
        for (bool hidden_surface : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.name << " hidden surface " << hidden_surface);
            test_host from_floats(c.which, 6, 6), from_ints(c.which, 6, 6);
            for (test_host* h : {&from_floats, &from_ints}) {
                prepare(*h, 0x22446688);
                h->clip().hidden_surface = hidden_surface;
            }
            c.twod(from_floats);
            c.twodi(from_ints, ints, colors, false);
            EXPECT_EQ(from_floats.color_snapshot(), from_ints.color_snapshot());
            EXPECT_TRUE(drawn(from_floats, 0x22446688));
            if (c.which == C_BLEND) {
                EXPECT_EQ(from_floats.depth_snapshot(), from_ints.depth_snapshot());
                if (!hidden_surface) {
                    for (uint16_t d : from_floats.depth_snapshot()) ASSERT_EQ(d, 0xFFFF);
                }
            }
            // An undrawable pattern hands the float points over untouched.
            from_floats.face().pattern = 75;
            zorvav_clear_journal();
            c.twod(from_floats);
            auto journal = zorvav_journal();
            ASSERT_EQ(journal.size(), 1u);
            EXPECT_EQ(journal[0].action.substr(0, 20), "ZD_Standard_Draw_2D_");
            EXPECT_EQ(journal[0].points, floats.data());
        }
    }
}

// ---- safety

TEST(BlendedStripSafety, HostilePointsNeverWriteOutsideTheBuffers) {
    // The buffers abut inaccessible pages: an overrun faults.
    std::mt19937 random(2113);
    int32_t const far[] = {-2000000000, -40000, -16381, -1, 0, 3, 16381, 40000, 2000000000};
    for (auto const& e : entries) {
        if (!e.clipped) continue;
        SCOPED_TRACE(e.name);
        test_host host(e.which, 9, 7, {2, 3});
        prepare(host, 0);
        for (int trial = 0; trial < 200; ++trial) {
            points_t points;
            colors_t colors;
            for (int j = 0; j < 5; ++j) {
                points.push_back({far[random() % 9] + int32_t(random() % 5), far[random() % 9] + int32_t(random() % 5),
                                  int32_t(random())});
                colors.push_back(rgb(uint32_t(random())));
            }
            host.face().pattern = trial % 3 ? 64 : 21;
            e.blended(host, points, colors, false);
        }
        EXPECT_TRUE(drawn(host, 0));  // some hostile triangles cover the window
    }
}
