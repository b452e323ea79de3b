// The triangle workloads of the benchmarks and of the peer comparison (the same geometry for
// both), and a renderer with buffers of a given size to draw them into.
#pragma once
#include <zorvav/zorvav.h>

#include <cmath>
#include <cstring>
#include <cstdint>
#include <random>
#include <vector>

#include "frame/module_entry.h"
#include "raster/software_renderer.h"

// Depths from `near` to `far`, both included.
struct depth_range {
    int32_t near, far;
};

// A batch of strips drawn by one benchmark iteration: `strips` strips of `strip_points` points
// one after the other, a colour per point (also the colorized strips' per-triangle colours).
struct strip_batch {
    std::vector<ZT_DCI_Point> points;
    std::vector<ZT_RGB32> colors;
    int32_t strip_points = 0;
    int32_t strips = 0;
    int64_t pixels = 0;  // pixels covered by one pass over the batch
    // The depth ranges of the batch's layers, nearest first where they overlap on screen: a
    // pixel's final depth tells which layer it shows.
    std::vector<depth_range> layers{{0, 65535}};
    int64_t triangles() const { return int64_t(strips) * (strip_points - 2); }
};

// Vertex colours whose neighbours differ by far more than 3, so no triangle is drawn flat.
inline ZT_RGB32 workload_color(int i) {
    return ZT_RGB32{uint8_t(40 + 97 * i % 180), uint8_t(200 - 53 * i % 160), uint8_t(15 + 31 * i % 220), 255};
}

// Two triangles covering the width by height window (origin 0, 0).
inline strip_batch full_window_strip(int32_t width, int32_t height) {
    strip_batch b;
    b.points = {{0, 0, 1000}, {width, 0, 30000}, {0, height, 20000}, {width, height, 60000}};
    for (int i = 0; i < 4; ++i) b.colors.push_back(workload_color(i));
    b.strip_points = 4;
    b.strips = 1;
    b.pixels = int64_t(width) * height;
    return b;
}

// Strips of 16 right triangles of about `pixels` pixels each (legs of sqrt(2 * pixels)), laid
// out over the window without overlap, as many as fit in rows of strips.
inline strip_batch small_triangle_strips(int32_t width, int32_t height, int32_t pixels) {
    int32_t leg = int32_t(std::lround(std::sqrt(2.0 * pixels)));
    strip_batch b;
    b.strip_points = 18;
    std::mt19937 random{uint32_t(pixels)};
    int i = 0;
    for (int32_t y = 0; y + leg <= height; y += leg)
        for (int32_t x = 0; x + 8 * leg <= width; x += 8 * leg) {
            for (int32_t k = 0; k < 9; ++k) {
                b.points.push_back({x + k * leg, y, int32_t(1000 + random() % 60000)});
                b.points.push_back({x + k * leg, y + leg, int32_t(1000 + random() % 60000)});
                b.colors.push_back(workload_color(i++));
                b.colors.push_back(workload_color(i++));
            }
            ++b.strips;
        }
    b.pixels = b.triangles() * (int64_t(leg) * leg / 2);
    return b;
}

// Layers of strips of 16 triangles of about `pixels` pixels each, each layer rotated by its own
// angle and laid over the window in rows of strips 2 pixels apart (so strips of one layer never
// overlap), the points rounded to integers and kept inside the window. The layers are drawn in
// order: the second lies in front of the first, the third behind both, so some of its pixels
// fail the depth test. Point depths are random within each layer's range; `pixels` of the
// batch is the triangles' exact area.
inline strip_batch rotated_strip_layers(int32_t width, int32_t height, int32_t pixels) {
    struct layer {
        double angle;
        depth_range depths;
    };
    layer const layers[] = {{0.35, {20000, 30000}}, {-0.6, {5000, 15000}}, {1.2, {40000, 50000}}};
    double const leg = std::sqrt(2.0 * pixels);
    double const gap = 2.0, along = 8 * leg + gap, across = leg + gap;
    double const reach = std::hypot(double(width), double(height)) / 2 + along;
    strip_batch b;
    b.strip_points = 18;
    b.layers.clear();
    std::mt19937 random{uint32_t(pixels)};
    int color = 0;
    double area2 = 0;  // twice the area of every triangle
    for (layer const& l : layers) {
        b.layers.push_back(l.depths);
        double const ux = std::cos(l.angle), uy = std::sin(l.angle);
        for (double j = -reach; j <= reach; j += across)
            for (double i = -reach; i <= reach; i += along) {
                double const ox = width / 2.0 + i * ux - j * uy, oy = height / 2.0 + i * uy + j * ux;
                ZT_DCI_Point strip[18];
                bool inside = true;
                for (int32_t k = 0; k < 18 && inside; ++k) {
                    double const s = (k / 2) * leg, t = (k % 2) * leg;
                    int32_t const x = int32_t(std::lround(ox + s * ux - t * uy));
                    int32_t const y = int32_t(std::lround(oy + s * uy + t * ux));
                    int32_t const z = l.depths.near + int32_t(random() % uint32_t(l.depths.far - l.depths.near + 1));
                    strip[k] = {x, y, z};
                    inside = x >= 0 && x <= width && y >= 0 && y <= height;
                }
                if (!inside) continue;
                for (int32_t k = 0; k < 18; ++k) {
                    b.points.push_back(strip[k]);
                    b.colors.push_back(workload_color(color++));
                    if (k >= 2) {
                        ZT_DCI_Point const &p = strip[k - 2], &q = strip[k - 1], &r = strip[k];
                        area2 += std::abs(double(q.x - p.x) * (r.y - p.y) - double(r.x - p.x) * (q.y - p.y));
                    }
                }
                ++b.strips;
            }
    }
    b.pixels = std::llround(area2 / 2);
    return b;
}

// The colour system of a bench renderer's buffers.
enum class bench_colors { direct, mapped };

// A renderer made through ZD_Renderer with buffers of width by height: direct colour, with a
// depth buffer when asked, the depth test on and the depth buffer cleared to far (mapped colour:
// an 8-bit buffer and a 6 by 6 by 6 colour cube).
class bench_renderer {
public:
    bench_renderer(int32_t width, int32_t height, bool depth, bench_colors colors = bench_colors::direct) {
        parent_.image_callback = [](void*, int32_t w, int32_t h, int32_t* format, ZT_Image_Handle* image) {
            image->reset(new ZT_Shared_Image(w, h, *format));
        };
        parent_.current_renderer_options.set_window_size({width, height});
        parent_.current_renderer_options.set_window_origin({0, 0});
        ZT_Renderer_Data* p = &parent_;
        renderer = static_cast<ZT_Software_Renderer*>(ZD_Renderer(&p));
        ZT_Renderer_Options& o = *renderer->current_options();
        o.set_buffer_depth(depth ? 16 : 0);
        o.set_color_system(colors == bench_colors::direct ? 1 : 0);
        if (colors == bench_colors::mapped) o.set_palette(ZT_Palette::make_cube_palette({6, 6, 6}, 0));
        o.set_alpha_blending(false);
        renderer->establish();
        rendition->clip->clip_rectangle = {0, width - 1, 0, height - 1};
        rendition->clip->hidden_surface = 1;
        clear();
    }
    // Colour buffer to 0, depth buffer (when there is one) to far.
    void clear() {
        ZT_Shared_Image& c = *renderer->color_image;
        for (int32_t r = 0; r < c.height; ++r) std::memset(c.rows[r], 0, size_t(c.bytes_per_row));
        if (!renderer->depth_buffer_ready) return;
        ZT_Shared_Image& d = *renderer->depth_image;
        for (int32_t r = 0; r < d.height; ++r)
            for (int32_t x = 0; x < d.width; ++x) reinterpret_cast<uint16_t*>(d.rows[r])[x] = 0xFFFF;
    }
    ~bench_renderer() { delete renderer; }
    bench_renderer(bench_renderer const&) = delete;
    bench_renderer& operator=(bench_renderer const&) = delete;

    ZT_Software_Renderer* renderer = nullptr;
    ZT_Rendition rendition{new ZT_Net_Rendition};

private:
    ZT_Renderer_Data parent_{nullptr};
};
