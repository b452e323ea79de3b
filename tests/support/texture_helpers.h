// A test host whose rendition's material holds a texture, for the textured strip tests of both
// colour systems.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "support/test_host.h"

struct texture_test_host : test_host {
    ZT_Handle<ZT_Texture> texture;
    using test_host::test_host;
    // A new texture of the given size, its texels all 0, as the material's face texture.
    ZT_Texture& set_texture(int32_t width, int32_t height, int32_t format = ZT_FORMAT_RGB32) {
        texture.reset(new ZT_Texture(new ZT_Shared_Image(width, height, format)));
        auto* material = new ZT_Basic_Material;
        material->face_texture = texture;
        color().material.reset(material);
        return *texture;
    }
    ZT_Shared_Image& image() { return *texture->texture_image; }
    // Texel `column` of row `row` of the image's rows table.
    uint32_t& texel(int32_t column, int32_t row) { return reinterpret_cast<uint32_t*>(image().rows[row])[column]; }
    void fill_texels(uint32_t word) {
        for (int32_t r = 0; r < image().height; ++r)
            for (int32_t c = 0; c < image().width; ++c) texel(c, r) = word;
    }
};

// The journal's entry of a four-point textured strip sent to the host: the routine, the
// caller's renderer and rendition, and every array exactly as the caller passed it (the normals
// only when the call has them). `points` is the array of the entry's kind, integer or float.
template <class Call>
void expect_textured_call_forwarded(ZT_Journal_Entry const& e, std::string const& routine, test_host const& host,
                                    void const* points, Call const& call) {
    EXPECT_EQ(e.action, routine);
    EXPECT_EQ(e.renderer, host.renderer);
    EXPECT_EQ(e.rendition, host.rendition.body.get());
    EXPECT_EQ(e.count, 4);
    EXPECT_EQ(e.points, points);
    EXPECT_EQ(e.colors, call.colors.data());
    EXPECT_EQ(e.parameters, call.parameters.data());
    EXPECT_EQ(e.floats, call.floats.data());
    EXPECT_EQ(e.normals, call.with_normals ? call.normals.data() : nullptr);
}
