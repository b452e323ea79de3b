// The 2DI polyline actions: points anywhere in device coordinates, clipped against the
// rendition's clip rectangle.
//
// Each entry makes its fall-back tests (no colour buffer or fewer than 2 points: nothing; a
// styled or wide line: the host's routine; depth entries with the hidden-surface flag off: the
// no-depth entry; the flat entries of cases A, B and C with a mask: the masked entry), then
// classifies the points with ZD_Clip. With a complex clip region every path draws through its
// mask: the other entries send their crossing segments to the masked clipped families, and the
// DCI actions and dots they call look the mask up themselves. Runs of inside points go to the DCI action of the case in
// one call; a segment that crosses the rectangle is cut to the guard band, its two clip codes
// are recomputed and it goes to the clipped-segment setup of its family; a last point inside
// after a clipped last segment is drawn by the case's dot action, after every segment.
//
// Seams: every run and clipped segment draws its start pixel and not its end pixel, except that
// a DCI call draws its last point. A run followed by a crossing segment draws the shared point
// twice (the crossing segment's colour wins); a crossing segment followed by anything draws it
// once, as the start of what follows.
//
// The rectangle drawn in is the rendition's clip rectangle limited to the colour buffer and to
// the guard band (polyline_clip_rectangle), so that inside runs meet the DCI actions' contract
// and no clipped segment can leave the buffers whatever rectangle the host passes.
#include <zorvav/zorvav.h>

#include <type_traits>

#include "polylines/clipped_segments.h"
#include "polylines/line_walker.h"
#include "polylines/polylines.h"
#include "raster/action_slots.h"
#include "raster/clip_segment.h"
#include "raster/debug_counters.h"
#include "raster/dots.h"
#include "raster/handles.h"
#include "raster/mask_cache.h"
#include "raster/software_renderer.h"

namespace {

// How a crossing segment is cut to the guard band.
enum class band_clip {
    flat,            // z not carried (left 0)
    flat_depth,      // z carried
    colored,         // z carried, no colours
    gouraud,         // z and both end colours carried
};

// A crossing segment after the guard-band clip: its local points and colours and their codes.
struct crossing {
    int32_t p;  // index of its start point
    ZT_DCI_Point points[2];
    ZT_RGB32 colors[2];
    int16_t codes[2];
};

// The skeleton after the fall-back tests. whole(): the DCI target with the unchanged polyline;
// run(p, n): the DCI target with n points from points[p]; two_point(c): the DCI target with the
// two local points of a crossing segment whose ends both came inside; segment(c): the
// clipped-segment rasterizer; dot(): the final dot.
template <class Whole, class Run, class TwoPoint, class Segment, class Dot>
void clip_polyline(ZT_Software_Renderer& r, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points,
                   ZT_RGB32 const* colors, band_clip clip, Whole whole, Run run, TwoPoint two_point, Segment segment,
                   Dot dot) {
    ZT_Int_Rectangle const rect = polyline_clip_rectangle(r, rendition);
    if (rect.left > rect.right || rect.bottom > rect.top) return;
    polyline_code_scratch codes(count);
    if (!codes.ok()) return;
    int32_t const result = ZD_Clip(rect, count, points, codes.data());
    if (result == count) {
        KVRV_DEBUG_COUNT("2di_polyline_whole");
        whole();
        return;
    }
    if (result == 0) return;
    codes[count] = polyline_code_end_mark;
    codes[count + 1] = 0;
    int32_t p = 0;
    for (;;) {
        while ((codes[p] & codes[p + 1]) != 0) ++p;
        if (codes[p + 1] == polyline_code_end_mark) break;
        if ((codes[p] | codes[p + 1]) != 0) {
            crossing c;
            c.p = p;
            bool visible;
            switch (clip) {
            case band_clip::flat: visible = clip_segment_to_guard_band(points + p, c.points, false); break;
            case band_clip::flat_depth: visible = clip_segment_to_guard_band(points + p, c.points, true); break;
            case band_clip::colored:
                visible = clip_colored_segment_to_guard_band(points + p, c.points, nullptr, nullptr);
                break;
            case band_clip::gouraud:
            default:
                c.colors[0] = colors[p];
                c.colors[1] = colors[p + 1];
                visible = clip_colored_segment_to_guard_band(points + p, c.points, colors + p, c.colors);
                break;
            }
            if (visible) {
                c.codes[0] = polyline_outcode(rect, c.points[0]);
                c.codes[1] = polyline_outcode(rect, c.points[1]);
                if ((c.codes[0] | c.codes[1]) == 0) {
                    KVRV_DEBUG_COUNT("2di_polyline_two_point");
                    two_point(c);
                } else if ((c.codes[0] & c.codes[1]) == 0) {
                    KVRV_DEBUG_COUNT("2di_polyline_crossing");
                    segment(c);
                }
            }
            ++p;
            continue;
        }
        int32_t q = p + 1;
        while (codes[q + 1] == 0) ++q;
        KVRV_DEBUG_COUNT("2di_polyline_run");
        run(p, q - p + 1);
        p = q;
    }
    // A last point inside after a clipped last segment: drawn after every segment, as the whole
    // polyline draws its final vertex, so that a segment passing over it does not cover it.
    if (codes[count - 1] == 0 && codes[count - 2] != 0) {
        KVRV_DEBUG_COUNT("2di_polyline_final_dot");
        dot();
    }
}

// Step 1: nothing without a colour buffer or with fewer than 2 points.
bool drawable(ZT_Software_Renderer const& r, int32_t count) { return r.color_buffer_ready && count >= 2; }

// Step 2 (a patterned or wide line goes to the host's routine) is line_goes_to_host, step 4 of
// the flat entries (the mask entry draws when the region has a mask; the region's mask is then
// the cache's head) is polyline_drawn_through_mask, both shared with the DCI entries.

// The row steps of the flat masked families: colour row step in pixels, mask row step in bits.
masked_row_step flat_masked_steps(ZT_Software_Renderer const& r, int32_t pixel_size) {
    return masked_row_step{r.color_image->bytes_per_row / pixel_size, 0,
                           r.mask_cache->head->mask_image->bytes_per_row * 8};
}

// The colour pointer of a colorized segment or run starting at point p.
ZT_RGB32 const* colour_at(ZT_RGB32 const* colors, bool single, int32_t p) { return single ? colors : colors + p; }
ZT_RGB32 const* colorized_final(ZT_RGB32 const* colors, bool single, int32_t count) {
    return single ? colors : colors + (count - 2);
}

// The three pre-scaled channels of a constant mapped colour: byte * S * 256 + 128.
template <class Cursor>
void load_cube_colour(Cursor& cursor, ZT_Color_Cube const& cube, ZT_RGB32 color, int32_t start_y) {
    uint8_t const bytes[3] = {color.b2, color.b1, color.b0};
    cursor.row_counter = start_y;
    for (int k = 0; k < 3; ++k) {
        cursor.channel[k] = wrap::add(wrap::mul(wrap::mul(bytes[k], cube.highest_level[k]), 256), 128);
        cursor.index_step[k] = cube.multiplier[k];
    }
    cursor.base_index = cube.base_index;
}

// Steps 1 to 3: true when the call is done here (nothing to draw, the host's routine for a
// styled or wide line, or the no-depth entry when a depth entry's hidden-surface flag is off).
struct no_depth_twin {
    void operator()() const {}
};
template <class Host, class NoDepth = no_depth_twin>
bool handed_off(ZT_Software_Renderer const& r, ZT_Rendition const& rendition, int32_t count, Host host,
                NoDepth no_depth = {}) {
    if (!drawable(r, count)) return true;
    if (line_goes_to_host(rendition)) {
        host();
        return true;
    }
    if constexpr (!std::is_same_v<NoDepth, no_depth_twin>) {
        if (handed_to_no_depth_entry(rendition, no_depth)) return true;
        if (!r.depth_buffer_ready) return true;
    }
    return false;
}

// Which family draws the crossing segments of an entry without a mask entry of its own: the
// masked one when the rendition's region has a mask (looked up here, so that it is the cache's
// head), the plain one without a region. The runs, the whole polyline and the final dot go to
// actions that make the same lookup themselves.
enum class crossings { plain, through_mask, none };
crossings crossings_for(ZT_Software_Renderer const& r, ZT_Rendition const& rendition) {
    switch (find_or_build_mask_by_handle(r.mask_cache, rendition->clip->clip_region, r.window_width, r.window_height)) {
    case mask_lookup::no_mask: return crossings::plain;
    case mask_lookup::mask_ready: return crossings::through_mask;
    case mask_lookup::mask_failed: break;
    }
    return crossings::none;  // the mask could not be made: nothing is drawn
}

// The flat skeleton: target(renderer, rendition, n, points) is the DCI target, segment(c) the
// clipped-segment rasterizer, dot the case's dot action (in the rendition's line colour).
template <class Target, class Segment, class Dot>
void clip_flat_polyline(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count,
                        ZT_DCI_Point const* points, band_clip clip, Target target, Segment segment, Dot dot) {
    clip_polyline(
        *software_renderer(renderer), rendition, count, points, nullptr, clip,
        [&] { target(renderer, rendition, count, points); },
        [&](int32_t p, int32_t n) { target(renderer, rendition, n, points + p); },
        [&](crossing const& c) { target(renderer, rendition, 2, c.points); }, segment,
        [&] { dot(renderer, rendition, points + (count - 1), nullptr); });
}

// The colorized skeleton: target(renderer, rendition, n, points, colours, single) for runs and
// two-point segments, whole() for the whole polyline, segment(c, colour) the clipped-segment
// rasterizer with the segment's colour pointer.
template <class Whole, class Target, class Segment, class Dot>
void clip_colorized_polyline(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count,
                             ZT_DCI_Point const* points, ZT_RGB32 const* colors, bool single, Whole whole, Target target,
                             Segment segment, Dot dot) {
    clip_polyline(
        *software_renderer(renderer), rendition, count, points, colors, band_clip::colored, whole,
        [&](int32_t p, int32_t n) { target(renderer, rendition, n, points + p, colour_at(colors, single, p), single); },
        [&](crossing const& c) { target(renderer, rendition, 2, c.points, colour_at(colors, single, c.p), single); },
        [&](crossing const& c) { segment(c, colour_at(colors, single, c.p)); },
        [&] { dot(renderer, rendition, points + (count - 1), colorized_final(colors, single, count)); });
}

// The gouraud skeleton: runs take the colours from their first point on, two-point segments
// their two local colours; the final dot takes colours[count - 1].
template <class Whole, class Target, class Segment, class Dot>
void clip_gouraud_polyline(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count,
                           ZT_DCI_Point const* points, ZT_RGB32 const* colors, Whole whole, Target target, Segment segment,
                           Dot dot) {
    clip_polyline(
        *software_renderer(renderer), rendition, count, points, colors, band_clip::gouraud, whole,
        [&](int32_t p, int32_t n) { target(renderer, rendition, n, points + p, colors + p); },
        [&](crossing const& c) { target(renderer, rendition, 2, c.points, c.colors); }, segment,
        [&] { dot(renderer, rendition, points + (count - 1), colors + (count - 1)); });
}

// The depth cursors' inputs of a crossing segment.
template <class Cursor>
void load_depths(Cursor& cursor, crossing const& c) {
    cursor.z0 = c.points[0].z;
    cursor.z1 = c.points[1].z;
}

// The loaders of a colorized crossing segment's cursor, given the segment's colour pointer: the
// pointer itself (direct families) or the cube channels of the colour (mapped families), after
// the depths for the depth cursors.
template <bool with_depth>
struct colour_pointer_load {
    template <class Cursor>
    void operator()(Cursor& cursor, crossing const& c, ZT_RGB32 const* color) const {
        if constexpr (with_depth) load_depths(cursor, c);
        cursor.color = color;
    }
};
template <bool with_depth>
struct cube_colour_load {
    ZT_Color_Cube const& cube;
    template <class Cursor>
    void operator()(Cursor& cursor, crossing const& c, ZT_RGB32 const* color) const {
        if constexpr (with_depth) load_depths(cursor, c);
        load_cube_colour(cursor, cube, *color, c.points[0].y);
    }
};

// A crossing segment's record for a clipped-segment setup: a segment_record<Cursor> that
// load(cursor, c, more...) fills.
template <class Cursor, class Load, class Setup, class... More>
void clip_crossing(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, crossing const& c, Load const& load,
                   Setup setup, More const&... more) {
    segment_record<Cursor> record{};
    load(record.cursor, c, more...);
    setup(renderer, rendition, c.points, c.codes, record);
}

// The body of the colorized entries: steps 1 to 3 (the host's colorized routine for a styled or
// wide line; no_depth, the entry without depth, for the depth entries), then the colorized
// skeleton. A crossing segment goes to setup with a segment_record<Cursor>, or through the
// rendition's clip mask to masked_setup with a segment_record<MaskedCursor>; load(cursor, c,
// colour) fills either.
template <class Cursor, class MaskedCursor, class NoDepth, class Whole, class Target, class Load, class Setup,
          class MaskedSetup, class Dot>
void colorized_entry(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count,
                     ZT_DCI_Point const* points, ZT_RGB32 const* colors, bool single, NoDepth no_depth, Whole whole,
                     Target target, Load load, Setup setup, MaskedSetup masked_setup, Dot dot) {
    ZT_Software_Renderer& r = *software_renderer(renderer);
    if (handed_off(
            r, rendition, count,
            [&] { ZD_Standard_Draw_2DI_Colorized_Polyline(renderer, rendition, count, points, colors, single); },
            no_depth))
        return;
    crossings const how = crossings_for(r, rendition);
    if (how == crossings::none) return;
    clip_colorized_polyline(
        renderer, rendition, count, points, colors, single, whole, target,
        [&](crossing const& c, ZT_RGB32 const* color) {
            if (how == crossings::through_mask)
                clip_crossing<MaskedCursor>(renderer, rendition, c, load, masked_setup, color);
            else
                clip_crossing<Cursor>(renderer, rendition, c, load, setup, color);
        },
        dot);
}

// The loader of a direct gouraud crossing segment's cursor: its two local colours, after the
// depths for the depth cursor. The mapped families load theirs with init_gouraud_cube_segment
// and init_gouraud_cube_depth_segment.
template <bool with_depth>
struct end_colours_load {
    template <class Cursor>
    void operator()(Cursor& cursor, crossing const& c) const {
        if constexpr (with_depth) load_depths(cursor, c);
        cursor.c0 = c.colors[0];
        cursor.c1 = c.colors[1];
    }
};

// The body of the gouraud entries, as colorized_entry: steps 1 to 3 with the host's gouraud
// routine, then the gouraud skeleton; load(cursor, c) fills a crossing segment's record, which
// goes to setup or, through the rendition's clip mask, to masked_setup.
template <class Cursor, class NoDepth, class Whole, class Target, class Load, class Setup, class MaskedSetup, class Dot>
void gouraud_entry(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points,
                   ZT_RGB32 const* colors, NoDepth no_depth, Whole whole, Target target, Load load, Setup setup,
                   MaskedSetup masked_setup, Dot dot) {
    ZT_Software_Renderer& r = *software_renderer(renderer);
    if (handed_off(
            r, rendition, count, [&] { ZD_Standard_Draw_2DI_Gouraud_Polyline(renderer, rendition, count, points, colors); },
            no_depth))
        return;
    crossings const how = crossings_for(r, rendition);
    if (how == crossings::none) return;
    clip_gouraud_polyline(
        renderer, rendition, count, points, colors, whole, target,
        [&](crossing const& c) {
            if (how == crossings::through_mask)
                clip_crossing<Cursor>(renderer, rendition, c, load, masked_setup);
            else
                clip_crossing<Cursor>(renderer, rendition, c, load, setup);
        },
        dot);
}

}  // namespace

// ---- flat entries

void draw_2di_polyline_direct(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points) {
    ZT_Software_Renderer& r = *software_renderer(renderer);
    if (handed_off(r, rendition, count, [&] { ZD_Standard_Draw_2DI_Polyline(renderer, rendition, count, points); })) return;
    if (polyline_drawn_through_mask(r, rendition, [&] { draw_2di_polyline_direct_masked(renderer, rendition, count, points); }))
        return;
    uint32_t const color = rendition->color->color.word();
    clip_flat_polyline(
        renderer, rendition, count, points, band_clip::flat, draw_dci_polyline_direct,
        [&](crossing const& c) { clip_2di_polyline_segment_direct(renderer, rendition, c.points, c.codes, color); },
        draw_dci_dot_direct);
}

void draw_2di_polyline_mapped(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points) {
    ZT_Software_Renderer& r = *software_renderer(renderer);
    if (handed_off(r, rendition, count, [&] { ZD_Standard_Draw_2DI_Polyline(renderer, rendition, count, points); })) return;
    if (polyline_drawn_through_mask(r, rendition, [&] { draw_2di_polyline_mapped_masked(renderer, rendition, count, points); }))
        return;
    int32_t const index = rendition->color->color_index;
    int32_t const stride = r.color_image->bytes_per_row;
    clip_flat_polyline(
        renderer, rendition, count, points, band_clip::flat, draw_dci_polyline_mapped,
        [&](crossing const& c) { clip_2di_polyline_segment_mapped(renderer, rendition, c.points, c.codes, stride, index); },
        draw_dci_dot_mapped);
}

void draw_2di_polyline_direct_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points) {
    ZT_Software_Renderer& r = *software_renderer(renderer);
    if (handed_off(
            r, rendition, count, [&] { ZD_Standard_Draw_2DI_Polyline(renderer, rendition, count, points); },
            [&] { draw_2di_polyline_direct(renderer, rendition, count, points); }))
        return;
    ZT_RGB32 const* line = &rendition->color->color;
    if (polyline_drawn_through_mask(r, rendition, [&] {
            draw_2di_colorized_polyline_direct_depth_masked(renderer, rendition, count, points, line, true);
        }))
        return;
    uint32_t const color = line->word();
    clip_flat_polyline(
        renderer, rendition, count, points, band_clip::flat_depth, draw_dci_polyline_direct_depth,
        [&](crossing const& c) { clip_2di_polyline_segment_direct_depth(renderer, rendition, c.points, c.codes, color); },
        draw_dci_dot_direct_depth);
}

void draw_2di_polyline_mapped_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points) {
    ZT_Software_Renderer& r = *software_renderer(renderer);
    if (handed_off(
            r, rendition, count, [&] { ZD_Standard_Draw_2DI_Polyline(renderer, rendition, count, points); },
            [&] { draw_2di_polyline_mapped(renderer, rendition, count, points); }))
        return;
    crossings const how = crossings_for(r, rendition);
    if (how == crossings::none) return;
    int32_t const index = rendition->color->color_index;
    clip_flat_polyline(
        renderer, rendition, count, points, band_clip::flat_depth, draw_dci_polyline_mapped_depth,
        [&](crossing const& c) {
            if (how == crossings::through_mask)
                clip_2di_polyline_segment_mapped_depth_masked(renderer, rendition, c.points, c.codes, index);
            else
                clip_2di_polyline_segment_mapped_depth(renderer, rendition, c.points, c.codes, index);
        },
        draw_dci_dot_mapped_depth);
}

// The masked entries rely on their callers for the tests of steps 1 to 4.
void draw_2di_polyline_direct_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points) {
    ZT_Software_Renderer& r = *software_renderer(renderer);
    ZT_RGB32 const* line = &rendition->color->color;
    uint32_t const color = line->word();
    masked_row_step const steps = flat_masked_steps(r, 4);
    masked_cursor_32 cursor{nullptr, {nullptr, 0}};
    clip_flat_polyline(
        renderer, rendition, count, points, band_clip::flat,
        [line](ZT_Renderer_Data* to, ZT_Rendition const& with, int32_t n, ZT_DCI_Point const* from) {
            draw_dci_colorized_polyline_direct_masked(to, with, n, from, line, true);
        },
        [&](crossing const& c) {
            clip_2di_polyline_segment_direct_masked(renderer, rendition, c.points, c.codes, cursor, color, steps);
        },
        draw_dci_dot_direct);
}

void draw_2di_polyline_mapped_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points) {
    ZT_Software_Renderer& r = *software_renderer(renderer);
    uint8_t const index = uint8_t(rendition->color->color_index);
    masked_row_step const steps = flat_masked_steps(r, 1);
    masked_cursor_8 cursor{nullptr, {nullptr, 0}};
    clip_flat_polyline(
        renderer, rendition, count, points, band_clip::flat, draw_dci_polyline_mapped_masked,
        [&](crossing const& c) {
            clip_2di_polyline_segment_mapped_masked(renderer, rendition, c.points, c.codes, cursor, index, steps);
        },
        draw_dci_dot_mapped);
}

// ---- colorized entries

void draw_2di_colorized_polyline_direct(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors, bool single) {
    colorized_entry<rgb_line_cursor, masked_rgb_line_cursor>(
        renderer, rendition, count, points, colors, single, no_depth_twin{},
        [&] { draw_dci_colorized_polyline_direct(renderer, rendition, count, points, colors, single); },
        draw_dci_colorized_polyline_direct, colour_pointer_load<false>{}, clip_2di_colorized_polyline_segment_direct,
        clip_2di_colorized_polyline_segment_direct_masked, draw_dci_dot_direct);
}

void draw_2di_colorized_polyline_mapped(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors, bool single) {
    colorized_entry<cube_line_cursor, cube_line_cursor>(
        renderer, rendition, count, points, colors, single, no_depth_twin{},
        [&] { draw_dci_colorized_polyline_mapped(renderer, rendition, count, points, colors, single); },
        draw_dci_colorized_polyline_mapped, cube_colour_load<false>{software_renderer(renderer)->color_cube},
        clip_2di_colorized_polyline_segment_mapped, clip_2di_colorized_polyline_segment_mapped_masked,
        draw_dci_dot_mapped);
}

void draw_2di_colorized_polyline_direct_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors, bool single) {
    colorized_entry<rgb_depth_line_cursor, masked_depth_line_cursor>(
        renderer, rendition, count, points, colors, single,
        [&] { draw_2di_colorized_polyline_direct(renderer, rendition, count, points, colors, single); },
        [&] {
            call_action_slot(software_renderer(renderer)->actions.draw_dci_colorized_polyline, renderer,
                      draw_dci_colorized_polyline_direct_depth, rendition, count, points, colors, single);
        },
        draw_dci_colorized_polyline_direct_depth, colour_pointer_load<true>{},
        clip_2di_colorized_polyline_segment_direct_depth, clip_2di_colorized_polyline_segment_direct_depth_masked,
        draw_dci_dot_direct_depth);
}

void draw_2di_colorized_polyline_mapped_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors, bool single) {
    colorized_entry<cube_depth_line_cursor, cube_depth_line_cursor>(
        renderer, rendition, count, points, colors, single,
        [&] { draw_2di_colorized_polyline_mapped(renderer, rendition, count, points, colors, single); },
        [&] { draw_dci_colorized_polyline_mapped_depth(renderer, rendition, count, points, colors, single); },
        draw_dci_colorized_polyline_mapped_depth, cube_colour_load<true>{software_renderer(renderer)->color_cube},
        clip_2di_colorized_polyline_segment_mapped_depth, clip_2di_colorized_polyline_segment_mapped_depth_masked,
        draw_dci_dot_mapped_depth);
}

void draw_2di_colorized_polyline_direct_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors, bool single) {
    colorized_entry<masked_rgb_line_cursor, masked_rgb_line_cursor>(
        renderer, rendition, count, points, colors, single, no_depth_twin{},
        [&] { draw_dci_colorized_polyline_direct_masked(renderer, rendition, count, points, colors, single); },
        draw_dci_colorized_polyline_direct_masked, colour_pointer_load<false>{},
        clip_2di_colorized_polyline_segment_direct_masked, clip_2di_colorized_polyline_segment_direct_masked,
        draw_dci_dot_direct);
}

void draw_2di_colorized_polyline_direct_depth_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors, bool single) {
    colorized_entry<masked_depth_line_cursor, masked_depth_line_cursor>(
        renderer, rendition, count, points, colors, single,
        [&] { draw_2di_colorized_polyline_direct_masked(renderer, rendition, count, points, colors, single); },
        [&] {
            call_action_slot(software_renderer(renderer)->actions.draw_dci_colorized_polyline, renderer,
                      draw_dci_colorized_polyline_direct_depth, rendition, count, points, colors, single);
        },
        draw_dci_colorized_polyline_direct_depth_masked, colour_pointer_load<true>{},
        clip_2di_colorized_polyline_segment_direct_depth_masked, clip_2di_colorized_polyline_segment_direct_depth_masked,
        draw_dci_dot_direct_depth);
}

// ---- gouraud entries

void draw_2di_gouraud_polyline_direct(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors) {
    gouraud_entry<gouraud_rgb_line_cursor>(
        renderer, rendition, count, points, colors, no_depth_twin{},
        [&] { draw_dci_gouraud_polyline_direct(renderer, rendition, count, points, colors); },
        draw_dci_gouraud_polyline_direct, end_colours_load<false>{}, clip_2di_gouraud_polyline_segment_direct,
        clip_2di_gouraud_polyline_segment_direct_masked, draw_dci_dot_direct);
}

void draw_2di_gouraud_polyline_mapped(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors) {
    ZT_Color_Cube const& cube = software_renderer(renderer)->color_cube;
    gouraud_entry<gouraud_cube_line_cursor>(
        renderer, rendition, count, points, colors, no_depth_twin{},
        [&] { draw_dci_gouraud_polyline_mapped(renderer, rendition, count, points, colors); },
        draw_dci_gouraud_polyline_mapped,
        [&](gouraud_cube_line_cursor& cursor, crossing const& c) {
            init_gouraud_cube_segment(cursor, cube, c.points, c.colors);
        },
        clip_2di_gouraud_polyline_segment_mapped, clip_2di_gouraud_polyline_segment_mapped_masked, draw_dci_dot_mapped);
}

void draw_2di_gouraud_polyline_direct_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors) {
    gouraud_entry<gouraud_rgb_depth_line_cursor>(
        renderer, rendition, count, points, colors,
        [&] { draw_2di_gouraud_polyline_direct(renderer, rendition, count, points, colors); },
        [&] {
            call_action_slot(software_renderer(renderer)->actions.draw_dci_gouraud_polyline, renderer,
                      draw_dci_gouraud_polyline_direct_depth, rendition, count, points, colors);
        },
        draw_dci_gouraud_polyline_direct_depth, end_colours_load<true>{},
        clip_2di_gouraud_polyline_segment_direct_depth, clip_2di_gouraud_polyline_segment_direct_depth_masked,
        draw_dci_dot_direct_depth);
}

void draw_2di_gouraud_polyline_mapped_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors) {
    ZT_Color_Cube const& cube = software_renderer(renderer)->color_cube;
    gouraud_entry<gouraud_cube_depth_line_cursor>(
        renderer, rendition, count, points, colors,
        [&] { draw_2di_gouraud_polyline_mapped(renderer, rendition, count, points, colors); },
        [&] { draw_dci_gouraud_polyline_mapped_depth(renderer, rendition, count, points, colors); },
        draw_dci_gouraud_polyline_mapped_depth,
        [&](gouraud_cube_depth_line_cursor& cursor, crossing const& c) {
            init_gouraud_cube_depth_segment(cursor, cube, c.points, c.colors);
        },
        clip_2di_gouraud_polyline_segment_mapped_depth, clip_2di_gouraud_polyline_segment_mapped_depth_masked,
        draw_dci_dot_mapped_depth);
}
