// Masked clipped segments: the pixels of the unmasked families, each stored only where its bit
// in the clip mask of the mask cache's head entry is clear (with depth: the depth test first,
// then the mask bit; a masked-out pixel keeps colour and depth). The mapped flat family stores
// the line colour index, through the merge rule in drawing mode 20 as its unmasked twin does.
// These are the masked entries' families; the masked twins of the other families stand beside them (clipped_colorized.cpp,
// clipped_gouraud.cpp, clipped_depth.cpp).
#include "polylines/clipped_segments.h"
#include "polylines/clipped_walk.h"

using namespace clipped;

namespace {
using colorized_masked = segment_pipeline<word_shade, depth_off, mask_on>;
using colorized_depth_masked = segment_pipeline<word_shade, depth_on, mask_on>;
using flat_mapped_masked = segment_pipeline<index_shade, depth_off, mask_on>;
using flat_direct_masked = segment_pipeline<word_shade, depth_off, mask_on>;

colorized_masked pipeline(ZT_Software_Renderer const& r, masked_rgb_line_cursor const& c) {
    return colorized_masked(r, word_shade{c.color->word()});
}
colorized_depth_masked pipeline(ZT_Software_Renderer const& r, masked_depth_line_cursor const& c) {
    return colorized_depth_masked(r, word_shade{c.color->word()}, 0, 0, c.z0, c.z1);
}
auto const make = [](ZT_Software_Renderer const& r, auto const& cursor) { return pipeline(r, cursor); };

using merged_mapped_masked = segment_pipeline<merged_line_shade, depth_off, mask_on>;

// body(pipeline) with the mapped flat pipeline of the rendition's drawing mode: the merge rule
// in mode 20, the index as it is otherwise.
template <class Body>
void with_mapped_pipeline(ZT_Software_Renderer const& r, ZT_Rendition const& rendition, uint8_t index,
                          masked_row_step const& steps, Body body) {
    if (rendition->drawing_mode->drawing_mode == ZT_DRAWING_MODE_MERGE)
        body(merged_mapped_masked(r, merged_line_shade{&r, &rendition, index}, steps.pixel_delta, 0, 0, 0, steps.mask_delta));
    else
        body(flat_mapped_masked(r, index_shade{index}, steps.pixel_delta, 0, 0, 0, steps.mask_delta));
}
flat_direct_masked direct_pipeline(ZT_Software_Renderer const& r, uint32_t color, masked_row_step const& steps) {
    return flat_direct_masked(r, word_shade{color}, steps.pixel_delta, 0, 0, 0, steps.mask_delta);
}
}  // namespace

void clip_2di_colorized_polyline_segment_direct_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* points, clip_codes codes, segment_record<masked_rgb_line_cursor>& record) {
    setup_segment_record(renderer, rendition, points, codes, record, make, draw_2di_colorized_polyline_segment_direct_masked);
}
void draw_2di_colorized_polyline_segment_direct_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* points, clip_codes codes, int32_t first_row, int32_t last_row, int32_t include_last, segment_record<masked_rgb_line_cursor>& record) {
    walk_segment_record(renderer, rendition, points, codes, first_row, last_row, include_last, record, make);
}
void clip_2di_colorized_polyline_segment_direct_depth_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* points, clip_codes codes, segment_record<masked_depth_line_cursor>& record) {
    setup_segment_record(renderer, rendition, points, codes, record, make, draw_2di_colorized_polyline_segment_direct_depth_masked);
}
void draw_2di_colorized_polyline_segment_direct_depth_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* points, clip_codes codes, int32_t first_row, int32_t last_row, int32_t include_last, segment_record<masked_depth_line_cursor>& record) {
    walk_segment_record(renderer, rendition, points, codes, first_row, last_row, include_last, record, make);
}

// The flat masked families walk with a position of their own; the caller's cursor is left as
// it was.
void clip_2di_polyline_segment_mapped_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* points, clip_codes codes, masked_cursor_8& cursor, uint8_t color_index, masked_row_step steps) {
    ZT_Software_Renderer& r = *software_renderer(renderer);
    with_mapped_pipeline(r, rendition, color_index, steps, [&](auto pipeline) {
        setup_segment(r, rendition, pipeline, points, codes, [&](int32_t first, int32_t last, segment_stepper& s, int32_t flag) {
            draw_2di_polyline_segment_mapped_masked(renderer, rendition, points, codes, first, last, s, flag, cursor, color_index, steps);
        });
    });
}

void draw_2di_polyline_segment_mapped_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* points, clip_codes codes, int32_t first_row, int32_t last_row, segment_stepper& s, int32_t include_last, masked_cursor_8&, uint8_t const& color_index, masked_row_step const& steps) {
    ZT_Software_Renderer& r = *software_renderer(renderer);
    with_mapped_pipeline(r, rendition, color_index, steps, [&](auto pipeline) {
        walk_segment(r, rendition, pipeline, points, codes, first_row, last_row, s, include_last);
    });
}

void clip_2di_polyline_segment_direct_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* points, clip_codes codes, masked_cursor_32& cursor, uint32_t color, masked_row_step steps) {
    ZT_Software_Renderer& r = *software_renderer(renderer);
    setup_segment(r, rendition, direct_pipeline(r, color, steps), points, codes, [&](int32_t first, int32_t last, segment_stepper& s, int32_t flag) {
        draw_2di_polyline_segment_direct_masked(renderer, rendition, points, codes, first, last, s, flag, cursor, color, steps);
    });
}

void draw_2di_polyline_segment_direct_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* points, clip_codes codes, int32_t first_row, int32_t last_row, segment_stepper& s, int32_t include_last, masked_cursor_32&, uint32_t const& color, masked_row_step const& steps) {
    ZT_Software_Renderer& r = *software_renderer(renderer);
    walk_segment(r, rendition, direct_pipeline(r, color, steps), points, codes, first_row, last_row, s, include_last);
}
