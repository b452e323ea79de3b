// The triangle workloads of the benchmarks and of the peer comparison (the same geometry for
// both), and a renderer with buffers of a given size to draw them into.
#pragma once
#include <zorvav/zorvav.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "frame/module_entry.h"
#include "raster/software_renderer.h"

// A batch of strips drawn by one benchmark iteration: `strips` strips of `strip_points` points
// one after the other, a colour per point (also the colorized strips' per-triangle colours).
struct strip_batch {
    std::vector<ZT_DCI_Point> points;
    std::vector<ZT_RGB32> colors;
    int32_t strip_points = 0;
    int32_t strips = 0;
    int64_t pixels = 0;  // pixels covered by one pass over the batch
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

// A renderer made through ZD_Renderer with buffers of width by height: direct colour, with a
// depth buffer when asked, the depth test on and the depth buffer cleared to far.
class bench_renderer {
public:
    bench_renderer(int32_t width, int32_t height, bool depth) {
        parent_.image_callback = [](void*, int32_t w, int32_t h, int32_t* format, ZT_Image_Handle* image) {
            image->reset(new ZT_Shared_Image(w, h, *format));
        };
        parent_.current_renderer_options.set_window_size({width, height});
        parent_.current_renderer_options.set_window_origin({0, 0});
        ZT_Renderer_Data* p = &parent_;
        renderer = static_cast<ZT_Software_Renderer*>(ZD_Renderer(&p));
        ZT_Renderer_Options& o = *renderer->current_options();
        o.set_buffer_depth(depth ? 16 : 0);
        o.set_color_system(1);
        o.set_alpha_blending(false);
        renderer->establish();
        rendition->clip->clip_rectangle = {0, width - 1, 0, height - 1};
        rendition->clip->hidden_surface = 1;
        if (depth) {
            ZT_Shared_Image& d = *renderer->depth_image;
            for (int32_t r = 0; r < d.height; ++r)
                for (int32_t x = 0; x < d.width; ++x) reinterpret_cast<uint16_t*>(d.rows[r])[x] = 0xFFFF;
        }
    }
    ~bench_renderer() { delete renderer; }
    bench_renderer(bench_renderer const&) = delete;
    bench_renderer& operator=(bench_renderer const&) = delete;

    ZT_Software_Renderer* renderer = nullptr;
    ZT_Rendition rendition{new ZT_Net_Rendition};

private:
    ZT_Renderer_Data parent_{nullptr};
};
