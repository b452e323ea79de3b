/*
 * Lays out pixel images with row tables, and palettes that turn index bytes into colours. An image
 * either points into the caller's block, which must then outlive it, or owns an aligned copy. Both
 * row tables address that same block, one in memory order and one reversed, so a write through
 * either is seen through the other. Palettes can carry a colour cube whose multipliers give the
 * index of a colour directly, while other palettes are searched entry by entry.
 */
#include <zorvav/zorvav.h>

#include <cstdlib>
#include <cstring>
#include <limits>

// The 0 for an unknown format makes the constructor refuse the image.
int32_t ZT_Shared_Image::bits_per_pixel(int32_t format) {
    switch (format) {
    case ZT_FORMAT_MASK_1: return 1;
    case ZT_FORMAT_INDEX_8: return 8;
    case ZT_FORMAT_RGB32: return 32;
    case ZT_FORMAT_DEPTH_16: return 16;
    default: return 0;
    }
}

ZT_Shared_Image::ZT_Shared_Image(int32_t w, int32_t h, int32_t f, int32_t bpr, void* data, bool copy_data)
    : width(w), height(h), format(f) {
    int32_t bits = bits_per_pixel(f);
    if (w <= 0 || h <= 0 || bits == 0) {
        width = height = 0;
        return;
    }
    // A row size of 0 or less is derived: pixels are packed into whole bytes, then padded to a
    // multiple of 16. An RGB32 row of 5 pixels takes 20 bytes and becomes 32. Data passed without
    // a row size must already be laid out this way.
    if (bpr <= 0) {
        int64_t bytes = (int64_t(w) * bits + 7) / 8;
        bytes = (bytes + 15) & ~int64_t(15);
        if (bytes > std::numeric_limits<int32_t>::max()) return;
        bpr = int32_t(bytes);
    }
    bytes_per_row = bpr;
    size_t block = size_t(bpr) * size_t(h);
    uint8_t* base = static_cast<uint8_t*>(data);
    if (!base || copy_data) {
        // aligned_alloc wants a size that is a multiple of the alignment, hence the rounding; only
        // the first block bytes are then filled.
        own_block_ = static_cast<uint8_t*>(std::aligned_alloc(16, (block + 15) & ~size_t(15)));
        if (!own_block_) return;
        if (base) std::memcpy(own_block_, base, block);
        else std::memset(own_block_, 0, block);
        base = own_block_;
    }
    // One allocation holds both tables of h pointers, so the destructor frees it once through
    // tables_.
    tables_ = static_cast<uint8_t**>(std::malloc(sizeof(uint8_t*) * 2 * size_t(h)));
    if (!tables_) {
        std::free(own_block_);
        own_block_ = nullptr;
        return;
    }
    rows = tables_;
    rows_up = tables_ + h;
    // With h = 3, rows[0] and rows_up[2] are the start of the block, and rows_up[0] is its last
    // row.
    for (int32_t i = 0; i < h; ++i) {
        rows[i] = base + size_t(i) * size_t(bpr);
        rows_up[h - 1 - i] = rows[i];
    }
}

ZT_Shared_Image::~ZT_Shared_Image() {
    std::free(tables_);
    std::free(own_block_);
}

ZT_Object* ZT_Shared_Image::clone() const {
    if (!valid()) return new ZT_Shared_Image(width, height, format, bytes_per_row);
    // The copy gets its own block even when this image borrows one; passing bytes_per_row keeps
    // the padding identical.
    return new ZT_Shared_Image(width, height, format, bytes_per_row, rows[0], true);
}

// Blue varies fastest. Levels 6, 6, 6 give multipliers 36, 6, 1, so r 1, g 2, b 3 lies at 36 + 12
// + 3 = 51 past the base.
ZT_Color_Cube::ZT_Color_Cube(ZT_Int_RGB lv, float g, int32_t base)
    : base_index(base), levels{lv.r, lv.g, lv.b}, gamma(g), reserved(0),
      multiplier{lv.g * lv.b, lv.b, 1}, highest_level{lv.r - 1, lv.g - 1, lv.b - 1} {}

ZT_Palette_Body::ZT_Palette_Body() { std::memset(entries, 0, sizeof entries); }
ZT_Palette_Body::~ZT_Palette_Body() { delete cube; }

ZT_Object* ZT_Palette_Body::clone() const {
    auto* copy = new ZT_Palette_Body;
    if (!copy) return nullptr;
    copy->count = count;
    std::memcpy(copy->entries, entries, sizeof entries);
    // The destructor deletes the cube, so each body needs its own; a shared pointer would be
    // deleted twice.
    copy->cube = cube ? new ZT_Color_Cube(*cube) : nullptr;
    return copy;
}

// Compares squared distances over the three colour channels and ignores alpha. The strict
// comparison keeps the lowest index on a tie, and an empty palette gives -1.
int32_t ZT_Palette::closest_match(ZT_RGB32 color, bool exact_only) const {
    if (!body) return -1;
    int32_t best = -1;
    int64_t best_distance = std::numeric_limits<int64_t>::max();
    for (int32_t i = 0; i < body->count; ++i) {
        ZT_RGB32 e = body->entries[i].color;
        int64_t d0 = int(e.b0) - color.b0, d1 = int(e.b1) - color.b1, d2 = int(e.b2) - color.b2;
        int64_t distance = d0 * d0 + d1 * d1 + d2 * d2;
        if (distance < best_distance) {
            best_distance = distance;
            best = i;
        }
    }
    if (exact_only && best_distance != 0) return -1;
    return best;
}

ZT_Palette ZT_Palette::make_cube_palette(ZT_Int_RGB lv, int32_t base) {
    auto* body = new ZT_Palette_Body;
    body->cube = new ZT_Color_Cube(lv, 1.0f, base);
    body->count = 256;
    // A grey ramp fills the table first, so indexes outside the cube still have an opaque colour.
    for (int i = 0; i < 256; ++i) body->entries[i].color = ZT_RGB32{uint8_t(i), uint8_t(i), uint8_t(i), 255};
    // Spreads levels over 0..255: with 6 levels, level 1 gives 51 and level 5 gives 255. A single
    // level gives 0 and avoids dividing by zero.
    auto level_value = [](int level, int levels) { return levels > 1 ? uint8_t(level * 255 / (levels - 1)) : uint8_t(0); };
    for (int r = 0; r < lv.r; ++r)
        for (int g = 0; g < lv.g; ++g)
            for (int b = 0; b < lv.b; ++b) {
                int index = (base + r * body->cube->multiplier[0] + g * body->cube->multiplier[1] + b) & 0xFF;
                body->entries[index].color =
                    ZT_RGB32{level_value(b, lv.b), level_value(g, lv.g), level_value(r, lv.r), 255};
            }
    return ZT_Palette(body);
}
