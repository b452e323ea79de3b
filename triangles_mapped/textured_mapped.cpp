// Textured strips of the mapped colour system without blending (case D): the DC and DCI
// actions (which may send a lit strip to the lit strips), the 2D and 2DI actions (which send
// every lit strip to the host), the strip rasterizers, their converters, the 2DI front ends
// and the partial triangles. A pixel passes when its depth is at most the stored one and its
// texel lies in the image (or the texture repeats), and then writes its index and depth.

#include "triangles_mapped/textured_mapped_kernels.h"

using namespace textured_detail;
using namespace mapped_textured_detail;


namespace {

// The DC and DCI textured action: the host routine for an undrawable pattern, a clear
// hidden-surface flag, a texture that fails the texture check, perspective parameters, a
// host-only texture or a wrap mode other than skip and repeat; then a lit rendition given
// normals goes to the lit strip, unless its lighting mode is the host's own (3); otherwise the
// texture's modulate flag chooses the strip. Every diversion passes the arguments unchanged;
// the texture reference is released on every path that took it.
template <auto Host, auto Lit, auto Modulated, auto Unmodulated, class Point>
void lit_textured_action(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, Point const* points,
                         ZT_RGB32 const* colors, ZT_Parameter const* parameters, float const* floats,
                         ZT_Vector const* normals) {
    if (face_pattern_goes_to_host(rendition) || !rendition->clip->hidden_surface) {
        Host(renderer, rendition, count, points, colors, parameters, floats, normals);
        return;
    }
    ZT_Handle<ZT_Texture> texture;
    // texture_goes_to_host without normals makes every test but the lit one
    if (!get_checked_face_texture(rendition, texture) || texture_goes_to_host(rendition, *texture, nullptr)) {
        KVRV_DEBUG_COUNT("texture_to_host");
        release_reference(texture);
        Host(renderer, rendition, count, points, colors, parameters, floats, normals);
        return;
    }
    if (!handle_is_null(rendition->color->lighting) && normals != nullptr) {
        if (rendition->drawing_mode->lighting_mode == ZT_LIGHTING_MODE_HOST) {
            Host(renderer, rendition, count, points, colors, parameters, floats, normals);
        } else {
            Lit(renderer, rendition, count, points, colors, parameters, normals);
        }
    } else if (texture->modulate_flag && colors) {
        Modulated(renderer, rendition, count, points, colors, parameters);
    } else {
        Unmodulated(renderer, rendition, count, points, colors, parameters);
    }
    release_reference(texture);
}

}  // namespace

// ---- actions


void draw_dci_textured_polytriangle_mapped_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors, ZT_Parameter const* parameters, float const* floats, ZT_Vector const* normals) {
    lit_textured_action<ZD_Standard_Draw_DCI_Textured_Polytriangle, draw_dci_textured_polytriangle_mapped_depth_lit,
                        draw_dci_textured_polytriangle_mapped_depth_modulated,
                        draw_dci_textured_polytriangle_mapped_depth_unmodulated>(renderer, rendition, count, points, colors, parameters, floats, normals);
}

void draw_dc_textured_polytriangle_mapped_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_Point const* points, ZT_RGB32 const* colors, ZT_Parameter const* parameters, float const* floats, ZT_Vector const* normals) {
    lit_textured_action<ZD_Standard_Draw_DC_Textured_Polytriangle, draw_dc_textured_polytriangle_mapped_depth_lit,
                        draw_dc_textured_polytriangle_mapped_depth_modulated,
                        draw_dc_textured_polytriangle_mapped_depth_unmodulated>(renderer, rendition, count, points, colors, parameters, floats, normals);
}

void draw_2di_textured_polytriangle_mapped_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors, ZT_Parameter const* parameters, float const* floats, ZT_Vector const* normals) {
    textured_action<ZD_Standard_Draw_2DI_Textured_Polytriangle, draw_2di_textured_polytriangle_mapped_depth_modulated,
                    draw_2di_textured_polytriangle_mapped_depth_unmodulated>(renderer, rendition, count, points, colors, parameters, floats, normals);
}

void draw_2d_textured_polytriangle_mapped_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_Point const* points, ZT_RGB32 const* colors, ZT_Parameter const* parameters, float const* floats, ZT_Vector const* normals) {
    textured_action<ZD_Standard_Draw_2D_Textured_Polytriangle, draw_2d_textured_polytriangle_mapped_depth_modulated,
                    draw_2d_textured_polytriangle_mapped_depth_unmodulated>(renderer, rendition, count, points, colors, parameters, floats, normals);
}

int32_t texture_u_wrap_mode(ZT_Texture const& texture) { return texture.wrap_u; }

int32_t texture_v_wrap_mode(ZT_Texture const& texture) { return texture.wrap_v; }

// ---- strip rasterizers and their converters

void draw_dci_textured_polytriangle_mapped_depth_modulated(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors, ZT_Parameter const* parameters) {
    draw_mapped_textured_strip<mapped_textured_modulated_shade>(renderer, rendition, count, points, colors, parameters);
}

void draw_dci_textured_polytriangle_mapped_depth_unmodulated(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors, ZT_Parameter const* parameters) {
    draw_mapped_textured_strip<mapped_textured_unmodulated_shade>(renderer, rendition, count, points, colors, parameters);
}

void draw_dc_textured_polytriangle_mapped_depth_modulated(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_Point const* points, ZT_RGB32 const* colors, ZT_Parameter const* parameters) {
    draw_rounded_textured<draw_dci_textured_polytriangle_mapped_depth_modulated>(renderer, rendition, count, points, colors, parameters);
}

void draw_dc_textured_polytriangle_mapped_depth_unmodulated(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_Point const* points, ZT_RGB32 const* colors, ZT_Parameter const* parameters) {
    draw_rounded_textured<draw_dci_textured_polytriangle_mapped_depth_unmodulated>(renderer, rendition, count, points, colors, parameters);
}

// ---- strips crossing the clip rectangle

void draw_2d_textured_polytriangle_mapped_depth_modulated(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_Point const* points, ZT_RGB32 const* colors, ZT_Parameter const* parameters) {
    draw_rounded_textured<draw_2di_textured_polytriangle_mapped_depth_modulated>(renderer, rendition, count, points, colors, parameters);
}

void draw_2d_textured_polytriangle_mapped_depth_unmodulated(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_Point const* points, ZT_RGB32 const* colors, ZT_Parameter const* parameters) {
    draw_rounded_textured<draw_2di_textured_polytriangle_mapped_depth_unmodulated>(renderer, rendition, count, points, colors, parameters);
}

void draw_2di_textured_polytriangle_mapped_depth_modulated(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors, ZT_Parameter const* parameters) {
    draw_mapped_textured_clipped<draw_dci_textured_polytriangle_mapped_depth_modulated,
                                 fill_clipped_textured_triangle_mapped_depth_modulated, true>(renderer, rendition, count, points, colors, parameters);
}

void draw_2di_textured_polytriangle_mapped_depth_unmodulated(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors, ZT_Parameter const* parameters) {
    draw_mapped_textured_clipped<draw_dci_textured_polytriangle_mapped_depth_unmodulated,
                                 fill_clipped_textured_triangle_mapped_depth_unmodulated, false>(renderer, rendition, count, points, colors, parameters);
}

void fill_clipped_textured_triangle_mapped_depth_modulated(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, textured_walker const& walker, ZT_Int_XY origin) {
    fill_clipped_mapped_textured<mapped_textured_modulated_shade>(renderer, rendition, walker, origin);
}

void fill_clipped_textured_triangle_mapped_depth_unmodulated(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, textured_walker const& walker, ZT_Int_XY origin) {
    fill_clipped_mapped_textured<mapped_textured_unmodulated_shade>(renderer, rendition, walker, origin);
}
