// Reference-counted host objects, the host globals and their locks.
#pragma once
#include <zorvav/types.h>

#include <cstddef>
#include <mutex>
#include <utility>

// Base of every shared host object. A new object has count 0; its first holder raises it to 1.
// Every object takes a fresh serial number when made; bodies about to change take another.
class ZORVAV_API ZT_Object {
public:
    ZT_Object();
    ZT_Object(ZT_Object const&);  // a copy is a new object: count 0, its own serial number
    ZT_Object& operator=(ZT_Object const&) { return *this; }
    virtual ~ZT_Object();
    // Copy-on-write bodies return a new object of the same class (count 0); others null.
    virtual ZT_Object* clone() const;

    // Host object memory. Returns null when memory is exhausted (never throws).
    static void* operator new(std::size_t size) noexcept;
    static void operator delete(void* p) noexcept;

    int32_t host_word = 0;        // owned by the host, never touched by renderers
    int32_t reference_count = 0;  // changed only under the host lock
    int32_t serial_number;        // stamped from the object counter
};

// The host global: the host lock (recursive), the object-counter lock with its counter, and the
// built-in 8 by 8 face-pattern bitmaps (one byte per row, bit 0 the leftmost pixel) for
// pattern numbers 0 to 73. Pattern 0 is all set and pattern 64 all clear, so a pattern walk
// agrees with the solid (64) and draw-nothing (0, not opaque) shortcuts.
class ZORVAV_API Zorva_Global {
public:
    Zorva_Global();
    std::recursive_mutex host_lock;
    std::mutex counter_lock;
    int32_t object_counter = 0;
    uint8_t face_patterns[74][8];
};
extern ZORVAV_API Zorva_Global ZORVA;

// Shared tables. `dither` is the 8 by 8 ordered-dither table of 16-bit thresholds, row-major:
// the recursive (Bayer) matrix M8 with entries 0..63, scaled as dither[r][c] = M8[r][c] * 1024
// + 512, so every threshold lies strictly inside 0..0xFFFF (the largest is 65024).
// A renderer that is a fraction f (0..0xFFFF) of the way from one cube level to the next takes
// the upper level at pixel (r, c) exactly when dither[r][c] >= 0xFFFF - f; f = 0 never does.
class ZORVAV_API Shared_Global {
public:
    Shared_Global();
    uint16_t dither[8][8];
};
extern ZORVAV_API Shared_Global SHARED;

// Host-side reference handle: one pointer word holding one count of its object.
// Counts change under the host lock; at zero the object is deleted through its destructor.
ZORVAV_API void zorvav_add_ref(ZT_Object* object);
ZORVAV_API void zorvav_release(ZT_Object* object);
ZORVAV_API int32_t zorvav_next_serial();
// While on, every host object allocation (ZT_Object::operator new) fails and returns null, as
// when memory is exhausted: lets a host see how renderers cope with it.
ZORVAV_API void zorvav_fail_object_allocations(bool fail);

template <class T>
class ZT_Handle {
public:
    ZT_Handle() = default;
    explicit ZT_Handle(T* object) : object_(object) {
        if (object_) zorvav_add_ref(object_);
    }
    ZT_Handle(ZT_Handle const& other) : ZT_Handle(other.object_) {}
    ZT_Handle(ZT_Handle&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    ZT_Handle& operator=(ZT_Handle const& other) {
        reset(other.object_);
        return *this;
    }
    ZT_Handle& operator=(ZT_Handle&& other) noexcept {
        if (this != &other) {
            T* old = std::exchange(object_, std::exchange(other.object_, nullptr));
            if (old) zorvav_release(old);
        }
        return *this;
    }
    ~ZT_Handle() {
        if (object_) zorvav_release(object_);
    }
    // Counts the new object first, so resetting to the held object keeps it alive.
    void reset(T* object = nullptr) {
        if (object) zorvav_add_ref(object);
        T* old = std::exchange(object_, object);
        if (old) zorvav_release(old);
    }
    T* get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }

    // The one pointer word, for renderers that manage the count themselves.
    T*& raw() { return object_; }

private:
    T* object_ = nullptr;
};
static_assert(sizeof(ZT_Handle<ZT_Object>) == sizeof(void*));
