// Alpha-blended colorized and gouraud strips of the direct colour system, without and with the
// 16-bit depth test: the strips of colorized_direct.cpp, gouraud_direct.cpp and
// depth_direct.cpp with each fill pixel mixed into the colour buffer by its alpha (raster/
// blend_shades.h). Blended strips never consult the mask cache: a complex clip region limits
// them only through the clip rectangle that their callers clip to.
//
// With depth, a passing pixel stores its depth whatever its alpha, 0 included, so a fully
// transparent pixel still hides what is drawn behind it later.
#include "raster/blend_shades.h"
#include "triangles_direct/blended_direct.h"
#include "triangles_direct/direct_kernels.h"

void draw_dci_colorized_polytriangle_direct_blend(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                  int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors,
                                                  bool single) {
    if (drawn_by_host<ZD_Standard_Draw_DCI_Colorized_Polytriangle>(renderer, rendition, count, points, colors, single))
        return;
    ZT_Software_Renderer& r = *software_renderer(renderer);
    if (count < 3 || !r.color_buffer_ready) return;
    direct_strip_call call = prepare_direct_strip(r, rendition, false);
    with_face_fill(call.fill, call.target.pattern, [&]<class Pattern>() {
        using K = direct_strip<no_depth, strip_blend_word, Pattern, solid_short_spans<Pattern>>;
        fill_colorized_strip<K>(call.target, count, points, colors, single, strip_blend_word::triangle_of);
    });
}

// Near-flat triangles (second and third colour within 3 of the first, alpha not compared) are
// drawn by the colorized strip in the first colour, its alpha included.
void draw_dci_gouraud_polytriangle_direct_blend(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors) {
    if (drawn_by_host<ZD_Standard_Draw_DCI_Gouraud_Polytriangle>(renderer, rendition, count, points, colors)) return;
    ZT_Software_Renderer& r = *software_renderer(renderer);
    if (count < 3 || !r.color_buffer_ready) return;
    auto flat = [&](int32_t i) {
        draw_dci_colorized_polytriangle_direct_blend(renderer, rendition, 3, points + i, colors + i, true);
    };
    direct_strip_call call = prepare_direct_strip(r, rendition, false);
    with_face_fill(call.fill, call.target.pattern, [&]<class Pattern>() {
        using K = direct_strip<no_depth, blended_gouraud_lanes, Pattern, solid_short_spans<Pattern>>;
        fill_gouraud_strip<K, near_flat_rule::against_first>(call.target, count, points, colors, flat);
    });
}

void draw_dci_colorized_polytriangle_direct_blend_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                        int32_t count, ZT_DCI_Point const* points,
                                                        ZT_RGB32 const* colors, bool single) {
    if (drawn_by_host<ZD_Standard_Draw_DCI_Colorized_Polytriangle>(renderer, rendition, count, points, colors, single))
        return;
    if (count < 3) return;
    if (!rendition->clip->hidden_surface) {
        draw_dci_colorized_polytriangle_direct_blend(renderer, rendition, count, points, colors, single);
        return;
    }
    ZT_Software_Renderer& r = *software_renderer(renderer);
    if (!r.color_buffer_ready || !r.depth_buffer_ready) return;
    direct_strip_call call = prepare_direct_strip(r, rendition, true);
    with_face_fill(call.fill, call.target.pattern, [&]<class Pattern>() {
        using K = direct_strip<depth_test_16, strip_blend_word, Pattern, solid_short_spans<Pattern>>;
        fill_colorized_strip<K>(call.target, count, points, colors, single, strip_blend_word::triangle_of);
    });
}

// Near-flat triangles here compare the colours pairwise along the strip (first and second,
// second and third), as the unblended depth strips do.
void draw_dci_gouraud_polytriangle_direct_blend_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                      int32_t count, ZT_DCI_Point const* points,
                                                      ZT_RGB32 const* colors) {
    if (drawn_by_host<ZD_Standard_Draw_DCI_Gouraud_Polytriangle>(renderer, rendition, count, points, colors)) return;
    if (count < 3) return;
    if (!rendition->clip->hidden_surface) {
        draw_dci_gouraud_polytriangle_direct_blend(renderer, rendition, count, points, colors);
        return;
    }
    ZT_Software_Renderer& r = *software_renderer(renderer);
    if (!r.color_buffer_ready || !r.depth_buffer_ready) return;
    auto flat = [&](int32_t i) {
        draw_dci_colorized_polytriangle_direct_blend_depth(renderer, rendition, 3, points + i, colors + i, true);
    };
    direct_strip_call call = prepare_direct_strip(r, rendition, true);
    with_face_fill(call.fill, call.target.pattern, [&]<class Pattern>() {
        using K = direct_strip<depth_test_16, blended_gouraud_lanes, Pattern, solid_short_spans<Pattern>>;
        fill_gouraud_strip<K, near_flat_rule::pairwise>(call.target, count, points, colors, flat);
    });
}
