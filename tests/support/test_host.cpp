/*
 * Builds a renderer on a parent record whose image and blit callbacks point back at the test_host,
 * so that buffers requested through the image callback lie in guarded memory and blits are
 * recorded instead of shown. Options go in first, then establish() applies them; the pixel readers
 * and writers work on the renderer's colour and depth images after that. Device coordinates are
 * turned into buffer coordinates by subtracting the renderer's origin, while the fills and
 * snapshots walk whole images without it.
 */
#include "support/test_host.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <stdexcept>

// Reserves everything as inaccessible, then opens only the middle, which leaves a guard page at
// each end. With 4096-byte pages, 5000 bytes give a body of 8192, a mapping of 16384 and data_ at
// offset 7288. The 3192 bytes of slack below data_ are writable, so an underrun faults only once
// it passes them.
guarded_block::guarded_block(size_t bytes) {
    size_t page = size_t(sysconf(_SC_PAGESIZE));
    size_t body = (bytes + page - 1) / page * page;
    mapping_bytes_ = body + 2 * page;
    void* m = mmap(nullptr, mapping_bytes_, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (m == MAP_FAILED) throw std::runtime_error("mmap failed");
    mapping_ = static_cast<uint8_t*>(m);
    if (mprotect(mapping_ + page, body, PROT_READ | PROT_WRITE) != 0) throw std::runtime_error("mprotect failed");
    data_ = mapping_ + page + body - bytes;  // the block ends at the upper guard page
}

guarded_block::~guarded_block() {
    if (mapping_) munmap(mapping_, mapping_bytes_);
}

// The callbacks and window options must be in place before establish(), which works from them.
// Passing establish_now as false lets a derived host change options first, as mapped_host does
// with its palette.
test_host::test_host(action_case which, int32_t width, int32_t height, ZT_Int_XY origin, bool establish_now) {
    parent.image_callback = &test_host::image_callback;
    parent.image_callback_user = this;
    parent.blit_callback = &test_host::blit_callback;
    parent.blit_callback_user = this;
    parent.current_renderer_options.set_window_size({width, height});
    parent.current_renderer_options.set_window_origin(origin);
    ZT_Renderer_Data* p = &parent;
    renderer = static_cast<ZT_Software_Renderer*>(ZD_Renderer(&p));
    set_case(which);
    clip().clip_rectangle = window_rectangle();
    if (establish_now) establish();
}

// The blocks go after the renderer and rendition, because images made in image_callback point into
// their memory.
test_host::~test_host() {
    delete renderer;
    rendition = ZT_Rendition();
    for (guarded_block* b : blocks_) delete b;
}

void test_host::adopt_color_image(ZT_Shared_Image* image) {
    // Holds a reference across both calls, so the image outlives them even if the option or the
    // renderer lets go of it.
    ZT_Handle<ZT_Shared_Image> held(image);
    renderer->current_option_handles[option_color_buffer]->set(ZT_Option_Value(static_cast<ZT_Object*>(image)));
    establish();
}

// Each mask lists the cases that share a setting: D, for example, gets depth 16, colour system 0
// and no blending, and C_BLEND gets 16, 1 and blending. Takes effect at the next establish().
void test_host::set_case(action_case which) {
    ZT_Renderer_Options& o = options();
    o.set_buffer_depth(which & (C | C_BLEND | D | D_BLEND) ? 16 : 0);
    o.set_color_system(which & (B | D | D_BLEND) ? 0 : 1);
    o.set_alpha_blending(which & (A_BLEND | C_BLEND | D_BLEND));
}

ZT_Int_Rectangle test_host::window_rectangle() const {
    ZT_Renderer_Options const& o = *renderer->current_options();
    ZT_Int_XY origin = o.local_coordinates() ? ZT_Int_XY{0, 0} : o.window_origin();
    ZT_Int_XY size = o.window_size();
    // Both ends are inclusive: origin (100, 50) with size 10 x 6 gives 100..109 by 50..55.
    return {origin.x, origin.x + (size.x - 1), origin.y, origin.y + (size.y - 1)};
}

void test_host::image_callback(void* user, int32_t width, int32_t height, int32_t* format, ZT_Image_Handle* image) {
    auto* self = static_cast<test_host*>(user);
    // Counted before the failure check, so refused requests count too.
    ++self->image_callbacks;
    if (self->fail_image_callback) {
        image->reset();
        return;
    }
    int32_t bits = ZT_Shared_Image::bits_per_pixel(*format);
    // Rounds up to whole bytes, then to a multiple of 16: ten 32-bit pixels take 40 bytes and get
    // 48. The block size is then also a multiple of 16, which keeps its start 16-byte aligned
    // although it is placed by its end.
    int32_t bytes_per_row = int32_t(((int64_t(width) * bits + 7) / 8 + 15) / 16 * 16);
    auto* block = new guarded_block(size_t(bytes_per_row) * size_t(height));
    std::memset(block->data(), 0, size_t(bytes_per_row) * size_t(height));
    self->blocks_.push_back(block);
    image->reset(new ZT_Shared_Image(width, height, *format, bytes_per_row, block->data()));
}

void test_host::blit_callback(void* user, ZT_DCI_Point const* from, ZT_DCI_Point const* to,
                              ZT_Image_Handle const* image, int32_t screen_x, int32_t screen_y) {
    // The points are copied, but the image is kept as a bare pointer that holds no reference; it
    // serves for identity checks.
    static_cast<test_host*>(user)->blits.push_back({*from, *to, image->get(), screen_x, screen_y});
}

namespace {
// T must match the image's pixel size, which is not checked here. With origin (100, 50), device
// pixel (104, 51) is column 4 of rows_up[1]. The bounds use the width in pixels, so row padding is
// out of reach.
template <class T>
T* at(ZT_Shared_Image const& image, ZT_Software_Renderer const& r, int32_t x, int32_t y) {
    int32_t bx = x - r.origin_x, by = y - r.origin_y;
    if (bx < 0 || by < 0 || bx >= image.width || by >= image.height) throw std::out_of_range("pixel outside buffer");
    return reinterpret_cast<T*>(image.rows_up[by]) + bx;
}
}  // namespace

uint32_t test_host::pixel(int32_t x, int32_t y) const { return *at<uint32_t>(*renderer->color_image, *renderer, x, y); }
uint8_t test_host::index(int32_t x, int32_t y) const { return *at<uint8_t>(*renderer->color_image, *renderer, x, y); }
uint16_t test_host::depth(int32_t x, int32_t y) const { return *at<uint16_t>(*renderer->depth_image, *renderer, x, y); }
void test_host::set_pixel(int32_t x, int32_t y, uint32_t v) { *at<uint32_t>(*renderer->color_image, *renderer, x, y) = v; }
void test_host::set_index(int32_t x, int32_t y, uint8_t v) { *at<uint8_t>(*renderer->color_image, *renderer, x, y) = v; }
void test_host::set_depth(int32_t x, int32_t y, uint16_t v) { *at<uint16_t>(*renderer->depth_image, *renderer, x, y) = v; }

void test_host::fill_pixels(uint32_t v) {
    ZT_Shared_Image& c = *renderer->color_image;
    for (int32_t r = 0; r < c.height; ++r)
        for (int32_t x = 0; x < c.width; ++x) reinterpret_cast<uint32_t*>(c.rows[r])[x] = v;
}

void test_host::fill_indices(uint8_t v) {
    ZT_Shared_Image& c = *renderer->color_image;
    for (int32_t r = 0; r < c.height; ++r) std::memset(c.rows[r], v, size_t(c.width));
}

void test_host::fill_depths(uint16_t v) {
    ZT_Shared_Image& d = *renderer->depth_image;
    for (int32_t r = 0; r < d.height; ++r)
        for (int32_t x = 0; x < d.width; ++x) reinterpret_cast<uint16_t*>(d.rows[r])[x] = v;
}

// The result is packed without row padding: buffer column bx of row by, counted from the lowest y,
// is element (height - 1 - by) * width + bx.
std::vector<uint32_t> test_host::color_snapshot() const {
    ZT_Shared_Image const& c = *renderer->color_image;
    std::vector<uint32_t> out;
    for (int32_t r = c.height - 1; r >= 0; --r)
        for (int32_t x = 0; x < c.width; ++x)
            out.push_back(c.format == ZT_FORMAT_RGB32 ? reinterpret_cast<uint32_t const*>(c.rows_up[r])[x]
                                                      : c.rows_up[r][x]);
    return out;
}

std::vector<uint16_t> test_host::depth_snapshot() const {
    ZT_Shared_Image const& d = *renderer->depth_image;
    std::vector<uint16_t> out;
    for (int32_t r = d.height - 1; r >= 0; --r)
        for (int32_t x = 0; x < d.width; ++x) out.push_back(reinterpret_cast<uint16_t const*>(d.rows_up[r])[x]);
    return out;
}

std::string test_host::picture(uint32_t background) const {
    ZT_Shared_Image const& c = *renderer->color_image;
    std::map<uint32_t, char> letters;
    std::string out;
    for (int32_t r = c.height - 1; r >= 0; --r) {
        for (int32_t x = 0; x < c.width; ++x) {
            uint32_t v = c.format == ZT_FORMAT_RGB32 ? reinterpret_cast<uint32_t const*>(c.rows_up[r])[x] : c.rows_up[r][x];
            if (v == background) {
                out += '.';
                continue;
            }
            auto found = letters.find(v);
            // The size is read before the insertion, so the first new value gets 'A'. After 26
            // values the letters repeat, and the 27th is 'A' again.
            if (found == letters.end()) found = letters.emplace(v, char('A' + letters.size() % 26)).first;
            out += found->second;
        }
        out += '\n';
    }
    return out;
}

// Returns copies in journal order, which stay valid after the journal is cleared. Clear it before
// the call under test, or earlier entries are included.
std::vector<ZT_Journal_Entry> journal_of(std::string const& action) {
    std::vector<ZT_Journal_Entry> out;
    for (auto& e : zorvav_journal())
        if (e.action == action) out.push_back(e);
    return out;
}
