// Texture access, the texture check, samplers, textured edges, materials, lighting and the
// private renditions of lit strips.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "raster/texture_access.h"

namespace {

// The handle holds the only count of the texture, and the texture the only count of the image, so
// the tests below can state counts as small absolute numbers.
ZT_Handle<ZT_Texture> texture_of(int32_t width, int32_t height, int32_t format = ZT_FORMAT_RGB32) {
    return ZT_Handle<ZT_Texture>(new ZT_Texture(new ZT_Shared_Image(width, height, format)));
}

// A rendition whose material holds the texture.
ZT_Rendition textured_rendition(ZT_Handle<ZT_Texture> const& texture) {
    ZT_Rendition rendition(new ZT_Net_Rendition);
    auto* material = new ZT_Basic_Material;
    // Copying the handle adds a count: a texture fresh from texture_of stands at two from here on,
    // the caller's and the material's.
    material->face_texture = texture;
    rendition->color->material.reset(material);
    return rendition;
}

}  // namespace

// Checks the sampler's derived fields for each mix of wrap modes, then that repeated set-up does
// not leak counts of the image.
TEST(TextureSampler, SizesMasksAndCounts) {
    struct Case {
        int32_t width, height, wrap_u, wrap_v;
        // A skipped axis of size n expects -n, which has the sign bit and every bit from n upward
        // set; a repeating axis expects 0, so no coordinate on it ever tests as outside. Height 32
        // skipped gives -32, and size 1 gives -1, where only coordinate 0 is inside.
        int32_t u_outside, v_outside;
    } const cases[] = {
        {64, 32, ZT_WRAP_REPEAT, ZT_WRAP_SKIP, 0, -32},
        {64, 32, ZT_WRAP_SKIP, ZT_WRAP_REPEAT, -64, 0},
        {1, 1, ZT_WRAP_SKIP, ZT_WRAP_SKIP, -1, -1},
        {256, 8, ZT_WRAP_REPEAT, ZT_WRAP_REPEAT, 0, 0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " wrap " << c.wrap_u << "," << c.wrap_v);
        ZT_Handle<ZT_Texture> texture = texture_of(c.width, c.height);
        texture->wrap_u = c.wrap_u;
        texture->wrap_v = c.wrap_v;
        ZT_Shared_Image* image = texture->texture_image.get();
        // Both counts are read before the set-up, so the checks below measure just what the
        // sampler adds.
        int32_t texture_count = texture->reference_count;
        int32_t image_count = image->reference_count;

        texture_sampler sampler;
        setup_texture_sampler(sampler, texture);
        EXPECT_EQ(sampler.image.get(), image);
        EXPECT_EQ(sampler.width, c.width);
        EXPECT_EQ(sampler.height, c.height);
        // Size minus one works as a wrapping mask because the sizes are powers of two: with width
        // 64, u = 70 gives 70 & 63 = 6 and u = -1 gives 63.
        EXPECT_EQ(sampler.width_mask, c.width - 1);
        EXPECT_EQ(sampler.height_mask, c.height - 1);
        EXPECT_EQ(sampler.u_outside, c.u_outside);
        EXPECT_EQ(sampler.v_outside, c.v_outside);
        // The sampler holds exactly one count of the image; setting it up again keeps one.
        EXPECT_EQ(image->reference_count, image_count + 1);
        setup_texture_sampler(sampler, texture);
        EXPECT_EQ(image->reference_count, image_count + 1);
        // The sampler refers to the image alone; the texture's own count must not move.
        EXPECT_EQ(texture->reference_count, texture_count);
        release_reference(sampler.image);
        EXPECT_EQ(image->reference_count, image_count);
    }
}

TEST(TextureSampler, OutsideMasksTellExactlyTheCoordinatesOutsideTheImage) {
    ZT_Handle<ZT_Texture> texture = texture_of(16, 8);
    texture->wrap_u = texture->wrap_v = ZT_WRAP_SKIP;
    texture_sampler sampler;
    setup_texture_sampler(sampler, texture);
    // The range passes both sizes on both sides. For width 16 the mask is -16: 15 & -16 is 0,
    // while 16 & -16 is 16 and -1 & -16 is -16, so one AND replaces two comparisons.
    for (int32_t c = -40; c < 40; ++c) {
        EXPECT_EQ((c & sampler.u_outside) != 0, c < 0 || c >= 16) << c;
        EXPECT_EQ((c & sampler.v_outside) != 0, c < 0 || c >= 8) << c;
    }
}

TEST(TextureSampler, TexelAddressesRowsInMemoryOrder) {
    ZT_Handle<ZT_Texture> texture = texture_of(8, 4);
    texture_sampler sampler;
    setup_texture_sampler(sampler, texture);
    ZT_Shared_Image const& image = *texture->texture_image;
    EXPECT_EQ(static_cast<void const*>(texel_address(sampler, 0, 0)), image.rows[0]);
    // Texel 5 of a 32-bit image starts 5 x 4 = 20 bytes into its row.
    EXPECT_EQ(static_cast<void const*>(texel_address(sampler, 5, 3)), image.rows[3] + 5 * 4);
    // The image has a second row table that starts at another row. Were the two equal here, the
    // checks above could not tell which table the sampler follows.
    EXPECT_NE(image.rows[0], image.rows_up[0]);
}

TEST(TextureCheck, OnlyDrawableTexturesPassAndCountsStayBalanced) {
    struct Case {
        char const* what;
        // Each flag builds on the one before it: an image needs a texture to hold it, and the
        // texture is reached through a material.
        bool material, texture, image;
        int32_t width, height, format;
        bool drawable;
    } const cases[] = {
        {"no material", false, false, false, 8, 8, ZT_FORMAT_RGB32, false},
        {"material without texture", true, false, false, 8, 8, ZT_FORMAT_RGB32, false},
        {"texture without image", true, true, false, 8, 8, ZT_FORMAT_RGB32, false},
        {"8-bit image", true, true, true, 8, 8, ZT_FORMAT_INDEX_8, false},
        {"zero width", true, true, true, 0, 8, ZT_FORMAT_RGB32, false},
        {"width not a power of two", true, true, true, 12, 8, ZT_FORMAT_RGB32, false},
        {"height not a power of two", true, true, true, 8, 3, ZT_FORMAT_RGB32, false},
        {"64 by 32", true, true, true, 64, 32, ZT_FORMAT_RGB32, true},
        {"1 by 1", true, true, true, 1, 1, ZT_FORMAT_RGB32, true},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        ZT_Rendition rendition(new ZT_Net_Rendition);
        ZT_Handle<ZT_Texture> texture;
        // Without the image flag the texture is built around a null image, a different refusal
        // from having no texture at all.
        if (c.texture) texture.reset(new ZT_Texture(c.image ? new ZT_Shared_Image(c.width, c.height, c.format) : nullptr));
        if (c.material) {
            auto* material = new ZT_Basic_Material;
            // When the row has no texture this assigns an empty handle, which is the "material
            // without texture" case.
            material->face_texture = texture;
            rendition->color->material.reset(material);
        }
        // Taken after the material has its copy, so that the material's count is part of the
        // starting value.
        int32_t texture_count = texture ? texture->reference_count : 0;

        ZT_Handle<ZT_Texture> taken;
        EXPECT_EQ(get_checked_face_texture(rendition, taken), c.drawable);
        // A refused texture must leave the output handle empty, since callers may release it
        // either way, as this test does below.
        EXPECT_EQ(taken.get(), c.drawable ? texture.get() : nullptr);
        if (texture) {
            EXPECT_EQ(texture->reference_count, texture_count + (c.drawable ? 1 : 0));
            if (texture->texture_image) {
                // The check has to look at the image's format and size, yet may not keep a count
                // of it: the texture stays its one holder.
                EXPECT_EQ(texture->texture_image->reference_count, 1);
            }
        }
        release_reference(taken);
        if (texture) {
            EXPECT_EQ(texture->reference_count, texture_count);
        }
    }
}

TEST(TextureAccess, FaceTextureAndImageHandOutCountedReferences) {
    ZT_Handle<ZT_Texture> texture = texture_of(4, 4);
    ZT_Rendition rendition = textured_rendition(texture);
    // Comparing addresses shows that the holder is the handle inside the colour record itself, not
    // a copy, so fetching it costs no count.
    EXPECT_EQ(&face_texture_holder(rendition), &rendition->color->material);

    ZT_Handle<ZT_Texture> got;
    // The function returns its own output argument, which lets a call be used directly as an
    // expression, as the image fetch below does.
    EXPECT_EQ(&get_face_texture(face_texture_holder(rendition), got), &got);
    EXPECT_EQ(got.get(), texture.get());
    EXPECT_EQ(texture->reference_count, 3);  // ours, the material's, got
    ZT_Handle<ZT_Shared_Image> image;
    EXPECT_EQ(get_texture_image(got, image, 0, 0).get(), texture->texture_image.get());
    EXPECT_EQ(image->reference_count, 2);
    release_reference(image);
    release_reference(got);
    EXPECT_EQ(texture->reference_count, 2);
}

TEST(TexturedEdges, StartValuesAndStepsOfEveryPair) {
    unmodulated_textured_edge edge;
    // x 2 -> 12 and u 0 -> 64 over 4 rows (shifts), v 10 -> 7 and z 100 -> 400 over 4 rows.
    init_textured_edge_unmodulated(edge, 2, 12, 100, 400, texel_pair{0, 10}, texel_pair{64, 7}, 4);
    // Start values carry half a unit, so that dropping the fraction bits rounds to nearest: u = 0
    // starts at 0.5 in 16.16, which is 0x8000.
    EXPECT_EQ(edge[unmodulated_u].value, 0x8000);
    EXPECT_EQ(edge[unmodulated_u].step, 16 << 16);
    EXPECT_EQ(edge[unmodulated_v].value, (10 << 16) + 0x8000);
    // v falls by 3 over 4 rows, -0.75 a row, and -0.75 x 65536 = -(3 << 14).
    EXPECT_EQ(edge[unmodulated_v].step, -(3 << 14));
    // Depth has 15 fraction bits instead of 16, so its half is 0x4000 and its step (400 - 100) / 4
    // = 75 is shifted by 15.
    EXPECT_EQ(edge[unmodulated_z].value, 100 * 0x8000 + 0x4000);
    EXPECT_EQ(edge[unmodulated_z].step, 75 << 15);
    EXPECT_EQ(edge[unmodulated_x].value, (2 << 16) + 0x8000);
    EXPECT_EQ(edge[unmodulated_x].step, 10 << 14);
    // Despite the name, x moves by a single step: from 2.5 by 10 / 4 = 2.5 to 5.0.
    advance_four_steps(edge);
    EXPECT_EQ(edge[unmodulated_x].value, (2 << 16) + 0x8000 + (10 << 14));

    modulated_textured_edge stepped, jumped;
    // The factor i - 3 gives negative, zero and positive steps, so the jump is checked against
    // repeated advancing for either sign.
    for (int i = 0; i < 7; ++i) stepped[i] = jumped[i] = stepper{i * 1000 - 3000, (i - 3) * 77777};
    for (int k = 0; k < 5; ++k) advance_textured_edge(stepped);
    advance_textured_edge_by(jumped, 5);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(stepped[i].value, i * 1000 - 3000 + 5 * (i - 3) * 77777) << i;
        EXPECT_EQ(jumped[i].value, stepped[i].value) << i;
    }
}

TEST(TexelCoordinates, StripsAreSteppableWhileEachTriangleSpreadsLessThan32768Texels) {
    // U = 8 x u on an 8-wide texture; every triangle (three consecutive points) is measured.
    auto steppable = [](int32_t width, int32_t height, std::vector<float> const& us) {
        std::vector<ZT_Parameter> p;
        // Dividing by the width undoes the later multiplication, so the lists below are in texels;
        // the widths are powers of two, which keeps this exact in float.
        for (float u : us) p.push_back({u / float(width), 0.0f, 0.0f});
        return texel_coordinates_steppable(width, height, int32_t(p.size()), p.data());
    };
    EXPECT_TRUE(steppable(8, 8, {0, 32767, 5}));
    EXPECT_FALSE(steppable(8, 8, {0, 32768, 5}));
    EXPECT_TRUE(steppable(8, 8, {-32000, 767, -100, 32000}));   // 32767, then 32100
    EXPECT_FALSE(steppable(8, 8, {-32000, 767, -100, 32668}));  // the second triangle: 32768
    EXPECT_TRUE(steppable(8, 8, {0, 40000}));                    // no triangle
    EXPECT_TRUE(steppable(8, 8, {65537, 65540, 65600}));         // far, but close together
    EXPECT_FALSE(steppable(8, 8, {0, 0, 3e9f}));                 // saturates to INT32_MAX
    // The size can refuse by itself: these points spread over just 2 texels, yet 65536 fails on
    // either axis while 32768 passes.
    EXPECT_TRUE(steppable(32768, 32768, {0, 1, 2}));
    EXPECT_FALSE(steppable(65536, 8, {0, 1, 2}));
    EXPECT_FALSE(steppable(8, 65536, {0, 1, 2}));
    // V alike: V = H x v
    ZT_Parameter const tall[3] = {{0, 0, 0}, {0, 32768.0f / 8, 0}, {0, 0, 0}};
    // The middle point is at 8 x 4096 = 32768 texels, one more than the largest spread allowed.
    EXPECT_FALSE(texel_coordinates_steppable(8, 8, 3, tall));
    // U = W x u and V = H x v, truncated toward zero
    EXPECT_EQ(texel_coordinates(64, 8, ZT_Parameter{-0.5f / 64, 1.99f, 0}).u, 0);
    // 1.99 x 8 = 15.92 becomes 15. The u above is -0.5 texels and becomes 0, where rounding down
    // would give -1.
    EXPECT_EQ(texel_coordinates(64, 8, ZT_Parameter{-0.5f / 64, 1.99f, 0}).v, 15);
}

TEST(RenditionFields, DepthBiasAndCubeFields) {
    ZT_Rendition rendition(new ZT_Net_Rendition);
    rendition->face->depth_offset = -17;
    EXPECT_EQ(face_depth_bias(rendition), -17);
    ZT_Color_Cube cube({6, 5, 4}, 1.0f, 9);
    EXPECT_EQ(cube_base(cube), 9);
    // The first multiplier is the product of the later sizes, 5 x 4 = 20, and the last is 1; each
    // level is its size less one, so 6 gives 5 and 4 gives 3.
    EXPECT_EQ(cube_multipliers(cube)[0], 20);
    EXPECT_EQ(cube_multipliers(cube)[2], 1);
    EXPECT_EQ(cube_levels(cube)[0], 5);
    EXPECT_EQ(cube_levels(cube)[2], 3);
}

// The table fits a diffuse factor of 0.25 + 0.75 x cos, scaled by the colour byte over 255, with
// cos the z of the unit normal and not below 0: cos 0.6 gives 0.25 + 0.45 = 0.7. Facing the
// viewer, the material's vector is added as the highlight.
TEST(Lighting, TheModelGivesLightFactorsAndHighlights) {
    ZT_Handle<ZT_Basic_Material> material(new ZT_Basic_Material);
    ZT_Rendition rendition(new ZT_Net_Rendition);
    struct Case {
        ZT_RGB32 color;
        ZT_Vector vector, normal;
        float light[3];  // bytes 2, 1, 0
    } const cases[] = {
        // Facing the viewer (any length): full diffuse light, and the full highlight.
        {{255, 255, 255, 255}, {0, 0, 0}, {0, 0, 2}, {1.0f, 1.0f, 1.0f}},
        {{0, 0, 0, 255}, {1, 0.5f, 0}, {0, 0, 1}, {1.0f, 0.5f, 0.0f}},
        // Sideways or away: the ambient quarter, no highlight.
        {{255, 255, 255, 255}, {1, 1, 1}, {1, 0, 0}, {0.25f, 0.25f, 0.25f}},
        {{255, 255, 255, 255}, {1, 1, 1}, {0, 0, -1}, {0.25f, 0.25f, 0.25f}},
        {{255, 255, 255, 255}, {1, 1, 1}, {0, 0, 0}, {0.25f, 0.25f, 0.25f}},
        // Colour byte 2 = 0, byte 1 = 51 (0.2), byte 0 = 255, at cos 0.6: diffuse 0.7.
        {{255, 51, 0, 255}, {0, 0, 0}, {0, 0.8f, 0.6f}, {0.0f, 0.2f * 0.7f, 0.7f}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.normal.x << " " << c.normal.y << " " << c.normal.z);
        rendition->color->color = c.color;
        material->vector = c.vector;
        // Filled with -1, a value no case expects, so that a field left unwritten fails the
        // checks.
        ZT_Vertex_Light out{{-1, -1, -1}, -1};
        EXPECT_EQ(&evaluate_vertex_lighting(material, out, rendition, c.normal, 0, 0, 0, 0), &out);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(out.light[k], c.light[k], 1e-6f) << k;
        EXPECT_EQ(out.alpha, 1.0f);
    }
    ZT_Handle<ZT_Basic_Material> none;
    ZT_Vertex_Light out{{-1, -1, -1}, -1};
    // Without a material the result is still written, but as zeros: alpha too is 0 here, not the 1
    // of the cases above.
    evaluate_vertex_lighting(none, out, rendition, ZT_Vector{0, 0, 1}, 0, 0, 0, 0);
    EXPECT_EQ(out.light[0], 0.0f);
    EXPECT_EQ(out.alpha, 0.0f);
}

TEST(Materials, SetMaterialVectorCopiesOnWriteOnlyWhenItChanges) {
    ZT_Handle<ZT_Basic_Material> mine(new ZT_Basic_Material);
    // A plain pointer, so that watching the record's identity does not add a count and turn the
    // in-place change below into a clone.
    ZT_Basic_Material* original = mine.get();
    int32_t serial = original->serial_number;

    set_material_vector(mine, ZT_Vector{1, 1, 1});  // the vector it has: nothing changes
    EXPECT_EQ(mine.get(), original);
    EXPECT_EQ(original->serial_number, serial);

    set_material_vector(mine, ZT_Vector{0, 0, 0});  // held once: changed in place, new serial
    EXPECT_EQ(mine.get(), original);
    EXPECT_GT(original->serial_number, serial);
    EXPECT_EQ(original->vector.z, 0.0f);

    ZT_Handle<ZT_Basic_Material> other = mine;  // shared: the changer gets a clone
    set_material_vector(mine, ZT_Vector{0.5f, 0, 0});
    EXPECT_NE(mine.get(), original);
    EXPECT_EQ(mine->vector.x, 0.5f);
    EXPECT_EQ(other.get(), original);
    EXPECT_EQ(other->vector.x, 0.0f);
    // The changer gave up its count of the shared record when it moved to the clone, so each
    // record ends with one holder.
    EXPECT_EQ(original->reference_count, 1);
    EXPECT_EQ(mine->reference_count, 1);
}

TEST(Materials, SetRenditionMaterialLeavesOtherHoldersUnchanged) {
    ZT_Rendition mine(new ZT_Net_Rendition);
    ZT_Rendition other = mine;  // shares the net record
    // These pointers add no counts; they stay valid after the change because the other rendition
    // still holds the old records.
    ZT_Net_Rendition* net = mine.body.get();
    ZT_Color_Record* colors = net->color.get();
    ZT_Handle<ZT_Basic_Material> material(new ZT_Basic_Material);

    set_rendition_material(mine, material, false);
    EXPECT_NE(mine.body.get(), net);
    // Two levels are cloned: the net record, and the colour record under it, which both net
    // records would otherwise share and the write would reach.
    EXPECT_NE(mine->color.get(), colors);
    EXPECT_EQ(mine->line.get(), net->line.get());  // the other records stay shared
    EXPECT_EQ(other.body.get(), net);
    EXPECT_EQ(other->color.get(), colors);
    EXPECT_FALSE(colors->material);
    EXPECT_FALSE(colors->back_material);
    EXPECT_EQ(mine->color->material.get(), material.get());
    EXPECT_EQ(mine->color->back_material.get(), material.get());
    EXPECT_EQ(material->reference_count, 3);  // ours and both references
    EXPECT_EQ(net->reference_count, 1);
    EXPECT_EQ(mine->reference_count, 1);

    // Held once: changed in place with new serial numbers; the old material is released.
    int32_t serial = mine->serial_number;
    ZT_Net_Rendition* private_net = mine.body.get();
    ZT_Handle<ZT_Basic_Material> second(new ZT_Basic_Material);
    set_rendition_material(mine, second, false);
    EXPECT_EQ(mine.body.get(), private_net);
    EXPECT_GT(mine->serial_number, serial);
    EXPECT_EQ(mine->color->material.get(), second.get());
    // Replacing the material dropped the counts of both the front and the back reference, 3 - 2,
    // leaving the test's own.
    EXPECT_EQ(material->reference_count, 1);
    EXPECT_EQ(second->reference_count, 3);

    // keep set: even a shared record is changed in place.
    ZT_Rendition sharer = mine;
    set_rendition_material(mine, material, true);
    EXPECT_EQ(mine.body.get(), private_net);
    // With keep set, sharing is ignored: the other holder sees the new material, unlike in the
    // first part of this test.
    EXPECT_EQ(sharer->color->material.get(), material.get());
}

TEST(Renditions, SetColorMakesTheRenditionPrivateFirst) {
    ZT_Rendition mine(new ZT_Net_Rendition);
    // Written straight through the handle before the copy is made; after it, such a write would
    // show in both renditions.
    mine->color->color = ZT_RGB32{1, 2, 3, 4};
    ZT_Rendition other = mine;
    mine.set_color(ZT_RGB32{255, 255, 255, 255}, false);
    EXPECT_EQ(mine->color->color, (ZT_RGB32{255, 255, 255, 255}));
    EXPECT_EQ(other->color->color, (ZT_RGB32{1, 2, 3, 4}));
    EXPECT_NE(mine.body.get(), other.body.get());
    // Only what is written gets its own copy; the face record is still shared between the two net
    // records.
    EXPECT_EQ(mine->face.get(), other->face.get());

    ZT_Net_Rendition* held_once = mine.body.get();
    mine.set_color(ZT_RGB32{0, 0, 0, 255}, false);
    // The first call already made the rendition private, so the second finds a single holder and
    // clones nothing.
    EXPECT_EQ(mine.body.get(), held_once);
    EXPECT_EQ(mine->color->color, (ZT_RGB32{0, 0, 0, 255}));
}
