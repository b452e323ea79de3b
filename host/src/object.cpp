/*
 * Defines the process-wide globals and the base behaviour of counted objects. Constructing an
 * object draws a serial number under the counter lock, while reference counts change under the
 * separate host lock, and the release that reaches zero deletes the object. The globals fill their
 * stipple and dither tables once, in their constructors.
 */
#include <zorvav/zorvav.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>

// Built-in face patterns: 0 all set, 64 all clear, the rest a family of 8 by 8 stipples made
// from their number, so that every pattern is distinct and deterministic.
static void make_face_patterns(uint8_t patterns[74][8]) {
    for (int n = 0; n < 74; ++n) {
        for (int row = 0; row < 8; ++row) {
            uint8_t bits;
            if (n == 0) {
                bits = 0xFF;
            } else if (n == 64) {
                bits = 0x00;
            } else if (n < 8) {
                bits = uint8_t(0x01 << ((row + n) & 7));           // diagonals
            } else if (n < 16) {
                bits = (row % (n - 6) == 0) ? 0xFF : 0x00;          // horizontal lines
            } else if (n < 24) {
                bits = uint8_t(0x11 << ((n + row) & 3));            // dotted diagonals
            } else if (n < 32) {
                bits = (row & 1) ? 0x55 : 0xAA;                     // checkerboards, shifted
                bits = uint8_t(bits ^ ((n & 1) ? 0xFF : 0x00));
            } else {
                // Unsigned multiplication wraps in a defined way, so these patterns come out the
                // same on every run.
                uint32_t h = uint32_t(n) * 2654435761u + uint32_t(row) * 40503u;
                bits = uint8_t(h >> 13);
            }
            patterns[n][row] = bits;
        }
    }
}

Zorva_Global::Zorva_Global() { make_face_patterns(face_patterns); }

// M8 by the recursive construction M(2n) = [4M, 4M+2; 4M+3, 4M+1].
static void make_dither(uint16_t table[8][8]) {
    int m[8][8] = {{0}};
    for (int size = 1; size < 8; size *= 2) {
        for (int r = 0; r < size; ++r) {
            for (int c = 0; c < size; ++c) {
                // The old value is read before its cell is overwritten. In the second pass the 3
                // at row 1, column 0 becomes 12, with 14 two columns right, 15 two rows down and
                // 13 diagonally.
                int v = m[r][c] * 4;
                m[r][c] = v;
                m[r][c + size] = v + 2;
                m[r + size][c] = v + 3;
                m[r + size][c + size] = v + 1;
            }
        }
    }
    // Values 0..63 become thresholds 512..65024, the middles of 64 equal steps over the 16-bit
    // range.
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) table[r][c] = uint16_t(m[r][c] * 1024 + 512);
}

Shared_Global::Shared_Global() { make_dither(dither); }

Zorva_Global ZORVA;
Shared_Global SHARED;

int32_t zorvav_next_serial() {
    std::lock_guard<std::mutex> lock(ZORVA.counter_lock);
    return ++ZORVA.object_counter;
}

ZT_Object::ZT_Object() : serial_number(zorvav_next_serial()) {}
// A copy is a new object: it takes a fresh serial number and does not copy the source's reference
// count.
ZT_Object::ZT_Object(ZT_Object const&) : serial_number(zorvav_next_serial()) {}
ZT_Object::~ZT_Object() = default;
// Null means the type cannot be copied; copyable types override this.
ZT_Object* ZT_Object::clone() const { return nullptr; }

static std::atomic<bool> object_allocations_fail{false};

void zorvav_fail_object_allocations(bool fail) { object_allocations_fail = fail; }

// Being noexcept, a null result makes the new expression yield null and skip the constructor
// instead of throwing, which is why callers test the result of new.
void* ZT_Object::operator new(std::size_t size) noexcept {
    if (object_allocations_fail) return nullptr;
    return std::malloc(size);
}
void ZT_Object::operator delete(void* p) noexcept { std::free(p); }

void zorvav_add_ref(ZT_Object* object) {
    std::lock_guard<std::recursive_mutex> lock(ZORVA.host_lock);
    ++object->reference_count;
}

// The count and the delete share one lock. It is recursive, so a destructor run here can release
// further objects on the same thread.
void zorvav_release(ZT_Object* object) {
    std::lock_guard<std::recursive_mutex> lock(ZORVA.host_lock);
    if (--object->reference_count == 0) delete object;
}

ZT_Vector& ZT_Vector::normalize() {
    // Double precision keeps the squares of large floats from overflowing. A NaN length fails the
    // test below and leaves the vector as it was.
    double length = std::sqrt(double(x) * x + double(y) * y + double(z) * z);
    if (length > 0) {
        x = float(x / length);
        y = float(y / length);
        z = float(z / length);
    }
    return *this;
}
