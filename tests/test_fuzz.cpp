// Random primitives, random rendition state and hostile inputs through every installed action of
// every case. The buffers sit against guard pages and the row padding holds a canary, so any
// write outside a buffer row faults or fails at once; the sanitizer build checks the rest.
//
// Each fuzz case is seeded by its number. KVRV_FUZZ_SEED=N reruns case N alone and prints every
// action it draws.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "support/test_host.h"

namespace {

constexpr uint8_t canary = 0xA5;

action_case const cases[] = {A, A_BLEND, B, C, C_BLEND, D, D_BLEND};

// The bytes after each row's pixels, up to the next row.
void paint_padding(ZT_Shared_Image& image) {
    int32_t used = int32_t((int64_t(image.width) * ZT_Shared_Image::bits_per_pixel(image.format) + 7) / 8);
    for (int32_t r = 0; r < image.height; ++r) std::memset(image.rows[r] + used, canary, size_t(image.bytes_per_row - used));
}

bool padding_intact(ZT_Shared_Image const& image) {
    int32_t used = int32_t((int64_t(image.width) * ZT_Shared_Image::bits_per_pixel(image.format) + 7) / 8);
    for (int32_t r = 0; r < image.height; ++r)
        for (int32_t i = used; i < image.bytes_per_row; ++i)
            if (image.rows[r][i] != canary) return false;
    return true;
}

class fuzzer {
public:
    fuzzer(uint32_t seed, bool verbose) : random_(seed), verbose_(verbose) {}

    void run(uint32_t seed) {
        action_case which = cases[seed % 7];
        // wide enough, often, for spans on the eight-pixel path (32 pixels and more)
        int32_t width = pick(1, 72), height = pick(1, 40);
        ZT_Int_XY origin{pick(-50, 50), pick(-50, 50)};
        test_host host(which, width, height, origin, false);
        if (chance(3)) {
            host.renderer->current_option_handles[option_use_mask]->set(ZT_Option_Value(true));
            auto* region = new ZT_Contour_Set_Data;
            int contours = pick(1, 3);
            for (int c = 0; c < contours; ++c) {
                ZT_Contour_Set_Data::Contour contour;
                int n = pick(3, 6);
                for (int i = 0; i < n; ++i) contour.points.push_back({float(pick(-10, width + 10)), float(pick(-10, height + 10)), 0});
                region->contours.push_back(contour);
            }
            host.clip().clip_region.reset(region);
        }
        host.establish();
        if (verbose_) std::printf("case %u: %dx%d at (%d, %d), case bits %d\n", seed, width, height, origin.x, origin.y, int(which));
        ASSERT_TRUE(host.renderer->color_buffer_ready);
        paint_padding(*host.renderer->color_image);
        if (host.renderer->depth_image) paint_padding(*host.renderer->depth_image);

        for (int step = 0; step < 24; ++step) {
            randomize_rendition(host);
            int action = pick(0, 33);
            if (verbose_) std::printf("  action %d\n", action);
            draw(host, action);
            if (action == 32 || action == 33) {
                // Whole-width fills and clears write the rows as one block, padding included.
                paint_padding(*host.renderer->color_image);
                if (host.renderer->depth_image) paint_padding(*host.renderer->depth_image);
                continue;
            }
            ASSERT_TRUE(padding_intact(*host.renderer->color_image)) << "colour row overrun, action " << action;
            if (host.renderer->depth_image) {
                ASSERT_TRUE(padding_intact(*host.renderer->depth_image)) << "depth row overrun, action " << action;
            }
        }
        zorvav_clear_journal();
    }

private:
    int32_t pick(int32_t low, int32_t high) { return std::uniform_int_distribution<int32_t>(low, high)(random_); }
    bool chance(int one_in) { return pick(0, one_in - 1) == 0; }

    // A coordinate near the window, or anywhere at all.
    int32_t coordinate(int32_t window_low, int32_t window_size) {
        switch (pick(0, 9)) {
        case 0: return pick(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
        case 1: return pick(-40000, 40000);
        default: return window_low + pick(-8, window_size + 8);
        }
    }
    float float_coordinate(int32_t window_low, int32_t window_size) {
        switch (pick(0, 19)) {
        case 0: return std::numeric_limits<float>::quiet_NaN();
        case 1: return chance(2) ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
        case 2: return float(pick(-2000000000, 2000000000)) * 8.0f;
        default: return float(coordinate(window_low, window_size)) + float(pick(-500, 500)) / 1000.0f;
        }
    }

    void randomize_rendition(test_host& host) {
        ZT_Int_Rectangle w = host.window_rectangle();
        ZT_Clip_Record& clip = host.clip();
        if (chance(2)) {
            clip.clip_rectangle = w;
        } else {
            int32_t l = coordinate(w.left, w.right - w.left + 1), r = coordinate(w.left, w.right - w.left + 1);
            int32_t b = coordinate(w.bottom, w.top - w.bottom + 1), t = coordinate(w.bottom, w.top - w.bottom + 1);
            clip.clip_rectangle = {std::min(l, r), std::max(l, r), std::min(b, t), std::max(b, t)};
        }
        clip.hidden_surface = uint8_t(chance(4) ? 0 : 1);
        int32_t const patterns[] = {-3, 0, 1, 7, 33, 63, 64, 64, 64, 64, 73, 74, 74, 75, 200};
        host.face().pattern = patterns[pick(0, 14)];
        host.face().depth_offset = chance(3) ? pick(-70000, 70000) : 0;
        if (chance(3)) {
            auto* user = new ZT_User_Pattern;
            int32_t pw = pick(0, 20), ph = pick(0, 9);
            user->bytes_per_row = (pw + 7) / 8;
            user->storage.assign(size_t(user->bytes_per_row) * size_t(ph), uint8_t(pick(0, 255)));
            user->bits = chance(5) ? nullptr : user->storage.data();
            user->width = pw;
            user->height = ph;
            host.face().user_pattern.reset(user);
        } else if (chance(3)) {
            host.face().user_pattern.reset();
        }
        host.mode().pattern_flags = pick(0, 3);
        host.mode().pattern_origin_x = pick(-1000, 1000);
        host.mode().pattern_origin_y = pick(-1000, 1000);
        host.mode().drawing_mode = chance(3) ? ZT_DRAWING_MODE_MERGE : 0;
        host.line().line_pattern = chance(5) ? 1 : 0;
        host.line().line_weight = chance(5) ? 3 : 1;
        host.color().color = random_color();
        host.color().contrast_color = random_color();
        host.color().color_index = pick(0, 255);
        host.color().background_index = pick(0, 255);
    }

    ZT_RGB32 random_color() { return ZT_RGB32::from_word(uint32_t(pick(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()))); }

    void make_points(test_host& host, int32_t count) {
        ZT_Int_Rectangle w = host.window_rectangle();
        points_.resize(size_t(count));
        float_points_.resize(size_t(count));
        colors_.resize(size_t(count) + 1);
        parameters_.resize(size_t(count));
        floats_.assign(size_t(count), 0.0f);
        for (int32_t i = 0; i < count; ++i) {
            points_[size_t(i)] = {coordinate(w.left, w.right - w.left + 1), coordinate(w.bottom, w.top - w.bottom + 1),
                                  chance(8) ? pick(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max())
                                            : pick(-1000, 70000)};
            float_points_[size_t(i)] = {float_coordinate(w.left, w.right - w.left + 1),
                                        float_coordinate(w.bottom, w.top - w.bottom + 1), float(pick(-1000, 70000))};
            colors_[size_t(i)] = random_color();
            parameters_[size_t(i)] = {float(pick(-4000, 4000)) / 1000.0f, float(pick(-4000, 4000)) / 1000.0f, 0.0f};
        }
        colors_.back() = random_color();
    }

    void draw(test_host& host, int action) {
        ZT_Actions& a = host.actions();
        ZT_Rendition const& nr = host.rendition;
        int32_t count = chance(6) ? pick(-2, 3) : pick(3, chance(4) ? 70 : 12);
        make_points(host, std::max(count, 0) + 3);
        ZT_Point const* fp = float_points_.data();
        ZT_DCI_Point const* ip = points_.data();
        ZT_RGB32 const* c = colors_.data();
        bool single = chance(3);
        auto owner = [](auto& slot) { return slot.owner; };
        switch (action) {
        case 0: a.draw_2d_polytriangle.function(owner(a.draw_2d_polytriangle), nr, count, fp); break;
        case 1: a.draw_dc_polytriangle.function(owner(a.draw_dc_polytriangle), nr, count, fp); break;
        case 2: a.draw_2di_polytriangle.function(owner(a.draw_2di_polytriangle), nr, count, ip); break;
        case 3: a.draw_dci_polytriangle.function(owner(a.draw_dci_polytriangle), nr, count, ip); break;
        case 4: a.draw_2d_colorized_polytriangle.function(owner(a.draw_2d_colorized_polytriangle), nr, count, fp, c, single); break;
        case 5: a.draw_dc_colorized_polytriangle.function(owner(a.draw_dc_colorized_polytriangle), nr, count, fp, c, single); break;
        case 6: a.draw_2di_colorized_polytriangle.function(owner(a.draw_2di_colorized_polytriangle), nr, count, ip, c, single); break;
        case 7: a.draw_dci_colorized_polytriangle.function(owner(a.draw_dci_colorized_polytriangle), nr, count, ip, c, single); break;
        case 8: a.draw_2d_gouraud_polytriangle.function(owner(a.draw_2d_gouraud_polytriangle), nr, count, fp, c); break;
        case 9: a.draw_dc_gouraud_polytriangle.function(owner(a.draw_dc_gouraud_polytriangle), nr, count, fp, c); break;
        case 10: a.draw_2di_gouraud_polytriangle.function(owner(a.draw_2di_gouraud_polytriangle), nr, count, ip, c); break;
        case 11: a.draw_dci_gouraud_polytriangle.function(owner(a.draw_dci_gouraud_polytriangle), nr, count, ip, c); break;
        case 12:
            a.draw_2d_textured_polytriangle.function(owner(a.draw_2d_textured_polytriangle), nr, count, fp, c,
                                                     parameters_.data(), floats_.data(), nullptr);
            break;
        case 13:
            a.draw_dc_textured_polytriangle.function(owner(a.draw_dc_textured_polytriangle), nr, count, fp, c,
                                                     parameters_.data(), floats_.data(), nullptr);
            break;
        case 14:
            a.draw_2di_textured_polytriangle.function(owner(a.draw_2di_textured_polytriangle), nr, count, ip, c,
                                                      parameters_.data(), floats_.data(), nullptr);
            break;
        case 15:
            a.draw_dci_textured_polytriangle.function(owner(a.draw_dci_textured_polytriangle), nr, count, ip, c,
                                                      parameters_.data(), floats_.data(), nullptr);
            break;
        case 16: a.draw_2di_polyline.function(owner(a.draw_2di_polyline), nr, count, ip); break;
        case 17: a.draw_dci_polyline.function(owner(a.draw_dci_polyline), nr, count, ip); break;
        case 18: a.draw_2di_colorized_polyline.function(owner(a.draw_2di_colorized_polyline), nr, count, ip, c, single); break;
        case 19: a.draw_dci_colorized_polyline.function(owner(a.draw_dci_colorized_polyline), nr, count, ip, c, single); break;
        case 20: a.draw_2di_gouraud_polyline.function(owner(a.draw_2di_gouraud_polyline), nr, count, ip, c); break;
        case 21: a.draw_dci_gouraud_polyline.function(owner(a.draw_dci_gouraud_polyline), nr, count, ip, c); break;
        case 22: a.draw_2d_polygon.function(owner(a.draw_2d_polygon), nr, count, fp, chance(2) ? c : nullptr); break;
        case 23: a.draw_dc_polygon.function(owner(a.draw_dc_polygon), nr, count, fp, chance(2) ? c : nullptr); break;
        case 24: a.draw_2di_polygon.function(owner(a.draw_2di_polygon), nr, count, ip, chance(2) ? c : nullptr); break;
        case 25: a.draw_dci_polygon.function(owner(a.draw_dci_polygon), nr, count, ip, chance(2) ? c : nullptr); break;
        case 26: a.draw_dci_dot.function(owner(a.draw_dci_dot), nr, ip, chance(2) ? c : nullptr); break;
        case 27: draw_image(host, true); break;
        case 28: draw_image(host, false); break;
        case 29: write_depth(host); break;
        case 30:
        case 31: read_buffer(host, action == 30); break;
        case 32: a.fill_dc_rectangle.function(owner(a.fill_dc_rectangle), nr); break;
        case 33: a.clear_depth_buffer.function(owner(a.clear_depth_buffer), nr); break;
        }
    }

    // A source rectangle of at most 48 by 48 pixels (the caller's array covers it) anywhere.
    void source_rectangle(test_host& host, ZT_DCI_Point& start, ZT_DCI_Point& end, int32_t& w, int32_t& h) {
        ZT_Int_Rectangle win = host.window_rectangle();
        w = pick(-2, 48);
        h = pick(-2, 48);
        start = {coordinate(win.left, win.right - win.left + 1), coordinate(win.bottom, win.top - win.bottom + 1),
                 pick(-1000, 70000)};
        start.x = std::min(start.x, std::numeric_limits<int32_t>::max() - 64);
        start.y = std::max(start.y, std::numeric_limits<int32_t>::min() + 64);
        end = {start.x + w - 1, start.y - h + 1, pick(-1000, 70000)};
    }

    void draw_image(test_host& host, bool rgb32) {
        ZT_DCI_Point start, end;
        int32_t w, h;
        source_rectangle(host, start, end, w, h);
        size_t pixels = size_t(std::max(w, 1)) * size_t(std::max(h, 1));
        std::vector<ZT_RGB32> source(pixels);
        for (auto& p : source) p = random_color();
        int32_t row_pixels = std::max(w, 1);
        ZT_Actions& a = host.actions();
        if (rgb32)
            a.draw_dci_rgb32_image.function(a.draw_dci_rgb32_image.owner, host.rendition, &start, &end, row_pixels * 4,
                                            source.data(), 0, ZT_Packing{0});
        else
            a.draw_dci_index8_image.function(a.draw_dci_index8_image.owner, host.rendition, &start, &end, row_pixels,
                                             reinterpret_cast<uint8_t const*>(source.data()));
    }

    void write_depth(test_host& host) {
        ZT_DCI_Point start, end;
        int32_t w, h;
        source_rectangle(host, start, end, w, h);
        std::vector<uint16_t> rows(size_t(std::max(w, 1)) * size_t(std::max(h, 1)), uint16_t(pick(0, 65535)));
        ZT_Actions& a = host.actions();
        a.write_depth_rows.function(a.write_depth_rows.owner, host.rendition, &start, &end, std::max(w, 1) * 2, rows.data());
    }

    void read_buffer(test_host& host, bool color) {
        ZT_DCI_Point start, end;
        int32_t w, h;
        source_rectangle(host, start, end, w, h);
        int32_t format = color ? (chance(2) ? ZT_FORMAT_OWN : pick(0, 3)) : (chance(2) ? ZT_FORMAT_DEPTH_16 : ZT_FORMAT_OWN);
        ZT_Actions& a = host.actions();
        auto& slot = color ? a.read_color_buffer : a.read_depth_buffer;
        slot.function(slot.owner, host.rendition, &start, &end, &format, &image_);
        bool module_read = slot.function != &ZD_Default_Read_Depth_Buffer && slot.function != &ZD_Default_Read_Color_Buffer;
        if (module_read && image_ && image_->valid()) {
            EXPECT_EQ(image_->width, w);
            EXPECT_EQ(image_->height, h);
        }
    }

    std::mt19937 random_;
    bool verbose_;
    std::vector<ZT_DCI_Point> points_;
    std::vector<ZT_Point> float_points_;
    std::vector<ZT_RGB32> colors_;
    std::vector<ZT_Parameter> parameters_;
    std::vector<float> floats_;
    ZT_Image_Handle image_;
};

class Fuzz : public testing::TestWithParam<int> {};

constexpr int cases_per_block = 500;

TEST_P(Fuzz, HostileInputsStayInsideTheBuffers) {
    if (char const* one = std::getenv("KVRV_FUZZ_SEED")) {
        if (GetParam() != 0) GTEST_SKIP();
        uint32_t seed = uint32_t(std::strtoul(one, nullptr, 10));
        fuzzer(seed, true).run(seed);
        return;
    }
    for (int i = 0; i < cases_per_block; ++i) {
        uint32_t seed = uint32_t(GetParam() * cases_per_block + i);
        SCOPED_TRACE(testing::Message() << "rerun with KVRV_FUZZ_SEED=" << seed);
        fuzzer(seed, false).run(seed);
        if (HasFatalFailure()) return;
    }
}

INSTANTIATE_TEST_SUITE_P(Blocks, Fuzz, testing::Range(0, 8));

}  // namespace
