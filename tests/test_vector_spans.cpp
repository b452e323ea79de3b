// The vector paths of the fills and the blended spans against their scalar loops: random spans of
// every width around the block sizes, at every alignment, inside guard words that must stay as
// they were.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "raster/textured_shades.h"
#include "raster/triangle_spans_sse2.h"
#include "support/texture_helpers.h"
#include "support/triangle_helpers.h"

namespace {

#if KVRV_SSE2_SPANS
constexpr uint32_t guard = 0xDEADBEEFu;

// Runs fill(p, n, value) for every start word 0 to 8 past a 32-byte boundary and the widths
// given, into a buffer of guard words, and checks that exactly the n words from p hold value.
template <class Fill>
void check_fill(Fill fill, std::vector<uint32_t> const& widths) {
    std::mt19937 random(5);
    for (uint32_t n : widths)
        for (uint32_t offset = 0; offset <= 8; ++offset) {
            SCOPED_TRACE(testing::Message() << "width " << n << ", offset " << offset);
            alignas(32) static uint32_t buffer[512];
            std::fill(std::begin(buffer), std::end(buffer), guard);
            uint32_t const value = uint32_t(random());
            fill(buffer + 8 + offset, n, value);
            for (uint32_t i = 0; i < 512; ++i) {
                bool const inside = i >= 8 + offset && i < 8 + offset + n;
                ASSERT_EQ(buffer[i], inside ? value : guard) << "word " << i;
            }
        }
}

std::vector<uint32_t> widths_from(uint32_t first, uint32_t last) {
    std::vector<uint32_t> w;
    for (uint32_t n = first; n <= last; ++n) w.push_back(n);
    return w;
}

TEST(VectorFills, EveryWidthAndAlignmentFillsExactlyItsWords) {
    // fill_words itself, on this machine's paths: the scalar loop below 8, the 16-byte stores,
    // the 32-byte ones from wide_fill_minimum on where the machine has AVX2.
    check_fill(fill_words, widths_from(0, 200));
    // The 16-byte path at widths that fill_words sends to the 32-byte one here.
    check_fill(kernel_detail::fill_words_narrow, widths_from(8, 200));
    if (kernel_detail::eight_pixel_spans_available) check_fill(kernel_detail::fill_words_wide, widths_from(8, 200));
}

template <class Shade, vector_spans Vector>
using textured_strip = triangle_policies<textured_word, textured_row_address, depth_test_16, Shade, solid_face,
                                         short_span_rule::from_edges, Vector>;

// Random textured strips (reaching past the buffer's edges) over random depths and colours,
// with texture parameters from -1.5 to 2.5 times the image (so a coordinate that does not
// repeat leaves it), drawn with the vector paths and with the scalar loop only: both buffers
// must come out the same. The texture is 16 by 8 texels of random words, wrapped as given.
// Vector: eight pixels at a time where the machine allows, or four only.
template <class Shade, vector_spans Vector = vector_spans::allowed>
void compare_textured_paths(uint32_t seed, int32_t wrap_u, int32_t wrap_v) {
    using fast = textured_strip<Shade, Vector>;
    using scalar = textured_strip<Shade, vector_spans::scalar_only>;
    static_assert(fast::four_pixel_spans && !scalar::four_pixel_spans);
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> parameter(-1.5f, 2.5f);
    for (int trial = 0; trial < 200; ++trial) {
        SCOPED_TRACE(trial);
        texture_test_host a(C, 67, 40), b(C, 67, 40);
        ZT_Texture& texture = a.set_texture(16, 8);
        texture.wrap_u = wrap_u;
        texture.wrap_v = wrap_v;
        // random texels, with opaque and transparent ones among them
        for (int32_t r = 0; r < 8; ++r)
            for (int32_t c = 0; c < 16; ++c) {
                uint32_t const word = uint32_t(random());
                a.texel(c, r) = c % 5 == 1 ? word | 0xFF000000u : c % 5 == 2 ? word & 0x00FFFFFFu : word;
            }
        texture_sampler sampler;
        setup_texture_sampler(sampler, a.texture);
        random_depths_and_colors(random, a, b, 67, 40);
        std::vector<ZT_DCI_Point> points;
        std::vector<ZT_RGB32> colors;
        random_gouraud_strip(random, 67, 40, 6, points, colors);
        if (trial % 4 == 1) colors[0].b3 = 255;
        // Channels from 255 down to 0 between neighbouring points: stepped over many rows, a
        // falling channel drifts below 0, where the product takes the clamped value.
        if (trial % 4 == 2)
            for (int i = 0; i < 6; ++i) {
                uint8_t const c = i % 2 ? 0 : 255;
                colors[i] = ZT_RGB32{c, c, c, c};
            }
        std::vector<ZT_Parameter> parameters;
        for (int i = 0; i < 6; ++i) parameters.push_back({parameter(random), parameter(random), 0.0f});
        auto draw = [&]<class K>(test_host& host) {
            triangle_target t = make_triangle_target(*host.renderer, host.rendition, true, 0);
            auto vertex = [&](int j) {
                return make_kernel_vertex<K>(t, points[j], Shade::vertex_of(sampler, parameters[j], &colors[j]));
            };
            typename Shade::triangle const tri{&sampler};
            for (int i = 0; i + 2 < 6; ++i) fill_triangle<K>(t, vertex(i), vertex(i + 1), vertex(i + 2), tri);
        };
        draw.template operator()<fast>(a);
        draw.template operator()<scalar>(b);
        ASSERT_EQ(a.color_snapshot(), b.color_snapshot());
        ASSERT_EQ(a.depth_snapshot(), b.depth_snapshot());
    }
}

// One span of 64 pixels whose channels start below 0 and rise through it (as channels that
// have drifted below their vertices' values do at the end of a long falling edge), drawn by
// the shade's vector share (Wide or four pixels at a time) with the scalar loop finishing, and
// by the scalar loop alone: both buffers must come out the same.
template <class Shade, bool Wide>
void compare_rising_channels() {
    texture_test_host host(C, 4, 4);
    host.set_texture(16, 8);
    std::mt19937 random(21);
    for (int32_t r = 0; r < 8; ++r)
        for (int32_t c = 0; c < 16; ++c) host.texel(c, r) = uint32_t(random()) | 0xFF000000u;
    texture_sampler sampler;
    setup_texture_sampler(sampler, host.texture);
    typename Shade::triangle const tri{&sampler};
    typename Shade::span span{};
    span.u = {0x8000, 0x6000};
    span.v = {0x28000, 0x3000};
    for (int k = 0; k < Shade::channels; ++k) span.c[k] = stepper{-2500 + 700 * k, 97 + 13 * k};
    depth_test_16::span depth{{1000 << 15, 1 << 15}};
    uint32_t colors[2][64];
    uint16_t depths[2][64];
    for (int i = 0; i < 64; ++i) {
        colors[0][i] = colors[1][i] = uint32_t(random());
        depths[0][i] = depths[1][i] = i % 7 == 3 ? 0 : 0xFFFF;
    }
    auto scalar_pixels = [&](int side, int from, typename Shade::span& s, depth_test_16::span& ds) {
        for (int i = from; i < 64; ++i) {
            row_table_address<uint32_t, true>::cursor c{&colors[side][i], &depths[side][i]};
            textured_row_address::store<depth_test_16>(c, Shade::color(s, tri, &colors[side][i], 0), ds);
            s.step();
            ds.step();
        }
    };
    typename Shade::span vector_span = span, scalar_span = span;
    depth_test_16::span vector_depth = depth, scalar_depth = depth;
    uint32_t const done = Shade::template vector_span<Wide>(colors[0], depths[0], 64, vector_depth, vector_span, tri);
    EXPECT_EQ(done, 64u);
    scalar_pixels(0, int(done), vector_span, vector_depth);
    scalar_pixels(1, 0, scalar_span, scalar_depth);
    for (int i = 0; i < 64; ++i) {
        ASSERT_EQ(colors[0][i], colors[1][i]) << "pixel " << i;
        ASSERT_EQ(depths[0][i], depths[1][i]) << "pixel " << i;
    }
}

TEST(VectorTexturedSpans, ChannelsBelowZeroModulateAsTheScalarLoopDoes) {
    compare_rising_channels<textured_modulated_shade, true>();
    compare_rising_channels<textured_modulated_shade, false>();
    compare_rising_channels<textured_blend_modulated_shade, true>();
    compare_rising_channels<textured_blend_modulated_shade, false>();
}

TEST(VectorTexturedSpans, WriteWhatTheScalarLoopWrites) {
    compare_textured_paths<textured_replace_shade>(1, ZT_WRAP_REPEAT, ZT_WRAP_REPEAT);
    compare_textured_paths<textured_replace_shade>(2, ZT_WRAP_SKIP, ZT_WRAP_REPEAT);
    compare_textured_paths<textured_replace_shade>(3, ZT_WRAP_REPEAT, ZT_WRAP_SKIP);
    compare_textured_paths<textured_modulated_shade>(6, ZT_WRAP_REPEAT, ZT_WRAP_REPEAT);
    compare_textured_paths<textured_modulated_shade>(7, ZT_WRAP_SKIP, ZT_WRAP_SKIP);
    compare_textured_paths<textured_blend_replace_shade>(8, ZT_WRAP_REPEAT, ZT_WRAP_SKIP);
    compare_textured_paths<textured_blend_modulated_shade>(9, ZT_WRAP_SKIP, ZT_WRAP_REPEAT);
    compare_textured_paths<textured_blend_modulated_shade>(10, ZT_WRAP_REPEAT, ZT_WRAP_REPEAT);
    constexpr vector_spans four = vector_spans::four_pixel_only;
    compare_textured_paths<textured_replace_shade, four>(4, ZT_WRAP_REPEAT, ZT_WRAP_REPEAT);
    compare_textured_paths<textured_replace_shade, four>(5, ZT_WRAP_SKIP, ZT_WRAP_SKIP);
    compare_textured_paths<textured_modulated_shade, four>(11, ZT_WRAP_REPEAT, ZT_WRAP_SKIP);
    compare_textured_paths<textured_blend_replace_shade, four>(12, ZT_WRAP_REPEAT, ZT_WRAP_REPEAT);
    compare_textured_paths<textured_blend_modulated_shade, four>(13, ZT_WRAP_SKIP, ZT_WRAP_REPEAT);
}
#endif

}  // namespace
