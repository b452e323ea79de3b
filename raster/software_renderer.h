// The renderer object that the module builds for the host: the record every action reads
// (buffers, origin, window size, colour cube, mask cache). Its virtual operations live in frame/.
#pragma once
#include <zorvav/zorvav.h>

#include "raster/mask_cache.h"

// Indices of the seven registered options in the handle arrays.
enum renderer_option_index : int {
    option_margin = 0,
    option_color_buffer = 1,
    option_depth_buffer = 2,
    option_mask_cache = 3,
    option_try_mmx = 4,
    option_use_mask = 5,
    option_clip_phase = 6,
    renderer_option_count = 7,
};

class ZT_Software_Renderer : public ZT_Renderer_Data {
public:
    explicit ZT_Software_Renderer(ZT_Renderer_Data* parent) : ZT_Renderer_Data(parent) { construct_renderer(parent); }
    ~ZT_Software_Renderer() override { destroy_renderer(); }
    ZT_Object* clone() const override;

    ZT_Renderer_Options* current_options() override;
    ZT_Renderer_Options const* current_options() const override;
    ZT_Option_Table* current_option_table() override;
    int establish() override;
    void begin_picture(ZT_Document_Info* info) override;
    void end_picture() override;
    void update(ZT_Int_Rectangle const& rectangle) override;

    void construct_renderer(ZT_Renderer_Data* parent);
    void destroy_renderer();
    void register_renderer_options(ZT_Option_Table& table, ZT_Option* handles[renderer_option_count]);
    // Establish's last step: keeps, adopts, makes or drops the mask cache by "Use Mask".
    void establish_mask_cache(ZT_Option_Table* current_table);

    ZT_Option* own_option_handles[renderer_option_count] = {};
    ZT_Option* current_option_handles[renderer_option_count] = {};
    ZT_Handle<ZT_Shared_Image> color_image;
    ZT_Handle<ZT_Shared_Image> depth_image;
    ZT_Handle<::mask_cache> mask_cache;
    int32_t origin_x = 0;
    int32_t origin_y = 0;
    int32_t window_width = 0;
    int32_t window_height = 0;
    ZT_Color_Cube color_cube{ZT_Int_RGB{2, 2, 2}, 1.0f, 0};
    int32_t last_fill_index = -1;

    // Set by establish's buffer check: the colour buffer has the window's size and the colour
    // system's format; the depth buffer (when on) has the window's size and format 3. Actions
    // draw nothing into a buffer that is not ready.
    bool color_buffer_ready = false;
    bool depth_buffer_ready = false;

    // The rows_up tables of the colour and depth images while their buffers are ready (else
    // null), set with the flags: the actions index them directly, one load fewer per pixel
    // address than through the image. An image's rows never move, and only establish replaces
    // the images.
    uint8_t* const* color_rows = nullptr;
    uint8_t* const* depth_rows = nullptr;
    // The same rows as an address and a step, for the dots, to which a multiply costs less than
    // a load from the table: row y of rows_up starts at top + y * step (an image's rows lie in
    // one block, bytes_per_row apart, and rows_up runs them backwards, so the step is minus
    // bytes_per_row). And the window's origin and size widened to 64 bits, against which a
    // dot's point is tested without widening them each time. All of these are set by
    // establish alone, from the images and the window.
    uint8_t* color_top = nullptr;
    uint8_t* depth_top = nullptr;
    intptr_t color_row_step = 0;
    intptr_t depth_row_step = 0;
    int64_t wide_origin_x = 0;
    int64_t wide_origin_y = 0;
    uint64_t wide_width = 0;
    uint64_t wide_height = 0;
};

// The renderer behind an action's renderer argument.
inline ZT_Software_Renderer* software_renderer(ZT_Renderer_Data* renderer) {
    return static_cast<ZT_Software_Renderer*>(renderer);
}

// Option readers: element index of the option's current value.
bool option_bool_value(ZT_Option const* option, int index);
void* option_pointer_value(ZT_Option const* option, int index);

// Empty clean-up step; ignores any address it is given.
void no_operation(void const* = nullptr);
