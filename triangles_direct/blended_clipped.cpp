// The alpha-blended 2DI strips of the direct colour system, without and with depth, and the
// blended partial-triangle rasterizers they draw crossing triangles with, on the front end of
// raster/clipped_strips.h.
//
// What differs from the unblended 2DI strips: no mask branch (a complex clip region limits a
// blended strip only through its clip rectangle); strips wholly inside and inside runs go
// straight to the blended DCI strips, the depth entries' ones included (no action slot); a
// clear hidden-surface flag hands the depth entries' call to the blended entry without depth.
// An opaque one-colour partial triangle stores its colour word whole (byte 3 becomes 255),
// while the inside runs of the same strip keep byte 3 (triangles_direct/blended_direct.h).
#include "triangles_direct/blended_direct.h"
#include "triangles_direct/clipped_kernels.h"

namespace {

using namespace clipped_front_end;

// Members are filled by position: the DCI strip for inside runs, then the solid and the patterned
// one-colour rasterizer for crossing triangles. The two rasterizers share one signature, so
// swapping them would still compile and would show only as a wrong fill.
clipped_family<ZT_Colorized_DCI_Action> const colorized_direct_blend{
    draw_dci_colorized_polytriangle_direct_blend, fill_clipped_colorized_triangle_direct_blend,
    fill_clipped_patterned_colorized_triangle_direct_blend};
// The one-colour pair is the same as in the colorized family and comes before the gouraud pair.
// The DCI strip in front judges near-flat triangles against the first colour: reds 10, 13 and 16
// differ from it by 3 and 6, so that triangle stays gouraud.
clipped_family<ZT_Gouraud_DCI_Action> const gouraud_direct_blend{
    draw_dci_gouraud_polytriangle_direct_blend, fill_clipped_colorized_triangle_direct_blend,
    fill_clipped_patterned_colorized_triangle_direct_blend, fill_clipped_gouraud_triangle_direct_blend,
    fill_clipped_patterned_gouraud_triangle_direct_blend};
// Strip and rasterizers all use depth_test_16, so inside runs and crossing triangles of one strip
// meet the same depth test. A function of the families above would fit here by type, but its
// triangles would neither test nor store depth.
clipped_family<ZT_Colorized_DCI_Action> const colorized_direct_depth_blend{
    draw_dci_colorized_polytriangle_direct_blend_depth, fill_clipped_colorized_triangle_direct_depth_blend,
    fill_clipped_patterned_colorized_triangle_direct_depth_blend};
// This DCI strip compares colours pairwise. For reds 10, 13 and 16 it finds 3 and 3, where the
// strip without depth finds 3 and 6, so the two can judge the same triangle differently.
clipped_family<ZT_Gouraud_DCI_Action> const gouraud_direct_depth_blend{
    draw_dci_gouraud_polytriangle_direct_blend_depth, fill_clipped_colorized_triangle_direct_depth_blend,
    fill_clipped_patterned_colorized_triangle_direct_depth_blend, fill_clipped_gouraud_triangle_direct_depth_blend,
    fill_clipped_patterned_gouraud_triangle_direct_depth_blend};

}  // namespace

// ---- partial-triangle rasterizers

void fill_clipped_colorized_triangle_direct_blend(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                  partial_triangle_request const& request, ZT_Int_XY origin) {
    // The last two template arguments choose the clip mask and the fill pattern. The mask argument
    // is false in all eight blended rasterizers, because blended strips never consult the mask
    // cache.
    fill_clipped<no_depth, partial_blend_word, false, false>(renderer, rendition, request, origin);
}

void fill_clipped_patterned_colorized_triangle_direct_blend(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                            partial_triangle_request const& request, ZT_Int_XY origin) {
    fill_clipped<no_depth, partial_blend_word, false, true>(renderer, rendition, request, origin);
}

void fill_clipped_gouraud_triangle_direct_blend(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                partial_triangle_request const& request, ZT_Int_XY origin) {
    // The inside runs in blended_direct.cpp use this same shade type. Only the one-colour shades
    // come in two kinds, one for strips and one for partial triangles.
    fill_clipped<no_depth, blended_gouraud_lanes, false, false>(renderer, rendition, request, origin);
}

void fill_clipped_patterned_gouraud_triangle_direct_blend(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                          partial_triangle_request const& request, ZT_Int_XY origin) {
    fill_clipped<no_depth, blended_gouraud_lanes, false, true>(renderer, rendition, request, origin);
}

void fill_clipped_colorized_triangle_direct_depth_blend(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                        partial_triangle_request const& request, ZT_Int_XY origin) {
    // The depth entries below reach this rasterizer only after finding hidden_surface set and the
    // depth buffer ready; another caller has to make sure of both first.
    fill_clipped<depth_test_16, partial_blend_word, false, false>(renderer, rendition, request, origin);
}

void fill_clipped_patterned_colorized_triangle_direct_depth_blend(ZT_Renderer_Data* renderer,
                                                                  ZT_Rendition const& rendition,
                                                                  partial_triangle_request const& request,
                                                                  ZT_Int_XY origin) {
    fill_clipped<depth_test_16, partial_blend_word, false, true>(renderer, rendition, request, origin);
}

void fill_clipped_gouraud_triangle_direct_depth_blend(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                      partial_triangle_request const& request, ZT_Int_XY origin) {
    fill_clipped<depth_test_16, blended_gouraud_lanes, false, false>(renderer, rendition, request, origin);
}

void fill_clipped_patterned_gouraud_triangle_direct_depth_blend(ZT_Renderer_Data* renderer,
                                                                ZT_Rendition const& rendition,
                                                                partial_triangle_request const& request,
                                                                ZT_Int_XY origin) {
    fill_clipped<depth_test_16, blended_gouraud_lanes, false, true>(renderer, rendition, request, origin);
}

// ---- 2DI entries without depth (case A, blending)

void draw_2di_colorized_polytriangle_direct_blend(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                  int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors,
                                                  bool single) {
    // The host is asked before any other test, so it is offered calls with too few points or no
    // colour buffer as well.
    if (drawn_by_host<ZD_Standard_Draw_2DI_Colorized_Polytriangle>(renderer, rendition, count, points, colors, single))
        return;
    // A strip of count points holds count - 2 triangles: 3 points give one, 2 give none.
    if (!software_renderer(renderer)->color_buffer_ready || count < 3) return;
    // The lambda draws a strip that lies wholly inside. It captures by reference, so it must run
    // before this function returns. The DCI strip it calls asks the host again, under the DCI tag
    // instead of the 2DI one.
    draw_colorized_clipped(colorized_direct_blend, renderer, rendition, count, points, colors, single, [&] {
        draw_dci_colorized_polytriangle_direct_blend(renderer, rendition, count, points, colors, single);
    });
}

void draw_2di_gouraud_polytriangle_direct_blend(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors) {
    if (drawn_by_host<ZD_Standard_Draw_2DI_Gouraud_Polytriangle>(renderer, rendition, count, points, colors)) return;
    if (!software_renderer(renderer)->color_buffer_ready || count < 3) return;
    draw_gouraud_clipped(gouraud_direct_blend, renderer, rendition, count, points, colors,
                         [&] { draw_dci_gouraud_polytriangle_direct_blend(renderer, rendition, count, points, colors); });
}

// ---- 2DI entries with depth (case C, blending). Without a depth buffer (its image could not
// be had) nothing is drawn, as by the blended depth strips.

void draw_2di_colorized_polytriangle_direct_depth_blend(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                        int32_t count, ZT_DCI_Point const* points,
                                                        ZT_RGB32 const* colors, bool single) {
    if (drawn_by_host<ZD_Standard_Draw_2DI_Colorized_Polytriangle>(renderer, rendition, count, points, colors, single))
        return;
    ZT_Software_Renderer const& r = *software_renderer(renderer);
    if (!r.color_buffer_ready || count < 3) return;
    // This test has to stay ahead of the depth_buffer_ready test: a strip that ignores depth needs
    // no depth buffer and must still be drawn when there is none.
    if (!rendition->clip->hidden_surface) {
        draw_2di_colorized_polytriangle_direct_blend(renderer, rendition, count, points, colors, single);
        return;
    }
    if (!r.depth_buffer_ready) return;
    // The flag is known to be set here, so the DCI strip, which tests it again for the whole strip
    // and for each inside run, stays on its depth path.
    draw_colorized_clipped(colorized_direct_depth_blend, renderer, rendition, count, points, colors, single, [&] {
        draw_dci_colorized_polytriangle_direct_blend_depth(renderer, rendition, count, points, colors, single);
    });
}

void draw_2di_gouraud_polytriangle_direct_depth_blend(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                      int32_t count, ZT_DCI_Point const* points,
                                                      ZT_RGB32 const* colors) {
    if (drawn_by_host<ZD_Standard_Draw_2DI_Gouraud_Polytriangle>(renderer, rendition, count, points, colors)) return;
    ZT_Software_Renderer const& r = *software_renderer(renderer);
    if (!r.color_buffer_ready || count < 3) return;
    if (!rendition->clip->hidden_surface) {
        // Handing over changes more than the depth test: near-flat triangles are then compared
        // with their first colour instead of pairwise.
        draw_2di_gouraud_polytriangle_direct_blend(renderer, rendition, count, points, colors);
        return;
    }
    if (!r.depth_buffer_ready) return;
    draw_gouraud_clipped(gouraud_direct_depth_blend, renderer, rendition, count, points, colors, [&] {
        draw_dci_gouraud_polytriangle_direct_blend_depth(renderer, rendition, count, points, colors);
    });
}
