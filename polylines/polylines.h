// Polyline actions of both colour systems.
#pragma once
#include <zorvav/zorvav.h>

// Declares the polyline actions in two layers: the 2DI entries take points anywhere in device
// coordinates, and the DCI actions receive runs of points that already lie inside the clip
// rectangle. A 2DI entry clips, passes inside runs to the DCI action of its case and draws
// segments that cross the rectangle separately. The direct forms write a colour word and the
// mapped forms a colour index, and the depth forms also carry z. The masked forms draw through the
// clip mask at the head of the renderer's mask cache, so the mask lookup has to come before them.
void draw_2di_polyline_direct(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points);
void draw_2di_polyline_mapped(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points);
// With the hidden-surface flag off this becomes draw_2di_polyline_direct; with the flag on but no
// depth buffer ready, nothing is drawn. When the region has a mask, the work goes to the colorized
// masked depth entry, with the line colour as its single colour.
void draw_2di_polyline_direct_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points);
// There is no masked entry to hand over to here: one mask lookup before clipping chooses the
// masked or plain routine for crossing segments, and a mask that cannot be made ends the call with
// nothing drawn.
void draw_2di_polyline_mapped_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points);
void draw_dci_polyline_direct(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points);
void draw_dci_polyline_mapped(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points);
void draw_dci_polyline_direct_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points);
void draw_dci_polyline_mapped_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points);
// With single true, colors[0] serves the whole polyline. Otherwise the segment from points[p]
// takes colors[p], so count - 1 colours are needed: with 4 points, segments 0 to 2 use colors[0]
// to colors[2], and a separate final dot at points[3] reuses colors[2].
void draw_2di_colorized_polyline_direct(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors, bool single);
void draw_2di_colorized_polyline_mapped(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors, bool single);
void draw_2di_colorized_polyline_direct_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors, bool single);
void draw_2di_colorized_polyline_mapped_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors, bool single);
// For a run that starts at point p, the 2DI entry passes points + p together with colors + p, or
// the unmoved colors when single is true, so colours are counted from the run's own first point.
void draw_dci_colorized_polyline_direct(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors, bool single);
void draw_dci_colorized_polyline_mapped(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors, bool single);
void draw_dci_colorized_polyline_direct_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors, bool single);
void draw_dci_colorized_polyline_mapped_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors, bool single);
// Takes one colour per point, so count colours are read, one more than the colorized form needs. A
// crossing segment has its end colours cut along with its points, and a separate final dot uses
// colors[count - 1].
void draw_2di_gouraud_polyline_direct(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors);
void draw_2di_gouraud_polyline_mapped(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors);
void draw_2di_gouraud_polyline_direct_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors);
void draw_2di_gouraud_polyline_mapped_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors);
// Also called with just two points and two colours local to the caller, when a cut segment ends up
// wholly inside the rectangle.
void draw_dci_gouraud_polyline_direct(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors);
void draw_dci_gouraud_polyline_mapped(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors);
void draw_dci_gouraud_polyline_direct_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors);
void draw_dci_gouraud_polyline_mapped_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors);

// ---- DCI polylines: masked twins and the named helpers of the DCI walkers

class ZT_Software_Renderer;

// Through the clip mask of the mask cache's head entry, looked up by the caller just before.
void draw_dci_polyline_mapped_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points);
// Also serves the flat direct masked entry, which passes the address of the rendition's line
// colour with single true.
void draw_dci_colorized_polyline_direct_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors, bool single);
void draw_dci_colorized_polyline_mapped_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors, bool single);
void draw_dci_gouraud_polyline_direct_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors);
void draw_dci_gouraud_polyline_mapped_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors);
void draw_dci_polyline_direct_depth_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points);
void draw_dci_polyline_mapped_depth_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points);
void draw_dci_colorized_polyline_direct_depth_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors, bool single);
void draw_dci_colorized_polyline_mapped_depth_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors, bool single);
void draw_dci_gouraud_polyline_direct_depth_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors);
void draw_dci_gouraud_polyline_mapped_depth_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors);

// The line colour index of the rendition's colour record.
uint8_t rendition_line_index(ZT_Rendition const& rendition);
// Merged stores of the line colour index (the merge rule of drawing mode 20): p[0], p[1], ...,
// p[n - 1] forward (n >= 0), p[0], p[-1], ..., p[n + 1] backward (n <= 0); a count of the
// other sign writes nothing.
void write_merged_run_forward(uint8_t* pixel, int32_t n, ZT_Rendition const& rendition, ZT_Software_Renderer const& renderer);
// The count is negative here: n = -3 covers p[0], p[-1] and p[-2].
void write_merged_run_backward(uint8_t* pixel, int32_t n, ZT_Rendition const& rendition, ZT_Software_Renderer const& renderer);

// ---- 2DI polylines: the masked entries that the flat 2DI entries reach when the rendition's
// complex clip region has a mask (never installed; the caller has made the mask the cache's head)

void draw_2di_polyline_direct_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points);
// Makes no fall-back tests of its own and reads the mask cache's head at once to get the mask's
// row step, so the caller must have checked the count, the colour buffer and the mask.
void draw_2di_polyline_mapped_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points);
// Unlike the flat masked entries, this repeats the fall-back tests and the mask lookup itself.
// Crossing segments use the masked routine whichever way that lookup answers.
void draw_2di_colorized_polyline_direct_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors, bool single);
// Turns into draw_2di_colorized_polyline_direct_masked when the hidden-surface flag is off. A
// polyline wholly inside goes through the renderer's colorized DCI action slot, while partial runs
// call the masked DCI action directly.
void draw_2di_colorized_polyline_direct_depth_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors, bool single);
