// 2DI direct strips against a clip rectangle at 1024 by 768: the full-window strip cut to the
// middle half of the window (two partial triangles), and strips of 16 gouraud depth-tested
// triangles of 32 pixels against a rectangle 8 pixels inside the window (inside runs, with the
// strips at the border drawn as partial triangles). Pixels are those inside the rectangle.
#include <benchmark/benchmark.h>

#include "bench/triangle_workloads.h"
#include "triangles_direct/triangles_direct.h"

namespace {

constexpr int32_t width = 1024, height = 768;

void run_clipped(benchmark::State& state, strip_batch const& b, bool gouraud, bool depth, ZT_Int_Rectangle clip) {
    bench_renderer r(width, height, depth);
    r.rendition->clip->clip_rectangle = clip;
    for (auto _ : state) {
        for (int32_t i = 0; i < b.strips; ++i) {
            ZT_DCI_Point const* p = b.points.data() + i * b.strip_points;
            ZT_RGB32 const* c = b.colors.data() + i * b.strip_points;
            if (gouraud) {
                (depth ? draw_2di_gouraud_polytriangle_direct_depth : draw_2di_gouraud_polytriangle_direct)(
                    r.renderer, r.rendition, b.strip_points, p, c);
            } else {
                (depth ? draw_2di_colorized_polytriangle_direct_depth : draw_2di_colorized_polytriangle_direct)(
                    r.renderer, r.rendition, b.strip_points, p, c, false);
            }
        }
        benchmark::ClobberMemory();
    }
    int64_t inside = int64_t(clip.right - clip.left + 1) * (clip.top - clip.bottom + 1);
    state.SetItemsProcessed(state.iterations() * inside * b.pixels / (int64_t(width) * height));
    state.counters["triangles/s"] = benchmark::Counter(double(state.iterations() * b.triangles()), benchmark::Counter::kIsRate);
}

void BM_clipped_full_window(benchmark::State& state) {
    run_clipped(state, full_window_strip(width, height), state.range(0) != 0, state.range(1) != 0,
                {width / 4, 3 * width / 4 - 1, height / 4, 3 * height / 4 - 1});
}

void BM_clipped_strip16_gouraud_depth(benchmark::State& state) {
    run_clipped(state, small_triangle_strips(width, height, 32), true, true, {8, width - 9, 8, height - 9});
}

}  // namespace

BENCHMARK(BM_clipped_full_window)->ArgNames({"gouraud", "depth"})->ArgsProduct({{0, 1}, {0, 1}});
BENCHMARK(BM_clipped_strip16_gouraud_depth);
