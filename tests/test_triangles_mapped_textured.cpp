// Textured strips of the mapped colour system, case D with and without blending: texel
// stepping and addressing, wrap modes, the dithered index of unmodulated and modulated texels,
// the alpha test, the lit strip's light factor, added light and clamp, depth rules, patterns,
// routing to the host routines, clipped strips against whole ones, and hostile input.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <random>

#include "raster/color_cube.h"
#include "raster/mapped_textured_shades.h"
#include "support/dither_thresholds.h"
#include "support/test_host.h"
#include "support/texture_helpers.h"
#include "triangles_mapped/textured_mapped.h"
#include "triangles_mapped/triangles_mapped.h"

namespace {

using points_t = std::vector<ZT_DCI_Point>;

constexpr uint8_t background = 3;

ZT_RGB32 bytes_of(uint8_t b2, uint8_t b1, uint8_t b0, uint8_t b3 = 255) { return ZT_RGB32{b0, b1, b2, b3}; }

// A mapped host of case D or D with blending, a cube of 6 levels from index 16 (or the levels
// given), the depth test
// on, depths far, every index the background, and a texture of the given size.
struct mapped_textured_host : texture_test_host {
    explicit mapped_textured_host(action_case which = D, int32_t width = 24, int32_t height = 12,
                                  ZT_Int_RGB levels = {6, 6, 6})
        : texture_test_host(which, width, height, {0, 0}, false) {
        options().set_palette(ZT_Palette::make_cube_palette(levels, 16));
        establish();
        clip().hidden_surface = 1;
        fill_depths(0xFFFF);
        fill_indices(background);
        set_texture(8, 8);
    }
    ZT_Color_Cube const& cube() const { return renderer->color_cube; }
    // The dither threshold of pixel (x, y) (origin 0): its buffer row and byte address.
    uint32_t dither(int32_t x, int32_t y) const { return dither_threshold(y, renderer->color_image->rows_up[y] + x); }
    // The index of three levels of bytes 2, 1, 0.
    uint8_t index_of(uint32_t l2, uint32_t l1, uint32_t l0) const {
        return uint8_t(cube().base_index + l2 * cube().multiplier[0] + l1 * cube().multiplier[1] + l0);
    }
};

// A call as an action receives it.
struct textured_call {
    points_t points;
    std::vector<ZT_RGB32> colors;
    std::vector<ZT_Parameter> parameters;
    std::vector<float> floats;
    std::vector<ZT_Vector> normals;
    bool with_normals = false;
    std::vector<ZT_Point> float_points;
    void finish() {
        colors.resize(points.size(), bytes_of(255, 255, 255));
        floats.assign(points.size(), 0.0f);
        normals.resize(points.size(), ZT_Vector{0, 0, 1});
        float_points.clear();
        for (ZT_DCI_Point const& p : points) float_points.push_back({float(p.x), float(p.y), float(p.z)});
    }
};

// The rectangle [0, w) x [0, h) at depth z as two triangles; u = scale_u x x / w, v alike.
textured_call rectangle(int32_t w, int32_t h, float scale_u, float scale_v, int32_t z = 100) {
    textured_call c;
    c.points = {{0, 0, z}, {w, 0, z}, {0, h, z}, {w, h, z}};
    for (ZT_DCI_Point const& p : c.points)
        c.parameters.push_back({scale_u * float(p.x) / float(w), scale_v * float(p.y) / float(h), 0});
    c.finish();
    return c;
}

struct action_entry {
    char const* name;
    action_case which;
    char const* host_routine;
    ZT_Textured_DCI_Action integer;
    ZT_Textured_2D_Action floats;
    bool draws_lit;  // a lit rendition with normals is drawn by the lit strip (else the host)
};

std::vector<action_entry> const actions{
    {"dci", D, "ZD_Standard_Draw_DCI_Textured_Polytriangle", draw_dci_textured_polytriangle_mapped_depth, nullptr, true},
    {"dc", D, "ZD_Standard_Draw_DC_Textured_Polytriangle", nullptr, draw_dc_textured_polytriangle_mapped_depth, true},
    {"2di", D, "ZD_Standard_Draw_2DI_Textured_Polytriangle", draw_2di_textured_polytriangle_mapped_depth, nullptr, false},
    {"2d", D, "ZD_Standard_Draw_2D_Textured_Polytriangle", nullptr, draw_2d_textured_polytriangle_mapped_depth, false},
    {"dci blend", D_BLEND, "ZD_Standard_Draw_DCI_Textured_Polytriangle", draw_dci_textured_polytriangle_mapped_depth_blend,
     nullptr, false},
    {"dc blend", D_BLEND, "ZD_Standard_Draw_DC_Textured_Polytriangle", nullptr,
     draw_dc_textured_polytriangle_mapped_depth_blend, false},
    {"2di blend", D_BLEND, "ZD_Standard_Draw_2DI_Textured_Polytriangle",
     draw_2di_textured_polytriangle_mapped_depth_blend, nullptr, false},
    {"2d blend", D_BLEND, "ZD_Standard_Draw_2D_Textured_Polytriangle", nullptr,
     draw_2d_textured_polytriangle_mapped_depth_blend, false},
};

void draw(mapped_textured_host& host, action_entry const& a, textured_call& c) {
    c.finish();
    int32_t const n = int32_t(c.points.size());
    ZT_Vector const* normals = c.with_normals ? c.normals.data() : nullptr;
    if (a.integer) {
        a.integer(host.renderer, host.rendition, n, c.points.data(), c.colors.data(), c.parameters.data(),
                  c.floats.data(), normals);
    } else {
        a.floats(host.renderer, host.rendition, n, c.float_points.data(), c.colors.data(), c.parameters.data(),
                 c.floats.data(), normals);
    }
}

action_entry const& action_named(std::string const& name) {
    for (action_entry const& a : actions)
        if (a.name == name) return a;
    throw std::runtime_error(name);
}

// The level of an unmodulated texel byte t at dither d: bits 16 to 23 of ((t x m) >> 8) + d
// with m = S x 0xFF00 + 128.
uint32_t unmodulated_level(uint32_t t, int32_t scale, uint32_t d) {
    uint32_t const m = uint32_t(scale) * 0xFF00u + 128u;
    return (((t * m) >> 8) + d) >> 16 & 0xFF;
}

}  // namespace

// ---- texel stepping and addressing

TEST(MappedTexturedStrip, TwentyPixelSpanSamplesColumnsOfAQuarterTexelStepInBothWrapModes) {
    // Row 0 of the rectangle 20 wide spans U = 0 to 5 over 20 pixels: pixel k samples column
    // floor(0.5 + k / 4). A texture 4 wide whose column c is bright in byte (2 - c % 3) tells the
    // columns apart.
    for (int32_t mode : {ZT_WRAP_SKIP, ZT_WRAP_REPEAT}) {
        SCOPED_TRACE(mode);
        mapped_textured_host host(D, 24, 4);
        host.set_texture(4, 4).wrap_u = mode;
        for (int32_t r = 0; r < 4; ++r)
            for (int32_t c = 0; c < 4; ++c) host.texel(c, r) = 0xFF000000u | uint32_t(c * 60) << 16;
        textured_call call = rectangle(20, 2, 1.25f, 0.0f);
        draw(host, action_named("dci"), call);
        int32_t const s = host.cube().highest_level[0];
        for (int32_t k = 0; k < 20; ++k) {
            SCOPED_TRACE(k);
            int32_t column = int32_t((2 * k + 4) / 8);  // floor(0.5 + k / 4)
            if (mode == ZT_WRAP_SKIP && column >= 4) {
                EXPECT_EQ(host.index(k, 0), background);
                EXPECT_EQ(host.depth(k, 0), 0xFFFF);
                continue;
            }
            column &= 3;
            EXPECT_EQ(host.index(k, 0), host.index_of(unmodulated_level(uint32_t(column * 60), s, host.dither(k, 0)), 0, 0));
            EXPECT_EQ(host.depth(k, 0), 100);
        }
    }
}

TEST(MappedTexturedStrip, TexelVZeroIsTheLastStoredRowAndVJustBelowOneTheFirst) {
    struct Case {
        float v;
        int32_t bright_row;
    } const cases[] = {{0.0f, 7}, {0.999f, 0}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.v);
        mapped_textured_host host;
        host.fill_texels(0xFF000000u);
        for (int32_t col = 0; col < 8; ++col) host.texel(col, c.bright_row) = 0xFFFFFFFFu;
        textured_call call = rectangle(8, 8, 1.0f, 0.0f);
        for (ZT_Parameter& p : call.parameters) p.v = c.v;
        draw(host, action_named("dci"), call);
        int32_t const s = host.cube().highest_level[0];
        for (int32_t y = 0; y < 8; ++y)
            for (int32_t x = 0; x < 8; ++x) {
                uint32_t l = unmodulated_level(255, s, host.dither(x, y));
                ASSERT_EQ(host.index(x, y), host.index_of(l, l, l)) << x << "," << y;
            }
    }
}

TEST(MappedTexturedStrip, UnmodulatedFullTexelReachesTheTopLevelOnlyWhereTheDitherMakesUpTheRest) {
    // v = 65025 x S + 127 falls 511 x S - 127 short of S levels (2428 for S = 5): under the
    // host's thresholds, and under thresholds of 2427 and 2428 everywhere, which tell the + 128
    // of m = S x 0xFF00 + 128 apart (without it the top level would need 2555).
    for (int32_t every : {-1, 2427, 2428}) {
        SCOPED_TRACE(testing::Message() << "thresholds " << every);
        std::optional<scoped_dither_thresholds> chosen;
        if (every >= 0) chosen.emplace(uint16_t(every));
        mapped_textured_host host;
        host.fill_texels(0xFFFF0000u);
        textured_call call = rectangle(8, 8, 1.0f, 1.0f);
        draw(host, action_named("dci"), call);
        int32_t const s = host.cube().highest_level[0];
        ASSERT_EQ(511 * s - 127, 2428);
        int seen_top = 0, seen_below = 0;
        for (int32_t y = 0; y < 8; ++y)
            for (int32_t x = 0; x < 8; ++x) {
                bool const top = host.dither(x, y) >= uint32_t(511 * s - 127);
                (top ? seen_top : seen_below)++;
                ASSERT_EQ(host.index(x, y), host.index_of(top ? s : s - 1, 0, 0)) << x << "," << y;
            }
        EXPECT_EQ(seen_top > 0, every != 2427);
        EXPECT_EQ(seen_below > 0, every != 2428);
    }
}

TEST(MappedTexturedStrip, ModulatedByWhiteEqualsUnmodulatedAndByBlackHalvesTheTexel) {
    std::mt19937 random(3131);
    mapped_textured_host white, plain, black;
    for (mapped_textured_host* h : {&white, &plain, &black}) {
        std::mt19937 same(7);
        for (int32_t r = 0; r < 8; ++r)
            for (int32_t c = 0; c < 8; ++c) h->texel(c, r) = uint32_t(same()) | 0xFF000000u;
    }
    white.texture->modulate_flag = 1;
    black.texture->modulate_flag = 1;
    textured_call w = rectangle(8, 8, 1.0f, 1.0f), p = rectangle(8, 8, 1.0f, 1.0f), b = rectangle(8, 8, 1.0f, 1.0f);
    b.colors.assign(4, bytes_of(0, 0, 0));
    draw(white, action_named("dci"), w);
    draw(plain, action_named("dci"), p);
    draw(black, action_named("dci"), b);
    EXPECT_EQ(white.color_snapshot(), plain.color_snapshot());
    // black: v = t >> 1, so a channel leaves level 0 only where d >= 65536 - (t >> 1)
    for (int32_t y = 0; y < 8; ++y)
        for (int32_t x = 0; x < 8; ++x) {
            uint32_t const u = uint32_t(x), v = uint32_t(7 - y);  // texel column x, row 7 - y at pixel (x, y)
            uint32_t const t = black.texel(int32_t(u), int32_t(7 - v));
            uint32_t const d = black.dither(x, y);
            auto level = [&](int k) { return ((((t >> (16 - 8 * k)) & 0xFF) >> 1) + d) >> 16; };
            ASSERT_EQ(black.index(x, y), black.index_of(level(0), level(1), level(2))) << x << "," << y;
        }
}

TEST(MappedTexturedStrip, VertexTexelCoordinatesTruncateTowardZero) {
    // W x u of -0.5 gives column 0, of -1.5 column -1 (outside in skip mode, w - 1 repeating).
    struct Case {
        float u;
        int32_t mode;
        int32_t column;  // -1: untouched
    } const cases[] = {{3.99f / 8, ZT_WRAP_SKIP, 3}, {-0.5f / 8, ZT_WRAP_SKIP, 0}, {-1.5f / 8, ZT_WRAP_SKIP, -1},
                       {-1.5f / 8, ZT_WRAP_REPEAT, 7}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.u);
        mapped_textured_host host;
        host.texture->wrap_u = c.mode;
        for (int32_t r = 0; r < 8; ++r)
            for (int32_t col = 0; col < 8; ++col) host.texel(col, r) = 0xFF000000u | uint32_t(col * 30) << 16;
        textured_call call = rectangle(8, 8, 0.0f, 0.0f);
        for (ZT_Parameter& p : call.parameters) p.u = c.u;
        draw(host, action_named("dci"), call);
        if (c.column < 0) {
            EXPECT_EQ(host.index(3, 3), background);
            EXPECT_EQ(host.depth(3, 3), 0xFFFF);
        } else {
            uint32_t l = unmodulated_level(uint32_t(c.column * 30), host.cube().highest_level[0], host.dither(3, 3));
            EXPECT_EQ(host.index(3, 3), host.index_of(l, 0, 0));
        }
    }
}

// ---- depth, patterns, alpha

TEST(MappedTexturedStrip, DepthTestDecidesAndAFailingPixelKeepsColourAndDepth) {
    mapped_textured_host host;
    host.fill_texels(0xFFFFFFFFu);
    host.set_depth(2, 2, 50);   // nearer: fails
    host.set_depth(3, 3, 100);  // equal: passes
    textured_call call = rectangle(8, 8, 1.0f, 1.0f, 100);
    draw(host, action_named("dci"), call);
    EXPECT_EQ(host.index(2, 2), background);
    EXPECT_EQ(host.depth(2, 2), 50);
    EXPECT_NE(host.index(3, 3), background);
    EXPECT_EQ(host.depth(3, 3), 100);
    EXPECT_EQ(host.depth(5, 1), 100);
}

TEST(MappedTexturedStrip, AlphaTestLeavesTransparentTexelsAloneAndDrawsEveryOtherAlphaFully) {
    struct Case {
        char const* action;
        uint8_t alpha;
        bool drawn;
    } const cases[] = {{"dci blend", 0, false}, {"dc blend", 0, false}, {"2di blend", 0, false},
                       {"dci blend", 1, true},  {"dci blend", 255, true}, {"dci", 0, true}};
    for (bool modulate : {false, true}) {
        mapped_textured_host reference;
        reference.fill_texels(0xFF80C040u);
        reference.texture->modulate_flag = modulate;
        textured_call r = rectangle(8, 8, 1.0f, 1.0f);
        r.colors = {bytes_of(200, 100, 50, 0), bytes_of(10, 250, 90, 0), bytes_of(255, 0, 128, 0), bytes_of(0, 0, 0, 0)};
        draw(reference, action_named("dci"), r);
        for (Case const& c : cases) {
            SCOPED_TRACE(testing::Message() << c.action << " alpha " << int(c.alpha) << " modulate " << modulate);
            action_entry const& a = action_named(c.action);
            mapped_textured_host host(a.which);
            host.fill_texels(uint32_t(c.alpha) << 24 | 0x80C040u);
            host.texture->modulate_flag = modulate;
            textured_call call = r;
            draw(host, a, call);
            if (c.drawn) {
                EXPECT_EQ(host.color_snapshot(), reference.color_snapshot());
                EXPECT_EQ(host.depth_snapshot(), reference.depth_snapshot());
            } else {
                EXPECT_EQ(host.color_snapshot(), std::vector<uint32_t>(24 * 12, background));
                EXPECT_EQ(host.depth_snapshot(), std::vector<uint16_t>(24 * 12, 0xFFFF));
            }
        }
    }
}

TEST(MappedTexturedStrip, OpaquePatternWritesContrastAndDepthEvenOverTransparentOrOutsideTexels) {
    for (char const* name : {"dci", "dci blend"}) {
        SCOPED_TRACE(name);
        action_entry const& a = action_named(name);
        mapped_textured_host host(a.which);
        host.fill_texels(0x00FFFFFFu);  // transparent
        host.texture->wrap_u = ZT_WRAP_SKIP;
        host.face().pattern = 1;
        host.mode().pattern_flags = ZT_PATTERN_OPAQUE;
        host.color().contrast_index = 77;
        textured_call call = rectangle(8, 8, 2.0f, 1.0f);  // u beyond the image on the right half
        draw(host, a, call);
        int contrast = 0;
        for (int32_t y = 0; y < 8; ++y)
            for (int32_t x = 0; x < 8; ++x) {
                uint8_t const i = host.index(x, y);
                if (i == 77) {
                    ++contrast;
                    EXPECT_EQ(host.depth(x, y), 100);
                } else if (std::string(name) == "dci blend" || x >= 4) {
                    EXPECT_EQ(i, background);
                    EXPECT_EQ(host.depth(x, y), 0xFFFF);
                }
            }
        EXPECT_GT(contrast, 0);
    }
}

TEST(MappedTexturedStrip, PatternZeroDrawsNothingWhetherTheStripCrossesTheClipRectangleOrNot) {
    for (char const* name : {"dci", "2di", "dci blend", "2di blend"}) {
        SCOPED_TRACE(name);
        action_entry const& a = action_named(name);
        mapped_textured_host host(a.which);
        host.fill_texels(0xFFFFFFFFu);
        host.face().pattern = 0;
        int32_t const texture_count = host.texture->reference_count;
        textured_call call = rectangle(8, 8, 1.0f, 1.0f);
        draw(host, a, call);
        EXPECT_EQ(host.color_snapshot(), std::vector<uint32_t>(24 * 12, background));
        EXPECT_EQ(host.texture->reference_count, texture_count);
        if (a.integer != draw_2di_textured_polytriangle_mapped_depth &&
            a.integer != draw_2di_textured_polytriangle_mapped_depth_blend)
            continue;
        host.clip().clip_rectangle = {0, 5, 0, 11};  // both triangles cross it
        draw(host, a, call);
        EXPECT_EQ(host.color_snapshot(), std::vector<uint32_t>(24 * 12, background));
        EXPECT_EQ(host.texture->reference_count, texture_count);
    }
}

TEST(MappedTexturedStrip, FarOutsideTexelCoordinatesDrawnOnceDoNotAliasIntoTheTexture) {
    // U = 65537 (or V = 65538) at every vertex of a texture drawn once: 16.16 values would
    // read 1 (or 2); nothing is drawn, lit or not, whole or crossing the clip rectangle.
    for (action_entry const& a : actions)
        for (bool lit : {false, true})
            for (bool far_v : {false, true}) {
                if (lit && !a.draws_lit) continue;
                SCOPED_TRACE(testing::Message() << a.name << (lit ? " lit" : "") << (far_v ? " v" : " u"));
                mapped_textured_host host(a.which);
                host.fill_texels(0xFFFFFFFFu);
                host.texture->wrap_u = host.texture->wrap_v = ZT_WRAP_SKIP;
                if (lit) host.color().lighting.reset(new ZT_Basic_Material);
                if (a.name[0] == '2') host.clip().clip_rectangle = {0, 5, 0, 11};
                textured_call call = rectangle(8, 8, 1.0f, 1.0f);
                call.with_normals = lit;
                call.parameters.assign(4, far_v ? ZT_Parameter{0.25f, 65538.0f / 8, 0} : ZT_Parameter{65537.0f / 8, 0.25f, 0});
                zorvav_clear_journal();
                draw(host, a, call);
                EXPECT_TRUE(zorvav_journal().empty());
                EXPECT_EQ(host.color_snapshot(), std::vector<uint32_t>(24 * 12, background));
            }
}

TEST(MappedTexturedStrip, ModulatedChannelsFallingOverTallTrianglesStopAtTheBottomLevel) {
    // (0, 0) to (0, 4000) to (16, 4000), white at the top and black below, on a white texel:
    // the channels' edge steps carry them below the black vertex value over the last rows,
    // where a negative channel plus a small dither threshold would wrap to level 255. Every
    // dither cell is met there; the levels stay at 0 or 1.
    for (char const* name : {"dci", "2di blend"}) {
        SCOPED_TRACE(name);
        int32_t const height = 4000;
        mapped_textured_host host(action_named(name).which, 16, height);
        host.fill_texels(0xFFFFFFFFu);
        host.texture->modulate_flag = 1;
        if (name[0] == '2') host.clip().clip_rectangle = {0, 14, 0, height - 1};
        textured_call call;
        call.points = {{0, 0, 10}, {0, height, 10}, {16, height, 10}};
        call.parameters.assign(3, ZT_Parameter{0.5f, 0.5f, 0});
        call.colors = {bytes_of(255, 255, 255), bytes_of(0, 0, 0), bytes_of(0, 0, 0)};
        draw(host, action_named(name), call);
        int32_t const m2 = host.cube().multiplier[0], m1 = host.cube().multiplier[1];
        for (int32_t y = height - 20; y < height; ++y)
            for (int32_t x = 0; x < 15; ++x) {
                int32_t const r = host.index(x, y) - host.cube().base_index;
                ASSERT_TRUE(r / m2 <= 1 && r % m2 / m1 <= 1 && r % m1 <= 1) << x << ", " << y << ": " << r;
            }
    }
}

// ---- lit strips

TEST(MappedTexturedLit, LightFactorScalesTheTexelAndAddedLightIsClampedAtTheTopLevel) {
    // Normal (1, 0, 0): light factor 0.25 (white copy), no added light (black copy); normal
    // (0, 0, 1): factor 1 and added light 1 (the new material's highlight), which pushes every
    // level past the top: the clamp keeps it at S, and a texel byte of 0 is lifted to at least
    // S - 1.
    for (bool modulate : {false, true}) {
        SCOPED_TRACE(modulate);
        mapped_textured_host side, front;
        for (mapped_textured_host* h : {&side, &front}) {
            h->fill_texels(0xFFFF8000u);
            h->texture->modulate_flag = modulate;
            h->color().lighting.reset(new ZT_Basic_Material);
            h->color().color = bytes_of(10, 20, 30);
        }
        ZT_Basic_Material* caller_material = side.color().material.get();
        textured_call s = rectangle(8, 8, 1.0f, 1.0f), f = rectangle(8, 8, 1.0f, 1.0f);
        s.with_normals = f.with_normals = true;
        s.normals.assign(4, ZT_Vector{1, 0, 0});
        draw(side, action_named("dci"), s);
        draw(front, action_named("dc"), f);
        int32_t const sc = side.cube().highest_level[0];
        // q = S x 255 x 0.25 (white vertices, or no colours read: the same)
        int32_t const q = int32_t(float(sc * 255) * 0.25f);
        for (int32_t y = 0; y < 8; ++y)
            for (int32_t x = 0; x < 8; ++x) {
                uint32_t const d = side.dither(x, y);
                auto lit_level = [&](uint32_t t) {
                    int32_t w = ((((q << 8) + 0x80) * int32_t(t)) >> 8) + int32_t(d);
                    return uint32_t(std::clamp(w >> 16, 0, sc));
                };
                ASSERT_EQ(side.index(x, y), side.index_of(lit_level(255), lit_level(128), lit_level(0))) << x << "," << y;
                uint32_t const low = front.dither(x, y) >= uint32_t(511 * sc) ? uint32_t(sc) : uint32_t(sc - 1);
                ASSERT_EQ(front.index(x, y), front.index_of(sc, sc, low)) << x << "," << y;
            }
        // the caller's rendition keeps its colour and material
        EXPECT_EQ(side.color().color.word(), bytes_of(10, 20, 30).word());
        EXPECT_EQ(side.color().material.get(), caller_material);
        EXPECT_FALSE(vectors_differ(side.color().material->vector, ZT_Vector{1, 1, 1}));
    }
}

TEST(MappedTexturedLit, ModulatedLitValuesTakeTheVertexColoursAndOutsideTexelsAndPatternsKeepTheirRules) {
    // Normal (1, 0, 0): light factor 0.25 and no added light; the vertex colour (200, 100, 50)
    // enters q = S x byte x 0.25 only when the texture modulates. Columns 4 to 7 lie outside a
    // skip-mode texture; an opaque pattern paints its set bits in the contrast index.
    struct Case {
        bool modulate;
        bool opaque_pattern;
    } const cases[] = {{true, false}, {false, false}, {true, true}};
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << "modulate " << c.modulate << " pattern " << c.opaque_pattern);
        mapped_textured_host host;
        host.fill_texels(0xFFFFFFFFu);
        host.texture->modulate_flag = c.modulate;
        host.texture->wrap_u = ZT_WRAP_SKIP;
        host.color().lighting.reset(new ZT_Basic_Material);
        if (c.opaque_pattern) {
            host.face().pattern = 1;
            host.mode().pattern_flags = ZT_PATTERN_OPAQUE;
            host.color().contrast_index = 77;
        }
        textured_call call = rectangle(8, 8, 2.0f, 1.0f);
        call.colors.assign(4, bytes_of(200, 100, 50));
        call.with_normals = true;
        call.normals.assign(4, ZT_Vector{1, 0, 0});
        draw(host, action_named("dci"), call);
        int32_t const* s = host.cube().highest_level;
        uint8_t const color[3] = {200, 100, 50};
        int contrast = 0;
        for (int32_t y = 0; y < 8; ++y)
            for (int32_t x = 0; x < 8; ++x) {
                uint8_t const i = host.index(x, y);
                if (c.opaque_pattern && i == 77) {
                    ++contrast;
                    EXPECT_EQ(host.depth(x, y), 100);
                    continue;
                }
                if (x >= 4) {
                    ASSERT_EQ(i, background) << x << "," << y;
                    ASSERT_EQ(host.depth(x, y), 0xFFFF);
                    continue;
                }
                uint32_t level[3];
                for (int k = 0; k < 3; ++k) {
                    int32_t q = c.modulate ? int32_t(float(s[k] * color[k]) * 0.25f) : int32_t(float(s[k]) * 0.25f * 255.0f);
                    int32_t w = ((((q << 8) + 0x80) * 255) >> 8) + int32_t(host.dither(x, y));
                    level[k] = uint32_t(std::clamp(w >> 16, 0, s[k]));
                }
                ASSERT_EQ(i, host.index_of(level[0], level[1], level[2])) << x << "," << y;
            }
        EXPECT_EQ(contrast > 0, c.opaque_pattern);
    }
}

TEST(MappedTexturedLit, EachVertexIsLitAtItsOwnNormalAndTheLightIsInterpolatedAlongTheSpan) {
    // Row 0 of the flat-topped triangle (0, 0), (20, 0), (0, 1) is one span of 20 pixels from
    // vertex 0, lit head-on (normal (0, 0, 1): factor 1, added light 1), to vertex 1, lit from
    // the side (normal (1, 0, 0): factor 0.25, no added light). With S = 5 and texel bytes of
    // 128 the left pixels lie past the top level and the others fall toward the side's level.
    // Pixel k has a = al + k x ((ar - al) / 20) and h = hl + k x ((hr - hl) / 20): a the 8.8
    // lit value (q << 8) + 0x80 of q = 5 x 255 x 1 and 5 x 255 x 0.25 (truncated), h the added
    // light 5 x 255 x 255 x 256 and 0.
    mapped_textured_host host;
    host.fill_texels(0xFF808080u);
    host.color().lighting.reset(new ZT_Basic_Material);
    textured_call call;
    call.points = {{0, 0, 100}, {20, 0, 100}, {0, 1, 100}};
    call.parameters.assign(3, ZT_Parameter{0, 0, 0});
    call.with_normals = true;
    call.finish();
    call.normals = {{0, 0, 1}, {1, 0, 0}, {0, 0, 1}};
    draw(host, action_named("dci"), call);
    int64_t const al = (1275 << 8) + 0x80, ar = (318 << 8) + 0x80, hl = 5 * 255 * 255 * 256, hr = 0;
    int below_top = 0;
    for (int32_t k = 0; k < 20; ++k) {
        int64_t const a = al + k * ((ar - al) / 20), h = hl + k * ((hr - hl) / 20);
        int64_t const w = ((a * 128 + h) >> 8) + host.dither(k, 0);
        uint32_t const level = uint32_t(std::clamp<int64_t>(w >> 16, 0, 5));
        below_top += level < 5;
        ASSERT_EQ(host.index(k, 0), host.index_of(level, level, level)) << k;
    }
    EXPECT_GT(below_top, 8);
    EXPECT_EQ(host.index(0, 1), background);
}

TEST(MappedTexturedLit, AWhiteTexelLitHeadOnReachesTheTopLevelOfEveryCubeScale) {
    // Light factor 1 and added light 1: w is about 2 S levels and the clamp gives S. With S = 65,
    // 127 or 199 the 32-bit sum a x t + h ran over 2^31 and every pixel came out at level 0;
    // S = 63 came out right before.
    for (int32_t levels : {64, 66, 128, 200}) {
        for (bool modulate : {false, true}) {
            SCOPED_TRACE(testing::Message() << levels << " levels, modulate " << modulate);
            mapped_textured_host host(D, 24, 12, {levels, 1, 1});
            ASSERT_EQ(host.cube().highest_level[0], levels - 1);
            host.fill_texels(0xFFFFFFFFu);
            host.texture->modulate_flag = modulate;
            host.color().lighting.reset(new ZT_Basic_Material);
            textured_call call = rectangle(8, 8, 1.0f, 1.0f);
            call.with_normals = true;
            draw(host, action_named("dci"), call);
            for (int32_t y = 0; y < 8; ++y)
                for (int32_t x = 0; x < 8; ++x) ASSERT_EQ(host.index(x, y), host.index_of(levels - 1, 0, 0)) << x << "," << y;
        }
    }
}

TEST(MappedTexturedLit, LitValuesOfLargeCubeScalesAreHeldWhole) {
    // S = 199 and every normal (0, 3, 4): light factor f = 0.25 + 0.75 x 0.8 and added light
    // g = 0.8^16 from the host's lighting of the white and the black copy. q = S x 255 x f is
    // about 43000, past 32767 (a 16.16 edge start that fits 32 bits signed; read unsigned, as
    // the edge reads it, it is whole), and a full texel comes to about 168 levels plus 5.6 of
    // added light: every pixel shows that level, not the top one, nor a wrapped sum's.
    int32_t const s = 199;
    mapped_textured_host host(D, 24, 12, {s + 1, 1, 1});
    host.fill_texels(0xFFFFFFFFu);
    host.color().lighting.reset(new ZT_Basic_Material);
    textured_call call = rectangle(8, 8, 1.0f, 1.0f);
    call.with_normals = true;
    call.normals.assign(4, ZT_Vector{0, 3, 4});
    draw(host, action_named("dci"), call);
    ZT_Rendition white{new ZT_Net_Rendition}, black{new ZT_Net_Rendition};
    white->color->color = bytes_of(255, 255, 255);
    black->color->color = bytes_of(0, 0, 0);
    ZT_Basic_Material unlit, fresh;
    unlit.vector = ZT_Vector{0, 0, 0};
    ZT_Vertex_Light f, g;
    unlit.light_vertex(&f, white, call.normals[0], 0, 0, 0, 0);
    fresh.light_vertex(&g, black, call.normals[0], 0, 0, 0, 0);
    int64_t const q = int64_t(float(s) * f.light[0] * 255.0f);
    int64_t const h = int64_t(g.light[0] * (float(s) * 255.0f * 255.0f * 256.0f));
    ASSERT_GT(q, 32767);
    ASSERT_LE(q, 65535);
    for (int32_t y = 0; y < 8; ++y)
        for (int32_t x = 0; x < 8; ++x) {
            int64_t const w = ((((q << 8) + 0x80) * 255 + h) >> 8) + host.dither(x, y);
            uint32_t const level = uint32_t(w >> 16);
            ASSERT_LT(level, uint32_t(s));
            ASSERT_EQ(host.index(x, y), host.index_of(level, 0, 0)) << x << "," << y;
        }
}

TEST(MappedTexturedLitShade, LitValuesTruncateAndSaturateBetweenNoLightAndTheirLimit) {
    using lit = mapped_textured_lit_shade;
    EXPECT_EQ(lit::lit_value(318.75f), 318);
    EXPECT_EQ(lit::lit_value(65535.9f), 65535);
    EXPECT_EQ(lit::lit_value(1e9f), lit_color_limit);
    EXPECT_EQ(lit::lit_value(std::numeric_limits<float>::infinity()), lit_color_limit);
    EXPECT_EQ(lit::lit_value(-0.5f), 0);
    EXPECT_EQ(lit::lit_value(-4000.0f), 0);
    EXPECT_EQ(lit::lit_value(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST(MappedTexturedLit, TheCallersRenditionKeepsItsRecordsAlsoWhenTheHostsSetColorWritesInPlace) {
    // The white and black copies share the caller's records until they are made private; a
    // host whose set_color does not copy on write must not reach the caller's colour (it came
    // back as (0, 0, 0, 255)). Both hosts draw the same pixels.
    std::vector<uint32_t> drawn[2];
    for (bool in_place : {false, true}) {
        SCOPED_TRACE(in_place ? "set_color in place" : "set_color copies on write");
        mapped_textured_host host;
        host.fill_texels(0xFF80C040u);
        host.color().lighting.reset(new ZT_Basic_Material);
        host.color().color = bytes_of(10, 20, 30, 40);
        ZT_Net_Rendition* const body = host.rendition.body.get();
        ZT_Color_Record* const record = host.rendition->color.get();
        ZT_Basic_Material* const material = record->material.get();
        int32_t const body_count = body->reference_count, record_count = record->reference_count;
        textured_call call = rectangle(8, 8, 1.0f, 1.0f);
        call.with_normals = true;
        call.normals = {{0, 0, 1}, {1, 0, 0}, {0, 1, 1}, {0, 0, 1}};
        zorvav_set_color_in_place(in_place);
        draw(host, action_named("dci"), call);
        zorvav_set_color_in_place(false);
        EXPECT_EQ(host.rendition.body.get(), body);
        EXPECT_EQ(host.rendition->color.get(), record);
        EXPECT_EQ(record->color.word(), bytes_of(10, 20, 30, 40).word());
        EXPECT_EQ(record->material.get(), material);
        EXPECT_FALSE(vectors_differ(material->vector, ZT_Vector{1, 1, 1}));
        EXPECT_EQ(body->reference_count, body_count);
        EXPECT_EQ(record->reference_count, record_count);
        drawn[in_place] = host.color_snapshot();
        EXPECT_NE(host.index(2, 2), background);
    }
    EXPECT_EQ(drawn[0], drawn[1]);
}

TEST(MappedTexturedLit, StripsWithoutRowsMakeNoPrivateRenditionAndEveryCountIsRestored) {
    mapped_textured_host host;
    host.fill_texels(0xFFFFFFFFu);
    host.color().lighting.reset(new ZT_Basic_Material);
    ZT_Net_Rendition* body = host.rendition.body.get();
    int32_t const body_count = body->reference_count;
    int32_t const texture_count = host.texture->reference_count;
    int32_t const image_count = host.image().reference_count;
    int32_t const serial = ZORVA.object_counter;
    textured_call flat;
    flat.points = {{0, 3, 10}, {5, 3, 10}, {9, 3, 10}};
    flat.parameters.assign(3, ZT_Parameter{0, 0, 0});
    flat.with_normals = true;
    draw(host, action_named("dci"), flat);
    EXPECT_EQ(ZORVA.object_counter, serial);  // no change serial was taken
    EXPECT_EQ(host.color_snapshot(), std::vector<uint32_t>(24 * 12, background));
    textured_call call = rectangle(8, 8, 1.0f, 1.0f);
    call.with_normals = true;
    draw(host, action_named("dci"), call);
    EXPECT_NE(host.index(3, 3), background);
    EXPECT_EQ(host.rendition.body.get(), body);
    EXPECT_EQ(body->reference_count, body_count);
    EXPECT_EQ(host.texture->reference_count, texture_count);
    EXPECT_EQ(host.image().reference_count, image_count);
}

// ---- routing

TEST(MappedTexturedRouting, UndrawableSetUpsGoToTheHostRoutineWithTheArgumentsUnchanged) {
    struct Case {
        char const* name;
        void (*set_up)(mapped_textured_host&, textured_call&);
        bool only_unlit_actions;  // the DC and DCI actions of case D draw it lit
    } const cases[] = {
        {"pattern 75", [](mapped_textured_host& h, textured_call&) { h.face().pattern = 75; }, false},
        {"hidden-surface flag clear", [](mapped_textured_host& h, textured_call&) { h.clip().hidden_surface = 0; }, false},
        {"perspective", [](mapped_textured_host& h, textured_call&) { h.mode().texture_flags = ZT_TEXTURE_PERSPECTIVE; }, false},
        {"host-only flag", [](mapped_textured_host& h, textured_call&) { h.texture->host_only_flag = 1; }, false},
        {"wrap u 1", [](mapped_textured_host& h, textured_call&) { h.texture->wrap_u = 1; }, false},
        {"wrap v 3", [](mapped_textured_host& h, textured_call&) { h.texture->wrap_v = 3; }, false},
        {"lit, lighting mode 3",
         [](mapped_textured_host& h, textured_call& c) {
             h.color().lighting.reset(new ZT_Basic_Material);
             h.mode().lighting_mode = ZT_LIGHTING_MODE_HOST;
             c.with_normals = true;
         },
         false},
        {"lit, lighting mode 0",
         [](mapped_textured_host& h, textured_call& c) {
             h.color().lighting.reset(new ZT_Basic_Material);
             c.with_normals = true;
         },
         true},
        {"no texture", [](mapped_textured_host& h, textured_call&) { h.color().material.reset(new ZT_Basic_Material); }, false},
        {"width 6", [](mapped_textured_host& h, textured_call&) { h.set_texture(6, 8); }, false},
        // texel coordinates that cannot be stepped in 16.16, lit or not
        {"u spreads over 40000 texels",
         [](mapped_textured_host&, textured_call& c) { c.parameters[1].u = c.parameters[3].u = 5000.0f; }, false},
        {"lit, u spreads over 40000 texels",
         [](mapped_textured_host& h, textured_call& c) {
             h.color().lighting.reset(new ZT_Basic_Material);
             c.with_normals = true;
             c.parameters[1].u = c.parameters[3].u = 5000.0f;
         },
         false},
    };
    for (action_entry const& a : actions) {
        for (Case const& c : cases) {
            SCOPED_TRACE(testing::Message() << a.name << ": " << c.name);
            mapped_textured_host host(a.which);
            host.fill_texels(0xFFFFFFFFu);
            textured_call call = rectangle(8, 8, 1.0f, 1.0f);
            c.set_up(host, call);
            int32_t const texture_count = host.texture->reference_count;
            zorvav_clear_journal();
            draw(host, a, call);
            std::vector<ZT_Journal_Entry> journal = zorvav_journal();
            EXPECT_EQ(host.texture->reference_count, texture_count);
            if (c.only_unlit_actions && a.draws_lit) {
                EXPECT_TRUE(journal.empty());
                EXPECT_NE(host.index(3, 3), background);
                continue;
            }
            ASSERT_EQ(journal.size(), 1u);
            ZT_Journal_Entry const& e = journal[0];
            expect_textured_call_forwarded(e, a.host_routine, host,
                                           a.integer ? static_cast<void const*>(call.points.data())
                                                     : static_cast<void const*>(call.float_points.data()),
                                           call);
            EXPECT_EQ(host.index(3, 3), background);
            EXPECT_EQ(host.depth(3, 3), 0xFFFF);
        }
    }
}

TEST(MappedTexturedRouting, LightsWithoutNormalsOrNormalsWithoutLightsDrawUnlit) {
    for (action_entry const& a : actions) {
        for (bool lights : {false, true}) {
            SCOPED_TRACE(testing::Message() << a.name << " lights " << lights);
            mapped_textured_host host(a.which), reference(a.which);
            host.fill_texels(0xFF806040u);
            reference.fill_texels(0xFF806040u);
            if (lights) host.color().lighting.reset(new ZT_Basic_Material);
            textured_call call = rectangle(8, 8, 1.0f, 1.0f), plain = rectangle(8, 8, 1.0f, 1.0f);
            call.with_normals = !lights;
            zorvav_clear_journal();
            draw(host, a, call);
            draw(reference, a, plain);
            EXPECT_TRUE(zorvav_journal().empty());
            EXPECT_EQ(host.color_snapshot(), reference.color_snapshot());
            EXPECT_NE(host.index(3, 3), background);
        }
    }
}

TEST(MappedTexturedRouting, FrontEndsDrawNothingForTwoPointsAndSendAClearHiddenSurfaceFlagToTheHost) {
    using front_end = void (*)(ZT_Renderer_Data*, ZT_Rendition const&, int32_t, ZT_DCI_Point const*, ZT_RGB32 const*,
                               ZT_Parameter const*);
    for (front_end f : {draw_2di_textured_polytriangle_mapped_depth_modulated, draw_2di_textured_polytriangle_mapped_depth_unmodulated,
                        draw_2di_textured_polytriangle_mapped_depth_blend_modulated,
                        draw_2di_textured_polytriangle_mapped_depth_blend_unmodulated}) {
        mapped_textured_host host;
        host.fill_texels(0xFFFFFFFFu);
        textured_call call = rectangle(8, 8, 1.0f, 1.0f);
        zorvav_clear_journal();
        f(host.renderer, host.rendition, 2, call.points.data(), call.colors.data(), call.parameters.data());
        EXPECT_TRUE(zorvav_journal().empty());
        EXPECT_EQ(host.color_snapshot(), std::vector<uint32_t>(24 * 12, background));
        host.clip().hidden_surface = 0;
        f(host.renderer, host.rendition, 4, call.points.data(), call.colors.data(), call.parameters.data());
        std::vector<ZT_Journal_Entry> journal = journal_of("ZD_Standard_Draw_2DI_Textured_Polytriangle");
        ASSERT_EQ(journal.size(), 1u);
        EXPECT_EQ(journal[0].normals, nullptr);
        EXPECT_EQ(journal[0].floats, nullptr);
    }
}

// ---- clipped strips against whole ones, hostile input

TEST(MappedTexturedClippedStrip, EqualsTheWholeStripInsideTheClipRectangleAndLeavesTheRestAlone) {
    // Both hosts have the same size, so their rows start at the same addresses modulo 8 and
    // dither alike; the whole strip lies in the buffer, the clip rectangle cuts it. Every span
    // of both takes the general rule; every third trial draws through a face pattern.
    struct Family {
        char const* clipped;
        char const* whole;
        bool modulate;
    } const families[] = {{"2di", "dci", true}, {"2di", "dci", false}, {"2d", "dci", false},
                          {"2di blend", "dci blend", true}, {"2di blend", "dci blend", false}};
    int32_t const width = 24, height = 12;
    std::mt19937 random(3133);
    for (Family const& f : families) {
        for (int trial = 0; trial < 120; ++trial) {
            SCOPED_TRACE(testing::Message() << f.clipped << " modulate " << f.modulate << " trial " << trial);
            textured_call call;
            int n = 3 + int(random() % 6);
            std::uniform_real_distribution<float> parameter(-0.6f, 1.6f);
            for (int i = 0; i < n; ++i) {
                call.points.push_back({int32_t(random() % uint32_t(width)), int32_t(random() % uint32_t(height)),
                                       int32_t(random() % 4000)});
                call.parameters.push_back({parameter(random), parameter(random), 0});
                call.colors.push_back(ZT_RGB32::from_word(uint32_t(random())));
            }
            int32_t left = int32_t(random() % 12), bottom = int32_t(random() % 6);
            ZT_Int_Rectangle rect{left, left + 2 + int32_t(random() % 10), bottom, bottom + 1 + int32_t(random() % 6)};
            action_entry const& ca = action_named(f.clipped);
            action_entry const& wa = action_named(f.whole);
            mapped_textured_host clipped(ca.which, width, height), whole(wa.which, width, height);
            for (mapped_textured_host* h : {&clipped, &whole}) {
                std::mt19937 same{uint32_t(trial)};
                for (int32_t r = 0; r < 8; ++r)
                    for (int32_t c = 0; c < 8; ++c) h->texel(c, r) = uint32_t(same()) | (trial % 4 ? 0x01000000u : 0);
                h->texture->modulate_flag = f.modulate;
                h->texture->wrap_u = trial % 2 ? ZT_WRAP_SKIP : ZT_WRAP_REPEAT;
                h->texture->wrap_v = trial % 3 ? ZT_WRAP_REPEAT : ZT_WRAP_SKIP;
            }
            if (trial % 3 == 0) {
                int32_t const pattern = 1 + int32_t(random() % 60);
                for (mapped_textured_host* h : {&clipped, &whole}) {
                    h->face().pattern = pattern;
                    h->mode().pattern_flags = trial % 2 ? ZT_PATTERN_OPAQUE : 0;
                    h->mode().pattern_origin_x = 5;
                    h->color().contrast_index = 200;
                }
            }
            clipped.clip().clip_rectangle = rect;
            textured_call c1 = call, c2 = call;
            draw(clipped, ca, c1);
            draw(whole, wa, c2);
            for (int32_t y = 0; y < height; ++y)
                for (int32_t x = 0; x < width; ++x) {
                    bool inside = x >= rect.left && x <= rect.right && y >= rect.bottom && y <= rect.top;
                    ASSERT_EQ(clipped.index(x, y), inside ? whole.index(x, y) : background) << x << "," << y;
                    ASSERT_EQ(clipped.depth(x, y), inside ? whole.depth(x, y) : 0xFFFF) << x << "," << y;
                }
        }
    }
}

TEST(MappedTexturedClippedStrip, HostileCoordinatesAndParametersStayInsideTheBuffersAndTheTexture) {
    // The buffers and the texture sit between guard pages; a stray access faults.
    std::mt19937 random(3143);
    int32_t const huge[] = {-40000, -20000, -16381, -1, 0, 5, 16381, 20000, 40000, INT32_MIN / 2, INT32_MAX / 2};
    for (action_entry const& a : actions) {
        for (int trial = 0; trial < 60; ++trial) {
            SCOPED_TRACE(testing::Message() << a.name << " trial " << trial);
            mapped_textured_host host(a.which);
            host.fill_texels(0xFF808080u);
            host.texture->modulate_flag = trial % 2;
            host.texture->wrap_u = trial % 3 ? ZT_WRAP_REPEAT : ZT_WRAP_SKIP;
            textured_call call;
            for (int i = 0; i < 5; ++i) {
                bool dci = a.integer == draw_dci_textured_polytriangle_mapped_depth ||
                           a.integer == draw_dci_textured_polytriangle_mapped_depth_blend || !a.integer;
                // DC and DCI strips are trusted: their points lie in the buffer
                int32_t x = dci ? int32_t(random() % 24) : huge[random() % std::size(huge)];
                int32_t y = dci ? int32_t(random() % 12) : huge[random() % std::size(huge)];
                call.points.push_back({x, y, int32_t(random() % 70000) - 2000});
                float const wild[] = {1e9f, -1e9f, 3.0e38f, -0.0f, 0.5f, std::numeric_limits<float>::quiet_NaN()};
                call.parameters.push_back({wild[random() % 6], wild[random() % 6], 0});
            }
            if (a.floats && a.name[0] == '2') {
                for (ZT_DCI_Point& p : call.points) {
                    p.x = huge[random() % std::size(huge)];
                    p.y = huge[random() % std::size(huge)];
                }
            }
            draw(host, a, call);
        }
    }
}

// ---- float points

TEST(MappedTexturedFloatPoints, RoundXYAndZAndTakeTheHeapArrayForMoreThanSixtyFourPoints) {
    // A zig-zag strip of n points given as floats off the integers by less than a half (z
    // included) draws what the integer strip draws; 65 points go through the heap arrays.
    struct Pair {
        char const* floats;
        char const* integers;
        bool clip;
        bool lit;
    } const pairs[] = {{"dc", "dci", false, false}, {"dc", "dci", false, true}, {"dc blend", "dci blend", false, false},
                       {"2d", "2di", true, false},  {"2d blend", "2di blend", true, false}};
    for (Pair const& p : pairs) {
        for (int32_t n : {5, 64, 65}) {
            SCOPED_TRACE(testing::Message() << p.floats << " " << n << " points, lit " << p.lit);
            action_entry const& fa = action_named(p.floats);
            action_entry const& ia = action_named(p.integers);
            mapped_textured_host fh(fa.which, 24, 12), ih(ia.which, 24, 12);
            textured_call call;
            for (int32_t i = 0; i < n; ++i) {
                call.points.push_back({(i * 7) % 23, i % 2 ? 11 : 0, 100 + 37 * i});
                call.parameters.push_back({float(i % 5) / 4, float(i % 2), 0});
                call.colors.push_back(bytes_of(uint8_t(40 * i), uint8_t(255 - 9 * i), uint8_t(17 * i)));
            }
            for (mapped_textured_host* h : {&fh, &ih}) {
                std::mt19937 same{7};
                for (int32_t r = 0; r < 8; ++r)
                    for (int32_t c = 0; c < 8; ++c) h->texel(c, r) = uint32_t(same()) | 0xFF000000u;
                h->texture->modulate_flag = 1;
                if (p.clip) h->clip().clip_rectangle = {3, 17, 2, 9};
                if (p.lit) h->color().lighting.reset(new ZT_Basic_Material);
            }
            textured_call fc = call, ic = call;
            fc.with_normals = ic.with_normals = p.lit;
            fc.finish();
            float const offsets[] = {0.49f, -0.5f, 0.3f, -0.2f};
            for (size_t i = 0; i < fc.float_points.size(); ++i) {
                fc.float_points[i].x += offsets[i % 4];
                fc.float_points[i].y += offsets[(i + 1) % 4];
                fc.float_points[i].z += offsets[(i + 2) % 4];
            }
            fa.floats(fh.renderer, fh.rendition, n, fc.float_points.data(), fc.colors.data(), fc.parameters.data(),
                      fc.floats.data(), p.lit ? fc.normals.data() : nullptr);
            draw(ih, ia, ic);
            EXPECT_EQ(fh.color_snapshot(), ih.color_snapshot());
            EXPECT_EQ(fh.depth_snapshot(), ih.depth_snapshot());
            EXPECT_NE(fh.color_snapshot(), std::vector<uint32_t>(24 * 12, background));
        }
    }
}
