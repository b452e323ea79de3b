/*
 * Supplies a material's texture and image through caller-provided handles, and computes vertex
 * light from the normal's z and the rendition's colour.
 */
#include <zorvav/zorvav.h>

ZT_Object* ZT_Texture::clone() const { return new ZT_Texture(*this); }

ZT_Handle<ZT_Shared_Image>& ZT_Texture::image(ZT_Handle<ZT_Shared_Image>& out, int32_t, int32_t) const {
    out.reset(texture_image.get());
    return out;
}

ZT_Handle<ZT_Texture>& ZT_Basic_Material::texture(ZT_Handle<ZT_Texture>& out) const {
    out.reset(face_texture.get());
    return out;
}

ZT_Vertex_Light* ZT_Basic_Material::light_vertex(ZT_Vertex_Light* result, ZT_Rendition const& rendition,
                                                 ZT_Vector const& normal, int32_t, int32_t, int32_t, int32_t) const {
    ZT_Vector n = normal;
    n.normalize();
    // Normals facing away from +z are clamped, leaving only the 0.25 ambient share.
    float c = n.z > 0.0f ? n.z : 0.0f;  // a NaN normal gives no light
    float h = c;
    // Four squarings raise the cosine to the 16th power, which keeps the highlight narrow: 0.9
    // drops to about 0.19.
    for (int i = 0; i < 4; ++i) h = h * h;
    float diffuse = 0.25f + 0.75f * c;
    ZT_RGB32 color = rendition->color->color;
    // Light is stored in the order b2, b1, b0, and the sum with the highlight is not clamped here.
    uint8_t const bytes[3] = {color.b2, color.b1, color.b0};
    float const highlight[3] = {vector.x, vector.y, vector.z};
    for (int k = 0; k < 3; ++k) result->light[k] = float(bytes[k]) / 255.0f * diffuse + highlight[k] * h;
    result->alpha = float(color.b3) / 255.0f;
    return result;
}
