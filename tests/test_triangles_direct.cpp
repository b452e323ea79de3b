// Direct-colour strips: the triangle scan rule, colours of colorized and gouraud strips, the
// face pattern, routing to the host, and safety on hostile points.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "raster/debug_counters.h"
#include "raster/triangle_kernel.h"
#include "support/test_host.h"
#include "support/triangle_helpers.h"
#include "triangles_direct/triangles_direct.h"

namespace {

// Draws small strips into the pixel buffer of a test_host and reads the result back as coverage
// maps, exact colour words or journal entries. Face, pattern and origin settings live in the host,
// so a test applies them before it draws, and anything left in the buffer or the journal stays
// until it is cleared. An untouched pixel reads 0, which is what the coverage checks rely on. The
// four colour constants carry different non-zero values in byte 3, so comparing whole words also
// notices a lost or swapped byte 3.
constexpr uint32_t red = 0x11FF0000;
constexpr uint32_t green = 0x2200FF00;
constexpr uint32_t blue = 0x330000FF;
constexpr uint32_t contrast = 0x44ABCDEF;

ZT_RGB32 rgb(uint32_t word) { return ZT_RGB32::from_word(word); }
// Takes the channels in the order they appear in a hex word, so bytes(0, 10, 200) reads like
// 0xFF000AC8, while the aggregate below is filled from b0 upwards. Byte 3 comes last because it
// defaults to 255.
ZT_RGB32 bytes(uint8_t b2, uint8_t b1, uint8_t b0, uint8_t b3 = 255) { return ZT_RGB32{b0, b1, b2, b3}; }

// Only pointers are passed on, with the point count, so the callee cannot check how many colours
// there are. The caller must supply one colour per triangle, which is the number of points less
// two, or a single one when single is true.
void colorized(test_host& host, std::vector<ZT_DCI_Point> const& points, std::vector<ZT_RGB32> const& colors,
               bool single = false) {
    draw_dci_colorized_polytriangle_direct(host.renderer, host.rendition, int32_t(points.size()), points.data(),
                                           colors.data(), single);
}

// Gouraud colours belong to vertices, so this needs as many colours as points; a strip of four
// points needs four colours here but two in colorized().
void gouraud(test_host& host, std::vector<ZT_DCI_Point> const& points, std::vector<ZT_RGB32> const& colors) {
    draw_dci_gouraud_polytriangle_direct(host.renderer, host.rendition, int32_t(points.size()), points.data(),
                                         colors.data());
}

// Bytes 2, 1, 0 of a pixel.
std::array<int, 3> channels(uint32_t word) { return {int(word >> 16 & 0xFF), int(word >> 8 & 0xFF), int(word & 0xFF)}; }

}  // namespace

// ---- the scan rule

TEST(TriangleScan, WorkedTrianglesCoverTheirHalfOpenRowsAndSpans) {
    for (auto const& c : worked_scan_cases) {
        SCOPED_TRACE(c.name);
        test_host host(A, 9, 5, c.origin);
        colorized(host, c.points, {rgb(red)});
        EXPECT_EQ(coverage(host), c.rows);
        gouraud(host, c.points, {rgb(red), rgb(green), rgb(blue)});  // same pixels, other colours
        EXPECT_EQ(coverage(host), c.rows);
    }
}

TEST(TriangleScan, StripsTilingARectangleWriteEveryPixelOnce) {
    std::mt19937 random(6);
    for (int trial = 0; trial < 40; ++trial) {
        SCOPED_TRACE(trial);
        // Width is 5 to 24 and the left edge is 2, so the rectangle ends at column 26 at the
        // latest and leaves untouched columns on both sides of it in the 32-pixel buffer. A pixel
        // written outside the rectangle therefore shows up as a hit.
        int32_t width = 5 + int32_t(random() % 20);
        // The second row offset is 1 to 5, which keeps the list strictly increasing before 7 and
        // 12. With top 1 the last offset puts the bottom at row 13, matching the y < 13 test
        // below.
        auto strips = tiling_strips(random, 2, 1, width, {0, 1 + int32_t(random() % 5), 7, 12}, 2 + trial % 6);
        // Each triangle drawn alone into a clean buffer; the coverage counts must add up to 1.
        test_host host(A, 32, 16);
        std::vector<int> hits(32 * 16, 0);
        for (auto const& strip : strips)
            for (size_t i = 0; i + 2 < strip.size(); ++i) {
                // Clearing before each triangle is what makes the sum meaningful: without it,
                // pixels left by an earlier triangle would be counted again for the next one.
                host.fill_pixels(0);
                colorized(host, {strip[i], strip[i + 1], strip[i + 2]}, {rgb(red)});
                for (int32_t y = 0; y < 16; ++y)
                    for (int32_t x = 0; x < 32; ++x) hits[y * 32 + x] += host.pixel(x, y) != 0;
            }
        for (int32_t y = 0; y < 16; ++y)
            for (int32_t x = 0; x < 32; ++x) {
                bool inside = x >= 2 && x < 2 + width && y >= 1 && y < 13;
                // A 0 inside the rectangle means a gap along a shared edge, and a 2 means that two
                // triangles both claimed the pixel.
                ASSERT_EQ(hits[y * 32 + x], inside ? 1 : 0) << "pixel " << x << ", " << y;
            }
    }
}

// ---- colours

TEST(ColorizedStrip, EachTriangleTakesItsColourOrTheFirstWhenSingle) {
    // Triangle 0 = points 0, 1, 2 covers (0, 0); triangle 1 = points 1, 2, 3 covers (3, 3).
    std::vector<ZT_DCI_Point> square{{0, 0, 0}, {4, 0, 0}, {0, 4, 0}, {4, 4, 0}};
    for (bool single : {false, true}) {
        SCOPED_TRACE(single);
        test_host host(A, 5, 5);
        // Two colours match the two triangles of four points. With single set, triangle 1 must
        // ignore green, so (3, 3) turns red as well.
        colorized(host, square, {rgb(red), rgb(green)}, single);
        EXPECT_EQ(host.pixel(0, 0), red);  // all four bytes, byte 3 included
        EXPECT_EQ(host.pixel(3, 3), single ? red : green);
    }
}

// Nearness is judged per byte against the first colour only, with 3 as the largest accepted
// difference. Thus 103 and 97 pass against 100 although they are 6 apart, while 106 fails although
// it is 3 from its neighbour 103.
TEST(GouraudStrip, NearFlatTrianglesAreDrawnInTheFirstColourOfTheStrip) {
    struct Case {
        char const* name;
        ZT_RGB32 c0, c1, c2;
        bool flat;
    } cases[] = {
        {"all within 3 of the first", bytes(100, 100, 100, 7), bytes(103, 97, 100), bytes(100, 103, 97), true},
        {"third 6 from the first, 3 from the second", bytes(100, 100, 100, 7), bytes(103, 100, 100),
         bytes(106, 100, 100), false},
        {"second and third 6 apart, both within 3 of the first", bytes(100, 100, 100, 7), bytes(103, 97, 100),
         bytes(97, 103, 100), true},
        {"alpha is not compared", bytes(50, 50, 50, 0), bytes(50, 50, 50, 255), bytes(50, 50, 50, 128), true},
        {"4 apart in byte 0", bytes(100, 100, 100, 7), bytes(100, 100, 104), bytes(100, 100, 100), false},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        test_host host(A, 9, 9);
        // The counter outlives a single draw, so it is reset here to make the expected value
        // exactly 1 or 0 for this one triangle.
        reset_debug_counters();
        // The first vertex in strip order is the bottom one by y.
        gouraud(host, {{0, 8, 0}, {8, 0, 0}, {0, 0, 0}}, {c.c0, c.c1, c.c2});
        EXPECT_EQ(debug_counter("near_flat"), c.flat ? 1u : 0u);
        bool all_first = true, all_opaque = true;
        for (int32_t y = 0; y < 8; ++y)
            for (int32_t x = 0; x < 8 - y; ++x) {
                uint32_t p = host.pixel(x, y);
                all_first &= p == c.c0.word();
                all_opaque &= (p >> 24) == 255;
            }
        // The first colour has byte 3 equal to 7 or 0, whereas interpolated pixels carry 255. An
        // interpolated pixel can therefore never equal the first colour, even where its other
        // three bytes happen to match.
        EXPECT_EQ(all_first, c.flat);
        EXPECT_EQ(all_opaque, !c.flat || c.c0.b3 == 255);
    }
}

TEST(GouraudStrip, SpansInterpolateFromTheEdgesIntegerValues) {
    // Flat top: row 0 runs from the long edge (x 0, channel 0) to the short edge (x 3, channel 3),
    // three pixels: start 0.5, step 1 gives 0, 1, 2; byte 3 is 255 whatever the vertex alphas.
    test_host host(A, 4, 4);
    gouraud(host, {{0, 0, 0}, {3, 0, 0}, {0, 3, 0}}, {bytes(0, 10, 200, 9), bytes(3, 40, 200, 9), bytes(0, 10, 200, 9)});
    // Byte 1 runs from 10 to 40 over three pixels: start 10.5, step 10, giving 10, 20 and 30, or
    // 0x0A, 0x14 and 0x1E. Byte 0 is 200 at all three vertices and stays 0xC8.
    EXPECT_EQ(host.pixel(0, 0), 0xFF000AC8u);
    EXPECT_EQ(host.pixel(1, 0), 0xFF0114C8u);
    EXPECT_EQ(host.pixel(2, 0), 0xFF021EC8u);
    // The right end is exclusive, so column 3 keeps its initial 0 and the end value 3 of byte 2
    // never appears.
    EXPECT_EQ(host.pixel(3, 0), 0u);
}

TEST(GouraudShade, ShortSpansTakeTheirValuesFromTheEdges) {
    // Channel accumulators as the edges hold them: left 1.9, right 2.0 (16.16).
    using S = gouraud_direct_shade;
    S::edge l{}, r{};
    for (int k = 0; k < 3; ++k) {
        l.c[k] = stepper{int32_t(1.9 * 65536), 0};
        r.c[k] = stepper{2 << 16, 0};
    }
    // The two-pixel rule gives both pixels 1 (1.9 and the mean 1.95) ...
    EXPECT_EQ(channels(S::color(S::first(l), {}, nullptr, 0)), (std::array<int, 3>{1, 1, 1}));
    EXPECT_EQ(channels(S::color(S::second(l, r), {}, nullptr, 0)), (std::array<int, 3>{1, 1, 1}));
    // ... where the general rule, from the integer parts 1 and 2, gives the second pixel 2.
    S::span s = S::general(l, r, 2);
    s.step();
    EXPECT_EQ(channels(S::color(s, {}, nullptr, 0)), (std::array<int, 3>{2, 2, 2}));
    // The mean is the unsigned sum halved: it does not overflow for large accumulators.
    l.c[0] = stepper{int32_t(0xFF8000), 0};
    r.c[0] = stepper{int32_t(0xFF8000), 0};
    EXPECT_EQ(channels(S::color(S::second(l, r), {}, nullptr, 0))[0], 255);
}

// ---- the face pattern

namespace {

// Describes one pattern configuration for the case tables. The constructor is deliberately usable
// as an implicit conversion: entries such as {75} or {74, 0, {3, 1}, bitmap, 12, 2, 2} depend on
// it and on the default arguments.
struct pattern_setup {
    pattern_setup(int32_t number, int32_t flags = 0, ZT_Int_XY origin = {0, 0}, std::vector<uint8_t> bits = {},
                  int32_t width = 0, int32_t height = 0, int32_t bytes_per_row = 0)
        : number(number), flags(flags), origin(origin), bits(std::move(bits)), width(width), height(height),
          bytes_per_row(bytes_per_row) {}
    int32_t number;
    int32_t flags;
    ZT_Int_XY origin;
    std::vector<uint8_t> bits;  // user bitmap rows
    // Width and height are in pixels, while bytes_per_row is the distance between rows in bits: a
    // bitmap 12 wide needs 2 bytes per row, the second only partly used.
    int32_t width, height, bytes_per_row;
};

// Must run after the host is built and before the draw.
void apply(test_host& host, pattern_setup const& p) {
    host.face().pattern = p.number;
    host.mode().pattern_flags = p.flags;
    host.mode().pattern_origin_x = p.origin.x;
    host.mode().pattern_origin_y = p.origin.y;
    host.color().contrast_color = rgb(contrast);
    // A user bitmap is installed if any of bits, width or height is given, so {74} alone leaves it
    // missing, while a zero size or an empty bit vector still reaches the host as a malformed
    // bitmap.
    if (!p.bits.empty() || p.width || p.height) set_user_pattern(host, p.bits, p.width, p.height, p.bytes_per_row);
}

// The rectangle [0, 24) by [0, 4) as one strip of two triangles.
std::vector<ZT_DCI_Point> const band{{0, 0, 0}, {24, 0, 0}, {0, 4, 0}, {24, 4, 0}};

}  // namespace

// A set bit leaves the pixel alone, or takes the contrast colour when opaque; a clear bit takes
// the face colour. Bits count from the lowest upwards, so 0x08 in the second byte is column 8 + 3
// = 11. With origin (3, 1), pixel (0, 0) looks up column -3, which wraps to 9, and row -1, which
// wraps to 1.
TEST(FacePattern, PixelsFollowTheBitmapItsOriginAndFlags) {
    // User bitmap 12 wide, 2 rows: row 0 has columns 0 and 11 set, row 1 column 4.
    std::vector<uint8_t> bitmap{0x01, 0x08, 0x10, 0x00};
    struct Case {
        char const* name;
        pattern_setup pattern;
        char const* rows;  // 'X' face colour, 'c' contrast, '.' untouched; rows 0 to 3
    } cases[] = {
        {"width 12: columns 8 to 11 from the second byte, 12 wraps to bit 0",
         {74, 0, {0, 0}, bitmap, 12, 2, 2},
         ".XXXXXXXXXX..XXXXXXXXXX.\nXXXX.XXXXXXXXXXX.XXXXXXX\n.XXXXXXXXXX..XXXXXXXXXX.\nXXXX.XXXXXXXXXXX.XXXXXXX\n"},
        {"origin (3, 1) moves the bitmap right and up; negative differences wrap",
         {74, 0, {3, 1}, bitmap, 12, 2, 2},
         "XXXXXXX.XXXXXXXXXXX.XXXX\nXX..XXXXXXXXXX..XXXXXXXX\nXXXXXXX.XXXXXXXXXXX.XXXX\nXX..XXXXXXXXXX..XXXXXXXX\n"},
        {"invert complements every byte", {74, ZT_PATTERN_INVERT, {0, 0}, bitmap, 12, 2, 2},
         "X..........XX..........X\n....X...........X.......\nX..........XX..........X\n....X...........X.......\n"},
        {"opaque draws set bits in the contrast colour", {74, ZT_PATTERN_OPAQUE, {0, 0}, bitmap, 12, 2, 2},
         "cXXXXXXXXXXccXXXXXXXXXXc\nXXXXcXXXXXXXXXXXcXXXXXXX\ncXXXXXXXXXXccXXXXXXXXXXc\nXXXXcXXXXXXXXXXXcXXXXXXX\n"},
        {"pattern 0 without flags draws nothing", {0, 0},
         "........................\n........................\n........................\n........................\n"},
        {"pattern 64 inverted, not opaque, draws nothing", {64, ZT_PATTERN_INVERT},
         "........................\n........................\n........................\n........................\n"},
        {"pattern 64 inverted and opaque: bitmap 64 inverted, all contrast", {64, ZT_PATTERN_INVERT | ZT_PATTERN_OPAQUE},
         "cccccccccccccccccccccccc\ncccccccccccccccccccccccc\ncccccccccccccccccccccccc\ncccccccccccccccccccccccc\n"},
        {"pattern 0 opaque: all contrast", {0, ZT_PATTERN_OPAQUE},
         "cccccccccccccccccccccccc\ncccccccccccccccccccccccc\ncccccccccccccccccccccccc\ncccccccccccccccccccccccc\n"},
        {"pattern 0 inverted, not opaque: every pixel in the face colour", {0, ZT_PATTERN_INVERT},
         "XXXXXXXXXXXXXXXXXXXXXXXX\nXXXXXXXXXXXXXXXXXXXXXXXX\nXXXXXXXXXXXXXXXXXXXXXXXX\nXXXXXXXXXXXXXXXXXXXXXXXX\n"},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool shaded : {false, true}) {
            SCOPED_TRACE(shaded ? "gouraud" : "colorized");
            test_host host(A, 24, 4);
            apply(host, c.pattern);
            // A gouraud strip of one colour per channel stays interpolated: byte 2 runs 0 to 100.
            if (shaded) {
                // The jump from 0 to 100 in byte 2 keeps both triangles out of the near-flat path,
                // which would write the first colour unchanged instead of interpolating.
                gouraud(host, band, {bytes(0, 1, 2), bytes(100, 1, 2), bytes(0, 1, 2), bytes(100, 1, 2)});
            } else {
                colorized(host, band, {rgb(red)}, true);
            }
            std::string got;
            for (int32_t y = 0; y < 4; ++y) {
                for (int32_t x = 0; x < 24; ++x) {
                    uint32_t p = host.pixel(x, y);
                    // Byte 2 varies along a shaded span, so the mask leaves it out and checks only
                    // the constant bytes 0xFF, 0x01 and 0x02. The contrast colour fails this test
                    // and stays distinguishable.
                    bool face = shaded ? (p & 0xFF00FFFF) == 0xFF000102 : p == red;
                    // Any unexpected colour becomes '?', which occurs in no expected map and so
                    // fails the comparison with its position visible.
                    got += p == 0 ? '.' : p == contrast ? 'c' : face ? 'X' : '?';
                }
                got += '\n';
            }
            EXPECT_EQ(got, c.rows);
        }
    }
}

TEST(FacePattern, BuiltInBitmapsRepeatEveryEightPixelsAndRows) {
    for (int32_t number : {1, 17, 40, 73}) {
        SCOPED_TRACE(number);
        test_host host(A, 24, 12);
        apply(host, {number, 0});
        colorized(host, {{0, 0, 0}, {24, 0, 0}, {0, 12, 0}, {24, 12, 0}}, {rgb(red)}, true);
        for (int32_t y = 0; y < 12; ++y)
            for (int32_t x = 0; x < 24; ++x) {
                // Row y & 7 selects the byte and x & 7 the bit, lowest bit leftmost. The 24 by 12
                // area exceeds eight in both directions, so the repeat is exercised too: pixel (9,
                // 10) uses bit 1 of row 2.
                bool set = (ZORVA.face_patterns[number][y & 7] >> (x & 7)) & 1;
                ASSERT_EQ(host.pixel(x, y), set ? 0u : red) << x << ", " << y;
            }
    }
}

TEST(FacePattern, PatternedTwoPixelSpansUseTheGeneralRule) {
    // Row 2 of this triangle is the two-pixel span [1, 3). Its second pixel takes byte 2 = 14
    // on a solid face (the edges' accumulators averaged) and 15 on a patterned face whose bits
    // are all clear (the edges' integer parts 12 and 17: 12.5 + 2.5).
    std::vector<ZT_DCI_Point> points{{0, 1, 0}, {3, 0, 0}, {2, 4, 0}};
    std::vector<ZT_RGB32> colors{bytes(0, 0, 0), bytes(38, 0, 0), bytes(11, 0, 0)};
    test_host solid(A, 5, 5), patterned(A, 5, 5);
    // One all-zero byte forms an 8 by 1 bitmap without set bits, so the patterned face covers the
    // same pixels as the solid one and only the shading rule can differ.
    apply(patterned, {74, 0, {0, 0}, {0x00}, 8, 1, 1});
    gouraud(solid, points, colors);
    gouraud(patterned, points, colors);
    EXPECT_EQ(solid.pixel(2, 2), 0xFF0E0000u);
    EXPECT_EQ(patterned.pixel(2, 2), 0xFF0F0000u);
    // Everywhere else the two agree.
    for (int32_t y = 0; y < 5; ++y)
        for (int32_t x = 0; x < 5; ++x)
            if (x != 2 || y != 2) {
                EXPECT_EQ(solid.pixel(x, y), patterned.pixel(x, y)) << x << ", " << y;
            }
}

// ---- routing and faults

TEST(DirectStripRouting, UndrawablePatternsGoToTheHostWithTheArgumentsUnchanged) {
    struct Case {
        char const* name;
        pattern_setup pattern;
        bool host;
    } cases[] = {
        {"pattern 75", {75}, true},
        {"pattern -1", {-1}, true},
        {"user bitmap missing", {74}, true},
        {"user bitmap of zero width", {74, 0, {0, 0}, {0xFF}, 0, 1, 1}, true},
        {"user bitmap of zero height", {74, 0, {0, 0}, {0xFF}, 8, 0, 1}, true},
        {"user bitmap without bits", {74, 0, {0, 0}, {}, 8, 1, 1}, true},
        {"user bitmap 8 by 1", {74, 0, {0, 0}, {0x0F}, 8, 1, 1}, false},
        {"pattern 73", {73}, false},
    };
    std::vector<ZT_DCI_Point> points{{0, 0, 0}, {4, 0, 0}, {0, 4, 0}};
    std::vector<ZT_RGB32> colors{rgb(red), rgb(green), rgb(blue)};
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        test_host host(A, 5, 5);
        apply(host, c.pattern);
        // Entries from the previous case would shift the indices and the size checked below.
        zorvav_clear_journal();
        draw_dci_colorized_polytriangle_direct(host.renderer, host.rendition, 3, points.data(), colors.data(), true);
        draw_dci_gouraud_polytriangle_direct(host.renderer, host.rendition, 3, points.data(), colors.data());
        auto journal = zorvav_journal();
        // Two entries mean that each draw call was forwarded exactly once, in call order; none
        // means that the pattern was accepted and drawn here. This is an ASSERT because the
        // indexing below needs both entries.
        ASSERT_EQ(journal.size(), c.host ? 2u : 0u);
        if (!c.host) continue;
        EXPECT_EQ(journal[0].action, "ZD_Standard_Draw_DCI_Colorized_Polytriangle");
        EXPECT_EQ(journal[1].action, "ZD_Standard_Draw_DCI_Gouraud_Polytriangle");
        for (auto const& e : journal) {
            EXPECT_EQ(e.renderer, host.renderer);
            EXPECT_EQ(e.rendition, host.rendition.body.get());
            EXPECT_EQ(e.count, 3);
            // Pointers are compared, not contents: the host must receive the caller's own arrays
            // rather than copies.
            EXPECT_EQ(e.points, points.data());
            EXPECT_EQ(e.colors, colors.data());
        }
        EXPECT_TRUE(journal[0].single);
        // A forwarded strip must leave the buffer untouched, so no triangle may be drawn before
        // the decision to hand over.
        EXPECT_EQ(coverage(host), ".....\n.....\n.....\n.....\n.....\n");
    }
}

TEST(DirectStripRouting, NothingIsDrawnWithoutThreePointsOrAColourBuffer) {
    std::vector<ZT_DCI_Point> points{{0, 0, 0}, {4, 0, 0}, {0, 4, 0}};
    std::vector<ZT_RGB32> colors{rgb(red), rgb(green), rgb(blue)};
    test_host host(A, 5, 5);
    zorvav_clear_journal();
    // The arrays hold three valid points throughout, so it is the count alone that suppresses the
    // drawing.
    for (int32_t count : {-1, 0, 1, 2}) {
        draw_dci_colorized_polytriangle_direct(host.renderer, host.rendition, count, points.data(), colors.data(), true);
        draw_dci_gouraud_polytriangle_direct(host.renderer, host.rendition, count, points.data(), colors.data());
    }
    EXPECT_EQ(coverage(host), ".....\n.....\n.....\n.....\n.....\n");

    test_host without(A, 5, 5, {0, 0}, false);
    // The failure has to be set before establish(), which is where the colour buffer would become
    // ready; the assertion below confirms that the precondition really holds.
    without.fail_image_callback = true;
    without.establish();
    ASSERT_FALSE(without.renderer->color_buffer_ready);
    draw_dci_colorized_polytriangle_direct(without.renderer, without.rendition, 3, points.data(), colors.data(), true);
    draw_dci_gouraud_polytriangle_direct(without.renderer, without.rendition, 3, points.data(), colors.data());
    // The journal was cleared once at the top, so this covers both halves: too few points and a
    // missing colour buffer end the call quietly instead of passing it to the host.
    EXPECT_TRUE(zorvav_journal().empty());
}

TEST(DirectStripSafety, HostilePointsNeverWriteOutsideTheBuffer) {
    // The buffers sit between inaccessible pages: a stray write faults at once.
    std::mt19937 random(66);
    int32_t const extremes[] = {INT32_MIN, INT32_MIN + 1, -70000, -32769, -1, 0, 5, 15, 16, 32767, 65535, 70000, INT32_MAX};
    // Mixes three kinds of value: limits around the 16-bit and 32-bit ranges and the buffer edge,
    // small values from -12 to 27 that often hit the 16-pixel buffer, and arbitrary 32-bit
    // numbers. The fixed seed makes a failing trial repeatable.
    auto coordinate = [&]() -> int32_t {
        switch (random() % 3) {
        case 0: return extremes[random() % std::size(extremes)];
        case 1: return int32_t(random() % 40) - 12;
        default: return int32_t(random());
        }
    };
    test_host host(A, 16, 16, {3, -2});
    for (int trial = 0; trial < 4000; ++trial) {
        std::vector<ZT_DCI_Point> points;
        std::vector<ZT_RGB32> colors;
        // Five points give three triangles per strip, so extreme vertices are also shared between
        // neighbouring triangles.
        for (int i = 0; i < 5; ++i) {
            points.push_back({coordinate(), coordinate(), coordinate()});
            colors.push_back(rgb(uint32_t(random())));
        }
        // The pattern changes with a period of 3 and single with a period of 2, so both patterns
        // meet both settings of single.
        host.face().pattern = trial % 3 == 0 ? 17 : 64;
        colorized(host, points, colors, trial % 2);
        gouraud(host, points, colors);
    }
    SUCCEED() << "no access outside the guarded buffers";
}
