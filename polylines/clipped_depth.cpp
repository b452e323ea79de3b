// Clipped flat segments with the depth test (cases C and D): the line colour stored unchanged
// (no blending, no dither, no merge rule) where the segment's 17.15 depth, stepped from the start
// vertex along the major axis, passes the depth test.
#include "polylines/clipped_segments.h"
#include "polylines/clipped_walk.h"

using namespace clipped;

namespace {
using flat_direct_depth = segment_pipeline<word_shade, depth_on, mask_off>;
// Mask is left open because the mapped case is used both with and without the clip mask, whereas
// the direct pipeline above is fixed to mask_off.
template <class Mask>
using flat_mapped_depth = segment_pipeline<index_shade, depth_on, Mask>;

// The z values come from the segment's own two vertices, not from its clipped ends, so points must
// hold two entries and clipping does not alter the depth slope. The two zeros fill the pixel delta
// and row counter places.
flat_direct_depth direct_depth_pipeline(ZT_Software_Renderer const& r, ZT_DCI_Point const* points, uint32_t color) {
    return flat_direct_depth(r, word_shade{color}, 0, 0, points[0].z, points[1].z);
}
// The default lets the unmasked functions call this without a template argument; the masked ones
// must write mask_on.
template <class Mask = mask_off>
flat_mapped_depth<Mask> mapped_depth_pipeline(ZT_Software_Renderer const& r, ZT_DCI_Point const* points, int32_t index) {
    // The index is cut to its low 8 bits: 261 would be stored as 5.
    return flat_mapped_depth<Mask>(r, index_shade{uint8_t(index)}, 0, 0, points[0].z, points[1].z);
}
}  // namespace

void clip_2di_polyline_segment_direct_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* points, clip_codes codes, uint32_t color) {
    ZT_Software_Renderer& r = *software_renderer(renderer);
    // The lambda adds what setup does not know, the original arguments and the colour, to the row
    // range, stepper and end flag that it supplies. It captures by reference, so it is valid only
    // during this call.
    setup_segment(r, rendition, direct_depth_pipeline(r, points, color), points, codes, [&](int32_t first, int32_t last, segment_stepper& s, int32_t flag) {
        draw_2di_polyline_segment_direct_depth(renderer, rendition, points, codes, first, last, s, flag, color);
    });
}

// Goes on from the position held in s, so the stepper must already be set up for first_row.
void draw_2di_polyline_segment_direct_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* points, clip_codes codes, int32_t first_row, int32_t last_row, segment_stepper& s, int32_t include_last, uint32_t color) {
    ZT_Software_Renderer& r = *software_renderer(renderer);
    // The pipeline is built again from the same points and colour, and so matches the one used in
    // the setup.
    walk_segment(r, rendition, direct_depth_pipeline(r, points, color), points, codes, first_row, last_row, s, include_last);
}

void clip_2di_polyline_segment_mapped_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* points, clip_codes codes, int32_t color_index) {
    ZT_Software_Renderer& r = *software_renderer(renderer);
    // The index travels on as int32_t and is narrowed only when a pipeline is built, so setup and
    // walk narrow it in the same way.
    setup_segment(r, rendition, mapped_depth_pipeline(r, points, color_index), points, codes, [&](int32_t first, int32_t last, segment_stepper& s, int32_t flag) {
        draw_2di_polyline_segment_mapped_depth(renderer, rendition, points, codes, first, last, s, flag, color_index);
    });
}

void draw_2di_polyline_segment_mapped_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* points, clip_codes codes, int32_t first_row, int32_t last_row, segment_stepper& s, int32_t include_last, int32_t color_index) {
    ZT_Software_Renderer& r = *software_renderer(renderer);
    walk_segment(r, rendition, mapped_depth_pipeline(r, points, color_index), points, codes, first_row, last_row, s, include_last);
}

// Through the clip mask of the mask cache's head entry (the caller has looked it up); the direct
// case goes through the masked colorized family with depth instead.
void clip_2di_polyline_segment_mapped_depth_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* points, clip_codes codes, int32_t color_index) {
    ZT_Software_Renderer& r = *software_renderer(renderer);
    // mask_on has to be given here and in the draw function below; leaving it out of either would
    // compile and fall back to mask_off.
    setup_segment(r, rendition, mapped_depth_pipeline<mask_on>(r, points, color_index), points, codes, [&](int32_t first, int32_t last, segment_stepper& s, int32_t flag) {
        draw_2di_polyline_segment_mapped_depth_masked(renderer, rendition, points, codes, first, last, s, flag, color_index);
    });
}

void draw_2di_polyline_segment_mapped_depth_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* points, clip_codes codes, int32_t first_row, int32_t last_row, segment_stepper& s, int32_t include_last, int32_t color_index) {
    ZT_Software_Renderer& r = *software_renderer(renderer);
    // Same walk as the unmasked twin; the template argument is the whole difference.
    walk_segment(r, rendition, mapped_depth_pipeline<mask_on>(r, points, color_index), points, codes, first_row, last_row, s, include_last);
}
