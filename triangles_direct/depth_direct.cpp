// Colorized and gouraud strips of the direct colour system through the 16-bit depth buffer.
// Vertex depth is point z plus the face record's depth offset (clamped to 0..65535); a pixel
// passes when its depth is at most the stored one, and then stores depth and colour.
#include "triangles_direct/direct_kernels.h"

namespace {

// The buffers a direct depth strip draws into.
bool depth_buffers_ready(ZT_Software_Renderer const& r) { return r.color_buffer_ready && r.depth_buffer_ready; }

}  // namespace

void draw_dci_colorized_polytriangle_direct_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                  int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors,
                                                  bool single) {
    if (drawn_by_host<ZD_Standard_Draw_DCI_Colorized_Polytriangle>(renderer, rendition, count, points, colors, single))
        return;
    ZT_Software_Renderer& r = *software_renderer(renderer);
    auto twin = [&] { draw_dci_colorized_polytriangle_direct(renderer, rendition, count, points, colors, single); };
    auto masked = [&] {
        draw_dci_colorized_polytriangle_direct_depth_masked(renderer, rendition, count, points, colors, single);
    };
    auto ready = [&] { return depth_buffers_ready(r); };
    if (!depth_strip_drawn_here(r, rendition, count, ready, twin, masked)) return;

    direct_strip_call call = prepare_direct_strip(r, rendition, true);
    with_face_fill(call.fill, call.target.pattern, [&]<class Pattern>() {
        using K = direct_strip<depth_test_16, direct_word, Pattern, solid_short_spans<Pattern>>;
        fill_colorized_strip<K>(call.target, count, points, colors, single, direct_word_of);
    });
}

void draw_dci_gouraud_polytriangle_direct_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors) {
    if (drawn_by_host<ZD_Standard_Draw_DCI_Gouraud_Polytriangle>(renderer, rendition, count, points, colors)) return;
    ZT_Software_Renderer& r = *software_renderer(renderer);
    auto twin = [&] { draw_dci_gouraud_polytriangle_direct(renderer, rendition, count, points, colors); };
    auto masked = [&] { draw_dci_gouraud_polytriangle_direct_depth_masked(renderer, rendition, count, points, colors); };
    auto ready = [&] { return depth_buffers_ready(r); };
    if (!depth_strip_drawn_here(r, rendition, count, ready, twin, masked)) return;

    auto flat = [&](int32_t i) {
        draw_dci_colorized_polytriangle_direct_depth(renderer, rendition, 3, points + i, colors + i, true);
    };
    direct_strip_call call = prepare_direct_strip(r, rendition, true);
    with_face_fill(call.fill, call.target.pattern, [&]<class Pattern>() {
        using K = direct_strip<depth_test_16, gouraud_direct_lanes, Pattern, solid_short_spans<Pattern>>;
        fill_gouraud_strip<K, near_flat_rule::pairwise>(call.target, count, points, colors, flat);
    });
}
