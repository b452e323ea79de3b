// Test host: a renderer made through ZD_Renderer for one case, small guarded buffers, a
// rendition, and readers of pixels, depths and the host journal.
#pragma once
#include <zorvav/zorvav.h>

#include <cstdint>
#include <string>
#include <vector>

#include "frame/action_table.h"
#include "frame/module_entry.h"
#include "raster/software_renderer.h"

// A block of memory whose end abuts an inaccessible page, and with one before it, so that an
// overrun of a buffer faults at once.
class guarded_block {
public:
    explicit guarded_block(size_t bytes);
    ~guarded_block();
    guarded_block(guarded_block const&) = delete;
    guarded_block& operator=(guarded_block const&) = delete;
    uint8_t* data() const { return data_; }

private:
    uint8_t* mapping_ = nullptr;
    size_t mapping_bytes_ = 0;
    uint8_t* data_ = nullptr;
};

struct blit_call {
    ZT_DCI_Point from, to;
    ZT_Shared_Image const* image;
    int32_t screen_x, screen_y;
};

class test_host {
public:
    // Sets the current renderer options for the case, the window size and origin, and
    // establishes (unless establish_now is false).
    explicit test_host(action_case which = A, int32_t width = 16, int32_t height = 16, ZT_Int_XY origin = {0, 0},
                       bool establish_now = true);
    ~test_host();
    test_host(test_host const&) = delete;
    test_host& operator=(test_host const&) = delete;

    void set_case(action_case which);
    int establish() { return renderer->establish(); }
    // Hands the renderer a colour buffer of the test's making in place of its own, as a host
    // does: through the colour-buffer option, then establish (which adopts it when it fits).
    void adopt_color_image(ZT_Shared_Image* image);
    ZT_Renderer_Options& options() { return *renderer->current_options(); }
    ZT_Actions& actions() { return renderer->actions; }

    // The rendition's records (clip rectangle = the window after construction).
    ZT_Clip_Record& clip() { return *rendition->clip; }
    ZT_Color_Record& color() { return *rendition->color; }
    ZT_Face_Record& face() { return *rendition->face; }
    ZT_Line_Record& line() { return *rendition->line; }
    ZT_Drawing_Mode_Record& mode() { return *rendition->drawing_mode; }
    // The clip rectangle of the whole window in device coordinates.
    ZT_Int_Rectangle window_rectangle() const;

    // Buffers, in device coordinates (row y - origin_y through rows_up, column x - origin_x).
    uint32_t pixel(int32_t x, int32_t y) const;
    uint8_t index(int32_t x, int32_t y) const;
    uint16_t depth(int32_t x, int32_t y) const;
    void set_pixel(int32_t x, int32_t y, uint32_t value);
    void set_index(int32_t x, int32_t y, uint8_t value);
    void set_depth(int32_t x, int32_t y, uint16_t value);
    void fill_pixels(uint32_t value);   // the whole 32-bit colour buffer
    void fill_indices(uint8_t value);   // the whole 8-bit colour buffer
    void fill_depths(uint16_t value);   // the whole depth buffer
    // A copy of the colour buffer, row by row from the highest device y down (32-bit words, or
    // indices widened), and of the depth buffer.
    std::vector<uint32_t> color_snapshot() const;
    std::vector<uint16_t> depth_snapshot() const;

    // The colour buffer as text, top row (highest y) first: '.' for `background`, otherwise a
    // letter per distinct value in order of appearance ('A', 'B', ...).
    std::string picture(uint32_t background = 0) const;

    ZT_Renderer_Data parent{nullptr};
    ZT_Software_Renderer* renderer = nullptr;
    ZT_Rendition rendition{new ZT_Net_Rendition};

    // Image callback counters and the guarded blocks it handed out.
    int image_callbacks = 0;
    bool fail_image_callback = false;  // leave the handle empty
    std::vector<blit_call> blits;

private:
    static void image_callback(void* user, int32_t width, int32_t height, int32_t* format, ZT_Image_Handle* image);
    static void blit_callback(void* user, ZT_DCI_Point const* from, ZT_DCI_Point const* to,
                              ZT_Image_Handle const* image, int32_t screen_x, int32_t screen_y);
    std::vector<guarded_block*> blocks_;
};

// The journal entries of one routine.
std::vector<ZT_Journal_Entry> journal_of(std::string const& action);
