// Materials, their textures and the lighting of a vertex.
#pragma once
#include <zorvav/image.h>

class ZT_Rendition;

// Wrap modes of a texture coordinate.
enum : int32_t {
    ZT_WRAP_SKIP = 0,    // a coordinate outside the image leaves the pixel untouched
    ZT_WRAP_REPEAT = 2,  // the image repeats
};

// A texture: an image of 32-bit texels (format 2) and how it is sampled. Texel row 0 of the
// image's `rows` table is the first row in memory.
class ZORVAV_API ZT_Texture : public ZT_Object {
public:
    ZT_Texture() = default;
    explicit ZT_Texture(ZT_Shared_Image* image) : texture_image(image) {}
    ZT_Object* clone() const override;

    // The image operation: leaves a counted reference to the texture's image in out (empty
    // when it has none) and returns out. a and b are reserved; renderers pass 0.
    virtual ZT_Handle<ZT_Shared_Image>& image(ZT_Handle<ZT_Shared_Image>& out, int32_t a, int32_t b) const;

    int32_t wrap_u = ZT_WRAP_REPEAT;
    int32_t wrap_v = ZT_WRAP_REPEAT;
    uint8_t host_only_flag = 0;  // non-zero: a sampling mode that only the host draws
    uint8_t modulate_flag = 0;   // non-zero: texels are multiplied by the vertex colours
    ZT_Handle<ZT_Shared_Image> texture_image;
};

// What the lighting operation gives for one vertex: the light of colour bytes 2, 1 and 0
// (1 is full light) and, as the fourth word, the alpha of the rendition's colour (0 to 1).
struct ZT_Vertex_Light {
    float light[3];
    float alpha;
};
static_assert(sizeof(ZT_Vertex_Light) == 16);

// A material: the face texture and a vector, the colour of the material's highlight (x, y
// and z for colour bytes 2, 1 and 0).
//
// Lighting model (light_vertex): one white light shines from the viewer along -z. With n the
// vertex normal scaled to unit length (a zero normal stays zero), c = max(0, n.z) is the
// diffuse cosine and h = c^16 (c squared four times) the highlight. For colour byte k of the
// rendition's colour, paired with vector component k,
//     light[k] = (byte k / 255) * (0.25 + 0.75 * c) + vector[k] * h,
// evaluated in single precision in that order. So a rendition coloured white with the vector
// (0, 0, 0) yields the light factor of the vertex, and one coloured black yields the added
// highlight alone.
class ZORVAV_API ZT_Basic_Material : public ZT_Object {
public:
    ZT_Basic_Material() = default;  // vector (1, 1, 1): a white highlight; no texture
    ZT_Object* clone() const override;

    // The texture operation: leaves a counted reference to the face texture in out (empty
    // when the material has none) and returns out.
    virtual ZT_Handle<ZT_Texture>& texture(ZT_Handle<ZT_Texture>& out) const;
    // The lighting operation: the light of a vertex with this normal under the rendition's
    // colour, written to *result and returned. a, b, c and d are reserved; renderers pass 0.
    virtual ZT_Vertex_Light* light_vertex(ZT_Vertex_Light* result, ZT_Rendition const& rendition,
                                          ZT_Vector const& normal, int32_t a, int32_t b, int32_t c, int32_t d) const;

    ZT_Vector vector{1.0f, 1.0f, 1.0f};
    ZT_Handle<ZT_Texture> face_texture;
};
