// Mapped-colour polytriangle actions (8-bit colour buffer).
#pragma once
#include <zorvav/zorvav.h>

// Declares free functions that draw triangle strips, laid out so that the forms within a family
// share one signature, with or without depth, blending or a mask. A caller can therefore choose
// among them through one function-pointer type, and one form can hand its arguments on to another
// unchanged. The 2D and DC forms take ZT_Point while the 2DI and DCI forms take ZT_DCI_Point, so
// crossing between those groups needs the points converted first. The arrays carry no length of
// their own: count is the number of points, not of triangles.
void draw_2d_polytriangle_mapped(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_Point const* points);
void draw_2d_polytriangle_mapped_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_Point const* points);
void draw_dc_polytriangle_mapped(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_Point const* points);
void draw_dc_polytriangle_mapped_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_Point const* points);
void draw_2di_polytriangle_mapped(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points);
void draw_2di_polytriangle_mapped_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points);
void draw_dci_polytriangle_mapped(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points);
void draw_dci_polytriangle_mapped_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points);
// The trailing bool sets this signature apart from the gouraud one, so the two families need
// different function-pointer types although both take points and colours. It has no default value,
// so each call must state it.
void draw_2d_colorized_polytriangle_mapped(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_Point const* points, ZT_RGB32 const* colors, bool single);
void draw_2d_colorized_polytriangle_mapped_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_Point const* points, ZT_RGB32 const* colors, bool single);
void draw_dc_colorized_polytriangle_mapped(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_Point const* points, ZT_RGB32 const* colors, bool single);
void draw_dc_colorized_polytriangle_mapped_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_Point const* points, ZT_RGB32 const* colors, bool single);
void draw_2di_colorized_polytriangle_mapped(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors, bool single);
void draw_2di_colorized_polytriangle_mapped_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors, bool single);
void draw_dci_colorized_polytriangle_mapped(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors, bool single);
void draw_dci_colorized_polytriangle_mapped_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors, bool single);
void draw_2d_gouraud_polytriangle_mapped(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_Point const* points, ZT_RGB32 const* colors);
void draw_2d_gouraud_polytriangle_mapped_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_Point const* points, ZT_RGB32 const* colors);
void draw_dc_gouraud_polytriangle_mapped(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_Point const* points, ZT_RGB32 const* colors);
void draw_dc_gouraud_polytriangle_mapped_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_Point const* points, ZT_RGB32 const* colors);
void draw_2di_gouraud_polytriangle_mapped(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors);
void draw_2di_gouraud_polytriangle_mapped_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors);
void draw_dci_gouraud_polytriangle_mapped(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors);
void draw_dci_gouraud_polytriangle_mapped_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors);
// The textured strip rasterizer reads parameters, and colours when it modulates, at the same index
// as the points, so each must hold count entries. Triangles overlap: 5 points give the 3 triangles
// (0,1,2), (1,2,3) and (2,3,4), and fewer than 3 points draw nothing. Null colours are accepted by
// an unmodulated shade, but a modulated one then draws nothing.
void draw_2d_textured_polytriangle_mapped_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_Point const* points, ZT_RGB32 const* colors, ZT_Parameter const* parameters, float const* floats, ZT_Vector const* normals);
// Blending and modulation are independent choices, which gives four textured shades, each with its
// own instance of the partial-triangle rasterizer. A new shade needs its own explicit
// instantiation as well if it is declared extern like these four.
void draw_2d_textured_polytriangle_mapped_depth_blend(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_Point const* points, ZT_RGB32 const* colors, ZT_Parameter const* parameters, float const* floats, ZT_Vector const* normals);
// The lit DC strip shows how the two point types meet: it rounds x, y and z of all the points into
// scratch storage, then calls the lit DCI strip with the other arrays untouched, so indices still
// match. If the scratch storage cannot be had, nothing is drawn.
void draw_dc_textured_polytriangle_mapped_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_Point const* points, ZT_RGB32 const* colors, ZT_Parameter const* parameters, float const* floats, ZT_Vector const* normals);
void draw_dc_textured_polytriangle_mapped_depth_blend(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_Point const* points, ZT_RGB32 const* colors, ZT_Parameter const* parameters, float const* floats, ZT_Vector const* normals);
// The textured 2DI front end tests the colour buffer and count before the hidden-surface flag.
// With the flag clear it passes the strip to the host's 2DI routine with null for the last two
// arguments, so neither floats nor normals get through on that path.
void draw_2di_textured_polytriangle_mapped_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors, ZT_Parameter const* parameters, float const* floats, ZT_Vector const* normals);
void draw_2di_textured_polytriangle_mapped_depth_blend(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors, ZT_Parameter const* parameters, float const* floats, ZT_Vector const* normals);
// The textured DCI rasterizer fills with no clip rectangle, so its points must already lie inside
// the buffers; only the partial-triangle rasterizer clamps rows and spans. When lit, normals are
// read per point and a null array draws nothing, while colours count only if the texture's
// modulate flag is set.
void draw_dci_textured_polytriangle_mapped_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors, ZT_Parameter const* parameters, float const* floats, ZT_Vector const* normals);
void draw_dci_textured_polytriangle_mapped_depth_blend(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors, ZT_Parameter const* parameters, float const* floats, ZT_Vector const* normals);

// The clip-mask twins of the mapped DCI strips. Each draws what its unmasked twin draws except
// the pixels whose mask bit is set, through the mask left at the mask cache's head by the
// lookup that chose it. They make neither the
// pattern test nor the mask lookup; the depth twins test only the hidden-surface flag, which
// sends the strip to the masked twin without depth.
void draw_dci_polytriangle_mapped_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points);
// The mask is not an argument, so call this straight after the lookup that selected it: another
// lookup in between could leave a different mask at the head of the cache, and the strip would be
// drawn through that one.
void draw_dci_colorized_polytriangle_mapped_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors, bool single);
void draw_dci_gouraud_polytriangle_mapped_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors);
// The mask still applies when the hidden-surface flag is clear, because the strip goes to the
// masked form without depth and not to the unmasked one. The matching parameter lists let it pass
// on as it came.
void draw_dci_polytriangle_mapped_depth_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points);
void draw_dci_colorized_polytriangle_mapped_depth_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors, bool single);
void draw_dci_gouraud_polytriangle_mapped_depth_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors);

// The clip-mask twins of the mapped 2DI strips, reached from the mask test of their 2DI entry
// (they make neither the pattern test nor the mask lookup): the 2DI walk, with the whole strip
// and the inside runs drawn by the masked DCI strips and crossing triangles by the masked
// partial-triangle rasterizers. The depth twins test the hidden-surface flag again, which
// sends the strip to the masked twin without depth.
void draw_2di_polytriangle_mapped_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points);
// Inside runs and crossing triangles must use the same mask, since both are pieces of one strip;
// drawing either through an unmasked rasterizer would let pixels through along the clip edge. A
// change to the masked DCI strips therefore shows up here too.
void draw_2di_colorized_polytriangle_mapped_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors, bool single);
void draw_2di_gouraud_polytriangle_mapped_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors);
// The hidden-surface test comes before the walk is chosen, so a whole strip is drawn either with
// depth or without it, never partly each way.
void draw_2di_polytriangle_mapped_depth_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points);
void draw_2di_colorized_polytriangle_mapped_depth_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors, bool single);
void draw_2di_gouraud_polytriangle_mapped_depth_masked(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, ZT_DCI_Point const* points, ZT_RGB32 const* colors);
