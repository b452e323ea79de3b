/*
 * Decides which function sits in which slot of a ZT_Actions, depending on the buffers a renderer
 * has. case_of reduces the options to one of seven cases, and install_actions walks a single
 * constant table and installs the entries whose case mask contains that case. The same table tells
 * whether a slot still holds one of its functions, so that a switch to a setup without a depth
 * buffer can put the host's function back in slots that have no entry for it. No state is kept
 * here: everything that changes lives in the ZT_Actions passed in.
 */
#include "frame/action_table.h"

#include <string_view>

#include "frame/buffer_actions.h"
#include "frame/small_actions.h"
#include "polylines/polylines.h"
#include "triangles_direct/triangles_direct.h"
#include "triangles_mapped/triangles_mapped.h"

namespace {

// Instantiated for each table entry, with the slot member and the function as template arguments.
// Slots differ in function type, so the pair does not fit one uniform struct as plain data; fixing
// both at compile time leaves a function pointer of the same type for all entries.
template <auto Slot, auto Function>
void install_one(ZT_Actions& actions, ZT_Renderer_Data* owner) {
    set_action(actions.*Slot, owner, Function);
}

// The reading counterpart of install_one: true while the slot's function pointer is exactly this
// entry's function. The owner is not compared. Two entries name ZD_Standard functions for the
// image slots, so a true result says that the slot matches the table, not that the function is one
// of the renderer's own.
template <auto Slot, auto Function>
bool holds(ZT_Actions const& actions) {
    return (actions.*Slot).function == Function;
}

// Builds an entry from one spelling of the slot and the function, so the names kept as text cannot
// drift from what they stand for. The slot's text is also what restore_default compares with.
// Cases are bits joined with |, and the seven of them fit a uint8_t. A misspelt slot or function
// does not compile.
#define KVRV_ACTION(slot, cases, function) \
    installed_action { #slot, #function, uint8_t(cases), &install_one<&ZT_Actions::slot, &function>, &holds<&ZT_Actions::slot, &function> }

// For each slot a case appears in at most one entry, so the order of entries does not matter. The
// four textured polytriangle slots, read_depth_buffer and write_depth_rows have nothing for A,
// A_BLEND and B; install_actions handles exactly these six by name, and a new slot with such a gap
// has to be added there too. Where blending does not change the choice, one entry carries both
// bits, as D | D_BLEND does everywhere except for the textured strips.
installed_action const table[] = {
    KVRV_ACTION(draw_2d_polygon, A | A_BLEND | B | C | C_BLEND | D | D_BLEND, triangulate_2d_polygon),
    KVRV_ACTION(draw_2di_polygon, A | A_BLEND | B | C | C_BLEND | D | D_BLEND, triangulate_2di_polygon),
    KVRV_ACTION(draw_dc_polygon, A | A_BLEND | B | C | C_BLEND | D | D_BLEND, triangulate_dc_polygon),
    KVRV_ACTION(draw_dci_polygon, A | A_BLEND | B | C | C_BLEND | D | D_BLEND, triangulate_dci_polygon),
    KVRV_ACTION(clear_depth_buffer, A | A_BLEND | B, clear_depth_buffer_none),
    KVRV_ACTION(clear_depth_buffer, C | C_BLEND | D | D_BLEND, clear_depth_buffer_16),
    KVRV_ACTION(read_depth_buffer, C | C_BLEND | D | D_BLEND, read_depth_buffer_16),
    KVRV_ACTION(write_depth_rows, C | C_BLEND | D | D_BLEND, write_depth_rows_16),
    KVRV_ACTION(draw_2d_polytriangle, A, draw_2d_polytriangle_direct),
    KVRV_ACTION(draw_2d_polytriangle, A_BLEND, draw_2d_polytriangle_direct_blend),
    KVRV_ACTION(draw_2d_polytriangle, B, draw_2d_polytriangle_mapped),
    KVRV_ACTION(draw_2d_polytriangle, C, draw_2d_polytriangle_direct_depth),
    KVRV_ACTION(draw_2d_polytriangle, C_BLEND, draw_2d_polytriangle_direct_depth_blend),
    KVRV_ACTION(draw_2d_polytriangle, D | D_BLEND, draw_2d_polytriangle_mapped_depth),
    KVRV_ACTION(draw_dc_polytriangle, A, draw_dc_polytriangle_direct),
    KVRV_ACTION(draw_dc_polytriangle, A_BLEND, draw_dc_polytriangle_direct_blend),
    KVRV_ACTION(draw_dc_polytriangle, B, draw_dc_polytriangle_mapped),
    KVRV_ACTION(draw_dc_polytriangle, C, draw_dc_polytriangle_direct_depth),
    KVRV_ACTION(draw_dc_polytriangle, C_BLEND, draw_dc_polytriangle_direct_blend_depth),
    KVRV_ACTION(draw_dc_polytriangle, D | D_BLEND, draw_dc_polytriangle_mapped_depth),
    KVRV_ACTION(draw_2di_polytriangle, A, draw_2di_polytriangle_direct),
    KVRV_ACTION(draw_2di_polytriangle, A_BLEND, draw_2di_polytriangle_direct_blend),
    KVRV_ACTION(draw_2di_polytriangle, B, draw_2di_polytriangle_mapped),
    KVRV_ACTION(draw_2di_polytriangle, C, draw_2di_polytriangle_direct_depth),
    KVRV_ACTION(draw_2di_polytriangle, C_BLEND, draw_2di_polytriangle_direct_depth_blend),
    KVRV_ACTION(draw_2di_polytriangle, D | D_BLEND, draw_2di_polytriangle_mapped_depth),
    KVRV_ACTION(draw_dci_polytriangle, A, draw_dci_polytriangle_direct),
    KVRV_ACTION(draw_dci_polytriangle, A_BLEND, draw_dci_polytriangle_direct_blend),
    KVRV_ACTION(draw_dci_polytriangle, B, draw_dci_polytriangle_mapped),
    KVRV_ACTION(draw_dci_polytriangle, C, draw_dci_polytriangle_direct_depth),
    KVRV_ACTION(draw_dci_polytriangle, C_BLEND, draw_dci_polytriangle_direct_blend_depth),
    KVRV_ACTION(draw_dci_polytriangle, D | D_BLEND, draw_dci_polytriangle_mapped_depth),
    KVRV_ACTION(draw_2d_colorized_polytriangle, A, draw_2d_colorized_polytriangle_direct),
    KVRV_ACTION(draw_2d_colorized_polytriangle, A_BLEND, draw_2d_colorized_polytriangle_direct_blend),
    KVRV_ACTION(draw_2d_colorized_polytriangle, B, draw_2d_colorized_polytriangle_mapped),
    KVRV_ACTION(draw_2d_colorized_polytriangle, C, draw_2d_colorized_polytriangle_direct_depth),
    KVRV_ACTION(draw_2d_colorized_polytriangle, C_BLEND, draw_2d_colorized_polytriangle_direct_depth_blend),
    KVRV_ACTION(draw_2d_colorized_polytriangle, D | D_BLEND, draw_2d_colorized_polytriangle_mapped_depth),
    KVRV_ACTION(draw_dc_colorized_polytriangle, A, draw_dc_colorized_polytriangle_direct),
    KVRV_ACTION(draw_dc_colorized_polytriangle, A_BLEND, draw_dc_colorized_polytriangle_direct_blend),
    KVRV_ACTION(draw_dc_colorized_polytriangle, B, draw_dc_colorized_polytriangle_mapped),
    KVRV_ACTION(draw_dc_colorized_polytriangle, C, draw_dc_colorized_polytriangle_direct_depth),
    KVRV_ACTION(draw_dc_colorized_polytriangle, C_BLEND, draw_dc_colorized_polytriangle_direct_blend_depth),
    KVRV_ACTION(draw_dc_colorized_polytriangle, D | D_BLEND, draw_dc_colorized_polytriangle_mapped_depth),
    KVRV_ACTION(draw_2di_colorized_polytriangle, A, draw_2di_colorized_polytriangle_direct),
    KVRV_ACTION(draw_2di_colorized_polytriangle, A_BLEND, draw_2di_colorized_polytriangle_direct_blend),
    KVRV_ACTION(draw_2di_colorized_polytriangle, B, draw_2di_colorized_polytriangle_mapped),
    KVRV_ACTION(draw_2di_colorized_polytriangle, C, draw_2di_colorized_polytriangle_direct_depth),
    KVRV_ACTION(draw_2di_colorized_polytriangle, C_BLEND, draw_2di_colorized_polytriangle_direct_depth_blend),
    KVRV_ACTION(draw_2di_colorized_polytriangle, D | D_BLEND, draw_2di_colorized_polytriangle_mapped_depth),
    KVRV_ACTION(draw_dci_colorized_polytriangle, A, draw_dci_colorized_polytriangle_direct),
    KVRV_ACTION(draw_dci_colorized_polytriangle, A_BLEND, draw_dci_colorized_polytriangle_direct_blend),
    KVRV_ACTION(draw_dci_colorized_polytriangle, B, draw_dci_colorized_polytriangle_mapped),
    KVRV_ACTION(draw_dci_colorized_polytriangle, C, draw_dci_colorized_polytriangle_direct_depth),
    KVRV_ACTION(draw_dci_colorized_polytriangle, C_BLEND, draw_dci_colorized_polytriangle_direct_blend_depth),
    KVRV_ACTION(draw_dci_colorized_polytriangle, D | D_BLEND, draw_dci_colorized_polytriangle_mapped_depth),
    KVRV_ACTION(draw_2d_gouraud_polytriangle, A, draw_2d_gouraud_polytriangle_direct),
    KVRV_ACTION(draw_2d_gouraud_polytriangle, A_BLEND, draw_2d_gouraud_polytriangle_direct_blend),
    KVRV_ACTION(draw_2d_gouraud_polytriangle, B, draw_2d_gouraud_polytriangle_mapped),
    KVRV_ACTION(draw_2d_gouraud_polytriangle, C, draw_2d_gouraud_polytriangle_direct_depth),
    KVRV_ACTION(draw_2d_gouraud_polytriangle, C_BLEND, draw_2d_gouraud_polytriangle_direct_depth_blend),
    KVRV_ACTION(draw_2d_gouraud_polytriangle, D | D_BLEND, draw_2d_gouraud_polytriangle_mapped_depth),
    KVRV_ACTION(draw_dc_gouraud_polytriangle, A, draw_dc_gouraud_polytriangle_direct),
    KVRV_ACTION(draw_dc_gouraud_polytriangle, A_BLEND, draw_dc_gouraud_polytriangle_direct_blend),
    KVRV_ACTION(draw_dc_gouraud_polytriangle, B, draw_dc_gouraud_polytriangle_mapped),
    KVRV_ACTION(draw_dc_gouraud_polytriangle, C, draw_dc_gouraud_polytriangle_direct_depth),
    KVRV_ACTION(draw_dc_gouraud_polytriangle, C_BLEND, draw_dc_gouraud_polytriangle_direct_blend_depth),
    KVRV_ACTION(draw_dc_gouraud_polytriangle, D | D_BLEND, draw_dc_gouraud_polytriangle_mapped_depth),
    KVRV_ACTION(draw_2di_gouraud_polytriangle, A, draw_2di_gouraud_polytriangle_direct),
    KVRV_ACTION(draw_2di_gouraud_polytriangle, A_BLEND, draw_2di_gouraud_polytriangle_direct_blend),
    KVRV_ACTION(draw_2di_gouraud_polytriangle, B, draw_2di_gouraud_polytriangle_mapped),
    KVRV_ACTION(draw_2di_gouraud_polytriangle, C, draw_2di_gouraud_polytriangle_direct_depth),
    KVRV_ACTION(draw_2di_gouraud_polytriangle, C_BLEND, draw_2di_gouraud_polytriangle_direct_depth_blend),
    KVRV_ACTION(draw_2di_gouraud_polytriangle, D | D_BLEND, draw_2di_gouraud_polytriangle_mapped_depth),
    KVRV_ACTION(draw_dci_gouraud_polytriangle, A, draw_dci_gouraud_polytriangle_direct),
    KVRV_ACTION(draw_dci_gouraud_polytriangle, A_BLEND, draw_dci_gouraud_polytriangle_direct_blend),
    KVRV_ACTION(draw_dci_gouraud_polytriangle, B, draw_dci_gouraud_polytriangle_mapped),
    KVRV_ACTION(draw_dci_gouraud_polytriangle, C, draw_dci_gouraud_polytriangle_direct_depth),
    KVRV_ACTION(draw_dci_gouraud_polytriangle, C_BLEND, draw_dci_gouraud_polytriangle_direct_blend_depth),
    KVRV_ACTION(draw_dci_gouraud_polytriangle, D | D_BLEND, draw_dci_gouraud_polytriangle_mapped_depth),
    KVRV_ACTION(draw_2d_textured_polytriangle, C, draw_2d_textured_polytriangle_direct_depth),
    KVRV_ACTION(draw_2d_textured_polytriangle, C_BLEND, draw_2d_textured_polytriangle_direct_depth_blend),
    KVRV_ACTION(draw_2d_textured_polytriangle, D, draw_2d_textured_polytriangle_mapped_depth),
    KVRV_ACTION(draw_2d_textured_polytriangle, D_BLEND, draw_2d_textured_polytriangle_mapped_depth_blend),
    KVRV_ACTION(draw_dc_textured_polytriangle, C, draw_dc_textured_polytriangle_direct_depth),
    KVRV_ACTION(draw_dc_textured_polytriangle, C_BLEND, draw_dc_textured_polytriangle_direct_blend_depth),
    KVRV_ACTION(draw_dc_textured_polytriangle, D, draw_dc_textured_polytriangle_mapped_depth),
    KVRV_ACTION(draw_dc_textured_polytriangle, D_BLEND, draw_dc_textured_polytriangle_mapped_depth_blend),
    KVRV_ACTION(draw_2di_textured_polytriangle, C, draw_2di_textured_polytriangle_direct_depth),
    KVRV_ACTION(draw_2di_textured_polytriangle, C_BLEND, draw_2di_textured_polytriangle_direct_depth_blend),
    KVRV_ACTION(draw_2di_textured_polytriangle, D, draw_2di_textured_polytriangle_mapped_depth),
    KVRV_ACTION(draw_2di_textured_polytriangle, D_BLEND, draw_2di_textured_polytriangle_mapped_depth_blend),
    KVRV_ACTION(draw_dci_textured_polytriangle, C, draw_dci_textured_polytriangle_direct_depth),
    KVRV_ACTION(draw_dci_textured_polytriangle, C_BLEND, draw_dci_textured_polytriangle_direct_blend_depth),
    KVRV_ACTION(draw_dci_textured_polytriangle, D, draw_dci_textured_polytriangle_mapped_depth),
    KVRV_ACTION(draw_dci_textured_polytriangle, D_BLEND, draw_dci_textured_polytriangle_mapped_depth_blend),
    KVRV_ACTION(draw_2di_polyline, A | A_BLEND, draw_2di_polyline_direct),
    KVRV_ACTION(draw_2di_polyline, B, draw_2di_polyline_mapped),
    KVRV_ACTION(draw_2di_polyline, C | C_BLEND, draw_2di_polyline_direct_depth),
    KVRV_ACTION(draw_2di_polyline, D | D_BLEND, draw_2di_polyline_mapped_depth),
    KVRV_ACTION(draw_dci_polyline, A | A_BLEND, draw_dci_polyline_direct),
    KVRV_ACTION(draw_dci_polyline, B, draw_dci_polyline_mapped),
    KVRV_ACTION(draw_dci_polyline, C | C_BLEND, draw_dci_polyline_direct_depth),
    KVRV_ACTION(draw_dci_polyline, D | D_BLEND, draw_dci_polyline_mapped_depth),
    KVRV_ACTION(draw_2di_colorized_polyline, A | A_BLEND, draw_2di_colorized_polyline_direct),
    KVRV_ACTION(draw_2di_colorized_polyline, B, draw_2di_colorized_polyline_mapped),
    KVRV_ACTION(draw_2di_colorized_polyline, C | C_BLEND, draw_2di_colorized_polyline_direct_depth),
    KVRV_ACTION(draw_2di_colorized_polyline, D | D_BLEND, draw_2di_colorized_polyline_mapped_depth),
    KVRV_ACTION(draw_dci_colorized_polyline, A | A_BLEND, draw_dci_colorized_polyline_direct),
    KVRV_ACTION(draw_dci_colorized_polyline, B, draw_dci_colorized_polyline_mapped),
    KVRV_ACTION(draw_dci_colorized_polyline, C | C_BLEND, draw_dci_colorized_polyline_direct_depth),
    KVRV_ACTION(draw_dci_colorized_polyline, D | D_BLEND, draw_dci_colorized_polyline_mapped_depth),
    KVRV_ACTION(draw_2di_gouraud_polyline, A | A_BLEND, draw_2di_gouraud_polyline_direct),
    KVRV_ACTION(draw_2di_gouraud_polyline, B, draw_2di_gouraud_polyline_mapped),
    KVRV_ACTION(draw_2di_gouraud_polyline, C | C_BLEND, draw_2di_gouraud_polyline_direct_depth),
    KVRV_ACTION(draw_2di_gouraud_polyline, D | D_BLEND, draw_2di_gouraud_polyline_mapped_depth),
    KVRV_ACTION(draw_dci_gouraud_polyline, A | A_BLEND, draw_dci_gouraud_polyline_direct),
    KVRV_ACTION(draw_dci_gouraud_polyline, B, draw_dci_gouraud_polyline_mapped),
    KVRV_ACTION(draw_dci_gouraud_polyline, C | C_BLEND, draw_dci_gouraud_polyline_direct_depth),
    KVRV_ACTION(draw_dci_gouraud_polyline, D | D_BLEND, draw_dci_gouraud_polyline_mapped_depth),
    KVRV_ACTION(draw_dci_dot, A | A_BLEND, draw_dci_dot_direct),
    KVRV_ACTION(draw_dci_dot, B, draw_dci_dot_mapped),
    KVRV_ACTION(draw_dci_dot, C | C_BLEND, draw_dci_dot_direct_depth),
    KVRV_ACTION(draw_dci_dot, D | D_BLEND, draw_dci_dot_mapped_depth),
    KVRV_ACTION(draw_dci_rgb32_image, A, draw_dci_rgb32_image_direct),
    KVRV_ACTION(draw_dci_rgb32_image, A_BLEND, draw_dci_rgb32_image_direct_blend),
    KVRV_ACTION(draw_dci_rgb32_image, B | D | D_BLEND, ZD_Standard_Draw_DCI_RGB32_Image),
    KVRV_ACTION(draw_dci_rgb32_image, C, draw_dci_rgb32_image_direct_depth),
    KVRV_ACTION(draw_dci_rgb32_image, C_BLEND, draw_dci_rgb32_image_direct_depth_blend),
    KVRV_ACTION(draw_dci_index8_image, A | A_BLEND | C | C_BLEND, ZD_Standard_Draw_DCI_Index8_Image),
    KVRV_ACTION(draw_dci_index8_image, B, draw_dci_index8_image_mapped),
    KVRV_ACTION(draw_dci_index8_image, D | D_BLEND, draw_dci_index8_image_mapped_depth),
    KVRV_ACTION(fill_dc_rectangle, A | A_BLEND | C | C_BLEND, fill_dc_rectangle_direct),
    KVRV_ACTION(fill_dc_rectangle, B | D | D_BLEND, fill_dc_rectangle_mapped),
    KVRV_ACTION(read_color_buffer, A | A_BLEND | C | C_BLEND, read_color_buffer_direct),
    KVRV_ACTION(read_color_buffer, B | D | D_BLEND, read_color_buffer_mapped),
};

#undef KVRV_ACTION

// Puts the host's function back only if the slot still holds one of the table's functions for that
// slot. Anything else found there, such as a function set by other code, is left alone. The slot
// has to be a member of the same actions object, because the check reads through actions and the
// change goes through slot.
template <class F>
void restore_default(ZT_Action_Slot<F>& slot, ZT_Renderer_Data* owner, F host_default, char const* slot_name,
                     ZT_Actions const& actions) {
    // The compiler does not check slot_name: a name that matches no entry ends the loop without a
    // change. After case C, for example, draw_dc_textured_polytriangle holds
    // draw_dc_textured_polytriangle_direct_depth, so the entry for C matches and the host's
    // function replaces it.
    for (installed_action const& entry : table)
        if (std::string_view(entry.slot) == slot_name && entry.is_installed(actions)) {
            set_action(slot, owner, host_default);
            return;
        }
}

}  // namespace

// The view refers to a constant array with static lifetime, so callers may keep it.
std::span<installed_action const> action_table() { return table; }

// The result is a single case bit, as install_actions expects. A buffer depth of 16 with color
// system 1 and blending gives C_BLEND; the same without depth gives A_BLEND. A depth of 0 counts
// as no depth buffer, and a color system other than 1 counts as mapped.
action_case case_of(ZT_Renderer_Options const& options) {
    bool depth = options.buffer_depth() >= 1;
    bool direct = options.color_system() == 1;
    bool blend = options.alpha_blending();
    // Mapped colour without a depth buffer has no blending variant, so the flag is ignored there
    // and B comes back either way.
    if (!depth) return direct ? (blend ? A_BLEND : A) : B;
    if (direct) return blend ? C_BLEND : C;
    // D_BLEND is kept apart from D because the textured strips have separate functions for the
    // two.
    return blend ? D_BLEND : D;
}

// Can be called again on the same actions after the options change. Leftovers of a depth case are
// taken out first, then the entries for the new case are written. Slots the table does not mention
// are not touched, and slots it covers for this case are overwritten whatever they held.
void install_actions(ZT_Actions& actions, ZT_Renderer_Data* owner, action_case which) {
    // Only the cases without a depth buffer need this step. Under the other four the table has an
    // entry for all six slots below, and the loop replaces what they hold. When which is A, no
    // entry would overwrite a textured function left from C.
    if (which & (A | A_BLEND | B)) {
        ZT_Actions const& a = actions;
        restore_default(actions.draw_2d_textured_polytriangle, owner, &ZD_Standard_Draw_2D_Textured_Polytriangle, "draw_2d_textured_polytriangle", a);
        restore_default(actions.draw_dc_textured_polytriangle, owner, &ZD_Standard_Draw_DC_Textured_Polytriangle, "draw_dc_textured_polytriangle", a);
        restore_default(actions.draw_2di_textured_polytriangle, owner, &ZD_Standard_Draw_2DI_Textured_Polytriangle, "draw_2di_textured_polytriangle", a);
        restore_default(actions.draw_dci_textured_polytriangle, owner, &ZD_Standard_Draw_DCI_Textured_Polytriangle, "draw_dci_textured_polytriangle", a);
        restore_default(actions.write_depth_rows, owner, &ZD_Default_Write_Depth_Rows, "write_depth_rows", a);
        restore_default(actions.read_depth_buffer, owner, &ZD_Default_Read_Depth_Buffer, "read_depth_buffer", a);
    }
    // A shared bit selects the entry: for D, the mask D | D_BLEND matches and C | C_BLEND does
    // not. As which is one bit, each slot gets at most one function here.
    for (installed_action const& entry : table)
        if (entry.cases & which) entry.install(actions, owner);
}
