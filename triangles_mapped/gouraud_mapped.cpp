// Gouraud strips of the mapped colour system without depth: the channel values c * S of bytes
// 2, 1 and 0 interpolated in 16.16 and dithered into cube levels per pixel; a span's values are
// shifted to 8.16 once per span. A triangle whose second and third colours both lie within 3 of
// its first is drawn by the colorized strip in the first colour.
#include "triangles_mapped/mapped_kernels.h"

void draw_dci_gouraud_polytriangle_mapped(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count,
                                          ZT_DCI_Point const* points, ZT_RGB32 const* colors) {
    if (drawn_by_host<ZD_Standard_Draw_DCI_Gouraud_Polytriangle>(renderer, rendition, count, points, colors)) return;
    ZT_Software_Renderer& r = *software_renderer(renderer);
    if (!mapped_strip_may_draw(r, count, false, mapped_addressing::row_table)) return;
    auto masked = [&] { draw_dci_gouraud_polytriangle_mapped_masked(renderer, rendition, count, points, colors); };
    if (drawn_through_mask(r, rendition, masked)) return;
    auto flat = [&](int32_t i) {
        draw_dci_colorized_polytriangle_mapped(renderer, rendition, 3, points + i, colors + i, true);
    };
    fill_mapped_gouraud_strip<mapped_addressing::row_table, no_depth>(r, rendition, count, points, colors, flat);
}
