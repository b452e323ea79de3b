// Texture access and lighting for the textured rasterizers: the rendition's material and
// texture, the texture sampler, texel addressing, textured edges, the depth bias, the colour
// cube fields, and the private renditions of lit strips.
//
// Every texture, image and material is reference counted; the operations that hand out a
// handle leave one counted reference in it, which the caller releases.
#pragma once
#include <zorvav/zorvav.h>

#include "raster/handles.h"
#include "raster/steppers.h"

// ---- material and texture

// The colour record's material handle, through which the face texture is reached.
inline ZT_Handle<ZT_Basic_Material>& face_texture_holder(ZT_Rendition const& rendition) {
    return rendition->color->material;
}

// Asks the material in the holder for its texture; out then holds a counted reference (or
// nothing, when the holder is empty or the material has no texture). Returns out.
ZT_Handle<ZT_Texture>& get_face_texture(ZT_Handle<ZT_Basic_Material> const& holder, ZT_Handle<ZT_Texture>& out);

// Asks the texture for its image with (a, b); every caller passes 0, 0. Returns out.
ZT_Handle<ZT_Shared_Image>& get_texture_image(ZT_Handle<ZT_Texture> const& texture, ZT_Handle<ZT_Shared_Image>& out,
                                              int32_t a, int32_t b);

// True when the module can sample this texture image: 32-bit texels with rows, and a width
// and height that are powers of two (the outside masks and the wrap by AND rely on it).
bool texture_image_drawable(ZT_Shared_Image const* image);

// The one check every textured family makes before it uses the texture: true, with a counted
// reference to the rendition's texture in `texture`, when the rendition has a material, the
// material a texture and the texture an image that texture_image_drawable accepts. Otherwise
// false with `texture` empty, and the caller hands the primitive to the host's standard
// routine.
bool get_checked_face_texture(ZT_Rendition const& rendition, ZT_Handle<ZT_Texture>& texture);

// ---- sampling

// The texture's image and the values a textured span needs.
struct texture_sampler {
    ZT_Handle<ZT_Shared_Image> image;  // one count, released by the owner when done
    int32_t width = 0;
    int32_t height = 0;
    int32_t width_mask = 0;   // width - 1
    int32_t height_mask = 0;  // height - 1
    // 0 for a repeating coordinate, else -size: (c AND mask) is non-zero exactly when c lies
    // outside [0, size) (for power-of-two sizes).
    int32_t u_outside = 0;
    int32_t v_outside = 0;
};

// Fills the sampler from the texture's image and wrap modes; the sampler then holds exactly
// one count of the image (whatever it held before is released). Returns the sampler.
texture_sampler& setup_texture_sampler(texture_sampler& sampler, ZT_Handle<ZT_Texture> const& texture);

// The texel at column u of row v of the image's `rows` table (row 0 first in memory). No
// bounds check: callers mask both coordinates first.
inline ZT_RGB32 const* texel_address(texture_sampler const& sampler, int32_t u, int32_t v) {
    return reinterpret_cast<ZT_RGB32 const*>(sampler.image->rows[v]) + u;
}

// ---- textured edges

// Texel coordinates of a vertex (integers, stepped as 16.16 along edges).
struct texel_pair {
    int32_t u;
    int32_t v;
};

// The texel coordinates of a texture parameter on a texture of width x height: U = W x u and
// V = H x v, each product in single precision truncated toward zero.
inline texel_pair texel_coordinates(int32_t width, int32_t height, ZT_Parameter const& p) {
    return {truncate_float_to_int(float(width) * p.u), truncate_float_to_int(float(height) * p.v)};
}

// The most texel coordinates of one triangle may differ by on an axis: the difference times
// 65536 must fit a 32-bit step, and a span's difference is then recovered from the 16-bit
// integer parts of its edges.
constexpr int64_t steppable_texel_spread = 32767;

// True when every triangle of the strip can be stepped in 16.16: the texture is at most 32768
// texels wide and high (beyond that the 16-bit integer parts cannot tell a coordinate left of
// the image from one inside it), and on each axis the coordinates of every triangle's three
// points lie within steppable_texel_spread of each other. A strip that cannot goes to the host.
bool texel_coordinates_steppable(int32_t width, int32_t height, int32_t count, ZT_Parameter const* parameters);

// Unmodulated textured edge: (value, step) pairs u, v (16.16), z (17.15), x (16.16).
enum unmodulated_edge_pair : int { unmodulated_u, unmodulated_v, unmodulated_z, unmodulated_x };
using unmodulated_textured_edge = stepper[4];

// Modulated textured edge: the channels of colour bytes 2, 1, 0 (set up in 16.16, then shifted
// right by 8), u, v (16.16), z (17.15), x (16.16).
enum modulated_edge_pair : int {
    modulated_channel_2,
    modulated_channel_1,
    modulated_channel_0,
    modulated_u,
    modulated_v,
    modulated_z,
    modulated_x,
};
using modulated_textured_edge = stepper[7];

// x and u, v as 16.16 steppers and z as a 17.15 stepper, from start to end over n rows.
// An unmodulated edge steps with advance_four_steps.
inline void init_textured_edge_unmodulated(unmodulated_textured_edge& edge, int32_t start_x, int32_t end_x,
                                           int32_t start_z, int32_t end_z, texel_pair start_uv, texel_pair end_uv,
                                           int32_t n) {
    init_stepper_16_16(edge[unmodulated_u], start_uv.u, end_uv.u, n);
    init_stepper_16_16(edge[unmodulated_v], start_uv.v, end_uv.v, n);
    init_z_stepper_17_15(edge[unmodulated_z], start_z, end_z, n);
    init_stepper_16_16(edge[unmodulated_x], start_x, end_x, n);
}

// Every value of a modulated edge += its step.
inline void advance_textured_edge(modulated_textured_edge& edge) {
    for (stepper& s : edge) step_stepper(s);
}

// Every value of a modulated edge += k x its step.
inline void advance_textured_edge_by(modulated_textured_edge& edge, int32_t k) {
    for (stepper& s : edge) advance_stepper_rows(s, k);
}

// ---- rendition and colour cube fields

// The face record's depth offset, added to every vertex z by the depth rasterizers.
inline int32_t face_depth_bias(ZT_Rendition const& rendition) { return rendition->face->depth_offset; }

inline int32_t cube_base(ZT_Color_Cube const& cube) { return cube.base_index; }
// The multipliers of colour bytes 2, 1 and 0.
inline int32_t const* cube_multipliers(ZT_Color_Cube const& cube) { return cube.multiplier; }
// The highest level numbers of colour bytes 2, 1 and 0.
inline int32_t const* cube_levels(ZT_Color_Cube const& cube) { return cube.highest_level; }

// ---- lighting

// The light of one vertex from the material in the holder, under the rendition's colour (the
// material's lighting operation with a, b, c, d, which callers pass as 0), copied to out.
// An empty holder gives no light (all four words 0). Returns out.
ZT_Vertex_Light& evaluate_vertex_lighting(ZT_Handle<ZT_Basic_Material> const& holder, ZT_Vertex_Light& out,
                                          ZT_Rendition const& rendition, ZT_Vector const& normal, int32_t a, int32_t b,
                                          int32_t c, int32_t d);

// Sets the material's vector. An equal vector changes nothing (not even the serial number);
// otherwise the material is made private first (a shared one is replaced by a clone).
void set_material_vector(ZT_Handle<ZT_Basic_Material>& material, ZT_Vector const& vector);

// Makes the rendition's net record and then its colour record private (keep as for
// unshare_shared_body), so that a change to them reaches no other holder. Returns the colour
// record, or null when the rendition has none or a clone could not be made.
ZT_Color_Record* unshare_rendition_color(ZT_Rendition& rendition, bool keep);

// Stores the material in both material references of the rendition's colour record, each with
// its own count, once the records are private (unshare_rendition_color); other holders of the
// old records keep them unchanged.
void set_rendition_material(ZT_Rendition& rendition, ZT_Handle<ZT_Basic_Material> const& material, bool keep);
