// Direct-colour strips: full-window strips per shading mode, with and without depth, strips of
// 16 gouraud depth-tested triangles of 2 to 2048 pixels (axis-aligned, and rotated in the depth
// layers of the peer comparison), alpha-blended gouraud strips with depth and textured strips
// with depth (pixels 0: the full window), at 1024 by 768.
#include <benchmark/benchmark.h>

#include "bench/triangle_workloads.h"
#include "triangles_direct/triangles_direct.h"

namespace {

constexpr int32_t width = 1024, height = 768;

// The values travel through the benchmark's integer arguments and are cast back in BM_full_window.
enum class shading { flat, colorized, gouraud };

// Strips lie back to back in the batch with the same number of points each, so strip i starts at i
// * strip_points in both points and colors. Flat shading passes no vertex colours; the rendition
// is its only other input.
void draw_batch(bench_renderer& r, strip_batch const& b, shading s, bool depth) {
    for (int32_t i = 0; i < b.strips; ++i) {
        ZT_DCI_Point const* p = b.points.data() + i * b.strip_points;
        ZT_RGB32 const* c = b.colors.data() + i * b.strip_points;
        switch (s) {
        case shading::flat:
            (depth ? draw_dci_polytriangle_direct_depth : draw_dci_polytriangle_direct)(r.renderer, r.rendition, b.strip_points, p);
            break;
        case shading::colorized:
            (depth ? draw_dci_colorized_polytriangle_direct_depth : draw_dci_colorized_polytriangle_direct)(
                r.renderer, r.rendition, b.strip_points, p, c, false);
            break;
        case shading::gouraud:
            (depth ? draw_dci_gouraud_polytriangle_direct_depth : draw_dci_gouraud_polytriangle_direct)(
                r.renderer, r.rendition, b.strip_points, p, c);
            break;
        }
    }
}

// The renderer is made once, outside the timed loop, and nothing is cleared between passes. From
// the second pass on, the strips are drawn over their own result and, with depth, meet the depths
// left by earlier passes.
void run(benchmark::State& state, strip_batch const& b, shading s, bool depth) {
    bench_renderer r(width, height, depth);
    for (auto _ : state) {
        draw_batch(r, b, s, depth);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * b.pixels);
    // kIsRate divides the total by the elapsed time, so the full triangle count of the run is
    // passed, not a rate.
    state.counters["triangles/s"] = benchmark::Counter(double(state.iterations() * b.triangles()), benchmark::Counter::kIsRate);
}

void BM_full_window(benchmark::State& state) {
    run(state, full_window_strip(width, height), shading(state.range(0)), state.range(1) != 0);
}

void BM_strip16_gouraud_depth(benchmark::State& state) {
    run(state, small_triangle_strips(width, height, int32_t(state.range(0))), shading::gouraud, true);
}

// The peer comparison's strips: rotated, in three depth layers.
void BM_rotated_strips_gouraud_depth(benchmark::State& state) {
    run(state, rotated_strip_layers(width, height, int32_t(state.range(0))), shading::gouraud, true);
}

// Alpha-blended gouraud strips with depth: the workload's colours with alphas from 40 to 239.
void BM_strip16_gouraud_blend_depth(benchmark::State& state) {
    strip_batch b = state.range(0) ? small_triangle_strips(width, height, int32_t(state.range(0)))
                                   : full_window_strip(width, height);
    // This evaluates as 40 + (37 * i) % 200: point 0 gets 40, point 1 gets 77 and point 6 gets 40
    // + 22 = 62. As 37 and 200 share no factor, 200 consecutive points get 200 different alphas,
    // and none is 0 or 255, so no vertex is fully transparent or fully opaque.
    for (size_t i = 0; i < b.colors.size(); ++i) b.colors[i].b3 = uint8_t(40 + 37 * i % 200);
    bench_renderer r(width, height, true);
    for (auto _ : state) {
        for (int32_t i = 0; i < b.strips; ++i)
            draw_dci_gouraud_polytriangle_direct_blend_depth(r.renderer, r.rendition, b.strip_points,
                                                             b.points.data() + i * b.strip_points,
                                                             b.colors.data() + i * b.strip_points);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * b.pixels);
}

// Textured strips with depth through the DCI action: a 256 by 256 texture of varied texels,
// each point's parameter its position over 256 (so the texture repeats), texels replacing the
// colour or modulated by the vertex colours.
void BM_textured_depth(benchmark::State& state) {
    strip_batch b = state.range(0) ? small_triangle_strips(width, height, int32_t(state.range(0)))
                                   : full_window_strip(width, height);
    bool const modulated = state.range(1) != 0;
    bench_renderer r(width, height, true);
    ZT_Handle<ZT_Texture> texture(new ZT_Texture(new ZT_Shared_Image(256, 256, ZT_FORMAT_RGB32)));
    texture->modulate_flag = modulated ? 1 : 0;
    ZT_Shared_Image& image = *texture->texture_image;
    // The sum can outgrow its 24 bits: at row 255, column 255 it is 0x03FFFFFC. The excess lands
    // in the top byte, which is already 0xFF, so the OR leaves the alpha at 255 for every texel.
    for (int32_t row = 0; row < 256; ++row)
        for (int32_t column = 0; column < 256; ++column)
            reinterpret_cast<uint32_t*>(image.rows[row])[column] = 0xFF000000u | uint32_t(row * 0x010203 + column * 0x030201);
    // The material goes to the rendition's handle in reset(), so it is not deleted here.
    auto* material = new ZT_Basic_Material;
    material->face_texture = texture;
    r.rendition->color->material.reset(material);
    std::vector<ZT_Parameter> parameters;
    // One parameter per point, in the same order as the points. Dividing by 256 maps one texel to
    // one pixel: x 640 gives 2.5, the middle of the third repeat.
    for (ZT_DCI_Point const& p : b.points) parameters.push_back(ZT_Parameter{float(p.x) / 256.0f, float(p.y) / 256.0f, 0.0f});
    for (auto _ : state) {
        for (int32_t i = 0; i < b.strips; ++i) {
            // One offset serves points, colours and parameters, which must stay the same length
            // and order.
            int32_t const first = i * b.strip_points;
            draw_dci_textured_polytriangle_direct_depth(r.renderer, r.rendition, b.strip_points, b.points.data() + first,
                                                        b.colors.data() + first, parameters.data() + first, nullptr,
                                                        nullptr);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * b.pixels);
}

}  // namespace

BENCHMARK(BM_textured_depth)->ArgNames({"pixels", "modulated"})->ArgsProduct({{0, 32}, {0, 1}});
BENCHMARK(BM_strip16_gouraud_blend_depth)->ArgName("pixels")->Arg(0)->Arg(8)->Arg(32)->Arg(128);
// An enum class does not convert to an integer by itself, hence the casts.
BENCHMARK(BM_full_window)
    ->ArgNames({"shading", "depth"})
    ->ArgsProduct({{int(shading::flat), int(shading::colorized), int(shading::gouraud)}, {0, 1}});
BENCHMARK(BM_strip16_gouraud_depth)->ArgName("pixels")->Arg(2)->Arg(8)->Arg(32)->Arg(128)->Arg(512)->Arg(2048);
BENCHMARK(BM_rotated_strips_gouraud_depth)->ArgName("pixels")->Arg(8)->Arg(32)->Arg(128);

// Defines main() for the benchmark program. The macro may appear only once in a linked program;
// the BENCHMARK lines of other files merely register their cases.
BENCHMARK_MAIN();
