#include "frame/buffer_actions.h"

#include <algorithm>
#include <cstring>

#include "raster/software_renderer.h"
#include "raster/handles.h"
#include "raster/triangle_spans_sse2.h"

namespace {

// A rectangle in buffer coordinates, inclusive, after clipping to the buffer.
struct buffer_rectangle {
    int32_t left, right, bottom, top;
    bool empty() const { return left > right || bottom > top; }
};

// A rectangle in buffer coordinates clipped to a width by height buffer. Computed in 64 bits
// so that no coordinate the host passes can overflow.
buffer_rectangle clip_to_buffer(int64_t left, int64_t right, int64_t bottom, int64_t top, int64_t width,
                                int64_t height) {
    left = std::max<int64_t>(left, 0);
    right = std::min<int64_t>(right, width - 1);
    bottom = std::max<int64_t>(bottom, 0);
    top = std::min<int64_t>(top, height - 1);
    if (left > right || bottom > top) return {0, -1, 0, -1};
    return {int32_t(left), int32_t(right), int32_t(bottom), int32_t(top)};
}

// Device rectangle to buffer coordinates, clipped to a width by height buffer.
buffer_rectangle to_buffer(ZT_Software_Renderer const& r, int64_t left, int64_t right, int64_t bottom, int64_t top,
                           int32_t width, int32_t height) {
    return clip_to_buffer(left - r.origin_x, right - r.origin_x, bottom - r.origin_y, top - r.origin_y, width, height);
}

buffer_rectangle clip_rectangle_in_buffer(ZT_Software_Renderer const& r, ZT_Rendition const& rendition,
                                          ZT_Shared_Image const& image) {
    ZT_Int_Rectangle const& c = rendition->clip->clip_rectangle;
    return to_buffer(r, c.left, c.right, c.bottom, c.top, image.width, image.height);
}

// n pixels of one value from p: bytes and 16-bit values whose bytes are all equal (the depth
// clear's 0xFFFF) by memset, words by fill_words' vector stores.
template <class Pixel>
void fill_pixels(Pixel* p, size_t n, Pixel value) {
    if constexpr (sizeof(Pixel) == 4) {
        // a whole-buffer block may exceed what one call of fill_words counts
        for (size_t done = 0; done < n;) {
            uint32_t const part = uint32_t(std::min<size_t>(n - done, size_t(1) << 30));
            fill_words(p + done, part, value);
            done += part;
        }
    } else if (sizeof(Pixel) == 1 || uint8_t(value) == uint8_t(value >> 8)) {
        std::memset(p, uint8_t(value), n * sizeof(Pixel));
    } else {
        std::fill(p, p + n, value);
    }
}

// Fills a clipped rectangle of an image with one pixel value; rows of the
// whole width go as one block (row top has the lowest address of the run).
template <class Pixel>
void fill_rectangle(ZT_Shared_Image& image, buffer_rectangle const& rect, Pixel value) {
    if (rect.empty()) return;
    int32_t rows = rect.top - rect.bottom + 1;
    if (rect.left == 0 && rect.right == image.width - 1) {
        size_t bytes = size_t(rows) * size_t(image.bytes_per_row);
        fill_pixels(reinterpret_cast<Pixel*>(image.rows_up[rect.top]), bytes / sizeof(Pixel), value);
        return;
    }
    // Row top has the lowest address: from there down the rows run forward through memory.
    for (int32_t y = rect.top; y >= rect.bottom; --y)
        fill_pixels(reinterpret_cast<Pixel*>(image.rows_up[y]) + rect.left, size_t(rect.right - rect.left + 1), value);
}

void read_buffer(ZT_Renderer_Data* renderer, ZT_Shared_Image const* buffer, int32_t own_format,
                 int32_t bytes_per_pixel, ZT_DCI_Point const* top_left, ZT_DCI_Point const* bottom_right,
                 int32_t const* format, ZT_Image_Handle* image) {
    auto& r = *software_renderer(renderer);
    if (*format != own_format && *format != ZT_FORMAT_OWN) {
        release_reference(*image);
        return;
    }
    int64_t w = int64_t(bottom_right->x) - top_left->x + 1;
    int64_t h = int64_t(top_left->y) - bottom_right->y + 1;
    if (w <= 0 || h <= 0 || w * bytes_per_pixel > INT32_MAX || w * h * bytes_per_pixel > INT32_MAX) {
        release_reference(*image);
        return;
    }
    // Only an image laid out as the read makes it is reused: rows are written w x b bytes apart.
    ZT_Shared_Image* held = image->get();
    if (held && (held->width != w || held->height != h || held->format != own_format ||
                 held->bytes_per_row != w * bytes_per_pixel))
        release_reference(*image);
    if (handle_is_null(*image)) {
        auto* made = new ZT_Shared_Image(int32_t(w), int32_t(h), own_format, int32_t(w * bytes_per_pixel));
        if (!made) return;
        assign_handle_pointer(*image, made);
    }
    ZT_Shared_Image& out = **image;
    if (!out.valid()) return;
    // Image rows are written top row first, one after the other; pixels outside the buffer read 0.
    size_t row_bytes = size_t(w) * bytes_per_pixel;
    for (int64_t i = 0; i < h; ++i) {
        uint8_t* dst = out.rows[0] + size_t(i) * row_bytes;
        std::memset(dst, 0, row_bytes);
        if (!buffer) continue;
        int64_t by = int64_t(top_left->y) - i - r.origin_y;
        if (by < 0 || by >= buffer->height) continue;
        int64_t bx0 = int64_t(top_left->x) - r.origin_x;
        int64_t from = std::max<int64_t>(bx0, 0), to = std::min<int64_t>(bx0 + w, buffer->width);
        if (from >= to) continue;
        std::memcpy(dst + (from - bx0) * bytes_per_pixel, buffer->rows_up[by] + from * bytes_per_pixel,
                    size_t(to - from) * bytes_per_pixel);
    }
}

}  // namespace

// The blit of a rectangle in buffer coordinates, cut first to the window and to the colour
// buffer, so that the host never reads outside the buffer and no rectangle, however far
// outside, wraps; nothing is blitted when nothing remains. The screen position is the cut
// rectangle's top-left corner in a frame whose y grows downwards.
void ZT_Software_Renderer::update(ZT_Int_Rectangle const& rectangle) {
    if (!blit_callback) return;
    ZT_Int_XY const window = current_options()->window_size();
    int64_t width = window.x, height = window.y;
    if (!handle_is_null(color_image)) {
        width = std::min<int64_t>(width, color_image->width);
        height = std::min<int64_t>(height, color_image->height);
    }
    buffer_rectangle const cut = clip_to_buffer(rectangle.left, rectangle.right, rectangle.bottom, rectangle.top, width,
                                                height);
    if (cut.empty()) return;
    ZT_DCI_Point from{cut.left, cut.top, 0};
    ZT_DCI_Point to{cut.right, cut.bottom, 0};
    // Both within the window's device rectangle (read modulo 2^32 should the window itself run
    // past the integer range).
    int32_t const screen_x = int32_t(int64_t(origin_x) + cut.left);
    int32_t const screen_y = int32_t(int64_t(origin_y) + window.y - 1 - cut.top);
    blit_callback(blit_callback_user, &from, &to, &color_image, screen_x, screen_y);
}

void clear_depth_buffer_none(ZT_Renderer_Data*, ZT_Rendition const&) {}

void clear_depth_buffer_16(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition) {
    auto& r = *software_renderer(renderer);
    if (!r.depth_buffer_ready) return;
    fill_rectangle<uint16_t>(*r.depth_image, clip_rectangle_in_buffer(r, rendition, *r.depth_image), 0xFFFF);
}

void write_depth_rows_16(ZT_Renderer_Data* renderer, ZT_Rendition const&, ZT_DCI_Point const* start,
                         ZT_DCI_Point const* end, int32_t row_bytes, void const* data) {
    auto& r = *software_renderer(renderer);
    if (!r.depth_buffer_ready || !data) return;
    ZT_Shared_Image& depth = *r.depth_image;
    int64_t n = int64_t(end->x) - start->x + 1;
    if (n <= 0) return;
    // Rows from start.y down to end.y; the first row is always written. Values outside the
    // buffer are skipped, those inside land where they would unclipped.
    int64_t rows = std::max<int64_t>(int64_t(start->y) - end->y + 1, 1);
    int64_t bx0 = int64_t(start->x) - r.origin_x;
    int64_t from = std::max<int64_t>(bx0, 0), to = std::min<int64_t>(bx0 + n, depth.width);
    auto const* source = static_cast<uint8_t const*>(data);
    for (int64_t i = 0; i < rows; ++i, source += row_bytes) {
        int64_t by = int64_t(start->y) - i - r.origin_y;
        if (by < 0 || by >= depth.height || from >= to) continue;
        std::memcpy(depth.rows_up[by] + from * 2, source + (from - bx0) * 2, size_t(to - from) * 2);
    }
}

void read_color_buffer_direct(ZT_Renderer_Data* renderer, ZT_Rendition const&, ZT_DCI_Point const* top_left,
                              ZT_DCI_Point const* bottom_right, int32_t const* format, ZT_Image_Handle* image) {
    auto& r = *software_renderer(renderer);
    read_buffer(renderer, r.color_buffer_ready ? r.color_image.get() : nullptr, ZT_FORMAT_RGB32, 4, top_left,
                bottom_right, format, image);
}

void read_color_buffer_mapped(ZT_Renderer_Data* renderer, ZT_Rendition const&, ZT_DCI_Point const* top_left,
                              ZT_DCI_Point const* bottom_right, int32_t const* format, ZT_Image_Handle* image) {
    auto& r = *software_renderer(renderer);
    read_buffer(renderer, r.color_buffer_ready ? r.color_image.get() : nullptr, ZT_FORMAT_INDEX_8, 1, top_left,
                bottom_right, format, image);
}

void read_depth_buffer_16(ZT_Renderer_Data* renderer, ZT_Rendition const&, ZT_DCI_Point const* top_left,
                          ZT_DCI_Point const* bottom_right, int32_t const* format, ZT_Image_Handle* image) {
    auto& r = *software_renderer(renderer);
    read_buffer(renderer, r.depth_buffer_ready ? r.depth_image.get() : nullptr, ZT_FORMAT_DEPTH_16, 2, top_left,
                bottom_right, format, image);
}

// The rectangle fill: every pattern but solid (64) goes to the host's rectangle routine with
// the clip rectangle in device coordinates; solid fills write the background value. Returns
// false when nothing was written by the module.
template <class Pixel>
static bool fill_clip_rectangle(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, Pixel value) {
    auto& r = *software_renderer(renderer);
    ZT_Int_Rectangle const& c = rendition->clip->clip_rectangle;
    if (rendition->face->pattern != 64) {
        ZD_Span_DC_Rectangle(renderer, rendition, c.left, c.right, c.bottom, c.top);
        return false;
    }
    if (!r.color_buffer_ready) return false;
    fill_rectangle<Pixel>(*r.color_image, clip_rectangle_in_buffer(r, rendition, *r.color_image), value);
    return true;
}

void fill_dc_rectangle_direct(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition) {
    fill_clip_rectangle<uint32_t>(renderer, rendition, rendition->color->background_color.word());
}

// The mapped fill remembers the index it wrote; the merge rule of drawing mode 20 reads it.
void fill_dc_rectangle_mapped(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition) {
    uint8_t index = uint8_t(rendition->color->background_index);
    if (fill_clip_rectangle<uint8_t>(renderer, rendition, index)) software_renderer(renderer)->last_fill_index = index;
}
