// Dot actions: one pixel at an integer device point, in the colour given or the rendition's.
// The point action installs them, and polylines draw their final vertex with them.
#pragma once
#include <zorvav/zorvav.h>

void draw_dci_dot_direct(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* point, ZT_RGB32 const* color);
void draw_dci_dot_mapped(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* point, ZT_RGB32 const* color);
void draw_dci_dot_direct_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* point, ZT_RGB32 const* color);
void draw_dci_dot_mapped_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* point, ZT_RGB32 const* color);
