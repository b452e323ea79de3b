// The clip-mask twins of the direct DCI strips. Each draws what its unmasked twin draws except
// the pixels whose mask bit is set, through the mask left at the mask cache's head by the
// lookup that chose it. They make neither the pattern test nor the mask lookup (their callers
// have made both).
#pragma once
#include <zorvav/zorvav.h>

#include "raster/mask_cursors.h"

void draw_dci_colorized_polytriangle_direct_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                   int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors,
                                                   bool single);
void draw_dci_gouraud_polytriangle_direct_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                 int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors);
void draw_dci_colorized_polytriangle_direct_depth_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                         int32_t count, ZT_DCI_Point const* points,
                                                         ZT_RGB32 const* colors, bool single);
void draw_dci_gouraud_polytriangle_direct_depth_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                                       int32_t count, ZT_DCI_Point const* points,
                                                       ZT_RGB32 const* colors);

// The solid span of the masked colorized strips: count pixels from the cursor rightwards in
// one colour, each only where its mask bit is clear; nothing for count of 0 or less. The
// cursor is not moved.
void fill_masked_span_direct(masked_cursor_32 const& cursor, int32_t count, uint32_t color);
