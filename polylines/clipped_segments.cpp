// Clipped-segment setup: the drawing rectangle, the mapped gouraud loaders, and the two flat
// families without depth (direct, and mapped through the mode-20 merge rule).
#include "polylines/clipped_segments.h"

#include <algorithm>

#include "polylines/clipped_walk.h"
#include "raster/clip_segment.h"

using namespace clipped;

// ---- the drawing rectangle

ZT_Int_Rectangle polyline_clip_rectangle(ZT_Software_Renderer const& r, ZT_Rendition const& rendition) {
    ZT_Int_Rectangle const& c = rendition->clip->clip_rectangle;
    // Sums are taken in 64 bits because origin plus window size could pass the int32 range. A
    // non-empty result lies within -band..band, so the narrowing at the end loses nothing.
    int64_t const band = guard_band_limit;
    int64_t left = std::max({int64_t(c.left), int64_t(r.origin_x), -band});
    // Edges are inclusive, hence the -1: an origin of 100 and a width of 50 give a right edge of
    // 149.
    int64_t right = std::min({int64_t(c.right), int64_t(r.origin_x) + r.window_width - 1, band});
    int64_t bottom = std::max({int64_t(c.bottom), int64_t(r.origin_y), -band});
    int64_t top = std::min({int64_t(c.top), int64_t(r.origin_y) + r.window_height - 1, band});
    // One fixed empty rectangle, inverted on both axes whichever axis failed, so the span clamps
    // in the setup come out empty for rows and columns alike. Returning here also keeps unbounded
    // values out of the narrowing.
    if (left > right || bottom > top) return ZT_Int_Rectangle{1, 0, 1, 0};
    return ZT_Int_Rectangle{int32_t(left), int32_t(right), int32_t(bottom), int32_t(top)};
}

// ---- mapped gouraud loaders

namespace {
// Shared by the cursors with and without depth, which are unrelated types and match only by field
// name.
template <class Cursor>
void load_gouraud_cube(Cursor& cursor, ZT_Color_Cube const& cube, ZT_DCI_Point const* points, ZT_RGB32 const* colors) {
    // The pipeline moves this counter by one per row step, and placing the position leaves it
    // alone, so dither rows count from this value.
    cursor.row_counter = points[0].y;
    uint8_t const a[3] = {colors[0].b2, colors[0].b1, colors[0].b0};
    uint8_t const b[3] = {colors[1].b2, colors[1].b1, colors[1].b0};
    for (int k = 0; k < 3; ++k) {
        // Index k pairs bytes 2, 1, 0 with the cube's levels in the same order. A byte of 200 with
        // a highest level of 5 gives 1000; the division back to a level is left to the dithering.
        cursor.start[k] = wrap::mul(a[k], cube.highest_level[k]);
        cursor.end[k] = wrap::mul(b[k], cube.highest_level[k]);
    }
    // Two steps suffice: segment_cube replaces only multipliers 0 and 1 and the base index.
    cursor.index_step[0] = cube.multiplier[0];
    cursor.index_step[1] = cube.multiplier[1];
    cursor.base_index = cube.base_index;
}
}  // namespace

gouraud_cube_line_cursor& init_gouraud_cube_segment(gouraud_cube_line_cursor& cursor, ZT_Color_Cube const& cube,
                                                    ZT_DCI_Point const* points, ZT_RGB32 const* colors) {
    load_gouraud_cube(cursor, cube, points, colors);
    return cursor;
}

gouraud_cube_depth_line_cursor& init_gouraud_cube_depth_segment(gouraud_cube_depth_line_cursor& cursor,
                                                                ZT_Color_Cube const& cube, ZT_DCI_Point const* points,
                                                                ZT_RGB32 const* colors) {
    load_gouraud_cube(cursor, cube, points, colors);
    // Depths are stored raw; the pipeline constructor clamps them.
    cursor.z0 = points[0].z;
    cursor.z1 = points[1].z;
    return cursor;
}

// ---- flat families without depth

void write_merged_run_ending_at_cursor(uint8_t* cursor, int32_t n, int32_t color_index, ZT_Rendition const& rendition,
                                       ZT_Software_Renderer const& renderer) {
    // With n = -3 this writes cursor[-2], cursor[-1] and cursor[0]; n = 0 writes nothing. Each
    // result depends on the pixel already there, so a plain fill cannot replace the loop.
    for (int32_t i = n + 1; i <= 0; ++i) cursor[i] = merge_mapped_index(renderer, cursor[i], uint8_t(color_index), rendition);
}

namespace {
using flat_direct = segment_pipeline<word_shade, depth_off, mask_off>;
using flat_mapped = segment_pipeline<merged_index_shade, depth_off, mask_off>;

flat_direct flat_direct_pipeline(ZT_Software_Renderer const& r, uint32_t color) { return flat_direct(r, word_shade{color}); }
// The shade keeps the addresses of the renderer and the rendition, so both must outlive the
// pipeline. Pixels are single bytes, so the byte stride serves as the pixel stride; 0 falls back
// to the colour image's own.
flat_mapped flat_mapped_pipeline(ZT_Software_Renderer const& r, ZT_Rendition const& rendition, int32_t stride,
                                 int32_t index) {
    return flat_mapped(r, merged_index_shade{{&r, &rendition, uint8_t(index)}}, stride);
}
}  // namespace

void clip_2di_polyline_segment_direct(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* points, clip_codes codes, uint32_t color) {
    ZT_Software_Renderer& r = *software_renderer(renderer);
    // The callback runs before setup_segment returns, so capturing by reference holds. It is not
    // reached for points, one-row or one-column segments, or segments without a row to draw.
    setup_segment(r, rendition, flat_direct_pipeline(r, color), points, codes, [&](int32_t first, int32_t last, segment_stepper& s, int32_t flag) {
        draw_2di_polyline_segment_direct(renderer, rendition, points, codes, first, last, s, flag, color);
    });
}

// Builds its pipeline and clip rectangle anew, so it needs the same arguments the setup had. In
// y-major and diagonal kinds, rows 10 to 14 draw five pixels with include_last 1 and four with 0;
// x-major kinds end by codes[1] instead.
void draw_2di_polyline_segment_direct(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* points, clip_codes codes, int32_t first_row, int32_t last_row, segment_stepper& s, int32_t include_last, uint32_t color) {
    ZT_Software_Renderer& r = *software_renderer(renderer);
    walk_segment(r, rendition, flat_direct_pipeline(r, color), points, codes, first_row, last_row, s, include_last);
}

void clip_2di_polyline_segment_mapped(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* points, clip_codes codes, int32_t row_stride, int32_t color_index) {
    ZT_Software_Renderer& r = *software_renderer(renderer);
    setup_segment(r, rendition, flat_mapped_pipeline(r, rendition, row_stride, color_index), points, codes, [&](int32_t first, int32_t last, segment_stepper& s, int32_t flag) {
        draw_2di_polyline_segment_mapped(renderer, rendition, points, codes, first, last, s, flag, row_stride, color_index);
    });
}

// Except for diagonals, the walk advances s.x in place, so a stepper serves one walk and must be
// set up again before another.
void draw_2di_polyline_segment_mapped(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* points, clip_codes codes, int32_t first_row, int32_t last_row, segment_stepper& s, int32_t include_last, int32_t row_stride, int32_t color_index) {
    ZT_Software_Renderer& r = *software_renderer(renderer);
    walk_segment(r, rendition, flat_mapped_pipeline(r, rendition, row_stride, color_index), points, codes, first_row, last_row, s, include_last);
}
