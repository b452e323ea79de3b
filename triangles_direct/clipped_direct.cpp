// The 2DI strips of the direct colour system without blending, their clip-mask twins and the
// partial-triangle rasterizers they draw crossing triangles with, on the front end of
// raster/clipped_strips.h.
#include "triangles_direct/clipped_direct.h"

#include "raster/action_slots.h"
#include "triangles_direct/clipped_kernels.h"

namespace {

using namespace clipped_front_end;

// Three points at least reach the classification of a 2DI entry.
constexpr int32_t fewest_clipped_points = 3;

// The order of the members carries the meaning: strip for inside runs, solid rasterizer, patterned
// rasterizer. All rasterizers in this file have the same signature, so the compiler cannot catch
// one put in the wrong place or taken from another family.
clipped_family<ZT_Colorized_DCI_Action> const colorized_direct{
    draw_dci_colorized_polytriangle_direct, fill_clipped_colorized_triangle_direct,
    fill_clipped_patterned_colorized_triangle_direct};
// Two pairs of rasterizers follow the strip, one-colour first and gouraud second, each with the
// solid one before the patterned one. The one-colour pair is shared with colorized_direct, so a
// change to it reaches both kinds of strip.
clipped_family<ZT_Gouraud_DCI_Action> const gouraud_direct{
    draw_dci_gouraud_polytriangle_direct, fill_clipped_colorized_triangle_direct,
    fill_clipped_patterned_colorized_triangle_direct, fill_clipped_gouraud_triangle_direct,
    fill_clipped_patterned_gouraud_triangle_direct};
// The strip and both rasterizers have to agree on depth. If one of them came from the family
// without depth, part of a strip would ignore the depth buffer and leave its old values behind,
// and later drawing would be tested against those.
clipped_family<ZT_Colorized_DCI_Action> const colorized_direct_depth{
    draw_dci_colorized_polytriangle_direct_depth, fill_clipped_colorized_triangle_direct_depth,
    fill_clipped_patterned_colorized_triangle_direct_depth};
clipped_family<ZT_Gouraud_DCI_Action> const gouraud_direct_depth{
    draw_dci_gouraud_polytriangle_direct_depth, fill_clipped_colorized_triangle_direct_depth,
    fill_clipped_patterned_colorized_triangle_direct_depth, fill_clipped_gouraud_triangle_direct_depth,
    fill_clipped_patterned_gouraud_triangle_direct_depth};
// All members are masked ones. Lying inside the clip rectangle does not mean lying inside a
// complex region, so inside runs need the mask as much as crossing triangles do.
clipped_family<ZT_Colorized_DCI_Action> const colorized_direct_masked{
    draw_dci_colorized_polytriangle_direct_masked, fill_clipped_colorized_triangle_direct_masked,
    fill_clipped_patterned_colorized_triangle_direct_masked};
clipped_family<ZT_Gouraud_DCI_Action> const gouraud_direct_masked{
    draw_dci_gouraud_polytriangle_direct_masked, fill_clipped_colorized_triangle_direct_masked,
    fill_clipped_patterned_colorized_triangle_direct_masked, fill_clipped_gouraud_triangle_direct_masked,
    fill_clipped_patterned_gouraud_triangle_direct_masked};
// The rasterizers here combine mask and depth test, so the twins that use this family check for
// both the mask and the depth buffer before they draw.
clipped_family<ZT_Colorized_DCI_Action> const colorized_direct_depth_masked{
    draw_dci_colorized_polytriangle_direct_depth_masked, fill_clipped_colorized_triangle_direct_depth_masked,
    fill_clipped_patterned_colorized_triangle_direct_depth_masked};
clipped_family<ZT_Gouraud_DCI_Action> const gouraud_direct_depth_masked{
    draw_dci_gouraud_polytriangle_direct_depth_masked, fill_clipped_colorized_triangle_direct_depth_masked,
    fill_clipped_patterned_colorized_triangle_direct_depth_masked, fill_clipped_gouraud_triangle_direct_depth_masked,
    fill_clipped_patterned_gouraud_triangle_direct_depth_masked};

}  // namespace

// ---- partial-triangle rasterizers

void fill_clipped_colorized_triangle_direct(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                            partial_triangle_request const& request, ZT_Int_XY origin) {
    // The template arguments are depth policy, shade, clip mask and fill pattern. Two choices of
    // each make 16 combinations, and this section has one function for each. The families above
    // need plain functions of one signature, which is why each combination has its own name.
    fill_clipped<no_depth, direct_word, false, false>(renderer, rendition, request, origin);
}

void fill_clipped_patterned_colorized_triangle_direct(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                      partial_triangle_request const& request, ZT_Int_XY origin) {
    // Only the last argument differs from the solid version, so both share depth policy, shade and
    // mask handling, and a change to fill_clipped reaches them together.
    fill_clipped<no_depth, direct_word, false, true>(renderer, rendition, request, origin);
}

void fill_clipped_gouraud_triangle_direct(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                          partial_triangle_request const& request, ZT_Int_XY origin) {
    // The shade is the only difference from the one-colour version: gouraud_direct_lanes in place
    // of direct_word.
    fill_clipped<no_depth, gouraud_direct_lanes, false, false>(renderer, rendition, request, origin);
}

void fill_clipped_patterned_gouraud_triangle_direct(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                    partial_triangle_request const& request, ZT_Int_XY origin) {
    fill_clipped<no_depth, gouraud_direct_lanes, false, true>(renderer, rendition, request, origin);
}

void fill_clipped_colorized_triangle_direct_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                  partial_triangle_request const& request, ZT_Int_XY origin) {
    // From here on depth_test_16 replaces no_depth. The 2DI depth entry gets here through
    // colorized_direct_depth, and the gouraud one through gouraud_direct_depth, since both
    // families hold this function.
    fill_clipped<depth_test_16, direct_word, false, false>(renderer, rendition, request, origin);
}

void fill_clipped_patterned_colorized_triangle_direct_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                            partial_triangle_request const& request, ZT_Int_XY origin) {
    fill_clipped<depth_test_16, direct_word, false, true>(renderer, rendition, request, origin);
}

void fill_clipped_gouraud_triangle_direct_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                partial_triangle_request const& request, ZT_Int_XY origin) {
    fill_clipped<depth_test_16, gouraud_direct_lanes, false, false>(renderer, rendition, request, origin);
}

void fill_clipped_patterned_gouraud_triangle_direct_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                          partial_triangle_request const& request, ZT_Int_XY origin) {
    fill_clipped<depth_test_16, gouraud_direct_lanes, false, true>(renderer, rendition, request, origin);
}

void fill_clipped_colorized_triangle_direct_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                   partial_triangle_request const& request, ZT_Int_XY origin) {
    // The third argument turns the clip mask on. The masked twins below return early when has_mask
    // fails, so through them this runs only with a mask present.
    fill_clipped<no_depth, direct_word, true, false>(renderer, rendition, request, origin);
}

void fill_clipped_patterned_colorized_triangle_direct_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                             partial_triangle_request const& request, ZT_Int_XY origin) {
    fill_clipped<no_depth, direct_word, true, true>(renderer, rendition, request, origin);
}

void fill_clipped_gouraud_triangle_direct_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                 partial_triangle_request const& request, ZT_Int_XY origin) {
    fill_clipped<no_depth, gouraud_direct_lanes, true, false>(renderer, rendition, request, origin);
}

void fill_clipped_patterned_gouraud_triangle_direct_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                           partial_triangle_request const& request, ZT_Int_XY origin) {
    fill_clipped<no_depth, gouraud_direct_lanes, true, true>(renderer, rendition, request, origin);
}

void fill_clipped_colorized_triangle_direct_depth_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                         partial_triangle_request const& request, ZT_Int_XY origin) {
    // Both limits apply here, mask and depth test. The callers below test depth_buffer_ready and
    // has_mask beforehand, and a new caller has to do the same.
    fill_clipped<depth_test_16, direct_word, true, false>(renderer, rendition, request, origin);
}

void fill_clipped_patterned_colorized_triangle_direct_depth_masked(ZT_Renderer_Data* renderer,
                                                                   ZT_Rendition const& rendition,
                                                                   partial_triangle_request const& request,
                                                                   ZT_Int_XY origin) {
    fill_clipped<depth_test_16, direct_word, true, true>(renderer, rendition, request, origin);
}

void fill_clipped_gouraud_triangle_direct_depth_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                       partial_triangle_request const& request, ZT_Int_XY origin) {
    fill_clipped<depth_test_16, gouraud_direct_lanes, true, false>(renderer, rendition, request, origin);
}

void fill_clipped_patterned_gouraud_triangle_direct_depth_masked(ZT_Renderer_Data* renderer,
                                                                 ZT_Rendition const& rendition,
                                                                 partial_triangle_request const& request,
                                                                 ZT_Int_XY origin) {
    fill_clipped<depth_test_16, gouraud_direct_lanes, true, true>(renderer, rendition, request, origin);
}

// ---- 2DI entries without depth (case A)

void draw_2di_colorized_polytriangle_direct(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count,
                                            ZT_DCI_Point const* points, ZT_RGB32 const* colors, bool single) {
    // The gate below is given this lambda for strips that need the clip mask. It passes the
    // caller's arguments on unchanged, so the twin classifies the whole strip afresh against its
    // own family.
    auto masked = [&] {
        draw_2di_colorized_polytriangle_direct_masked(renderer, rendition, count, points, colors, single);
    };
    // A false result means that nothing is left to do here. This function has no readiness or
    // count test of its own, so it depends on the gate for them. The nullptr stands where the
    // depth entries name their counterpart without depth; this entry already is that one.
    if (!clipped_strip_drawn_here<ZD_Standard_Draw_2DI_Colorized_Polytriangle, nullptr, fewest_clipped_points>(
            renderer, rendition, masked, count, points, colors, single))
        return;
    // Only a strip wholly inside runs the lambda, and it calls the DCI strip directly instead of
    // going through an action slot as the depth entries do. Other strips are drawn by the members
    // of colorized_direct.
    draw_colorized_clipped(colorized_direct, renderer, rendition, count, points, colors, single, [&] {
        draw_dci_colorized_polytriangle_direct(renderer, rendition, count, points, colors, single);
    });
}

void draw_2di_gouraud_polytriangle_direct(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count,
                                          ZT_DCI_Point const* points, ZT_RGB32 const* colors) {
    auto masked = [&] { draw_2di_gouraud_polytriangle_direct_masked(renderer, rendition, count, points, colors); };
    // The limit of three points is the one the masked twins write as count < 3, so a strip is long
    // enough for both paths or for neither.
    if (!clipped_strip_drawn_here<ZD_Standard_Draw_2DI_Gouraud_Polytriangle, nullptr, fewest_clipped_points>(
            renderer, rendition, masked, count, points, colors))
        return;
    draw_gouraud_clipped(gouraud_direct, renderer, rendition, count, points, colors,
                         [&] { draw_dci_gouraud_polytriangle_direct(renderer, rendition, count, points, colors); });
}

// ---- 2DI entries with depth (case C)
//
// A strip wholly inside goes to whatever the renderer's DCI slot of the same kind holds, called
// with the slot's owner, when the slot is enabled and holds a function, and else to the depth
// strip itself; inside runs go to the depth strips directly. Without a depth buffer (its image
// could not be had) nothing is drawn, as by the depth strips.

void draw_2di_colorized_polytriangle_direct_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                  int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors,
                                                  bool single) {
    auto masked = [&] {
        draw_2di_colorized_polytriangle_direct_depth_masked(renderer, rendition, count, points, colors, single);
    };
    // The second template argument is the entry of the same kind without depth. Its signature must
    // match this one, single included, because it takes over the same arguments.
    if (!clipped_strip_drawn_here<ZD_Standard_Draw_2DI_Colorized_Polytriangle, draw_2di_colorized_polytriangle_direct,
                                  fewest_clipped_points>(renderer, rendition, masked, count, points, colors, single))
        return;
    ZT_Software_Renderer const& r = *software_renderer(renderer);
    // Crossing strips go through the family and never reach the action slot. A function put in the
    // slot therefore sees only strips that need no clipping, and cannot count on seeing every
    // strip drawn.
    draw_colorized_clipped(colorized_direct_depth, renderer, rendition, count, points, colors, single, [&] {
        // The depth strip passed after the renderer is the fallback for a slot that is disabled or
        // empty. The slot is read when the lambda runs, not when the entry is called.
        call_action_slot(r.actions.draw_dci_colorized_polytriangle, renderer,
                         draw_dci_colorized_polytriangle_direct_depth, rendition, count, points, colors, single);
    });
}

void draw_2di_gouraud_polytriangle_direct_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors) {
    auto masked = [&] { draw_2di_gouraud_polytriangle_direct_depth_masked(renderer, rendition, count, points, colors); };
    if (!clipped_strip_drawn_here<ZD_Standard_Draw_2DI_Gouraud_Polytriangle, draw_2di_gouraud_polytriangle_direct,
                                  fewest_clipped_points>(renderer, rendition, masked, count, points, colors))
        return;
    ZT_Software_Renderer const& r = *software_renderer(renderer);
    draw_gouraud_clipped(gouraud_direct_depth, renderer, rendition, count, points, colors, [&] {
        // The gouraud slot has its own type of function, without the single argument, so the
        // argument list here is one shorter than in the colorized entry.
        call_action_slot(r.actions.draw_dci_gouraud_polytriangle, renderer, draw_dci_gouraud_polytriangle_direct_depth,
                         rendition, count, points, colors);
    });
}

// ---- clip-mask twins: the whole strip and the runs go to the masked DCI strips

void draw_2di_colorized_polytriangle_direct_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                   int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors,
                                                   bool single) {
    ZT_Software_Renderer& r = *software_renderer(renderer);
    // The twin does not go through the gate of the unmasked entries, so it makes its own tests.
    // has_mask comes last and is not called for a strip that is dropped anyway.
    if (!r.color_buffer_ready || count < 3 || !has_mask(r)) return;
    // The lambda and the family both lead to masked DCI strips. Calling the unmasked strip for a
    // strip wholly inside the rectangle would paint over pixels that the complex region excludes.
    draw_colorized_clipped(colorized_direct_masked, renderer, rendition, count, points, colors, single, [&] {
        draw_dci_colorized_polytriangle_direct_masked(renderer, rendition, count, points, colors, single);
    });
}

void draw_2di_gouraud_polytriangle_direct_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                 int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors) {
    ZT_Software_Renderer& r = *software_renderer(renderer);
    if (!r.color_buffer_ready || count < 3 || !has_mask(r)) return;
    draw_gouraud_clipped(gouraud_direct_masked, renderer, rendition, count, points, colors, [&] {
        draw_dci_gouraud_polytriangle_direct_masked(renderer, rendition, count, points, colors);
    });
}

void draw_2di_colorized_polytriangle_direct_depth_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                         int32_t count, ZT_DCI_Point const* points,
                                                         ZT_RGB32 const* colors, bool single) {
    ZT_Software_Renderer& r = *software_renderer(renderer);
    // All four conditions must hold before anything is drawn: both buffers, at least one whole
    // triangle, and a mask. If one fails, the strip is dropped without falling back to a version
    // without depth or mask.
    if (!r.color_buffer_ready || !r.depth_buffer_ready || count < 3 || !has_mask(r)) return;
    draw_colorized_clipped(colorized_direct_depth_masked, renderer, rendition, count, points, colors, single, [&] {
        draw_dci_colorized_polytriangle_direct_depth_masked(renderer, rendition, count, points, colors, single);
    });
}

void draw_2di_gouraud_polytriangle_direct_depth_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                       int32_t count, ZT_DCI_Point const* points,
                                                       ZT_RGB32 const* colors) {
    ZT_Software_Renderer& r = *software_renderer(renderer);
    if (!r.color_buffer_ready || count < 3) return;
    // The flag is tested before the depth buffer and the mask. With it clear, the strip is drawn
    // even when there is no depth buffer, and the twin it goes to tests for the mask itself.
    if (!rendition->clip->hidden_surface) {
        draw_2di_gouraud_polytriangle_direct_masked(renderer, rendition, count, points, colors);
        return;
    }
    // Past this point the strip needs both depth buffer and mask, as every member of
    // gouraud_direct_depth_masked uses the two together.
    if (!r.depth_buffer_ready || !has_mask(r)) return;
    // As in the other twins, no action slot is consulted: a strip wholly inside goes straight to
    // the masked depth strip, with points and colours as they came in.
    draw_gouraud_clipped(gouraud_direct_depth_masked, renderer, rendition, count, points, colors, [&] {
        draw_dci_gouraud_polytriangle_direct_depth_masked(renderer, rendition, count, points, colors);
    });
}
