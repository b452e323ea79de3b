// Demo host: loads kvrv.zrm through the stand-in loader, draws a fixed scene through the
// renderer's action slots in the direct and the mapped colour system, and writes one PNG per
// picture through the blit callback.
#include <zorvav/zorvav.h>

#include <png.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int32_t width = 320;
constexpr int32_t height = 240;

// State for one picture, reached by the blit callback through blit_callback_user. render keeps it
// on its stack, so it must stay alive until the last blit.
struct demo_host {
    std::string output_path;
    ZT_Palette palette;
    bool mapped = false;
};

void make_image(void*, int32_t w, int32_t h, int32_t* format, ZT_Image_Handle* image) {
    image->reset(new ZT_Shared_Image(w, h, *format));
}

// Writes the blitted rectangle of the colour buffer as an RGB PNG.
void blit_to_png(void* user, ZT_DCI_Point const* from, ZT_DCI_Point const* to, ZT_Image_Handle const* image, int32_t,
                 int32_t) {
    auto& host = *static_cast<demo_host*>(user);
    ZT_Shared_Image const& buffer = **image;
    // The first corner is the upper left one and y grows upwards, both corners included: from (0,
    // 239) to (319, 0) gives 320 by 240.
    int32_t left = from->x, top = from->y, right = to->x, bottom = to->y;
    int32_t w = right - left + 1, h = top - bottom + 1;
    FILE* file = std::fopen(host.output_path.c_str(), "wb");
    if (!file) {
        std::perror(host.output_path.c_str());
        return;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports a write error by jumping back to this point, where setjmp then returns
    // nonzero. The structs and the file are released here, and the success message is not printed.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, uint32_t(w), uint32_t(h), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(size_t(w) * 3);
    for (int32_t y = top; y >= bottom; --y) {  // buffer rows, highest first: the picture's top
        for (int32_t x = 0; x < w; ++x) {
            ZT_RGB32 c;
            if (buffer.format == ZT_FORMAT_RGB32) {
                c = ZT_RGB32::from_word(reinterpret_cast<uint32_t const*>(buffer.rows_up[y])[left + x]);
            } else {
                // An index only has meaning together with the palette the renderer drew with, so
                // render gives the same palette to the options and to the host.
                c = host.palette.body->entries[buffer.rows_up[y][left + x]].color;
            }
            // PNG wants red first, while the colour keeps blue in b0 and red in b2; alpha is
            // dropped.
            row[size_t(x) * 3 + 0] = c.b2;
            row[size_t(x) * 3 + 1] = c.b1;
            row[size_t(x) * 3 + 2] = c.b0;
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    std::printf("wrote %s\n", host.output_path.c_str());
}

// Takes the channels red first and stores them blue first: rgb(255, 140, 20) becomes {20, 140,
// 255, 255}.
ZT_RGB32 rgb(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) { return ZT_RGB32{b, g, r, a}; }

// The scene, drawn through whatever the renderer installed in its slots.
void draw_scene(ZT_Renderer_Data* r, ZT_Rendition const& nr) {
    ZT_Actions& a = r->actions;
    nr->clip->clip_rectangle = {0, width - 1, 0, height - 1};
    nr->clip->hidden_surface = 1;
    nr->color->background_color = rgb(24, 28, 40);
    nr->color->background_index = 1;  // dark blue in the 6 by 6 by 6 cube
    a.fill_dc_rectangle.function(a.fill_dc_rectangle.owner, nr);
    // Has to precede the depth-tested draws, which would otherwise be compared with leftover
    // depths.
    a.clear_depth_buffer.function(a.clear_depth_buffer.owner, nr);

    // A shaded band of gouraud strips, depth-tested against a tilted colorized strip.
    std::vector<ZT_Point> band;
    std::vector<ZT_RGB32> band_colors;
    // Thirteen steps of two points give 26 points, thus 24 triangles, from x 20 to 296. The
    // factors keep the channels inside a byte: at i = 12 they are 244, 56, 180 and 70.
    for (int i = 0; i <= 12; ++i) {
        float x = 20.0f + i * 23.0f;
        float wave = 20.0f * std::sin(i * 0.6f);
        band.push_back({x, 60.0f + wave, 30000.0f});
        band.push_back({x, 150.0f + wave, 30000.0f});
        band_colors.push_back(rgb(uint8_t(40 + i * 17), uint8_t(200 - i * 12), 90));
        band_colors.push_back(rgb(230, uint8_t(60 + i * 10), uint8_t(250 - i * 15)));
    }
    a.draw_dc_gouraud_polytriangle.function(a.draw_dc_gouraud_polytriangle.owner, nr, int32_t(band.size()),
                                            band.data(), band_colors.data());

    // The depth rises with y and passes the band's 30000 halfway, at y 115 on the left edge and y
    // 125 on the right. Below that the slab is nearer and covers the band, above it the band hides
    // the slab.
    ZT_Point slab[4] = {{60, 30, 10000}, {60, 200, 50000}, {260, 40, 10000}, {260, 210, 50000}};
    ZT_RGB32 slab_colors[2] = {rgb(250, 210, 60), rgb(200, 160, 40)};
    a.draw_dc_colorized_polytriangle.function(a.draw_dc_colorized_polytriangle.owner, nr, 4, slab, slab_colors, false);

    // A textured quad, modulated by its vertex colours, through the face texture of a material.
    auto* texels = new ZT_Shared_Image(32, 32, ZT_FORMAT_RGB32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // The squared distance from texel (16, 16), cut into steps of 24, gives concentric
            // rings: d = 20 is purple, d = 30 is cream.
            int d = (x - 16) * (x - 16) + (y - 16) * (y - 16);
            reinterpret_cast<uint32_t*>(texels->rows[y])[x] = (d / 24) % 2 ? rgb(255, 240, 200).word() : rgb(90, 60, 160).word();
        }
    auto* texture = new ZT_Texture(texels);
    texture->modulate_flag = 1;
    auto* material = new ZT_Basic_Material;
    material->face_texture.reset(texture);
    nr->color->material.reset(material);
    ZT_Point quad[4] = {{262, 24, 4000}, {270, 84, 4000}, {312, 18, 4000}, {316, 78, 4000}};
    ZT_RGB32 quad_colors[4] = {rgb(255, 255, 255), rgb(255, 180, 180), rgb(180, 255, 180), rgb(180, 180, 255)};
    // The parameters follow the strip order of the points: lower left, upper left, lower right,
    // upper right.
    ZT_Parameter quad_uv[4] = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}};
    float quad_floats[4] = {0, 0, 0, 0};
    a.draw_dc_textured_polytriangle.function(a.draw_dc_textured_polytriangle.owner, nr, 4, quad, quad_colors, quad_uv,
                                             quad_floats, nullptr);
    // The later draws use the same rendition, so the material is taken out again once the quad is
    // done.
    nr->color->material.reset();

    // A polyline, a row of dots and a small image.
    ZT_DCI_Point zigzag[6] = {{20, 220, 0}, {70, 180, 0}, {120, 225, 0}, {170, 175, 0}, {220, 228, 0}, {300, 170, 0}};
    ZT_RGB32 line_colors[6] = {rgb(255, 0, 0), rgb(255, 255, 0), rgb(0, 255, 0), rgb(0, 255, 255), rgb(0, 0, 255),
                               rgb(255, 0, 255)};
    a.draw_dci_gouraud_polyline.function(a.draw_dci_gouraud_polyline.owner, nr, 6, zigzag, line_colors);
    for (int i = 0; i < 40; ++i) {
        ZT_DCI_Point p{20 + i * 7, 12, 0};
        ZT_RGB32 c = rgb(uint8_t(i * 6), 255, uint8_t(255 - i * 6));
        a.draw_dci_dot.function(a.draw_dci_dot.owner, nr, &p, &c);
    }
    std::vector<ZT_RGB32> tile(32 * 32);
    std::vector<uint8_t> tile_indices(32 * 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // Cells of 4 by 4 pixels, light where the cell's column and row numbers differ in
            // parity: pixel (4, 0) is light, (4, 4) is dark.
            bool check = ((x / 4) ^ (y / 4)) & 1;
            // The only colours in the scene with an alpha below 255.
            tile[size_t(y) * 32 + x] = check ? rgb(255, 255, 255, 160) : rgb(30, 30, 30, 160);
            // 215 is the last entry of the 6 by 6 by 6 cube, 5 * 36 + 5 * 6 + 5, its white; 0 is
            // its black.
            tile_indices[size_t(y) * 32 + x] = uint8_t(check ? 215 : 0);
        }
    // Corners are inclusive, upper left first: 270 to 301 and 120 down to 89 are 32 pixels each,
    // the size of the tile.
    ZT_DCI_Point start{270, 120, 0}, end{301, 89, 0};
    a.draw_dci_rgb32_image.function(a.draw_dci_rgb32_image.owner, nr, &start, &end, 32 * 4, tile.data(), 0, ZT_Packing{0});
    a.draw_dci_index8_image.function(a.draw_dci_index8_image.owner, nr, &start, &end, 32, tile_indices.data());

    // Polygons in front of everything: a convex hexagon goes as one strip, a star and an
    // L-shaped integer polygon are triangulated.
    std::vector<ZT_Point> hexagon, star;
    for (int i = 0; i < 6; ++i)
        hexagon.push_back({40.0f + 18.0f * std::cos(i * 1.0471976f), 200.0f + 18.0f * std::sin(i * 1.0471976f), 5000.0f});
    // Steps of a tenth of a turn, alternating between tips at radius 22 and notches at 9. Sine for
    // x and cosine for y put the first tip straight up.
    for (int i = 0; i < 10; ++i) {
        float radius = (i & 1) ? 9.0f : 22.0f;
        star.push_back({100.0f + radius * std::sin(i * 0.6283185f), 198.0f + radius * std::cos(i * 0.6283185f), 5000.0f});
    }
    ZT_RGB32 hexagon_color = rgb(255, 140, 20), star_color = rgb(250, 240, 90);
    a.draw_2d_polygon.function(a.draw_2d_polygon.owner, nr, 6, hexagon.data(), &hexagon_color);
    a.draw_dc_polygon.function(a.draw_dc_polygon.owner, nr, 10, star.data(), &star_color);
    ZT_DCI_Point ell[6] = {{140, 180, 5000}, {175, 180, 5000}, {175, 190, 5000},
                           {152, 190, 5000}, {152, 222, 5000}, {140, 222, 5000}};
    ZT_RGB32 ell_color = rgb(120, 220, 255);
    a.draw_dci_polygon.function(a.draw_dci_polygon.owner, nr, 6, ell, &ell_color);

    // A shaded strip in front of the band, drawn through a clip region of slanted bars.
    auto* bars = new ZT_Contour_Set_Data;
    // Each bar is 7 high and starts 13 above the previous one, which leaves gaps of 6. The bars
    // run from x 16 to 126, wider than the strip's 20 to 120, so only their slanted edges cut it.
    for (int i = 0; i < 6; ++i) {
        float y = 66.0f + i * 13.0f;
        bars->contours.push_back({{{16, y, 0}, {126, y + 14, 0}, {126, y + 21, 0}, {16, y + 7, 0}}});
    }
    nr->clip->clip_region.reset(bars);
    ZT_DCI_Point front[6] = {{20, 70, 2000}, {20, 150, 2000}, {70, 64, 2000}, {70, 156, 2000}, {120, 70, 2000}, {120, 150, 2000}};
    ZT_RGB32 front_colors[6] = {rgb(255, 255, 255), rgb(40, 40, 255), rgb(255, 40, 40), rgb(255, 255, 255),
                                rgb(40, 255, 40), rgb(255, 200, 0)};
    a.draw_dci_gouraud_polytriangle.function(a.draw_dci_gouraud_polytriangle.owner, nr, 6, front, front_colors);
    nr->clip->clip_region.reset();

    // An image through a complex clip region: a ring (the inner circle is a hole).
    auto* ring = new ZT_Contour_Set_Data;
    // Both circles are traced in the same direction, so the hole does not depend on opposite
    // winding.
    for (float radius : {30.0f, 13.0f}) {
        ZT_Contour_Set_Data::Contour contour;
        for (int i = 0; i < 48; ++i)
            contour.points.push_back({235.0f + radius * std::cos(i * 0.1308997f), 205.0f + radius * std::sin(i * 0.1308997f), 0.0f});
        ring->contours.push_back(contour);
    }
    nr->clip->clip_region.reset(ring);
    std::vector<ZT_RGB32> gradient(64 * 64);
    std::vector<uint8_t> gradient_indices(64 * 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            gradient[size_t(y) * 64 + x] = rgb(uint8_t(x * 4), uint8_t(255 - y * 4), 200);
            // Follows the colour above in steps of the cube: x / 11 and y / 11 run from 0 to 5,
            // and blue stays at level 4. At x = 22, y = 0 this is 2 * 36 + 5 * 6 + 4 = 106.
            gradient_indices[size_t(y) * 64 + x] = uint8_t((x / 11) * 36 + (5 - y / 11) * 6 + 4);
        }
    ZT_DCI_Point ring_start{203, 237, 3000}, ring_end{266, 174, 3000};
    a.draw_dci_rgb32_image.function(a.draw_dci_rgb32_image.owner, nr, &ring_start, &ring_end, 64 * 4, gradient.data(),
                                    0, ZT_Packing{0});
    a.draw_dci_index8_image.function(a.draw_dci_index8_image.owner, nr, &ring_start, &ring_end, 64,
                                     gradient_indices.data());
    nr->clip->clip_region.reset();
}

void render(char const* module, std::string const& folder, char const* name, int32_t color_system, bool blend) {
    demo_host host;
    host.output_path = folder + "/" + name + ".png";
    host.palette = ZT_Palette::make_cube_palette({6, 6, 6}, 0);
    host.mapped = color_system != 1;

    // The callbacks use host and parent, so the renderer is deleted before these two leave scope.
    ZT_Renderer_Data parent(nullptr);
    parent.image_callback = &make_image;
    parent.blit_callback = &blit_to_png;
    parent.blit_callback_user = &host;
    ZT_Renderer_Options& o = parent.current_renderer_options;
    o.set_window_size({width, height});
    o.set_buffer_depth(16);
    o.set_color_system(color_system);
    o.set_alpha_blending(blend);
    o.set_palette(host.palette);

    std::string error;
    ZT_Renderer_Data* renderer = zorvav_load_renderer(module, &parent, &error);
    if (!renderer) {
        // A failed load is reported and ends this picture only; main carries on with the next one.
        std::fprintf(stderr, "cannot load %s: %s\n", module, error.c_str());
        return;
    }
    // Complex clip regions are drawn through the renderer's clip masks.
    if (ZT_Option* use_mask = renderer->current_option_table()->find(ZT_String("Use Mask")))
        use_mask->set(ZT_Option_Value(true));
    renderer->establish();
    ZT_Rendition rendition(new ZT_Net_Rendition);
    renderer->begin_picture(nullptr);
    draw_scene(renderer, rendition);
    renderer->end_picture();
    // Asks for the whole window to be shown, which brings the finished picture to blit_to_png; it
    // has to run while the renderer still exists.
    renderer->update({0, width - 1, 0, height - 1});
    delete renderer;
}

}  // namespace

int main(int argc, char** argv) {
    std::string folder = argc > 1 ? argv[1] : ".";
    char const* module = argc > 2 ? argv[2] : KVRV_MODULE_PATH;
    // Color system 1 is direct and 0 is mapped. With the 16-bit depth buffer set in render, the
    // three pictures correspond to C, C_BLEND and D of case_of.
    render(module, folder, "direct", 1, false);
    render(module, folder, "direct_blend", 1, true);
    render(module, folder, "mapped", 0, false);
    return 0;
}
