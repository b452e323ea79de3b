// Colorized and flat strips of the mapped colour system without depth: one dithered colour
// per triangle (or one for the whole strip), and the face colour index, through the merge rule
// of drawing mode 20 on solid faces.
#include "triangles_mapped/mapped_kernels.h"

void draw_dci_colorized_polytriangle_mapped(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count,
                                            ZT_DCI_Point const* points, ZT_RGB32 const* colors, bool single) {
    if (drawn_by_host<ZD_Standard_Draw_DCI_Colorized_Polytriangle>(renderer, rendition, count, points, colors, single))
        return;
    ZT_Software_Renderer& r = *software_renderer(renderer);
    if (!mapped_strip_may_draw(r, count, false, mapped_addressing::row_table)) return;
    auto masked = [&] {
        draw_dci_colorized_polytriangle_mapped_masked(renderer, rendition, count, points, colors, single);
    };
    if (drawn_through_mask(r, rendition, masked)) return;
    fill_mapped_colorized_strip<mapped_addressing::row_table, no_depth>(r, rendition, count, points, colors, single);
}

void draw_dci_polytriangle_mapped(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count,
                                  ZT_DCI_Point const* points) {
    if (drawn_by_host<ZD_Standard_Draw_DCI_Polytriangle>(renderer, rendition, count, points)) return;
    ZT_Software_Renderer& r = *software_renderer(renderer);
    if (!mapped_strip_may_draw(r, count, false, mapped_addressing::row_table)) return;
    auto masked = [&] { draw_dci_polytriangle_mapped_masked(renderer, rendition, count, points); };
    if (drawn_through_mask(r, rendition, masked)) return;
    fill_mapped_flat_strip<mapped_addressing::row_table, no_depth>(r, rendition, count, points);
}
