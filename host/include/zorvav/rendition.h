// The net rendition record behind every ZT_Rendition, with its clip, colour, line, face and
// drawing-mode records.
#pragma once
#include <zorvav/contour.h>
#include <zorvav/material.h>

class ZORVAV_API ZT_Clip_Record : public ZT_Object {
public:
    ZT_Object* clone() const override;
    ZT_Int_Rectangle clip_rectangle{0, 0, 0, 0};
    ZT_Handle<ZT_Contour_Set_Data> clip_region;  // empty: the clip is the rectangle alone
    uint8_t hidden_surface = 0;                  // non-zero: depth test on
};

class ZORVAV_API ZT_Color_Record : public ZT_Object {
public:
    ZT_Object* clone() const override;
    ZT_RGB32 color{0, 0, 0, 255};
    int32_t color_index = 0;
    ZT_RGB32 contrast_color{0, 0, 0, 255};
    int32_t contrast_index = 0;
    ZT_RGB32 background_color{0, 0, 0, 255};
    int32_t background_index = 0;
    ZT_Handle<ZT_Basic_Material> material;
    ZT_Handle<ZT_Object> lighting;               // empty: not lit
    ZT_Handle<ZT_Basic_Material> back_material;  // the second material reference
};

class ZORVAV_API ZT_Line_Record : public ZT_Object {
public:
    ZT_Object* clone() const override;
    int32_t line_pattern = 0;  // 0 solid
    int32_t reserved = 0;
    int32_t line_weight = 1;
};

// The rendition's user pattern (face pattern 74): rows of bits one after the other.
class ZORVAV_API ZT_User_Pattern : public ZT_Object {
public:
    ZT_Object* clone() const override;
    uint8_t const* bits = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    int32_t bytes_per_row = 0;
    std::vector<uint8_t> storage;  // the host's copy of the bits, when it owns them
};

class ZORVAV_API ZT_Face_Record : public ZT_Object {
public:
    ZT_Object* clone() const override;
    int32_t pattern = 64;  // 64 solid, 74 user bitmap, below 74 built-in, above 74 host only
    ZT_Handle<ZT_User_Pattern> user_pattern;
    int32_t depth_offset = 0;
};

enum : int32_t {
    ZT_PATTERN_OPAQUE = 1,  // pattern_flags bit 0
    ZT_PATTERN_INVERT = 2,  // pattern_flags bit 1
    ZT_TEXTURE_PERSPECTIVE = 1,  // texture_flags bit 0
    ZT_DRAWING_MODE_MERGE = 20,
    ZT_LIGHTING_MODE_HOST = 3,  // lighting_mode: lit textured strips that only the host draws
};

class ZORVAV_API ZT_Drawing_Mode_Record : public ZT_Object {
public:
    ZT_Object* clone() const override;
    int32_t pattern_origin_x = 0;
    int32_t pattern_origin_y = 0;
    int32_t drawing_mode = 0;
    int32_t pattern_flags = 0;
    int32_t texture_flags = 0;
    int32_t lighting_mode = 0;
};

class ZORVAV_API ZT_Net_Rendition : public ZT_Object {
public:
    ZT_Net_Rendition();  // every record present, with the defaults above
    ZT_Object* clone() const override;
    ZT_Handle<ZT_Clip_Record> clip;
    ZT_Handle<ZT_Color_Record> color;
    ZT_Handle<ZT_Line_Record> line;
    ZT_Handle<ZT_Face_Record> face;
    void* unused[2] = {nullptr, nullptr};
    ZT_Handle<ZT_Drawing_Mode_Record> drawing_mode;
};

class ZORVAV_API ZT_Rendition {
public:
    ZT_Rendition() = default;
    explicit ZT_Rendition(ZT_Net_Rendition* body) : body(body) {}
    ZT_Net_Rendition* operator->() const { return body.get(); }
    // Sets the face colour. The net record and then its colour record are made private first
    // (cloned when another handle shares them and keep is false), so other holders keep theirs.
    void set_color(ZT_RGB32 color, bool keep);
    ZT_Handle<ZT_Net_Rendition> body;
};

// While on, ZT_Rendition::set_color writes the records it reaches in place, shared or not, as a
// host without copy on write would: lets a host see whether a renderer relies on the copy.
ZORVAV_API void zorvav_set_color_in_place(bool in_place);
