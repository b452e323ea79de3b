// Images (colour and depth buffers, clip masks, textures), colour cubes and palettes.
#pragma once
#include <zorvav/object.h>

// Image formats.
enum : int32_t {
    ZT_FORMAT_MASK_1 = 0,     // one bit per pixel, most significant bit leftmost
    ZT_FORMAT_INDEX_8 = 1,    // one byte per pixel: mapped colour index
    ZT_FORMAT_RGB32 = 2,      // one ZT_RGB32 per pixel: direct colour, textures
    ZT_FORMAT_DEPTH_16 = 3,   // 16 bits per pixel, 0xFFFF farthest
    ZT_FORMAT_OWN = 7,        // in a read request: the buffer's own format
};

// An image record. All rows lie in one block, `bytes_per_row` apart in `rows` order; `rows_up`
// is the same table reversed (entry i addresses row height - 1 - i). Rows are 16-byte aligned
// when the image computes its own row size (bytes per row 0), so a pixel's byte address has
// the same low three bits as its column in 8-bit images.
class ZORVAV_API ZT_Shared_Image : public ZT_Object {
public:
    // data null: the image allocates and zeroes its own block. data non-null: the rows address
    // the caller's block of height * bytes_per_row bytes, which must outlive the image
    // (`copy_data` true copies it into an own block instead).
    ZT_Shared_Image(int32_t width, int32_t height, int32_t format, int32_t bytes_per_row = 0,
                    void* data = nullptr, bool copy_data = false);
    ~ZT_Shared_Image() override;
    ZT_Object* clone() const override;

    static int32_t bits_per_pixel(int32_t format);
    // True when the image has its rows (a zero-sized image or a failed allocation has none).
    bool valid() const { return rows != nullptr; }

    uint8_t** rows = nullptr;
    uint8_t** rows_up = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    int32_t bytes_per_row = 0;
    int32_t format = 0;

private:
    uint8_t* own_block_ = nullptr;
    uint8_t** tables_ = nullptr;
};

// A colour cube of the mapped colour system. An index is
//   base + level(byte 2) * multiplier[0] + level(byte 1) * multiplier[1] + level(byte 0) * multiplier[2]
// with levels 0..highest_level[k]. From levels (r, g, b) per channel, r for byte 2:
//   multiplier = {g_levels * b_levels, b_levels, 1}, highest_level = {r - 1, g - 1, b - 1}.
// Gamma is recorded (in the words renderers do not read) for the host's palette builder.
struct ZORVAV_API ZT_Color_Cube {
    ZT_Color_Cube(ZT_Int_RGB levels, float gamma, int32_t base);

    int32_t base_index;
    int32_t levels[3];    // level counts r, g, b
    float gamma;
    int32_t reserved;
    int32_t multiplier[3];     // of colour byte 2, byte 1, byte 0
    int32_t highest_level[3];  // of colour byte 2, byte 1, byte 0
};

// Palette body: one 8-byte entry per index (a ZT_RGB32 and a word of the host's), and the
// palette's colour cube, null when it has none.
class ZORVAV_API ZT_Palette_Body : public ZT_Object {
public:
    struct Entry {
        ZT_RGB32 color;
        int32_t host_word;
    };
    ZT_Palette_Body();
    ~ZT_Palette_Body() override;
    ZT_Object* clone() const override;

    int32_t count = 0;
    Entry entries[256];
    ZT_Color_Cube* cube = nullptr;  // owned
};

class ZORVAV_API ZT_Palette {
public:
    ZT_Palette() = default;
    explicit ZT_Palette(ZT_Palette_Body* body) : body(body) {}
    // The index whose colour is nearest to `color` (squared distance over bytes 0..2; the
    // lowest index on ties). -1 for an empty palette. `exact_only` true: -1 unless equal.
    int32_t closest_match(ZT_RGB32 color, bool exact_only) const;

    // A palette whose first entries hold the colour cube (levels r, g, b at base), so that
    // every cube index names its own colour; the rest are grey.
    static ZT_Palette make_cube_palette(ZT_Int_RGB levels, int32_t base);

    ZT_Handle<ZT_Palette_Body> body;
};
