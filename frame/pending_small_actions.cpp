// Actions whose own rasterizers are not written yet: each hands the primitive, unchanged,
// to the host's standard routine of its action (dots, which have none, draw nothing).
#include "frame/small_actions.h"

// The parameter list has no colour pointer, so to C++ this is a separate overload from the
// five-parameter triangulate_2d_polygon in polygons.cpp; a call that passes a colour resolves to
// that one.
void triangulate_2d_polygon(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_Point const* points) {
    ZD_Standard_Draw_2D_Polygon(renderer, rendition, count, points);
}

void triangulate_dc_polygon(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_Point const* points) {
    ZD_Standard_Draw_DC_Polygon(renderer, rendition, count, points);
}

// Integer points go on as ZT_DCI_Point without conversion to float, and count is not tested here,
// so a polygon of 0, 1 or 2 points reaches the host as well.
void triangulate_2di_polygon(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points) {
    ZD_Standard_Draw_2DI_Polygon(renderer, rendition, count, points);
}

void triangulate_dci_polygon(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points) {
    ZD_Standard_Draw_DCI_Polygon(renderer, rendition, count, points);
}

// The parameters are unnamed because none is read; a null point or colour pointer makes no
// difference, and a caller can still call through a pointer to this function.
void draw_dci_dot_direct(ZT_Renderer_Data*, ZT_Rendition const&, ZT_DCI_Point const*, ZT_RGB32 const*) {}

void draw_dci_dot_mapped(ZT_Renderer_Data*, ZT_Rendition const&, ZT_DCI_Point const*, ZT_RGB32 const*) {}

// No depth value is tested or written either, so a dot passed here does not hide anything drawn
// after it.
void draw_dci_dot_direct_depth(ZT_Renderer_Data*, ZT_Rendition const&, ZT_DCI_Point const*, ZT_RGB32 const*) {}

void draw_dci_dot_mapped_depth(ZT_Renderer_Data*, ZT_Rendition const&, ZT_DCI_Point const*, ZT_RGB32 const*) {}

// The pixels remain the caller's: they are neither copied nor converted here, and row_bytes and
// packing reach the host as received.
void draw_dci_rgb32_image_direct(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* start, ZT_DCI_Point const* end, int32_t row_bytes, ZT_RGB32 const* pixels, int32_t unused, ZT_Packing packing) {
    ZD_Standard_Draw_DCI_RGB32_Image(renderer, rendition, start, end, row_bytes, pixels, unused, packing);
}

// The call is the same as in the variant without blend, so any blending has to come from what the
// host finds through renderer or rendition.
void draw_dci_rgb32_image_direct_blend(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* start, ZT_DCI_Point const* end, int32_t row_bytes, ZT_RGB32 const* pixels, int32_t unused, ZT_Packing packing) {
    ZD_Standard_Draw_DCI_RGB32_Image(renderer, rendition, start, end, row_bytes, pixels, unused, packing);
}

// No depth argument exists to pass on; a depth test can come only from state the host reaches
// through renderer or rendition.
void draw_dci_rgb32_image_direct_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* start, ZT_DCI_Point const* end, int32_t row_bytes, ZT_RGB32 const* pixels, int32_t unused, ZT_Packing packing) {
    ZD_Standard_Draw_DCI_RGB32_Image(renderer, rendition, start, end, row_bytes, pixels, unused, packing);
}

void draw_dci_rgb32_image_direct_depth_blend(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* start, ZT_DCI_Point const* end, int32_t row_bytes, ZT_RGB32 const* pixels, int32_t unused, ZT_Packing packing) {
    ZD_Standard_Draw_DCI_RGB32_Image(renderer, rendition, start, end, row_bytes, pixels, unused, packing);
}

// Pixels are single-byte colour indices, so there is no packing argument as with the RGB32 images;
// turning indices into colours is left to the host.
void draw_dci_index8_image_mapped(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* start, ZT_DCI_Point const* end, int32_t row_bytes, uint8_t const* pixels) {
    ZD_Standard_Draw_DCI_Index8_Image(renderer, rendition, start, end, row_bytes, pixels);
}

void draw_dci_index8_image_mapped_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* start, ZT_DCI_Point const* end, int32_t row_bytes, uint8_t const* pixels) {
    ZD_Standard_Draw_DCI_Index8_Image(renderer, rendition, start, end, row_bytes, pixels);
}

