// Textured direct strips of case C, with and without blending: texel addressing and the row
// flip, wrap modes, modulation and replacement, byte 3, the depth rules, the blend, routing to
// the host routines, clipped strips against whole ones, and hostile input.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "raster/debug_counters.h"
#include "raster/direct_blend.h"
#include "raster/textured_shades.h"
#include "support/test_host.h"
#include "support/texture_helpers.h"
#include "support/triangle_helpers.h"
#include "raster/textured_strips.h"
#include "triangles_direct/triangles_direct.h"

namespace {

using points_t = std::vector<ZT_DCI_Point>;
using colors_t = std::vector<ZT_RGB32>;
using parameters_t = std::vector<ZT_Parameter>;

ZT_RGB32 rgb(uint32_t word) { return ZT_RGB32::from_word(word); }

constexpr uint32_t background = 0x11223344;

// A host with the depth test on, depths far and every pixel the background; the rendition's
// material holds a texture of the given size whose texels are all 0.
struct textured_host : texture_test_host {
    explicit textured_host(action_case which = C, int32_t width = 16, int32_t height = 16, ZT_Int_XY origin = {0, 0})
        : texture_test_host(which, width, height, origin) {
        clip().hidden_surface = 1;
        fill_depths(0xFFFF);
        fill_pixels(background);
        set_texture(8, 8);
    }
};

// An action of the textured slots, with integer or float points.
struct textured_action {
    char const* name;
    action_case which;
    char const* host_routine;
    ZT_Textured_DCI_Action integer;
    ZT_Textured_2D_Action floats;
};

std::vector<textured_action> const actions{
    {"dci", C, "ZD_Standard_Draw_DCI_Textured_Polytriangle", draw_dci_textured_polytriangle_direct_depth, nullptr},
    {"dc", C, "ZD_Standard_Draw_DC_Textured_Polytriangle", nullptr, draw_dc_textured_polytriangle_direct_depth},
    {"2di", C, "ZD_Standard_Draw_2DI_Textured_Polytriangle", draw_2di_textured_polytriangle_direct_depth, nullptr},
    {"2d", C, "ZD_Standard_Draw_2D_Textured_Polytriangle", nullptr, draw_2d_textured_polytriangle_direct_depth},
    {"dci blend", C_BLEND, "ZD_Standard_Draw_DCI_Textured_Polytriangle",
     draw_dci_textured_polytriangle_direct_blend_depth, nullptr},
    {"dc blend", C_BLEND, "ZD_Standard_Draw_DC_Textured_Polytriangle", nullptr,
     draw_dc_textured_polytriangle_direct_blend_depth},
    {"2di blend", C_BLEND, "ZD_Standard_Draw_2DI_Textured_Polytriangle",
     draw_2di_textured_polytriangle_direct_depth_blend, nullptr},
    {"2d blend", C_BLEND, "ZD_Standard_Draw_2D_Textured_Polytriangle", nullptr,
     draw_2d_textured_polytriangle_direct_depth_blend},
};

// The call's arguments as the action receives them (float points made from the integers).
struct textured_call {
    points_t points;
    std::vector<ZT_Point> float_points;
    colors_t colors;
    parameters_t parameters;
    std::vector<float> floats;
    std::vector<ZT_Vector> normals;
    bool with_colors = true;
    bool with_normals = false;

    void draw(test_host& host, textured_action const& a) {
        float_points.clear();
        for (ZT_DCI_Point const& p : points) float_points.push_back({float(p.x), float(p.y), float(p.z)});
        floats.assign(points.size(), 0.0f);
        normals.assign(points.size(), ZT_Vector{0, 0, 1});
        ZT_RGB32 const* c = with_colors ? colors.data() : nullptr;
        ZT_Vector const* n = with_normals ? normals.data() : nullptr;
        int32_t const count = int32_t(points.size());
        if (a.integer) {
            a.integer(host.renderer, host.rendition, count, points.data(), c, parameters.data(), floats.data(), n);
        } else {
            a.floats(host.renderer, host.rendition, count, float_points.data(), c, parameters.data(), floats.data(), n);
        }
    }
    void const* point_pointer(textured_action const& a) const {
        return a.integer ? static_cast<void const*>(points.data()) : static_cast<void const*>(float_points.data());
    }
};

// The square [0, 8) x [0, 8) at depth z as a strip of two triangles whose texture parameters
// put texel column x and texel v = y at pixel (x, y) of an 8 by 8 texture (scaled by `scale`).
textured_call square(int32_t z = 100, ZT_RGB32 color = rgb(0xFFFFFFFF), float scale = 1.0f) {
    textured_call c;
    c.points = {{0, 0, z}, {8, 0, z}, {0, 8, z}, {8, 8, z}};
    for (ZT_DCI_Point const& p : c.points) c.parameters.push_back({scale * float(p.x) / 8, scale * float(p.y) / 8, 0});
    c.colors.assign(4, color);
    return c;
}

// Texels that name their column and row: byte 0 the column, byte 1 the row, bytes 2 and 3 given.
void name_texels(textured_host& host, uint8_t byte2 = 0x40, uint8_t alpha = 0xFF) {
    for (int32_t r = 0; r < host.image().height; ++r)
        for (int32_t c = 0; c < host.image().width; ++c)
            host.texel(c, r) = uint32_t(alpha) << 24 | uint32_t(byte2) << 16 | uint32_t(r) << 8 | uint32_t(c);
}

// The modulation rule: bits 16 to 23 of texel byte times the 8.8 channel of a vertex byte.
uint32_t modulated_byte(uint32_t vertex_byte, uint32_t texel_byte) {
    return (((vertex_byte << 8) + 0x80) * texel_byte >> 16) & 0xFF;
}

uint32_t modulated_word(ZT_RGB32 vertex, uint32_t texel) {
    return 0xFF000000u | modulated_byte(vertex.b2, (texel >> 16) & 0xFF) << 16 |
           modulated_byte(vertex.b1, (texel >> 8) & 0xFF) << 8 | modulated_byte(vertex.b0, texel & 0xFF);
}

textured_action const& action_named(char const* name) {
    for (textured_action const& a : actions)
        if (std::string(a.name) == name) return a;
    throw std::runtime_error(name);
}

}  // namespace

// ---- channels

TEST(TexturedChannels, EdgeValuesAndStepsOfBothScales) {
    struct Case {
        bool times_257;
        int32_t c0, c1, rows;
        int32_t value, step;
    } const cases[] = {
        {false, 255, 255, 5, 65408, 0},        // (255 << 8) + 0x80
        {false, 0, 0, 5, 128, 0},
        {false, 0, 255, 4, 128, 16320},        // (255 << 14) >> 8
        {false, 255, 0, 3, 65408, -21760},     // (-255 << 16) / 3 = -5570560, >> 8
        {false, 255, 0, 7, 65408, -9326},      // -2387382 >> 8, arithmetic
        {true, 255, 255, 5, 65536, 0},         // 255 x 257 + 1
        {true, 0, 0, 5, 1, 0},
        {true, 255, 0, 3, 65536, -21845},      // -65535 / 3, the product formed in 64 bits
        {true, 0, 255, 2, 1, 32767},           // (65535 x 65536) >> 1 >> 16
        {true, 255, 0, 2, 65536, -32768},      // the shift of a negative product floors
        {true, 10, 11, 6, 2571, 42},           // (257 x 65536) / 6 = 2807125, >> 16
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.times_257 ? "257: " : "8.8: ") << c.c0 << " to " << c.c1 << " over "
                                        << c.rows);
        stepper s;
        if (c.times_257) {
            init_channel_257(s, c.c0, c.c1, c.rows);
        } else {
            init_channel_8_8(s, c.c0, c.c1, c.rows);
        }
        EXPECT_EQ(s.value, c.value);
        EXPECT_EQ(s.step, c.step);
    }
}

TEST(TexturedLookup, ColumnsWrapByMaskAndTexelVZeroIsTheLastRow) {
    // A 4 by 2 texture; coordinates are the integer parts of 16.16 values, read unsigned.
    struct Case {
        int32_t wrap, u, v;
        int32_t column, row;  // -1: outside
    } const cases[] = {
        {ZT_WRAP_SKIP, 0, 0, 0, 1},       {ZT_WRAP_SKIP, 3, 1, 3, 0},       {ZT_WRAP_SKIP, 4, 0, -1, -1},
        {ZT_WRAP_SKIP, 0, 2, -1, -1},     {ZT_WRAP_SKIP, -1, 0, -1, -1},    {ZT_WRAP_REPEAT, 4, 0, 0, 1},
        {ZT_WRAP_REPEAT, -1, 0, 3, 1},    {ZT_WRAP_REPEAT, 6, 3, 2, 0},     {ZT_WRAP_REPEAT, 65535, 65535, 3, 0},
    };
    ZT_Handle<ZT_Texture> texture(new ZT_Texture(new ZT_Shared_Image(4, 2, ZT_FORMAT_RGB32)));
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << "wrap " << c.wrap << " at " << c.u << ", " << c.v);
        texture->wrap_u = texture->wrap_v = c.wrap;
        texture_sampler sampler;
        setup_texture_sampler(sampler, texture);
        ZT_RGB32 const* at = sample_texel(sampler, int32_t(uint32_t(c.u) << 16) + 0x8000, int32_t(uint32_t(c.v) << 16) + 0x8000);
        if (c.column < 0) {
            EXPECT_EQ(at, nullptr);
        } else {
            EXPECT_EQ(at, texel_address(sampler, c.column, c.row));
        }
        release_reference(sampler.image);
    }
}

TEST(TexturedLookup, TrianglesAreFittedForStepping) {
    // On a 4 by 4 texture, for either axis: an axis drawn once that lies wholly outside the
    // image takes -1 at every vertex (its 16.16 values would alias into it); any other axis
    // keeps its values. A clipped triangle whose axis spreads wider than 32767 texels is refused.
    struct Case {
        int32_t wrap;
        int32_t u[3];
        int32_t fitted[3];
        bool steppable;
    } const cases[] = {
        {ZT_WRAP_SKIP, {65537, 65538, 65540}, {-1, -1, -1}, true},
        {ZT_WRAP_SKIP, {4, 9, 30000}, {-1, -1, -1}, true},
        {ZT_WRAP_SKIP, {-65535, -65534, -40000}, {-1, -1, -1}, true},
        {ZT_WRAP_SKIP, {3, 9, 30000}, {3, 9, 30000}, true},
        {ZT_WRAP_SKIP, {-1, 0, -3}, {-1, 0, -3}, true},
        {ZT_WRAP_REPEAT, {65537, 65538, 65540}, {65537, 65538, 65540}, true},
        {ZT_WRAP_SKIP, {0, 32767, 1}, {0, 32767, 1}, true},
        {ZT_WRAP_SKIP, {0, 32768, 1}, {0, 32768, 1}, false},
        {ZT_WRAP_REPEAT, {INT32_MIN, INT32_MAX, 0}, {INT32_MIN, INT32_MAX, 0}, false},
    };
    ZT_Handle<ZT_Texture> texture(new ZT_Texture(new ZT_Shared_Image(4, 4, ZT_FORMAT_RGB32)));
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << "wrap " << c.wrap << " u " << c.u[0] << ", " << c.u[1] << ", " << c.u[2]);
        for (bool on_v : {false, true}) {
            texture->wrap_u = on_v ? ZT_WRAP_REPEAT : c.wrap;
            texture->wrap_v = on_v ? c.wrap : ZT_WRAP_REPEAT;
            texture_sampler sampler;
            setup_texture_sampler(sampler, texture);
            texel_pair t[3];
            for (int k = 0; k < 3; ++k) t[k] = on_v ? texel_pair{1, c.u[k]} : texel_pair{c.u[k], 1};
            EXPECT_EQ(texel_triangle_steppable(t[0], t[1], t[2]), c.steppable);
            if (c.steppable) fit_texel_triangle(sampler, t[0], t[1], t[2]);
            for (int k = 0; c.steppable && k < 3; ++k) {
                EXPECT_EQ(on_v ? t[k].v : t[k].u, c.fitted[k]) << k;
                EXPECT_EQ(on_v ? t[k].u : t[k].v, 1) << k;
            }
            release_reference(sampler.image);
        }
    }
}

// ---- texels, modulation, byte 3

TEST(TexturedStrip, TexelColumnIsUAndTexelVZeroIsTheLastRow) {
    // Every action that draws a strip lying inside the clip rectangle, replace and modulated
    // by white: pixel (x, y) shows texel column x of image row 7 - y.
    for (textured_action const& a : actions) {
        for (bool modulate : {false, true}) {
            SCOPED_TRACE(testing::Message() << a.name << (modulate ? " modulated" : " replace"));
            textured_host host(a.which);
            name_texels(host);
            host.texture->modulate_flag = modulate;
            textured_call call = square();
            call.draw(host, a);
            for (int32_t y = 0; y < 8; ++y)
                for (int32_t x = 0; x < 8; ++x) {
                    uint32_t texel = host.texel(x, 7 - y);
                    uint32_t expected = modulate ? modulated_word(rgb(0xFFFFFFFF), texel) : texel;
                    if (modulate && a.which == C_BLEND) expected = texel;  // 65536 x byte >> 16 is the byte
                    ASSERT_EQ(host.pixel(x, y), expected) << x << ", " << y;
                    ASSERT_EQ(host.depth(x, y), 100) << x << ", " << y;
                }
            EXPECT_EQ(host.pixel(8, 0), background);
            EXPECT_EQ(host.pixel(0, 8), background);
        }
    }
}

TEST(TexturedStrip, ModulationOfATexelByAVertexColour) {
    struct Case {
        uint8_t vertex, texel, expected;
    } const cases[] = {
        {255, 255, 254},  // white on white
        {0, 255, 0},      // a vertex byte 0 gives 0 for every texel
        {0, 17, 0},
        {128, 255, 127},
        {255, 0, 0},
        {100, 200, 78},  // (25728 x 200) >> 16
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.vertex) << " x " << int(c.texel));
        textured_host host;
        host.texture->modulate_flag = 1;
        for (int32_t r = 0; r < 8; ++r)
            for (int32_t col = 0; col < 8; ++col) host.texel(col, r) = 0x00u << 24 | uint32_t(c.texel) * 0x010101u;
        textured_call call = square(100, ZT_RGB32{c.vertex, c.vertex, c.vertex, 0});
        call.draw(host, action_named("dci"));
        // byte 3 is 255 whatever the texel's and the vertex's alpha
        EXPECT_EQ(host.pixel(3, 3), 0xFF000000u | uint32_t(c.expected) * 0x010101u);
    }
}

TEST(TexturedStrip, ReplaceStoresTheTexelWordWholeAndModulateWithoutColoursReplaces) {
    for (bool modulate_flag : {false, true}) {
        textured_host host;
        host.texture->modulate_flag = modulate_flag;
        name_texels(host, 0x99, 0x00);  // alpha 0: no alpha test without blending
        textured_call call = square(300);
        call.with_colors = !modulate_flag;  // modulate flag with colours null: replace, not the host
        call.draw(host, action_named("dci"));
        EXPECT_EQ(host.pixel(2, 5), host.texel(2, 2));
        EXPECT_EQ(host.pixel(2, 5) >> 24, 0u);
        EXPECT_EQ(host.depth(2, 5), 300);
        EXPECT_TRUE(journal_of("ZD_Standard_Draw_DCI_Textured_Polytriangle").empty());
    }
}

// ---- wrap modes

TEST(TexturedStrip, SkipModeLeavesOutsideTexelsUntouchedAndRepeatWraps) {
    // The square with parameters 0 to 2 puts U = V = 0 .. 15 over an 8 by 8 texture.
    struct Case {
        int32_t wrap_u, wrap_v;
    } const cases[] = {{ZT_WRAP_SKIP, ZT_WRAP_SKIP}, {ZT_WRAP_REPEAT, ZT_WRAP_SKIP}, {ZT_WRAP_SKIP, ZT_WRAP_REPEAT},
                       {ZT_WRAP_REPEAT, ZT_WRAP_REPEAT}};
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << "wrap " << c.wrap_u << ", " << c.wrap_v);
        textured_host host(C, 16, 16);
        name_texels(host);
        host.texture->wrap_u = c.wrap_u;
        host.texture->wrap_v = c.wrap_v;
        textured_call call = square(100, rgb(0xFFFFFFFF), 2.0f);
        for (ZT_DCI_Point& p : call.points) p.x *= 2, p.y *= 2;
        call.draw(host, action_named("dci"));
        for (int32_t y = 0; y < 16; ++y)
            for (int32_t x = 0; x < 16; ++x) {
                bool outside = (c.wrap_u == ZT_WRAP_SKIP && x >= 8) || (c.wrap_v == ZT_WRAP_SKIP && y >= 8);
                ASSERT_EQ(host.pixel(x, y), outside ? background : host.texel(x & 7, 7 - (y & 7))) << x << ", " << y;
                ASSERT_EQ(host.depth(x, y), outside ? 0xFFFF : 100) << x << ", " << y;
            }
    }
}

TEST(TexturedStrip, EdgeCoordinatesOfAParameterOneAndOfANegativeOne) {
    // A 64 by 64 texture: the parameters (1, 1) give U = V = 64, which skip mode leaves out and
    // repeat draws as column 0 of image row 63; U = V = -1 enters as 65535: skipped, or texel
    // 63 of row 0 when repeating.
    struct Case {
        float parameter;
        int32_t wrap;
        int32_t column, row;  // -1: not drawn
    } const cases[] = {
        {1.0f, ZT_WRAP_SKIP, -1, -1},
        {1.0f, ZT_WRAP_REPEAT, 0, 63},
        {-1.0f / 64, ZT_WRAP_SKIP, -1, -1},
        {-1.0f / 64, ZT_WRAP_REPEAT, 63, 0},
        {0.99999994f, ZT_WRAP_SKIP, 63, 0},  // 63.999996 truncated
        {-0.5f / 64, ZT_WRAP_SKIP, 0, 63},   // -0.5 truncated toward zero
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.parameter << " wrap " << c.wrap);
        textured_host host;
        host.set_texture(64, 64);
        for (int32_t r = 0; r < 64; ++r)
            for (int32_t col = 0; col < 64; ++col) host.texel(col, r) = 0xFF000000u | uint32_t(r) << 8 | uint32_t(col);
        host.texture->wrap_u = host.texture->wrap_v = c.wrap;
        textured_call call;
        call.points = {{0, 0, 5}, {6, 0, 5}, {0, 6, 5}};
        call.parameters.assign(3, ZT_Parameter{c.parameter, c.parameter, 0});
        call.colors.assign(3, rgb(0xFFFFFFFF));
        call.draw(host, action_named("dci"));
        uint32_t expected = c.column < 0 ? background : host.texel(c.column, c.row);
        for (int32_t y = 0; y < 6; ++y)
            for (int32_t x = 0; x < 6 - y; ++x) ASSERT_EQ(host.pixel(x, y), expected) << x << ", " << y;
    }
}

TEST(TexturedStrip, SpansWhoseTexelCoordinatesStraddleZeroStepByTheirTrueDifference) {
    // A 4 by 1 texture of texels ff000001 .. ff000004, drawn once, and the triangle (0, 0),
    // (n, 0), (0, 2) with U = -3, 3, -3: row 0 is one span from U = -2.5 stepping 6 / n, whose
    // left integer part enters as 65533. A solid span of two pixels draws its right pixel at
    // the edges' mean, U = 0.5.
    struct Case {
        int32_t n;
        std::vector<uint32_t> row;  // 0: not drawn
    } const cases[] = {
        {2, {0, 0xFF000001}},
        {4, {0, 0, 0xFF000001, 0xFF000003}},
        {5, {0, 0, 0, 0xFF000002, 0xFF000003}},
        {8, {0, 0, 0, 0, 0xFF000001, 0xFF000002, 0xFF000003, 0xFF000003}},
    };
    for (Case const& c : cases)
        for (char const* name : {"dci", "dci blend"}) {
            SCOPED_TRACE(testing::Message() << name << " " << c.n);
            textured_host host(action_named(name).which);
            host.set_texture(4, 1).wrap_u = ZT_WRAP_SKIP;
            for (uint32_t k = 0; k < 4; ++k) host.texel(int32_t(k), 0) = 0xFF000001u + k;
            textured_call call;
            call.points = {{0, 0, 10}, {c.n, 0, 10}, {0, 2, 10}};
            call.parameters = {{-0.75f, 0, 0}, {0.75f, 0, 0}, {-0.75f, 0, 0}};
            call.with_colors = false;
            call.draw(host, action_named(name));
            for (int32_t x = 0; x < c.n; ++x)
                EXPECT_EQ(host.pixel(x, 0), c.row[size_t(x)] ? c.row[size_t(x)] : background) << x;
        }
}

TEST(TexturedStrip, TwoPixelSpanMidpointsOfNegativeTexelCoordinatesStayNegative) {
    // One row whose single span is two pixels with U from -32765.5 to -32763.5 at its edges (the
    // triangle reaches U = 0, so it is drawn): the midpoint -32764.5 lies left of an 8-wide
    // texture drawn once. The unsigned mean of the two 16.16 values would read 3.5.
    for (char const* name : {"dci", "dci blend"}) {
        SCOPED_TRACE(name);
        textured_host host(action_named(name).which);
        host.texture->wrap_u = ZT_WRAP_SKIP;
        host.fill_texels(0xFF0000FF);
        textured_call call;
        call.points = {{0, 0, 10}, {2, 0, 10}, {0, 1, 10}};
        call.parameters = {{-32766.0f / 8, 0, 0}, {-32764.0f / 8, 0, 0}, {0, 0, 0}};
        call.with_colors = false;
        call.draw(host, action_named(name));
        EXPECT_EQ(host.pixel(0, 0), background);
        EXPECT_EQ(host.pixel(1, 0), background);
    }
}

TEST(TexturedStrip, FarOutsideTexelCoordinatesDoNotAliasIntoTheTexture) {
    // 16.16 texel coordinates are known modulo 65536: U = 65537 reads as 1. Drawn once, a
    // triangle lying wholly beyond the image draws nothing; repeating, 65537 is column 1
    // (65536 is a multiple of the size). The square at depth 100 on an 8 by 8 texture.
    struct Case {
        char const* name;
        float u, v;  // at every vertex, in texels
        int32_t wrap;
        int32_t column;  // -1: nothing drawn
    } const cases[] = {
        {"u 65537 once", 65537, 2, ZT_WRAP_SKIP, -1},
        {"v 65538 once", 2, 65538, ZT_WRAP_SKIP, -1},
        {"u -65535 once", -65535, 2, ZT_WRAP_SKIP, -1},
        {"u 40000 once", 40000, 2, ZT_WRAP_SKIP, -1},
        {"u 65537 repeat", 65537, 2, ZT_WRAP_REPEAT, 1},
        {"u -65535 repeat", -65535, 2, ZT_WRAP_REPEAT, 1},
    };
    for (textured_action const& a : actions)
        for (Case const& c : cases) {
            SCOPED_TRACE(testing::Message() << a.name << ": " << c.name);
            textured_host host(a.which);
            name_texels(host);
            host.texture->wrap_u = host.texture->wrap_v = c.wrap;
            textured_call call = square(100);
            call.parameters.assign(4, ZT_Parameter{c.u / 8, c.v / 8, 0});
            call.with_colors = false;
            zorvav_clear_journal();
            call.draw(host, a);
            EXPECT_TRUE(zorvav_journal().empty());
            for (int32_t y = 0; y < 8; ++y)
                for (int32_t x = 0; x < 8; ++x) {
                    ASSERT_EQ(host.pixel(x, y), c.column < 0 ? background : host.texel(c.column, 5)) << x << ", " << y;
                    ASSERT_EQ(host.depth(x, y), c.column < 0 ? 0xFFFF : 100) << x << ", " << y;
                }
        }
}

TEST(TexturedRouting, TexelCoordinatesThatCannotBeSteppedGoToTheHost) {
    // U spreading over 32768 texels or more within one triangle (0 to 40000 over 20 pixels on an
    // 8-wide texture, or over a single triangle of a longer strip), and a texture wider than
    // 32768 texels: the host routine draws the strip, with its arguments unchanged.
    struct Case {
        char const* name;
        int32_t width;
        float right_u;       // U of the square's right side, in texels
        int32_t wide_point;  // the point given U = 40000 instead (-1: none)
    } const cases[] = {
        {"0 to 40000", 8, 40000, -1},
        {"0 to 32768", 8, 32768, -1},
        {"one wide point", 8, 8, 3},
        {"65536 wide", 65536, 8, -1},
    };
    for (textured_action const& a : actions)
        for (Case const& c : cases) {
            SCOPED_TRACE(testing::Message() << a.name << ": " << c.name);
            textured_host host(a.which);
            host.set_texture(c.width, 1);
            host.texture->wrap_u = ZT_WRAP_REPEAT;
            host.fill_texels(0xFF00FF00);
            textured_call call = square(100);
            for (size_t i = 0; i < 4; ++i)
                call.parameters[i].u = (call.points[i].x ? c.right_u : 0) / float(c.width);
            if (c.wide_point >= 0) call.parameters[size_t(c.wide_point)].u = 40000.0f / float(c.width);
            zorvav_clear_journal();
            call.draw(host, a);
            std::vector<ZT_Journal_Entry> journal = zorvav_journal();
            ASSERT_EQ(journal.size(), 1u);
            expect_textured_call_forwarded(journal[0], a.host_routine, host, call.point_pointer(a), call);
            EXPECT_EQ(host.color_snapshot(), std::vector<uint32_t>(256, background));
        }
    // Just within: a spread of 32767 texels is drawn by the module.
    textured_host host;
    host.texture->wrap_u = ZT_WRAP_REPEAT;
    textured_call call = square(100);
    for (size_t i = 0; i < 4; ++i) call.parameters[i].u = call.points[i].x ? 32767.0f / 8 : 0.0f;
    zorvav_clear_journal();
    call.draw(host, action_named("dci"));
    EXPECT_TRUE(zorvav_journal().empty());
    EXPECT_EQ(host.depth(3, 3), 100);
}

TEST(TexturedStrip, SixtyFourPointStripsAndLongerOnesDrawAlike) {
    // The converters round into a frame array up to 64 points and a heap one beyond, and the
    // front ends keep their clip codes likewise; a crossing strip is drawn inside the rectangle.
    for (char const* name : {"dc", "2d", "2di", "dc blend", "2di blend"})
    for (int32_t n : {64, 65, 200}) {
        SCOPED_TRACE(testing::Message() << name << " " << n);
        textured_host host(action_named(name).which);
        if (name[0] == '2') host.clip().clip_rectangle = {0, 5, 0, 15};
        name_texels(host);
        textured_call call;
        for (int32_t i = 0; i < n; ++i) {
            ZT_DCI_Point p{(i / 2) % 2 == 0 ? 0 : 8, i % 2 == 0 ? 0 : 8, 100};
            call.points.push_back(p);
            call.parameters.push_back({float(p.x) / 8, float(p.y) / 8, 0});
        }
        call.colors.assign(size_t(n), rgb(0xFFFFFFFF));
        call.draw(host, action_named(name));
        for (int32_t y = 0; y < 8; ++y)
            for (int32_t x = 0; x < 8; ++x) {
                bool in = name[0] != '2' || x <= 5;
                ASSERT_EQ(host.pixel(x, y), in ? host.texel(x, 7 - y) : background) << x << ", " << y;
            }
    }
}

// ---- depth

TEST(TexturedStrip, DepthTestAndWrite) {
    // Equal depth passes, a nearer stored depth keeps both buffers, and a texel outside the
    // image in skip mode writes no depth.
    for (textured_action const& a : actions) {
        SCOPED_TRACE(a.name);
        textured_host host(a.which);
        name_texels(host);
        host.texture->wrap_u = ZT_WRAP_SKIP;
        host.set_depth(1, 1, 100);  // equal: drawn
        host.set_depth(2, 1, 99);   // nearer: kept
        host.face().depth_offset = 20;
        textured_call call = square(80, rgb(0xFFFFFFFF), 1.0f);
        call.parameters[1].u = call.parameters[3].u = 1.5f;  // U from 0 to 12 over 8 pixels
        call.draw(host, a);
        EXPECT_EQ(host.depth(1, 1), 100);
        EXPECT_NE(host.pixel(1, 1), background);
        EXPECT_EQ(host.depth(2, 1), 99);
        EXPECT_EQ(host.pixel(2, 1), background);
        EXPECT_EQ(host.depth(7, 1), 0xFFFF);  // U = 10: outside
        EXPECT_EQ(host.pixel(7, 1), background);
    }
}

// ---- blending

TEST(TexturedBlend, ReplaceBlendsByTexelAlpha) {
    struct Case {
        uint32_t texel;
        uint32_t expected;  // 0: nothing written
        bool depth_written;
    } const cases[] = {
        {0x80C8C8C8, 0xFF969696, true},  // (200 x 128 + 100 x 127) / 255 = 150
        {0xFF0A141E, 0xFF0A141E, true},  // opaque: the texel word
        {0x00C8C8C8, 0, false},          // transparent: neither buffer
        {0x01FF0000, 0xFF646363, true},  // (255 + 100 x 254) / 255 = 100.6, (100 x 254) / 255 = 99.6
    };
    for (textured_action const& a : actions) {
        if (a.which != C_BLEND) continue;
        for (Case const& c : cases) {
            SCOPED_TRACE(testing::Message() << a.name << " texel " << std::hex << c.texel);
            textured_host host(a.which);
            host.fill_pixels(0x05646464);
            for (int32_t r = 0; r < 8; ++r)
                for (int32_t col = 0; col < 8; ++col) host.texel(col, r) = c.texel;
            textured_call call = square(100);
            call.with_colors = false;
            call.draw(host, a);
            EXPECT_EQ(host.pixel(4, 4), c.expected ? c.expected : 0x05646464u);
            EXPECT_EQ(host.depth(4, 4), c.depth_written ? 100 : 0xFFFF);
        }
    }
}

TEST(TexturedBlend, ModulatedStripsScaleChannelsBy257) {
    // A vertex alpha of 128 with an opaque texel: a = (32897 x 255) >> 16 = 128, a blend; white
    // vertices give the texel bytes themselves.
    textured_host host(C_BLEND);
    host.texture->modulate_flag = 1;
    host.fill_pixels(0x00646464);
    for (int32_t r = 0; r < 8; ++r)
        for (int32_t col = 0; col < 8; ++col) host.texel(col, r) = 0xFFC8C8C8;
    textured_call call = square(100, ZT_RGB32{255, 255, 255, 128});
    call.draw(host, action_named("dci blend"));
    EXPECT_EQ(host.pixel(4, 4), 0xFF000000u | blend_color_bytes(0x646464, 0xC8C8C8, 128));
    EXPECT_EQ(host.pixel(4, 4), 0xFF969696u);
}

TEST(TexturedBlend, CrossingStripsDrawInsideTheClipRectangleWhatTheyDrawWhole) {
    // A strip crossing the clip rectangle (its pixels inside come from the partial triangles)
    // against the same strip inside it: channels scaled by 257 in both, so a white vertex times
    // a white opaque texel stores the texel and vertex byte 128 times texel 255 gives 128; a
    // transparent texel writes neither colour nor depth.
    struct Case {
        ZT_RGB32 vertex;
        uint32_t texel;
        uint32_t expected;  // 0: nothing written
    } const cases[] = {
        {ZT_RGB32{255, 255, 255, 255}, 0xFFFFFFFF, 0xFFFFFFFF},
        {ZT_RGB32{128, 128, 128, 255}, 0xFFFFFFFF, 0xFF808080},
        {ZT_RGB32{255, 255, 255, 128}, 0xFFC8C8C8, 0xFF646464},  // (200 x 128) / 255 over black
        {ZT_RGB32{255, 255, 255, 255}, 0x00FFFFFF, 0},
    };
    for (Case const& c : cases)
        for (bool crossing : {false, true}) {
            SCOPED_TRACE(testing::Message() << std::hex << c.vertex.word() << " x " << c.texel
                                            << (crossing ? " crossing" : " inside"));
            textured_host host(C_BLEND);
            host.texture->modulate_flag = 1;
            host.fill_pixels(0x00000000);
            host.fill_texels(c.texel);
            if (crossing) host.clip().clip_rectangle = {0, 5, 0, 15};
            square(100, c.vertex).draw(host, action_named("2di blend"));
            EXPECT_EQ(host.pixel(3, 3), c.expected);
            EXPECT_EQ(host.depth(3, 3), c.expected ? 100 : 0xFFFF);
            EXPECT_EQ(host.pixel(6, 3), crossing ? 0u : c.expected);
        }
}

TEST(TexturedStrip, TwoPixelSpansModulateTheirRightPixelByTheSumOfBothEdgesHalved) {
    // The triangle (0, 0) (2, 0) (0, 1) is one two-pixel span: its left pixel takes the left
    // edge's channel, its right one ((L + R) x t) >> 17 of both edges' channels, in either
    // scale: black at the left vertex and white at the right give 127 there on a white texel.
    // The blended family's alpha likewise: transparent to opaque gives a = 127.
    struct Case {
        char const* name;
        ZT_RGB32 left, right;
        uint32_t first, second;
    } const cases[] = {
        {"dci", {0, 0, 0, 255}, {255, 255, 255, 255}, 0xFF000000, 0xFF7F7F7F},
        {"dci blend", {0, 0, 0, 255}, {255, 255, 255, 255}, 0xFF000000, 0xFF7F7F7F},
        {"dci blend", {255, 255, 255, 0}, {255, 255, 255, 255}, background,
         0xFF000000u | blend_color_bytes(background, 0xFFFFFF, 127)},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " " << std::hex << c.left.word());
        textured_host host(action_named(c.name).which);
        host.texture->modulate_flag = 1;
        host.fill_texels(0xFFFFFFFF);
        textured_call call;
        call.points = {{0, 0, 10}, {2, 0, 10}, {0, 1, 10}};
        call.parameters.assign(3, ZT_Parameter{0.5f, 0.5f, 0});
        call.colors = {c.left, c.right, c.left};
        call.draw(host, action_named(c.name));
        EXPECT_EQ(host.pixel(0, 0), c.first);
        EXPECT_EQ(host.pixel(1, 0), c.second);
    }
}

TEST(TexturedStrip, ChannelsFallingOverTallTrianglesStopAtZero) {
    // (0, 0) to (0, 1000) to (8, 1000), white at the top, a white texel: a falling channel's
    // edge steps carry it below its bottom vertex's value by up to a unit per row, and below
    // 0 it would wrap to about 2^32 (white again in the last rows). In each scale, and for the
    // alpha of the blended family (over a black buffer, falling alpha leaves it black).
    struct Case {
        char const* name;
        ZT_RGB32 top, bottom;
    } const cases[] = {
        {"dci", ZT_RGB32{255, 255, 255, 255}, ZT_RGB32{0, 0, 0, 255}},
        {"dci blend", ZT_RGB32{255, 255, 255, 255}, ZT_RGB32{0, 0, 0, 255}},
        {"dci blend", ZT_RGB32{255, 255, 255, 255}, ZT_RGB32{255, 255, 255, 0}},
        {"2di blend", ZT_RGB32{255, 255, 255, 255}, ZT_RGB32{0, 0, 0, 255}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " to " << std::hex << c.bottom.word());
        textured_host host(action_named(c.name).which, 8, 1000);
        host.texture->modulate_flag = 1;
        host.fill_texels(0xFFFFFFFF);
        host.fill_pixels(0xFF000000);
        if (c.name[0] == '2') host.clip().clip_rectangle = {0, 6, 0, 999};
        textured_call call;
        call.points = {{0, 0, 10}, {0, 1000, 10}, {8, 1000, 10}};
        call.parameters.assign(3, ZT_Parameter{0.5f, 0.5f, 0});
        call.colors = {c.top, c.bottom, c.bottom};
        call.draw(host, action_named(c.name));
        EXPECT_GE(host.pixel(0, 200) & 0xFF, 0xC0u);  // a fifth of the way down
        for (int32_t y = 980; y < 1000; ++y)
            for (int32_t x = 0; x < 6; ++x) {
                uint32_t const p = host.pixel(x, y);
                ASSERT_LE(std::max({p & 0xFF, p >> 8 & 0xFF, p >> 16 & 0xFF}), 6u) << x << ", " << y;
            }
    }
}

TEST(TexturedShade, ChannelsFallenBelowZeroModulateAsZero) {
    // A channel times a texel byte is bits 16 to 23 of the product (halved at a midpoint, whose
    // channel is a sum); a channel below 0 counts as 0 in both scales.
    struct Case {
        int32_t channel;
        uint32_t halve, texel_byte, expected;
    } const cases[] = {
        {65408, 0, 255, 254}, {65536, 0, 255, 255}, {32896, 0, 255, 127}, {128, 0, 255, 0},
        {-4, 0, 255, 0},      {INT32_MIN, 0, 200, 0}, {-4, 1, 255, 0},   {131072, 1, 255, 255},
        {98304, 1, 200, 150},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.channel << " halve " << c.halve << " x " << c.texel_byte);
        textured_modulated_shade::span a{};
        a.c[0].value = c.channel;
        a.halve = c.halve;
        textured_blend_modulated_shade::span b{};
        b.c[0].value = c.channel;
        b.halve = c.halve;
        EXPECT_EQ(textured_modulated_shade::modulate(a, 0, c.texel_byte), c.expected);
        EXPECT_EQ(textured_blend_modulated_shade::modulate(b, 0, c.texel_byte), c.expected);
    }
}

// ---- patterns

TEST(TexturedStrip, PatternsDrawTheirContrastColourAndDepthOrNothing) {
    // User bitmap of alternate columns: set bits are the contrast colour when opaque, nothing
    // (depth included) otherwise; clear bits are textured. The clipped actions draw it so with
    // the strip crossing the clip rectangle too (both triangles then cross it).
    for (textured_action const& a : actions) {
        for (bool opaque : {true, false}) {
            for (bool crossing : {false, true}) {
                if (crossing && a.name[0] != '2') continue;
                SCOPED_TRACE(testing::Message() << a.name << (opaque ? " opaque" : " transparent")
                                                << (crossing ? " crossing" : ""));
                textured_host host(a.which);
                name_texels(host);
                set_user_pattern(host, {0x55}, 8, 1, 1);
                host.face().pattern = 74;
                host.mode().pattern_flags = opaque ? ZT_PATTERN_OPAQUE : 0;
                host.color().contrast_color = rgb(0x12345678);
                if (crossing) host.clip().clip_rectangle = {0, 5, 0, 15};
                textured_call call = square(100);
                call.with_colors = false;
                call.draw(host, a);
                for (int32_t x = 0; x < 8; ++x) {
                    bool set = x % 2 == 0, drawn = !crossing || x <= 5;
                    uint32_t expected = set ? (opaque ? 0x12345678u : background) : host.texel(x, 5);
                    ASSERT_EQ(host.pixel(x, 2), drawn ? expected : background) << x;
                    ASSERT_EQ(host.depth(x, 2), (set && !opaque) || !drawn ? 0xFFFF : 100) << x;
                }
            }
        }
    }
}

TEST(TexturedStrip, PatternsThatPaintNothingDrawNothing) {
    // Whole or crossing the clip rectangle (both triangles then cross it), and through the
    // partial triangles of both families; with the opaque flag both patterns are drawn through
    // their bitmaps.
    struct Case {
        int32_t pattern, flags;
    } const cases[] = {{0, 0}, {64, ZT_PATTERN_INVERT}};
    for (char const* name : {"dci", "2di", "2di blend"})
        for (Case const& c : cases)
            for (bool crossing : {false, true}) {
                if (crossing && name[0] != '2') continue;
                SCOPED_TRACE(testing::Message() << name << " pattern " << c.pattern << (crossing ? " crossing" : ""));
                textured_host host(action_named(name).which);
                name_texels(host);
                host.face().pattern = c.pattern;
                host.mode().pattern_flags = c.flags;
                if (crossing) host.clip().clip_rectangle = {0, 5, 0, 15};
                square().draw(host, action_named(name));
                EXPECT_EQ(host.color_snapshot(), std::vector<uint32_t>(256, background));
                EXPECT_EQ(host.depth(3, 3), 0xFFFF);
                host.mode().pattern_flags = c.flags | ZT_PATTERN_OPAQUE;
                square().draw(host, action_named(name));
                EXPECT_EQ(host.depth(3, 3), 100);
                EXPECT_EQ(host.depth(6, 3), crossing ? 0xFFFF : 100);
            }
}

// ---- routing

TEST(TexturedRouting, UndrawableSetUpsGoToTheHostRoutineWithTheArgumentsUnchanged) {
    struct Case {
        char const* name;
        void (*set_up)(textured_host&, textured_call&);
    } const cases[] = {
        {"pattern 75", [](textured_host& h, textured_call&) { h.face().pattern = 75; }},
        {"hidden-surface flag clear", [](textured_host& h, textured_call&) { h.clip().hidden_surface = 0; }},
        {"perspective", [](textured_host& h, textured_call&) { h.mode().texture_flags = ZT_TEXTURE_PERSPECTIVE; }},
        {"host-only flag", [](textured_host& h, textured_call&) { h.texture->host_only_flag = 1; }},
        {"wrap u 1", [](textured_host& h, textured_call&) { h.texture->wrap_u = 1; }},
        {"wrap v 3", [](textured_host& h, textured_call&) { h.texture->wrap_v = 3; }},
        {"lit with normals",
         [](textured_host& h, textured_call& c) {
             h.color().lighting.reset(new ZT_Basic_Material);
             c.with_normals = true;
         }},
        {"no material", [](textured_host& h, textured_call&) { h.color().material.reset(); }},
        {"no texture", [](textured_host& h, textured_call&) { h.color().material.reset(new ZT_Basic_Material); }},
        {"no image", [](textured_host& h, textured_call&) { h.texture->texture_image.reset(); }},
        {"8-bit image", [](textured_host& h, textured_call&) { h.set_texture(8, 8, ZT_FORMAT_INDEX_8); }},
        {"width 6", [](textured_host& h, textured_call&) { h.set_texture(6, 8); }},
        {"height 0", [](textured_host& h, textured_call&) { h.set_texture(8, 0); }},
    };
    for (textured_action const& a : actions) {
        for (Case const& c : cases) {
            SCOPED_TRACE(testing::Message() << a.name << ": " << c.name);
            textured_host host(a.which);
            name_texels(host);
            textured_call call = square();
            c.set_up(host, call);
            zorvav_clear_journal();
            call.draw(host, a);
            std::vector<ZT_Journal_Entry> journal = zorvav_journal();
            ASSERT_EQ(journal.size(), 1u);
            ZT_Journal_Entry const& e = journal[0];
            expect_textured_call_forwarded(e, a.host_routine, host, call.point_pointer(a), call);
            EXPECT_EQ(host.pixel(3, 3), background);
            EXPECT_EQ(host.depth(3, 3), 0xFFFF);
        }
    }
}

TEST(TexturedRouting, ALitRenditionWithoutNormalsIsDrawnAndNoCountIsLeftBehind) {
    for (textured_action const& a : actions) {
        SCOPED_TRACE(a.name);
        textured_host host(a.which);
        name_texels(host);
        host.color().lighting.reset(new ZT_Basic_Material);
        int32_t texture_count = host.texture->reference_count;
        int32_t image_count = host.image().reference_count;
        zorvav_clear_journal();
        square().draw(host, a);
        EXPECT_TRUE(zorvav_journal().empty());
        EXPECT_EQ(host.pixel(3, 3), host.texel(3, 4));
        EXPECT_EQ(host.texture->reference_count, texture_count);
        EXPECT_EQ(host.image().reference_count, image_count);
        // the same with the strip crossing the clip rectangle
        host.clip().clip_rectangle = {0, 4, 0, 15};
        square().draw(host, a);
        EXPECT_EQ(host.texture->reference_count, texture_count);
        EXPECT_EQ(host.image().reference_count, image_count);
    }
}

TEST(TexturedRouting, StripsOfFewerThanThreePointsDrawNothing) {
    for (textured_action const& a : actions) {
        SCOPED_TRACE(a.name);
        textured_host host(a.which);
        name_texels(host);
        textured_call call = square();
        call.points.resize(2);
        call.parameters.resize(2);
        call.colors.resize(2);
        zorvav_clear_journal();
        call.draw(host, a);
        EXPECT_TRUE(zorvav_journal().empty());
        EXPECT_EQ(host.color_snapshot(), std::vector<uint32_t>(256, background));
    }
}

// ---- clipped strips against whole ones

TEST(TexturedClippedStrip, EqualsTheWholeStripInsideTheClipRectangleAndLeavesTheRestAlone) {
    // The reference draws the strip triangle by triangle with the DCI action in a window that
    // holds every point. Solid trials: inside triangles solid, crossing ones through an
    // all-clear bitmap (the general span rule, which partial triangles take at every width).
    // Patterned trials (every third): every triangle through the rendition's pattern, which
    // takes the general rule everywhere.
    struct Family {
        char const* name;
        action_case which;
        ZT_Textured_DCI_Action clipped, whole;
        bool modulate;
    } const families[] = {
        {"modulated", C, draw_2di_textured_polytriangle_direct_depth, draw_dci_textured_polytriangle_direct_depth, true},
        {"replace", C, draw_2di_textured_polytriangle_direct_depth, draw_dci_textured_polytriangle_direct_depth, false},
        {"blend modulated", C_BLEND, draw_2di_textured_polytriangle_direct_depth_blend,
         draw_dci_textured_polytriangle_direct_blend_depth, true},
        {"blend replace", C_BLEND, draw_2di_textured_polytriangle_direct_depth_blend,
         draw_dci_textured_polytriangle_direct_blend_depth, false},
    };
    int32_t const width = 20, height = 16, margin = 8;
    std::mt19937 random(2115);
    for (Family const& f : families) {
        for (int trial = 0; trial < 150; ++trial) {
            SCOPED_TRACE(testing::Message() << f.name << " trial " << trial);
            textured_call call;
            int n = 3 + int(random() % 7);
            for (int i = 0; i < n; ++i) {
                call.points.push_back({int32_t(random() % uint32_t(width + 2 * margin)) - margin,
                                       int32_t(random() % uint32_t(height + 2 * margin)) - margin,
                                       int32_t(random() % 4000)});
                std::uniform_real_distribution<float> parameter(-0.6f, 1.6f);
                call.parameters.push_back({parameter(random), parameter(random), 0});
                call.colors.push_back(rgb(uint32_t(random())));
            }
            int32_t left = int32_t(random() % 10), bottom = int32_t(random() % 7);
            ZT_Int_Rectangle rectangle{left, left + 3 + int32_t(random() % 11), bottom, bottom + 2 + int32_t(random() % 7)};
            textured_host clipped(f.which, width, height),
                reference(f.which, width + 2 * margin, height + 2 * margin, {-margin, -margin});
            for (textured_host* h : {&clipped, &reference}) {
                name_texels(*h, uint8_t(trial), uint8_t(1 + trial % 255));
                h->texture->modulate_flag = f.modulate;
                h->texture->wrap_u = trial % 2 ? ZT_WRAP_SKIP : ZT_WRAP_REPEAT;
                h->texture->wrap_v = trial % 3 ? ZT_WRAP_REPEAT : ZT_WRAP_SKIP;
            }
            bool const patterned = trial % 3 == 0;
            if (patterned) {
                // a 9 by 2 bitmap, so that columns and rows wrap off the byte and origin
                std::vector<uint8_t> const bits{uint8_t(random()), uint8_t(random() & 1), uint8_t(random()),
                                                uint8_t(random() & 1)};
                for (textured_host* h : {&clipped, &reference}) {
                    set_user_pattern(*h, bits, 9, 2, 2);
                    h->face().pattern = 74;
                    h->mode().pattern_flags = trial % 2 ? ZT_PATTERN_OPAQUE : 0;
                    h->color().contrast_color = rgb(0x7E102030);
                }
                // pattern phases follow buffer coordinates, which the reference's origin shifts
                clipped.mode().pattern_origin_x = 3;
                reference.mode().pattern_origin_x = 3 + margin;
                reference.mode().pattern_origin_y = margin;
            } else {
                set_user_pattern(reference, {0x00}, 8, 1, 1);
            }
            clipped.clip().clip_rectangle = rectangle;
            textured_action const clipped_action{"", f.which, "", f.clipped, nullptr};
            call.draw(clipped, clipped_action);

            std::vector<int16_t> codes(call.points.size());
            ZD_Clip(rectangle, int32_t(call.points.size()), call.points.data(), codes.data());
            for (size_t i = 0; i + 2 < call.points.size(); ++i) {
                textured_call triangle;
                triangle.points.assign(call.points.begin() + long(i), call.points.begin() + long(i) + 3);
                triangle.parameters.assign(call.parameters.begin() + long(i), call.parameters.begin() + long(i) + 3);
                triangle.colors.assign(call.colors.begin() + long(i), call.colors.begin() + long(i) + 3);
                if (!patterned) reference.face().pattern = (codes[i] | codes[i + 1] | codes[i + 2]) == 0 ? 64 : 74;
                textured_action const whole_action{"", f.which, "", f.whole, nullptr};
                triangle.draw(reference, whole_action);
            }
            for (int32_t y = 0; y < height; ++y)
                for (int32_t x = 0; x < width; ++x) {
                    bool in = x >= rectangle.left && x <= rectangle.right && y >= rectangle.bottom && y <= rectangle.top;
                    ASSERT_EQ(clipped.pixel(x, y), in ? reference.pixel(x, y) : background) << x << ", " << y;
                    ASSERT_EQ(clipped.depth(x, y), in ? reference.depth(x, y) : 0xFFFF) << x << ", " << y;
                }
        }
    }
}

TEST(TexturedClippedStrip, TrianglesBeyondTheLimitRectangleAreCutToItWithTheirParameters) {
    // A triangle with a vertex at x = 20000 is cut first; inside the window its pixels are
    // those of the triangle whose far vertex lies where the cut edge is carried on: compare
    // with the triangle scaled down to lie within the limit rectangle, along the same lines.
    textured_host host(C, 16, 16);
    name_texels(host);
    host.texture->wrap_u = host.texture->wrap_v = ZT_WRAP_REPEAT;
    textured_call call;
    call.points = {{0, 0, 100}, {20000, 0, 100}, {0, 16, 100}};
    call.parameters = {{0, 0, 0}, {20000.0f / 8, 0, 0}, {0, 2, 0}};
    call.colors.assign(3, rgb(0xFFFFFFFF));
    host.clip().clip_rectangle = {0, 15, 0, 15};
#if KVRV_DEBUG_COUNTERS
    reset_debug_counters();
#endif
    call.draw(host, action_named("2di"));
#if KVRV_DEBUG_COUNTERS
    EXPECT_EQ(debug_counter("limit_clip"), 1u);
#endif
    // U grows by one texel per pixel along x and V by one per row: texel (x & 7, 7 - (y & 7))
    // wherever the triangle covers the window (x + y * 20000 / 16 < 20000 for every pixel here).
    for (int32_t y = 0; y < 15; ++y)
        for (int32_t x = 0; x < 16; ++x) ASSERT_EQ(host.pixel(x, y), host.texel(x & 7, 7 - (y & 7))) << x << ", " << y;
}

// ---- hostile input

TEST(TexturedSafety, HostilePointsAndParametersNeverWriteOutsideTheBuffersOrTheClipRectangle) {
    std::mt19937 random(2117);
    float const hostile_parameters[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                                        -std::numeric_limits<float>::infinity(), 1e30f, -1e30f, 3e9f, -0.0f, 0.5f};
    int32_t const hostile_coordinates[] = {INT32_MIN, INT32_MAX, -16381, 16381, -40000, 40000, -3, 20, 7};
    for (textured_action const& a : actions) {
        for (int trial = 0; trial < 60; ++trial) {
            SCOPED_TRACE(testing::Message() << a.name << " trial " << trial);
            textured_host host(a.which, 12, 10, {int32_t(random() % 5) - 2, int32_t(random() % 5) - 2});
            host.set_texture(1 << (random() % 4), 1 << (random() % 4));
            for (int32_t r = 0; r < host.image().height; ++r)
                for (int32_t c = 0; c < host.image().width; ++c) host.texel(c, r) = uint32_t(random()) | 0x01000000u;  // alpha never 0
            host.texture->modulate_flag = trial % 2;
            host.texture->wrap_u = trial % 3 ? ZT_WRAP_SKIP : ZT_WRAP_REPEAT;
            ZT_Int_Rectangle rectangle{1, 8, 2, 7};
            host.clip().clip_rectangle = rectangle;
            textured_call call;
            int n = 3 + int(random() % 6);
            for (int i = 0; i < n; ++i) {
                auto coordinate = [&] { return hostile_coordinates[random() % std::size(hostile_coordinates)]; };
                auto parameter = [&] { return hostile_parameters[random() % std::size(hostile_parameters)]; };
                call.points.push_back({coordinate(), coordinate(), int32_t(random())});
                call.parameters.push_back({parameter(), parameter(), 0});
                call.colors.push_back(rgb(uint32_t(random())));
            }
            call.draw(host, a);
            // A pixel that takes a depth takes a colour too.
            for (int32_t y = host.window_rectangle().bottom; y <= host.window_rectangle().top; ++y)
                for (int32_t x = host.window_rectangle().left; x <= host.window_rectangle().right; ++x)
                    if (host.depth(x, y) != 0xFFFF) {
                        ASSERT_NE(host.pixel(x, y), background) << x << ", " << y;
                    }
            if (a.name[0] == '2') {  // the clipped actions: nothing outside the rectangle
                for (int32_t y = host.window_rectangle().bottom; y <= host.window_rectangle().top; ++y)
                    for (int32_t x = host.window_rectangle().left; x <= host.window_rectangle().right; ++x) {
                        bool in = x >= rectangle.left && x <= rectangle.right && y >= rectangle.bottom &&
                                  y <= rectangle.top;
                        if (!in) {
                            ASSERT_EQ(host.pixel(x, y), background) << x << ", " << y;
                            ASSERT_EQ(host.depth(x, y), 0xFFFF) << x << ", " << y;
                        }
                    }
            }
        }
    }
}
