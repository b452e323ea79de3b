// Peer comparison: every workload that a user would compare drawn by this module and by a peer
// in the same run, in interleaved rounds, and our rate over the peer's as the median of the
// rounds' ratios. Triangles, polylines and dots go against Mesa's llvmpipe on one thread (where
// EGL is found), rectangle fills against pixman (where it is found). Before it is timed, each
// workload is drawn once by both sides into cleared buffers and the pixels each side drew are
// counted (by the layer their final depth lies in, where there is depth): they must agree
// within 1%, or the row says so and the program fails.
//
//     taskset -c 3 ./kvrv_peers [--rounds N] [--seconds S] [name filter]
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/triangle_workloads.h"
#include "frame/buffer_actions.h"
#include "polylines/polylines.h"
#include "raster/dots.h"
#include "triangles_direct/triangles_direct.h"

#if KVRV_PEER_LLVMPIPE
#include "bench/peers/llvmpipe_peer.h"
#endif
#if KVRV_PEER_PIXMAN
#include "bench/peers/pixman_peer.h"
#endif

namespace {

constexpr int32_t width = 1024, height = 768;

using clock_type = std::chrono::steady_clock;

// Seconds per pass of f over passes adding up to at least min_seconds.
double seconds_per_pass(std::function<void()> const& f, double min_seconds) {
    int64_t passes = 0;
    auto const start = clock_type::now();
    double elapsed = 0;
    do {
        f();
        ++passes;
        elapsed = std::chrono::duration<double>(clock_type::now() - start).count();
    } while (elapsed < min_seconds);
    return elapsed / double(passes);
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    size_t const n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Pixels drawn, by layer: a pixel with depth counts in the layer whose depth range is nearest
// its final depth; without depth there is one count.
using coverage = std::vector<int64_t>;

coverage count_by_layer(std::vector<depth_range> const& layers, uint16_t const* depths, size_t n) {
    coverage c(layers.size(), 0);
    for (size_t i = 0; i < n; ++i) {
        int32_t const d = depths[i];
        if (d == 0xFFFF) continue;
        size_t best = 0;
        int32_t best_distance = INT32_MAX;
        for (size_t l = 0; l < layers.size(); ++l) {
            int32_t const distance = d < layers[l].near ? layers[l].near - d : d > layers[l].far ? d - layers[l].far : 0;
            if (distance < best_distance) best = l, best_distance = distance;
        }
        ++c[best];
    }
    return c;
}

// Whether two coverages agree within 1%: the counts' differences add up to at most 1% of the
// larger total.
bool coverages_agree(coverage const& a, coverage const& b) {
    int64_t total_a = 0, total_b = 0, difference = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        total_a += a[i];
        total_b += b[i];
        difference += std::llabs(a[i] - b[i]);
    }
    return difference * 100 <= std::max(total_a, total_b);
}

std::string to_text(coverage const& c) {
    std::string s;
    for (size_t i = 0; i < c.size(); ++i) s += (i ? "+" : "") + std::to_string(c[i]);
    return s;
}

// One side of a workload: what it draws in one pass, how its buffers are cleared and how the
// pixels it drew are counted; prepare sets up the side's state before it draws (the peer's GL
// state is shared by all workloads).
struct side {
    std::function<void()> prepare = [] {};
    std::function<void()> pass;
    std::function<void()> clear;
    std::function<coverage()> count;
};

struct workload {
    std::string name;
    int64_t pixels = 0;  // per pass: the rates' unit
    side ours, peer;
};

// The module's side over a bench renderer.
coverage count_ours(bench_renderer& r, std::vector<depth_range> const& layers, bool depth) {
    if (depth) {
        ZT_Shared_Image const& d = *r.renderer->depth_image;
        std::vector<uint16_t> values;
        for (int32_t y = 0; y < d.height; ++y) {
            auto const* row = reinterpret_cast<uint16_t const*>(d.rows[y]);
            values.insert(values.end(), row, row + d.width);
        }
        return count_by_layer(layers, values.data(), values.size());
    }
    ZT_Shared_Image const& c = *r.renderer->color_image;
    int64_t n = 0;
    for (int32_t y = 0; y < c.height; ++y) {
        if (c.format == ZT_FORMAT_RGB32) {
            auto const* row = reinterpret_cast<uint32_t const*>(c.rows[y]);
            for (int32_t x = 0; x < c.width; ++x) n += (row[x] & 0x00FFFFFFu) != 0;
        } else {
            for (int32_t x = 0; x < c.width; ++x) n += c.rows[y][x] != 0;
        }
    }
    return {n};
}

side our_side(std::shared_ptr<bench_renderer> r, std::vector<depth_range> layers, bool depth, std::function<void()> pass) {
    return side{[] {}, std::move(pass), [r] { r->clear(); }, [r, layers, depth] { return count_ours(*r, layers, depth); }};
}

// ---- the module's triangle workloads

enum class shading { flat, gouraud, blended, textured_modulate, textured_replace };

bool textured(shading s) { return s == shading::textured_modulate || s == shading::textured_replace; }

constexpr int32_t texture_side = 256;

// The texture of the textured workloads: varied opaque texels.
std::vector<uint32_t> texture_words() {
    std::vector<uint32_t> words(texture_side * texture_side);
    for (int32_t row = 0; row < texture_side; ++row)
        for (int32_t column = 0; column < texture_side; ++column)
            words[size_t(row) * texture_side + column] = 0xFF000000u | uint32_t(row * 0x010203 + column * 0x030201);
    return words;
}

// Texture parameters of a point: its position over the texture's side, so the texture repeats.
ZT_Parameter parameter_of(ZT_DCI_Point const& p) {
    return ZT_Parameter{float(p.x) / float(texture_side), float(p.y) / float(texture_side), 0.0f};
}

// The workload's colours with alphas from 40 to 239, for the blended strips.
strip_batch with_alphas(strip_batch b) {
    for (size_t i = 0; i < b.colors.size(); ++i) b.colors[i].b3 = uint8_t(40 + 37 * i % 200);
    return b;
}

std::function<void()> our_strips(bench_renderer& r, strip_batch const& b, shading s, bool depth) {
    auto* renderer = r.renderer;
    ZT_Rendition const& rendition = r.rendition;
    if (textured(s)) {
        ZT_Handle<ZT_Texture> texture(new ZT_Texture(new ZT_Shared_Image(texture_side, texture_side, ZT_FORMAT_RGB32)));
        texture->modulate_flag = s == shading::textured_modulate ? 1 : 0;
        std::vector<uint32_t> const words = texture_words();
        ZT_Shared_Image& image = *texture->texture_image;
        for (int32_t row = 0; row < texture_side; ++row)
            std::memcpy(image.rows[row], words.data() + size_t(row) * texture_side, texture_side * 4);
        auto* material = new ZT_Basic_Material;
        material->face_texture = texture;
        r.rendition->color->material.reset(material);
    }
    return [renderer, &rendition, &b, s, depth, parameters = std::vector<ZT_Parameter>()]() mutable {
        if (textured(s) && parameters.empty())
            for (ZT_DCI_Point const& p : b.points) parameters.push_back(parameter_of(p));
        for (int32_t i = 0; i < b.strips; ++i) {
            int32_t const first = i * b.strip_points;
            ZT_DCI_Point const* p = b.points.data() + first;
            ZT_RGB32 const* c = b.colors.data() + first;
            switch (s) {
            case shading::flat:
                (depth ? draw_dci_polytriangle_direct_depth : draw_dci_polytriangle_direct)(renderer, rendition,
                                                                                            b.strip_points, p);
                break;
            case shading::gouraud:
                (depth ? draw_dci_gouraud_polytriangle_direct_depth : draw_dci_gouraud_polytriangle_direct)(
                    renderer, rendition, b.strip_points, p, c);
                break;
            case shading::blended:
                (depth ? draw_dci_gouraud_polytriangle_direct_blend_depth : draw_dci_gouraud_polytriangle_direct_blend)(
                    renderer, rendition, b.strip_points, p, c);
                break;
            case shading::textured_modulate:
            case shading::textured_replace:
                draw_dci_textured_polytriangle_direct_depth(renderer, rendition, b.strip_points, p, c,
                                                            parameters.data() + first, nullptr, nullptr);
                break;
            }
        }
    };
}

// ---- the workloads

struct peers {
#if KVRV_PEER_LLVMPIPE
    llvmpipe_peer* gl = nullptr;
#endif
#if KVRV_PEER_PIXMAN
    bool pixman = false;
#endif
};

#if KVRV_PEER_LLVMPIPE
side gl_side(llvmpipe_peer& gl, std::shared_ptr<gl_batch> batch, std::vector<depth_range> layers) {
    return side{[&gl, batch] { gl.load(*batch); }, [&gl] { gl.draw(); }, [&gl] { gl.clear(); },
                [&gl, batch, layers] {
                    if (!batch->depth) return coverage{gl.colored_pixels()};
                    std::vector<uint16_t> d = gl.depths();
                    return count_by_layer(layers, d.data(), d.size());
                }};
}

// A triangle workload: the same strips through the module's strip action and through GL.
workload strip_workload(llvmpipe_peer& gl, std::string name, std::shared_ptr<strip_batch const> b, shading s, bool depth) {
    auto r = std::make_shared<bench_renderer>(width, height, depth);
    r->rendition->color->color = b->colors[0];
    auto pass = our_strips(*r, *b, s, depth);
    auto g = std::make_shared<gl_batch>();
    g->primitive = gl_batch::triangle_strips;
    g->positions = b->points;
    g->colors = b->colors;
    if (s == shading::flat) g->colors.assign(b->colors.size(), b->colors[0]);
    g->gouraud = s != shading::flat;
    g->depth = depth;
    g->blend = s == shading::blended;
    if (textured(s)) {
        g->texturing = s == shading::textured_modulate ? gl_texturing::modulate : gl_texturing::replace;
        for (ZT_DCI_Point const& p : b->points) {
            ZT_Parameter const t = parameter_of(p);
            g->texture_uv.insert(g->texture_uv.end(), {t.u, t.v});
        }
    }
    for (int32_t i = 0; i < b->strips; ++i) {
        g->firsts.push_back(i * b->strip_points);
        g->counts.push_back(b->strip_points);
    }
    // the batch and the renderer live as long as the workload's passes
    return workload{std::move(name), b->pixels,
                    our_side(r, b->layers, depth, [pass, b, r]() mutable { pass(); }), gl_side(gl, g, b->layers)};
}

// Polylines of 16 segments of 16 pixels in random directions inside the window, random depths
// and a colour per point: gouraud through the depth buffer. Pixels: each segment's longer side.
workload polyline_workload(llvmpipe_peer& gl) {
    constexpr int32_t lines = 2048, segments = 16, length = 16;
    auto g = std::make_shared<gl_batch>();
    g->primitive = gl_batch::line_strips;
    g->depth = true;
    std::mt19937 random(11);
    std::uniform_real_distribution<double> angle(0, 6.283185307179586);
    int64_t pixels = 0;
    for (int32_t l = 0; l < lines; ++l) {
        g->firsts.push_back(int32_t(g->positions.size()));
        g->counts.push_back(segments + 1);
        ZT_DCI_Point p{int32_t(random() % width), int32_t(random() % height), 0};
        for (int32_t k = 0; k <= segments; ++k) {
            if (k) {
                ZT_DCI_Point q;
                do {
                    double const a = angle(random);
                    q = {p.x + int32_t(std::lround(length * std::cos(a))), p.y + int32_t(std::lround(length * std::sin(a))), 0};
                } while (q.x < 0 || q.x >= width || q.y < 0 || q.y >= height);
                pixels += std::max(std::abs(q.x - p.x), std::abs(q.y - p.y));
                p = q;
            }
            p.z = int32_t(1000 + random() % 60000);
            g->positions.push_back(p);
            g->colors.push_back(workload_color(int(g->positions.size())));
        }
    }
    auto r = std::make_shared<bench_renderer>(width, height, true);
    auto pass = [renderer = r->renderer, &rendition = r->rendition, g] {
        for (size_t l = 0; l < g->firsts.size(); ++l)
            draw_dci_gouraud_polyline_direct_depth(renderer, rendition, g->counts[l], g->positions.data() + g->firsts[l],
                                                   g->colors.data() + g->firsts[l]);
    };
    std::vector<depth_range> const one{{0, 65535}};
    return workload{"polylines gouraud depth 16 px", pixels, our_side(r, one, true, pass), gl_side(gl, g, one)};
}

// Single dots at random places and depths, each its own call of the module's dot action; GL
// draws them as one batch of points. The pass walks the arrays by pointer, as a host drawing
// its own points would, so that it times the dot action and not the vectors' bookkeeping.
workload dot_workload(llvmpipe_peer& gl) {
    constexpr int32_t dots = 65536;
    auto g = std::make_shared<gl_batch>();
    g->primitive = gl_batch::points;
    g->depth = true;
    std::mt19937 random(3);
    for (int32_t i = 0; i < dots; ++i) {
        g->positions.push_back({int32_t(random() % width), int32_t(random() % height), int32_t(1000 + random() % 60000)});
        g->colors.push_back(workload_color(i));
    }
    g->firsts = {0};
    g->counts = {dots};
    auto r = std::make_shared<bench_renderer>(width, height, true);
    auto pass = [renderer = r->renderer, &rendition = r->rendition, g] {
        ZT_DCI_Point const* const positions = g->positions.data();
        ZT_RGB32 const* const colors = g->colors.data();
        for (size_t i = 0, n = g->positions.size(); i < n; ++i)
            draw_dci_dot_direct_depth(renderer, rendition, positions + i, colors + i);
    };
    std::vector<depth_range> const one{{0, 65535}};
    return workload{"dots depth", dots, our_side(r, one, true, pass), gl_side(gl, g, one)};
}
#endif

#if KVRV_PEER_PIXMAN
// The solid rectangle fill of the whole window or of the window less a one-pixel border, in
// 32-bit or 8-bit colour, against pixman_fill of the same rectangle.
workload fill_workload(bool direct, bool inset) {
    int32_t const border = inset ? 1 : 0;
    ZT_Int_Rectangle const rect{border, width - 1 - border, border, height - 1 - border};
    auto r = std::make_shared<bench_renderer>(width, height, false, direct ? bench_colors::direct : bench_colors::mapped);
    r->rendition->clip->clip_rectangle = rect;
    uint32_t const word = 0x80C04020u;
    r->rendition->color->background_color = ZT_RGB32{0x20, 0x40, 0xC0, 0x80};
    r->rendition->color->background_index = 77;
    auto pass = [renderer = r->renderer, &rendition = r->rendition, direct] {
        (direct ? fill_dc_rectangle_direct : fill_dc_rectangle_mapped)(renderer, rendition);
    };
    auto p = std::make_shared<pixman_peer>(width, height, direct ? 32 : 8);
    side peer{[] {}, [p, rect, direct, word] { p->fill(rect.left, rect.right, rect.bottom, rect.top, direct ? word : 77); },
              [p] { p->clear(); }, [p] { return coverage{p->filled_pixels()}; }};
    std::string name = std::string(direct ? "fill 32-bit" : "fill 8-bit") + (inset ? " inset by 1" : " whole window");
    int64_t const pixels = int64_t(rect.right - rect.left + 1) * (rect.top - rect.bottom + 1);
    return workload{name, pixels, our_side(r, {{0, 65535}}, false, pass), peer};
}
#endif

std::vector<workload> make_workloads(peers& p) {
    std::vector<workload> w;
#if KVRV_PEER_LLVMPIPE
    if (p.gl) {
        llvmpipe_peer& gl = *p.gl;
        auto full = std::make_shared<strip_batch const>(full_window_strip(width, height));
        auto blended_full = std::make_shared<strip_batch const>(with_alphas(full_window_strip(width, height)));
        for (bool depth : {false, true}) {
            std::string const d = depth ? " depth" : "";
            w.push_back(strip_workload(gl, "full window flat" + d, full, shading::flat, depth));
            w.push_back(strip_workload(gl, "full window gouraud" + d, full, shading::gouraud, depth));
        }
        for (int32_t pixels : {2, 8, 32, 128, 512, 2048})
            w.push_back(strip_workload(gl, "strips gouraud depth " + std::to_string(pixels) + " px",
                                       std::make_shared<strip_batch const>(rotated_strip_layers(width, height, pixels)),
                                       shading::gouraud, true));
        w.push_back(polyline_workload(gl));
        w.push_back(dot_workload(gl));
        for (bool depth : {false, true}) {
            std::string const d = depth ? " depth" : "";
            w.push_back(strip_workload(gl, "blended full window" + d, blended_full, shading::blended, depth));
            for (int32_t pixels : {8, 32, 128})
                w.push_back(strip_workload(
                    gl, "blended strips" + d + " " + std::to_string(pixels) + " px",
                    std::make_shared<strip_batch const>(with_alphas(rotated_strip_layers(width, height, pixels))),
                    shading::blended, depth));
        }
        auto strips32 = std::make_shared<strip_batch const>(rotated_strip_layers(width, height, 32));
        for (shading s : {shading::textured_modulate, shading::textured_replace}) {
            std::string const mode = s == shading::textured_modulate ? " modulate" : " replace";
            w.push_back(strip_workload(gl, "textured full window depth" + mode, full, s, true));
            w.push_back(strip_workload(gl, "textured strips depth 32 px" + mode, strips32, s, true));
        }
    }
#endif
#if KVRV_PEER_PIXMAN
    if (p.pixman)
        for (bool direct : {true, false})
            for (bool inset : {false, true}) w.push_back(fill_workload(direct, inset));
#endif
    (void)p;
    return w;
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = 7;
    double seconds = 0.05;
    std::string filter;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--rounds") && i + 1 < argc) {
            rounds = std::max(1, std::atoi(argv[++i]));
        } else if (!std::strcmp(argv[i], "--seconds") && i + 1 < argc) {
            seconds = std::atof(argv[++i]);
        } else {
            filter = argv[i];
        }
    }
    // Large blocks stay in the heap instead of being mapped and unmapped per draw (which would
    // make the peer's per-draw buffers page-fault on every pass), for both sides alike.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_TOP_PAD, 64 << 20);

    peers p;
#if KVRV_PEER_LLVMPIPE
    llvmpipe_peer gl;
    if (gl.open(width, height)) {
        p.gl = &gl;
        std::vector<uint32_t> const words = texture_words();
        gl.set_texture(texture_side, words.data());
        std::printf("triangle, line and dot peer: %s, one thread\n", gl.renderer_name().c_str());
    }
#endif
#if KVRV_PEER_PIXMAN
    p.pixman = true;
    std::printf("fill peer: pixman %s\n", pixman_peer::version());
#endif
    std::printf("%d x %d; %d interleaved rounds of at least %.3f s a side; ratio: median over rounds of ours / peer\n",
                width, height, rounds, seconds);
    std::printf("%-40s %11s %11s %7s  %s\n", "workload", "ours Mpx/s", "peer Mpx/s", "ratio", "pixels drawn (ours / peer)");
    std::vector<workload> workloads = make_workloads(p);
    if (workloads.empty()) {
        std::fprintf(stderr, "no peer available\n");
        return 1;
    }
    bool all_agree = true;
    for (workload& w : workloads) {
        if (!filter.empty() && w.name.find(filter) == std::string::npos) continue;
        // Coverage: one pass of each side into cleared buffers.
        w.ours.prepare();
        w.ours.clear();
        w.ours.pass();
        coverage const ours_drawn = w.ours.count();
        w.peer.prepare();
        w.peer.clear();
        w.peer.pass();
        coverage const peer_drawn = w.peer.count();
        bool const agree = coverages_agree(ours_drawn, peer_drawn);
        all_agree = all_agree && agree;

        std::vector<double> ours_seconds, peer_seconds, ratios;
        for (int r = 0; r < rounds; ++r) {
            ours_seconds.push_back(seconds_per_pass(w.ours.pass, seconds));
            peer_seconds.push_back(seconds_per_pass(w.peer.pass, seconds));
            ratios.push_back(peer_seconds.back() / ours_seconds.back());
        }
        double const ours_rate = double(w.pixels) / median(ours_seconds) / 1e6;
        double const peer_rate = double(w.pixels) / median(peer_seconds) / 1e6;
        std::printf("%-40s %11.1f %11.1f %7.2f  %s / %s%s\n", w.name.c_str(), ours_rate, peer_rate, median(ratios),
                    to_text(ours_drawn).c_str(), to_text(peer_drawn).c_str(), agree ? "" : "  COVERAGE DIFFERS");
        std::fflush(stdout);
    }
    return all_agree ? 0 : 2;
}
