/*
 * Stores named options with typed values and looks them up by name. Names and values live in
 * shared bodies, so assigning an option passes on the body rather than the bytes. A value made
 * from an object holds a reference to it for as long as the body lives.
 */
#include <zorvav/zorvav.h>

#include <cstring>

ZT_String::ZT_String(char const* text) : body(new ZT_String_Body(text ? text : "")) {}

std::string const& ZT_String::text() const {
    // The static empty string keeps the returned reference valid when there is no body.
    static std::string const empty;
    return body ? body->text : empty;
}

ZT_Option_Value_Body::ZT_Option_Value_Body(ZT_Option_Enum::Kind k, void const* elements, int32_t n, bool holds)
    : kind(k), count(n), holds_object(holds) {
    // Elements are packed without gaps: three ints take 12 bytes, three pointers on a 64-bit
    // platform 24.
    size_t element = k == ZT_Option_Enum::Kind_Bool ? 1 : k == ZT_Option_Enum::Kind_Int ? 4 : sizeof(void*);
    bytes.resize(element * size_t(n));
    if (n > 0) std::memcpy(bytes.data(), elements, bytes.size());
    // Takes one reference per non-null element, which the destructor gives back.
    if (holds_object)
        for (int32_t i = 0; i < n; ++i) {
            ZT_Object* object = static_cast<ZT_Object* const*>(elements)[i];
            if (object) zorvav_add_ref(object);
        }
}

ZT_Option_Value_Body::~ZT_Option_Value_Body() {
    if (!holds_object) return;
    for (int32_t i = 0; i < count; ++i) {
        ZT_Object* object;
        // The pointers are stored as raw bytes, so each is copied out before use.
        std::memcpy(&object, bytes.data() + i * sizeof(void*), sizeof object);
        if (object) zorvav_release(object);
    }
}

ZT_Option_Value::ZT_Option_Value(int32_t v) : body(new ZT_Option_Value_Body(ZT_Option_Enum::Kind_Int, &v, 1, false)) {}
ZT_Option_Value::ZT_Option_Value(bool v) : body(new ZT_Option_Value_Body(ZT_Option_Enum::Kind_Bool, &v, 1, false)) {}
// A plain pointer is stored without a reference, so its target must be kept alive elsewhere; the
// object overload below does count it.
ZT_Option_Value::ZT_Option_Value(void* v) : body(new ZT_Option_Value_Body(ZT_Option_Enum::Kind_Pointer, &v, 1, false)) {}
ZT_Option_Value::ZT_Option_Value(ZT_Object* v)
    : body(new ZT_Option_Value_Body(ZT_Option_Enum::Kind_Pointer, &v, 1, true)) {}

ZT_Option::ZT_Option(ZT_String const& n, ZT_Option_Enum::Scope s, int32_t v)
    : name(n.body), value(ZT_Option_Value(v).body), scope(s) {}
ZT_Option::ZT_Option(ZT_String const& n, ZT_Option_Enum::Scope s, bool v)
    : name(n.body), value(ZT_Option_Value(v).body), scope(s) {}
ZT_Option::ZT_Option(ZT_String const& n, ZT_Option_Enum::Scope s, void* v)
    : name(n.body), value(ZT_Option_Value(v).body), scope(s) {}

void ZT_Option::set(ZT_Option_Value const& v) { value = v.body; }

// Linear search by text, not by body identity. An option without a name is never found.
ZT_Option* ZT_Option_Table::find(ZT_String const& name) const {
    for (auto const& option : options)
        if (option->name && option->name->text == name.text()) return option.get();
    return nullptr;
}

ZT_Option* ZT_Option_Table::add(ZT_Option const& option) {
    ZT_String name;
    name.body = option.name;
    if (ZT_Option* existing = find(name)) {
        // Updating in place keeps pointers from earlier lookups valid and shows them the new
        // value.
        existing->value = option.value;
        existing->scope = option.scope;
        return existing;
    }
    // Each option has its own allocation, so its address survives growth of the vector.
    options.push_back(std::make_unique<ZT_Option>(option));
    return options.back().get();
}
