// The float-point polytriangle entries' shared steps: rounding a strip's points into a scratch
// array for an integer-point routine, the DC entry in front of a DCI routine and the 2D entry in
// front of a 2DI routine.
#pragma once
#include <type_traits>

#include "raster/software_renderer.h"
#include "raster/face_pattern.h"
#include "raster/handles.h"
#include "raster/point_rounding.h"

// Rounds count points into a scratch array (64 in this frame, more from the heap) and calls
// the DCI routine with it and the other arguments unchanged; a heap array that cannot be had
// draws nothing.
template <auto Dci, class... Rest>
void draw_rounded(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_Point const* points,
                  rounded_coordinates which, Rest... rest) {
    point_scratch scratch(count);
    if (!scratch.ok()) return;
    round_points(points, count, scratch.data(), which);
    Dci(renderer, rendition, count, scratch.data(), rest...);
}

// A DC entry: the host routine for an undrawable pattern; nothing for fewer than three points;
// with the hidden-surface flag clear the float points go to the DC no-depth twin, which converts
// them itself (Twin nullptr: no such test); else the coordinates Which are rounded for the DCI
// routine (entries without depth round x and y only and leave the integer z 0, as nothing on
// their way reads it).
template <auto Host, auto Twin, auto Dci, rounded_coordinates Which, class... Rest>
void dc_entry(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_Point const* points,
              Rest... rest) {
    if (drawn_by_host<Host>(renderer, rendition, count, points, rest...)) return;
    if (count < 3) return;
    if constexpr (!std::is_null_pointer_v<decltype(Twin)>) {
        if (!rendition->clip->hidden_surface) {
            Twin(renderer, rendition, count, points, rest...);
            return;
        }
    }
    draw_rounded<Dci>(renderer, rendition, count, points, Which, rest...);
}

// A 2D entry: the host routine for an undrawable pattern; nothing without a colour buffer or
// for fewer than two points (two reach the 2DI routine, which draws nothing); with depth and
// the hidden-surface flag clear the float points go to the 2D no-depth twin (Twin nullptr:
// no such test); else x, y and z are rounded for the 2DI routine.
template <auto Host, auto Twin, auto TwoDI, class... Rest>
void twod_entry(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_Point const* points,
                Rest... rest) {
    if (drawn_by_host<Host>(renderer, rendition, count, points, rest...)) return;
    if (!software_renderer(renderer)->color_buffer_ready || count < 2) return;
    if constexpr (!std::is_null_pointer_v<decltype(Twin)>) {
        if (!rendition->clip->hidden_surface) {
            Twin(renderer, rendition, count, points, rest...);
            return;
        }
    }
    draw_rounded<TwoDI>(renderer, rendition, count, points, rounded_coordinates::xyz, rest...);
}

