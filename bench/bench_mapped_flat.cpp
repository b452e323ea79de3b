// Flat mapped strips without depth in drawing mode 0 and in drawing mode 20, whose merge rule
// gives each pixel an index that depends on the one it holds: the full window and strips of 16
// triangles of 32 pixels, at 1024 by 768. The buffer starts with indices that are neither the
// background nor the face index, so every pixel of mode 20 goes through the rule's palette
// search (the merged indices that later passes draw over are such indices too): one index
// everywhere, as over a filled area, or (varied) a different index at nearly every pixel of a
// small strip, the worst case of a search per distinct index and call.
#include <benchmark/benchmark.h>

#include "bench/triangle_workloads.h"
#include "triangles_mapped/triangles_mapped.h"

namespace {

constexpr int32_t width = 1024, height = 768;

void BM_mapped_flat(benchmark::State& state) {
    int32_t const mode = int32_t(state.range(0));
    strip_batch const b = state.range(1) ? small_triangle_strips(width, height, int32_t(state.range(1)))
                                         : full_window_strip(width, height);
    bench_renderer r(width, height, false, bench_colors::mapped);
    r.rendition->drawing_mode->drawing_mode = mode;
    r.rendition->color->color_index = 77;
    r.rendition->color->background_index = 0;
    ZT_Shared_Image& image = *r.renderer->color_image;
    bool const varied = state.range(2) != 0;
    for (int32_t y = 0; y < image.height; ++y)
        for (int32_t x = 0; x < image.width; ++x) image.rows[y][x] = uint8_t(varied ? 1 + (x * 7 + y * 13) % 215 : 200);
    for (auto _ : state) {
        for (int32_t i = 0; i < b.strips; ++i)
            draw_dci_polytriangle_mapped(r.renderer, r.rendition, b.strip_points, b.points.data() + i * b.strip_points);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * b.pixels);
}

}  // namespace

BENCHMARK(BM_mapped_flat)
    ->ArgNames({"mode", "pixels", "varied"})
    ->ArgsProduct({{0, ZT_DRAWING_MODE_MERGE}, {0, 32}, {0, 1}});
