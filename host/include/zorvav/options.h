// Named options in option tables, and the renderer options record.
#pragma once
#include <zorvav/image.h>

#include <memory>
#include <string>
#include <vector>

// A reference-counted string.
class ZORVAV_API ZT_String_Body : public ZT_Object {
public:
    explicit ZT_String_Body(std::string text) : text(std::move(text)) {}
    std::string text;
};

class ZORVAV_API ZT_String {
public:
    ZT_String() = default;
    ZT_String(char const* text);
    std::string const& text() const;
    friend bool operator==(ZT_String const& a, ZT_String const& b) { return a.text() == b.text(); }
    ZT_Handle<ZT_String_Body> body;
};

struct ZT_Option_Enum {
    // Scope 0: the option belongs to one renderer; 1: it is shared by every renderer that
    // derives from the same parent (the host copies it into their current tables).
    enum Scope : int32_t { Scope_Renderer = 0, Scope_Shared = 1 };
    enum Kind : int32_t { Kind_Int = 0, Kind_Bool = 1, Kind_Pointer = 2 };
};

// The data of an option value: elements of one kind, stored contiguously (bool one byte,
// int four bytes, pointer one pointer word). A pointer value that names a host object holds a
// count of it for as long as the value lives.
class ZORVAV_API ZT_Option_Value_Body : public ZT_Object {
public:
    ZT_Option_Value_Body(ZT_Option_Enum::Kind kind, void const* elements, int32_t count, bool holds_object);
    ~ZT_Option_Value_Body() override;

    ZT_Option_Enum::Kind kind;
    int32_t count;
    bool holds_object;
    std::vector<unsigned char> bytes;
    void const* data() const { return bytes.data(); }
};

class ZORVAV_API ZT_Option_Value {
public:
    ZT_Option_Value() = default;
    explicit ZT_Option_Value(int32_t value);
    explicit ZT_Option_Value(bool value);
    explicit ZT_Option_Value(void* value);            // a plain pointer
    explicit ZT_Option_Value(ZT_Object* value);       // a host object: the value holds a count
    ZT_Handle<ZT_Option_Value_Body> body;
};

// An option: a name and its current value. Two handles; a temporary option releases both.
class ZORVAV_API ZT_Option {
public:
    ZT_Option() = default;
    ZT_Option(ZT_String const& name, ZT_Option_Enum::Scope scope, int32_t value);
    ZT_Option(ZT_String const& name, ZT_Option_Enum::Scope scope, bool value);
    ZT_Option(ZT_String const& name, ZT_Option_Enum::Scope scope, void* value);
    // Replaces the current value.
    void set(ZT_Option_Value const& value);

    ZT_Handle<ZT_String_Body> name;
    ZT_Handle<ZT_Option_Value_Body> value;
    ZT_Option_Enum::Scope scope = ZT_Option_Enum::Scope_Renderer;
};

// Options by name. Options added keep their address for the table's lifetime.
class ZORVAV_API ZT_Option_Table : public ZT_Object {
public:
    // Adds a copy of the option, or replaces the value of the option of that name; returns the
    // option held by the table.
    ZT_Option* add(ZT_Option const& option);
    // The option of that name, or null.
    ZT_Option* find(ZT_String const& name) const;
    std::vector<std::unique_ptr<ZT_Option>> options;
};

// What a renderer is asked to do. Renderers read the current ones through the accessors.
class ZORVAV_API ZT_Renderer_Options {
public:
    int32_t buffer_depth() const { return buffer_depth_; }
    int32_t color_system() const { return color_system_; }  // 1 direct, otherwise mapped
    bool alpha_blending() const { return alpha_blending_; }
    bool local_coordinates() const { return local_coordinates_; }
    ZT_Int_XY window_origin() const { return window_origin_; }
    ZT_Int_XY window_size() const { return window_size_; }
    ZT_Palette const& palette() const { return palette_; }
    bool backing_store() const { return backing_store_; }
    bool supports_complex_clip() const { return supports_complex_clip_; }

    void set_buffer_depth(int32_t v) { buffer_depth_ = v; }
    void set_color_system(int32_t v) { color_system_ = v; }
    void set_alpha_blending(bool v) { alpha_blending_ = v; }
    void set_local_coordinates(bool v) { local_coordinates_ = v; }
    void set_window_origin(ZT_Int_XY v) { window_origin_ = v; }
    void set_window_size(ZT_Int_XY v) { window_size_ = v; }
    void set_palette(ZT_Palette const& v) { palette_ = v; }
    void set_backing_store(bool v) { backing_store_ = v; }
    void set_supports_complex_clip(bool v) { supports_complex_clip_ = v; }

private:
    int32_t buffer_depth_ = 0;
    int32_t color_system_ = 1;
    bool alpha_blending_ = false;
    bool local_coordinates_ = false;
    ZT_Int_XY window_origin_{0, 0};
    ZT_Int_XY window_size_{0, 0};
    ZT_Palette palette_;
    bool backing_store_ = false;
    bool supports_complex_clip_ = false;
};
