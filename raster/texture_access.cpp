/*
 * Follows handles from a face's material to its texture and image, and decides whether that image
 * can be sampled with bit masks and fixed-point steps. Getters fill a handle supplied by the
 * caller and return it, so calls can be nested. The drawable check comes before the sampler
 * set-up, which derives masks from the image size without testing it. The remaining functions
 * light a vertex through a material and write to a rendition's colour record or a material only
 * after unsharing the bodies involved.
 */
#include "raster/texture_access.h"

#include <algorithm>
#include <bit>

ZT_Handle<ZT_Texture>& get_face_texture(ZT_Handle<ZT_Basic_Material> const& holder, ZT_Handle<ZT_Texture>& out) {
    // A null holder empties out, so a texture left there by an earlier call can't be taken for
    // this face's.
    if (handle_is_null(holder)) {
        release_reference(out);
        return out;
    }
    return holder->texture(out);
}

ZT_Handle<ZT_Shared_Image>& get_texture_image(ZT_Handle<ZT_Texture> const& texture, ZT_Handle<ZT_Shared_Image>& out,
                                              int32_t a, int32_t b) {
    if (handle_is_null(texture)) {
        release_reference(out);
        return out;
    }
    return texture->image(out, a, b);
}

// Sizes must be powers of two because the sampler uses size - 1 as a mask: 64 gives 63, while 48
// would give 47, which has a gap in its bits. The sign tests are needed as well: INT32_MIN cast to
// unsigned has a single bit.
bool texture_image_drawable(ZT_Shared_Image const* image) {
    return image && image->valid() && image->format == ZT_FORMAT_RGB32 && image->width > 0 && image->height > 0 &&
           std::has_single_bit(uint32_t(image->width)) && std::has_single_bit(uint32_t(image->height));
}

// On false the texture handle is always left null; on true it holds the texture. The image is held
// only for the test.
bool get_checked_face_texture(ZT_Rendition const& rendition, ZT_Handle<ZT_Texture>& texture) {
    get_face_texture(face_texture_holder(rendition), texture);
    if (handle_is_null(texture)) return false;
    ZT_Handle<ZT_Shared_Image> image;
    bool drawable = texture_image_drawable(get_texture_image(texture, image, 0, 0).get());
    release_reference(image);
    if (!drawable) release_reference(texture);
    return drawable;
}

namespace {

// The spread of three values is at most steppable_texel_spread.
bool within_steppable_spread(int64_t a, int64_t b, int64_t c) {
    // The 64-bit parameters keep the difference of two extreme 32-bit coordinates from
    // overflowing.
    return std::max({a, b, c}) - std::min({a, b, c}) <= steppable_texel_spread;
}

}  // namespace

bool texel_coordinates_steppable(int32_t width, int32_t height, int32_t count, ZT_Parameter const* parameters) {
    constexpr int32_t largest_size = 32768;
    if (width > largest_size || height > largest_size) return false;
    // First on the float products: where no triangle's spread exceeds 32000 on either axis, the
    // truncated coordinates spread less than 32767 (truncation moves each by less than 1; a NaN
    // or an infinity fails the comparison). Otherwise the exact test on the coordinates.
    auto near = [](float a, float b, float c) { return std::max({a, b, c}) - std::min({a, b, c}) <= 32000.0f; };
    float const w = float(width), h = float(height);
    bool close = true;
    float u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    for (int32_t i = 0; i < count && close; ++i) {
        float const u2 = w * parameters[i].u, v2 = h * parameters[i].v;
        // From i = 2 on, points i - 2, i - 1 and i form a triangle. With width 256, u values 0, 1
        // and 130 give 0, 256 and 33280, too wide here, so the exact test decides.
        if (i >= 2) close = near(u0, u1, u2) && near(v0, v1, v2);
        u0 = u1, u1 = u2, v0 = v1, v1 = v2;
    }
    if (close) return true;
    texel_pair a{}, b{};
    for (int32_t i = 0; i < count; ++i) {
        texel_pair const c = texel_coordinates(width, height, parameters[i]);
        if (i >= 2 && (!within_steppable_spread(a.u, b.u, c.u) || !within_steppable_spread(a.v, b.v, c.v))) return false;
        a = b;
        b = c;
    }
    return true;
}

texture_sampler& setup_texture_sampler(texture_sampler& sampler, ZT_Handle<ZT_Texture> const& texture) {
    release_reference(sampler.image);
    ZT_Handle<ZT_Shared_Image> image;
    get_texture_image(texture, image, 0, 0);
    assign_handle(sampler.image, image);
    release_reference(image);
    ZT_Shared_Image const* body = sampler.image.get();
    sampler.width = body ? body->width : 0;
    sampler.height = body ? body->height : 0;
    sampler.width_mask = sampler.width - 1;
    sampler.height_mask = sampler.height - 1;
    bool repeat_u = !handle_is_null(texture) && texture->wrap_u == ZT_WRAP_REPEAT;
    bool repeat_v = !handle_is_null(texture) && texture->wrap_v == ZT_WRAP_REPEAT;
    // For width 64 the value -64 has every bit from bit 6 up set, so ANDed with a coordinate it is
    // non-zero exactly outside 0..63. With repeat, 0 flags nothing.
    sampler.u_outside = repeat_u ? 0 : -sampler.width;
    sampler.v_outside = repeat_v ? 0 : -sampler.height;
    return sampler;
}

ZT_Vertex_Light& evaluate_vertex_lighting(ZT_Handle<ZT_Basic_Material> const& holder, ZT_Vertex_Light& out,
                                          ZT_Rendition const& rendition, ZT_Vector const& normal, int32_t a, int32_t b,
                                          int32_t c, int32_t d) {
    // Starts at zero, so a null holder yields zero light.
    ZT_Vertex_Light scratch{{0.0f, 0.0f, 0.0f}, 0.0f};
    if (!handle_is_null(holder)) holder->light_vertex(&scratch, rendition, normal, a, b, c, d);
    out = scratch;
    return out;
}

void set_material_vector(ZT_Handle<ZT_Basic_Material>& material, ZT_Vector const& vector) {
    // An equal vector returns before the unsharing.
    if (handle_is_null(material) || !vectors_differ(material->vector, vector)) return;
    if (ZT_Basic_Material* body = unshare_shared_body(material, false)) body->vector = vector;
}

ZT_Color_Record* unshare_rendition_color(ZT_Rendition& rendition, bool keep) {
    if (handle_is_null(rendition.body)) return nullptr;
    // The rendition body is unshared before the colour inside it, since unsharing the colour may
    // replace the handle which that body holds.
    ZT_Net_Rendition* net = unshare_shared_body(rendition.body, keep);
    if (!net || handle_is_null(net->color)) return nullptr;
    return unshare_shared_body(net->color, keep);
}

void set_rendition_material(ZT_Rendition& rendition, ZT_Handle<ZT_Basic_Material> const& material, bool keep) {
    ZT_Color_Record* color = unshare_rendition_color(rendition, keep);
    if (!color) return;
    assign_handle_pointer(color->back_material, material.get());
    assign_handle_pointer(color->material, material.get());
}
