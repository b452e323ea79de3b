// The triangle kernel itself: its vector span paths against the scalar loop, the gouraud lanes
// against the scalar channels, and the stable sort of the vertex order.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "raster/blend_shades.h"
#include "raster/triangle_kernel.h"
#include "support/test_host.h"
#include "support/triangle_helpers.h"
#include "triangles_direct/triangles_direct.h"

namespace {

template <class Depth, class Shade, vector_spans Vector>
using strip = triangle_policies<uint32_t, row_table_address<uint32_t, Depth::enabled>, Depth, Shade, solid_face,
                                short_span_rule::from_edges, Vector>;

// A strip of `count` points of small triangles (legs up to `reach`) wholly inside a buffer of
// width by height at `origin`: buffer x 0 to width and rows 0 to height, ends included, many
// points on those ends.
void random_inside_strip(std::mt19937& random, int32_t width, int32_t height, ZT_Int_XY origin, int32_t reach,
                         int count, std::vector<ZT_DCI_Point>& points, std::vector<ZT_RGB32>& colors) {
    points.clear();
    colors.clear();
    int32_t x = int32_t(random() % uint32_t(width + 1)), y = int32_t(random() % uint32_t(height + 1));
    for (int i = 0; i < count; ++i) {
        x = std::clamp(x + int32_t(random() % uint32_t(2 * reach + 1)) - reach, 0, width);
        y = std::clamp(y + int32_t(random() % uint32_t(2 * reach + 1)) - reach, 0, height);
        points.push_back({origin.x + x, origin.y + y, int32_t(random() % 65536)});
        uint8_t const byte2 = uint8_t(i % 2 ? 200 + random() % 50 : random() % 50);
        colors.push_back(ZT_RGB32{uint8_t(random()), uint8_t(random()), byte2, uint8_t(random())});
    }
}

// Draws the same random strips (reaching past the buffer's edges, so that edges are advanced over
// skipped rows; or, given a reach, strips of 18 points of small triangles inside the buffer with
// legs up to reach to reach + 3) with the vector paths that Vector allows and Shade, and with the
// scalar loop only and Reference, over the same random depths and colours, and compares both
// buffers.
template <class Depth, class Shade, class Reference = Shade, vector_spans Vector = vector_spans::allowed>
void compare_paths(uint32_t seed, int32_t inside_reach = 0) {
    using fast = strip<Depth, Shade, Vector>;
    using scalar = strip<Depth, Reference, vector_spans::scalar_only>;
    static_assert(fast::four_pixel_spans && !scalar::four_pixel_spans);
    std::mt19937 random(seed);
    for (int trial = 0; trial < 200; ++trial) {
        SCOPED_TRACE(trial);
        test_host a(C, 67, 40), b(C, 67, 40);
        // the colours under the pixels are what the blended shades mix with
        random_depths_and_colors(random, a, b, 67, 40);
        std::vector<ZT_DCI_Point> points;
        std::vector<ZT_RGB32> colors;
        if (inside_reach) {
            random_inside_strip(random, 67, 40, {0, 0}, inside_reach + trial % 4, 18, points, colors);
        } else {
            random_gouraud_strip(random, 67, 40, 6, points, colors);
        }
        int32_t const count = int32_t(points.size());
        // opaque and transparent colours, which blended shades may treat apart
        if (trial % 5 == 1) colors[0].b3 = 255;
        if (trial % 5 == 2) colors[1].b3 = 0;
        triangle_target ta = make_triangle_target(*a.renderer, a.rendition, true, 0);
        triangle_target tb = make_triangle_target(*b.renderer, b.rendition, true, 0);
        if constexpr (requires { Shade::triangle_of(ZT_RGB32{}); }) {
            fill_colorized_strip<fast>(ta, count, points.data(), colors.data(), false, Shade::triangle_of);
            fill_colorized_strip<scalar>(tb, count, points.data(), colors.data(), false, Shade::triangle_of);
        } else if constexpr (Shade::constant) {
            auto word = [](ZT_RGB32 c) { return typename Shade::triangle{c.word()}; };
            fill_colorized_strip<fast>(ta, count, points.data(), colors.data(), false, word);
            fill_colorized_strip<scalar>(tb, count, points.data(), colors.data(), false, word);
        } else {
            auto never = [](int32_t) { FAIL() << "random colours are not near-flat"; };
            fill_gouraud_strip<fast, near_flat_rule::against_first>(ta, count, points.data(), colors.data(), never);
            fill_gouraud_strip<scalar, near_flat_rule::against_first>(tb, count, points.data(), colors.data(), never);
        }
        ASSERT_EQ(a.color_snapshot(), b.color_snapshot());
        ASSERT_EQ(a.depth_snapshot(), b.depth_snapshot());
    }
}

// One-row triangles whose single span is exactly `width` pixels, from the first vertex's colour
// and depth toward the second's, over stored depths that some pixels pass and some fail and
// colours that the blended shades mix with, drawn with the vector paths that Vector allows
// (which also resolve short widths as constants) and Shade, and with the scalar loop only and
// the scalar shade Reference.
template <class Depth, class Shade, vector_spans Vector, class Reference = gouraud_direct_shade>
void compare_single_spans(int32_t width, ZT_RGB32 left, ZT_RGB32 right, int32_t left_z, int32_t right_z) {
    using fast = strip<Depth, Shade, Vector>;
    using scalar = strip<Depth, Reference, vector_spans::scalar_only>;
    static_assert(fast::four_pixel_spans && !scalar::four_pixel_spans);
    test_host a(C, 67, 40), b(C, 67, 40);
    for (int32_t x = 0; x < 67; ++x) {
        uint16_t const stored = x % 3 == 1 ? 30000 : x % 5 == 2 ? 1 : 0xFFFF;
        a.set_depth(x, 5, stored);
        b.set_depth(x, 5, stored);
        uint32_t const under = 0x9E3779B9u * uint32_t(x + 1);
        a.set_pixel(x, 5, under);
        b.set_pixel(x, 5, under);
    }
    ZT_DCI_Point points[3] = {{3, 5, left_z}, {3 + width, 5, right_z}, {3, 6, 30000}};
    // The third colour is far from both others, so the triangle is never near-flat.
    ZT_RGB32 colors[3] = {left, right, ZT_RGB32{uint8_t(left.b0 ^ 0x80), uint8_t(left.b1 ^ 0x80), uint8_t(left.b2 ^ 0x80), 255}};
    triangle_target ta = make_triangle_target(*a.renderer, a.rendition, true, 0);
    triangle_target tb = make_triangle_target(*b.renderer, b.rendition, true, 0);
    auto never = [](int32_t) { FAIL() << "the table's colours are not near-flat"; };
    fill_gouraud_strip<fast, near_flat_rule::against_first>(ta, 3, points, colors, never);
    fill_gouraud_strip<scalar, near_flat_rule::against_first>(tb, 3, points, colors, never);
    ASSERT_EQ(a.color_snapshot(), b.color_snapshot());
    ASSERT_EQ(a.depth_snapshot(), b.depth_snapshot());
}

// Random strips inside the buffer drawn as the entries draw them (without clamps, the strip lying
// inside) and with every row and span clamped to the buffer, over the same depths and colours.
template <class Depth, class Shade>
void compare_unclamped(uint32_t seed) {
    using unclamped = strip<Depth, Shade, vector_spans::allowed>;
    using clamped = triangle_policies<uint32_t, row_table_address<uint32_t, Depth::enabled>, Depth, Shade, solid_face,
                                      short_span_rule::from_edges, vector_spans::allowed, buffer_clamps::always>;
    static_assert(unclamped::unclamped_strips && !clamped::unclamped_strips);
    std::mt19937 random(seed);
    ZT_Int_XY const origin{0, 0};  // random_depths_and_colors fills the buffer from device (0, 0)
    for (int trial = 0; trial < 300; ++trial) {
        SCOPED_TRACE(trial);
        test_host a(C, 67, 40, origin), b(C, 67, 40, origin);
        random_depths_and_colors(random, a, b, 67, 40);
        std::vector<ZT_DCI_Point> points;
        std::vector<ZT_RGB32> colors;
        int32_t const reach = trial % 3 == 0 ? 4 : trial % 3 == 1 ? 9 : 25;
        random_inside_strip(random, 67, 40, origin, reach, 18, points, colors);
        triangle_target ta = make_triangle_target(*a.renderer, a.rendition, true, 0);
        triangle_target tb = make_triangle_target(*b.renderer, b.rendition, true, 0);
        ASSERT_TRUE(strip_inside_buffer(ta, 18, points.data()));
        if constexpr (Shade::constant) {
            auto word = [](ZT_RGB32 c) { return typename Shade::triangle{c.word()}; };
            fill_colorized_strip<unclamped>(ta, 18, points.data(), colors.data(), false, word);
            fill_colorized_strip<clamped>(tb, 18, points.data(), colors.data(), false, word);
        } else {
            auto never = [](int32_t) { FAIL() << "random colours are not near-flat"; };
            fill_gouraud_strip<unclamped, near_flat_rule::against_first>(ta, 18, points.data(), colors.data(), never);
            fill_gouraud_strip<clamped, near_flat_rule::against_first>(tb, 18, points.data(), colors.data(), never);
        }
        ASSERT_EQ(a.color_snapshot(), b.color_snapshot());
        ASSERT_EQ(a.depth_snapshot(), b.depth_snapshot());
    }
}

}  // namespace

TEST(TriangleKernel, StripsInsideTheBufferDrawWhatClampedStripsDraw) {
    compare_unclamped<depth_test_16, gouraud_direct_lanes>(31);
    compare_unclamped<no_depth, gouraud_direct_lanes>(32);
    compare_unclamped<depth_test_16, constant_shade<uint32_t>>(33);
    compare_unclamped<depth_test_16, blended_gouraud_lanes>(34);
}

TEST(TriangleKernel, FourPixelSpansOfSmallTrianglesMatchTheScalarLoop) {
    // Strips of small triangles inside the buffer, many of whose spans are four pixels wide and
    // drawn as one block of the four-pixel path, against the scalar loop and channels.
    static_assert(kernel_detail::four_pixel_span_blocks<strip<depth_test_16, gouraud_direct_lanes, vector_spans::allowed>>);
    compare_paths<depth_test_16, gouraud_direct_lanes, gouraud_direct_shade>(415, 3);
    compare_paths<depth_test_16, gouraud_direct_lanes, gouraud_direct_shade>(416, 3);
}

TEST(TriangleKernel, StripsReachingPastTheBufferAreClamped) {
    // The buffer is 67 by 40 at the origin (-7, 5); a strip is inside when every point's buffer
    // x lies in 0..67 and its buffer y in 0..40. Origins of 2^30 and more in magnitude, where
    // wrapped differences could land inside, count as outside.
    test_host host(C, 67, 40, {-7, 5});
    triangle_target t = make_triangle_target(*host.renderer, host.rendition, true, 0);
    struct example {
        ZT_DCI_Point point;
        bool inside;
    };
    example const examples[] = {
        {{-7, 5, 0}, true},          {{60, 45, 0}, true},          {{-8, 20, 0}, false},
        {{61, 20, 0}, false},        {{0, 4, 0}, false},           {{0, 46, 0}, false},
        {{INT32_MIN, 20, 0}, false}, {{0, INT32_MAX, 0}, false},   {{0, INT32_MIN + 3, 0}, false},
    };
    for (example const& e : examples) {
        SCOPED_TRACE(testing::Message() << e.point.x << ", " << e.point.y);
        ZT_DCI_Point const strip[3] = {{0, 20, 0}, e.point, {10, 30, 0}};
        EXPECT_EQ(strip_inside_buffer(t, 3, strip), e.inside);
    }
    ZT_DCI_Point const near_origin[3] = {{0, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    for (ZT_Int_XY origin : {ZT_Int_XY{0, 1 << 30}, ZT_Int_XY{-(1 << 30) - 1, 0}, ZT_Int_XY{INT32_MIN, INT32_MIN}}) {
        triangle_target far = t;
        far.origin_x = origin.x;
        far.origin_y = origin.y;
        ZT_DCI_Point moved[3];
        for (int k = 0; k < 3; ++k)
            moved[k] = {int32_t(uint32_t(near_origin[k].x) + uint32_t(origin.x)),
                        int32_t(uint32_t(near_origin[k].y) + uint32_t(origin.y)), 0};
        EXPECT_FALSE(strip_inside_buffer(far, 3, moved)) << origin.x << ", " << origin.y;
    }
    // Buffers 2^15 wide or high and more count as outside (the unclamped edges' x and y
    // differences stay below 2^15); one less is still inside.
    ZT_DCI_Point const in_buffer[3] = {{-7, 5, 0}, {0, 20, 0}, {10, 30, 0}};
    for (int32_t size : {(1 << 15) - 1, 1 << 15, 1 << 20}) {
        triangle_target wide = t, high = t;
        wide.width = size;
        high.height = size;
        EXPECT_EQ(strip_inside_buffer(wide, 3, in_buffer), size < (1 << 15)) << size;
        EXPECT_EQ(strip_inside_buffer(high, 3, in_buffer), size < (1 << 15)) << size;
    }
}

TEST(TriangleKernel, EveryPointOfAStripIsTestedForLyingInsideTheBuffer) {
    // Strips of 1 to 13 points inside the 67 by 40 buffer at the origin (-7, 5), with one point
    // moved past one side of it at each place in turn (and with z values that look like
    // coordinates beyond it, which are not tested).
    test_host host(C, 67, 40, {-7, 5});
    triangle_target t = make_triangle_target(*host.renderer, host.rendition, true, 0);
    ZT_DCI_Point const beyond[] = {{-8, 20, 0}, {61, 20, 0}, {0, 4, 0}, {0, 46, 0}};
    std::mt19937 random(216);
    for (int32_t count = 1; count <= 13; ++count) {
        std::vector<ZT_DCI_Point> strip;
        for (int32_t k = 0; k < count; ++k)
            strip.push_back({int32_t(random() % 68) - 7, int32_t(random() % 41) + 5, k % 2 ? -100 : 1000});
        EXPECT_TRUE(strip_inside_buffer(t, count, strip.data())) << count;
        for (int32_t k = 0; k < count; ++k)
            for (ZT_DCI_Point const& p : beyond) {
                std::vector<ZT_DCI_Point> moved = strip;
                moved[k] = p;
                EXPECT_FALSE(strip_inside_buffer(t, count, moved.data())) << count << " " << k << " " << p.x << ", " << p.y;
            }
    }
}

TEST(TriangleKernel, SpansOfEveryShortWidthMatchTheScalarLoop) {
    // Extreme and odd differences of either sign, where a truncating division and a shift or
    // a rounding multiplication would part.
    struct ends {
        ZT_RGB32 left, right;
        int32_t left_z, right_z;
    };
    ends const cases[] = {
        {{0, 0, 0, 255}, {255, 255, 255, 255}, 0, 65535},
        {{255, 255, 255, 255}, {0, 0, 0, 255}, 65535, 0},
        {{1, 254, 7, 255}, {254, 1, 250, 255}, 65535, 1},
        {{200, 13, 99, 255}, {3, 250, 100, 255}, 12345, 54321},
        {{17, 90, 255, 255}, {16, 200, 0, 255}, 40000, 39999},
        // alphas across their range, for the blended shades
        {{0, 0, 0, 0}, {255, 255, 255, 255}, 0, 65535},
        {{255, 255, 255, 255}, {0, 0, 0, 0}, 65535, 0},
        {{1, 254, 7, 1}, {254, 1, 250, 254}, 100, 200},
        {{200, 13, 99, 128}, {3, 250, 100, 127}, 12345, 54321},
        {{9, 8, 7, 0}, {90, 80, 70, 0}, 50, 60000},
    };
    // Every short width, and the widths around the four- and eight-pixel paths' blocks and
    // minimums.
    std::vector<int32_t> widths = {15, 16, 17, 31, 32, 33, 39, 40, 41, 47, 48, 55, 63};
    for (int32_t width = 1; width <= 12; ++width) widths.push_back(width);
    for (int32_t width : widths)
        for (ends const& e : cases) {
            SCOPED_TRACE(width);
            auto both_paths = [&]<class Depth, class Shade>() {
                compare_single_spans<Depth, Shade, vector_spans::allowed>(width, e.left, e.right, e.left_z, e.right_z);
                compare_single_spans<Depth, Shade, vector_spans::four_pixel_only>(width, e.left, e.right, e.left_z,
                                                                                 e.right_z);
            };
            both_paths.template operator()<depth_test_16, gouraud_direct_shade>();
            both_paths.template operator()<no_depth, gouraud_direct_shade>();
            both_paths.template operator()<depth_test_16, gouraud_direct_lanes>();
            both_paths.template operator()<no_depth, gouraud_direct_lanes>();
            auto blended_paths = [&]<class Depth, class Shade>() {
                compare_single_spans<Depth, Shade, vector_spans::allowed, blended_gouraud_shade>(
                    width, e.left, e.right, e.left_z, e.right_z);
                compare_single_spans<Depth, Shade, vector_spans::four_pixel_only, blended_gouraud_shade>(
                    width, e.left, e.right, e.left_z, e.right_z);
            };
            blended_paths.template operator()<depth_test_16, blended_gouraud_lanes>();
            blended_paths.template operator()<no_depth, blended_gouraud_lanes>();
            blended_paths.template operator()<depth_test_16, blended_gouraud_shade>();
            blended_paths.template operator()<no_depth, blended_gouraud_shade>();
        }
}

TEST(TriangleKernel, VectorSpansWriteWhatTheScalarLoopWrites) {
    // With eight pixels at a time where the machine allows, and with four only.
    constexpr vector_spans four = vector_spans::four_pixel_only;
    compare_paths<depth_test_16, gouraud_direct_shade>(1);
    compare_paths<no_depth, gouraud_direct_shade>(2);
    compare_paths<depth_test_16, constant_shade<uint32_t>>(3);
    compare_paths<depth_test_16, gouraud_direct_shade, gouraud_direct_shade, four>(6);
    compare_paths<no_depth, gouraud_direct_shade, gouraud_direct_shade, four>(7);
    compare_paths<depth_test_16, constant_shade<uint32_t>, constant_shade<uint32_t>, four>(8);
}

TEST(TriangleKernel, BlendedVectorSpansWriteWhatTheScalarLoopWrites) {
    // Over the random colours under the strips; eight pixels at a time where the machine
    // allows, and four only.
    constexpr vector_spans four = vector_spans::four_pixel_only;
    using keep = blended_word_shade<blend_opaque_rule::keep_byte3>;
    using whole = blended_word_shade<blend_opaque_rule::store_whole_word>;
    compare_paths<depth_test_16, blended_gouraud_shade>(11);
    compare_paths<no_depth, blended_gouraud_shade>(12);
    compare_paths<depth_test_16, keep>(13);
    compare_paths<no_depth, keep>(14);
    compare_paths<depth_test_16, whole>(15);
    compare_paths<no_depth, whole>(16);
    compare_paths<depth_test_16, blended_gouraud_lanes, blended_gouraud_shade, four>(17);
    compare_paths<no_depth, blended_gouraud_lanes, blended_gouraud_shade, four>(18);
    compare_paths<depth_test_16, keep, keep, four>(19);
    compare_paths<no_depth, whole, whole, four>(20);
}

TEST(TriangleKernel, GouraudLanesWriteWhatTheScalarChannelsWrite) {
    compare_paths<depth_test_16, gouraud_direct_lanes, gouraud_direct_shade>(4);
    compare_paths<no_depth, gouraud_direct_lanes, gouraud_direct_shade>(5);
    // with alpha in the fourth lane, blended over the colours under the strips
    compare_paths<depth_test_16, blended_gouraud_lanes, blended_gouraud_shade>(9);
    compare_paths<no_depth, blended_gouraud_lanes, blended_gouraud_shade>(10);
}

#if KVRV_SSE2_SPANS
TEST(TriangleKernel, FloatLaneDivisionIsTheIntegerDivision) {
    // Every step of byte-valued lanes, d << 16 for d of -255 to 255, over counts up to 2^16 and
    // a few far larger, and the largest magnitudes the division promises.
    std::vector<int32_t> counts;
    for (int32_t n = 1; n <= 65536; ++n) counts.push_back(n);
    for (int32_t n : {65537, 99991, 1 << 20, (1 << 24) - 1, 1 << 24, (1 << 24) + 1, 123456789, INT32_MAX}) counts.push_back(n);
    for (int32_t n : counts)
        for (int32_t d = -255; d <= 255; d += 4) {
            int32_t const a[4] = {d * 65536, (d + 1) * 65536, (d + 2) * 65536, d + 3 == 256 ? (1 << 24) - 1 : (d + 3) * 65536};
            alignas(16) int32_t q[4];
            _mm_store_si128(reinterpret_cast<__m128i*>(q),
                            divide_small_lanes(_mm_setr_epi32(a[0], a[1], a[2], a[3]), n));
            for (int k = 0; k < 4; ++k) {
                if (q[k] != a[k] / n) {
                    FAIL() << a[k] << " / " << n << ": " << q[k];
                }
            }
        }
}
#endif

// The spans' start values and steps, which the depth and the byte-valued lanes take from the
// edges' integer parts masked in place, against the steppers' rule from the integer parts read
// out (init_z_stepper_17_15 and the scalar channels' general rule): random accumulators (any
// depth bits; channels of integer parts 0 to 255), every width to 4096 as the kernel passes
// it, and the short widths it passes as constants.
TEST(TriangleKernel, SpanSetUpIsTheSteppersRuleFromTheEdgesIntegerParts) {
    std::mt19937 random(2029);
    auto check = [&](auto width) {
        int32_t const n = int32_t(width);
        for (int trial = 0; trial < 64; ++trial) {
            depth_test_16::edge dl, dr;
            dl.z = stepper{int32_t(random()), 0};
            dr.z = stepper{int32_t(random()), 0};
            // the extremes of the 16 integer bits now and then
            if (trial % 8 == 0) dl.z.value = int32_t(random() & 0x7FFFu), dr.z.value = int32_t(0xFFFFFFFFu - (random() & 0x7FFFu));
            stepper expected_z;
            init_z_stepper_17_15(expected_z, depth_from_fixed(dl.z.value) & 0xFFFF, depth_from_fixed(dr.z.value) & 0xFFFF, n);
            depth_test_16::span const z = depth_test_16::general(dl, dr, width);
            ASSERT_EQ(z.z.value, expected_z.value) << n;
            ASSERT_EQ(z.z.step, expected_z.step) << n << ": " << dl.z.value << " to " << dr.z.value;
#if KVRV_SSE2_SPANS
            gouraud_direct_shade::edge sl, sr;
            auto channel = [&] { return int32_t(random() % 256u) << 16 | int32_t(random() & 0xFFFFu); };
            if (trial % 8 == 1) {  // the largest differences of either sign
                for (int k = 0; k < 3; ++k) sl.c[k] = stepper{k == 1 ? 0xFFFFFF : 0x7FFF, 0}, sr.c[k] = stepper{k == 1 ? 0 : 0xFF0000, 0};
            } else {
                for (int k = 0; k < 3; ++k) sl.c[k] = stepper{channel(), 0}, sr.c[k] = stepper{channel(), 0};
            }
            gouraud_direct_lanes::edge ll, lr;
            ll.value = _mm_setr_epi32(sl.c[2].value, sl.c[1].value, sl.c[0].value, 255 << 16 | 0x8000);
            lr.value = _mm_setr_epi32(sr.c[2].value, sr.c[1].value, sr.c[0].value, 255 << 16 | 0x8000);
            ll.increment = lr.increment = _mm_setzero_si128();
            gouraud_direct_shade::span const expected = gouraud_direct_shade::general(sl, sr, n);
            gouraud_direct_lanes::span const lanes = gouraud_direct_lanes::general(ll, lr, width);
            for (int k = 0; k < 3; ++k) {
                ASSERT_EQ(lanes.channel(k).value, expected.c[k].value) << n << " channel " << k;
                ASSERT_EQ(lanes.channel(k).step, expected.c[k].step) << n << " channel " << k << ": " << sl.c[k].value
                                                                     << " to " << sr.c[k].value;
            }
            // lane 3 keeps 255
            EXPECT_EQ(gouraud_direct_lanes::bytes_of(lanes) >> 24, 255u);
#endif
        }
    };
    for (uint32_t width = 1; width <= 4096; ++width) check(width);
    [&]<uint32_t... w>(std::integer_sequence<uint32_t, w...>) {
        (check(std::integral_constant<uint32_t, w>{}), ...);
    }(std::integer_sequence<uint32_t, 1, 2, 3, 4, 5, 6, 7, 8, 9>{});
}

TEST(TriangleKernel, TrianglesReachingPastTheBufferDrawInsideItWhatTheyDrawWhole) {
    // An 8 by 2 buffer, the gouraud triangle (0, 0) (16, 0) (0, 2) from black to red: row 0 is
    // the span [0, 16) cut at column 8, its channel stepping 255 / 16 per pixel.
    {
        test_host host(A, 8, 2);
        ZT_DCI_Point const points[3] = {{0, 0, 0}, {16, 0, 0}, {0, 2, 0}};
        ZT_RGB32 const colors[3] = {{0, 0, 0, 255}, {0, 0, 255, 255}, {0, 0, 0, 255}};
        draw_dci_gouraud_polytriangle_direct(host.renderer, host.rendition, 3, points, colors);
        for (uint32_t x = 0; x < 8; ++x) EXPECT_EQ(host.pixel(int32_t(x), 0), 0xFF000000u | x << 20) << x;
    }
    // The same triangle moved 8 columns left: row 0 shows the span's second half, pixel k of the
    // span at column k - 8.
    {
        test_host host(A, 8, 2);
        ZT_DCI_Point const points[3] = {{-8, 0, 0}, {8, 0, 0}, {-8, 2, 0}};
        ZT_RGB32 const colors[3] = {{0, 0, 0, 255}, {0, 0, 255, 255}, {0, 0, 0, 255}};
        draw_dci_gouraud_polytriangle_direct(host.renderer, host.rendition, 3, points, colors);
        for (uint32_t k = 8; k < 16; ++k) {
            uint32_t const red = (0x8000 + k * (255u << 16) / 16) >> 16;
            EXPECT_EQ(host.pixel(int32_t(k - 8), 0), 0xFF000000u | red << 16) << k;
        }
    }
    // Random strips reaching past every side of an 8 by 6 buffer against the same strips drawn
    // in a buffer that holds them, for the kernel's span paths: spans cut on either side (short
    // ones too), depth, blending, patterns.
    struct Family {
        char const* name;
        action_case which;
        bool gouraud;
        int32_t pattern;  // 64: solid
    } const families[] = {
        {"gouraud", A, true, 64},          {"gouraud depth", C, true, 64}, {"colorized depth", C, false, 64},
        {"gouraud blend", A_BLEND, true, 64}, {"gouraud patterned", A, true, 21}, {"colorized patterned depth", C, false, 37},
    };
    std::mt19937 random(1107);
    for (Family const& f : families) {
        for (int trial = 0; trial < 100; ++trial) {
            SCOPED_TRACE(testing::Message() << f.name << " trial " << trial);
            test_host host(f.which, 8, 6), whole(f.which, 28, 26, {-10, -10});
            for (test_host* h : {&host, &whole}) {
                h->clip().hidden_surface = 1;
                if (h->renderer->depth_image) h->fill_depths(0xFFFF);
                h->fill_pixels(0x80402010);
                h->face().pattern = f.pattern;
                h->mode().pattern_flags = ZT_PATTERN_OPAQUE;
                h->color().contrast_color = ZT_RGB32::from_word(0x11223344);
            }
            // pattern phases follow buffer coordinates
            whole.mode().pattern_origin_x = 10;
            whole.mode().pattern_origin_y = 10;
            std::vector<ZT_DCI_Point> points;
            std::vector<ZT_RGB32> colors;
            random_gouraud_strip(random, 8, 6, 5, points, colors);  // x -10 to 17, y -10 to 15
            for (test_host* h : {&host, &whole}) {
                if (f.which == A_BLEND) {
                    draw_dci_gouraud_polytriangle_direct_blend(h->renderer, h->rendition, 5, points.data(), colors.data());
                } else if (f.which == A) {
                    draw_dci_gouraud_polytriangle_direct(h->renderer, h->rendition, 5, points.data(), colors.data());
                } else if (f.gouraud) {
                    draw_dci_gouraud_polytriangle_direct_depth(h->renderer, h->rendition, 5, points.data(), colors.data());
                } else {
                    draw_dci_colorized_polytriangle_direct_depth(h->renderer, h->rendition, 5, points.data(), colors.data(),
                                                                false);
                }
            }
            for (int32_t y = 0; y < 6; ++y)
                for (int32_t x = 0; x < 8; ++x) {
                    ASSERT_EQ(host.pixel(x, y), whole.pixel(x, y)) << x << ", " << y;
                    if (host.renderer->depth_image) {
                        ASSERT_EQ(host.depth(x, y), whole.depth(x, y)) << x << ", " << y;
                    }
                }
        }
    }
}

TEST(TriangleKernel, VertexOrderIsAStableSortByY) {
    // Every order of three y values among {0, 1} and {0, 1, 2}: the order is sorted, equal
    // values keep their strip order, and the y values it carries are those of its vertices.
    for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b)
            for (int c = 0; c < 3; ++c) {
                int y[3] = {a, b, c};
                vertex_order o = sort_by_y(a, b, c);
                int idx[3] = {o.top, o.middle, o.bottom};
                int const sorted_y[3] = {o.top_y, o.middle_y, o.bottom_y};
                EXPECT_EQ(idx[0] + idx[1] + idx[2], 3);
                for (int k = 0; k < 3; ++k) EXPECT_EQ(sorted_y[k], y[idx[k]]) << a << b << c;
                for (int k = 0; k < 2; ++k) {
                    EXPECT_LE(y[idx[k]], y[idx[k + 1]]);
                    if (y[idx[k]] == y[idx[k + 1]]) {
                        EXPECT_LT(idx[k], idx[k + 1]) << a << b << c;
                    }
                }
            }
}

