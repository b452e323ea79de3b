/*
 * Holds the state a renderer starts from: callbacks, options and a table of drawing actions.
 * Construction copies the parent's settings, then fills the action slots with the library's
 * functions, each owned by the new renderer. Readers of the current options go through the current
 * pointer, which starts at the object itself, so redirecting it changes what they see. The
 * picture, update and establish hooks do nothing by default.
 */
#include <zorvav/zorvav.h>

// The parent is read only during construction, so its later changes do not reach this object.
// Without a parent the callbacks and options keep their initial values.
ZT_Renderer_Data::ZT_Renderer_Data(ZT_Renderer_Data* parent)
    : current(this), own_option_table(new ZT_Option_Table), current_option_table_(new ZT_Option_Table) {
    if (parent) {
        image_callback_user = parent->image_callback_user;
        image_callback = parent->image_callback;
        blit_callback_user = parent->blit_callback_user;
        blit_callback = parent->blit_callback;
        current_renderer_options = parent->current_renderer_options;
        // Either table may be null, in which case nothing is inherited. Only options of shared
        // scope pass down; others stay with the parent.
        if (parent->current_option_table_ && current_option_table_)
            for (auto const& option : parent->current_option_table_->options)
                if (option->scope == ZT_Option_Enum::Scope_Shared) current_option_table_->add(*option);
    }
    // Actions are not taken from the parent: every renderer starts with the defaults and itself as
    // owner, whatever the parent has installed.
    install_default_actions();
}

ZT_Renderer_Data::~ZT_Renderer_Data() = default;
ZT_Object* ZT_Renderer_Data::clone() const { return nullptr; }

// The address belongs to whichever renderer current points at, so writing through it can change
// another renderer's options.
ZT_Renderer_Options* ZT_Renderer_Data::current_options() { return &current->current_renderer_options; }
ZT_Renderer_Options const* ZT_Renderer_Data::current_options() const { return &current->current_renderer_options; }
void ZT_Renderer_Data::optimize_current_options() {}
void ZT_Renderer_Data::optimize_current_renderer_options() {}
// The table stays owned by the renderer that current points at; callers must not delete it.
ZT_Option_Table* ZT_Renderer_Data::current_option_table() { return current->current_option_table_.get(); }
int ZT_Renderer_Data::establish() { return 0; }
// The forms ending in _all forward to the plain hook of this object alone and visit no other
// renderer.
int ZT_Renderer_Data::establish_all() { return establish(); }
void ZT_Renderer_Data::begin_picture(ZT_Document_Info*) {}
void ZT_Renderer_Data::begin_picture_all(ZT_Document_Info* info) { begin_picture(info); }
void ZT_Renderer_Data::end_picture() {}
void ZT_Renderer_Data::end_picture_all() { end_picture(); }
void ZT_Renderer_Data::update(ZT_Int_Rectangle const&) {}
void ZT_Renderer_Data::update_all(ZT_Int_Rectangle const& rectangle) { update(rectangle); }

// Publishes this renderer's own shared options into its own current table, not the one reached
// through current. As add replaces by name, an own value wins over an inherited one. Options
// dropped from the own table are not removed from the current table, and other scopes are skipped.
void ZT_Renderer_Data::update_current_options() {
    if (!own_option_table || !current_option_table_) return;
    for (auto const& option : own_option_table->options)
        if (option->scope == ZT_Option_Enum::Scope_Shared) current_option_table_->add(*option);
}

// F is deduced from both the slot and the function, so installing a function of the wrong
// signature does not compile.
template <class F>
static void set_default(ZT_Action_Slot<F>& slot, ZT_Renderer_Data* owner, F function) {
    slot.owner = owner;
    slot.function = function;
    slot.enabled = 1;
}

// Overwrites owner, function and enabled flag of each listed slot, so calling this again discards
// replacements made in those slots. Replacements must therefore be installed afterwards.
void ZT_Renderer_Data::install_default_actions() {
    ZT_Actions& a = actions;
    set_default(a.draw_2d_polytriangle, this, &ZD_Standard_Draw_2D_Polytriangle);
    set_default(a.draw_dc_polytriangle, this, &ZD_Standard_Draw_DC_Polytriangle);
    set_default(a.draw_2di_polytriangle, this, &ZD_Standard_Draw_2DI_Polytriangle);
    set_default(a.draw_dci_polytriangle, this, &ZD_Standard_Draw_DCI_Polytriangle);
    set_default(a.draw_2d_colorized_polytriangle, this, &ZD_Standard_Draw_2D_Colorized_Polytriangle);
    set_default(a.draw_dc_colorized_polytriangle, this, &ZD_Standard_Draw_DC_Colorized_Polytriangle);
    set_default(a.draw_2di_colorized_polytriangle, this, &ZD_Standard_Draw_2DI_Colorized_Polytriangle);
    set_default(a.draw_dci_colorized_polytriangle, this, &ZD_Standard_Draw_DCI_Colorized_Polytriangle);
    set_default(a.draw_2d_gouraud_polytriangle, this, &ZD_Standard_Draw_2D_Gouraud_Polytriangle);
    set_default(a.draw_dc_gouraud_polytriangle, this, &ZD_Standard_Draw_DC_Gouraud_Polytriangle);
    set_default(a.draw_2di_gouraud_polytriangle, this, &ZD_Standard_Draw_2DI_Gouraud_Polytriangle);
    set_default(a.draw_dci_gouraud_polytriangle, this, &ZD_Standard_Draw_DCI_Gouraud_Polytriangle);
    set_default(a.draw_2d_textured_polytriangle, this, &ZD_Standard_Draw_2D_Textured_Polytriangle);
    set_default(a.draw_dc_textured_polytriangle, this, &ZD_Standard_Draw_DC_Textured_Polytriangle);
    set_default(a.draw_2di_textured_polytriangle, this, &ZD_Standard_Draw_2DI_Textured_Polytriangle);
    set_default(a.draw_dci_textured_polytriangle, this, &ZD_Standard_Draw_DCI_Textured_Polytriangle);
    // Polylines get defaults for the two integer point forms only, while triangles and polygons
    // get all four forms.
    set_default(a.draw_2di_polyline, this, &ZD_Standard_Draw_2DI_Polyline);
    set_default(a.draw_dci_polyline, this, &ZD_Standard_Draw_DCI_Polyline);
    set_default(a.draw_2di_colorized_polyline, this, &ZD_Standard_Draw_2DI_Colorized_Polyline);
    set_default(a.draw_dci_colorized_polyline, this, &ZD_Standard_Draw_DCI_Colorized_Polyline);
    set_default(a.draw_2di_gouraud_polyline, this, &ZD_Standard_Draw_2DI_Gouraud_Polyline);
    set_default(a.draw_dci_gouraud_polyline, this, &ZD_Standard_Draw_DCI_Gouraud_Polyline);
    set_default(a.draw_2d_polygon, this, &ZD_Standard_Draw_2D_Polygon);
    set_default(a.draw_dc_polygon, this, &ZD_Standard_Draw_DC_Polygon);
    set_default(a.draw_2di_polygon, this, &ZD_Standard_Draw_2DI_Polygon);
    set_default(a.draw_dci_polygon, this, &ZD_Standard_Draw_DCI_Polygon);
    // The dot, depth, read-back, fill and clear slots take ZD_Default functions; shapes and images
    // take ZD_Standard ones.
    set_default(a.draw_dci_dot, this, &ZD_Default_Draw_DCI_Dot);
    set_default(a.draw_dci_rgb32_image, this, &ZD_Standard_Draw_DCI_RGB32_Image);
    set_default(a.draw_dci_index8_image, this, &ZD_Standard_Draw_DCI_Index8_Image);
    set_default(a.write_depth_rows, this, &ZD_Default_Write_Depth_Rows);
    set_default(a.read_color_buffer, this, &ZD_Default_Read_Color_Buffer);
    set_default(a.read_depth_buffer, this, &ZD_Default_Read_Depth_Buffer);
    set_default(a.fill_dc_rectangle, this, &ZD_Default_Fill_DC_Rectangle);
    set_default(a.clear_depth_buffer, this, &ZD_Default_Clear_Depth_Buffer);
}
