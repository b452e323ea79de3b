// Helpers of the mapped strip tests: a host of case B or D with a colour-cube palette, the DCI
// entries of each strip family, and coverage of the 8-bit colour buffer.
#pragma once
#include <string>
#include <vector>

#include "support/test_host.h"
#include "triangles_mapped/triangles_mapped.h"

inline ZT_RGB32 bytes(uint8_t b2, uint8_t b1, uint8_t b0, uint8_t b3 = 255) { return ZT_RGB32{b0, b1, b2, b3}; }

enum class family { flat, colorized, gouraud };
inline char const* name_of(family f) { return f == family::flat ? "flat" : f == family::colorized ? "colorized" : "gouraud"; }
inline family const families[] = {family::flat, family::colorized, family::gouraud};

// A mapped host of case B or D (with the depth test on and the depth buffer cleared) whose
// palette is the cube of `levels` from index `base`.
struct mapped_host : test_host {
    mapped_host(bool depth, int32_t width, int32_t height, ZT_Int_RGB levels = {6, 6, 6}, int32_t base = 16,
                ZT_Int_XY origin = {0, 0})
        : test_host(depth ? D : B, width, height, origin, false) {
        options().set_palette(ZT_Palette::make_cube_palette(levels, base));
        establish();
        clip().hidden_surface = 1;
        if (depth) fill_depths(0xFFFF);
    }
    bool with_depth() const { return bool(renderer->depth_image.get()); }
};

// Draws the strip through the DCI entry of its family and case. colours holds one per point;
// the colorized strip takes the first count - 2 (one per triangle).
inline void draw(mapped_host& h, family f, std::vector<ZT_DCI_Point> const& p, std::vector<ZT_RGB32> const& c,
          bool single = false) {
    int32_t n = int32_t(p.size());
    bool d = h.with_depth();
    switch (f) {
    case family::flat:
        (d ? draw_dci_polytriangle_mapped_depth : draw_dci_polytriangle_mapped)(h.renderer, h.rendition, n, p.data());
        break;
    case family::colorized:
        (d ? draw_dci_colorized_polytriangle_mapped_depth : draw_dci_colorized_polytriangle_mapped)(
            h.renderer, h.rendition, n, p.data(), c.data(), single);
        break;
    case family::gouraud:
        (d ? draw_dci_gouraud_polytriangle_mapped_depth : draw_dci_gouraud_polytriangle_mapped)(h.renderer, h.rendition,
                                                                                                 n, p.data(), c.data());
        break;
    }
}

// Colours that make every family draw: varied enough that no gouraud triangle is near-flat.
inline std::vector<ZT_RGB32> shaded_colors(size_t n) {
    std::vector<ZT_RGB32> c;
    for (size_t i = 0; i < n; ++i) c.push_back(bytes(uint8_t(40 + 70 * (i % 3)), uint8_t(200 - 60 * (i % 3)), uint8_t(90 + 50 * (i % 2))));
    return c;
}

// The columns of every row that hold anything but index 0, lowest device y first.
inline std::string index_coverage(test_host const& host) {
    ZT_Int_Rectangle w = host.window_rectangle();
    std::string s;
    for (int32_t y = w.bottom; y <= w.top; ++y) {
        for (int32_t x = w.left; x <= w.right; ++x) s += host.index(x, y) == 0 ? '.' : 'X';
        s += '\n';
    }
    return s;
}

