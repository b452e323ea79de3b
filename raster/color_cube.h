// Colour rules of the mapped colour system: the dithered colour-cube index of a colour at a
// pixel, and the merge rule of drawing mode 20.
//
// All index arithmetic is 8-bit: the cube's base index and multipliers enter through their low
// bytes, and every product and sum wraps modulo 256.
#pragma once
#include <zorvav/zorvav.h>

#include <cstdint>
#include <utility>

#include "raster/software_renderer.h"

// The four cube entries nearest to one colour and the dither thresholds between them. A
// rasterizer makes them once per colour (per triangle, or per strip of one colour) and picks
// one per pixel with three comparisons.
struct cube_candidates {
    uint8_t index[4];       // base, then one level up in the channel of the largest fraction, ...
    uint16_t threshold[3];  // t1 <= t2 <= t3
};

// The candidates of colour c. For each channel k in bytes 2, 1, 0 (cube multiplier and highest
// level k = 0, 1, 2): t = c_k * level * 256, the level is bits 16..23 of t and the fraction
// its low 16 bits. The base index adds byte 0's level unscaled; the candidates above it step
// by the multipliers of the channels ranked by fraction, largest first (byte 2 before byte 1
// before byte 0 on ties), byte 0's multiplier included. Threshold i is 0xFFFF minus the
// fraction of the channel ranked i.
inline cube_candidates make_cube_candidates(ZT_Color_Cube const& cube, ZT_RGB32 c) {
    uint8_t const channel[3] = {c.b2, c.b1, c.b0};
    uint8_t level[3];
    uint16_t fraction[3];
    for (int k = 0; k < 3; ++k) {
        uint32_t t = uint32_t(channel[k]) * uint32_t(cube.highest_level[k]) * 256u;
        level[k] = uint8_t(t >> 16);
        fraction[k] = uint16_t(t);
    }
    auto multiplier = [&cube](int k) { return uint8_t(cube.multiplier[k]); };
    uint8_t base = uint8_t(uint8_t(cube.base_index) + uint8_t(level[0] * multiplier(0)) +
                           uint8_t(level[1] * multiplier(1)) + level[2]);
    // Rank by fraction, largest first; a stable order keeps byte 2, 1, 0 on ties.
    int rank[3] = {0, 1, 2};
    if (fraction[rank[1]] > fraction[rank[0]]) std::swap(rank[0], rank[1]);
    if (fraction[rank[2]] > fraction[rank[1]]) std::swap(rank[1], rank[2]);
    if (fraction[rank[1]] > fraction[rank[0]]) std::swap(rank[0], rank[1]);
    cube_candidates out;
    out.index[0] = base;
    for (int i = 0; i < 3; ++i) {
        out.index[i + 1] = uint8_t(out.index[i] + multiplier(rank[i]));
        out.threshold[i] = uint16_t(0xFFFF - fraction[rank[i]]);
    }
    return out;
}

// The dither threshold of a colour-buffer pixel: row = buffer row, and the column the low three
// bits of the pixel's byte address (not its x: rows whose start is not 8-byte aligned shift it).
inline uint16_t dither_threshold(int32_t row, void const* pixel) {
    return SHARED.dither[row & 7][reinterpret_cast<uintptr_t>(pixel) & 7];
}

inline uint8_t pick_cube_candidate(cube_candidates const& k, uint16_t d) {
    return d < k.threshold[0] ? k.index[0] : d < k.threshold[1] ? k.index[1] : d < k.threshold[2] ? k.index[2] : k.index[3];
}

// The dithered cube index of colour c for the 8-bit pixel at `pixel` in buffer row `row`.
inline uint8_t dithered_cube_index(ZT_Color_Cube const& cube, ZT_RGB32 c, int32_t row, uint8_t const* pixel) {
    return pick_cube_candidate(make_cube_candidates(cube, c), dither_threshold(row, pixel));
}

// The colour record's background index.
inline int32_t rendition_background_index(ZT_Rendition const& rendition) { return rendition->color->background_index; }

// Stores the drawing mode in out and returns its address.
inline int32_t* rendition_drawing_mode(ZT_Rendition const& rendition, int32_t& out) {
    out = rendition->drawing_mode->drawing_mode;
    return &out;
}

// The background index of the merge rule: the last rectangle fill's index when there was one
// (not -1), else the rendition's background index; as an index, its low byte.
inline uint8_t merge_background_index(ZT_Software_Renderer const& renderer, ZT_Rendition const& rendition) {
    return uint8_t(renderer.last_fill_index != -1 ? renderer.last_fill_index : rendition_background_index(rendition));
}

// The palette index nearest to the two palette colours combined (bytewise AND, alpha 255) that
// is not the background index. When the nearest one is the background, the colour is nudged by
// 5 per channel (down from above 250, up from below 5) and matched again, for at most
// `closest_distinct_probes` steps; then the last match is returned even though it is the
// background. Without a palette (or an empty one) the new index is returned.
uint8_t closest_distinct_color(ZT_Software_Renderer const& renderer, uint8_t old_index, uint8_t new_index,
                               ZT_Rendition const& rendition, uint8_t background_index);
// Enough steps for every channel to run its whole up-and-down cycle once.
constexpr int closest_distinct_probes = 128;

// The index that a flat mapped fill writes over a pixel holding old_index: the new index unless
// the drawing mode is 20; in mode 20 the new index when it differs from the background and the
// pixel holds the background or the new index already, else the closest distinct colour.
inline uint8_t merge_mapped_index(ZT_Software_Renderer const& renderer, uint8_t old_index, uint8_t new_index,
                                  ZT_Rendition const& rendition) {
    if (rendition->drawing_mode->drawing_mode != ZT_DRAWING_MODE_MERGE) return new_index;
    uint8_t bg = merge_background_index(renderer, rendition);
    if (new_index != bg && (old_index == bg || old_index == new_index)) return new_index;
    return closest_distinct_color(renderer, old_index, new_index, rendition, bg);
}

// merge_mapped_index of one new index over every index a pixel may hold, each found once: the
// first pixel holding an old index asks the rule (and so the palette), the others read the
// answer. A fill keeps one for a call, or for a triangle, in which neither the palette nor
// the background changes; the pixels are those of merge_mapped_index.
class merge_table {
public:
    merge_table(ZT_Software_Renderer const& renderer, ZT_Rendition const& rendition, uint8_t new_index)
        : renderer_(&renderer), rendition_(&rendition), new_index_(new_index) {
        for (uint16_t& m : merged_) m = unknown;
    }
    merge_table(merge_table const&) = delete;
    merge_table& operator=(merge_table const&) = delete;

    uint8_t merged(uint8_t old_index) {
        uint16_t const m = merged_[old_index];
        if (m != unknown) return uint8_t(m);
        uint8_t const found = merge_mapped_index(*renderer_, old_index, new_index_, *rendition_);
        merged_[old_index] = found;
        return found;
    }

private:
    static constexpr uint16_t unknown = 0x100;
    ZT_Software_Renderer const* renderer_;
    ZT_Rendition const* rendition_;
    uint8_t new_index_;
    uint16_t merged_[256];
};
