// Mapped 2DI strips and their partial triangles: the walk of a crossing strip, clipped output
// against whole output, the partial-triangle colour rules, the clip-mask twins, routing of the
// 2DI and 2D entries, and safety on hostile points and rectangles.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <random>
#include <string>

#include "raster/color_cube.h"
#include "raster/debug_counters.h"
#include "support/clip_regions.h"
#include "support/clipped_helpers.h"
#include "support/dither_thresholds.h"
#include "support/mapped_helpers.h"
#include "support/triangle_helpers.h"
#include "triangles_mapped/clipped_mapped.h"
#include "triangles_mapped/triangles_mapped.h"

namespace {

constexpr int32_t width = 24, height = 16;
constexpr uint8_t background = 3;
constexpr uint8_t face_index = 77, contrast_index = 201;

uint32_t read_index(test_host const& host, int32_t x, int32_t y) { return host.index(x, y); }
ZT_RGB32 random_bytes(std::mt19937& random) { return bytes(uint8_t(random()), uint8_t(random()), uint8_t(random())); }
clipped_frame const frame{width, height, background, read_index, random_bytes};

using partial_call = void (*)(ZT_Renderer_Data*, ZT_Rendition const&, partial_triangle_request const&, ZT_Int_XY);

enum class kind { flat, colorized, gouraud };

// A 2DI entry with the DCI strip of its family, its clip-mask twin, and the partial rasterizers
// of its crossing triangles: [solid, patterned] for its own colour rule and, for gouraud, the
// one-colour pair of its near-flat triangles.
struct clipped_family {
    char const* name;
    bool depth;
    kind k;
    strip_call clipped, whole, masked;
    partial_call partial[2];
    partial_call one_color[2];
};

std::vector<clipped_family> const clipped_families{
    {"flat", false, kind::flat, KVRV_FLAT(draw_2di_polytriangle_mapped), KVRV_FLAT(draw_dci_polytriangle_mapped),
     KVRV_FLAT(draw_2di_polytriangle_mapped_masked),
     {fill_clipped_flat_triangle_mapped, fill_clipped_patterned_flat_triangle_mapped}, {}},
    {"colorized", false, kind::colorized, KVRV_COLORIZED(draw_2di_colorized_polytriangle_mapped),
     KVRV_COLORIZED(draw_dci_colorized_polytriangle_mapped), KVRV_COLORIZED(draw_2di_colorized_polytriangle_mapped_masked),
     {fill_clipped_colorized_triangle_mapped, fill_clipped_patterned_colorized_triangle_mapped}, {}},
    {"gouraud", false, kind::gouraud, KVRV_GOURAUD(draw_2di_gouraud_polytriangle_mapped),
     KVRV_GOURAUD(draw_dci_gouraud_polytriangle_mapped), KVRV_GOURAUD(draw_2di_gouraud_polytriangle_mapped_masked),
     {fill_clipped_gouraud_triangle_mapped, fill_clipped_patterned_gouraud_triangle_mapped},
     {fill_clipped_colorized_triangle_mapped, fill_clipped_patterned_colorized_triangle_mapped}},
    {"flat depth", true, kind::flat, KVRV_FLAT(draw_2di_polytriangle_mapped_depth),
     KVRV_FLAT(draw_dci_polytriangle_mapped_depth), KVRV_FLAT(draw_2di_polytriangle_mapped_depth_masked),
     {fill_clipped_flat_triangle_mapped_depth, fill_clipped_patterned_flat_triangle_mapped_depth}, {}},
    {"colorized depth", true, kind::colorized, KVRV_COLORIZED(draw_2di_colorized_polytriangle_mapped_depth),
     KVRV_COLORIZED(draw_dci_colorized_polytriangle_mapped_depth),
     KVRV_COLORIZED(draw_2di_colorized_polytriangle_mapped_depth_masked),
     {fill_clipped_colorized_triangle_mapped_depth, fill_clipped_patterned_colorized_triangle_mapped_depth}, {}},
    {"gouraud depth", true, kind::gouraud, KVRV_GOURAUD(draw_2di_gouraud_polytriangle_mapped_depth),
     KVRV_GOURAUD(draw_dci_gouraud_polytriangle_mapped_depth),
     KVRV_GOURAUD(draw_2di_gouraud_polytriangle_mapped_depth_masked),
     {fill_clipped_gouraud_triangle_mapped_depth, fill_clipped_patterned_gouraud_triangle_mapped_depth},
     {fill_clipped_colorized_triangle_mapped_depth, fill_clipped_patterned_colorized_triangle_mapped_depth}},
};

void prepare(test_host& host) {
    host.clip().hidden_surface = 1;
    if (host.renderer->depth_image) host.fill_depths(0xFFFF);
    host.fill_indices(background);
    host.color().color_index = face_index;
    host.color().contrast_index = contrast_index;
}

// A mapped host of case B or D with a cube of 5 levels per channel from index 16.
struct clipped_host : mapped_host {
    clipped_host(bool depth, int32_t w = width, int32_t h = height, ZT_Int_XY origin = {0, 0})
        : mapped_host(depth, w, h, {5, 5, 5}, 16, origin) {
        prepare(*this);
    }
};

// The pixels of every row that hold anything but the background, lowest device y first.
std::string drawn_rows(test_host const& host) {
    ZT_Int_Rectangle w = host.window_rectangle();
    std::string s;
    for (int32_t y = w.bottom; y <= w.top; ++y) {
        for (int32_t x = w.left; x <= w.right; ++x) s += host.index(x, y) == background ? '.' : 'X';
        s += '\n';
    }
    return s;
}

void apply_fill(test_host& host, fill_case fill) {
    switch (fill) {
    case fill_case::solid:
        host.face().pattern = 64;
        host.mode().pattern_flags = 0;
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

// One crossing triangle through a partial rasterizer of the family, with the host's clip
// rectangle and the face fill the front end would give it.
void fill_partial(test_host& host, partial_call const (&pair)[2], points_t const& points, colors_t const& colors) {
    face_pattern pattern;
    face_fill const fill = choose_face_fill(host.rendition, pattern);
    if (fill == face_fill::nothing) return;
    partial_triangle_request request{points.data(), colors.data(), fill == face_fill::patterned ? &pattern : nullptr};
    pair[fill == face_fill::patterned ? 1 : 0](host.renderer, host.rendition, request,
                                              {host.renderer->origin_x, host.renderer->origin_y});
}

}  // namespace

// ---- the walk

TEST(MappedClippedStrip, RunsGoToTheDciStripAndCrossingTrianglesAreDrawnAlone) {
    // Eight points, point 4 alone beyond the right edge: a run of triangles 0 and 1 (points 0
    // to 3), triangles 2, 3 and 4 alone, a run of triangle 5 (points 5 to 7). Every triangle has
    // its own colour, so a colour pointer that does not move per triangle shows in the picture.
    points_t points{{1, 1, 0}, {1, 7, 0}, {4, 1, 0}, {4, 7, 0}, {14, 4, 0}, {7, 1, 0}, {7, 7, 0}, {9, 2, 0}};
    colors_t colors;
    for (int i = 0; i < 8; ++i) colors.push_back(bytes(uint8_t(30 * i), uint8_t(250 - 30 * i), uint8_t(60 + 20 * i)));
    ZT_Int_Rectangle const rectangle{0, 10, 0, 8};
    for (auto const& f : clipped_families) {
        for (bool single : {false, true}) {
            if (single && f.k != kind::colorized) continue;
            SCOPED_TRACE(testing::Message() << f.name << (single ? " single" : ""));
            clipped_host clipped(f.depth), reference(f.depth);
            clipped.clip().clip_rectangle = rectangle;
            reset_debug_counters();
            f.clipped(clipped, points, colors, single);
            EXPECT_EQ(debug_counter("strip_run"), 2u);
            EXPECT_EQ(debug_counter("strip_partial"), 3u);
            EXPECT_EQ(debug_counter("strip_skip"), 0u);
            // The reference: the runs through the DCI strip, the crossing triangles through the
            // partial rasterizer with the whole window as their rectangle.
            f.whole(reference, {points.begin(), points.begin() + 4}, colors, single);
            for (int i = 2; i <= 4; ++i) {
                points_t triangle(points.begin() + i, points.begin() + i + 3);
                colors_t color(colors.begin() + (single ? 0 : i), colors.begin() + (single ? 0 : i) + 3);
                fill_partial(reference, f.partial, triangle, color);
            }
            f.whole(reference, {points.begin() + 5, points.end()},
                    colors_t(colors.begin() + (single ? 0 : 5), colors.end()), single);
            expect_inside_equal_outside_untouched(frame, clipped, reference, rectangle);
            EXPECT_NE(clipped.index(5, 3), background);
        }
    }
}

// ---- clipped against whole

TEST(MappedClippedStrip, EqualsItsTrianglesDrawnUncutInsideTheClipRectangleAndLeavesTheRestAlone) {
    // The reference draws the strip triangle by triangle in a host of the same size (so the
    // rows' byte addresses, and with them the dither columns, are the same): triangles inside
    // the rectangle through the DCI strip, the others through the partial rasterizer with the
    // whole window as its rectangle.
    std::mt19937 random(3123);
    int32_t const margin = 8;
    for (auto const& f : clipped_families) {
        for (fill_case fill : {fill_case::solid, fill_case::opaque, fill_case::transparent}) {
            for (int trial = 0; trial < 60; ++trial) {
                SCOPED_TRACE(testing::Message() << f.name << " fill " << int(fill) << " trial " << trial);
                points_t points;
                colors_t colors;
                random_strip(frame, random, points, colors, margin);
                bool single = f.k == kind::colorized && trial % 4 == 0;
                ZT_Int_Rectangle rectangle = random_rectangle(random);
                clipped_host clipped(f.depth), reference(f.depth);
                apply_fill(clipped, fill);
                apply_fill(reference, fill);
                clipped.clip().clip_rectangle = rectangle;
                f.clipped(clipped, points, colors, single);

                for_each_strip_triangle(points, colors, single, rectangle,
                                        [&](points_t const& triangle, colors_t const& color, bool run) {
                                            if (run) {
                                                f.whole(reference, triangle, color, true);
                                            } else if (f.k == kind::gouraud && colors_close(color[0], color[1]) &&
                                                       colors_close(color[1], color[2])) {
                                                fill_partial(reference, f.one_color, triangle, color);
                                            } else {
                                                fill_partial(reference, f.partial, triangle, color);
                                            }
                                        });
                expect_inside_equal_outside_untouched(frame, clipped, reference, rectangle);
            }
        }
    }
}

// ---- partial triangles

namespace {

struct partial_rasterizer {
    char const* name;
    bool depth, masked;
    kind k;
    bool patterned;
    partial_call fill;
};

std::vector<partial_rasterizer> const partial_rasterizers{
    {"colorized", false, false, kind::colorized, false, fill_clipped_colorized_triangle_mapped},
    {"patterned colorized", false, false, kind::colorized, true, fill_clipped_patterned_colorized_triangle_mapped},
    {"gouraud", false, false, kind::gouraud, false, fill_clipped_gouraud_triangle_mapped},
    {"patterned gouraud", false, false, kind::gouraud, true, fill_clipped_patterned_gouraud_triangle_mapped},
    {"flat", false, false, kind::flat, false, fill_clipped_flat_triangle_mapped},
    {"patterned flat", false, false, kind::flat, true, fill_clipped_patterned_flat_triangle_mapped},
    {"colorized depth", true, false, kind::colorized, false, fill_clipped_colorized_triangle_mapped_depth},
    {"patterned colorized depth", true, false, kind::colorized, true,
     fill_clipped_patterned_colorized_triangle_mapped_depth},
    {"gouraud depth", true, false, kind::gouraud, false, fill_clipped_gouraud_triangle_mapped_depth},
    {"patterned gouraud depth", true, false, kind::gouraud, true, fill_clipped_patterned_gouraud_triangle_mapped_depth},
    {"flat depth", true, false, kind::flat, false, fill_clipped_flat_triangle_mapped_depth},
    {"patterned flat depth", true, false, kind::flat, true, fill_clipped_patterned_flat_triangle_mapped_depth},
    {"colorized masked", false, true, kind::colorized, false, fill_clipped_colorized_triangle_mapped_masked},
    {"patterned colorized masked", false, true, kind::colorized, true,
     fill_clipped_patterned_colorized_triangle_mapped_masked},
    {"gouraud masked", false, true, kind::gouraud, false, fill_clipped_gouraud_triangle_mapped_masked},
    {"patterned gouraud masked", false, true, kind::gouraud, true, fill_clipped_patterned_gouraud_triangle_mapped_masked},
    {"flat masked", false, true, kind::flat, false, fill_clipped_flat_triangle_mapped_masked},
    {"patterned flat masked", false, true, kind::flat, true, fill_clipped_patterned_flat_triangle_mapped_masked},
    {"colorized depth masked", true, true, kind::colorized, false, fill_clipped_colorized_triangle_mapped_depth_masked},
    {"patterned colorized depth masked", true, true, kind::colorized, true,
     fill_clipped_patterned_colorized_triangle_mapped_depth_masked},
    {"gouraud depth masked", true, true, kind::gouraud, false, fill_clipped_gouraud_triangle_mapped_depth_masked},
    {"patterned gouraud depth masked", true, true, kind::gouraud, true,
     fill_clipped_patterned_gouraud_triangle_mapped_depth_masked},
    {"flat depth masked", true, true, kind::flat, false, fill_clipped_flat_triangle_mapped_depth_masked},
    {"patterned flat depth masked", true, true, kind::flat, true, fill_clipped_patterned_flat_triangle_mapped_depth_masked},
};

// A host for one partial rasterizer: masked ones draw through `region` (by default one that
// keeps every pixel), looked up so that the mask cache's head holds its mask.
void prepare_partial(test_host& host, partial_rasterizer const& p,
                     std::vector<region_rectangle> const& region = {{0, 0, float(width), float(height)}}) {
    if (p.masked) {
        clip_to_region(host, region);
        masked_out(host, 0, 0);
    }
    prepare(host);
    host.face().pattern = 21;
    host.mode().pattern_flags = ZT_PATTERN_OPAQUE;
}

void fill_one(test_host& host, partial_rasterizer const& p, points_t const& points, colors_t const& colors) {
    face_pattern pattern;
    choose_face_fill(host.rendition, pattern);
    partial_triangle_request request{points.data(), colors.data(), p.patterned ? &pattern : nullptr};
    p.fill(host.renderer, host.rendition, request, {host.renderer->origin_x, host.renderer->origin_y});
}

}  // namespace

TEST(MappedPartialTriangle, CutTrianglesGiveEachPixelItsUncutValue) {
    // Every partial rasterizer, drawn once with the whole window as its rectangle and once with
    // a smaller one: the same indices and depths inside the smaller one, nothing outside it.
    // Some triangles reach beyond the limit rectangle, whose cut both draws share.
    std::mt19937 random(3121);
    for (auto const& p : partial_rasterizers) {
        for (int trial = 0; trial < 60; ++trial) {
            SCOPED_TRACE(testing::Message() << p.name << " trial " << trial);
            points_t points;
            colors_t colors;
            random_strip(frame, random, points, colors, 10, 3);
            if (trial % 10 == 0) points[size_t(trial / 10 % 3)].x = trial % 20 ? 30000 : -25000;
            ZT_Int_Rectangle rectangle = random_rectangle(random);
            clipped_host cut(p.depth), uncut(p.depth);
            prepare_partial(cut, p);
            prepare_partial(uncut, p);
            cut.clip().clip_rectangle = rectangle;
            fill_one(cut, p, points, colors);
            fill_one(uncut, p, points, colors);
            expect_inside_equal_outside_untouched(frame, cut, uncut, rectangle);
        }
    }
}

TEST(MappedPartialTriangle, OneColourTrianglesMapEachChannelWithAHalfLevelOfRounding) {
    // Cube of 5 levels (scale 4) from 16, multipliers 25, 5, 1. Byte 2 = 100: c * S = 400, level
    // 1 and fraction 144/256; v = 400 * 256 + 128 goes up a level where the threshold d is at
    // least 65536 - 144 * 256 - 128 = 28544. Bytes 1 and 0 are 0 and 64 (level 0 and level 1,
    // no fraction). One row of the worked triangle, with the dither thresholds of its pixels:
    // the host's own, and every cell at either side of 28544, which only the + 128 tells apart.
    for (int32_t every : {-1, 28543, 28544}) {
        std::optional<scoped_dither_thresholds> chosen;
        if (every >= 0) chosen.emplace(uint16_t(every));
        for (auto const& p : partial_rasterizers) {
            if (p.k != kind::colorized || p.patterned) continue;
            SCOPED_TRACE(testing::Message() << p.name << " thresholds " << every);
            clipped_host host(p.depth, 8, 8);
            prepare_partial(host, p);
            points_t points{{0, 0, 0}, {8, 0, 0}, {0, 8, 0}};
            fill_one(host, p, points, {bytes(100, 0, 64)});
            for (int32_t x = 0; x < 7; ++x) {
                uint8_t const* pixel = host.renderer->color_image->rows_up[1] + x;
                uint16_t d = dither_threshold(1, pixel);
                int level2 = d >= 28544 ? 2 : 1;
                EXPECT_EQ(host.index(x, 1), 16 + level2 * 25 + 1) << x << " threshold " << d;
            }
        }
    }
}

TEST(MappedPartialTriangle, UncutOneColourAndFlatTrianglesMatchTheDciStrip) {
    // The per-channel rule of the partial triangles and the cube candidates of the strips agree
    // wherever the threshold plus the fraction does not fall within 128 below a carry, which
    // this host's thresholds (512 modulo 1024) and the cube's fractions (multiples of 256) never
    // do: triangles inside the window match their strips pixel for pixel. Depths match where
    // both take the general span rule (a patterned face; the solid strips take spans of one and
    // two pixels from the edges).
    std::mt19937 random(3122);
    for (auto const& f : clipped_families) {
        if (f.k == kind::gouraud) continue;
        for (fill_case fill : {fill_case::solid, fill_case::opaque, fill_case::transparent}) {
            for (int trial = 0; trial < 30; ++trial) {
                SCOPED_TRACE(testing::Message() << f.name << " fill " << int(fill) << " trial " << trial);
                points_t points;
                colors_t colors;
                random_strip(frame, random, points, colors, 0, 3);
                for (auto& p : points) p = {std::min(p.x, width - 1), std::min(p.y, height - 1), p.z};
                clipped_host partial(f.depth), strip(f.depth);
                apply_fill(partial, fill);
                apply_fill(strip, fill);
                fill_partial(partial, f.partial, points, colors);
                f.whole(strip, points, colors, true);
                EXPECT_EQ(partial.color_snapshot(), strip.color_snapshot());
                if (f.depth && fill != fill_case::solid) {
                    EXPECT_EQ(partial.depth_snapshot(), strip.depth_snapshot());
                }
            }
        }
    }
}

TEST(MappedPartialTriangle, UncutPatternedGouraudTrianglesWithDepthMatchTheDciStrip) {
    // Both shift each pixel's 16.16 channel accumulator and take every span of a patterned face
    // by the general rule, so the partial triangle and the strip give the same indices and
    // depths.
    std::mt19937 random(3124);
    clipped_family const& f = clipped_families[5];
    for (fill_case fill : {fill_case::opaque, fill_case::transparent}) {
        for (int trial = 0; trial < 40; ++trial) {
            SCOPED_TRACE(testing::Message() << "fill " << int(fill) << " trial " << trial);
            points_t points;
            colors_t colors;
            random_strip(frame, random, points, colors, 0, 3);
            for (auto& p : points) p = {std::min(p.x, width - 1), std::min(p.y, height - 1), p.z};
            if (colors_close(colors[0], colors[1]) && colors_close(colors[0], colors[2])) continue;
            clipped_host partial(true), strip(true);
            apply_fill(partial, fill);
            apply_fill(strip, fill);
            fill_partial(partial, f.partial, points, colors);
            f.whole(strip, points, colors, false);
            EXPECT_EQ(partial.color_snapshot(), strip.color_snapshot());
            EXPECT_EQ(partial.depth_snapshot(), strip.depth_snapshot());
        }
    }
}

TEST(MappedPartialTriangle, SpansOfTwoPixelsTakeTheirSecondDepthFromTheSpanStepper) {
    // Row 0 of the flat-topped triangle is the span [0, 2) from the depth of (0, 0) to that of
    // (2, 0): the second pixel has zl + floor((zr - zl + 1) / 2), in the solid members too.
    struct Case {
        int32_t zr;
        uint16_t second;
    } const cases[] = {{12, 11}, {13, 12}};
    for (auto const& p : partial_rasterizers) {
        if (!p.depth) continue;
        for (auto const& c : cases) {
            SCOPED_TRACE(testing::Message() << p.name << " " << c.zr);
            clipped_host host(true, 8, 8);
            prepare_partial(host, p, {{0, 0, 8, 8}});
            if (!p.patterned) {
                host.face().pattern = 64;
                host.mode().pattern_flags = 0;
            }
            colors_t const colors{bytes(10, 200, 30), bytes(200, 10, 30), bytes(30, 10, 200)};
            fill_one(host, p, {{0, 0, 10}, {2, 0, c.zr}, {0, 1, 10}}, colors);
            EXPECT_EQ(host.depth(0, 0), 10);
            EXPECT_EQ(host.depth(1, 0), c.second);
            EXPECT_EQ(host.depth(2, 0), 0xFFFF);
        }
    }
}

TEST(MappedPartialTriangle, GouraudSpansShiftEachPixelsAccumulatorWithAndWithoutDepth) {
    // Row y of the flat-topped triangle (0, y), (n, y), (0, y + 1) is one span of n pixels whose
    // byte-2 channel runs from 0 to 4 * c (the cube's scale 4); bytes 1 and 0 stay at level 0.
    // Pixel k has the 16.16 accumulator a = 0x8000 + k * step and its level is the bit 16 of
    // (a >> 8) + d. Shifting the span's start and step once instead loses the step's low byte
    // at every pixel; y, n and c are chosen so that this would change a level on that row.
    for (auto const& p : partial_rasterizers) {
        if (p.k != kind::gouraud || p.patterned) continue;
        SCOPED_TRACE(p.name);
        clipped_host host(p.depth, 24, 8);
        prepare_partial(host, p, {{0, 0, 24, 8}});
        host.face().pattern = 64;
        host.mode().pattern_flags = 0;
        auto level = [&](int32_t y, int32_t n, int32_t c, int32_t k, bool per_pixel) {
            uint32_t const start = 0x8000, step = uint32_t((4 * c) << 16) / uint32_t(n);
            uint32_t v = per_pixel ? (start + uint32_t(k) * step) >> 8 : (start >> 8) + uint32_t(k) * (step >> 8);
            uint16_t d = dither_threshold(y, host.renderer->color_image->rows_up[y] + k);
            return int((v + d) >> 16);
        };
        int32_t y = 0, n = 0, c = 0;
        for (int32_t r = 0; r < 7 && !n; ++r)
            for (int32_t m = 23; m > 2 && !n; --m)
                for (int32_t b = 1; b < 256 && !n; ++b)
                    for (int32_t k = 0; k < m; ++k)
                        if (level(r, m, b, k, true) != level(r, m, b, k, false)) {
                            y = r;
                            n = m;
                            c = b;
                            break;
                        }
        ASSERT_NE(n, 0);
        colors_t const colors{bytes(0, 0, 0), bytes(uint8_t(c), 0, 0), bytes(0, 0, 0)};
        fill_one(host, p, {{0, y, 100}, {n, y, 100}, {0, y + 1, 100}}, colors);
        for (int32_t k = 0; k < n; ++k)
            EXPECT_EQ(host.index(k, y), 16 + 25 * level(y, n, c, k, true)) << y << " " << n << " " << c << " " << k;
    }
}

TEST(MappedPartialTriangle, OnlyTheSolidFlatTrianglesWithoutDepthMergeInDrawingMode20) {
    // Drawing mode 20, the face index equal to the background index (the renderer's last fill
    // index is -1, so the rendition's): the merge rule replaces it by another index on every
    // pixel, through the row tables and through the clip mask alike; the patterned and the depth
    // rasterizers write the face index itself.
    for (auto const& p : partial_rasterizers) {
        if (p.k != kind::flat) continue;
        SCOPED_TRACE(p.name);
        clipped_host host(p.depth, 8, 8);
        prepare_partial(host, p);
        host.mode().drawing_mode = ZT_DRAWING_MODE_MERGE;
        host.color().background_index = face_index;
        host.face().pattern = p.patterned ? 74 : 64;
        set_user_pattern(host, {0x00}, 8, 1, 1);  // an all-clear bitmap: every pixel drawn
        fill_one(host, p, {{0, 0, 0}, {8, 0, 0}, {0, 8, 0}}, {});
        bool merges = !p.patterned && !p.depth;
        if (merges) {
            EXPECT_NE(host.index(1, 1), face_index);
            EXPECT_EQ(host.index(1, 1), merge_mapped_index(*host.renderer, background, face_index, host.rendition));
        } else {
            EXPECT_EQ(host.index(1, 1), face_index);
        }
    }
}

TEST(MappedPartialTriangle, TrianglesBeyondTheLimitRectangleAreCutToItFirst) {
    struct Case {
        points_t points;
        uint64_t cuts;
    } const cases[] = {
        {{{0, 0, 0}, {20000, 0, 0}, {0, 8, 0}}, 1},
        {{{0, 0, 0}, {16380, 0, 0}, {0, 8, 0}}, 0},
        {{{-40000, 0, 0}, {20000, 0, 0}, {0, 8, 0}}, 1},
    };
    for (auto const& p : partial_rasterizers) {
        for (auto const& c : cases) {
            SCOPED_TRACE(testing::Message() << p.name << " " << c.points[0].x);
            clipped_host host(p.depth, 8, 10);
            prepare_partial(host, p, {{0, 0, 8, 10}});  // patterned ones: opaque, every pixel drawn
            if (!p.patterned) {
                host.face().pattern = 64;
                host.mode().pattern_flags = 0;
            }
            reset_debug_counters();
            colors_t const colors(3, bytes(64, 128, 192));
            fill_one(host, p, c.points, colors);
            EXPECT_EQ(debug_counter("limit_clip"), c.cuts);
            std::string full_rows;
            for (int y = 0; y < 10; ++y) full_rows += y < 8 ? "XXXXXXXX\n" : "........\n";
            EXPECT_EQ(drawn_rows(host), full_rows);
        }
    }
}

TEST(MappedPartialTriangle, DepthTestedPixelsPassOnEqualDepthAndOnlyThoseAreWritten) {
    // The same triangle twice passes everywhere; a nearer stored depth keeps its pixel.
    for (auto const& p : partial_rasterizers) {
        if (!p.depth) continue;
        SCOPED_TRACE(p.name);
        clipped_host host(true, 8, 8);
        prepare_partial(host, p, {{0, 0, 8, 8}});
        host.clip().clip_rectangle = {1, 6, 0, 7};
        points_t points{{-3, 0, 500}, {12, 0, 500}, {0, 9, 500}};
        colors_t colors{bytes(200, 10, 10), bytes(10, 200, 10), bytes(10, 10, 200)};
        host.set_depth(2, 2, 499);
        fill_one(host, p, points, colors);
        EXPECT_EQ(host.index(2, 2), background);
        EXPECT_EQ(host.depth(2, 2), 499);
        EXPECT_EQ(host.depth(3, 2), 500);
        host.fill_indices(background);
        fill_one(host, p, points, colors);
        EXPECT_NE(host.index(3, 2), background);
        EXPECT_EQ(host.index(0, 2), background);  // left of the rectangle
    }
}

// ---- clip-mask twins

TEST(MappedMaskedClippedStrip, EqualsTheUnmaskedEntryWhereTheMaskIsClearAndLeavesTheRestAlone) {
    std::vector<region_rectangle> const region{{2, 1, 11, 9}, {13, 4, 22, 15}, {0, 12, 6, 16}};
    // Flat strips also in drawing mode 20, whose solid faces without depth merge with the
    // background index the buffer holds: through the mask as without it.
    std::mt19937 random(3172);
    for (auto const& f : clipped_families) {
        for (int32_t mode : {0, int32_t(ZT_DRAWING_MODE_MERGE)}) {
            if (mode && f.k != kind::flat) continue;
            for (fill_case fill : {fill_case::solid, fill_case::opaque, fill_case::transparent}) {
                for (int trial = 0; trial < 40; ++trial) {
                    SCOPED_TRACE(testing::Message() << f.name << " drawing mode " << mode << " fill " << int(fill)
                                                    << " trial " << trial);
                    points_t points;
                    colors_t colors;
                    random_strip(frame, random, points, colors, 6);
                    ZT_Int_Rectangle rectangle =
                        trial % 2 ? random_rectangle(random) : ZT_Int_Rectangle{0, width - 1, 0, height - 1};
                    clipped_host masked(f.depth), plain(f.depth);
                    clip_to_region(masked, region);
                    prepare(masked);
                    for (clipped_host* h : {&masked, &plain}) {
                        apply_fill(*h, fill);
                        h->mode().drawing_mode = mode;
                    }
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
}

TEST(MappedMaskedClippedStrip, AMaskWithEveryBitSetChangesNeitherBuffer) {
    points_t points{{-5, -5, 10}, {30, 0, 10}, {0, 30, 10}, {30, 30, 10}, {5, 5, 10}};
    colors_t colors{bytes(10, 20, 30), bytes(40, 50, 60), bytes(70, 80, 90), bytes(160, 170, 180), bytes(0, 0, 255)};
    for (auto const& f : clipped_families) {
        SCOPED_TRACE(f.name);
        clipped_host host(f.depth);
        clip_to_region(host, {{100, 100, 110, 110}});
        prepare(host);
        reset_debug_counters();
        f.clipped(host, points, colors, false);
        EXPECT_EQ(debug_counter("mask_twin"), 1u);
        EXPECT_TRUE(untouched(frame, host));
        if (f.depth) {
            for (uint16_t d : host.depth_snapshot()) ASSERT_EQ(d, 0xFFFF);
        }
    }
}

// ---- routing and edge cases

TEST(MappedClippedStripRouting, UndrawablePatternsGoToTheHostBeforeEveryOtherTest) {
    points_t points{{0, 0, 0}, {40, 0, 0}, {0, 40, 0}};
    colors_t colors{bytes(1, 2, 3), bytes(4, 5, 6), bytes(7, 8, 9)};
    char const* routine[] = {"ZD_Standard_Draw_2DI_Polytriangle", "ZD_Standard_Draw_2DI_Colorized_Polytriangle",
                             "ZD_Standard_Draw_2DI_Gouraud_Polytriangle"};
    for (auto const& f : clipped_families) {
        for (int32_t count : {1, 3}) {
            SCOPED_TRACE(testing::Message() << f.name << " " << count);
            test_host host(f.depth ? D : B, width, height, {0, 0}, false);
            host.fail_image_callback = count == 1;  // no colour buffer either
            host.establish();
            host.face().pattern = 75;
            zorvav_clear_journal();
            points_t some(points.begin(), points.begin() + count);
            f.clipped(host, some, colors, true);
            auto journal = zorvav_journal();
            ASSERT_EQ(journal.size(), 1u);
            EXPECT_EQ(journal[0].action, routine[int(f.k)]);
            EXPECT_EQ(journal[0].rendition, host.rendition.operator->());
            EXPECT_EQ(journal[0].count, count);
            EXPECT_EQ(journal[0].points, some.data());
            if (f.k != kind::flat) {
                EXPECT_EQ(journal[0].colors, colors.data());
            }
            EXPECT_EQ(journal[0].single, f.k == kind::colorized);
        }
    }
}

TEST(MappedClippedStripRouting, ShortStripsAndPatternsThatPaintNothingDrawNothing) {
    points_t crossing;
    for (int32_t i = 0; i < 100; ++i) crossing.push_back({i % 2 ? 40 : -3, i / 2 % 16, 5});
    colors_t colors(100, bytes(0x33, 0x66, 0x99));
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
        {"pattern 0", 100, 0, 0, 1},
        {"pattern 64 inverted", 65, 64, ZT_PATTERN_INVERT, 1},
        {"pattern 64 inverted, 64 points", 64, 64, ZT_PATTERN_INVERT, 0},
    };
    for (auto const& f : clipped_families) {
        for (bool masked : {false, true}) {
            for (auto const& c : cases) {
                SCOPED_TRACE(testing::Message() << f.name << (masked ? " masked " : " ") << c.name);
                clipped_host host(f.depth);
                if (masked) {
                    clip_to_region(host, {{0, 0, float(width), float(height)}});
                    prepare(host);
                }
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
}

TEST(MappedClippedStripRouting, LongStripsTakeAHeapArrayForTheirCodesAndDrawAsShortOnes) {
    for (int32_t count : {64, 65, 200}) {
        SCOPED_TRACE(count);
        points_t points;
        for (int32_t i = 0; i < count; ++i) points.push_back({i % 2 ? 40 : -3, i / 2 % 16, 5});
        clipped_host host(false);
        reset_debug_counters();
        clipped_families[0].clipped(host, points, {}, false);
        EXPECT_EQ(debug_counter("heap_scratch"), count > 64 ? 1u : 0u);
        EXPECT_EQ(host.index(10, 7), face_index);
    }
}

TEST(MappedClippedStripRouting, AStripWhollyInsideIsDrawnByTheDciStripInOneCall) {
    points_t points{{0, 0, 9}, {20, 0, 9}, {0, 15, 9}, {23, 15, 9}};
    colors_t colors{bytes(10, 200, 30), bytes(90, 20, 250), bytes(160, 100, 40), bytes(230, 60, 120)};
    for (auto const& f : clipped_families) {
        for (bool masked : {false, true}) {
            SCOPED_TRACE(testing::Message() << f.name << (masked ? " masked" : ""));
            clipped_host clipped(f.depth), whole(f.depth);
            if (masked) {
                for (test_host* h : {static_cast<test_host*>(&clipped), static_cast<test_host*>(&whole)}) {
                    clip_to_region(*h, {{2, 1, 20, 15}});
                    prepare(*h);
                    masked_out(*h, 0, 0);  // the mask at the cache's head for the masked DCI strip
                }
            }
            reset_debug_counters();
            f.clipped(clipped, points, colors, false);
            EXPECT_EQ(debug_counter("strip_whole"), 1u);
            EXPECT_EQ(debug_counter("strip_run") + debug_counter("strip_partial"), 0u);
            (masked ? f.masked : f.whole)(whole, points, colors, false);
            EXPECT_EQ(clipped.color_snapshot(), whole.color_snapshot());
        }
    }
}

TEST(MappedClippedStripRouting, HiddenSurfaceOffDrawsTheNoDepthEntryAndLeavesDepthAlone) {
    points_t points{{-4, -2, 100}, {30, 1, 200}, {2, 20, 300}, {28, 18, 50}};
    colors_t colors{bytes(10, 20, 30), bytes(90, 160, 176), bytes(64, 80, 96), bytes(192, 208, 224)};
    for (size_t k = 3; k < clipped_families.size(); ++k) {
        auto const& depth = clipped_families[k];
        auto const& twin = clipped_families[k - 3];
        for (bool masked : {false, true}) {
            for (bool through_twin : {false, true}) {
                if (through_twin && !masked) continue;
                SCOPED_TRACE(testing::Message() << depth.name << (masked ? " masked" : "")
                                                << (through_twin ? " twin" : ""));
                clipped_host d(true), b(false);
                if (masked) {
                    clip_to_region(d, {{2, 1, 20, 15}});
                    clip_to_region(b, {{2, 1, 20, 15}});
                    prepare(d);
                    prepare(b);
                    masked_out(d, 0, 0);
                    masked_out(b, 0, 0);
                }
                d.clip().hidden_surface = 0;
                (through_twin ? depth.masked : depth.clipped)(d, points, colors, false);
                (through_twin ? twin.masked : twin.clipped)(b, points, colors, false);
                EXPECT_EQ(d.color_snapshot(), b.color_snapshot());
                EXPECT_FALSE(untouched(frame, d));
                for (uint16_t z : d.depth_snapshot()) ASSERT_EQ(z, 0xFFFF);
            }
        }
    }
}

TEST(MappedClippedStrip, GouraudCrossingTrianglesCloseInPairsAreDrawnInTheFirstColour) {
    // One byte 10, 13, 16 (3 apart in pairs, 6 from first to third): the one-colour partial
    // rasterizer in the first colour. 10, 14, 14: interpolated.
    points_t points{{-6, -3, 10}, {30, 2, 10}, {3, 25, 10}};
    struct Case {
        colors_t colors;
        uint64_t near_flat;
    } const cases[] = {
        {{bytes(10, 100, 200), bytes(13, 100, 200), bytes(16, 100, 200)}, 1},
        {{bytes(10, 100, 200), bytes(14, 100, 200), bytes(14, 100, 200)}, 0},
    };
    for (auto const& f : clipped_families) {
        if (f.k != kind::gouraud) continue;
        for (bool masked : {false, true}) {
            for (auto const& c : cases) {
                SCOPED_TRACE(testing::Message() << f.name << (masked ? " masked " : " ") << c.near_flat);
                clipped_host host(f.depth), reference(f.depth);
                if (masked) {
                    clip_to_region(host, {{0, 0, float(width), float(height)}});
                    prepare(host);
                }
                reset_debug_counters();
                f.clipped(host, points, c.colors, false);
                EXPECT_EQ(debug_counter("near_flat"), c.near_flat);
                fill_partial(reference, c.near_flat ? f.one_color : f.partial, points, c.colors);
                EXPECT_EQ(host.color_snapshot(), reference.color_snapshot());
            }
        }
    }
}

// ---- safety

TEST(MappedClippedStripSafety, HostilePointsAndRectanglesNeverWriteOutsideTheBuffers) {
    // The buffers sit between inaccessible pages: a stray write faults at once.
    std::mt19937 random(3173);
    for (auto const& f : clipped_families) {
        for (bool masked : {false, true}) {
            SCOPED_TRACE(testing::Message() << f.name << (masked ? " masked" : ""));
            clipped_host host(f.depth, width, height, {3, -2});
            if (masked) clip_to_region(host, {{2, 1, 20, 15}});
            host.clip().hidden_surface = 1;
            uint64_t drawn = 0;
            for (int trial = 0; trial < 600; ++trial) {
                points_t points;
                colors_t colors;
                prepare_hostile_trial(frame, random, host, trial, points, colors);
                host.fill_indices(background);
                f.clipped(host, points, colors, trial % 2);
                drawn += untouched(frame, host) ? 0 : 1;
            }
            EXPECT_GT(drawn, 0u);  // the hostile strips did reach the rasterizers
        }
    }
}

// ---- 2D entries

namespace {

using float_call = std::function<void(test_host&, std::vector<ZT_Point> const&, colors_t const&)>;

struct twod_entry {
    char const* name;
    bool depth;
    char const* host_routine;
    float_call draw;
    strip_call integer;  // the 2DI routine it calls
};

std::vector<twod_entry> const twod_entries{
    {"2d flat", false, "ZD_Standard_Draw_2D_Polytriangle",
     [](test_host& h, auto const& p, auto const&) { draw_2d_polytriangle_mapped(h.renderer, h.rendition, int32_t(p.size()), p.data()); },
     clipped_families[0].clipped},
    {"2d colorized", false, "ZD_Standard_Draw_2D_Colorized_Polytriangle",
     [](test_host& h, auto const& p, auto const& c) { draw_2d_colorized_polytriangle_mapped(h.renderer, h.rendition, int32_t(p.size()), p.data(), c.data(), false); },
     clipped_families[1].clipped},
    {"2d gouraud", false, "ZD_Standard_Draw_2D_Gouraud_Polytriangle",
     [](test_host& h, auto const& p, auto const& c) { draw_2d_gouraud_polytriangle_mapped(h.renderer, h.rendition, int32_t(p.size()), p.data(), c.data()); },
     clipped_families[2].clipped},
    {"2d flat depth", true, "ZD_Standard_Draw_2D_Polytriangle",
     [](test_host& h, auto const& p, auto const&) { draw_2d_polytriangle_mapped_depth(h.renderer, h.rendition, int32_t(p.size()), p.data()); },
     clipped_families[3].clipped},
    {"2d colorized depth", true, "ZD_Standard_Draw_2D_Colorized_Polytriangle",
     [](test_host& h, auto const& p, auto const& c) { draw_2d_colorized_polytriangle_mapped_depth(h.renderer, h.rendition, int32_t(p.size()), p.data(), c.data(), false); },
     clipped_families[4].clipped},
    {"2d gouraud depth", true, "ZD_Standard_Draw_2D_Gouraud_Polytriangle",
     [](test_host& h, auto const& p, auto const& c) { draw_2d_gouraud_polytriangle_mapped_depth(h.renderer, h.rendition, int32_t(p.size()), p.data(), c.data()); },
     clipped_families[5].clipped},
};

}  // namespace

TEST(Mapped2dEntries, RoundXYAndZForTheir2diRoutine) {
    std::vector<ZT_Point> floats{{-2.5f, -0.4f, 99.5f}, {30.49f, 2.5f, 10.2f}, {1.5f, 20.0f, 3000.7f}, {25.5f, 17.5f, -0.5f}};
    points_t rounded{{-2, 0, 100}, {30, 3, 10}, {2, 20, 3001}, {26, 18, 0}};
    colors_t colors{bytes(10, 20, 30), bytes(90, 160, 176), bytes(64, 80, 96), bytes(192, 208, 224)};
    for (auto const& e : twod_entries) {
        SCOPED_TRACE(e.name);
        clipped_host from_floats(e.depth), from_integers(e.depth);
        e.draw(from_floats, floats, colors);
        e.integer(from_integers, rounded, colors, false);
        EXPECT_EQ(from_floats.color_snapshot(), from_integers.color_snapshot());
        if (e.depth) {
            EXPECT_EQ(from_floats.depth_snapshot(), from_integers.depth_snapshot());
        }
        EXPECT_FALSE(untouched(frame, from_floats));
    }
}

TEST(Mapped2dEntries, FallBacksComeBeforeTheConversion) {
    std::vector<ZT_Point> floats{{-2.5f, -0.4f, 99.5f}, {30.49f, 2.5f, 10.2f}, {1.5f, 20.0f, 3000.7f}};
    colors_t colors{bytes(10, 20, 30), bytes(90, 160, 176), bytes(64, 80, 96)};
    for (size_t k = 0; k < twod_entries.size(); ++k) {
        auto const& e = twod_entries[k];
        SCOPED_TRACE(e.name);
        // Pattern 75, even without a colour buffer: the host's 2D routine with the float points.
        {
            test_host host(e.depth ? D : B, width, height, {0, 0}, false);
            host.fail_image_callback = true;
            host.establish();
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
            clipped_host host(e.depth);
            zorvav_clear_journal();
            e.draw(host, {floats.begin(), floats.begin() + long(n)}, colors);
            EXPECT_TRUE(zorvav_journal().empty());
            EXPECT_TRUE(untouched(frame, host));
        }
        // Depth entries with the hidden-surface flag clear: the 2D no-depth twin's result, and
        // the depth buffer untouched.
        if (e.depth) {
            clipped_host d(true), b(false);
            d.clip().hidden_surface = 0;
            e.draw(d, floats, colors);
            twod_entries[k - 3].draw(b, floats, colors);
            EXPECT_EQ(d.color_snapshot(), b.color_snapshot());
            for (uint16_t z : d.depth_snapshot()) ASSERT_EQ(z, 0xFFFF);
        }
    }
}
