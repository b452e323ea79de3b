// The renderer base class, its action slots and callbacks.
#pragma once
#include <zorvav/options.h>
#include <zorvav/rendition.h>

class ZT_Renderer_Data;
using ZT_Image_Handle = ZT_Handle<ZT_Shared_Image>;

// Action signatures. Every action takes the renderer and the rendition first.
using ZT_Polytriangle_2D_Action = void (*)(ZT_Renderer_Data*, ZT_Rendition const&, int32_t count, ZT_Point const* points);
using ZT_Polytriangle_DCI_Action = void (*)(ZT_Renderer_Data*, ZT_Rendition const&, int32_t count, ZT_DCI_Point const* points);
// Colorized: one colour per triangle (per segment for polylines); single: colors[0] serves all.
using ZT_Colorized_2D_Action = void (*)(ZT_Renderer_Data*, ZT_Rendition const&, int32_t count, ZT_Point const* points,
                                        ZT_RGB32 const* colors, bool single);
using ZT_Colorized_DCI_Action = void (*)(ZT_Renderer_Data*, ZT_Rendition const&, int32_t count, ZT_DCI_Point const* points,
                                         ZT_RGB32 const* colors, bool single);
// Gouraud: one colour per vertex.
using ZT_Gouraud_2D_Action = void (*)(ZT_Renderer_Data*, ZT_Rendition const&, int32_t count, ZT_Point const* points,
                                      ZT_RGB32 const* colors);
using ZT_Gouraud_DCI_Action = void (*)(ZT_Renderer_Data*, ZT_Rendition const&, int32_t count, ZT_DCI_Point const* points,
                                       ZT_RGB32 const* colors);
// Textured: colours (or null), texture parameters, a float array and normals (or null) per vertex.
using ZT_Textured_2D_Action = void (*)(ZT_Renderer_Data*, ZT_Rendition const&, int32_t count, ZT_Point const* points,
                                       ZT_RGB32 const* colors, ZT_Parameter const* parameters, float const* floats,
                                       ZT_Vector const* normals);
using ZT_Textured_DCI_Action = void (*)(ZT_Renderer_Data*, ZT_Rendition const&, int32_t count, ZT_DCI_Point const* points,
                                        ZT_RGB32 const* colors, ZT_Parameter const* parameters, float const* floats,
                                        ZT_Vector const* normals);
// A filled polygon of count points, in one colour or (null) the rendition's.
using ZT_Polygon_2D_Action = void (*)(ZT_Renderer_Data*, ZT_Rendition const&, int32_t count, ZT_Point const* points,
                                      ZT_RGB32 const* color);
using ZT_Polygon_DCI_Action = void (*)(ZT_Renderer_Data*, ZT_Rendition const&, int32_t count, ZT_DCI_Point const* points,
                                       ZT_RGB32 const* color);
// One pixel at a point, in the colour given or (null) the rendition's colour.
using ZT_Dot_Action = void (*)(ZT_Renderer_Data*, ZT_Rendition const&, ZT_DCI_Point const* point, ZT_RGB32 const* color);
// Rectangle of pixels from start (top left) to end (bottom right), source rows row_bytes apart.
using ZT_RGB32_Image_Action = void (*)(ZT_Renderer_Data*, ZT_Rendition const&, ZT_DCI_Point const* start,
                                       ZT_DCI_Point const* end, int32_t row_bytes, ZT_RGB32 const* pixels,
                                       int32_t unused, ZT_Packing packing);
using ZT_Index8_Image_Action = void (*)(ZT_Renderer_Data*, ZT_Rendition const&, ZT_DCI_Point const* start,
                                        ZT_DCI_Point const* end, int32_t row_bytes, uint8_t const* pixels);
using ZT_Write_Depth_Rows_Action = void (*)(ZT_Renderer_Data*, ZT_Rendition const&, ZT_DCI_Point const* start,
                                            ZT_DCI_Point const* end, int32_t row_bytes, void const* data);
using ZT_Read_Buffer_Action = void (*)(ZT_Renderer_Data*, ZT_Rendition const&, ZT_DCI_Point const* top_left,
                                       ZT_DCI_Point const* bottom_right, int32_t const* format, ZT_Image_Handle* image);
using ZT_Rendition_Action = void (*)(ZT_Renderer_Data*, ZT_Rendition const&);

template <class F>
struct ZT_Action_Slot {
    ZT_Renderer_Data* owner = nullptr;
    F function = nullptr;
    int32_t enabled = 0;
};

// The action slots, in the host's order.
struct ZT_Actions {
    ZT_Action_Slot<ZT_Polytriangle_2D_Action> draw_2d_polytriangle;
    ZT_Action_Slot<ZT_Polytriangle_2D_Action> draw_dc_polytriangle;
    ZT_Action_Slot<ZT_Polytriangle_DCI_Action> draw_2di_polytriangle;
    ZT_Action_Slot<ZT_Polytriangle_DCI_Action> draw_dci_polytriangle;
    ZT_Action_Slot<ZT_Colorized_2D_Action> draw_2d_colorized_polytriangle;
    ZT_Action_Slot<ZT_Colorized_2D_Action> draw_dc_colorized_polytriangle;
    ZT_Action_Slot<ZT_Colorized_DCI_Action> draw_2di_colorized_polytriangle;
    ZT_Action_Slot<ZT_Colorized_DCI_Action> draw_dci_colorized_polytriangle;
    ZT_Action_Slot<ZT_Gouraud_2D_Action> draw_2d_gouraud_polytriangle;
    ZT_Action_Slot<ZT_Gouraud_2D_Action> draw_dc_gouraud_polytriangle;
    ZT_Action_Slot<ZT_Gouraud_DCI_Action> draw_2di_gouraud_polytriangle;
    ZT_Action_Slot<ZT_Gouraud_DCI_Action> draw_dci_gouraud_polytriangle;
    ZT_Action_Slot<ZT_Textured_2D_Action> draw_2d_textured_polytriangle;
    ZT_Action_Slot<ZT_Textured_2D_Action> draw_dc_textured_polytriangle;
    ZT_Action_Slot<ZT_Textured_DCI_Action> draw_2di_textured_polytriangle;
    ZT_Action_Slot<ZT_Textured_DCI_Action> draw_dci_textured_polytriangle;
    ZT_Action_Slot<ZT_Polytriangle_DCI_Action> draw_2di_polyline;
    ZT_Action_Slot<ZT_Polytriangle_DCI_Action> draw_dci_polyline;
    ZT_Action_Slot<ZT_Colorized_DCI_Action> draw_2di_colorized_polyline;
    ZT_Action_Slot<ZT_Colorized_DCI_Action> draw_dci_colorized_polyline;
    ZT_Action_Slot<ZT_Gouraud_DCI_Action> draw_2di_gouraud_polyline;
    ZT_Action_Slot<ZT_Gouraud_DCI_Action> draw_dci_gouraud_polyline;
    ZT_Action_Slot<ZT_Polygon_2D_Action> draw_2d_polygon;
    ZT_Action_Slot<ZT_Polygon_2D_Action> draw_dc_polygon;
    ZT_Action_Slot<ZT_Polygon_DCI_Action> draw_2di_polygon;
    ZT_Action_Slot<ZT_Polygon_DCI_Action> draw_dci_polygon;
    ZT_Action_Slot<ZT_Dot_Action> draw_dci_dot;
    ZT_Action_Slot<ZT_RGB32_Image_Action> draw_dci_rgb32_image;
    ZT_Action_Slot<ZT_Index8_Image_Action> draw_dci_index8_image;
    ZT_Action_Slot<ZT_Write_Depth_Rows_Action> write_depth_rows;
    ZT_Action_Slot<ZT_Read_Buffer_Action> read_color_buffer;
    ZT_Action_Slot<ZT_Read_Buffer_Action> read_depth_buffer;
    ZT_Action_Slot<ZT_Rendition_Action> fill_dc_rectangle;
    ZT_Action_Slot<ZT_Rendition_Action> clear_depth_buffer;
};

// Leaves in *image an image of width by height in *format (or leaves it empty on failure).
using ZT_Image_Callback = void (*)(void* user, int32_t width, int32_t height, int32_t* format, ZT_Image_Handle* image);
// Shows the buffer rectangle from (left, top) to (right, bottom) of *image at the screen position.
using ZT_Blit_Callback = void (*)(void* user, ZT_DCI_Point const* from, ZT_DCI_Point const* to,
                                  ZT_Image_Handle const* image, int32_t screen_x, int32_t screen_y);

// The renderer base. The host drives a renderer through these virtual operations and the
// action slots that its establish fills.
class ZORVAV_API ZT_Renderer_Data : public ZT_Object {
public:
    // A renderer derived from parent takes its callbacks, current renderer options and the
    // shared-scope options of its current table. Every action slot starts with the host's
    // default: the standard routine of that action where there is one, else a stand-in default
    // that journals the call and does nothing.
    explicit ZT_Renderer_Data(ZT_Renderer_Data* parent);
    ~ZT_Renderer_Data() override;
    ZT_Object* clone() const override;

    virtual ZT_Renderer_Options* current_options();
    virtual ZT_Renderer_Options const* current_options() const;
    virtual void optimize_current_options();
    virtual void optimize_current_renderer_options();
    virtual ZT_Option_Table* current_option_table();
    virtual int establish();
    virtual int establish_all();
    virtual void begin_picture(ZT_Document_Info* info);
    virtual void begin_picture_all(ZT_Document_Info* info);
    virtual void end_picture();
    virtual void end_picture_all();
    virtual void update(ZT_Int_Rectangle const& rectangle);
    virtual void update_all(ZT_Int_Rectangle const& rectangle);

    // Copies the shared-scope options of the own table into the current table (the host's
    // settings of renderer-scope options in the current table stay as they are).
    void update_current_options();
    // true: the host draws every action with its standard routines, whatever the slots hold.
    void set_standard_actions(bool on) { standard_actions = on; }
    // Puts the host's default into every slot (owner this).
    void install_default_actions();

    ZT_Renderer_Data* current;
    ZT_Actions actions;
    void* image_callback_user = nullptr;
    ZT_Image_Callback image_callback = nullptr;
    void* blit_callback_user = nullptr;
    ZT_Blit_Callback blit_callback = nullptr;
    ZT_Handle<ZT_Option_Table> own_option_table;
    ZT_Handle<ZT_Option_Table> current_option_table_;
    ZT_Renderer_Options own_renderer_options;
    ZT_Renderer_Options current_renderer_options;
    bool standard_actions = true;
};

// The module entry point every renderer module exports (C linkage).
extern "C" {
using ZT_Renderer_Entry = ZT_Renderer_Data* (*)(ZT_Renderer_Data* const* parent);
}
