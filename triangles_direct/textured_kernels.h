// What the textured direct families share: the fall-back tests of the textured actions, the
// strip rasterizer on the triangle kernel, the point converters, the 2DI clip front end and
// the partial-triangle rasterizer. The families differ only by their shade policy
// (raster/textured_shades.h) and by which functions they chain.
#pragma once
#include <type_traits>

#include "raster/handles.h"
#include "raster/partial_triangle.h"
#include "raster/point_rounding.h"
#include "raster/strip_walk.h"
#include "raster/textured_shades.h"
#include "triangles_direct/direct_kernels.h"
#include "triangles_direct/textured_direct.h"

namespace textured_detail {

// True when the host routine must draw a strip with this texture: perspective-correct
// parameters asked for, the texture's host-only flag, a wrap mode other than skip or repeat,
// or a lit rendition given normals.
inline bool texture_goes_to_host(ZT_Rendition const& rendition, ZT_Texture const& texture, ZT_Vector const* normals) {
    auto wrap_supported = [](int32_t mode) { return mode == ZT_WRAP_SKIP || mode == ZT_WRAP_REPEAT; };
    return (rendition->drawing_mode->texture_flags & ZT_TEXTURE_PERSPECTIVE) != 0 || texture.host_only_flag != 0 ||
           !wrap_supported(texture.wrap_u) || !wrap_supported(texture.wrap_v) ||
           (!handle_is_null(rendition->color->lighting) && normals != nullptr);
}

// A textured action: in order, the host routine for an undrawable pattern and for a clear
// hidden-surface flag (there is no textured rasterizer without depth), then the texture check
// and the texture's own fall-backs; then, for a family with a lit strip (Lit not null), a lit
// rendition given normals goes to the lit strip, or to the host routine when its lighting mode
// is the host's own (3), while a family without one sends every lit rendition given normals to
// the host; otherwise the modulated target when the texture modulates and colours are given,
// else the replace target. Every diversion passes the arguments unchanged (the lit strip takes
// all but the per-vertex floats); the texture reference is released on every path.
template <auto Host, auto Modulated, auto Replace, auto Lit, class Point>
void lit_textured_action(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, Point const* points,
                         ZT_RGB32 const* colors, ZT_Parameter const* parameters, float const* floats,
                         ZT_Vector const* normals) {
    constexpr bool has_lit_strip = !std::is_same_v<decltype(Lit), std::nullptr_t>;
    if (face_pattern_goes_to_host(rendition) || !rendition->clip->hidden_surface) {
        Host(renderer, rendition, count, points, colors, parameters, floats, normals);
        return;
    }
    ZT_Handle<ZT_Texture> texture;
    // without normals texture_goes_to_host makes every test but the lit one
    if (!get_checked_face_texture(rendition, texture) ||
        texture_goes_to_host(rendition, *texture, has_lit_strip ? nullptr : normals)) {
        KVRV_DEBUG_COUNT("texture_to_host");
        release_reference(texture);
        Host(renderer, rendition, count, points, colors, parameters, floats, normals);
        return;
    }
    if constexpr (has_lit_strip) {
        if (!handle_is_null(rendition->color->lighting) && normals != nullptr) {
            if (rendition->drawing_mode->lighting_mode == ZT_LIGHTING_MODE_HOST) {
                Host(renderer, rendition, count, points, colors, parameters, floats, normals);
            } else {
                Lit(renderer, rendition, count, points, colors, parameters, normals);
            }
            release_reference(texture);
            return;
        }
    }
    if (texture->modulate_flag && colors) {
        Modulated(renderer, rendition, count, points, colors, parameters);
    } else {
        Replace(renderer, rendition, count, points, colors, parameters);
    }
    release_reference(texture);
}

// A textured action of a family without a lit strip.
template <auto Host, auto Modulated, auto Replace, class Point>
void textured_action(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count, Point const* points,
                     ZT_RGB32 const* colors, ZT_Parameter const* parameters, float const* floats,
                     ZT_Vector const* normals) {
    lit_textured_action<Host, Modulated, Replace, nullptr>(renderer, rendition, count, points, colors, parameters,
                                                           floats, normals);
}

// Rounds x, y and z of every point into a scratch array (64 in this frame, more from the
// heap) and calls the integer routine with it; a heap array that cannot be had draws nothing.
template <auto Integer>
void draw_rounded_textured(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count,
                           ZT_Point const* points, ZT_RGB32 const* colors, ZT_Parameter const* parameters) {
    point_scratch scratch(count);
    if (!scratch.ok()) return;
    round_points(points, count, scratch.data(), rounded_coordinates::xyz);
    Integer(renderer, rendition, count, scratch.data(), colors, parameters);
}

// The rendition's texture and its image, held for one strip call (or one front-end walk) and
// released image first.
struct held_texture {
    ZT_Handle<ZT_Texture> texture;
    texture_sampler sampler;
    bool ok = false;
    explicit held_texture(ZT_Rendition const& rendition) {
        if (get_checked_face_texture(rendition, texture)) {
            setup_texture_sampler(sampler, texture);
            ok = !handle_is_null(sampler.image);
        }
    }
    ~held_texture() {
        release_reference(sampler.image);
        release_reference(texture);
    }
    held_texture(held_texture const&) = delete;
    held_texture& operator=(held_texture const&) = delete;
};

template <class Shade>
typename Shade::vertex textured_vertex(texture_sampler const& s, ZT_Parameter const& p, ZT_RGB32 const* colors,
                                       int32_t j) {
    return Shade::vertex_of(s, p, Shade::modulated ? colors + j : nullptr);
}

// A strip of points inside the buffer through the depth buffer: triangle i has the points,
// parameters and (modulated) colours i, i + 1, i + 2; texel coordinates are worked out once
// per point. Solid strips take the short rules for spans of one and two pixels; patterned
// strips the general rule at every width.
template <class Shade>
void draw_textured_strip(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count,
                         ZT_DCI_Point const* points, ZT_RGB32 const* colors, ZT_Parameter const* parameters) {
    if (count < 3) return;
    ZT_Software_Renderer& r = *software_renderer(renderer);
    if (!r.color_buffer_ready || !r.depth_buffer_ready) return;
    held_texture held(rendition);
    if (!held.ok) return;
    direct_strip_call call = prepare_direct_strip(r, rendition, true);
    typename Shade::triangle const tri{&held.sampler};
    with_face_fill(call.fill, call.target.pattern, [&]<class Pattern>() {
        using K = triangle_policies<textured_word, textured_row_address, depth_test_16, Shade, Pattern,
                                    solid_short_spans<Pattern>>;
        auto vertex = [&](int32_t j) {
            return make_kernel_vertex<K>(call.target, points[j],
                                         textured_vertex<Shade>(held.sampler, parameters[j], colors, j));
        };
        kernel_vertex<K> a = vertex(0), b = vertex(1);
        for (int32_t i = 0; i + 2 < count; ++i) {
            kernel_vertex<K> c = vertex(i + 2);
            fill_triangle<K>(call.target, a, b, c, tri);
            a = b;
            b = c;
        }
    });
}

// One crossing triangle: cut to the limit rectangle when a vertex lies beyond it, then drawn
// with rows and spans clamped to the clip rectangle, every span by the general rule, solid.
template <class Shade>
void fill_clipped_textured(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, textured_walker const& walker,
                           ZT_Int_XY origin) {
    ZT_Software_Renderer& r = *software_renderer(renderer);
    if (!r.color_buffer_ready || !r.depth_buffer_ready || handle_is_null(walker.sampler.image)) return;
    triangle_target t = make_triangle_target(r, rendition, true, rendition->color->contrast_color.word());
    t.origin_x = origin.x;
    t.origin_y = origin.y;
    partial_clip const clip = make_partial_clip(t, rendition->clip->clip_rectangle);
    using K = triangle_policies<textured_word, textured_row_address, depth_test_16, Shade, solid_face,
                                short_span_rule::general>;
    typename Shade::triangle const tri{&walker.sampler};
    for_each_limited_textured_triangle(
        renderer, rendition, walker.points, Shade::modulated ? walker.colors : nullptr, walker.parameters,
        [&](ZT_DCI_Point const* p, ZT_RGB32 const* colors, ZT_Parameter const* parameters) {
            auto vertex = [&](int32_t j) {
                return make_kernel_vertex<K>(t, p[j], textured_vertex<Shade>(walker.sampler, parameters[j], colors, j));
            };
            fill_partial_triangle<K>(t, clip, vertex(0), vertex(1), vertex(2), tri);
        });
}

// The 2DI front end of a textured family (its action has made the fall-back tests): nothing
// without buffers or for fewer than three points; a strip wholly inside the clip rectangle
// goes unchanged to the strip rasterizer; a mixed strip is walked with the rendition's texture
// and image held: inside runs go to the strip rasterizer as sub-strips (the parameters, and
// with MovesColors the colours, of the run's first triangle; otherwise the caller's colour
// pointer), each crossing triangle to the partial rasterizer with a sampler of its own.
template <auto Strip, auto Partial, bool MovesColors>
void draw_textured_clipped(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, int32_t count,
                           ZT_DCI_Point const* points, ZT_RGB32 const* colors, ZT_Parameter const* parameters) {
    ZT_Software_Renderer const& r = *software_renderer(renderer);
    if (!r.color_buffer_ready || !r.depth_buffer_ready || count < 3) return;
    strip_code_scratch codes(count);
    if (!codes.ok()) return;
    int32_t const inside = ZD_Clip(rendition->clip->clip_rectangle, count, points, codes.data());
    if (inside == count) {
        KVRV_DEBUG_COUNT("strip_whole");
        Strip(renderer, rendition, count, points, colors, parameters);
        return;
    }
    if (inside == 0) return;
    held_texture held(rendition);
    if (!held.ok) return;
    ZT_Int_XY const origin{r.origin_x, r.origin_y};
    walk_clipped_strip(
        codes.data(), count,
        [&](int32_t i, int32_t k) {
            Strip(renderer, rendition, k + 2, points + i, MovesColors ? colors + i : colors, parameters + i);
        },
        [&](int32_t i) {
            textured_walker walker;
            ZT_Handle<ZT_Texture> texture;
            if (!get_checked_face_texture(rendition, texture)) return;
            setup_texture_sampler(walker.sampler, texture);
            release_reference(texture);
            walker.points = points + i;
            walker.colors = MovesColors ? colors + i : nullptr;
            walker.parameters = parameters + i;
            Partial(renderer, rendition, walker, origin);
            release_reference(walker.sampler.image);
        });
}

// The direct buffer's textured rasterizers, as textured_strips takes them: the strip, the
// partial triangle and the 2DI front end.
struct direct_textured_kernels {
    template <class Shade>
    static constexpr textured_strip_function strip = draw_textured_strip<Shade>;
    template <class Shade>
    static constexpr textured_partial_function partial = fill_clipped_textured<Shade>;
    template <auto Strip, auto Partial, bool MovesColors>
    static constexpr textured_strip_function front_end = draw_textured_clipped<Strip, Partial, MovesColors>;
};

// One textured family's rasterizers behind its actions: the DCI strips (texels modulated by the
// vertex colours, or not), the 2DI front ends of strips that may cross the clip rectangle (the
// modulated one moves the colour pointer along the strip, the unmodulated one passes it
// unchanged), and the DC and 2D converters that round float points for them. Kernels is the
// family's buffer (direct_textured_kernels or the mapped one); the partial triangles' shades
// are parameters of their own because a family may keep them different from the strips' on
// purpose (the blended direct family does).
template <class Kernels, class Modulated, class Unmodulated, class ModulatedPartial = Modulated,
          class UnmodulatedPartial = Unmodulated>
struct textured_strips {
    static constexpr textured_strip_function dci_modulated = Kernels::template strip<Modulated>;
    static constexpr textured_strip_function dci_unmodulated = Kernels::template strip<Unmodulated>;
    static constexpr textured_strip_function twodi_modulated =
        Kernels::template front_end<dci_modulated, Kernels::template partial<ModulatedPartial>, true>;
    static constexpr textured_strip_function twodi_unmodulated =
        Kernels::template front_end<dci_unmodulated, Kernels::template partial<UnmodulatedPartial>, false>;
    static constexpr textured_float_strip_function dc_modulated = draw_rounded_textured<dci_modulated>;
    static constexpr textured_float_strip_function dc_unmodulated = draw_rounded_textured<dci_unmodulated>;
    static constexpr textured_float_strip_function twod_modulated = draw_rounded_textured<twodi_modulated>;
    static constexpr textured_float_strip_function twod_unmodulated = draw_rounded_textured<twodi_unmodulated>;
};

}  // namespace textured_detail
