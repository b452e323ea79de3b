// What the textured strips of both colour systems share: a crossing triangle as the 2DI clip
// front end hands it to a partial-triangle rasterizer (with the fill it is drawn with), the
// types of the strip, converter and partial-triangle functions, the fall-back tests of the
// textured actions, the point converters, the held texture, the 2DI clip front end, and the
// set of one family's rasterizers (textured_strips). The families differ only by their shade
// policy (raster/textured_shades.h, raster/mapped_textured_shades.h), by their buffer's strip
// and partial-triangle rasterizers, and by which functions they chain.
#pragma once
#include <zorvav/zorvav.h>

#include <type_traits>

#include "raster/clipped_strips.h"
#include "raster/software_renderer.h"
#include "raster/debug_counters.h"
#include "raster/face_pattern.h"
#include "raster/handles.h"
#include "raster/point_rounding.h"
#include "raster/strip_walk.h"
#include "raster/texture_access.h"

// One crossing triangle as a front end hands it to its partial-triangle rasterizer: the
// sampler of the rendition's texture (one count of its image, released by the front end), the
// triangle's first point, colour (modulated rasterizers) and parameter, the other two
// following each, and the face pattern it is drawn through (null: solid), as the front end
// chose it for the strip. The rasterizer's edges and spans live in the partial-triangle walker.
struct textured_walker {
    texture_sampler sampler;
    ZT_DCI_Point const* points = nullptr;
    ZT_RGB32 const* colors = nullptr;
    ZT_Parameter const* parameters = nullptr;
    face_pattern const* pattern = nullptr;
};

// Calls f.template operator()<Pattern>() with the pattern policy of a crossing triangle's
// fill: face_pattern_fill through the walker's pattern (which the target then holds), or
// solid_face.
template <class F>
void with_walker_fill(textured_walker const& walker, triangle_target& t, F&& f) {
    if (walker.pattern) t.pattern = *walker.pattern;
    with_face_fill(walker.pattern ? face_fill::patterned : face_fill::solid, t.pattern, f);
}

using textured_strip_function = void (*)(ZT_Renderer_Data*, ZT_Rendition const&, int32_t, ZT_DCI_Point const*,
                                         ZT_RGB32 const*, ZT_Parameter const*);
using textured_float_strip_function = void (*)(ZT_Renderer_Data*, ZT_Rendition const&, int32_t, ZT_Point const*,
                                               ZT_RGB32 const*, ZT_Parameter const*);
using textured_partial_function = void (*)(ZT_Renderer_Data*, ZT_Rendition const&, textured_walker const&, ZT_Int_XY);

namespace textured_detail {

// True when the host routine must draw a strip with this texture: perspective-correct
// parameters asked for, the texture's host-only flag, a wrap mode other than skip or repeat,
// a lit rendition given normals, or texel coordinates that cannot be stepped in 16.16
// (texel_coordinates_steppable).
inline bool texture_goes_to_host(ZT_Rendition const& rendition, ZT_Handle<ZT_Texture> const& texture,
                                 ZT_Vector const* normals, int32_t count, ZT_Parameter const* parameters) {
    auto wrap_supported = [](int32_t mode) { return mode == ZT_WRAP_SKIP || mode == ZT_WRAP_REPEAT; };
    if ((rendition->drawing_mode->texture_flags & ZT_TEXTURE_PERSPECTIVE) != 0 || texture->host_only_flag != 0 ||
        !wrap_supported(texture->wrap_u) || !wrap_supported(texture->wrap_v) ||
        (!handle_is_null(rendition->color->lighting) && normals != nullptr))
        return true;
    ZT_Handle<ZT_Shared_Image> image;
    get_texture_image(texture, image, 0, 0);
    bool const steppable = texel_coordinates_steppable(image->width, image->height, count, parameters);
    release_reference(image);
    return !steppable;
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
        texture_goes_to_host(rendition, texture, has_lit_strip ? nullptr : normals, count, parameters)) {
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

// The 2DI front end of a textured family (its action has made the fall-back tests): nothing
// without buffers or for fewer than three points; a strip wholly inside the clip rectangle
// goes unchanged to the strip rasterizer; a mixed strip is walked with the rendition's texture
// and image held, by walk_with_face_fill: inside runs go to the strip rasterizer as sub-strips
// (the parameters, and with MovesColors the colours, of the run's first triangle; otherwise
// the caller's colour pointer), each crossing triangle to the partial rasterizer with a
// sampler of its own and the strip's fill.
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
    clipped_front_end::walk_with_face_fill(
        rendition, codes.data(), count,
        [&](int32_t i, int32_t k) {
            Strip(renderer, rendition, k + 2, points + i, MovesColors ? colors + i : colors, parameters + i);
        },
        [&](int32_t i, face_pattern const* pattern) {
            textured_walker walker;
            ZT_Handle<ZT_Texture> texture;
            if (!get_checked_face_texture(rendition, texture)) return;
            setup_texture_sampler(walker.sampler, texture);
            release_reference(texture);
            walker.points = points + i;
            walker.colors = MovesColors ? colors + i : nullptr;
            walker.parameters = parameters + i;
            walker.pattern = pattern;
            Partial(renderer, rendition, walker, origin);
            release_reference(walker.sampler.image);
        });
}

// One textured family's rasterizers behind its actions: the DCI strips (texels modulated by the
// vertex colours, or not), the 2DI front ends of strips that may cross the clip rectangle (the
// modulated one moves the colour pointer along the strip, the unmodulated one passes it
// unchanged), and the DC and 2D converters that round float points for them. Kernels is the
// family's buffer (direct_textured_kernels or the mapped one); its strips and its partial
// triangles draw with the same shades, so a crossing strip matches the strip drawn whole.
template <class Kernels, class Modulated, class Unmodulated>
struct textured_strips {
    static constexpr textured_strip_function dci_modulated = Kernels::template strip<Modulated>;
    static constexpr textured_strip_function dci_unmodulated = Kernels::template strip<Unmodulated>;
    static constexpr textured_strip_function twodi_modulated =
        Kernels::template front_end<dci_modulated, Kernels::template partial<Modulated>, true>;
    static constexpr textured_strip_function twodi_unmodulated =
        Kernels::template front_end<dci_unmodulated, Kernels::template partial<Unmodulated>, false>;
    static constexpr textured_float_strip_function dc_modulated = draw_rounded_textured<dci_modulated>;
    static constexpr textured_float_strip_function dc_unmodulated = draw_rounded_textured<dci_unmodulated>;
    static constexpr textured_float_strip_function twod_modulated = draw_rounded_textured<twodi_modulated>;
    static constexpr textured_float_strip_function twod_unmodulated = draw_rounded_textured<twodi_unmodulated>;
};

}  // namespace textured_detail
