// Colorized and gouraud strips of the direct colour system through the 16-bit depth buffer.
// Vertex depth is point z plus the face record's depth offset (clamped to 0..65535); a pixel
// passes when its depth is at most the stored one, and then stores depth and colour.
#include "triangles_direct/direct_kernels.h"

namespace {

// The tests both depth strips make before drawing, in order: the host routine for an
// undrawable pattern (made by the caller), fewer than three points, the no-depth twin when the
// hidden-surface flag is clear (returns false with `twin` called), then both buffers ready.
template <class Twin>
bool depth_strip_may_draw(ZT_Software_Renderer const& r, ZT_Rendition const& rendition, int32_t count, Twin twin) {
    if (count < 3) return false;
    if (!rendition->clip->hidden_surface) {
        twin();
        return false;
    }
    return r.color_buffer_ready && r.depth_buffer_ready;
}

}  // namespace

void draw_dci_colorized_polytriangle_direct_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                  int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors,
                                                  bool single) {
    if (face_pattern_goes_to_host(rendition)) {
        ZD_Standard_Draw_DCI_Colorized_Polytriangle(renderer, rendition, count, points, colors, single);
        return;
    }
    ZT_Software_Renderer& r = *software_renderer(renderer);
    auto twin = [&] { draw_dci_colorized_polytriangle_direct(renderer, rendition, count, points, colors, single); };
    if (!depth_strip_may_draw(r, rendition, count, twin)) return;
    auto masked = [&] {
        draw_dci_colorized_polytriangle_direct_depth_masked(renderer, rendition, count, points, colors, single);
    };
    if (drawn_through_mask(r, rendition, masked)) return;

    direct_strip_call call = prepare_direct_strip(r, rendition, true);
    with_face_fill(call.fill, call.target.pattern, [&]<class Pattern>() {
        using K = direct_strip<depth_test_16, direct_word, Pattern, solid_short_spans<Pattern>>;
        fill_colorized_strip<K>(call.target, count, points, colors, single, direct_word_of);
    });
}

void draw_dci_gouraud_polytriangle_direct_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors) {
    if (face_pattern_goes_to_host(rendition)) {
        ZD_Standard_Draw_DCI_Gouraud_Polytriangle(renderer, rendition, count, points, colors);
        return;
    }
    ZT_Software_Renderer& r = *software_renderer(renderer);
    auto twin = [&] { draw_dci_gouraud_polytriangle_direct(renderer, rendition, count, points, colors); };
    if (!depth_strip_may_draw(r, rendition, count, twin)) return;
    auto masked = [&] { draw_dci_gouraud_polytriangle_direct_depth_masked(renderer, rendition, count, points, colors); };
    if (drawn_through_mask(r, rendition, masked)) return;

    auto flat = [&](int32_t i) {
        draw_dci_colorized_polytriangle_direct_depth(renderer, rendition, 3, points + i, colors + i, true);
    };
    direct_strip_call call = prepare_direct_strip(r, rendition, true);
    with_face_fill(call.fill, call.target.pattern, [&]<class Pattern>() {
        using K = direct_strip<depth_test_16, gouraud_direct_shade, Pattern, solid_short_spans<Pattern>>;
        fill_gouraud_strip<K, near_flat_rule::pairwise>(call.target, count, points, colors, flat);
    });
}
