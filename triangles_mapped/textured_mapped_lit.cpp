// Lit textured strips of the mapped colour system (case D without blending). Each vertex of a
// triangle with rows is lit through the host's lighting twice: under a private copy of the
// rendition coloured white whose material has no highlight (the light factor f, which scales
// the texel), and under one coloured black with a fresh material (the added light g). The
// caller's rendition, its colour record and its material are never changed: the copies are
// made copy-on-write at the first triangle with rows and serve the rest of the call.
#include "triangles_mapped/textured_mapped_kernels.h"

using namespace textured_detail;
using namespace mapped_textured_detail;

namespace {

// The two private renditions of a call, empty until the first triangle with rows; released
// black first, then white.
struct lighting_copies {
    ZT_Rendition white;
    ZT_Rendition black;
    ~lighting_copies() {
        release_reference(black.body);
        release_reference(white.body);
    }
    bool made() const { return !handle_is_null(white.body); }
    // False when a copy's records could not be made private: nothing may then be changed.
    bool make(ZT_Rendition const& rendition) {
        ZT_Handle<ZT_Basic_Material> material(new ZT_Basic_Material);
        assign_handle(black.body, rendition.body);
        assign_handle(white.body, black.body);
        // Each copy's records are made private before its colour changes, so that set_color
        // changes the copy alone whether or not the host copies on write itself.
        if (!unshare_rendition_color(white, false) || !unshare_rendition_color(black, false)) return false;
        white.set_color(make_rgb32(255, 255, 255, 255), false);
        black.set_color(make_rgb32(0, 0, 0, 255), false);
        set_rendition_material(black, material, false);
        // the material is shared with the black copy now, so this makes a private clone
        set_material_vector(material, ZT_Vector{0.0f, 0.0f, 0.0f});
        set_rendition_material(white, material, false);
        release_reference(material);
        return true;
    }
};

// The kernel vertex of a lit vertex: U and V, the lit colour values q = S x byte x f (or
// S x f x 255 unmodulated), truncated toward zero and held to 0..lit_color_limit, and the
// added light in the sum's units.
template <class K>
kernel_vertex<K> lit_vertex(triangle_target const& t, mapped_texture_triangle const& tri, ZT_DCI_Point const& p,
                            ZT_Parameter const& parameter, ZT_RGB32 const* color, ZT_Vertex_Light const& f,
                            ZT_Vertex_Light const& g) {
    // U and V as every textured vertex has them (the white vertex colour is never read)
    ZT_RGB32 const white = make_rgb32(255, 255, 255, 255);
    mapped_textured_lit_shade::vertex v{mapped_textured_lit_shade::stepping::vertex_of(*tri.sampler, parameter, &white),
                                        {}};
    uint8_t const bytes[3] = {color ? color->b2 : uint8_t(0), color ? color->b1 : uint8_t(0),
                              color ? color->b0 : uint8_t(0)};
    for (int k = 0; k < 3; ++k) {
        float const scale = float(tri.scale[k]);
        float const q = color ? float(wrap::mul(tri.scale[k], bytes[k])) * f.light[k] : scale * f.light[k] * 255.0f;
        v.texel.c[k] = mapped_textured_lit_shade::lit_value(q);
        v.added[k] = g.light[k] * (scale * added_light_unit);
    }
    return make_kernel_vertex<K>(t, p, v);
}

}  // namespace

void draw_dci_textured_polytriangle_mapped_depth_lit(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                     int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors,
                                                     ZT_Parameter const* parameters, ZT_Vector const* normals) {
    if (count < 3 || !normals) return;
    ZT_Software_Renderer& r = *software_renderer(renderer);
    if (!r.color_buffer_ready || !r.depth_buffer_ready) return;
    // the copies are released before the texture and its image (declared after them)
    held_texture held(rendition);
    lighting_copies copies;
    if (!held.ok) return;
    ZT_RGB32 const* const modulating = held.texture->modulate_flag ? colors : nullptr;
    triangle_target t = mapped_textured_target(r, rendition);
    face_fill const fill = choose_face_fill(rendition, t.pattern);
    mapped_texture_triangle const tri = mapped_texture_triangle_of(held.sampler, r.color_cube);
    with_face_fill(fill, t.pattern, [&]<class Pattern>() {
        using K = mapped_textured_kernel<mapped_textured_lit_shade, Pattern>;
        for (int32_t i = 0; i + 2 < count; ++i) {
            ZT_DCI_Point const* p = points + i;
            vertex_order const o = sort_by_y(p[0].y, p[1].y, p[2].y);
            int32_t const order[3] = {o.top, o.middle, o.bottom};
            if (int64_t(o.bottom_y) - o.top_y <= 0) continue;
            if (!copies.made() && !copies.make(rendition)) return;
            ZT_Vertex_Light f[3], g[3];
            for (int32_t j : order) evaluate_vertex_lighting(face_texture_holder(copies.white), f[j], copies.white, normals[i + j], 0, 0, 0, 0);
            for (int32_t j : order) evaluate_vertex_lighting(face_texture_holder(copies.black), g[j], copies.black, normals[i + j], 0, 0, 0, 0);
            auto vertex = [&](int32_t j) {
                return lit_vertex<K>(t, tri, p[j], parameters[i + j], modulating ? modulating + i + j : nullptr, f[j], g[j]);
            };
            fill_textured_triangle<K>(t, vertex(0), vertex(1), vertex(2), tri, held.sampler);
        }
    });
}

void draw_dc_textured_polytriangle_mapped_depth_lit(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                    int32_t count, ZT_Point const* points, ZT_RGB32 const* colors,
                                                    ZT_Parameter const* parameters, ZT_Vector const* normals) {
    point_scratch scratch(count);
    if (!scratch.ok()) return;
    round_points(points, count, scratch.data(), rounded_coordinates::xyz);
    draw_dci_textured_polytriangle_mapped_depth_lit(renderer, rendition, count, scratch.data(), colors, parameters,
                                                    normals);
}
