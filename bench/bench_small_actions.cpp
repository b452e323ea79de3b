// Polylines, dots, rectangle fills, image copies (plain, blended, through the clip mask) and
// dithered mapped strips, drawn through the renderer's installed actions at 1024 by 768.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "frame/module_entry.h"
#include "raster/software_renderer.h"

namespace {

// Size of the window that each benchmark here draws into. Clip rectangles name inclusive edges, so
// the whole window is 0 to width - 1 by 0 to height - 1.
constexpr int32_t width = 1024, height = 768;

// A renderer of one case made through ZD_Renderer, established as a host would, with a
// 6 by 6 by 6 colour cube for the mapped colour system.
class bench_host {
public:
    // The order matters: the options are filled in on parent_ before ZD_Renderer is given a
    // pointer to it, and the mask option is set before establish(). The depth clear comes last
    // because it goes through an installed action and is handed the rendition, whose clip
    // rectangle has just been set.
    bench_host(bool depth, bool direct, bool blend, bool use_mask = false) {
        // An image asked for here is a plain in-memory one of the requested size and format, owned
        // by the handle it is put in.
        parent_.image_callback = [](void*, int32_t w, int32_t h, int32_t* format, ZT_Image_Handle* image) {
            image->reset(new ZT_Shared_Image(w, h, *format));
        };
        ZT_Renderer_Options& o = parent_.current_renderer_options;
        o.set_window_size({width, height});
        o.set_buffer_depth(depth ? 16 : 0);
        o.set_color_system(direct ? 1 : 0);
        o.set_alpha_blending(blend);
        o.set_palette(ZT_Palette::make_cube_palette({6, 6, 6}, 0));
        ZT_Renderer_Data* p = &parent_;
        // The cast has no run-time check, so ZD_Renderer has to return a ZT_Software_Renderer for
        // these options.
        renderer = static_cast<ZT_Software_Renderer*>(ZD_Renderer(&p));
        if (use_mask) renderer->current_option_handles[option_use_mask]->set(ZT_Option_Value(true));
        renderer->establish();
        rendition->clip->clip_rectangle = {0, width - 1, 0, height - 1};
        rendition->clip->hidden_surface = 1;
        rendition->color->color = ZT_RGB32{40, 200, 120, 255};
        rendition->color->color_index = 77;
        actions().clear_depth_buffer.function(renderer, rendition);
    }
    // The body runs before the members are destroyed, so rendition and parent_ still exist while
    // the renderer is being deleted.
    ~bench_host() { delete renderer; }
    // A copy would hold the same renderer pointer and delete it a second time.
    bench_host(bench_host const&) = delete;
    bench_host& operator=(bench_host const&) = delete;

    ZT_Actions& actions() { return renderer->actions; }

    // A region of 32 horizontal bars over the window, for drawing through the clip mask.
    void clip_to_bars() {
        // The set is built on the heap because the region handle takes it over in reset().
        auto* bars = new ZT_Contour_Set_Data;
        for (int i = 0; i < 32; ++i) {
            // Bars start every 24 rows and are 16 high, so two thirds of the height is covered:
            // bar 0 spans y 0 to 16, and bar 31 spans 744 to 760 of the 768 rows.
            float y0 = float(i * 24), y1 = y0 + 16;
            bars->contours.push_back({{{0, y0, 0}, {float(width), y0, 0}, {float(width), y1, 0}, {0, y1, 0}}});
        }
        rendition->clip->clip_region.reset(bars);
    }

    ZT_Software_Renderer* renderer = nullptr;
    ZT_Rendition rendition{new ZT_Net_Rendition};

private:
    ZT_Renderer_Data parent_{nullptr};
};

// Polylines of 64 segments of the given length in random directions, inside the window.
std::vector<ZT_DCI_Point> random_polyline(int32_t segment_pixels, uint32_t seed) {
    // The seed comes from the caller, so repeated runs draw the same line and their times can be
    // compared.
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> angle(0, 6.283185307179586);
    std::vector<ZT_DCI_Point> points{{width / 2, height / 2, 1000}};
    for (int i = 0; i < 64; ++i) {
        ZT_DCI_Point p;
        // A step that would leave the window is thrown away and tried again at a new angle. The
        // length must therefore be short enough for some direction to fit from every point; 256,
        // the longest used, does. The casts cut towards zero, so a step of 4 at 45 degrees moves 2
        // in x and 2 in y, not 2.83.
        do {
            double a = angle(random);
            p = {points.back().x + int32_t(segment_pixels * std::cos(a)), points.back().y + int32_t(segment_pixels * std::sin(a)),
                 1000 + i};
        } while (p.x < 0 || p.x >= width || p.y < 0 || p.y >= height);
        points.push_back(p);
    }
    return points;
}

// The kind also decides the host: only gouraud_direct_depth gets a depth buffer, and only
// gouraud_mapped uses the mapped colour system.
enum polyline_kind { flat_direct, gouraud_direct_depth, gouraud_mapped };

void BM_polyline(benchmark::State& state) {
    auto kind = polyline_kind(state.range(0));
    int32_t length = int32_t(state.range(1));
    bench_host host(kind == gouraud_direct_depth, kind != gouraud_mapped, false);
    std::vector<ZT_DCI_Point> points = random_polyline(length, 7);
    std::vector<ZT_RGB32> colors(points.size());
    // Colours change from point to point so that there is something to interpolate. The casts
    // wrap: at point 52 the third byte is 260 - 256 = 4.
    for (size_t i = 0; i < colors.size(); ++i) colors[i] = ZT_RGB32{uint8_t(i * 3), uint8_t(255 - i * 2), uint8_t(i * 5), 255};
    ZT_Actions& a = host.actions();
    int32_t count = int32_t(points.size());
    for (auto _ : state) {
        if (kind == flat_direct)
            a.draw_dci_polyline.function(a.draw_dci_polyline.owner, host.rendition, count, points.data());
        else
            a.draw_dci_gouraud_polyline.function(a.draw_dci_gouraud_polyline.owner, host.rendition, count, points.data(),
                                                 colors.data());
        benchmark::ClobberMemory();
    }
    // 65 points make 64 segments, so a pass at length 4 counts as 256 pixels.
    state.SetItemsProcessed(state.iterations() * (count - 1) * length);  // about one pixel per unit of length
    state.counters["segments/s"] = benchmark::Counter(double(state.iterations() * (count - 1)), benchmark::Counter::kIsRate);
}

void BM_dot(benchmark::State& state) {
    bool depth = state.range(0) != 0;
    bench_host host(depth, true, false);
    std::vector<ZT_DCI_Point> points;
    std::mt19937 random(3);
    // The dots are made before the timed loop, which keeps the random generator out of the
    // measurement. Positions lie inside the window and depths stay below 60000, within 16 bits.
    for (int i = 0; i < 4096; ++i) points.push_back({int32_t(random() % width), int32_t(random() % height), int32_t(random() % 60000)});
    ZT_RGB32 color{1, 2, 3, 255};
    ZT_Actions& a = host.actions();
    for (auto _ : state) {
        for (ZT_DCI_Point const& p : points) a.draw_dci_dot.function(a.draw_dci_dot.owner, host.rendition, &p, &color);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * int64_t(points.size()));
}

// The cost of an action alone: its entry's tests (host routine, hidden-surface flag, buffers,
// mask, pattern) on a primitive that draws nothing, through the installed action of case C: a
// gouraud strip of one triangle of zero height, and a gouraud polyline of one segment of zero
// length whose one pixel lies behind the stored depth.
enum empty_kind { empty_strip, empty_polyline };

void BM_empty_action(benchmark::State& state) {
    auto kind = empty_kind(state.range(0));
    bench_host host(true, true, false);
    // The three points share y 100, which gives the triangle no height. Their depth of 70000 is
    // above 65535, the largest value a 16-bit depth buffer holds.
    ZT_DCI_Point const points[3] = {{100, 100, 70000}, {120, 100, 70000}, {110, 100, 70000}};
    ZT_RGB32 const colors[3] = {{10, 20, 30, 255}, {90, 20, 30, 255}, {10, 90, 30, 255}};
    ZT_Actions& a = host.actions();
    // Two equal points make the segment of zero length.
    ZT_DCI_Point const same[2] = {points[0], points[0]};
    a.draw_dci_dot.function(a.draw_dci_dot.owner, host.rendition, &same[0], &colors[0]);  // stores depth 65535
    for (auto _ : state) {
        if (kind == empty_strip)
            a.draw_dci_gouraud_polytriangle.function(a.draw_dci_gouraud_polytriangle.owner, host.rendition, 3, points,
                                                     colors);
        else
            a.draw_dci_gouraud_polyline.function(a.draw_dci_gouraud_polyline.owner, host.rendition, 2, same, colors);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_fill_rectangle(benchmark::State& state) {
    bool direct = state.range(0) != 0, whole = state.range(1) != 0;
    bench_host host(false, direct, false);
    // The narrower rectangle leaves out one pixel at each end of every row, so the fill no longer
    // spans whole rows: 1022 by 768 pixels instead of 1024 by 768.
    host.rendition->clip->clip_rectangle = whole ? ZT_Int_Rectangle{0, width - 1, 0, height - 1} : ZT_Int_Rectangle{1, width - 2, 0, height - 1};
    ZT_Actions& a = host.actions();
    for (auto _ : state) {
        a.fill_dc_rectangle.function(a.fill_dc_rectangle.owner, host.rendition);
        benchmark::ClobberMemory();
    }
    ZT_Int_Rectangle const& c = host.rendition->clip->clip_rectangle;
    // Both edges are inclusive, hence the + 1: columns 1 to 1022 are 1022 - 1 + 1 = 1022 pixels.
    // The cast makes the product 64-bit.
    state.SetItemsProcessed(state.iterations() * int64_t(c.right - c.left + 1) * (c.top - c.bottom + 1));
}

// The benchmark is registered as a dense range from the first to the last of these, so a kind
// added after image_index8 is not run until that range is extended.
enum image_kind { image_plain, image_blend, image_masked, image_depth, image_index8 };

void BM_image(benchmark::State& state) {
    auto kind = image_kind(state.range(0));
    // Each kind other than image_plain changes one setting of the host, so its time can be set
    // against the plain copy.
    bench_host host(kind == image_depth, kind != image_index8, kind == image_blend, kind == image_masked);
    if (kind == image_masked) host.clip_to_bars();
    constexpr int32_t side = 256;
    std::vector<ZT_RGB32> pixels(side * side);
    // The fourth byte steps by 3, which is odd, so it takes all 256 values within each row of 256
    // pixels and blending meets every alpha.
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = ZT_RGB32{uint8_t(i), uint8_t(i >> 8), uint8_t(i * 7), uint8_t(i * 3)};
    // The corners are inclusive, and the end lies to the right of and below the start: x 100 to
    // 355 and y 600 down to 345, 256 pixels each way.
    ZT_DCI_Point start{100, 600, 2000}, end{100 + side - 1, 600 - side + 1, 3000};
    ZT_Actions& a = host.actions();
    for (auto _ : state) {
        // The index image reuses the same memory, one byte per pixel, so it reads the first 65536
        // of the 262144 bytes and its row size is side instead of side * 4.
        if (kind == image_index8)
            a.draw_dci_index8_image.function(a.draw_dci_index8_image.owner, host.rendition, &start, &end, side,
                                             reinterpret_cast<uint8_t const*>(pixels.data()));
        else
            a.draw_dci_rgb32_image.function(a.draw_dci_rgb32_image.owner, host.rendition, &start, &end, side * 4,
                                            pixels.data(), 0, ZT_Packing{0});
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * side * side);
}

// Dithered mapped gouraud strips of 16 triangles of about `pixels` pixels each (right
// triangles of side s = sqrt(2 * pixels)), stacked down the window.
void BM_mapped_gouraud_strip(benchmark::State& state) {
    int32_t pixels = int32_t(state.range(0));
    bool depth = state.range(1) != 0;
    bench_host host(depth, false, false);
    // 8, 32 and 128 pixels give sides of 4, 8 and 16; the lower bound of 2 keeps a tiny request
    // from collapsing to nothing.
    int32_t side = std::max<int32_t>(2, int32_t(std::lround(std::sqrt(2.0 * pixels))));
    std::vector<std::vector<ZT_DCI_Point>> strips;
    // One free row separates neighbouring strips. With side 8 the strips start at y 4, 13, 22 and
    // so on up to 751, which makes 84 strips and 1344 triangles.
    for (int32_t y = 4; y + side < height - 4; y += side + 1) {
        std::vector<ZT_DCI_Point> strip;
        // The points zigzag between the lower and upper edge, two at each x. A strip of n points
        // has n - 2 triangles, so 18 points give 16.
        for (int32_t i = 0; i < 18; ++i) strip.push_back({4 + (i / 2) * side, y + (i % 2) * side, 1000 + i});
        strips.push_back(strip);
    }
    std::vector<ZT_RGB32> colors;
    for (int32_t i = 0; i < 18; ++i) colors.push_back(ZT_RGB32{uint8_t(i * 13), uint8_t(200 - i * 7), uint8_t(i * 11), 255});
    ZT_Actions& a = host.actions();
    for (auto _ : state) {
        for (auto const& strip : strips)
            a.draw_dci_gouraud_polytriangle.function(a.draw_dci_gouraud_polytriangle.owner, host.rendition, 18, strip.data(),
                                                     colors.data());
        benchmark::ClobberMemory();
    }
    int64_t triangles = int64_t(strips.size()) * 16;
    // The division comes last, so that half of side * side is not rounded for each triangle.
    state.SetItemsProcessed(state.iterations() * triangles * side * side / 2);
    state.counters["triangles/s"] = benchmark::Counter(double(state.iterations() * triangles), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_polyline)->ArgNames({"kind", "length"})->ArgsProduct({{flat_direct, gouraud_direct_depth, gouraud_mapped}, {4, 16, 64, 256}});
BENCHMARK(BM_dot)->ArgName("depth")->Arg(0)->Arg(1);
BENCHMARK(BM_empty_action)->ArgName("kind")->Arg(empty_strip)->Arg(empty_polyline);
BENCHMARK(BM_fill_rectangle)->ArgNames({"direct", "whole"})->ArgsProduct({{0, 1}, {0, 1}});
// The kinds run as consecutive integers, so this relies on the enumerators keeping their default
// values.
BENCHMARK(BM_image)->ArgName("kind")->DenseRange(image_plain, image_index8);
BENCHMARK(BM_mapped_gouraud_strip)->ArgNames({"pixels", "depth"})->ArgsProduct({{8, 32, 128}, {0, 1}});
