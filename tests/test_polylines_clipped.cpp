// Clipped polyline segments: each family draws exactly the pixels of its whole, unclipped walk
// that lie inside the clip rectangle, with the colours and depths of the unclipped walk, and
// nothing else; the worked cases of the walk, the clip-edge rows and the pixel pipelines.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "polylines/clipped_segments.h"
#include "polylines/clipped_walk.h"
#include "support/clip_regions.h"
#include "support/dither_thresholds.h"
#include "support/test_host.h"

namespace {

// ---- the oracle: the unclipped walk of a segment, independent of the code under test

struct walk_pixel {
    int32_t x, y, k;  // k: distance from the start vertex along the major axis
};

int64_t floor_div_65536(int64_t v) { return v >= 0 ? v / 65536 : -((-v + 65535) / 65536); }

// The line model: start pixel drawn, end pixel not; y-major columns from x0 + 0.5 by
// trunc(dx * 65536 / |dy|), started lower by (|dx| * 65536) mod |dy| when dx < 0 and dy < 0 (so
// that it ends at x1 + 0.5); x-major run slices ending at the integer part of an accumulator
// started per quadrant, a final run on the end row up to x1.
std::vector<walk_pixel> unclipped_walk(ZT_DCI_Point a, ZT_DCI_Point b) {
    std::vector<walk_pixel> out;
    int64_t dx = b.x - a.x, dy = b.y - a.y;
    int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    int32_t sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
    if (dy == 0 || dx == 0 || adx == ady) {
        int64_t n = std::max(adx, ady);
        for (int32_t i = 0; i < n; ++i)
            out.push_back({a.x + (dx == 0 ? 0 : sx * i), a.y + (dy == 0 ? 0 : sy * i), i});
        return out;
    }
    int64_t s = dx * 65536 / ady;  // truncated toward zero
    if (ady > adx) {
        int64_t acc = int64_t(a.x) * 65536 + 32768;
        if (dx < 0 && dy < 0) acc -= (adx * 65536) % ady;
        for (int32_t i = 0; i < ady; ++i, acc += s) out.push_back({int32_t(floor_div_65536(acc)), a.y + sy * i, i});
        return out;
    }
    auto floor_half = [](int64_t v) { return v >= 0 ? v / 2 : -((-v + 1) / 2); };
    int64_t acc = int64_t(a.x) * 65536;
    if (dy > 0 && dx > 0) acc += 65535 + floor_half(s);
    if (dy < 0 && dx > 0) acc += 65536 + floor_half(s);
    if (dy > 0 && dx < 0) acc += floor_half(s + 1);
    if (dy < 0 && dx < 0) acc += -1 + floor_half(s + 1);
    int32_t g = a.x;
    auto run = [&](int32_t y, int32_t end) {
        for (int32_t x = g; dx > 0 ? x < end : x > end; x += sx) out.push_back({x, y, std::abs(x - a.x)});
    };
    for (int32_t i = 0; i < ady; ++i, acc += s) {
        int32_t e = int32_t(floor_div_65536(acc));
        run(a.y + sy * i, e);
        g = e;
    }
    run(b.y, b.x);
    return out;
}

bool inside(ZT_Int_Rectangle const& r, int32_t x, int32_t y) {
    return x >= r.left && x <= r.right && y >= r.bottom && y <= r.top;
}

// Steppers of the oracle: the value after k of n steps from a to b.
int32_t channel_after(int32_t a, int32_t b, int32_t n, int32_t k) {
    int64_t step = int64_t(b - a) * 65536 / n;
    return int32_t(int64_t(a) * 65536 + 32768 + k * step);
}
uint16_t depth_after(int32_t z0, int32_t z1, int32_t n, int32_t k) {
    int64_t step = int64_t(z1 - z0) * 32768 / n;
    return uint16_t((int64_t(z0) * 32768 + 16384 + k * step) >> 15);
}
uint8_t cube_index(ZT_Color_Cube const& cube, uint32_t w2, uint32_t w1, uint32_t w0) {
    return uint8_t(cube.base_index + ((w2 >> 16) & 0xFF) * cube.multiplier[0] + ((w1 >> 16) & 0xFF) * cube.multiplier[1] +
                   ((w0 >> 16) & 0xFF));
}

constexpr ZT_RGB32 rgb(uint8_t byte2, uint8_t byte1, uint8_t byte0, uint8_t byte3 = 255) {
    return ZT_RGB32{byte0, byte1, byte2, byte3};
}

// ---- families, as the front end calls them

struct segment_call {
    ZT_DCI_Point points[2];
    int16_t codes[2];
    ZT_RGB32 colors[2];
};

struct family {
    char const* name;
    action_case which;
    bool depth;
    bool mapped;
    bool masked;
    std::function<void(test_host&, segment_call&)> draw;
    // The expected pixel (word or index) of a walk pixel; first_row: the walk's first drawn row.
    std::function<uint32_t(test_host&, segment_call const&, walk_pixel const&, int32_t first_row)> expected;
};

int32_t major_length(segment_call const& c) {
    return std::max(std::abs(c.points[1].x - c.points[0].x), std::abs(c.points[1].y - c.points[0].y));
}
int32_t major_length_for_k(segment_call const& c) { return major_length(c); }

uint8_t const* pixel_address(test_host& h, int32_t x, int32_t y) {
    ZT_Software_Renderer& r = *h.renderer;
    return *colour_row_pointer(r, y - r.origin_y) + (x - r.origin_x);
}
uint16_t threshold(test_host& h, segment_call const& c, walk_pixel const& p, int32_t first_row) {
    int32_t counter = c.points[0].y + (p.y - first_row);
    return SHARED.dither[counter & 7][reinterpret_cast<uintptr_t>(pixel_address(h, p.x, p.y)) & 7];
}

uint32_t colorized_cube_expected(test_host& h, segment_call const& c, walk_pixel const& p, int32_t first_row) {
    ZT_Color_Cube const& cube = h.renderer->color_cube;
    uint32_t t = threshold(h, c, p, first_row);
    uint8_t const bytes[3] = {c.colors[0].b2, c.colors[0].b1, c.colors[0].b0};
    uint32_t w[3];
    for (int k = 0; k < 3; ++k) w[k] = uint32_t(bytes[k] * cube.highest_level[k] * 256 + 128) + t;
    return cube_index(cube, w[0], w[1], w[2]);
}

uint32_t gouraud_rgb_expected(segment_call const& c, walk_pixel const& p) {
    int32_t n = major_length(c);
    auto ch = [&](uint8_t a, uint8_t b) { return (uint32_t(channel_after(a, b, n, p.k)) >> 16) & 0xFF; };
    return ch(c.colors[0].b0, c.colors[1].b0) | ch(c.colors[0].b1, c.colors[1].b1) << 8 |
           ch(c.colors[0].b2, c.colors[1].b2) << 16 | 0xFF000000u;
}

uint32_t gouraud_cube_expected(test_host& h, segment_call const& c, walk_pixel const& p, int32_t first_row) {
    ZT_Color_Cube const& cube = h.renderer->color_cube;
    int32_t n = major_length(c);
    uint32_t t = threshold(h, c, p, first_row);
    uint8_t const a[3] = {c.colors[0].b2, c.colors[0].b1, c.colors[0].b0};
    uint8_t const b[3] = {c.colors[1].b2, c.colors[1].b1, c.colors[1].b0};
    uint32_t w[3];
    for (int k = 0; k < 3; ++k)
        w[k] = (uint32_t(channel_after(a[k] * cube.highest_level[k], b[k] * cube.highest_level[k], n, p.k)) >> 8) + t;
    return cube_index(cube, w[0], w[1], w[2]);
}

template <class Cursor>
void load_cube_colour(Cursor& cursor, ZT_Color_Cube const& cube, ZT_RGB32 color, int32_t start_y) {
    uint8_t const bytes[3] = {color.b2, color.b1, color.b0};
    cursor.row_counter = start_y;
    for (int k = 0; k < 3; ++k) {
        cursor.channel[k] = bytes[k] * cube.highest_level[k] * 256 + 128;
        cursor.index_step[k] = cube.multiplier[k];
    }
    cursor.base_index = cube.base_index;
}

masked_row_step flat_steps(test_host& h, int32_t pixel_size) {
    ZT_Software_Renderer& r = *h.renderer;
    return masked_row_step{r.color_image->bytes_per_row / pixel_size, 0, r.mask_cache->head->mask_image->bytes_per_row * 8};
}

uint32_t line_word(test_host& h, segment_call const&, walk_pixel const&, int32_t) { return h.color().color.word(); }
uint32_t line_index(test_host& h, segment_call const&, walk_pixel const&, int32_t) { return uint8_t(h.color().color_index); }
uint32_t first_word(test_host&, segment_call const& c, walk_pixel const&, int32_t) { return c.colors[0].word(); }

// The unmasked families first, then from index 12 on the masked ones (MaskedClippedFamily).
std::vector<family> const& families() {
    static std::vector<family> const list = {
        {"flat_direct", A, false, false, false,
         [](test_host& h, segment_call& c) {
             clip_2di_polyline_segment_direct(h.renderer, h.rendition, c.points, c.codes, h.color().color.word());
         },
         line_word},
        {"flat_mapped", B, false, true, false,
         [](test_host& h, segment_call& c) {
             clip_2di_polyline_segment_mapped(h.renderer, h.rendition, c.points, c.codes,
                                              h.renderer->color_image->bytes_per_row, h.color().color_index);
         },
         line_index},
        {"flat_direct_depth", C, true, false, false,
         [](test_host& h, segment_call& c) {
             clip_2di_polyline_segment_direct_depth(h.renderer, h.rendition, c.points, c.codes, h.color().color.word());
         },
         line_word},
        {"flat_mapped_depth", D, true, true, false,
         [](test_host& h, segment_call& c) {
             clip_2di_polyline_segment_mapped_depth(h.renderer, h.rendition, c.points, c.codes, h.color().color_index);
         },
         line_index},
        {"colorized_direct", A, false, false, false,
         [](test_host& h, segment_call& c) {
             segment_record<rgb_line_cursor> rec{};
             rec.cursor.color = &c.colors[0];
             clip_2di_colorized_polyline_segment_direct(h.renderer, h.rendition, c.points, c.codes, rec);
         },
         first_word},
        {"colorized_mapped", B, false, true, false,
         [](test_host& h, segment_call& c) {
             segment_record<cube_line_cursor> rec{};
             load_cube_colour(rec.cursor, h.renderer->color_cube, c.colors[0], c.points[0].y);
             clip_2di_colorized_polyline_segment_mapped(h.renderer, h.rendition, c.points, c.codes, rec);
         },
         colorized_cube_expected},
        {"colorized_direct_depth", C, true, false, false,
         [](test_host& h, segment_call& c) {
             segment_record<rgb_depth_line_cursor> rec{};
             rec.cursor = {c.points[0].z, c.points[1].z, &c.colors[0]};
             clip_2di_colorized_polyline_segment_direct_depth(h.renderer, h.rendition, c.points, c.codes, rec);
         },
         first_word},
        {"colorized_mapped_depth", D, true, true, false,
         [](test_host& h, segment_call& c) {
             segment_record<cube_depth_line_cursor> rec{};
             rec.cursor.z0 = c.points[0].z;
             rec.cursor.z1 = c.points[1].z;
             load_cube_colour(rec.cursor, h.renderer->color_cube, c.colors[0], c.points[0].y);
             clip_2di_colorized_polyline_segment_mapped_depth(h.renderer, h.rendition, c.points, c.codes, rec);
         },
         colorized_cube_expected},
        {"gouraud_direct", A, false, false, false,
         [](test_host& h, segment_call& c) {
             segment_record<gouraud_rgb_line_cursor> rec{};
             rec.cursor = {c.colors[0], c.colors[1]};
             clip_2di_gouraud_polyline_segment_direct(h.renderer, h.rendition, c.points, c.codes, rec);
         },
         [](test_host&, segment_call const& c, walk_pixel const& p, int32_t) { return gouraud_rgb_expected(c, p); }},
        {"gouraud_mapped", B, false, true, false,
         [](test_host& h, segment_call& c) {
             segment_record<gouraud_cube_line_cursor> rec{};
             init_gouraud_cube_segment(rec.cursor, h.renderer->color_cube, c.points, c.colors);
             clip_2di_gouraud_polyline_segment_mapped(h.renderer, h.rendition, c.points, c.codes, rec);
         },
         gouraud_cube_expected},
        {"gouraud_direct_depth", C, true, false, false,
         [](test_host& h, segment_call& c) {
             segment_record<gouraud_rgb_depth_line_cursor> rec{};
             rec.cursor = {c.points[0].z, c.points[1].z, c.colors[0], c.colors[1]};
             clip_2di_gouraud_polyline_segment_direct_depth(h.renderer, h.rendition, c.points, c.codes, rec);
         },
         [](test_host&, segment_call const& c, walk_pixel const& p, int32_t) { return gouraud_rgb_expected(c, p); }},
        {"gouraud_mapped_depth", D, true, true, false,
         [](test_host& h, segment_call& c) {
             segment_record<gouraud_cube_depth_line_cursor> rec{};
             init_gouraud_cube_depth_segment(rec.cursor, h.renderer->color_cube, c.points, c.colors);
             clip_2di_gouraud_polyline_segment_mapped_depth(h.renderer, h.rendition, c.points, c.codes, rec);
         },
         gouraud_cube_expected},
        {"colorized_direct_masked", A, false, false, true,
         [](test_host& h, segment_call& c) {
             segment_record<masked_rgb_line_cursor> rec{};
             rec.cursor.color = &c.colors[0];
             clip_2di_colorized_polyline_segment_direct_masked(h.renderer, h.rendition, c.points, c.codes, rec);
         },
         first_word},
        {"colorized_direct_depth_masked", C, true, false, true,
         [](test_host& h, segment_call& c) {
             segment_record<masked_depth_line_cursor> rec{};
             rec.cursor.z0 = c.points[0].z;
             rec.cursor.z1 = c.points[1].z;
             rec.cursor.color = &c.colors[0];
             clip_2di_colorized_polyline_segment_direct_depth_masked(h.renderer, h.rendition, c.points, c.codes, rec);
         },
         first_word},
        {"flat_mapped_masked", B, false, true, true,
         [](test_host& h, segment_call& c) {
             masked_cursor_8 cursor{nullptr, {nullptr, 0}};
             clip_2di_polyline_segment_mapped_masked(h.renderer, h.rendition, c.points, c.codes, cursor,
                                                     uint8_t(h.color().color_index), flat_steps(h, 1));
         },
         line_index},
        {"flat_direct_masked", A, false, false, true,
         [](test_host& h, segment_call& c) {
             masked_cursor_32 cursor{nullptr, {nullptr, 0}};
             clip_2di_polyline_segment_direct_masked(h.renderer, h.rendition, c.points, c.codes, cursor,
                                                     h.color().color.word(), flat_steps(h, 4));
         },
         line_word},
        // The masked twins of unmasked families: the same records and colour inputs.
        {"colorized_mapped_masked", B, false, true, true,
         [](test_host& h, segment_call& c) {
             segment_record<cube_line_cursor> rec{};
             load_cube_colour(rec.cursor, h.renderer->color_cube, c.colors[0], c.points[0].y);
             clip_2di_colorized_polyline_segment_mapped_masked(h.renderer, h.rendition, c.points, c.codes, rec);
         },
         colorized_cube_expected},
        {"colorized_mapped_depth_masked", D, true, true, true,
         [](test_host& h, segment_call& c) {
             segment_record<cube_depth_line_cursor> rec{};
             rec.cursor.z0 = c.points[0].z;
             rec.cursor.z1 = c.points[1].z;
             load_cube_colour(rec.cursor, h.renderer->color_cube, c.colors[0], c.points[0].y);
             clip_2di_colorized_polyline_segment_mapped_depth_masked(h.renderer, h.rendition, c.points, c.codes, rec);
         },
         colorized_cube_expected},
        {"gouraud_direct_masked", A, false, false, true,
         [](test_host& h, segment_call& c) {
             segment_record<gouraud_rgb_line_cursor> rec{};
             rec.cursor = {c.colors[0], c.colors[1]};
             clip_2di_gouraud_polyline_segment_direct_masked(h.renderer, h.rendition, c.points, c.codes, rec);
         },
         [](test_host&, segment_call const& c, walk_pixel const& p, int32_t) { return gouraud_rgb_expected(c, p); }},
        {"gouraud_mapped_masked", B, false, true, true,
         [](test_host& h, segment_call& c) {
             segment_record<gouraud_cube_line_cursor> rec{};
             init_gouraud_cube_segment(rec.cursor, h.renderer->color_cube, c.points, c.colors);
             clip_2di_gouraud_polyline_segment_mapped_masked(h.renderer, h.rendition, c.points, c.codes, rec);
         },
         gouraud_cube_expected},
        {"gouraud_direct_depth_masked", C, true, false, true,
         [](test_host& h, segment_call& c) {
             segment_record<gouraud_rgb_depth_line_cursor> rec{};
             rec.cursor = {c.points[0].z, c.points[1].z, c.colors[0], c.colors[1]};
             clip_2di_gouraud_polyline_segment_direct_depth_masked(h.renderer, h.rendition, c.points, c.codes, rec);
         },
         [](test_host&, segment_call const& c, walk_pixel const& p, int32_t) { return gouraud_rgb_expected(c, p); }},
        {"gouraud_mapped_depth_masked", D, true, true, true,
         [](test_host& h, segment_call& c) {
             segment_record<gouraud_cube_depth_line_cursor> rec{};
             init_gouraud_cube_depth_segment(rec.cursor, h.renderer->color_cube, c.points, c.colors);
             clip_2di_gouraud_polyline_segment_mapped_depth_masked(h.renderer, h.rendition, c.points, c.codes, rec);
         },
         gouraud_cube_expected},
        {"flat_mapped_depth_masked", D, true, true, true,
         [](test_host& h, segment_call& c) {
             clip_2di_polyline_segment_mapped_depth_masked(h.renderer, h.rendition, c.points, c.codes,
                                                           h.color().color_index);
         },
         line_index},
    };
    return list;
}

// A host for a family: a 96 x 72 buffer at origin (-9, 5), the cube of 6 levels per channel at
// base 16, the line colour and index set, depth cleared to the farthest value, and for the
// masked families a region whose mask is the cache's head.
struct family_host {
    explicit family_host(family const& f, std::vector<region_rectangle> const& region = {{0, 0, 96, 72}})
        : host(f.which, 96, 72, {-9, 5}) {
        host.color().color = rgb(0x12, 0x34, 0x56, 0x11);
        host.color().color_index = 0x5A;
        host.clip().hidden_surface = 1;
        if (f.masked) {
            clip_to_region(host, region);
            ZT_Software_Renderer& r = *host.renderer;
            find_or_build_mask_by_handle(r.mask_cache, host.clip().clip_region, r.window_width, r.window_height);
        }
        host.renderer->color_cube = ZT_Color_Cube({6, 6, 6}, 1.0f, 16);
        if (f.mapped)
            host.fill_indices(0);
        else
            host.fill_pixels(0);
        if (f.depth) host.fill_depths(0xFFFF);
    }
    test_host host;
};

int32_t window_left(test_host& h) { return h.renderer->origin_x; }
int32_t window_bottom(test_host& h) { return h.renderer->origin_y; }

uint32_t read(test_host& h, family const& f, int32_t x, int32_t y) { return f.mapped ? h.index(x, y) : h.pixel(x, y); }

// Draws the segment and checks every pixel of the window against the unclipped walk: walk pixels
// inside the rectangle (and clear in the mask) have the expected colour and depth; every other
// pixel is untouched.
void check_segment(family const& f, test_host& h, segment_call c, ZT_Int_Rectangle clip, std::string const& what) {
    h.clip().clip_rectangle = clip;
    ZT_Int_Rectangle const rect = polyline_clip_rectangle(*h.renderer, h.rendition);
    c.codes[0] = polyline_outcode(rect, c.points[0]);
    c.codes[1] = polyline_outcode(rect, c.points[1]);
    if ((c.codes[0] | c.codes[1]) == 0 || (c.codes[0] & c.codes[1]) != 0) return;  // not a crossing segment
    std::vector<uint32_t> before = h.color_snapshot();
    f.draw(h, c);
    std::vector<walk_pixel> walk = unclipped_walk(c.points[0], c.points[1]);
    int32_t first_row = INT32_MIN;
    std::vector<int8_t> expect_drawn(size_t(96 * 72), 0);
    std::vector<uint32_t> expect_value(size_t(96 * 72), 0);
    std::vector<uint16_t> expect_depth(size_t(96 * 72), 0xFFFF);
    int32_t const ox = window_left(h), oy = window_bottom(h);
    for (walk_pixel const& p : walk) {
        if (!inside(rect, p.x, p.y)) continue;
        if (first_row == INT32_MIN) first_row = p.y;
        if (f.masked && masked_out(h, p.x, p.y)) continue;
        size_t at = size_t(p.y - oy) * 96 + size_t(p.x - ox);
        expect_drawn[at] = 1;
        expect_value[at] = f.expected(h, c, p, first_row);
        if (f.depth) expect_depth[at] = depth_after(c.points[0].z, c.points[1].z, major_length_for_k(c), p.k);
    }
    int failures = 0;
    for (int32_t y = oy; y < oy + 72 && failures < 5; ++y)
        for (int32_t x = ox; x < ox + 96 && failures < 5; ++x) {
            size_t at = size_t(y - oy) * 96 + size_t(x - ox);
            uint32_t got = read(h, f, x, y);
            uint32_t want = expect_drawn[at] ? expect_value[at] : before[size_t(oy + 71 - y) * 96 + size_t(x - ox)];
            if (got != want) {
                ADD_FAILURE() << f.name << " " << what << ": pixel (" << x << ", " << y << ") is " << std::hex << got
                              << ", expected " << want << std::dec;
                ++failures;
            }
            if (f.depth && h.depth(x, y) != expect_depth[at]) {
                ADD_FAILURE() << f.name << " " << what << ": depth (" << x << ", " << y << ") is " << h.depth(x, y)
                              << ", expected " << expect_depth[at];
                ++failures;
            }
        }
}

std::string describe(segment_call const& c, ZT_Int_Rectangle const& r) {
    return "segment (" + std::to_string(c.points[0].x) + ", " + std::to_string(c.points[0].y) + ") to (" +
           std::to_string(c.points[1].x) + ", " + std::to_string(c.points[1].y) + ") clip " + std::to_string(r.left) +
           " " + std::to_string(r.right) + " " + std::to_string(r.bottom) + " " + std::to_string(r.top);
}

class ClippedFamily : public ::testing::TestWithParam<size_t> {
protected:
    family const& f() const { return families()[GetParam()]; }
};

}  // namespace

// The reference rule: random segments (near the window, and out to the guard band) against random
// rectangles, each drawn by itself into a fresh buffer.
TEST_P(ClippedFamily, DrawsTheUnclippedWalkInsideTheRectangle) {
    std::mt19937 random(uint32_t(1000 + GetParam()));
    family_host fh(f());
    test_host& h = fh.host;
    int32_t const ox = window_left(h), oy = window_bottom(h);
    for (int i = 0; i < 400; ++i) {
        auto coord = [&](int32_t origin, int32_t size) {
            switch (random() % 8) {
            case 0: return int32_t(random() % 16381) - 8190;
            case 1: return origin - 40 + int32_t(random() % 20);
            default: return origin - 30 + int32_t(random() % uint32_t(size + 60));
            }
        };
        segment_call c{};
        c.points[0] = {coord(ox, 96), coord(oy, 72), int32_t(random() % 65536)};
        c.points[1] = {coord(ox, 96), coord(oy, 72), int32_t(random() % 65536)};
        if (random() % 4 == 0) c.points[1].y = c.points[0].y;
        if (random() % 4 == 0) c.points[1].x = c.points[0].x;
        if (random() % 6 == 0) {  // a diagonal
            int32_t d = int32_t(random() % 120) - 60;
            c.points[1].x = c.points[0].x + d;
            c.points[1].y = c.points[0].y + (random() % 2 ? d : -d);
        }
        c.colors[0] = ZT_RGB32::from_word(random());
        c.colors[1] = ZT_RGB32::from_word(random());
        int32_t l = ox + int32_t(random() % 60), b = oy + int32_t(random() % 50);
        ZT_Int_Rectangle clip{l, l + int32_t(random() % 40), b, b + int32_t(random() % 30)};
        if (random() % 10 == 0) clip = {-20000, 20000, -20000, 20000};  // larger than the buffer
        if (f().mapped)
            h.fill_indices(uint8_t(i));
        else
            h.fill_pixels(0xA0000000u + uint32_t(i));
        if (f().depth) h.fill_depths(0xFFFF);
        check_segment(f(), h, c, clip, describe(c, clip));
        if (HasFailure()) return;
    }
}

// Segments through the four corners of the rectangle, entering and leaving at every side.
TEST_P(ClippedFamily, SegmentsAcrossTheCorners) {
    family_host fh(f());
    test_host& h = fh.host;
    ZT_Int_Rectangle const clip{10, 60, 8, 50};
    std::vector<ZT_DCI_Point> const ends = {{3, 1, 0},   {4, 60, 900}, {70, 55, 0}, {66, 2, 4000}, {9, 30, 10},
                                            {61, 20, 7}, {35, 51, 0},  {35, 7, 0},  {-8190, 8190, 0}, {8190, -8190, 65535},
                                            {10, 8, 0},  {60, 50, 0},  {11, 51, 3}, {59, 7, 3}};
    int n = 0;
    for (ZT_DCI_Point a : ends)
        for (ZT_DCI_Point b : ends) {
            segment_call c{};
            c.points[0] = a;
            c.points[1] = b;
            c.colors[0] = rgb(10, 200, 30);
            c.colors[1] = rgb(250, 0, 128);
            if (f().mapped)
                h.fill_indices(uint8_t(++n));
            else
                h.fill_pixels(uint32_t(++n));
            if (f().depth) h.fill_depths(0xFFFF);
            check_segment(f(), h, c, clip, describe(c, clip));
            if (HasFailure()) return;
        }
}

INSTANTIATE_TEST_SUITE_P(Families, ClippedFamily, ::testing::Range<size_t>(0, families().size()),
                         [](::testing::TestParamInfo<size_t> const& info) { return std::string(families()[info.param].name); });

// ---- the walk of the flat family, worked cases

namespace {

// Draws one flat direct segment with the codes against the rectangle; returns the columns drawn
// per row, as "row:first-last" items from the highest row down.
std::string flat_runs(test_host& h, ZT_DCI_Point a, ZT_DCI_Point b, ZT_Int_Rectangle clip) {
    h.fill_pixels(0);
    h.clip().clip_rectangle = clip;
    ZT_DCI_Point points[2] = {a, b};
    int16_t codes[2] = {polyline_outcode(clip, a), polyline_outcode(clip, b)};
    clip_2di_polyline_segment_direct(h.renderer, h.rendition, points, codes, 0xFFFFFFFFu);
    std::string out;
    for (int32_t y = 71; y >= 0; --y) {
        int32_t first = -1;
        for (int32_t x = 0; x <= 96; ++x) {
            bool on = x < 96 && h.pixel(x, y) != 0;
            if (on && first < 0) first = x;
            if (!on && first >= 0) {
                out += (out.empty() ? "" : " ") + std::to_string(y) + ":" + std::to_string(first) + "-" + std::to_string(x - 1);
                first = -1;
            }
        }
    }
    return out;
}

}  // namespace

TEST(ClippedWalk, WorkedSegments) {
    test_host h(A, 96, 72);
    struct Case {
        ZT_DCI_Point a, b;
        ZT_Int_Rectangle clip;
        char const* runs;
    } const cases[] = {
        // x-major kind 14 entering at the left edge (first row 28) and leaving at the right (37).
        {{10, 25, 0}, {60, 40, 0}, {20, 50, 20, 50},
         "37:49-50 36:45-48 35:42-44 34:39-41 33:35-38 32:32-34 31:29-31 30:25-28 29:22-24 28:20-21"},
        // y-major kind 16 from below the bottom to above the top: first row 20, last 50, flag 1.
        {{25, 10, 0}, {30, 60, 0}, {20, 50, 20, 50},
         "50:29-29 49:29-29 48:29-29 47:29-29 46:29-29 45:28-28 44:28-28 43:28-28 42:28-28 41:28-28 40:28-28 "
         "39:28-28 38:28-28 37:28-28 36:28-28 35:27-27 34:27-27 33:27-27 32:27-27 31:27-27 30:27-27 29:27-27 "
         "28:27-27 27:27-27 26:27-27 25:26-26 24:26-26 23:26-26 22:26-26 21:26-26 20:26-26"},
        // Horizontal spans: the end pixel is excluded when inside, the edge column included.
        {{5, 30, 0}, {65, 30, 0}, {10, 60, 8, 50}, "30:10-60"},
        {{13, 30, 0}, {65, 30, 0}, {10, 60, 8, 50}, "30:13-60"},
        {{65, 30, 0}, {13, 30, 0}, {10, 60, 8, 50}, "30:14-60"},
        // Vertical: from below to above draws bottom to top; from above to inside stops short.
        {{10, 4, 0}, {10, 54, 0}, {10, 60, 8, 50},
         "50:10-10 49:10-10 48:10-10 47:10-10 46:10-10 45:10-10 44:10-10 43:10-10 42:10-10 41:10-10 40:10-10 "
         "39:10-10 38:10-10 37:10-10 36:10-10 35:10-10 34:10-10 33:10-10 32:10-10 31:10-10 30:10-10 29:10-10 "
         "28:10-10 27:10-10 26:10-10 25:10-10 24:10-10 23:10-10 22:10-10 21:10-10 20:10-10 19:10-10 18:10-10 "
         "17:10-10 16:10-10 15:10-10 14:10-10 13:10-10 12:10-10 11:10-10 10:10-10 9:10-10 8:10-10"},
        {{20, 54, 0}, {20, 40, 0}, {10, 60, 8, 50},
         "50:20-20 49:20-20 48:20-20 47:20-20 46:20-20 45:20-20 44:20-20 43:20-20 42:20-20 41:20-20"},
        // y-major kind 7 entering at the top: the columns of the whole segment, whose start is
        // lowered (row 47 is at column 49, not 50).
        {{50, 50, 0}, {49, 44, 0}, {10, 60, 8, 48}, "48:50-50 47:49-49 46:49-49 45:49-49"},
        // A diagonal entering at the left edge starts at row y0 + (L - x0).
        {{5, 20, 0}, {15, 30, 0}, {10, 60, 8, 50}, "29:14-14 28:13-13 27:12-12 26:11-11 25:10-10"},
        // From left of the rectangle to above it, passing outside the top-left corner: nothing.
        {{0, 40, 0}, {20, 70, 0}, {10, 60, 8, 50}, ""},
    };
    for (Case const& c : cases) EXPECT_EQ(flat_runs(h, c.a, c.b, c.clip), c.runs) << c.a.x << "," << c.a.y;
}

// The clip-edge rows are those of the walk: for every sloped segment the row returned for an edge
// is the first row (entering) or last row (leaving) whose pixels reach the edge column.
TEST(ClippedWalk, ClipEdgeRowsMatchTheWalk) {
    std::mt19937 random(7);
    for (int i = 0; i < 20000; ++i) {
        ZT_DCI_Point a{int32_t(random() % 401) - 200, int32_t(random() % 401) - 200, 0};
        ZT_DCI_Point b{int32_t(random() % 401) - 200, int32_t(random() % 401) - 200, 0};
        int32_t dx = b.x - a.x, dy = b.y - a.y;
        segment_kind kind = classify_segment(dx, dy);
        if (kind < 5 || kind_is_diagonal(kind)) continue;
        segment_stepper s{};
        s.kind = kind;
        s.x0 = a.x;
        s.y0 = a.y;
        s.rows = std::abs(dy);
        s.x.step = fixed_step(dx, s.rows, 16);
        if (std::abs(dx) < 2) continue;
        // An edge column strictly between the ends, so that walk pixels reach it.
        int32_t edge = std::min(a.x, b.x) + 1 + int32_t(random() % uint32_t(std::abs(dx) - 1));
        ZT_Int_Rectangle wide{edge, edge, -100000, 100000};
        std::vector<walk_pixel> walk = unclipped_walk(a, b);
        // The left edge: kinds moving right enter there (first row whose pixel reaches x >= edge),
        // kinds moving left leave there (last row with a pixel at x >= edge).
        int32_t expect_left = INT32_MIN;
        for (walk_pixel const& p : walk) {
            if (p.x < edge) continue;
            if (dx > 0) {
                expect_left = p.y;
                break;
            }
            expect_left = p.y;
        }
        int32_t expect_right = INT32_MIN;
        for (walk_pixel const& p : walk) {
            if (p.x > edge) continue;
            if (dx < 0) {
                expect_right = p.y;
                break;
            }
            expect_right = p.y;
        }
        EXPECT_EQ(row_at_left_clip_edge(s, wide), expect_left)
            << "kind " << kind << " (" << a.x << ", " << a.y << ") to (" << b.x << ", " << b.y << ") edge " << edge;
        EXPECT_EQ(row_at_right_clip_edge(s, wide), expect_right)
            << "kind " << kind << " (" << a.x << ", " << a.y << ") to (" << b.x << ", " << b.y << ") edge " << edge;
        if (HasFailure()) return;
    }
}

TEST(ClippedWalk, RunSliceStartsAtTheVertexAndOneSlopeBefore) {
    struct Case {
        void (*start)(segment_stepper&);
        void (*clipped)(segment_stepper&);
        int32_t x0, slope;
        int32_t expected;
    } const cases[] = {
        {start_run_slice_pp, start_run_slice_pp_clipped, 10, 218453, 10 * 65536 + 0xFFFF + 109226},
        {start_run_slice_nn, start_run_slice_nn_clipped, 10, -218453, 10 * 65536 + 0xFFFF - 0x10000 - 109226},
        {start_run_slice_pn, start_run_slice_pn_clipped, -7, 131073, -7 * 65536 + 65536 + 0x10000},
        {start_run_slice_np, start_run_slice_np_clipped, -7, -131073, -7 * 65536 - 65536},
    };
    for (Case const& c : cases) {
        segment_stepper s{};
        set_accumulator(s.x, c.x0, 0x1234);
        s.x.step = c.slope;
        c.start(s);
        EXPECT_EQ(s.x.value, c.expected);
        segment_stepper t{};
        set_accumulator(t.x, c.x0, 0x4321);
        t.x.step = c.slope;
        c.clipped(t);
        EXPECT_EQ(t.x.value, c.expected - c.slope);
    }
}

// ---- depth, colours and the mapped pixel: worked cases

TEST(ClippedDepth, WorkedDepths) {
    struct Case {
        ZT_DCI_Point a, b;
        std::vector<std::array<int32_t, 3>> pixels;  // x, y, depth
        std::vector<std::array<int32_t, 2>> not_drawn;
    } const cases[] = {
        {{6, 20, 0}, {14, 20, 800}, {{10, 20, 400}, {11, 20, 500}, {12, 20, 600}, {13, 20, 700}}, {{14, 20}, {9, 20}}},
        {{14, 20, 800}, {6, 20, 0}, {{14, 20, 800}, {13, 20, 700}, {10, 20, 400}}, {{9, 20}}},
        {{30, 40, 1000}, {30, 70, 4000}, {{30, 40, 1000}, {30, 41, 1100}, {30, 50, 2000}}, {{30, 51}}},
        {{30, 70, 0}, {30, 40, 3000}, {{30, 50, 2000}, {30, 49, 2100}, {30, 41, 2900}}, {{30, 40}}},
        {{30, 0, 100}, {30, 60, 700}, {{30, 8, 180}, {30, 50, 600}}, {{30, 7}, {30, 51}}},
        {{12, 20, 1}, {9, 20, 0}, {{12, 20, 1}, {11, 20, 1}, {10, 20, 0}}, {{9, 20}}},
        {{5, 20, 0}, {10, 20, 0}, {}, {{10, 20}}},
        {{10, 20, 5}, {5, 20, 0}, {{10, 20, 5}}, {{9, 20}}},
        {{62, 20, 100}, {40, 31, 1200}, {{60, 21, 200}, {59, 22, 250}, {58, 22, 300}, {57, 23, 350}}, {{61, 21}, {60, 20}}},
        {{64, 54, 1000}, {43, 33, 22000}, {{60, 50, 5000}, {59, 49, 6000}, {44, 34, 21000}}, {{43, 33}, {61, 51}}},
    };
    for (action_case which : {C, D}) {
        test_host h(which, 72, 64);
        h.clip().clip_rectangle = {10, 60, 8, 50};
        for (Case const& c : cases) {
            h.fill_depths(0xFFFF);
            ZT_DCI_Point points[2] = {c.a, c.b};
            int16_t codes[2] = {polyline_outcode(h.clip().clip_rectangle, c.a), polyline_outcode(h.clip().clip_rectangle, c.b)};
            if (which == C)
                clip_2di_polyline_segment_direct_depth(h.renderer, h.rendition, points, codes, 0x11223344u);
            else
                clip_2di_polyline_segment_mapped_depth(h.renderer, h.rendition, points, codes, 7);
            for (auto const& p : c.pixels) {
                EXPECT_EQ(h.depth(p[0], p[1]), p[2]) << c.a.x << "," << c.a.y << " at " << p[0] << "," << p[1];
                if (which == C) {
                    EXPECT_EQ(h.pixel(p[0], p[1]), 0x11223344u);
                } else {
                    EXPECT_EQ(h.index(p[0], p[1]), 7);
                }
            }
            for (auto const& p : c.not_drawn) EXPECT_EQ(h.depth(p[0], p[1]), 0xFFFF) << p[0] << "," << p[1];
        }
    }
}

TEST(ClippedDepth, EqualDepthPassesANearerOneHidesAndTheRunKeepsCounting) {
    test_host h(C, 72, 64);
    h.clip().clip_rectangle = {10, 60, 8, 50};
    h.fill_depths(0xFFFF);
    h.fill_pixels(0);
    h.set_depth(11, 20, 500);  // the new depth there is 500: passes
    h.set_depth(12, 20, 599);  // the new depth there is 600: hidden
    ZT_DCI_Point points[2] = {{6, 20, 0}, {14, 20, 800}};
    int16_t codes[2] = {outcode_left, 0};
    clip_2di_polyline_segment_direct_depth(h.renderer, h.rendition, points, codes, 0xFF0000FFu);
    EXPECT_EQ(h.pixel(11, 20), 0xFF0000FFu);
    EXPECT_EQ(h.depth(11, 20), 500);
    EXPECT_EQ(h.pixel(12, 20), 0u);
    EXPECT_EQ(h.depth(12, 20), 599);
    EXPECT_EQ(h.depth(13, 20), 700);
}

TEST(ClippedGouraud, WorkedColours) {
    test_host h(A, 72, 64);
    h.clip().clip_rectangle = {10, 60, 8, 50};
    h.fill_pixels(0);
    ZT_DCI_Point points[2] = {{0, 20, 0}, {50, 20, 0}};
    int16_t codes[2] = {outcode_left, 0};
    segment_record<gouraud_rgb_line_cursor> rec{};
    rec.cursor = {rgb(0, 0, 0, 7), rgb(0, 0, 100, 7)};
    clip_2di_gouraud_polyline_segment_direct(h.renderer, h.rendition, points, codes, rec);
    for (int32_t x = 10; x < 50; ++x) EXPECT_EQ(h.pixel(x, 20), 0xFF000000u | uint32_t(2 * x)) << x;
    EXPECT_EQ(h.pixel(50, 20), 0u);
    EXPECT_EQ(h.pixel(9, 20), 0u);

    // Diagonal (40, 60) to (0, 20), byte 0 from 0 to 80: rows 50 down to 30.
    h.fill_pixels(0);
    ZT_DCI_Point diagonal[2] = {{40, 60, 0}, {0, 20, 0}};
    int16_t diagonal_codes[2] = {outcode_above, outcode_left};
    rec.cursor = {rgb(0, 0, 0), rgb(0, 0, 80)};
    clip_2di_gouraud_polyline_segment_direct(h.renderer, h.rendition, diagonal, diagonal_codes, rec);
    EXPECT_EQ(h.pixel(30, 50), 0xFF000000u | 20u);
    EXPECT_EQ(h.pixel(10, 30), 0xFF000000u | 60u);
    EXPECT_EQ(h.pixel(9, 29), 0u);
    EXPECT_EQ(h.pixel(31, 51), 0u);
}

TEST(ClippedMapped, CubeIndexOfLevels) {
    // B = 10, M2 = 36, M1 = 6, S = 5; colour bytes 0, 1, 2 = 68, 200, 160, as the pre-scaled
    // channels of a colorized segment (byte * S * 256 + 128) held in channel steppers.
    auto index = [](int32_t base, uint32_t t) {
        ZT_Color_Cube cube({6, 6, 6}, 1.0f, base);
        stepper c[3] = {{(160 * 5 * 256 + 128) << 8, 0}, {(200 * 5 * 256 + 128) << 8, 0}, {(68 * 5 * 256 + 128) << 8, 0}};
        return gouraud_cube_dither_index(cube, c, t);
    };
    EXPECT_EQ(index(10, 0), 137);       // levels 3, 3, 1
    EXPECT_EQ(index(10, 65535), 180);   // levels 4, 4, 2
    EXPECT_EQ(index(200, 65535), 114);  // 370 mod 256
}

TEST(ClippedMapped, DitherRowCountsFromTheStartVertex) {
    // Vertical (20, 60) to (20, 40), start above the top: row 50 uses dither row 60 & 7 = 4.
    test_host h(B, 72, 64);
    h.clip().clip_rectangle = {10, 60, 8, 50};
    h.renderer->color_cube = ZT_Color_Cube({6, 6, 6}, 1.0f, 16);
    h.fill_indices(0);
    ZT_DCI_Point points[2] = {{20, 60, 0}, {20, 40, 0}};
    int16_t codes[2] = {outcode_above, 0};
    segment_record<cube_line_cursor> rec{};
    ZT_RGB32 colour = rgb(101, 37, 200);
    load_cube_colour(rec.cursor, h.renderer->color_cube, colour, points[0].y);
    clip_2di_colorized_polyline_segment_mapped(h.renderer, h.rendition, points, codes, rec);
    for (int32_t y = 50; y >= 41; --y) {
        uint8_t const* at = pixel_address(h, 20, y);
        uint32_t t = SHARED.dither[(y + 10) & 7][reinterpret_cast<uintptr_t>(at) & 7];
        ZT_Color_Cube const& cube = h.renderer->color_cube;
        uint8_t want = cube_index(cube, 101u * 5 * 256 + 128 + t, 37u * 5 * 256 + 128 + t, 200u * 5 * 256 + 128 + t);
        EXPECT_EQ(h.index(20, y), want) << y;
    }
    EXPECT_EQ(h.index(20, 40), 0);
    EXPECT_EQ(h.index(20, 51), 0);
}

TEST(ClippedMapped, MergeRuleOnEveryPixelOfTheFlatFamily) {
    test_host h(B, 72, 64);
    h.clip().clip_rectangle = {10, 60, 8, 50};
    h.mode().drawing_mode = ZT_DRAWING_MODE_MERGE;
    h.color().background_index = 3;
    h.color().color_index = 9;
    h.fill_indices(3);        // background: becomes the line index
    h.set_index(30, 30, 9);   // the line index: stays
    ZT_DCI_Point points[2] = {{70, 30, 0}, {20, 30, 0}};  // leftward run longer than 16 pixels
    int16_t codes[2] = {outcode_right, 0};
    clip_2di_polyline_segment_mapped(h.renderer, h.rendition, points, codes, h.renderer->color_image->bytes_per_row, 9);
    for (int32_t x = 21; x <= 60; ++x) EXPECT_EQ(h.index(x, 30), 9) << x;
    EXPECT_EQ(h.index(20, 30), 3);
    EXPECT_EQ(h.index(61, 30), 3);
}

// The pre-scaled channels carry half a unit (+ 128): a channel byte of 0 reaches level 1 where
// t >= 65408, a byte of 255 at scale 5 level 5 where t >= 1152. The stand-in host's thresholds
// never fall between those and the values without the half unit, so the test chooses its own.
// Through the 2DI colorized entries of cases B and D, plain and through an all-clear mask.
TEST(ClippedMapped, PreScaledChannelsCarryHalfAUnit) {
    struct Case {
        uint8_t byte;
        uint16_t t;
        uint8_t index;  // base 16 + level x (36 + 6 + 1)
    } const cases[] = {{0, 65407, 16}, {0, 65408, 16 + 43}, {255, 1151, 16 + 4 * 43}, {255, 1152, 16 + 5 * 43}};
    for (action_case which : {B, D})
        for (bool through_mask : {false, true})
            for (Case const& c : cases) {
                SCOPED_TRACE(testing::Message() << "case " << int(which) << " mask " << through_mask << " byte "
                                                << int(c.byte) << " t " << c.t);
                scoped_dither_thresholds const chosen(c.t);
                test_host h(which, 16, 8);
                if (through_mask) clip_to_region(h, {{0, 0, 16, 8}});
                h.renderer->color_cube = ZT_Color_Cube({6, 6, 6}, 1.0f, 16);
                h.clip().hidden_surface = 1;
                h.fill_indices(1);
                if (which == D) h.fill_depths(0xFFFF);
                ZT_DCI_Point const points[2] = {{-3, 4, 0}, {12, 4, 0}};  // crossing; (12, 4) is the final dot
                ZT_RGB32 const colour = rgb(c.byte, c.byte, c.byte);
                h.actions().draw_2di_colorized_polyline.function(h.renderer, h.rendition, 2, points, &colour, true);
                for (int32_t x = 0; x < 12; ++x) EXPECT_EQ(h.index(x, 4), c.index) << x;
            }
}

// ---- masks

// The masked families: the pixels of the unclipped walk inside the rectangle where the mask bit
// is clear, the buffers untouched where it is set.
class MaskedClippedFamily : public ClippedFamily {};

TEST_P(MaskedClippedFamily, DrawsWhereTheMaskIsClearOnly) {
    // Slanted and broken bars, so runs cross mask bytes at every bit position.
    std::vector<region_rectangle> bars;
    for (int i = 0; i < 12; ++i) bars.push_back({float(3 + 7 * i), float(i * 3), float(8 + 7 * i), float(40 + i * 2)});
    family_host fh(f(), bars);
    test_host& h = fh.host;
    std::mt19937 random(99);
    int32_t const ox = window_left(h), oy = window_bottom(h);
    for (int i = 0; i < 200; ++i) {
        segment_call c{};
        c.points[0] = {ox - 20 + int32_t(random() % 136), oy - 20 + int32_t(random() % 112), int32_t(random() % 65536)};
        c.points[1] = {ox - 20 + int32_t(random() % 136), oy - 20 + int32_t(random() % 112), int32_t(random() % 65536)};
        c.colors[0] = ZT_RGB32::from_word(random());
        ZT_Int_Rectangle clip{ox + 5, ox + 80, oy + 4, oy + 60};
        if (f().mapped)
            h.fill_indices(0);
        else
            h.fill_pixels(0);
        if (f().depth) h.fill_depths(0xFFFF);
        check_segment(f(), h, c, clip, describe(c, clip));
        if (HasFailure()) return;
    }
}

INSTANTIATE_TEST_SUITE_P(Families, MaskedClippedFamily, ::testing::Range<size_t>(12, families().size()),
                         [](::testing::TestParamInfo<size_t> const& info) { return std::string(families()[info.param].name); });
