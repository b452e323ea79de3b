// Colorized strips of the direct colour system without depth: one colour word per triangle
// (or one for the whole strip), through the face pattern.
#include "triangles_direct/direct_kernels.h"

void draw_dci_colorized_polytriangle_direct(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count,
                                            ZT_DCI_Point const* points, ZT_RGB32 const* colors, bool single) {
    if (drawn_by_host<ZD_Standard_Draw_DCI_Colorized_Polytriangle>(renderer, rendition, count, points, colors, single))
        return;
    ZT_Software_Renderer& r = *software_renderer(renderer);
    if (count < 3 || !r.color_buffer_ready) return;
    auto masked = [&] {
        draw_dci_colorized_polytriangle_direct_masked(renderer, rendition, count, points, colors, single);
    };
    if (drawn_through_mask(r, rendition, masked)) return;

    direct_strip_call call = prepare_direct_strip(r, rendition, false);
    with_face_fill(call.fill, call.target.pattern, [&]<class Pattern>() {
        using K = direct_strip<no_depth, direct_word, Pattern, solid_short_spans<Pattern>>;
        fill_colorized_strip<K>(call.target, count, points, colors, single, direct_word_of);
    });
}
