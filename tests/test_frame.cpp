// The renderer object, its options, establish and the action table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>

#include "frame/buffer_actions.h"
#include "frame/small_actions.h"
#include "polylines/polylines.h"
#include "raster/handles.h"
#include "support/test_host.h"
#include "triangles_direct/triangles_direct.h"
#include "triangles_mapped/triangles_mapped.h"

namespace {

// The values are used as bits: the tests below mask an entry's cases with them. B has no blending
// twin because blending makes no difference to its column of the table.
action_case const all_cases[] = {A, A_BLEND, B, C, C_BLEND, D, D_BLEND};

// Names a case for failure traces. The switch has no default; a value outside the seven, such as
// several bits combined, falls through to the question mark.
std::string case_name(action_case c) {
    switch (c) {
    case A: return "A";
    case A_BLEND: return "A_BLEND";
    case B: return "B";
    case C: return "C";
    case C_BLEND: return "C_BLEND";
    case D: return "D";
    case D_BLEND: return "D_BLEND";
    }
    return "?";
}

// Counts all entries of that name, by adding each comparison as 0 or 1, so a duplicate shows up
// that a lookup by name would not reveal.
int option_count(ZT_Option_Table const& table, char const* name) {
    int n = 0;
    for (auto const& o : table.options) n += o->name->text == name;
    return n;
}

}  // namespace

// The last argument, false, leaves out the fixture's call of establish, so this sees the renderer
// as its constructor left it: options registered and requests made, but no image, mask cache or
// action installed.
TEST(RendererObject, ConstructionRegistersOptionsAndRequestsBuffers) {
    test_host host(A, 8, 8, {0, 0}, false);
    ZT_Software_Renderer& r = *host.renderer;
    EXPECT_FALSE(r.color_image);
    EXPECT_FALSE(r.depth_image);
    EXPECT_FALSE(r.mask_cache);
    // -1 marks that no fill has happened yet; 0 could not serve, being a valid colour index.
    EXPECT_EQ(r.last_fill_index, -1);
    // These are the renderer's requests to its host, set before any buffer exists. A depth of 16
    // is what turns the depth buffer on unless the host overrides it.
    EXPECT_EQ(r.own_renderer_options.buffer_depth(), 16);
    EXPECT_TRUE(r.own_renderer_options.backing_store());
    EXPECT_TRUE(r.own_renderer_options.supports_complex_clip());
    EXPECT_FALSE(r.standard_actions);
    EXPECT_EQ(r.color_cube.highest_level[0], 1);
    EXPECT_EQ(r.color_cube.base_index, 0);

    // The position of a name is the index of its handle, so the order must match the option
    // enumerators. A new option needs its name here in the same place, or the remaining element is
    // null.
    char const* names[renderer_option_count] = {"Margin", "Color Buffer", "Depth Buffer", "Mask Cache",
                                                "Try MMX", "Use Mask", "Clip Phase"};
    for (int i = 0; i < renderer_option_count; ++i) {
        // Fatal on purpose: the next lines dereference the handle.
        ASSERT_NE(r.own_option_handles[i], nullptr) << names[i];
        EXPECT_EQ(r.own_option_handles[i]->name->text, names[i]);
        EXPECT_EQ(r.current_option_handles[i]->name->text, names[i]);
        // Compares addresses, not contents: a handle must be the entry in its table, since setting
        // a value through a detached copy would not reach anyone who looks the option up by name.
        EXPECT_EQ(r.own_option_handles[i], r.own_option_table->find(ZT_String(names[i])));
        EXPECT_EQ(r.current_option_handles[i], r.current_option_table_->find(ZT_String(names[i])));
    }
    EXPECT_EQ(r.own_option_handles[option_mask_cache]->scope, ZT_Option_Enum::Scope_Shared);
    EXPECT_FALSE(option_bool_value(r.current_option_handles[option_use_mask], 0));
    // Nothing is published before establish; afterwards the same option holds the renderer's
    // colour image.
    EXPECT_EQ(option_pointer_value(r.current_option_handles[option_color_buffer], 0), nullptr);

    EXPECT_EQ(r.clone(), nullptr);
    // The cast selects the const overload; both overloads must hand out the same options.
    EXPECT_EQ(r.current_options(), static_cast<ZT_Software_Renderer const&>(r).current_options());
}

TEST(RendererObject, ExistingMaskCacheOptionIsNotAddedTwice) {
    ZT_Renderer_Data parent(nullptr);
    int marker = 0;
    // The address of marker serves only as a recognisable value: finding it again through the
    // renderer's handle shows that the entry of the parent was taken over rather than replaced.
    parent.current_option_table_->add(ZT_Option(ZT_String("Mask Cache"), ZT_Option_Enum::Scope_Shared, static_cast<void*>(&marker)));
    ZT_Renderer_Data* p = &parent;
    // The entry point takes the address of the parent pointer and returns the base type. No handle
    // owns the result, so the test deletes it itself, while the parent on the stack is still
    // alive.
    auto* r = static_cast<ZT_Software_Renderer*>(ZD_Renderer(&p));
    EXPECT_EQ(option_count(*r->current_option_table_, "Mask Cache"), 1);
    EXPECT_EQ(option_pointer_value(r->current_option_handles[option_mask_cache], 0), &marker);
    // The renderer's own table still gets its entry, once; only the second entry in the current
    // table is avoided.
    EXPECT_EQ(option_count(*r->own_option_table, "Mask Cache"), 1);
    delete r;
}

TEST(RendererObject, LoaderFindsTheOneExport) {
    std::string error;
    // Looked up on its own first, so that a missing file or symbol is reported with the loader's
    // message before a renderer is built.
    ZT_Renderer_Entry entry = zorvav_module_entry(KVRV_MODULE_PATH, &error);
    ASSERT_NE(entry, nullptr) << error;
    ZT_Renderer_Data parent(nullptr);
    ZT_Renderer_Data* renderer = zorvav_load_renderer(KVRV_MODULE_PATH, &parent, &error);
    ASSERT_NE(renderer, nullptr) << error;
    // establish returns 0 on success, here on a renderer made by the loaded module and not by code
    // linked into the test.
    EXPECT_EQ(renderer->establish(), 0);
    delete renderer;

    // The module's dynamic symbol table defines exactly one symbol.
    std::string command = std::string("nm -D --defined-only ") + KVRV_MODULE_PATH;
    // popen starts a shell, so it succeeds even if nm is not installed; that case shows as an
    // empty list and stops at the size check.
    FILE* nm = popen(command.c_str(), "r");
    ASSERT_NE(nm, nullptr);
    std::vector<std::string> symbols;
    char line[512];
    while (fgets(line, sizeof line, nm)) {
        std::string s(line);
        // The symbol name is the last field of a line. Without a space find_last_of gives npos,
        // and npos + 1 wraps to 0, so the whole line is taken. The newline from fgets stays, which
        // is why the expected name ends in one.
        symbols.push_back(s.substr(s.find_last_of(' ') + 1));
    }
    pclose(nm);
    // Fatal, because symbols[0] must exist for the next check. A second exported symbol fails here
    // as well.
    ASSERT_EQ(symbols.size(), 1u);
    EXPECT_EQ(symbols[0], "ZD_Renderer\n");
}

// ---- the action table, written out here independently of the module's own list

namespace {

// What establish must leave in one slot in each column of the table: A, A with blending, B
// (with or without), C, C with blending, D, D with blending. KEPT: the slot keeps what it held.
struct expected_slot {
    char const* slot;
    // Text for failure messages only; the comparison is done by holds.
    char const* functions[7];
    // A plain function pointer is enough because the lambda in ROW captures nothing, so rows whose
    // slots have different function types fit in one array. The column runs from 0 to 6.
    bool (*holds)(ZT_Actions const& now, ZT_Actions const& before, ZT_Renderer_Data const* owner, int column);
};

// Inside the lambda KEPT is a null pointer, meaning compare with the state before establish. In
// the message it still reads KEPT, since the # operator does not expand its argument.
#define KEPT nullptr
// Builds one row from a slot name and seven functions. decltype gives the array the pointer type
// of that very slot, so a function with the wrong signature does not compile. A kept slot must be
// unchanged in function, owner and enabled flag; an installed one must hold the function of its
// column, belong to the renderer and be enabled.
#define ROW(slot, a, a_blend, b, c, c_blend, d, d_blend)                                                          \
    expected_slot {                                                                                               \
        #slot, {#a, #a_blend, #b, #c, #c_blend, #d, #d_blend},                                                    \
            [](ZT_Actions const& now, ZT_Actions const& before, ZT_Renderer_Data const* owner, int column) {      \
                using F = decltype(now.slot.function);                                                            \
                F const by_column[7] = {a, a_blend, b, c, c_blend, d, d_blend};                                   \
                if (!by_column[column])                                                                           \
                    return now.slot.function == before.slot.function && now.slot.owner == before.slot.owner &&    \
                           now.slot.enabled == before.slot.enabled;                                               \
                return now.slot.function == by_column[column] && now.slot.owner == owner && now.slot.enabled == 1; \
            }                                                                                                     \
    }

// Take care when adding polytriangle rows: the 2d and 2di functions end in depth_blend, the dc and
// dci ones in blend_depth. Mapped drawing has a separate blending function only for textured
// triangles, and polylines and dots use one function with and without blending. Slots that this
// renderer does not draw itself name a ZD_Standard function, which must be installed too and is
// not the same as KEPT.
expected_slot const expected_table[] = {
    ROW(draw_2d_polytriangle,
        draw_2d_polytriangle_direct, draw_2d_polytriangle_direct_blend, draw_2d_polytriangle_mapped,
        draw_2d_polytriangle_direct_depth, draw_2d_polytriangle_direct_depth_blend,
        draw_2d_polytriangle_mapped_depth, draw_2d_polytriangle_mapped_depth),
    ROW(draw_dc_polytriangle,
        draw_dc_polytriangle_direct, draw_dc_polytriangle_direct_blend, draw_dc_polytriangle_mapped,
        draw_dc_polytriangle_direct_depth, draw_dc_polytriangle_direct_blend_depth,
        draw_dc_polytriangle_mapped_depth, draw_dc_polytriangle_mapped_depth),
    ROW(draw_2di_polytriangle,
        draw_2di_polytriangle_direct, draw_2di_polytriangle_direct_blend, draw_2di_polytriangle_mapped,
        draw_2di_polytriangle_direct_depth, draw_2di_polytriangle_direct_depth_blend,
        draw_2di_polytriangle_mapped_depth, draw_2di_polytriangle_mapped_depth),
    ROW(draw_dci_polytriangle,
        draw_dci_polytriangle_direct, draw_dci_polytriangle_direct_blend, draw_dci_polytriangle_mapped,
        draw_dci_polytriangle_direct_depth, draw_dci_polytriangle_direct_blend_depth,
        draw_dci_polytriangle_mapped_depth, draw_dci_polytriangle_mapped_depth),
    ROW(draw_2d_colorized_polytriangle,
        draw_2d_colorized_polytriangle_direct, draw_2d_colorized_polytriangle_direct_blend, draw_2d_colorized_polytriangle_mapped,
        draw_2d_colorized_polytriangle_direct_depth, draw_2d_colorized_polytriangle_direct_depth_blend,
        draw_2d_colorized_polytriangle_mapped_depth, draw_2d_colorized_polytriangle_mapped_depth),
    ROW(draw_dc_colorized_polytriangle,
        draw_dc_colorized_polytriangle_direct, draw_dc_colorized_polytriangle_direct_blend, draw_dc_colorized_polytriangle_mapped,
        draw_dc_colorized_polytriangle_direct_depth, draw_dc_colorized_polytriangle_direct_blend_depth,
        draw_dc_colorized_polytriangle_mapped_depth, draw_dc_colorized_polytriangle_mapped_depth),
    ROW(draw_2di_colorized_polytriangle,
        draw_2di_colorized_polytriangle_direct, draw_2di_colorized_polytriangle_direct_blend, draw_2di_colorized_polytriangle_mapped,
        draw_2di_colorized_polytriangle_direct_depth, draw_2di_colorized_polytriangle_direct_depth_blend,
        draw_2di_colorized_polytriangle_mapped_depth, draw_2di_colorized_polytriangle_mapped_depth),
    ROW(draw_dci_colorized_polytriangle,
        draw_dci_colorized_polytriangle_direct, draw_dci_colorized_polytriangle_direct_blend, draw_dci_colorized_polytriangle_mapped,
        draw_dci_colorized_polytriangle_direct_depth, draw_dci_colorized_polytriangle_direct_blend_depth,
        draw_dci_colorized_polytriangle_mapped_depth, draw_dci_colorized_polytriangle_mapped_depth),
    ROW(draw_2d_gouraud_polytriangle,
        draw_2d_gouraud_polytriangle_direct, draw_2d_gouraud_polytriangle_direct_blend, draw_2d_gouraud_polytriangle_mapped,
        draw_2d_gouraud_polytriangle_direct_depth, draw_2d_gouraud_polytriangle_direct_depth_blend,
        draw_2d_gouraud_polytriangle_mapped_depth, draw_2d_gouraud_polytriangle_mapped_depth),
    ROW(draw_dc_gouraud_polytriangle,
        draw_dc_gouraud_polytriangle_direct, draw_dc_gouraud_polytriangle_direct_blend, draw_dc_gouraud_polytriangle_mapped,
        draw_dc_gouraud_polytriangle_direct_depth, draw_dc_gouraud_polytriangle_direct_blend_depth,
        draw_dc_gouraud_polytriangle_mapped_depth, draw_dc_gouraud_polytriangle_mapped_depth),
    ROW(draw_2di_gouraud_polytriangle,
        draw_2di_gouraud_polytriangle_direct, draw_2di_gouraud_polytriangle_direct_blend, draw_2di_gouraud_polytriangle_mapped,
        draw_2di_gouraud_polytriangle_direct_depth, draw_2di_gouraud_polytriangle_direct_depth_blend,
        draw_2di_gouraud_polytriangle_mapped_depth, draw_2di_gouraud_polytriangle_mapped_depth),
    ROW(draw_dci_gouraud_polytriangle,
        draw_dci_gouraud_polytriangle_direct, draw_dci_gouraud_polytriangle_direct_blend, draw_dci_gouraud_polytriangle_mapped,
        draw_dci_gouraud_polytriangle_direct_depth, draw_dci_gouraud_polytriangle_direct_blend_depth,
        draw_dci_gouraud_polytriangle_mapped_depth, draw_dci_gouraud_polytriangle_mapped_depth),
    ROW(draw_2d_textured_polytriangle,
        KEPT, KEPT, KEPT,
        draw_2d_textured_polytriangle_direct_depth, draw_2d_textured_polytriangle_direct_depth_blend,
        draw_2d_textured_polytriangle_mapped_depth, draw_2d_textured_polytriangle_mapped_depth_blend),
    ROW(draw_dc_textured_polytriangle,
        KEPT, KEPT, KEPT,
        draw_dc_textured_polytriangle_direct_depth, draw_dc_textured_polytriangle_direct_blend_depth,
        draw_dc_textured_polytriangle_mapped_depth, draw_dc_textured_polytriangle_mapped_depth_blend),
    ROW(draw_2di_textured_polytriangle,
        KEPT, KEPT, KEPT,
        draw_2di_textured_polytriangle_direct_depth, draw_2di_textured_polytriangle_direct_depth_blend,
        draw_2di_textured_polytriangle_mapped_depth, draw_2di_textured_polytriangle_mapped_depth_blend),
    ROW(draw_dci_textured_polytriangle,
        KEPT, KEPT, KEPT,
        draw_dci_textured_polytriangle_direct_depth, draw_dci_textured_polytriangle_direct_blend_depth,
        draw_dci_textured_polytriangle_mapped_depth, draw_dci_textured_polytriangle_mapped_depth_blend),
    ROW(draw_2di_polyline,
        draw_2di_polyline_direct, draw_2di_polyline_direct, draw_2di_polyline_mapped,
        draw_2di_polyline_direct_depth, draw_2di_polyline_direct_depth,
        draw_2di_polyline_mapped_depth, draw_2di_polyline_mapped_depth),
    ROW(draw_dci_polyline,
        draw_dci_polyline_direct, draw_dci_polyline_direct, draw_dci_polyline_mapped,
        draw_dci_polyline_direct_depth, draw_dci_polyline_direct_depth,
        draw_dci_polyline_mapped_depth, draw_dci_polyline_mapped_depth),
    ROW(draw_2di_colorized_polyline,
        draw_2di_colorized_polyline_direct, draw_2di_colorized_polyline_direct, draw_2di_colorized_polyline_mapped,
        draw_2di_colorized_polyline_direct_depth, draw_2di_colorized_polyline_direct_depth,
        draw_2di_colorized_polyline_mapped_depth, draw_2di_colorized_polyline_mapped_depth),
    ROW(draw_dci_colorized_polyline,
        draw_dci_colorized_polyline_direct, draw_dci_colorized_polyline_direct, draw_dci_colorized_polyline_mapped,
        draw_dci_colorized_polyline_direct_depth, draw_dci_colorized_polyline_direct_depth,
        draw_dci_colorized_polyline_mapped_depth, draw_dci_colorized_polyline_mapped_depth),
    ROW(draw_2di_gouraud_polyline,
        draw_2di_gouraud_polyline_direct, draw_2di_gouraud_polyline_direct, draw_2di_gouraud_polyline_mapped,
        draw_2di_gouraud_polyline_direct_depth, draw_2di_gouraud_polyline_direct_depth,
        draw_2di_gouraud_polyline_mapped_depth, draw_2di_gouraud_polyline_mapped_depth),
    ROW(draw_dci_gouraud_polyline,
        draw_dci_gouraud_polyline_direct, draw_dci_gouraud_polyline_direct, draw_dci_gouraud_polyline_mapped,
        draw_dci_gouraud_polyline_direct_depth, draw_dci_gouraud_polyline_direct_depth,
        draw_dci_gouraud_polyline_mapped_depth, draw_dci_gouraud_polyline_mapped_depth),
    ROW(draw_2d_polygon,
        triangulate_2d_polygon, triangulate_2d_polygon, triangulate_2d_polygon,
        triangulate_2d_polygon, triangulate_2d_polygon,
        triangulate_2d_polygon, triangulate_2d_polygon),
    ROW(draw_dc_polygon,
        triangulate_dc_polygon, triangulate_dc_polygon, triangulate_dc_polygon,
        triangulate_dc_polygon, triangulate_dc_polygon,
        triangulate_dc_polygon, triangulate_dc_polygon),
    ROW(draw_2di_polygon,
        triangulate_2di_polygon, triangulate_2di_polygon, triangulate_2di_polygon,
        triangulate_2di_polygon, triangulate_2di_polygon,
        triangulate_2di_polygon, triangulate_2di_polygon),
    ROW(draw_dci_polygon,
        triangulate_dci_polygon, triangulate_dci_polygon, triangulate_dci_polygon,
        triangulate_dci_polygon, triangulate_dci_polygon,
        triangulate_dci_polygon, triangulate_dci_polygon),
    ROW(draw_dci_dot,
        draw_dci_dot_direct, draw_dci_dot_direct, draw_dci_dot_mapped,
        draw_dci_dot_direct_depth, draw_dci_dot_direct_depth,
        draw_dci_dot_mapped_depth, draw_dci_dot_mapped_depth),
    ROW(draw_dci_rgb32_image,
        draw_dci_rgb32_image_direct, draw_dci_rgb32_image_direct_blend, ZD_Standard_Draw_DCI_RGB32_Image,
        draw_dci_rgb32_image_direct_depth, draw_dci_rgb32_image_direct_depth_blend,
        ZD_Standard_Draw_DCI_RGB32_Image, ZD_Standard_Draw_DCI_RGB32_Image),
    ROW(draw_dci_index8_image,
        ZD_Standard_Draw_DCI_Index8_Image, ZD_Standard_Draw_DCI_Index8_Image, draw_dci_index8_image_mapped,
        ZD_Standard_Draw_DCI_Index8_Image, ZD_Standard_Draw_DCI_Index8_Image,
        draw_dci_index8_image_mapped_depth, draw_dci_index8_image_mapped_depth),
    ROW(write_depth_rows,
        KEPT, KEPT, KEPT,
        write_depth_rows_16, write_depth_rows_16,
        write_depth_rows_16, write_depth_rows_16),
    ROW(read_color_buffer,
        read_color_buffer_direct, read_color_buffer_direct, read_color_buffer_mapped,
        read_color_buffer_direct, read_color_buffer_direct,
        read_color_buffer_mapped, read_color_buffer_mapped),
    ROW(read_depth_buffer,
        KEPT, KEPT, KEPT,
        read_depth_buffer_16, read_depth_buffer_16,
        read_depth_buffer_16, read_depth_buffer_16),
    ROW(fill_dc_rectangle,
        fill_dc_rectangle_direct, fill_dc_rectangle_direct, fill_dc_rectangle_mapped,
        fill_dc_rectangle_direct, fill_dc_rectangle_direct,
        fill_dc_rectangle_mapped, fill_dc_rectangle_mapped),
    ROW(clear_depth_buffer,
        clear_depth_buffer_none, clear_depth_buffer_none, clear_depth_buffer_none,
        clear_depth_buffer_16, clear_depth_buffer_16,
        clear_depth_buffer_16, clear_depth_buffer_16),
};

#undef ROW
#undef KEPT

}  // namespace

// Every cell of the table, after establish of a fresh renderer in each combination of depth
// buffer, colour system and blending.
TEST(ActionTable, EveryCellHoldsTheFunctionOfTheTableWrittenOut) {
    // Eight combinations of options map to seven columns: B and B blending both expect column 2.
    // Colour system 1 is direct colour and 0 mapped colour; a buffer depth of 0 means no depth
    // buffer.
    struct column_case {
        char const* name;
        int32_t buffer_depth, color_system;
        bool blending;
        int column;
    } const columns[] = {
        {"A", 0, 1, false, 0}, {"A blending", 0, 1, true, 1}, {"B", 0, 0, false, 2}, {"B blending", 0, 0, true, 2},
        {"C", 16, 1, false, 3}, {"C blending", 16, 1, true, 4}, {"D", 16, 0, false, 5}, {"D blending", 16, 0, true, 6},
    };
    // Guards the table itself: a row deleted by accident would otherwise just go unchecked. The
    // number must change together with the slots.
    EXPECT_EQ(std::size(expected_table), 34u);
    for (column_case const& c : columns) {
        SCOPED_TRACE(c.name);
        // Starts without establish, so that the slots still hold what the host put there. The case
        // A given here has no effect on the outcome, as the three options that decide the column
        // are set next.
        test_host host(A, 8, 8, {0, 0}, false);
        host.options().set_buffer_depth(c.buffer_depth);
        host.options().set_color_system(c.color_system);
        host.options().set_alpha_blending(c.blending);
        // A copy, not a reference, and taken before establish: the kept slots are compared with
        // it, and a reference would compare the table with itself.
        ZT_Actions const before = host.actions();
        host.establish();
        for (expected_slot const& row : expected_table)
            EXPECT_TRUE(row.holds(host.actions(), before, host.renderer, c.column))
                << row.slot << " should hold " << row.functions[c.column];
    }
}

// Works on the module's list alone, without a renderer. An entry may serve several cases through
// its bits, so entries are counted per slot for one case at a time; a slot listed twice would have
// two functions competing for it.
TEST(ActionTable, EachCaseInstallsOneFunctionPerSlotAndLeavesDashesAlone) {
    for (action_case c : all_cases) {
        SCOPED_TRACE(case_name(c));
        std::map<std::string, int> per_slot;
        for (installed_action const& e : action_table())
            if (e.cases & c) ++per_slot[e.slot];
        for (auto const& [slot, n] : per_slot) EXPECT_EQ(n, 1) << slot;
        bool depth = c & (C | C_BLEND | D | D_BLEND);
        // 34 slots with a depth buffer; without one the four textured slots, the depth-row
        // write and the depth read are left alone.
        EXPECT_EQ(per_slot.size(), depth ? 34u : 28u);
    }
}

// The step after the previous test: that the list is not only consistent but was really applied by
// establish. Entries of other cases are skipped, since their functions must not be there.
TEST(ActionTable, EstablishInstallsTheColumnOfItsCase) {
    for (action_case c : all_cases) {
        SCOPED_TRACE(case_name(c));
        test_host host(c);
        for (installed_action const& e : action_table()) {
            if (!(e.cases & c)) continue;
            EXPECT_TRUE(e.is_installed(host.actions())) << e.slot << " should hold " << e.function;
        }
        // is_installed is asked about the function; owner and enabled flag are checked here on one
        // slot as a sample.
        EXPECT_EQ(host.actions().draw_dci_gouraud_polytriangle.owner, host.renderer);
        EXPECT_EQ(host.actions().draw_dci_gouraud_polytriangle.enabled, 1);
    }
}

TEST(ActionTable, CasesWithoutDepthGiveTheDepthSlotsBackToTheHost) {
    test_host host(C);
    // First shows that the slot was taken, so that finding the default there later proves it was
    // given back.
    EXPECT_EQ(host.actions().write_depth_rows.function, &write_depth_rows_16);
    // A first establish without depth leaves them as the host had them: here the defaults.
    test_host fresh(A);
    EXPECT_EQ(fresh.actions().draw_dci_textured_polytriangle.function, &ZD_Standard_Draw_DCI_Textured_Polytriangle);
    EXPECT_EQ(fresh.actions().read_depth_buffer.function, &ZD_Default_Read_Depth_Buffer);

    // set_case only changes the options; the buffers and slots follow at the next establish.
    host.set_case(B);
    host.establish();
    EXPECT_FALSE(host.renderer->depth_image);
    // Clearing differs from the other depth slots: without a depth buffer it gets a function of
    // the renderer's own instead of going back to the host.
    EXPECT_EQ(host.actions().clear_depth_buffer.function, &clear_depth_buffer_none);
    // Keeping the 16-bit functions here would leave the host calling depth code for a renderer
    // whose depth image is gone.
    EXPECT_EQ(host.actions().write_depth_rows.function, &ZD_Default_Write_Depth_Rows);
    EXPECT_EQ(host.actions().read_depth_buffer.function, &ZD_Default_Read_Depth_Buffer);
    EXPECT_EQ(host.actions().draw_2d_textured_polytriangle.function, &ZD_Standard_Draw_2D_Textured_Polytriangle);
    EXPECT_EQ(host.actions().draw_dci_textured_polytriangle.function, &ZD_Standard_Draw_DCI_Textured_Polytriangle);
}

TEST(Establish, BuffersAreMadeOnceAndPublished) {
    test_host host(C, 12, 7);
    ZT_Software_Renderer& r = *host.renderer;
    // One callback for the colour image and one for the depth image, made by the establish that
    // the fixture ran.
    EXPECT_EQ(host.image_callbacks, 2);
    ASSERT_TRUE(r.color_image);
    EXPECT_EQ(r.color_image->format, ZT_FORMAT_RGB32);
    EXPECT_EQ(r.depth_image->format, ZT_FORMAT_DEPTH_16);
    EXPECT_EQ(r.window_width, 12);
    EXPECT_EQ(r.window_height, 7);
    EXPECT_TRUE(r.color_buffer_ready);
    EXPECT_TRUE(r.depth_buffer_ready);
    EXPECT_EQ(option_pointer_value(r.current_option_handles[option_color_buffer], 0), r.color_image.get());
    // Bare addresses, good only for comparing while the images live. After the resize the test
    // checks sizes instead, as a new image may be given the address of a released one.
    ZT_Shared_Image* color = r.color_image.get();
    ZT_Shared_Image* depth = r.depth_image.get();

    // Unchanged options: no callback, same buffers.
    host.establish();
    EXPECT_EQ(host.image_callbacks, 2);
    EXPECT_EQ(r.color_image.get(), color);
    EXPECT_EQ(r.depth_image.get(), depth);

    // A new window size re-creates both and republishes the colour buffer.
    host.options().set_window_size({20, 9});
    host.establish();
    // Two more callbacks, 2 + 2 = 4: a new size replaces both images, not just the colour buffer.
    EXPECT_EQ(host.image_callbacks, 4);
    EXPECT_EQ(r.color_image->width, 20);
    EXPECT_EQ(r.depth_image->height, 9);
    // The published pointer has to follow the new image, or users of the option would go on with
    // the replaced one.
    EXPECT_EQ(option_pointer_value(r.current_option_handles[option_color_buffer], 0), r.color_image.get());

    // Mapped colour re-creates the colour buffer with format 1, also for colour systems other than 0 and 1.
    for (int32_t system : {0, 5}) {
        SCOPED_TRACE(system);
        host.options().set_color_system(system);
        host.establish();
        EXPECT_EQ(r.color_image->format, ZT_FORMAT_INDEX_8);
        EXPECT_TRUE(r.color_buffer_ready);
        EXPECT_EQ(host.actions().fill_dc_rectangle.function, &fill_dc_rectangle_mapped);
        // Going back to direct colour makes each round start from an RGB32 buffer. Without it
        // system 5 would find the 8-bit buffer left by system 0 and show nothing about
        // re-creation.
        host.options().set_color_system(1);
        host.establish();
        EXPECT_EQ(r.color_image->format, ZT_FORMAT_RGB32);
    }
}

TEST(Establish, AdoptsTheColourBufferOption) {
    test_host host(A, 10, 6, {0, 0}, false);
    ZT_Handle<ZT_Shared_Image> image(new ZT_Shared_Image(10, 6, ZT_FORMAT_RGB32));
    // The cast to ZT_Object* makes this a counted object value; the same address passed as void*
    // would be a plain pointer, which the next test shows is not adopted.
    host.renderer->current_option_handles[option_color_buffer]->set(ZT_Option_Value(static_cast<ZT_Object*>(image.get())));
    host.establish();
    // Size and format already match the window and the direct colour system, so the host is never
    // asked for an image.
    EXPECT_EQ(host.image_callbacks, 0);
    EXPECT_EQ(host.renderer->color_image.get(), image.get());
    EXPECT_EQ(image->reference_count, 3);  // ours, the option's, the renderer's
}

// The option is a plain pointer option: only a counted image in it is adopted. Anything else
// is no image, and establish makes and publishes its own buffer: a plain pointer (even to an
// image of the right size, or to zeroed memory that a count taken and dropped would "delete"),
// or a host object of another class.
TEST(Establish, AdoptsOnlyACountedImageFromTheColourBufferOption) {
    // Would be adopted if it were given as a counted object: size and format are right. Only the
    // kind of the option value speaks against it.
    ZT_Handle<ZT_Shared_Image> fitting(new ZT_Shared_Image(10, 6, ZT_FORMAT_RGB32));
    alignas(16) unsigned char zeros[sizeof(ZT_Shared_Image)] = {};
    ZT_Handle<ZT_String_Body> other(new ZT_String_Body("not an image"));
    ZT_Option_Value const values[] = {ZT_Option_Value(static_cast<void*>(fitting.get())),
                                      ZT_Option_Value(static_cast<void*>(zeros)),
                                      ZT_Option_Value(static_cast<ZT_Object*>(other.get()))};
    for (ZT_Option_Value const& value : values) {
        // A fresh host for every value, destroyed at the end of the round, so the counts checked
        // after the loop include no renderer.
        test_host host(A, 10, 6, {0, 0}, false);
        host.renderer->current_option_handles[option_color_buffer]->set(value);
        host.establish();
        // One callback, as case A has no depth buffer: the renderer made its colour image itself.
        EXPECT_EQ(host.image_callbacks, 1);
        EXPECT_NE(host.renderer->color_image.get(), fitting.get());
        ASSERT_TRUE(host.renderer->color_buffer_ready);
        EXPECT_EQ(option_pointer_value(host.renderer->current_option_handles[option_color_buffer], 0),
                  host.renderer->color_image.get());
    }
    // Every byte is still 0, so nothing was left written in the memory behind the plain pointer.
    // The cast to long matches the signed result of std::count.
    EXPECT_EQ(std::count(zeros, zeros + sizeof zeros, 0), long(sizeof zeros));
    // The option held the address without taking a count, so only the handle of this test remains.
    EXPECT_EQ(fitting->reference_count, 1);
    EXPECT_EQ(other->reference_count, 2);  // ours and the value's: no renderer kept one
}

TEST(Establish, AFailedOrWrongImageLeavesEveryActionDrawingNothing) {
    test_host host(C, 8, 8, {0, 0}, false);
    host.fail_image_callback = true;
    host.establish();
    EXPECT_FALSE(host.renderer->color_buffer_ready);
    EXPECT_FALSE(host.renderer->depth_buffer_ready);
    // No check follows these two calls: the point is that they return without reaching for an
    // image that does not exist. The slots are filled even when no buffer is ready, so each action
    // has to test for that itself.
    host.actions().fill_dc_rectangle.function(host.renderer, host.rendition);
    host.actions().clear_depth_buffer.function(host.renderer, host.rendition);

    // An adopted image of the wrong size is replaced; if the callback then fails, nothing is ready.
    test_host wrong(A, 8, 8, {0, 0}, false);
    ZT_Handle<ZT_Shared_Image> small(new ZT_Shared_Image(4, 4, ZT_FORMAT_RGB32));
    // Put directly into the renderer instead of through the option, as if left over from an
    // earlier window size.
    wrong.renderer->color_image = small;
    wrong.fail_image_callback = true;
    wrong.establish();
    // The 4 by 4 image must not stay in use as a stopgap: drawing in an 8 by 8 window would run
    // past its rows.
    EXPECT_FALSE(wrong.renderer->color_buffer_ready);
}

// The actions address pixels through the row tables the renderer keeps beside its buffers:
// every establish sets them to the images' tables, null where a buffer is not ready, so that a
// new window size draws into the new buffers and never into the released ones.
TEST(Establish, TheRowTablesFollowTheBuffers) {
    test_host host(C, 8, 8);
    ZT_Software_Renderer& r = *host.renderer;
    host.rendition->clip->hidden_surface = 1;
    // Draws through both kinds of action, a dot at depth 100 and then a triangle at depth 50 with
    // its right angle at (0, 0). The slanted side runs from (x + 1, 0) to (0, y + 1), so the pixel
    // (x, y) lies outside the triangle and keeps what the dot wrote.
    auto draw = [&](int32_t x, int32_t y) {
        // Set on every call because the window size changes between calls; a rectangle from the
        // old size would not fit the new buffers.
        host.clip().clip_rectangle = host.window_rectangle();
        ZT_DCI_Point const dot{x, y, 100};
        ZT_RGB32 const color{1, 2, 3, 255};
        host.actions().draw_dci_dot.function(host.renderer, host.rendition, &dot, &color);
        ZT_DCI_Point const strip[3] = {{0, 0, 50}, {x + 1, 0, 50}, {0, y + 1, 50}};
        ZT_RGB32 const colors[3] = {color, color, color};
        host.actions().draw_dci_gouraud_polytriangle.function(host.renderer, host.rendition, 3, strip, colors);
    };
    // The tables point into the images and own nothing, so they have to be renewed whenever an
    // image is. The conditional keeps the test from dereferencing an image that is not there. The
    // wide sizes are 64-bit copies of the window size and must change with it.
    auto expect_tables = [&] {
        EXPECT_EQ(r.color_rows, r.color_buffer_ready ? r.color_image->rows_up : nullptr);
        EXPECT_EQ(r.depth_rows, r.depth_buffer_ready ? r.depth_image->rows_up : nullptr);
        EXPECT_EQ(r.color_top, r.color_buffer_ready ? r.color_image->rows_up[0] : nullptr);
        EXPECT_EQ(r.depth_top, r.depth_buffer_ready ? r.depth_image->rows_up[0] : nullptr);
        EXPECT_EQ(r.wide_width, uint64_t(r.window_width));
        EXPECT_EQ(r.wide_height, uint64_t(r.window_height));
    };
    // The state after the fixture's establish, as a baseline before the first resize.
    expect_tables();
    host.options().set_window_size({20, 9});
    host.establish();
    expect_tables();
    // Sets the new depth buffer to the farthest value, so that both depths, 100 and 50, pass the
    // depth test.
    host.fill_depths(0xFFFF);
    // The last pixel of the 20 by 9 window. Column 19 and row 8 both lie beyond the old 8 by 8
    // buffers, so a stale table or width would miss it.
    draw(19, 8);
    // 100 comes from the dot and 50 at (0, 0) from the triangle: each action used the new depth
    // rows. The colour 1, 2, 3, 255 reads as 0xFF030201 because the first byte is the lowest of
    // the word.
    EXPECT_EQ(host.depth(19, 8), 100);
    EXPECT_EQ(host.depth(0, 0), 50);
    EXPECT_EQ(host.pixel(19, 8), 0xFF030201u);

    host.options().set_buffer_depth(0);
    host.establish();
    expect_tables();
    // expect_tables only ties the table to the ready flag; this adds that the depth buffer is
    // really off, while colour goes on.
    EXPECT_EQ(r.depth_rows, nullptr);
    host.fail_image_callback = true;
    // The new size is needed to provoke the failure: with unchanged options establish keeps its
    // buffers and does not call back.
    host.options().set_window_size({6, 6});
    host.establish();
    expect_tables();
    EXPECT_EQ(r.color_rows, nullptr);
    draw(3, 3);  // nothing ready: draws nothing, reads no table
}

// The depth buffer is on from a buffer depth of 1.
TEST(Establish, ABufferDepthOfOneOrMoreTurnsTheDepthBufferOn) {
    // Covers both sides of the limit between 0 and 1. A negative depth counts as none, and 1 and 2
    // get the same 16-bit functions as 16.
    for (int32_t depth : {-1, 0, 1, 2, 16}) {
        SCOPED_TRACE(depth);
        test_host host(A, 6, 4, {0, 0}, false);
        host.options().set_buffer_depth(depth);
        host.establish();
        bool on = depth >= 1;
        EXPECT_EQ(bool(host.renderer->depth_image), on);
        EXPECT_EQ(host.renderer->depth_buffer_ready, on);
        // Buffer, ready flag and installed functions must agree: a depth function without a depth
        // image, or the reverse, would be a mixed state.
        EXPECT_EQ(host.actions().clear_depth_buffer.function, on ? &clear_depth_buffer_16 : &clear_depth_buffer_none);
        EXPECT_EQ(host.actions().draw_dci_polytriangle.function,
                  on ? &draw_dci_polytriangle_direct_depth : &draw_dci_polytriangle_direct);
    }
}

TEST(Establish, OriginAndColourCube) {
    test_host host(B, 8, 8, {100, 50}, false);
    host.options().set_palette(ZT_Palette::make_cube_palette({6, 6, 6}, 10));
    host.establish();
    // The origin is the window's position, which the actions subtract to get from device
    // coordinates to buffer columns and rows.
    EXPECT_EQ(host.renderer->origin_x, 100);
    EXPECT_EQ(host.renderer->origin_y, 50);
    EXPECT_EQ(host.renderer->color_cube.base_index, 10);
    // With 6 levels per channel the first channel steps by 6 * 6 = 36, and the highest level is 6
    // - 1 = 5.
    EXPECT_EQ(host.renderer->color_cube.multiplier[0], 36);
    EXPECT_EQ(host.renderer->color_cube.highest_level[2], 5);

    host.options().set_local_coordinates(true);
    host.options().set_palette(ZT_Palette());  // no cube: the copy stays
    host.establish();
    // With local coordinates the origin is 0 although the window itself still lies at (100, 50).
    EXPECT_EQ(host.renderer->origin_x, 0);
    EXPECT_EQ(host.renderer->origin_y, 0);
    EXPECT_EQ(host.renderer->color_cube.base_index, 10);
}

TEST(Establish, DestroyingReleasesTheBuffers) {
    // Declared outside the inner block so that it outlives the host and can still read the count
    // after the renderer is destroyed.
    ZT_Handle<ZT_Shared_Image> kept;
    {
        test_host host(C, 4, 4);
        kept = host.renderer->depth_image;
        // The renderer's count and that of kept. If destroying the host leaked the image, the
        // count would remain at 2 below.
        EXPECT_EQ(kept->reference_count, 2);
    }
    EXPECT_EQ(kept->reference_count, 1);
}

TEST(Establish, PublishingTheMaskCacheKeepsTheHostsCurrentSettings) {
    test_host host(A, 8, 8, {0, 0}, false);
    ZT_Software_Renderer& r = *host.renderer;
    // Set in the current table only, as a host would do. The option starts out false, so a
    // publication that refilled this table from the renderer's defaults would switch it off again.
    r.current_option_handles[option_use_mask]->set(ZT_Option_Value(true));
    host.establish();
    ASSERT_TRUE(r.mask_cache);
    // The new cache shows in the current table, and "Use Mask" there is still on.
    EXPECT_EQ(option_pointer_value(r.current_option_handles[option_mask_cache], 0), r.mask_cache.get());
    EXPECT_TRUE(option_bool_value(r.current_option_handles[option_use_mask], 0));
    mask_cache* cache = r.mask_cache.get();
    // A second establish without changes must keep the cache object, as others may have picked it
    // up through the shared option.
    host.establish();
    EXPECT_EQ(r.mask_cache.get(), cache);
}
