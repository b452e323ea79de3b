#include "frame/action_table.h"
#include "raster/software_renderer.h"
#include "raster/handles.h"

namespace {

bool image_matches(ZT_Shared_Image const* image, int32_t width, int32_t height, int32_t format) {
    return image && image->valid() && image->format == format && image->width == width &&
           image->height == height &&
           int64_t(image->bytes_per_row) * 8 >= int64_t(width) * ZT_Shared_Image::bits_per_pixel(format);
}

// The host object of class T that an option's pointer value holds, or null. Only a value that
// holds a count of a host object is looked at: a plain pointer, or an object of another class,
// is nothing to adopt.
template <class T>
T* option_object(ZT_Option const* option) {
    auto* held = static_cast<ZT_Object*>(option_pointer_value(option, 0));
    if (!held || !option->value->holds_object) return nullptr;
    return dynamic_cast<T*>(held);
}

}  // namespace

int ZT_Software_Renderer::establish() {
    ZT_Renderer_Options const& options = *current_options();
    ZT_Option_Table* table = current_option_table();
    action_case which = case_of(options);
    bool depth_on = options.buffer_depth() >= 1;
    bool direct = options.color_system() == 1;

    install_actions(actions, this, which);

    if (options.local_coordinates()) {
        origin_x = 0;
        origin_y = 0;
    } else {
        origin_x = options.window_origin().x;
        origin_y = options.window_origin().y;
    }

    ZT_Palette const& palette = options.palette();
    if (palette.body && palette.body->cube) color_cube = *palette.body->cube;

    if (auto* adopted = option_object<ZT_Shared_Image>(current_option_handles[option_color_buffer]))
        assign_handle_pointer(color_image, adopted);

    // Every colour system other than direct installs the mapped actions, so it needs the mapped
    // buffer format too.
    ZT_Int_XY size = options.window_size();
    int32_t color_format = direct ? ZT_FORMAT_RGB32 : ZT_FORMAT_INDEX_8;
    bool recreate = handle_is_null(color_image) || color_image->format != color_format ||
                    color_image->width != size.x || color_image->height != size.y;
    if (recreate && image_callback) {
        int32_t format = color_format;
        image_callback(image_callback_user, size.x, size.y, &format, &color_image);
        if (ZT_Option* option = current_option_handles[option_color_buffer])
            option->set(color_image ? ZT_Option_Value(static_cast<ZT_Object*>(color_image.get()))
                                    : ZT_Option_Value(static_cast<void*>(nullptr)));
    }

    if (depth_on) {
        if (handle_is_null(depth_image) || depth_image->format != ZT_FORMAT_DEPTH_16 ||
            depth_image->width != size.x || depth_image->height != size.y) {
            if (image_callback) {
                int32_t format = ZT_FORMAT_DEPTH_16;
                image_callback(image_callback_user, size.x, size.y, &format, &depth_image);
            }
        }
    } else {
        release_reference(depth_image);
    }

    window_width = size.x;
    window_height = size.y;

    // The one check of what the callback produced; every action relies on it.
    color_buffer_ready = image_matches(color_image.get(), size.x, size.y, color_format);
    depth_buffer_ready = depth_on && image_matches(depth_image.get(), size.x, size.y, ZT_FORMAT_DEPTH_16);
    color_rows = color_buffer_ready ? color_image->rows_up : nullptr;
    depth_rows = depth_buffer_ready ? depth_image->rows_up : nullptr;
    color_top = color_buffer_ready ? color_rows[0] : nullptr;
    depth_top = depth_buffer_ready ? depth_rows[0] : nullptr;
    color_row_step = color_buffer_ready ? -intptr_t(color_image->bytes_per_row) : 0;
    depth_row_step = depth_buffer_ready ? -intptr_t(depth_image->bytes_per_row) : 0;
    wide_origin_x = origin_x;
    wide_origin_y = origin_y;
    wide_width = uint32_t(window_width);
    wide_height = uint32_t(window_height);

    establish_mask_cache(table);
    return 0;
}

// "Use Mask" off: the renderer keeps no mask cache. On: it takes over the cache that the
// current table's "Mask Cache" option holds (shared with whoever put it there), or makes one
// and publishes it in its own table and, through update_current_options, the current one.
// Either way the cache is emptied, so every establish starts from no masks. The option's value
// holds a count of the cache, so the cache outlives a renderer that drops it.
void ZT_Software_Renderer::establish_mask_cache(ZT_Option_Table*) {
    if (!option_bool_value(current_option_handles[option_use_mask], 0)) {
        release_reference(mask_cache);
        return;
    }
    if (auto* supplied = option_object<::mask_cache>(current_option_handles[option_mask_cache])) {
        assign_handle_pointer(mask_cache, supplied);
        clear_mask_cache(*mask_cache);
        return;
    }
    {
        std::lock_guard<std::recursive_mutex> lock(ZORVA.host_lock);
        assign_handle_pointer(mask_cache, new_mask_cache());
    }
    if (handle_is_null(mask_cache)) {
        // No cache could be made: a failure is not the absence of a mask, so primitives of a
        // complex clip region must draw nothing rather than unmasked.
        assign_handle_pointer(mask_cache, mask_cache_without_room());
        return;
    }
    if (ZT_Option* own = own_option_handles[option_mask_cache])
        own->set(ZT_Option_Value(static_cast<ZT_Object*>(mask_cache.get())));
    update_current_options();
    clear_mask_cache(*mask_cache);
}
