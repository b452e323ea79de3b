// Colorized, flat and gouraud strips of the mapped colour system through the 16-bit depth
// buffer. Vertex depth is point z plus the face record's depth offset (vertex_depth); a pixel
// passes when its depth is at most the stored one, and then stores depth and index. The flat
// strip writes the face colour index unchanged in every drawing mode.
#include "triangles_mapped/mapped_kernels.h"

namespace {

// The buffers (and row table) a mapped depth strip draws through.
bool depth_buffers_ready(ZT_Software_Renderer const& r, int32_t count) {
    return mapped_strip_may_draw(r, count, true, mapped_addressing::row_table);
}

}  // namespace

void draw_dci_colorized_polytriangle_mapped_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                  int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors,
                                                  bool single) {
    if (drawn_by_host<ZD_Standard_Draw_DCI_Colorized_Polytriangle>(renderer, rendition, count, points, colors, single))
        return;
    ZT_Software_Renderer& r = *software_renderer(renderer);
    auto twin = [&] { draw_dci_colorized_polytriangle_mapped(renderer, rendition, count, points, colors, single); };
    auto masked = [&] {
        draw_dci_colorized_polytriangle_mapped_depth_masked(renderer, rendition, count, points, colors, single);
    };
    auto ready = [&] { return depth_buffers_ready(r, count); };
    if (!depth_strip_drawn_here(r, rendition, count, ready, twin, masked)) return;
    fill_mapped_colorized_strip<mapped_addressing::row_table, depth_test_16>(r, rendition, count, points, colors,
                                                                             single);
}

void draw_dci_polytriangle_mapped_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count,
                                        ZT_DCI_Point const* points) {
    if (drawn_by_host<ZD_Standard_Draw_DCI_Polytriangle>(renderer, rendition, count, points)) return;
    ZT_Software_Renderer& r = *software_renderer(renderer);
    auto twin = [&] { draw_dci_polytriangle_mapped(renderer, rendition, count, points); };
    auto masked = [&] { draw_dci_polytriangle_mapped_depth_masked(renderer, rendition, count, points); };
    auto ready = [&] { return depth_buffers_ready(r, count); };
    if (!depth_strip_drawn_here(r, rendition, count, ready, twin, masked)) return;
    fill_mapped_flat_strip<mapped_addressing::row_table, depth_test_16>(r, rendition, count, points);
}

void draw_dci_gouraud_polytriangle_mapped_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors) {
    if (drawn_by_host<ZD_Standard_Draw_DCI_Gouraud_Polytriangle>(renderer, rendition, count, points, colors)) return;
    ZT_Software_Renderer& r = *software_renderer(renderer);
    auto twin = [&] { draw_dci_gouraud_polytriangle_mapped(renderer, rendition, count, points, colors); };
    auto masked = [&] { draw_dci_gouraud_polytriangle_mapped_depth_masked(renderer, rendition, count, points, colors); };
    auto ready = [&] { return depth_buffers_ready(r, count); };
    if (!depth_strip_drawn_here(r, rendition, count, ready, twin, masked)) return;
    auto flat = [&](int32_t i) {
        draw_dci_colorized_polytriangle_mapped_depth(renderer, rendition, 3, points + i, colors + i, true);
    };
    fill_mapped_gouraud_strip<mapped_addressing::row_table, depth_test_16>(r, rendition, count, points, colors, flat);
}
