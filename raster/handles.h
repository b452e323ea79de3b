// Reference handles, serial numbers and scratch arrays. Every count change and every heap call
// of a scratch array is made under the host lock; serial numbers advance under the
// object-counter lock, always taken after (never while waiting for) the host lock.
#pragma once
#include <zorvav/zorvav.h>

#include <cstdlib>
#include <mutex>

#include "raster/debug_counters.h"

inline void add_ref_handle(ZT_Object* object) {
    std::lock_guard<std::recursive_mutex> lock(ZORVA.host_lock);
    ++object->reference_count;
}

// Drops one count; at exactly 0 the object is deleted while the host lock is held (the lock is
// recursive, so its destructor may take it again). A count below 0 deletes nothing.
inline void release_handle(ZT_Object* object) {
    std::lock_guard<std::recursive_mutex> lock(ZORVA.host_lock);
    if (--object->reference_count == 0) {
        std::lock_guard<std::recursive_mutex> again(ZORVA.host_lock);
        delete object;
    }
}

template <class T>
void release_reference(ZT_Handle<T>& handle) {
    if (T* object = handle.raw()) {
        release_handle(object);
        handle.raw() = nullptr;
    }
}

// Counts the new object before releasing the old one, so assigning the held object keeps it.
template <class T>
ZT_Handle<T>& assign_handle_pointer(ZT_Handle<T>& handle, T* object) {
    if (object) add_ref_handle(object);
    release_reference(handle);
    handle.raw() = object;
    return handle;
}

template <class T>
ZT_Handle<T>& assign_handle(ZT_Handle<T>& handle, ZT_Handle<T> const& other) {
    return assign_handle_pointer(handle, other.get());
}

template <class T>
bool handle_is_null(ZT_Handle<T> const& handle) {
    return handle.get() == nullptr;
}

inline int32_t next_object_id(Zorva_Global& global) {
    std::lock_guard<std::mutex> lock(global.counter_lock);
    return ++global.object_counter;
}

// Copy on write before a body is changed in place: a body held by others is replaced by a
// clone held once by this handle; a body held only here (or with keep set) takes a new serial
// number, so no earlier state of it had the number it now carries. Returns the body held
// afterwards, or null when the clone could not be made (the handle then keeps the old body).
template <class T>
T* unshare_shared_body(ZT_Handle<T>& handle, bool keep) {
    T* body = handle.get();
    if (!keep && body->reference_count > 1) {
        T* copy = static_cast<T*>(body->clone());
        if (!copy) return nullptr;
        release_reference(handle);
        handle.raw() = copy;
        add_ref_handle(copy);
        return copy;
    }
    body->serial_number = next_object_id(ZORVA);
    return body;
}

// A per-call array of count elements: in the caller's frame up to StackCapacity, else on the
// heap (taken and freed under the host lock). Extra elements beyond count hold end marks.
// ok() is false when the heap block could not be had: the primitive is then not drawn.
template <class T, int StackCapacity = 64, int Extra = 0>
class scratch_array {
public:
    explicit scratch_array(int32_t count) {
        if (count <= StackCapacity) {
            data_ = stack_;
            return;
        }
        KVRV_DEBUG_COUNT("heap_scratch");
        std::lock_guard<std::recursive_mutex> lock(ZORVA.host_lock);
        data_ = static_cast<T*>(std::malloc(sizeof(T) * (size_t(count) + Extra)));
    }
    ~scratch_array() {
        if (data_ && data_ != stack_) {
            std::lock_guard<std::recursive_mutex> lock(ZORVA.host_lock);
            std::free(data_);
        }
    }
    scratch_array(scratch_array const&) = delete;
    scratch_array& operator=(scratch_array const&) = delete;

    bool ok() const { return data_ != nullptr; }
    T* data() { return data_; }
    T& operator[](int32_t i) { return data_[i]; }

private:
    T stack_[StackCapacity + Extra];
    T* data_ = nullptr;
};

// Converted points of 2D and DC entries and polygon actions.
using point_scratch = scratch_array<ZT_DCI_Point, 64>;
// Clip codes of a polytriangle strip.
using strip_code_scratch = scratch_array<int16_t, 64>;
// Clip codes of a polyline: 64 codes and room for the end marks 0x1000 and 0 behind the last.
using polyline_code_scratch = scratch_array<int16_t, 64, 2>;
constexpr int16_t polyline_code_end_mark = 0x1000;
