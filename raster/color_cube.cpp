/*
 * Merges two palette entries into one index by a direct palette match, then, while the background
 * keeps winning, by walking through nearby colours until another index matches.
 */
#include "raster/color_cube.h"

uint8_t closest_distinct_color(ZT_Software_Renderer const& renderer, uint8_t old_index, uint8_t new_index,
                               ZT_Rendition const&, uint8_t background_index) {
    ZT_Palette const& palette = renderer.current_options()->palette();
    if (!palette.body) return new_index;
    ZT_Palette_Body const& body = *palette.body;
    ZT_RGB32 rgb = ZT_RGB32::from_word(body.entries[old_index].color.word() & body.entries[new_index].color.word());
    rgb.b3 = 255;
    int32_t match = palette.closest_match(rgb, false);
    if (match < 0) return new_index;
    if (uint8_t(match) != background_index) return uint8_t(match);

    // These point into rgb itself, so each nudge changes the colour matched next, while b3 stays
    // 255.
    uint8_t* channel[3] = {&rgb.b2, &rgb.b1, &rgb.b0};
    int step[3];
    for (int k = 0; k < 3; ++k) step[k] = *channel[k] > 250 ? -5 : 5;
    for (int probe = 0; probe < closest_distinct_probes; ++probe) {
        for (int k = 0; k < 3; ++k) {
            // Between the limits a channel keeps its direction, so the 8-bit sum never wraps: 248
            // rises to 253, then falls by fives to 3 before climbing again.
            if (*channel[k] > 250) step[k] = -5;
            else if (*channel[k] < 5) step[k] = 5;
            *channel[k] = uint8_t(*channel[k] + step[k]);
        }
        match = palette.closest_match(rgb, false);
        if (uint8_t(match) != background_index) return uint8_t(match);
    }
    return uint8_t(match);
}
