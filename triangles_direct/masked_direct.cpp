// The clip-mask twins of the direct strips: the same walk, spans and colours as their unmasked
// twins, through masked cursors. The interpolating twins (gouraud, and both depth twins) have
// no short path for one- and two-pixel solid spans: every span takes the general rule, so the
// second pixel of a two-pixel solid span takes the midpoint of the edges' integer values.
#include "triangles_direct/masked_direct.h"

#include "raster/triangle_kernel_masked.h"
#include "triangles_direct/direct_kernels.h"

namespace {

template <class Depth, class Shade, class Pattern>
using masked_strip = triangle_policies<uint32_t, mask_cursor_address<uint32_t, Depth::enabled>, Depth, Shade, Pattern,
                                       short_span_rule::general>;

// What the masked twins check of their own: at least three points and the buffers they draw
// into (their callers have checked, but the masked 2DI entries hand on runs as well).
bool masked_strip_may_draw(ZT_Software_Renderer const& r, int32_t count, bool with_depth) {
    return count >= 3 && r.color_buffer_ready && (!with_depth || r.depth_buffer_ready) && r.mask_cache &&
           r.mask_cache->head;
}

}  // namespace

void fill_masked_span_direct(masked_cursor_32 const& cursor, int32_t count, uint32_t color) {
    write_masked_run_forward_32(cursor, count, color);
}

void draw_dci_colorized_polytriangle_direct_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                   int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors,
                                                   bool single) {
    ZT_Software_Renderer& r = *software_renderer(renderer);
    if (!masked_strip_may_draw(r, count, false)) return;
    direct_strip_call call = prepare_direct_strip(r, rendition, false);
    with_face_fill(call.fill, call.target.pattern, [&]<class Pattern>() {
        fill_colorized_strip<masked_strip<no_depth, direct_word, Pattern>>(call.target, count, points, colors, single,
                                                                           direct_word_of);
    });
}

void draw_dci_gouraud_polytriangle_direct_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                 int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors) {
    ZT_Software_Renderer& r = *software_renderer(renderer);
    if (!masked_strip_may_draw(r, count, false)) return;
    auto flat = [&](int32_t i) {
        draw_dci_colorized_polytriangle_direct_masked(renderer, rendition, 3, points + i, colors + i, true);
    };
    direct_strip_call call = prepare_direct_strip(r, rendition, false);
    with_face_fill(call.fill, call.target.pattern, [&]<class Pattern>() {
        fill_gouraud_strip<masked_strip<no_depth, gouraud_direct_lanes, Pattern>, near_flat_rule::against_first>(
            call.target, count, points, colors, flat);
    });
}

void draw_dci_colorized_polytriangle_direct_depth_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                         int32_t count, ZT_DCI_Point const* points,
                                                         ZT_RGB32 const* colors, bool single) {
    if (!rendition->clip->hidden_surface) {
        draw_dci_colorized_polytriangle_direct_masked(renderer, rendition, count, points, colors, single);
        return;
    }
    ZT_Software_Renderer& r = *software_renderer(renderer);
    if (!masked_strip_may_draw(r, count, true)) return;
    direct_strip_call call = prepare_direct_strip(r, rendition, true);
    with_face_fill(call.fill, call.target.pattern, [&]<class Pattern>() {
        fill_colorized_strip<masked_strip<depth_test_16, direct_word, Pattern>>(call.target, count, points, colors,
                                                                                single, direct_word_of);
    });
}

void draw_dci_gouraud_polytriangle_direct_depth_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                       int32_t count, ZT_DCI_Point const* points,
                                                       ZT_RGB32 const* colors) {
    if (!rendition->clip->hidden_surface) {
        draw_dci_gouraud_polytriangle_direct_masked(renderer, rendition, count, points, colors);
        return;
    }
    ZT_Software_Renderer& r = *software_renderer(renderer);
    if (!masked_strip_may_draw(r, count, true)) return;
    auto flat = [&](int32_t i) {
        draw_dci_colorized_polytriangle_direct_depth_masked(renderer, rendition, 3, points + i, colors + i, true);
    };
    direct_strip_call call = prepare_direct_strip(r, rendition, true);
    with_face_fill(call.fill, call.target.pattern, [&]<class Pattern>() {
        fill_gouraud_strip<masked_strip<depth_test_16, gouraud_direct_lanes, Pattern>, near_flat_rule::pairwise>(
            call.target, count, points, colors, flat);
    });
}
