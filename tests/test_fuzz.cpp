// Random primitives, random rendition state and hostile inputs through every installed action of
// every case. The buffers sit against guard pages and the row padding holds a canary, so any
// write outside a buffer row faults or fails at once; the sanitizer builds check the rest.
//
// Each fuzz case is seeded by its number. KVRV_FUZZ_SEED=N reruns case N alone and prints every
// action it draws. The long run (scripts/fuzz.sh) drives FuzzLong.DISABLED_ForTheTimeBudget.
// After the random cases, named regression cases pin inputs that once went wrong.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "support/clip_regions.h"
#include "support/texture_helpers.h"

namespace {

constexpr int32_t int_min = std::numeric_limits<int32_t>::min();
constexpr int32_t int_max = std::numeric_limits<int32_t>::max();
constexpr uint8_t canary = 0xA5;

action_case const cases[] = {A, A_BLEND, B, C, C_BLEND, D, D_BLEND};
bool mapped_case(action_case which) { return which & (B | D | D_BLEND); }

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

// ---- the drawing actions, by number

enum fuzz_action : int {
    // polytriangles: flat, colorized, gouraud, textured; each 2D, DC, 2DI, DCI
    flat_2d, flat_dc, flat_2di, flat_dci,
    colorized_2d, colorized_dc, colorized_2di, colorized_dci,
    gouraud_2d, gouraud_dc, gouraud_2di, gouraud_dci,
    textured_2d, textured_dc, textured_2di, textured_dci,
    // polylines: flat, colorized, gouraud; each 2DI, DCI
    polyline_2di, polyline_dci, colorized_polyline_2di, colorized_polyline_dci,
    gouraud_polyline_2di, gouraud_polyline_dci,
    polygon_2d, polygon_dc, polygon_2di, polygon_dci,
    dot,
    rgb32_image, index8_image,
    depth_rows, read_color, read_depth,
    fill_rectangle, clear_depth,
    update,
    action_count
};

bool polytriangle(int action) { return action <= textured_dci; }
bool polyline(int action) { return action >= polyline_2di && action <= gouraud_polyline_dci; }
bool polygon(int action) { return action >= polygon_2d && action <= polygon_dci; }
bool textured(int action) { return action >= textured_2d && action <= textured_dci; }

// Whether an action takes a null colour array: the colorized and gouraud strips (then they draw
// nothing), the textured strips (then unmodulated), the polygons and the dot (then in the
// rendition's colour).
bool colors_may_be_null(int action) {
    return (action >= colorized_2d && action <= gouraud_dci) || textured(action) || polygon(action) || action == dot;
}

// The arrays of one drawing call of actions flat_2d .. dot, as the caller passes them (null
// where it passes none). Both point arrays are given; the action takes the one of its kind.
struct primitive {
    int32_t count = 0;
    ZT_Point const* float_points = nullptr;
    ZT_DCI_Point const* points = nullptr;
    ZT_RGB32 const* colors = nullptr;
    bool single = false;
    ZT_Parameter const* parameters = nullptr;
    float const* floats = nullptr;
    ZT_Vector const* normals = nullptr;
};

// Calls the installed function of an action's slot as the host does.
void draw_primitive(test_host& host, int action, primitive const& p) {
    ZT_Actions& a = host.actions();
    ZT_Rendition const& nr = host.rendition;
    int32_t const n = p.count;
    ZT_Point const* fp = p.float_points;
    ZT_DCI_Point const* ip = p.points;
    ZT_RGB32 const* c = p.colors;
    auto call = [&](auto& slot, auto... args) { slot.function(slot.owner, nr, args...); };
    switch (action) {
    case flat_2d: call(a.draw_2d_polytriangle, n, fp); break;
    case flat_dc: call(a.draw_dc_polytriangle, n, fp); break;
    case flat_2di: call(a.draw_2di_polytriangle, n, ip); break;
    case flat_dci: call(a.draw_dci_polytriangle, n, ip); break;
    case colorized_2d: call(a.draw_2d_colorized_polytriangle, n, fp, c, p.single); break;
    case colorized_dc: call(a.draw_dc_colorized_polytriangle, n, fp, c, p.single); break;
    case colorized_2di: call(a.draw_2di_colorized_polytriangle, n, ip, c, p.single); break;
    case colorized_dci: call(a.draw_dci_colorized_polytriangle, n, ip, c, p.single); break;
    case gouraud_2d: call(a.draw_2d_gouraud_polytriangle, n, fp, c); break;
    case gouraud_dc: call(a.draw_dc_gouraud_polytriangle, n, fp, c); break;
    case gouraud_2di: call(a.draw_2di_gouraud_polytriangle, n, ip, c); break;
    case gouraud_dci: call(a.draw_dci_gouraud_polytriangle, n, ip, c); break;
    case textured_2d: call(a.draw_2d_textured_polytriangle, n, fp, c, p.parameters, p.floats, p.normals); break;
    case textured_dc: call(a.draw_dc_textured_polytriangle, n, fp, c, p.parameters, p.floats, p.normals); break;
    case textured_2di: call(a.draw_2di_textured_polytriangle, n, ip, c, p.parameters, p.floats, p.normals); break;
    case textured_dci: call(a.draw_dci_textured_polytriangle, n, ip, c, p.parameters, p.floats, p.normals); break;
    case polyline_2di: call(a.draw_2di_polyline, n, ip); break;
    case polyline_dci: call(a.draw_dci_polyline, n, ip); break;
    case colorized_polyline_2di: call(a.draw_2di_colorized_polyline, n, ip, c, p.single); break;
    case colorized_polyline_dci: call(a.draw_dci_colorized_polyline, n, ip, c, p.single); break;
    case gouraud_polyline_2di: call(a.draw_2di_gouraud_polyline, n, ip, c); break;
    case gouraud_polyline_dci: call(a.draw_dci_gouraud_polyline, n, ip, c); break;
    case polygon_2d: call(a.draw_2d_polygon, n, fp, c); break;
    case polygon_dc: call(a.draw_dc_polygon, n, fp, c); break;
    case polygon_2di: call(a.draw_2di_polygon, n, ip, c); break;
    case polygon_dci: call(a.draw_dci_polygon, n, ip, c); break;
    case dot: call(a.draw_dci_dot, ip, c); break;
    }
}

// ---- what a run offered, by family

struct fuzz_counts {
    std::map<std::string, uint64_t> primitives;  // family: triangles, segments, calls
    uint64_t cases = 0;

    void add(action_case which, int action, int32_t count) {
        if (polytriangle(action)) {
            primitives[mapped_case(which) ? "mapped triangles" : "direct triangles"] += uint64_t(std::max(count - 2, 0));
        } else if (polyline(action)) {
            primitives["polyline segments"] += uint64_t(std::max(count - 1, 0));
        } else if (polygon(action)) {
            primitives["polygons"] += 1;
        } else if (action == dot) {
            primitives["dots"] += 1;
        } else if (action == rgb32_image || action == index8_image) {
            primitives["images"] += 1;
        } else if (action == update) {
            primitives["updates"] += 1;
        } else {
            primitives["buffer actions"] += 1;
        }
    }
    // One line of "family=count" pairs, which scripts/fuzz.sh adds up over its processes.
    std::string line() const {
        std::string s = "cases=" + std::to_string(cases);
        for (auto const& [family, n] : primitives) {
            std::string key = family;
            for (char& ch : key)
                if (ch == ' ') ch = '_';
            s += " " + key + "=" + std::to_string(n);
        }
        return s;
    }
};

// ---- the random cases

class fuzzer {
public:
    fuzzer(uint32_t seed, bool verbose, fuzz_counts* counts = nullptr)
        : random_(seed), verbose_(verbose), counts_(counts) {}

    void run(uint32_t seed) {
        action_case which = cases[seed % 7];
        // wide enough, often, for spans on the eight-pixel path (32 pixels and more)
        int32_t width = pick(1, 72), height = pick(1, 40);
        ZT_Int_XY origin{window_origin(width), window_origin(height)};
        texture_test_host host(which, width, height, origin, false);
        if (mapped_case(which) && !chance(5)) {
            // A colour cube that fits the palette, for the dither and the merge rule of mode 20.
            ZT_Int_RGB levels{pick(2, 6), pick(2, 6), pick(2, 6)};
            host.options().set_palette(ZT_Palette::make_cube_palette(levels, pick(0, 256 - levels.r * levels.g * levels.b)));
        }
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
            int action = pick(0, action_count - 1);
            if (verbose_) {
                ZT_Int_Rectangle const& c = host.clip().clip_rectangle;
                std::printf("  action %d, clip %d %d %d %d\n", action, c.left, c.right, c.bottom, c.top);
            }
            draw(host, which, action);
            if (action == fill_rectangle || action == clear_depth) {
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
        if (counts_) ++counts_->cases;
    }

private:
    int32_t pick(int32_t low, int32_t high) { return std::uniform_int_distribution<int32_t>(low, high)(random_); }
    bool chance(int one_in) { return pick(0, one_in - 1) == 0; }

    // A window origin near 0, or (rarely) at the integer limits or half of them, the window
    // still within the integer range.
    int32_t window_origin(int32_t size) {
        switch (pick(0, 15)) {
        case 0: return int_min + pick(0, 100);
        case 1: return int_max - size + 1 - pick(0, 100);
        case 2: return (chance(2) ? -1 : 1) * (1 << 30) + pick(-100, 100);
        default: return pick(-50, 50);
        }
    }
    // A coordinate near the window, or anywhere at all.
    int32_t coordinate(int32_t window_low, int32_t window_size) {
        switch (pick(0, 9)) {
        case 0: return pick(int_min, int_max);
        case 1: return pick(-40000, 40000);
        default: return int32_t(std::clamp<int64_t>(int64_t(window_low) + pick(-8, window_size + 8), int_min, int_max));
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
    // A clip edge: near the window, anywhere, or at or near the integer limits and half of them.
    int32_t clip_edge(int32_t window_low, int32_t window_size) {
        int32_t const limits[] = {int_min, -(1 << 30), 1 << 30, int_max};
        switch (pick(0, 3)) {
        case 0: {
            int64_t edge = int64_t(limits[pick(0, 3)]) + pick(-3, 3);
            return int32_t(std::clamp<int64_t>(edge, int_min, int_max));
        }
        default: return coordinate(window_low, window_size);
        }
    }

    void randomize_clip(test_host& host) {
        ZT_Int_Rectangle w = host.window_rectangle();
        ZT_Clip_Record& clip = host.clip();
        if (chance(2)) {
            clip.clip_rectangle = w;
        } else {
            int32_t l = clip_edge(w.left, w.right - w.left + 1), r = clip_edge(w.left, w.right - w.left + 1);
            int32_t b = clip_edge(w.bottom, w.top - w.bottom + 1), t = clip_edge(w.bottom, w.top - w.bottom + 1);
            if (chance(6))
                clip.clip_rectangle = {l, r, b, t};  // possibly inverted
            else
                clip.clip_rectangle = {std::min(l, r), std::max(l, r), std::min(b, t), std::max(b, t)};
        }
        clip.hidden_surface = uint8_t(chance(4) ? 0 : 1);
    }

    // The material's face texture: often drawable (powers of two), sometimes not; every wrap
    // mode, the flags that send strips to the host, modulation.
    void randomize_texture(texture_test_host& host) {
        if (chance(6)) {
            host.color().material.reset(chance(2) ? new ZT_Basic_Material : nullptr);
            return;
        }
        int32_t const sizes[] = {0, 1, 2, 4, 8, 16, 3, 5};
        int32_t format = chance(10) ? ZT_FORMAT_INDEX_8 : ZT_FORMAT_RGB32;
        ZT_Texture& texture = host.set_texture(sizes[pick(0, chance(4) ? 7 : 5)], sizes[pick(0, chance(4) ? 7 : 5)], format);
        if (texture.texture_image->valid() && format == ZT_FORMAT_RGB32) {
            ZT_Shared_Image& image = *texture.texture_image;
            for (int32_t r = 0; r < image.height; ++r)
                for (int32_t x = 0; x < image.width; ++x) host.texel(x, r) = random_color().word();
        }
        int32_t const wraps[] = {ZT_WRAP_REPEAT, ZT_WRAP_SKIP, 1, 3};
        texture.wrap_u = wraps[pick(0, chance(8) ? 3 : 1)];
        texture.wrap_v = wraps[pick(0, chance(8) ? 3 : 1)];
        texture.modulate_flag = uint8_t(chance(2));
        texture.host_only_flag = uint8_t(chance(10));
    }

    void randomize_rendition(texture_test_host& host) {
        randomize_clip(host);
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
        if (chance(2)) randomize_texture(host);
        host.color().lighting.reset(chance(3) ? new ZT_Basic_Material : nullptr);
        host.mode().pattern_flags = pick(0, 3);
        host.mode().pattern_origin_x = pick(-1000, 1000);
        host.mode().pattern_origin_y = pick(-1000, 1000);
        host.mode().drawing_mode = chance(3) ? ZT_DRAWING_MODE_MERGE : 0;
        host.mode().texture_flags = chance(8) ? ZT_TEXTURE_PERSPECTIVE : 0;
        host.mode().lighting_mode = chance(4) ? ZT_LIGHTING_MODE_HOST : 0;
        host.line().line_pattern = chance(5) ? 1 : 0;
        host.line().line_weight = chance(5) ? 3 : 1;
        host.color().color = random_color();
        host.color().contrast_color = random_color();
        host.color().color_index = pick(0, 255);
        host.color().background_index = pick(0, 255);
    }

    ZT_RGB32 random_color() { return ZT_RGB32::from_word(uint32_t(pick(int_min, int_max))); }
    // A colour whose bytes lie within 3 of c's.
    ZT_RGB32 near(ZT_RGB32 c) {
        auto byte = [&](uint8_t b) { return uint8_t(std::clamp(int(b) + pick(-3, 3), 0, 255)); };
        return ZT_RGB32{byte(c.b0), byte(c.b1), byte(c.b2), byte(c.b3)};
    }

    void make_points(test_host& host, int32_t count) {
        ZT_Int_Rectangle w = host.window_rectangle();
        points_.resize(size_t(count));
        float_points_.resize(size_t(count));
        colors_.resize(size_t(count) + 1);
        parameters_.resize(size_t(count));
        floats_.assign(size_t(count), 0.0f);
        normals_.resize(size_t(count));
        // Colours within 3 of each other, often, for the near-flat hand-offs.
        bool const close_colors = chance(4);
        colors_[0] = random_color();
        for (int32_t i = 0; i < count; ++i) {
            points_[size_t(i)] = {coordinate(w.left, w.right - w.left + 1), coordinate(w.bottom, w.top - w.bottom + 1),
                                  chance(8) ? pick(int_min, int_max) : pick(-1000, 70000)};
            float_points_[size_t(i)] = {float_coordinate(w.left, w.right - w.left + 1),
                                        float_coordinate(w.bottom, w.top - w.bottom + 1), float(pick(-1000, 70000))};
            colors_[size_t(i)] = close_colors ? near(colors_[0]) : random_color();
            parameters_[size_t(i)] = {float(pick(-4000, 4000)) / 1000.0f, float(pick(-4000, 4000)) / 1000.0f, 0.0f};
            normals_[size_t(i)] = {float(pick(-100, 100)) / 50.0f, float(pick(-100, 100)) / 50.0f, float(pick(-100, 100)) / 50.0f};
        }
        colors_.back() = random_color();
    }

    void draw(test_host& host, action_case which, int action) {
        int32_t count = chance(6) ? pick(-2, 3) : pick(3, chance(4) ? 70 : 12);
        make_points(host, std::max(count, 0) + 3);
        if (counts_) counts_->add(which, action, count);
        primitive p;
        p.count = count;
        p.float_points = float_points_.data();
        p.points = points_.data();
        p.colors = colors_may_be_null(action) && chance(3) ? nullptr : colors_.data();
        p.single = chance(3);
        p.parameters = parameters_.data();
        p.floats = chance(4) ? nullptr : floats_.data();  // only ever passed on to the host
        p.normals = chance(2) ? nullptr : normals_.data();
        switch (action) {
        case rgb32_image: draw_image(host, true); break;
        case index8_image: draw_image(host, false); break;
        case depth_rows: write_depth(host); break;
        case read_color:
        case read_depth: read_buffer(host, action == read_color); break;
        case fill_rectangle: host.actions().fill_dc_rectangle.function(host.actions().fill_dc_rectangle.owner, host.rendition); break;
        case clear_depth: host.actions().clear_depth_buffer.function(host.actions().clear_depth_buffer.owner, host.rendition); break;
        case update: update_anywhere(host); break;
        default: draw_primitive(host, action, p); break;
        }
    }

    // A source rectangle of at most 48 by 48 pixels (the caller's array covers it) anywhere.
    void source_rectangle(test_host& host, ZT_DCI_Point& start, ZT_DCI_Point& end, int32_t& w, int32_t& h) {
        ZT_Int_Rectangle win = host.window_rectangle();
        w = pick(-2, 48);
        h = pick(-2, 48);
        start = {coordinate(win.left, win.right - win.left + 1), coordinate(win.bottom, win.top - win.bottom + 1),
                 pick(-1000, 70000)};
        start.x = std::clamp(start.x, int_min + 64, int_max - 64);
        start.y = std::clamp(start.y, int_min + 64, int_max - 64);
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

    // An update of any rectangle, inverted ones included: what is blitted lies in the buffer.
    void update_anywhere(test_host& host) {
        ZT_Int_Rectangle r;
        r.left = clip_edge(0, host.renderer->color_image->width);
        r.right = clip_edge(0, host.renderer->color_image->width);
        r.bottom = clip_edge(0, host.renderer->color_image->height);
        r.top = clip_edge(0, host.renderer->color_image->height);
        host.blits.clear();
        host.renderer->update(r);
        for (blit_call const& b : host.blits) {
            EXPECT_TRUE(b.from.x >= 0 && b.from.x <= b.to.x && b.to.x < b.image->width) << b.from.x << " " << b.to.x;
            EXPECT_TRUE(b.to.y >= 0 && b.to.y <= b.from.y && b.from.y < b.image->height) << b.to.y << " " << b.from.y;
        }
    }

    std::mt19937 random_;
    bool verbose_;
    fuzz_counts* counts_;
    std::vector<ZT_DCI_Point> points_;
    std::vector<ZT_Point> float_points_;
    std::vector<ZT_RGB32> colors_;
    std::vector<ZT_Parameter> parameters_;
    std::vector<float> floats_;
    std::vector<ZT_Vector> normals_;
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

// The long run: cases KVRV_FUZZ_FIRST, + KVRV_FUZZ_STRIDE, ... for KVRV_FUZZ_SECONDS, then one
// line of counts. The number of the case under way stands in the file KVRV_FUZZ_PROGRESS, so
// that a case which crashes the process can be rerun.
uint32_t environment_number(char const* name, uint32_t otherwise) {
    char const* value = std::getenv(name);
    return value ? uint32_t(std::strtoul(value, nullptr, 10)) : otherwise;
}

TEST(FuzzLong, DISABLED_ForTheTimeBudget) {
    uint32_t const first = environment_number("KVRV_FUZZ_FIRST", 1000000);
    uint32_t const stride = std::max(environment_number("KVRV_FUZZ_STRIDE", 1), 1u);
    auto const budget = std::chrono::seconds(environment_number("KVRV_FUZZ_SECONDS", 60));
    char const* progress_path = std::getenv("KVRV_FUZZ_PROGRESS");
    int progress = progress_path ? open(progress_path, O_WRONLY | O_CREAT | O_TRUNC, 0644) : -1;
    auto const start = std::chrono::steady_clock::now();
    fuzz_counts counts;
    for (uint32_t seed = first; std::chrono::steady_clock::now() - start < budget; seed += stride) {
        if (progress >= 0) {
            char text[16];
            int n = std::snprintf(text, sizeof text, "%10u\n", seed);
            if (pwrite(progress, text, size_t(n), 0) != n) progress = -1;
        }
        SCOPED_TRACE(testing::Message() << "rerun with KVRV_FUZZ_SEED=" << seed);
        fuzzer(seed, false, &counts).run(seed);
        if (HasFailure()) break;
    }
    if (progress >= 0) close(progress);
    std::printf("fuzz counts: %s\n", counts.line().c_str());
}

// ---- named regression cases

// A 16 by 16 window, a texture, and strips of five points around it with one point put inside
// the clip rectangle, so that the strip crosses the rectangle. Gouraud colours far apart, so
// that no triangle takes the near-flat shortcut.
struct crossing_strip {
    std::vector<ZT_DCI_Point> points;
    std::vector<ZT_Point> float_points;
    std::vector<ZT_RGB32> colors{{10, 200, 30, 255}, {250, 20, 180, 128}, {60, 90, 240, 255},
                                 {200, 240, 10, 64}, {5, 100, 160, 255}};
    std::vector<ZT_Parameter> parameters{{0, 0, 0}, {1, 0, 0}, {0.5f, 0.5f, 0}, {0, 1, 0}, {1, 1, 0}};
    std::vector<float> floats = std::vector<float>(5, 0.0f);

    crossing_strip(ZT_Int_Rectangle w, ZT_DCI_Point inside) {
        points = {{w.left + 1, w.bottom + 1, 100}, {w.right - 1, w.bottom + 3, 900}, inside,
                  {w.left + 2, w.top - 1, 400}, {w.right - 2, w.top - 3, 2000}};
        for (ZT_DCI_Point const& p : points) float_points.push_back({float(p.x), float(p.y), float(p.z)});
    }
    primitive call() const {
        return {5, float_points.data(), points.data(), colors.data(), false, parameters.data(), floats.data(), nullptr};
    }
};

int const clipped_actions[] = {flat_2d, flat_2di, colorized_2d, colorized_2di, gouraud_2d, gouraud_2di,
                               textured_2d, textured_2di, polygon_2d, polygon_2di};

void prepare_texture(texture_test_host& host) {
    host.set_texture(4, 4);
    host.fill_texels(0xFF30A050);
}

// Clip rectangles with edges at or near the integer limits, on every side, from windows on
// both sides of the origin, each crossed by a strip. Each crossing triangle reaches the
// partial-triangle walker, whose row differences once wrapped in 32 bits (the sanitizers stop
// there; built with -fwrapv the walk ran over the buffer). A rectangle wholly outside the
// window draws nothing; one around the window draws what the window itself as clip draws.
TEST(FuzzRegression, ClipRectanglesAtTheIntegerLimits) {
    int32_t const half = 1 << 30;
    struct limit_clip {
        ZT_Int_Rectangle clip;
        bool around_window;
        ZT_DCI_Point crossing;  // inside a rectangle outside the window, outside one around it
    };
    // Points of the rectangles around the window lie outside them, exact in float too.
    limit_clip const rectangles[] = {
        {{-100, 100, int_min, int_min}, false, {}},       {{-100, 100, int_min, int_min + 7}, false, {}},
        {{-100, 100, -half, -half + 7}, false, {}},       {{-100, 100, half, half + 7}, false, {}},
        {{-100, 100, int_max - 7, int_max}, false, {}},   {{-100, 100, int_max, int_max}, false, {}},
        {{int_min, int_min, -100, 100}, false, {}},       {{int_min, int_min + 7, -100, 100}, false, {}},
        {{-half, -half + 7, -100, 100}, false, {}},       {{half, half + 7, -100, 100}, false, {}},
        {{int_max - 7, int_max, -100, 100}, false, {}},   {{int_max, int_max, -100, 100}, false, {}},
        {{int_min, int_min, int_min, int_min}, false, {}}, {{int_max, int_max, int_max, int_max}, false, {}},
        {{int_min, int_min + 3, int_max - 3, int_max}, false, {}},
        {{int_min + 1, int_max, int_min + 1, int_max}, true, {0, int_min, 500}},
        {{int_min, int_max - 200, int_min, int_max}, true, {int_max - 127, 0, 500}},
        {{-half, half, -half, half}, true, {0, half + 128, 500}},
    };
    ZT_Int_XY const origins[] = {{0, 0}, {40, 40}, {-40, -40}};
    for (ZT_Int_XY origin : origins)
        for (action_case which : cases)
            for (bool masked : {false, true}) {
                texture_test_host host(which, 16, 16, origin), reference(which, 16, 16, origin);
                for (texture_test_host* h : {&host, &reference}) {
                    prepare_texture(*h);
                    if (masked) clip_to_region(*h, {{0, 0, 16, 16}});
                    h->clip().hidden_surface = 1;
                    if (h->renderer->depth_image) h->fill_depths(0xFFFF);
                }
                for (limit_clip const& r : rectangles) {
                    ZT_Int_Rectangle const& c = r.clip;
                    ZT_DCI_Point const inside{std::clamp(0, c.left, c.right), std::clamp(0, c.bottom, c.top), 500};
                    crossing_strip const strip(host.window_rectangle(), r.around_window ? r.crossing : inside);
                    host.clip().clip_rectangle = c;
                    for (int action : clipped_actions) {
                        SCOPED_TRACE(testing::Message() << "origin " << origin.x << ", case " << int(which) << (masked ? " masked" : "")
                                                        << ", clip " << c.left << " " << c.right << " " << c.bottom << " "
                                                        << c.top << ", action " << action);
                        draw_primitive(host, action, strip.call());
                        if (r.around_window) draw_primitive(reference, action, strip.call());
                        ASSERT_EQ(host.color_snapshot(), reference.color_snapshot());
                        if (host.renderer->depth_image) {
                            ASSERT_EQ(host.depth_snapshot(), reference.depth_snapshot());
                        }
                    }
                }
                zorvav_clear_journal();
            }
}

// Update cuts the rectangle to the window and the colour buffer before the blit; a rectangle
// far outside once overflowed the screen position (origin 100 + left 2147483600).
TEST(FuzzRegression, UpdateBlitsOnlyWhatLiesInTheBuffer) {
    struct update_case {
        ZT_Int_Rectangle rectangle;
        bool blitted;
        ZT_DCI_Point from, to;
        int32_t screen_x, screen_y;
    } const updates[] = {
        {{0, 9, 0, 9}, true, {0, 9, 0}, {9, 0, 0}, 100, 50 + 80 - 1 - 9},
        {{int_min, int_max, int_min, int_max}, true, {0, 79, 0}, {59, 0, 0}, 100, 50},
        {{-5, 3, 75, 2147483600}, true, {0, 79, 0}, {3, 75, 0}, 100, 50},
        {{2147483600, 2147483647, 0, 9}, false, {}, {}, 0, 0},
        {{int_min, -1, 0, 9}, false, {}, {}, 0, 0},
        {{0, 9, int_min, int_min}, false, {}, {}, 0, 0},
        {{0, 9, 80, int_max}, false, {}, {}, 0, 0},
        {{9, 0, 0, 9}, false, {}, {}, 0, 0},
    };
    test_host host(C, 60, 80, {100, 50});
    for (update_case const& u : updates) {
        ZT_Int_Rectangle const& r = u.rectangle;
        SCOPED_TRACE(testing::Message() << r.left << " " << r.right << " " << r.bottom << " " << r.top);
        host.blits.clear();
        host.renderer->update(r);
        ASSERT_EQ(host.blits.size(), u.blitted ? 1u : 0u);
        if (!u.blitted) continue;
        blit_call const& b = host.blits[0];
        EXPECT_EQ(std::make_pair(b.from.x, b.from.y), std::make_pair(u.from.x, u.from.y));
        EXPECT_EQ(std::make_pair(b.to.x, b.to.y), std::make_pair(u.to.x, u.to.y));
        EXPECT_EQ(std::make_pair(b.screen_x, b.screen_y), std::make_pair(u.screen_x, u.screen_y));
    }
}

// Textured strips without colours draw the texels alone, modulated or not: the picture of the
// same strip with colours and modulation off. The mapped strips once stepped a null colour
// array (undefined; clang's UBSan reports it). Strips inside the window and crossing it.
TEST(FuzzRegression, TexturedStripsWithoutColoursDrawTheTexels) {
    ZT_Int_Rectangle const window{0, 15, 0, 15};
    crossing_strip const inside(window, {8, 8, 500}), crossing(window, {8, -30, 500});
    for (action_case which : {C, C_BLEND, D, D_BLEND})
        for (uint8_t modulate : {0, 1})
            for (crossing_strip const* strip : {&inside, &crossing})
                for (int action : {textured_2d, textured_dc, textured_2di, textured_dci}) {
                    SCOPED_TRACE(testing::Message() << "case " << int(which) << ", modulate " << int(modulate) << ", action "
                                                    << action << (strip == &inside ? ", inside" : ", crossing"));
                    texture_test_host host(which, 16, 16), reference(which, 16, 16);
                    for (texture_test_host* h : {&host, &reference}) {
                        h->set_texture(4, 4);
                        for (int32_t r = 0; r < 4; ++r)
                            for (int32_t c = 0; c < 4; ++c) h->texel(c, r) = 0xFF102030u + uint32_t(r * 4 + c) * 0x0A0B0C;
                        h->fill_depths(0xFFFF);
                        h->clip().hidden_surface = 1;
                    }
                    host.texture->modulate_flag = modulate;
                    primitive without = strip->call();
                    without.colors = nullptr;
                    draw_primitive(host, action, without);
                    draw_primitive(reference, action, strip->call());
                    EXPECT_EQ(host.color_snapshot(), reference.color_snapshot());
                    EXPECT_EQ(host.depth_snapshot(), reference.depth_snapshot());
                    EXPECT_NE(host.depth_snapshot(), std::vector<uint16_t>(256, 0xFFFF));  // the strip was drawn
                }
}

}  // namespace
