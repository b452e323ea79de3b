/*
 * Creates the renderer object for the host and manages its set-up, options and tear-down. The
 * exported entry point allocates and constructs the object; construct_renderer then fills two
 * option tables, the renderer's own and the current one, and keeps the returned option pointers in
 * matching handle arrays. The two option readers take such option pointers and fall back to false
 * or null when there is no value. destroy_renderer drops the references to the images and the mask
 * cache.
 */
#include "frame/module_entry.h"
#include "raster/software_renderer.h"

#include <new>

#include "raster/handles.h"

// Module identification for the host's module scanner, in a read-only data block.
extern "C" __attribute__((visibility("hidden"), used)) char const kvrv_module_info[] =
    "InternalName=KVR\0ModulePlatform=1\0ModuleType=00000002\0";

// parent itself must not be null, since it is dereferenced. Allocation and construction are
// separate steps so that a failed allocation returns null before the constructor runs; the global
// placement form skips the class's own operator new.
extern "C" ZT_Renderer_Data* ZD_Renderer(ZT_Renderer_Data* const* parent) {
    void* storage = ZT_Object::operator new(sizeof(ZT_Software_Renderer));
    if (!storage) return nullptr;
    return ::new (storage) ZT_Software_Renderer(*parent);
}

void no_operation(void const*) {}

// The value is read as an array of bytes without a check of its kind. With count 1, index 0 reads
// the byte and index 1 gives false; index must not be negative.
bool option_bool_value(ZT_Option const* option, int index) {
    if (!option || !option->value || index >= option->value->count) return false;
    return static_cast<unsigned char const*>(option->value->data())[index] != 0;
}

// The kind is checked first because the bytes of another kind would be read as an address. Null
// can mean a missing value or a stored null.
void* option_pointer_value(ZT_Option const* option, int index) {
    if (!option || !option->value || option->value->kind != ZT_Option_Enum::Kind_Pointer ||
        index >= option->value->count)
        return nullptr;
    return static_cast<void* const*>(option->value->data())[index];
}

void ZT_Software_Renderer::construct_renderer(ZT_Renderer_Data*) {
    register_renderer_options(*own_option_table, own_option_handles);
    register_renderer_options(*current_option_table_, current_option_handles);
    ZT_Renderer_Options& own = own_renderer_options;
    own.set_buffer_depth(16);
    own.set_backing_store(true);
    own.set_supports_complex_clip(true);
    set_standard_actions(false);
    last_fill_index = -1;
}

// Each temporary option and name is released when it goes out of scope, before the next step.
void ZT_Software_Renderer::register_renderer_options(ZT_Option_Table& table, ZT_Option* handles[renderer_option_count]) {
    using S = ZT_Option_Enum;
    handles[option_margin] = table.add(ZT_Option(ZT_String("Margin"), S::Scope_Renderer, int32_t(0)));
    // The cast gives the default the type void*, which a bare nullptr lacks.
    handles[option_color_buffer] = table.add(ZT_Option(ZT_String("Color Buffer"), S::Scope_Renderer, static_cast<void*>(nullptr)));
    handles[option_depth_buffer] = table.add(ZT_Option(ZT_String("Depth Buffer"), S::Scope_Renderer, static_cast<void*>(nullptr)));
    handles[option_try_mmx] = table.add(ZT_Option(ZT_String("Try MMX"), S::Scope_Renderer, false));
    handles[option_use_mask] = table.add(ZT_Option(ZT_String("Use Mask"), S::Scope_Renderer, false));
    handles[option_clip_phase] = table.add(ZT_Option(ZT_String("Clip Phase"), S::Scope_Renderer, false));
    // Looked up before adding, so an existing entry is reused: if both tables are the same object,
    // the second call finds the option the first one added.
    if (ZT_Option* found = table.find(ZT_String("Mask Cache")))
        handles[option_mask_cache] = found;
    else
        handles[option_mask_cache] = table.add(ZT_Option(ZT_String("Mask Cache"), S::Scope_Shared, static_cast<void*>(nullptr)));
}

void ZT_Software_Renderer::destroy_renderer() {
    release_reference(mask_cache);
    release_reference(depth_image);
    release_reference(color_image);
}

// Callers must expect null here, not a copy.
ZT_Object* ZT_Software_Renderer::clone() const { return nullptr; }

// Goes through current, so when that is another renderer, the options set in construct_renderer
// are not the ones returned.
ZT_Renderer_Options* ZT_Software_Renderer::current_options() { return &current->current_renderer_options; }
ZT_Renderer_Options const* ZT_Software_Renderer::current_options() const { return &current->current_renderer_options; }
ZT_Option_Table* ZT_Software_Renderer::current_option_table() { return current->current_option_table_.get(); }
void ZT_Software_Renderer::begin_picture(ZT_Document_Info*) {}
void ZT_Software_Renderer::end_picture() { no_operation(); }
