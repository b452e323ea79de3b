// The clip-mask twins of the mapped strips: the same walk, spans and indices as their unmasked
// twins, through masked cursors (with depth, depth-and-mask cursors: the depth test first, then
// the mask bit). Unlike the direct masked twins, solid spans of one and two pixels keep the
// values from the edges. The flat twin without depth merges in drawing mode 20 as its unmasked
// twin does; the flat twin with depth writes the face index unchanged in every drawing mode.
#include "triangles_mapped/mapped_kernels.h"

// Neither offers the strip to the host nor looks the mask up, as the row-table twin does both
// before handing over here. The mask for this clip must therefore already be at the mask cache's
// head. Near-flat gouraud triangles also arrive here, one at a time with count 3.
void draw_dci_colorized_polytriangle_mapped_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                   int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors,
                                                   bool single) {
    ZT_Software_Renderer& r = *software_renderer(renderer);
    // With clip_mask the check also needs a mask cache with a head; otherwise nothing is drawn,
    // rather than drawing unclipped.
    if (!mapped_strip_may_draw(r, count, false, mapped_addressing::clip_mask)) return;
    fill_mapped_colorized_strip<mapped_addressing::clip_mask, no_depth>(r, rendition, count, points, colors, single);
}

void draw_dci_polytriangle_mapped_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count,
                                         ZT_DCI_Point const* points) {
    ZT_Software_Renderer& r = *software_renderer(renderer);
    if (!mapped_strip_may_draw(r, count, false, mapped_addressing::clip_mask)) return;
    // The face colour index is narrowed to 8 bits on the way, so 300 would be written as 44.
    fill_mapped_flat_strip<mapped_addressing::clip_mask, no_depth>(r, rendition, count, points);
}

void draw_dci_colorized_polytriangle_mapped_depth_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                         int32_t count, ZT_DCI_Point const* points,
                                                         ZT_RGB32 const* colors, bool single) {
    // Tested before the buffers, so that a strip with hidden surfaces off still draws when the
    // depth buffer is not ready. Past this point a missing depth buffer means nothing is drawn.
    if (!rendition->clip->hidden_surface) {
        draw_dci_colorized_polytriangle_mapped_masked(renderer, rendition, count, points, colors, single);
        return;
    }
    ZT_Software_Renderer& r = *software_renderer(renderer);
    if (!mapped_strip_may_draw(r, count, true, mapped_addressing::clip_mask)) return;
    fill_mapped_colorized_strip<mapped_addressing::clip_mask, depth_test_16>(r, rendition, count, points, colors,
                                                                             single);
}

void draw_dci_polytriangle_mapped_depth_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count,
                                               ZT_DCI_Point const* points) {
    // The choice also affects colour: without depth a solid face in drawing mode 20 is merged,
    // while the depth path below never merges.
    if (!rendition->clip->hidden_surface) {
        draw_dci_polytriangle_mapped_masked(renderer, rendition, count, points);
        return;
    }
    ZT_Software_Renderer& r = *software_renderer(renderer);
    if (!mapped_strip_may_draw(r, count, true, mapped_addressing::clip_mask)) return;
    fill_mapped_flat_strip<mapped_addressing::clip_mask, depth_test_16>(r, rendition, count, points);
}

void draw_dci_gouraud_polytriangle_mapped_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                 int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors) {
    ZT_Software_Renderer& r = *software_renderer(renderer);
    if (!mapped_strip_may_draw(r, count, false, mapped_addressing::clip_mask)) return;
    // i is the triangle's first vertex, and both arrays advance together: i = 4 passes points 4 to
    // 6 and, because single is true, colours all of it from colors[4]. The callee must be a masked
    // routine, or near-flat triangles would paint over masked pixels.
    auto flat = [&](int32_t i) {
        draw_dci_colorized_polytriangle_mapped_masked(renderer, rendition, 3, points + i, colors + i, true);
    };
    fill_mapped_gouraud_strip<mapped_addressing::clip_mask, no_depth>(r, rendition, count, points, colors, flat);
}

void draw_dci_gouraud_polytriangle_mapped_depth_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                       int32_t count, ZT_DCI_Point const* points,
                                                       ZT_RGB32 const* colors) {
    // Leaving the depth path also changes the channel arithmetic, from a shift per pixel to one
    // shift per span.
    if (!rendition->clip->hidden_surface) {
        draw_dci_gouraud_polytriangle_mapped_masked(renderer, rendition, count, points, colors);
        return;
    }
    ZT_Software_Renderer& r = *software_renderer(renderer);
    if (!mapped_strip_may_draw(r, count, true, mapped_addressing::clip_mask)) return;
    // The colorized routine tests hidden_surface again, but it is known to be set here, so
    // near-flat triangles still test and store depth like their neighbours.
    auto flat = [&](int32_t i) {
        draw_dci_colorized_polytriangle_mapped_depth_masked(renderer, rendition, 3, points + i, colors + i, true);
    };
    fill_mapped_gouraud_strip<mapped_addressing::clip_mask, depth_test_16>(r, rendition, count, points, colors, flat);
}
