#include <zorvav/zorvav.h>

namespace {

// Copy on write before a body changes: a body held by others is replaced in this handle by a
// clone; a body held only here (or with keep set) takes a new serial number. Null when the
// handle is empty or the clone could not be made.
template <class T>
T* make_body_private(ZT_Handle<T>& handle, bool keep) {
    T* body = handle.get();
    if (!body) return nullptr;
    if (!keep && body->reference_count > 1) {
        T* copy = static_cast<T*>(body->clone());
        if (copy) handle.reset(copy);
        return copy;
    }
    body->serial_number = zorvav_next_serial();
    return body;
}

bool set_color_in_place = false;

}  // namespace

void zorvav_set_color_in_place(bool in_place) { set_color_in_place = in_place; }

void ZT_Rendition::set_color(ZT_RGB32 color, bool keep) {
    keep = keep || set_color_in_place;
    ZT_Net_Rendition* net = make_body_private(body, keep);
    if (!net) return;
    ZT_Color_Record* record = make_body_private(net->color, keep);
    if (!record) return;
    record->color = color;
}
