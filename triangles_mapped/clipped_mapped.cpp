// The 2DI and 2D strips of the mapped colour system and their clip-mask twins.
//
// A 2DI entry makes its fall-back tests in this order: a face pattern above 74 to the host
// routine; nothing without a colour buffer or for fewer than two points; with depth, the
// hidden-surface flag clear to the entry without depth; the rendition's clip mask to the
// masked twin (nothing when the mask could not be made). Then it classifies its points against
// the clip rectangle with the host's ZD_Clip: a strip wholly inside goes, unchanged, to the DCI
// strip of its family; otherwise the strip is walked (raster/strip_walk.h): triangles beyond
// one edge are skipped, inside runs go to the DCI strip as sub-strips, and each other triangle
// goes to a partial-triangle rasterizer (triangles_mapped/clipped_mapped_partial.cpp). The
// colour pointer moves one entry per triangle, whatever became of the triangle (it stays on
// colours[0] for a one-colour strip). A strip of two points reaches the classification and
// draws nothing.
//
// A 2D entry rounds its float points (x, y and z, floor(v + 0.5)) into a scratch array and
// calls its 2DI twin, after the same first three tests.
#include "triangles_mapped/clipped_mapped.h"

#include <type_traits>

#include "raster/rounded_entries.h"
#include "raster/clipped_strips.h"
#include "triangles_mapped/mapped_kernels.h"

namespace {

using namespace clipped_front_end;

// Two points reach the classification of a 2DI entry (and draw nothing there).
constexpr int32_t fewest_clipped_points = 2;

// The rasterizers of one family and case: the DCI strip of its runs and its partial
// triangles (the flat family's in the one-colour places).
using colorized_family = clipped_family<ZT_Colorized_DCI_Action>;
using gouraud_family = clipped_family<ZT_Gouraud_DCI_Action>;
using flat_family = clipped_family<ZT_Polytriangle_DCI_Action>;

// The order of the initializers is the rule to keep: the DCI strip for whole strips and runs, the
// solid partial rasterizer, then the patterned one. The two rasterizers are called with the same
// arguments, so the compiler would not notice them swapped.
colorized_family const colorized_mapped{draw_dci_colorized_polytriangle_mapped, fill_clipped_colorized_triangle_mapped,
                                        fill_clipped_patterned_colorized_triangle_mapped};
// A Gouraud family fills the one-colour places too, with the colorized family's rasterizers, and
// adds its own solid and patterned pair after them.
gouraud_family const gouraud_mapped{draw_dci_gouraud_polytriangle_mapped, fill_clipped_colorized_triangle_mapped,
                                    fill_clipped_patterned_colorized_triangle_mapped,
                                    fill_clipped_gouraud_triangle_mapped,
                                    fill_clipped_patterned_gouraud_triangle_mapped};
// The flat rasterizers stand in the places called colorized and patterned_colorized;
// draw_flat_clipped picks them by those member names.
flat_family const flat_mapped{draw_dci_polytriangle_mapped, fill_clipped_flat_triangle_mapped,
                              fill_clipped_patterned_flat_triangle_mapped};

// The runs and the partial rasterizers must all be of the depth case. One strip may be split
// between them, and with mixed cases its inside triangles would be hidden by nearer surfaces while
// its clipped triangles were not.
colorized_family const colorized_mapped_depth{draw_dci_colorized_polytriangle_mapped_depth,
                                              fill_clipped_colorized_triangle_mapped_depth,
                                              fill_clipped_patterned_colorized_triangle_mapped_depth};
gouraud_family const gouraud_mapped_depth{draw_dci_gouraud_polytriangle_mapped_depth,
                                          fill_clipped_colorized_triangle_mapped_depth,
                                          fill_clipped_patterned_colorized_triangle_mapped_depth,
                                          fill_clipped_gouraud_triangle_mapped_depth,
                                          fill_clipped_patterned_gouraud_triangle_mapped_depth};
flat_family const flat_mapped_depth{draw_dci_polytriangle_mapped_depth, fill_clipped_flat_triangle_mapped_depth,
                                    fill_clipped_patterned_flat_triangle_mapped_depth};

// In a masked family the strip routine must be masked as well as the partial rasterizers: a point
// inside the clip rectangle can still lie outside the clip mask, so even a strip that needs no
// cutting has to go through the mask.
colorized_family const colorized_mapped_masked{draw_dci_colorized_polytriangle_mapped_masked,
                                               fill_clipped_colorized_triangle_mapped_masked,
                                               fill_clipped_patterned_colorized_triangle_mapped_masked};
gouraud_family const gouraud_mapped_masked{draw_dci_gouraud_polytriangle_mapped_masked,
                                           fill_clipped_colorized_triangle_mapped_masked,
                                           fill_clipped_patterned_colorized_triangle_mapped_masked,
                                           fill_clipped_gouraud_triangle_mapped_masked,
                                           fill_clipped_patterned_gouraud_triangle_mapped_masked};
flat_family const flat_mapped_masked{draw_dci_polytriangle_mapped_masked, fill_clipped_flat_triangle_mapped_masked,
                                     fill_clipped_patterned_flat_triangle_mapped_masked};

// Mask and depth are independent choices, which gives four sets of families. This set is used once
// the mask is known to exist and the hidden-surface flag to be set.
colorized_family const colorized_mapped_depth_masked{draw_dci_colorized_polytriangle_mapped_depth_masked,
                                                     fill_clipped_colorized_triangle_mapped_depth_masked,
                                                     fill_clipped_patterned_colorized_triangle_mapped_depth_masked};
gouraud_family const gouraud_mapped_depth_masked{draw_dci_gouraud_polytriangle_mapped_depth_masked,
                                                 fill_clipped_colorized_triangle_mapped_depth_masked,
                                                 fill_clipped_patterned_colorized_triangle_mapped_depth_masked,
                                                 fill_clipped_gouraud_triangle_mapped_depth_masked,
                                                 fill_clipped_patterned_gouraud_triangle_mapped_depth_masked};
flat_family const flat_mapped_depth_masked{draw_dci_polytriangle_mapped_depth_masked,
                                           fill_clipped_flat_triangle_mapped_depth_masked,
                                           fill_clipped_patterned_flat_triangle_mapped_depth_masked};

// Flat strips: every crossing triangle in the rendition's face colour index.
void draw_flat_clipped(flat_family const& family, ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                       int32_t count, ZT_DCI_Point const* points) {
    ZT_Software_Renderer const& r = *software_renderer(renderer);
    ZT_Int_XY const origin{r.origin_x, r.origin_y};
    // Three callbacks follow: for the whole strip, for a run and for one crossing triangle. A run
    // of k triangles needs k + 2 points, as neighbours share two: i = 4 and k = 3 passes points 4
    // to 8, which are five.
    draw_clipped_strip(
        rendition, count, points, [&] { family.runs(renderer, rendition, count, points); },
        [&](int32_t i, int32_t k) { family.runs(renderer, rendition, k + 2, points + i); },
        [&](int32_t i, face_pattern const* pattern) {
            // The request points into the caller's array, with corners points[i], points[i + 1]
            // and points[i + 2]. Its colours are null because the flat rasterizers take the colour
            // from the rendition, so a rasterizer that reads colours must not be put in a flat
            // family. A null pattern selects the solid rasterizer.
            partial_triangle_request const request{points + i, nullptr, pattern};
            (pattern ? family.patterned_colorized : family.colorized)(renderer, rendition, request, origin);
        });
}

// The tests of a masked twin: the colour buffer (and the depth buffer), two points and the
// mask; with depth (Twin the masked twin without depth) the hidden-surface flag again.
template <auto Twin, class... Args>
bool masked_strip_drawn_here(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, Args... args) {
    ZT_Software_Renderer const& r = *software_renderer(renderer);
    // False tells the caller that nothing is left to do. A strip of two points passes, as in the
    // unmasked entries. has_mask stands last, so it is not evaluated without a colour buffer. The
    // face pattern is not tested here; an entry has done that before it hands over to its masked
    // twin.
    if (!r.color_buffer_ready || count < 2 || !has_mask(r)) return false;
    // For the twins without depth, Twin is nullptr, whose type is std::nullptr_t, and the whole
    // block is discarded at compile time. Those twins therefore need no depth buffer.
    if constexpr (!std::is_null_pointer_v<decltype(Twin)>) {
        // The flag has to be tested before the depth buffer: with hidden surfaces off the strip
        // can still be drawn, without depth, when there is no depth buffer.
        if (!rendition->clip->hidden_surface) {
            // The twin without depth makes its own tests and deals with the strip, so the false
            // that follows means done, not failed, and keeps the caller from drawing the strip
            // again.
            Twin(renderer, rendition, count, args...);
            return false;
        }
        // With hidden surfaces wanted and no depth buffer ready, the strip is dropped rather than
        // drawn without depth.
        if (!r.depth_buffer_ready) return false;
    }
    return true;
}

}  // namespace

// ---- 2DI entries without depth (case B)

void draw_2di_colorized_polytriangle_mapped(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count,
                                            ZT_DCI_Point const* points, ZT_RGB32 const* colors, bool single) {
    // The lambda holds the entry's arguments by reference, so the shared test function can hand
    // the strip to the masked twin without knowing its signature. It is valid only during this
    // call.
    auto masked = [&] {
        draw_2di_colorized_polytriangle_mapped_masked(renderer, rendition, count, points, colors, single);
    };
    // The template arguments are the host routine, the entry to fall back to with hidden surfaces
    // off, and the fewest points. nullptr means there is no depth to give up. On false the strip
    // has been passed on or dropped, and this entry must not draw it.
    if (!clipped_strip_drawn_here<ZD_Standard_Draw_2DI_Colorized_Polytriangle, nullptr, fewest_clipped_points>(
            renderer, rendition, masked, count, points, colors, single))
        return;
    // single is used in two places: in the walk, where it decides whether the colour moves with
    // the triangles, and in the lambda for a strip wholly inside. A strip of six points has four
    // triangles, so it needs four colours, or one when single is true.
    draw_colorized_clipped(colorized_mapped, renderer, rendition, count, points, colors, single, [&] {
        colorized_mapped.runs(renderer, rendition, count, points, colors, single);
    });
}

void draw_2di_gouraud_polytriangle_mapped(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count,
                                          ZT_DCI_Point const* points, ZT_RGB32 const* colors) {
    auto masked = [&] { draw_2di_gouraud_polytriangle_mapped_masked(renderer, rendition, count, points, colors); };
    if (!clipped_strip_drawn_here<ZD_Standard_Draw_2DI_Gouraud_Polytriangle, nullptr, fewest_clipped_points>(
            renderer, rendition, masked, count, points, colors))
        return;
    // Gouraud colours belong to points, so triangle i uses colours i, i + 1 and i + 2. Moving the
    // colour pointer one entry per triangle keeps it in step with the points.
    draw_gouraud_clipped(gouraud_mapped, renderer, rendition, count, points, colors,
                         [&] { gouraud_mapped.runs(renderer, rendition, count, points, colors); });
}

void draw_2di_polytriangle_mapped(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count,
                                  ZT_DCI_Point const* points) {
    auto masked = [&] { draw_2di_polytriangle_mapped_masked(renderer, rendition, count, points); };
    if (!clipped_strip_drawn_here<ZD_Standard_Draw_2DI_Polytriangle, nullptr, fewest_clipped_points>(
            renderer, rendition, masked, count, points))
        return;
    // Flat strips have no colour arguments to bind, so draw_flat_clipped builds the whole-strip
    // call itself and no lambda is passed.
    draw_flat_clipped(flat_mapped, renderer, rendition, count, points);
}

// ---- 2DI entries with depth (case D)

void draw_2di_colorized_polytriangle_mapped_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                  int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors,
                                                  bool single) {
    auto masked = [&] {
        // The hidden-surface flag is set by the time this runs, so the twin's own test of it
        // passes. With the flag clear the strip has already gone to the entry without depth, which
        // looks for the mask itself.
        draw_2di_colorized_polytriangle_mapped_depth_masked(renderer, rendition, count, points, colors, single);
    };
    // The fall-back is the 2DI entry without depth, not a DCI strip, because the points are not
    // yet clipped and the mask has not been looked at.
    if (!clipped_strip_drawn_here<ZD_Standard_Draw_2DI_Colorized_Polytriangle, draw_2di_colorized_polytriangle_mapped,
                                  fewest_clipped_points>(
            renderer, rendition, masked, count, points, colors, single))
        return;
    draw_colorized_clipped(colorized_mapped_depth, renderer, rendition, count, points, colors, single, [&] {
        colorized_mapped_depth.runs(renderer, rendition, count, points, colors, single);
    });
}

void draw_2di_gouraud_polytriangle_mapped_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors) {
    auto masked = [&] {
        draw_2di_gouraud_polytriangle_mapped_depth_masked(renderer, rendition, count, points, colors);
    };
    if (!clipped_strip_drawn_here<ZD_Standard_Draw_2DI_Gouraud_Polytriangle, draw_2di_gouraud_polytriangle_mapped,
                                  fewest_clipped_points>(
            renderer, rendition, masked, count, points, colors))
        return;
    // The walk and the whole-strip lambda must name the same family, or a strip would be drawn
    // differently according to whether it touches the edge of the clip rectangle.
    draw_gouraud_clipped(gouraud_mapped_depth, renderer, rendition, count, points, colors,
                         [&] { gouraud_mapped_depth.runs(renderer, rendition, count, points, colors); });
}

void draw_2di_polytriangle_mapped_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count,
                                        ZT_DCI_Point const* points) {
    auto masked = [&] { draw_2di_polytriangle_mapped_depth_masked(renderer, rendition, count, points); };
    if (!clipped_strip_drawn_here<ZD_Standard_Draw_2DI_Polytriangle, draw_2di_polytriangle_mapped,
                                  fewest_clipped_points>(
            renderer, rendition, masked, count, points))
        return;
    draw_flat_clipped(flat_mapped_depth, renderer, rendition, count, points);
}

// ---- clip-mask twins: the whole strip and the runs go to the masked DCI strips

void draw_2di_colorized_polytriangle_mapped_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                   int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors,
                                                   bool single) {
    // Twin is nullptr, so the colour buffer, the count and the mask are all that is tested; the
    // hidden-surface flag plays no part.
    if (!masked_strip_drawn_here<nullptr>(renderer, rendition, count, points, colors, single)) return;
    draw_colorized_clipped(colorized_mapped_masked, renderer, rendition, count, points, colors, single, [&] {
        colorized_mapped_masked.runs(renderer, rendition, count, points, colors, single);
    });
}

void draw_2di_gouraud_polytriangle_mapped_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                 int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors) {
    if (!masked_strip_drawn_here<nullptr>(renderer, rendition, count, points, colors)) return;
    draw_gouraud_clipped(gouraud_mapped_masked, renderer, rendition, count, points, colors,
                         [&] { gouraud_mapped_masked.runs(renderer, rendition, count, points, colors); });
}

void draw_2di_polytriangle_mapped_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count,
                                         ZT_DCI_Point const* points) {
    if (!masked_strip_drawn_here<nullptr>(renderer, rendition, count, points)) return;
    draw_flat_clipped(flat_mapped_masked, renderer, rendition, count, points);
}

void draw_2di_colorized_polytriangle_mapped_depth_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                         int32_t count, ZT_DCI_Point const* points,
                                                         ZT_RGB32 const* colors, bool single) {
    // The fall-back has to be a masked function. The unmasked entry without depth also fits the
    // signature, but would send the strip through the pattern, buffer and mask tests a second
    // time.
    if (!masked_strip_drawn_here<draw_2di_colorized_polytriangle_mapped_masked>(renderer, rendition, count, points,
                                                                                colors, single))
        return;
    draw_colorized_clipped(colorized_mapped_depth_masked, renderer, rendition, count, points, colors, single, [&] {
        colorized_mapped_depth_masked.runs(renderer, rendition, count, points, colors, single);
    });
}

void draw_2di_gouraud_polytriangle_mapped_depth_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                       int32_t count, ZT_DCI_Point const* points,
                                                       ZT_RGB32 const* colors) {
    if (!masked_strip_drawn_here<draw_2di_gouraud_polytriangle_mapped_masked>(renderer, rendition, count, points,
                                                                              colors))
        return;
    draw_gouraud_clipped(gouraud_mapped_depth_masked, renderer, rendition, count, points, colors,
                         [&] { gouraud_mapped_depth_masked.runs(renderer, rendition, count, points, colors); });
}

void draw_2di_polytriangle_mapped_depth_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                               int32_t count, ZT_DCI_Point const* points) {
    // With the flag clear and a colour buffer and mask present,
    // draw_2di_polytriangle_mapped_masked takes the strip, this test returns false and the walk
    // below is not reached, whether or not a depth buffer exists.
    if (!masked_strip_drawn_here<draw_2di_polytriangle_mapped_masked>(renderer, rendition, count, points)) return;
    draw_flat_clipped(flat_mapped_depth_masked, renderer, rendition, count, points);
}

// ---- 2D entries

void draw_2d_colorized_polytriangle_mapped(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count,
                                           ZT_Point const* points, ZT_RGB32 const* colors, bool single) {
    // The 2DI twin looks for the clip mask and clips the rounded points itself, so the 2D entries
    // need no masked counterparts.
    twod_entry<ZD_Standard_Draw_2D_Colorized_Polytriangle, nullptr, draw_2di_colorized_polytriangle_mapped>(
        renderer, rendition, count, points, colors, single);
}

void draw_2d_colorized_polytriangle_mapped_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                 int32_t count, ZT_Point const* points, ZT_RGB32 const* colors,
                                                 bool single) {
    // With hidden surfaces off the float strip goes to the 2D entry without depth, which rounds
    // it. The rounding for the depth twin is then not reached, so the strip is rounded once.
    twod_entry<ZD_Standard_Draw_2D_Colorized_Polytriangle, draw_2d_colorized_polytriangle_mapped,
                    draw_2di_colorized_polytriangle_mapped_depth>(renderer, rendition, count, points, colors, single);
}

void draw_2d_gouraud_polytriangle_mapped(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count,
                                         ZT_Point const* points, ZT_RGB32 const* colors) {
    // The 2DI twin classifies the rounded points: a vertex at x = 99.5 is compared with the clip
    // rectangle as 100, and one at 99.4 as 99.
    twod_entry<ZD_Standard_Draw_2D_Gouraud_Polytriangle, nullptr, draw_2di_gouraud_polytriangle_mapped>(
        renderer, rendition, count, points, colors);
}

void draw_2d_gouraud_polytriangle_mapped_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                               int32_t count, ZT_Point const* points, ZT_RGB32 const* colors) {
    twod_entry<ZD_Standard_Draw_2D_Gouraud_Polytriangle, draw_2d_gouraud_polytriangle_mapped,
                    draw_2di_gouraud_polytriangle_mapped_depth>(renderer, rendition, count, points, colors);
}

void draw_2d_polytriangle_mapped(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count,
                                 ZT_Point const* points) {
    twod_entry<ZD_Standard_Draw_2D_Polytriangle, nullptr, draw_2di_polytriangle_mapped>(renderer, rendition,
                                                                                           count, points);
}

void draw_2d_polytriangle_mapped_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count,
                                       ZT_Point const* points) {
    // Depth is used after rounding: z values of 9.8 and 10.2 both reach the 2DI twin as 10, so it
    // cannot tell such points apart in depth.
    twod_entry<ZD_Standard_Draw_2D_Polytriangle, draw_2d_polytriangle_mapped, draw_2di_polytriangle_mapped_depth>(
        renderer, rendition, count, points);
}
