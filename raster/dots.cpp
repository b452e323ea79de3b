// Dot actions: one pixel at an integer device point, in the colour given or the rendition's.
//
// The host may pass any point: one outside the buffer writes nothing. Every dot honours the
// rendition's clip mask; the depth-tested dots clamp z to 0..65535 before the test, as the
// triangle and polyline families do, and test the depth before the mask bit.
#include "raster/dots.h"

#include <cstddef>
#include <cstring>

#include "raster/color_cube.h"
#include "raster/handles.h"
#include "raster/mask_cursors.h"
#include "raster/software_renderer.h"

namespace {

// A dot is a handful of loads and compares, so every step below is inlined into the four
// entries and takes the shortest path on the common case (buffers ready, point inside, no
// clip mask, depth within range).

struct dot_position {
    size_t x;  // buffer column
    size_t y;  // buffer row
};

// The buffer position of a device point, or false when it lies outside the buffer: the
// differences are exact in 64 bits, and read unsigned a negative one lies beyond the width
// (which is positive while a buffer is ready). The renderer keeps origin and size widened.
[[gnu::always_inline]] inline bool buffer_position(ZT_Software_Renderer const& r, ZT_DCI_Point const& p,
                                                   dot_position& out) {
    int64_t const x = int64_t(p.x) - r.wide_origin_x, y = int64_t(p.y) - r.wide_origin_y;
    if (uint64_t(x) >= r.wide_width || uint64_t(y) >= r.wide_height) return false;
    out = dot_position{size_t(x), size_t(y)};
    return true;
}

// Whether the rendition's clip mask lets the pixel be drawn: yes without a mask, no when the
// mask could not be built, else its bit.
bool mask_allows(ZT_Software_Renderer& r, ZT_Rendition const& rendition, dot_position at) {
    switch (find_or_build_mask_by_handle(r.mask_cache, rendition->clip->clip_region, r.window_width, r.window_height)) {
    case mask_lookup::no_mask: return true;
    case mask_lookup::mask_failed: return false;
    case mask_lookup::mask_ready: break;
    }
    mask_position bit = mask_iterator_plus(mask_row_start(*r.mask_cache->head, int32_t(at.y)), std::ptrdiff_t(at.x));
    return !mask_bit_set(bit.byte, bit.bit);
}

uint32_t* direct_pixel(ZT_Software_Renderer const& r, dot_position at) {
    return reinterpret_cast<uint32_t*>(r.color_top + intptr_t(at.y) * r.color_row_step) + at.x;
}

uint8_t* mapped_pixel(ZT_Software_Renderer const& r, dot_position at) {
    return r.color_top + intptr_t(at.y) * r.color_row_step + at.x;
}

uint16_t* depth_pixel(ZT_Software_Renderer const& r, dot_position at) {
    return reinterpret_cast<uint16_t*>(r.depth_top + intptr_t(at.y) * r.depth_row_step) + at.x;
}

// Whether the rendition may have a clip mask to consult: it names a complex clip region (the
// mask lookup then answers whether the renderer holds a mask for it).
bool clip_mask_possible(ZT_Rendition const& rendition) { return !handle_is_null(rendition->clip->clip_region); }

// The two buffer flags lie side by side, so that the depth-tested dots test both with one
// 16-bit load: two true flags make the word 0x0101 in either byte order.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"  // offsetof of a polymorphic class: GCC and clang support it
constexpr size_t ready_flags_offset = offsetof(ZT_Software_Renderer, color_buffer_ready);
static_assert(offsetof(ZT_Software_Renderer, depth_buffer_ready) == ready_flags_offset + 1 && sizeof(bool) == 1,
              "the depth dots read both buffer flags as one word");
#pragma GCC diagnostic pop

[[gnu::always_inline]] inline bool both_buffers_ready(ZT_Software_Renderer const& r) {
    uint16_t flags;
    std::memcpy(&flags, reinterpret_cast<unsigned char const*>(&r) + ready_flags_offset, sizeof flags);
    return flags == 0x0101;
}

// Where a depth-tested dot lands and its depth, when it passes the depth test (equal depth
// passes); false when it draws nothing (a buffer missing, outside the buffer, or hidden).
// The depth is z clamped to 0..65535 (clamp_depth), with one compare on the common path: a z
// that read unsigned is at most the stored depth lies in range and passes as it is. Of the
// others, a negative z clamps to 0 and passes; the rest lie beyond the stored depth and pass
// only as 65535 over a stored 65535 (beyond 65535 they clamp to it; in range they are hidden).
[[gnu::always_inline]] inline bool depth_dot_passes(ZT_Software_Renderer const& r, ZT_DCI_Point const& point,
                                                    dot_position& at, uint16_t& depth) {
    if (!both_buffers_ready(r) || !buffer_position(r, point, at)) return false;
    uint32_t const z = uint32_t(point.z), stored = *depth_pixel(r, at);
    if (z <= stored) [[likely]] {
        depth = uint16_t(z);
        return true;
    }
    if (int32_t(z) < 0) {
        depth = 0;
        return true;
    }
    depth = 0xFFFF;
    return stored == 0xFFFF;
}

// The colour of the direct dots: the given colour, or the rendition's, all four bytes.
[[gnu::always_inline]] inline void write_direct_dot(ZT_Software_Renderer const& r, ZT_Rendition const& rendition,
                                                   dot_position at, ZT_RGB32 const* color) {
    *direct_pixel(r, at) = (color ? *color : rendition->color->color).word();
}

// The colour of the mapped dots without depth: the dithered cube index of the colour given, or
// the rendition's colour index through the merge rule.
[[gnu::always_inline]] inline void write_mapped_dot(ZT_Software_Renderer const& r, ZT_Rendition const& rendition,
                                                   dot_position at, ZT_RGB32 const* color) {
    uint8_t* pixel = mapped_pixel(r, at);
    *pixel = color ? dithered_cube_index(r.color_cube, *color, int32_t(at.y), pixel)
                   : merge_mapped_index(r, *pixel, uint8_t(rendition->color->color_index), rendition);
}

// The colour of the mapped depth dots: the dithered cube index of the colour given, or the
// rendition's colour index written as it is (no merge rule here).
[[gnu::always_inline]] inline void write_mapped_depth_dot(ZT_Software_Renderer const& r, ZT_Rendition const& rendition,
                                                         dot_position at, ZT_RGB32 const* color) {
    uint8_t* pixel = mapped_pixel(r, at);
    *pixel = color ? dithered_cube_index(r.color_cube, *color, int32_t(at.y), pixel) : uint8_t(rendition->color->color_index);
}

// A dot drawn through the rendition's clip mask: the mask bit decides, and only a dot it lets
// through is written (WithDepth: a dot that has passed the depth test, which then stores its
// depth too). Out of line and called last, so that the common path without a mask keeps no
// registers for it.
template <auto Write, bool WithDepth>
[[gnu::noinline]] void dot_through_mask(ZT_Software_Renderer& r, ZT_Rendition const& rendition, size_t x, size_t y,
                                        uint16_t depth, ZT_RGB32 const* color) {
    dot_position const at{x, y};
    if (!mask_allows(r, rendition, at)) return;
    if constexpr (WithDepth) *depth_pixel(r, at) = depth;
    Write(r, rendition, at, color);
}

// A dot without depth: nothing without a colour buffer or outside it; then the mask bit.
template <auto Write>
[[gnu::always_inline]] inline void draw_dot(ZT_Software_Renderer& r, ZT_Rendition const& rendition,
                                            ZT_DCI_Point const& point, ZT_RGB32 const* color) {
    dot_position at;
    if (!r.color_buffer_ready || !buffer_position(r, point, at)) return;
    if (clip_mask_possible(rendition)) return dot_through_mask<Write, false>(r, rendition, at.x, at.y, 0, color);
    Write(r, rendition, at, color);
}

// A depth-tested dot: the depth test first, then the mask bit; a dot that fails either leaves
// colour and depth as they were.
template <auto Write>
[[gnu::always_inline]] inline void draw_depth_dot(ZT_Software_Renderer& r, ZT_Rendition const& rendition,
                                                  ZT_DCI_Point const& point, ZT_RGB32 const* color) {
    dot_position at;
    uint16_t depth;
    if (!depth_dot_passes(r, point, at, depth)) return;
    if (clip_mask_possible(rendition)) return dot_through_mask<Write, true>(r, rendition, at.x, at.y, depth, color);
    *depth_pixel(r, at) = depth;
    Write(r, rendition, at, color);
}

}  // namespace

// The depth dots with the hidden-surface flag off jump to these whole.
[[gnu::noinline]] void draw_dci_dot_direct(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* point,
                         ZT_RGB32 const* color) {
    draw_dot<write_direct_dot>(*software_renderer(renderer), rendition, *point, color);
}

[[gnu::noinline]] void draw_dci_dot_mapped(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition,
                                           ZT_DCI_Point const* point, ZT_RGB32 const* color) {
    draw_dot<write_mapped_dot>(*software_renderer(renderer), rendition, *point, color);
}

void draw_dci_dot_direct_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* point,
                               ZT_RGB32 const* color) {
    if (!rendition->clip->hidden_surface) return draw_dci_dot_direct(renderer, rendition, point, color);
    draw_depth_dot<write_direct_dot>(*software_renderer(renderer), rendition, *point, color);
}

void draw_dci_dot_mapped_depth(ZT_Renderer_Data* renderer, ZT_Rendition const& rendition, ZT_DCI_Point const* point,
                               ZT_RGB32 const* color) {
    if (!rendition->clip->hidden_surface) return draw_dci_dot_mapped(renderer, rendition, point, color);
    draw_depth_dot<write_mapped_depth_dot>(*software_renderer(renderer), rendition, *point, color);
}
