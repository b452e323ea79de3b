// The host's standard drawing routines, its clip helpers, and the journal in which the stand-in
// records each call of a standard routine or default action (they draw nothing).
#pragma once
#include <zorvav/renderer_data.h>

#include <string>
#include <vector>

// Declarations, one per standard routine (the signature of its action slot).
ZORVAV_API void ZD_Standard_Draw_2D_Polytriangle(ZT_Renderer_Data*, ZT_Rendition const&, int32_t, ZT_Point const*);
ZORVAV_API void ZD_Standard_Draw_DC_Polytriangle(ZT_Renderer_Data*, ZT_Rendition const&, int32_t, ZT_Point const*);
ZORVAV_API void ZD_Standard_Draw_2DI_Polytriangle(ZT_Renderer_Data*, ZT_Rendition const&, int32_t, ZT_DCI_Point const*);
ZORVAV_API void ZD_Standard_Draw_DCI_Polytriangle(ZT_Renderer_Data*, ZT_Rendition const&, int32_t, ZT_DCI_Point const*);
ZORVAV_API void ZD_Standard_Draw_2D_Colorized_Polytriangle(ZT_Renderer_Data*, ZT_Rendition const&, int32_t, ZT_Point const*, ZT_RGB32 const*, bool);
ZORVAV_API void ZD_Standard_Draw_DC_Colorized_Polytriangle(ZT_Renderer_Data*, ZT_Rendition const&, int32_t, ZT_Point const*, ZT_RGB32 const*, bool);
ZORVAV_API void ZD_Standard_Draw_2DI_Colorized_Polytriangle(ZT_Renderer_Data*, ZT_Rendition const&, int32_t, ZT_DCI_Point const*, ZT_RGB32 const*, bool);
ZORVAV_API void ZD_Standard_Draw_DCI_Colorized_Polytriangle(ZT_Renderer_Data*, ZT_Rendition const&, int32_t, ZT_DCI_Point const*, ZT_RGB32 const*, bool);
ZORVAV_API void ZD_Standard_Draw_2D_Gouraud_Polytriangle(ZT_Renderer_Data*, ZT_Rendition const&, int32_t, ZT_Point const*, ZT_RGB32 const*);
ZORVAV_API void ZD_Standard_Draw_DC_Gouraud_Polytriangle(ZT_Renderer_Data*, ZT_Rendition const&, int32_t, ZT_Point const*, ZT_RGB32 const*);
ZORVAV_API void ZD_Standard_Draw_2DI_Gouraud_Polytriangle(ZT_Renderer_Data*, ZT_Rendition const&, int32_t, ZT_DCI_Point const*, ZT_RGB32 const*);
ZORVAV_API void ZD_Standard_Draw_DCI_Gouraud_Polytriangle(ZT_Renderer_Data*, ZT_Rendition const&, int32_t, ZT_DCI_Point const*, ZT_RGB32 const*);
ZORVAV_API void ZD_Standard_Draw_2D_Textured_Polytriangle(ZT_Renderer_Data*, ZT_Rendition const&, int32_t, ZT_Point const*, ZT_RGB32 const*, ZT_Parameter const*, float const*, ZT_Vector const*);
ZORVAV_API void ZD_Standard_Draw_DC_Textured_Polytriangle(ZT_Renderer_Data*, ZT_Rendition const&, int32_t, ZT_Point const*, ZT_RGB32 const*, ZT_Parameter const*, float const*, ZT_Vector const*);
ZORVAV_API void ZD_Standard_Draw_2DI_Textured_Polytriangle(ZT_Renderer_Data*, ZT_Rendition const&, int32_t, ZT_DCI_Point const*, ZT_RGB32 const*, ZT_Parameter const*, float const*, ZT_Vector const*);
ZORVAV_API void ZD_Standard_Draw_DCI_Textured_Polytriangle(ZT_Renderer_Data*, ZT_Rendition const&, int32_t, ZT_DCI_Point const*, ZT_RGB32 const*, ZT_Parameter const*, float const*, ZT_Vector const*);
ZORVAV_API void ZD_Standard_Draw_2DI_Polyline(ZT_Renderer_Data*, ZT_Rendition const&, int32_t, ZT_DCI_Point const*);
ZORVAV_API void ZD_Standard_Draw_DCI_Polyline(ZT_Renderer_Data*, ZT_Rendition const&, int32_t, ZT_DCI_Point const*);
ZORVAV_API void ZD_Standard_Draw_2DI_Colorized_Polyline(ZT_Renderer_Data*, ZT_Rendition const&, int32_t, ZT_DCI_Point const*, ZT_RGB32 const*, bool);
ZORVAV_API void ZD_Standard_Draw_DCI_Colorized_Polyline(ZT_Renderer_Data*, ZT_Rendition const&, int32_t, ZT_DCI_Point const*, ZT_RGB32 const*, bool);
ZORVAV_API void ZD_Standard_Draw_2DI_Gouraud_Polyline(ZT_Renderer_Data*, ZT_Rendition const&, int32_t, ZT_DCI_Point const*, ZT_RGB32 const*);
ZORVAV_API void ZD_Standard_Draw_DCI_Gouraud_Polyline(ZT_Renderer_Data*, ZT_Rendition const&, int32_t, ZT_DCI_Point const*, ZT_RGB32 const*);
ZORVAV_API void ZD_Standard_Draw_2D_Polygon(ZT_Renderer_Data*, ZT_Rendition const&, int32_t, ZT_Point const*, ZT_RGB32 const*);
ZORVAV_API void ZD_Standard_Draw_DC_Polygon(ZT_Renderer_Data*, ZT_Rendition const&, int32_t, ZT_Point const*, ZT_RGB32 const*);
ZORVAV_API void ZD_Standard_Draw_2DI_Polygon(ZT_Renderer_Data*, ZT_Rendition const&, int32_t, ZT_DCI_Point const*, ZT_RGB32 const*);
ZORVAV_API void ZD_Standard_Draw_DCI_Polygon(ZT_Renderer_Data*, ZT_Rendition const&, int32_t, ZT_DCI_Point const*, ZT_RGB32 const*);
ZORVAV_API void ZD_Standard_Draw_DCI_RGB32_Image(ZT_Renderer_Data*, ZT_Rendition const&, ZT_DCI_Point const*, ZT_DCI_Point const*, int32_t, ZT_RGB32 const*, int32_t, ZT_Packing);
ZORVAV_API void ZD_Standard_Draw_DCI_Index8_Image(ZT_Renderer_Data*, ZT_Rendition const&, ZT_DCI_Point const*, ZT_DCI_Point const*, int32_t, uint8_t const*);

// The stand-in's defaults for the slots that have no standard routine: journal, draw nothing.
ZORVAV_API void ZD_Default_Draw_DCI_Dot(ZT_Renderer_Data*, ZT_Rendition const&, ZT_DCI_Point const*, ZT_RGB32 const*);
ZORVAV_API void ZD_Default_Write_Depth_Rows(ZT_Renderer_Data*, ZT_Rendition const&, ZT_DCI_Point const*, ZT_DCI_Point const*, int32_t, void const*);
ZORVAV_API void ZD_Default_Read_Color_Buffer(ZT_Renderer_Data*, ZT_Rendition const&, ZT_DCI_Point const*, ZT_DCI_Point const*, int32_t const*, ZT_Image_Handle*);
ZORVAV_API void ZD_Default_Read_Depth_Buffer(ZT_Renderer_Data*, ZT_Rendition const&, ZT_DCI_Point const*, ZT_DCI_Point const*, int32_t const*, ZT_Image_Handle*);
ZORVAV_API void ZD_Default_Fill_DC_Rectangle(ZT_Renderer_Data*, ZT_Rendition const&);
ZORVAV_API void ZD_Default_Clear_Depth_Buffer(ZT_Renderer_Data*, ZT_Rendition const&);

// Fills a rectangle (device coordinates, inclusive) with the rendition's face pattern.
ZORVAV_API void ZD_Span_DC_Rectangle(ZT_Renderer_Data*, ZT_Rendition const&, int32_t left, int32_t right, int32_t bottom, int32_t top);

// Clip codes of points against an inclusive rectangle.
enum : int16_t {
    ZT_CLIP_LEFT = 1,
    ZT_CLIP_RIGHT = 2,
    ZT_CLIP_BOTTOM = 4,
    ZT_CLIP_TOP = 8,
};
// Writes one code per point (0 exactly when the point lies inside, borders included; points
// beyond the same edge share that edge's bit). Returns count when every code is 0, 0 when
// nothing is visible (count below 1, or all points beyond one edge), and -1 otherwise.
ZORVAV_API int32_t ZD_Clip(ZT_Int_Rectangle const& rectangle, int32_t count, ZT_DCI_Point const* points, int16_t* codes);

// One recorded call of a standard routine or default action.
struct ZT_Journal_Entry {
    std::string action;             // the routine's name
    ZT_Renderer_Data* renderer = nullptr;
    ZT_Net_Rendition const* rendition = nullptr;
    int32_t count = 0;
    void const* points = nullptr;   // the pointers exactly as passed
    void const* colors = nullptr;
    bool single = false;
    void const* parameters = nullptr;
    void const* floats = nullptr;
    void const* normals = nullptr;
    void const* pixels = nullptr;
    int32_t row_bytes = 0;
    std::vector<int32_t> point_words;  // copies: 3 words per point (floats by their bits)
    std::vector<uint32_t> color_words;
    ZT_Int_Rectangle rectangle{0, 0, 0, 0};  // ZD_Span_DC_Rectangle
};
ZORVAV_API std::vector<ZT_Journal_Entry> zorvav_journal();  // a copy, oldest first
ZORVAV_API void zorvav_clear_journal();

// Opens a renderer module file and builds its renderer for parent through its ZD_Renderer.
// Returns null (and says why in *error) when the file, the export or the renderer is missing.
// The module stays loaded for the life of the process.
ZORVAV_API ZT_Renderer_Data* zorvav_load_renderer(char const* path, ZT_Renderer_Data* parent, std::string* error);
// The ZD_Renderer of a module file, or null.
ZORVAV_API ZT_Renderer_Entry zorvav_module_entry(char const* path, std::string* error);
