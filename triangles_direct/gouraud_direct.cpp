// Gouraud strips of the direct colour system without depth: bytes 2, 1 and 0 interpolated
// in 16.16 from one colour per vertex, byte 3 written as 255. A triangle whose second and
// third colours both lie within 3 of its first is drawn flat in the first colour.
#include "triangles_direct/direct_kernels.h"

void draw_dci_gouraud_polytriangle_direct(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count,
                                          ZT_DCI_Point const* points, ZT_RGB32 const* colors) {
    if (drawn_by_host<ZD_Standard_Draw_DCI_Gouraud_Polytriangle>(renderer, rendition, count, points, colors)) return;
    ZT_Software_Renderer& r = *software_renderer(renderer);
    if (count < 3 || !r.color_buffer_ready) return;
    auto masked = [&] { draw_dci_gouraud_polytriangle_direct_masked(renderer, rendition, count, points, colors); };
    if (drawn_through_mask(r, rendition, masked)) return;

    auto flat = [&](int32_t i) {
        draw_dci_colorized_polytriangle_direct(renderer, rendition, 3, points + i, colors + i, true);
    };
    direct_strip_call call = prepare_direct_strip(r, rendition, false);
    with_face_fill(call.fill, call.target.pattern, [&]<class Pattern>() {
        using K = direct_strip<no_depth, gouraud_direct_lanes, Pattern, solid_short_spans<Pattern>>;
        fill_gouraud_strip<K, near_flat_rule::against_first>(call.target, count, points, colors, flat);
    });
}
