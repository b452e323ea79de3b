// The 2DI clip front end of the strips of both colour systems and the glue of their
// partial-triangle rasterizers, shared by every family that clips (direct unblended, masked,
// blended, mapped).
//
// Every entry classifies its points against the clip rectangle with the host's ZD_Clip: a
// strip wholly inside goes, unchanged, to the DCI strip of its family; otherwise the strip is
// walked (raster/strip_walk.h): triangles beyond one edge are skipped, inside runs go to the
// DCI strip as sub-strips, and each other triangle goes to a partial-triangle rasterizer
// (raster/partial_triangle.h). The colour pointer moves one entry per triangle, whatever
// became of the triangle (it stays on colours[0] for a one-colour strip).
#pragma once
#include <zorvav/zorvav.h>

#include <type_traits>

#include "raster/software_renderer.h"
#include "raster/debug_counters.h"
#include "raster/face_pattern.h"
#include "raster/handles.h"
#include "raster/mask_dispatch.h"
#include "raster/strip_walk.h"
#include "raster/triangle_kernel.h"

// One crossing triangle: its three consecutive points; its colour (one-colour rasterizers: the
// triangle's colour; gouraud: three, one per point); the face pattern of patterned fills (the
// solid rasterizers do not read it).
struct partial_triangle_request {
    ZT_DCI_Point const* points = nullptr;
    ZT_RGB32 const* colors = nullptr;
    face_pattern const* pattern = nullptr;
};

namespace clipped_front_end {


// The masked twins draw through the mask cache's head, which the lookup of their caller has
// left there.
inline bool has_mask(ZT_Software_Renderer const& r) { return r.mask_cache && r.mask_cache->head; }

// The tests of a 2DI entry before its clipping, in this order: the host routine for an
// undrawable pattern; nothing without a colour buffer or for fewer than FewestPoints points
// (the direct and the mapped entries stop at different counts); with depth (Twin the entry
// without depth, nullptr for the entries without depth) the hidden-surface flag clear to Twin,
// then nothing without a depth buffer; last the mask lookup, masked() drawing the strip
// through the rendition's clip mask. True when the strip is drawn here.
template <auto Host, auto Twin, int32_t FewestPoints, class Masked, class... Args>
bool clipped_strip_drawn_here(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, Masked masked, int32_t count,
                              Args... args) {
    if (drawn_by_host<Host>(renderer, rendition, count, args...)) return false;
    ZT_Software_Renderer const& r = *software_renderer(renderer);
    if (!r.color_buffer_ready || count < FewestPoints) return false;
    if constexpr (!std::is_null_pointer_v<decltype(Twin)>) {
        if (!rendition->clip->hidden_surface) {
            Twin(renderer, rendition, count, args...);
            return false;
        }
        if (!r.depth_buffer_ready) return false;
    }
    return !drawn_through_mask(r, rendition, masked);
}

// Gouraud shades take one colour per vertex; the others one colour per triangle.
template <class Shade>
constexpr bool per_vertex_shade = requires(ZT_RGB32 c) { Shade::vertex_of(c); };

// ---- the front end

inline ZT_RGB32 const* triangle_color(ZT_RGB32 const* colors, bool single, int32_t i) {
    return single ? colors : colors + i;
}

// The walk of a crossing strip by its clip codes, with the fill its crossing triangles are
// drawn with, chosen as the strips choose theirs: a pattern that paints nothing ends the call;
// otherwise run(i, k) for k inside triangles from point i and partial(i, pattern) for one
// crossing triangle, pattern null for a solid fill. Every front end that clips (plain and
// textured, of both colour systems) walks with it, so that a crossing triangle shows inside
// the clip rectangle the pixels it shows unclipped.
template <class Run, class Partial>
void walk_with_face_fill(ZT_Rendition const& rendition, int16_t const* codes, int32_t count, Run run,
                         Partial partial) {
    face_pattern pattern;
    face_fill const fill = choose_face_fill(rendition, pattern);
    if (fill == face_fill::nothing) return;
    face_pattern const* through = fill == face_fill::patterned ? &pattern : nullptr;
    walk_clipped_strip(codes, count, run, [&](int32_t i) { partial(i, through); });
}

// What every entry does after its own tests: the clip codes (in this frame up to 64 points,
// else on the heap), the whole strip to whole(), nothing when no point is to be drawn, and
// walk_with_face_fill. The code array is released on every path.
template <class Whole, class Run, class Partial>
void draw_clipped_strip(ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points, Whole whole,
                        Run run, Partial partial) {
    strip_code_scratch codes(count);
    if (!codes.ok()) return;
    int32_t const inside = ZD_Clip(rendition->clip->clip_rectangle, count, points, codes.data());
    if (inside == count) {
        KVRV_DEBUG_COUNT("strip_whole");
        whole();
        return;
    }
    if (inside == 0) return;
    walk_with_face_fill(rendition, codes.data(), count, run, partial);
}

using partial_function = void (*)(ZT_Renderer_Data*, ZT_Rendition const&, partial_triangle_request const&, ZT_Int_XY);

// The rasterizers of one family: the DCI strip of its runs, its one-colour partial triangles
// (solid, patterned) and its gouraud ones (solid, patterned).
template <class Dci>
struct clipped_family {
    Dci runs;
    partial_function colorized, patterned_colorized;
    partial_function gouraud = nullptr, patterned_gouraud = nullptr;
};

template <class Whole>
void draw_colorized_clipped(clipped_family<ZT_Colorized_DCI_Action> const& family, ZT_Renderer_Data* renderer,
                            ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points,
                            ZT_RGB32 const* colors, bool single, Whole whole) {
    if (!strip_colors_given(colors)) return;
    ZT_Software_Renderer const& r = *software_renderer(renderer);
    ZT_Int_XY const origin{r.origin_x, r.origin_y};
    draw_clipped_strip(
        rendition, count, points, whole,
        [&](int32_t i, int32_t k) {
            family.runs(renderer, rendition, k + 2, points + i, triangle_color(colors, single, i), single);
        },
        [&](int32_t i, face_pattern const* pattern) {
            partial_triangle_request const request{points + i, triangle_color(colors, single, i), pattern};
            (pattern ? family.patterned_colorized : family.colorized)(renderer, rendition, request, origin);
        });
}

// Gouraud strips: a crossing triangle whose colours are close pairwise (first and second,
// second and third) is drawn as a one-colour triangle in its first colour.
template <class Whole>
void draw_gouraud_clipped(clipped_family<ZT_Gouraud_DCI_Action> const& family, ZT_Renderer_Data* renderer,
                          ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points,
                          ZT_RGB32 const* colors, Whole whole) {
    if (!strip_colors_given(colors)) return;
    ZT_Software_Renderer const& r = *software_renderer(renderer);
    ZT_Int_XY const origin{r.origin_x, r.origin_y};
    draw_clipped_strip(
        rendition, count, points, whole,
        [&](int32_t i, int32_t k) { family.runs(renderer, rendition, k + 2, points + i, colors + i); },
        [&](int32_t i, face_pattern const* pattern) {
            partial_triangle_request const request{points + i, colors + i, pattern};
            if (near_flat<near_flat_rule::pairwise>(colors[i], colors[i + 1], colors[i + 2])) {
                KVRV_DEBUG_COUNT("near_flat");
                (pattern ? family.patterned_colorized : family.colorized)(renderer, rendition, request, origin);
            } else {
                (pattern ? family.patterned_gouraud : family.gouraud)(renderer, rendition, request, origin);
            }
        });
}

}  // namespace clipped_front_end
