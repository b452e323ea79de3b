// The mask cache: 1-bit clip masks of complex clip regions, most recently used first.
//
// A clip mask is a format-0 image of the window, one bit per pixel, most significant bit
// leftmost: the bit of column c in row r is bit (0x80 >> (c & 7)) of byte (c >> 3) of row r,
// row r reached through the image's `rows_up` table (buffer coordinates, like the colour and
// depth buffers). A set bit keeps the pixel untouched, a clear bit lets it be drawn. Region
// coordinates are buffer coordinates as they stand.
//
// Drawing actions look the current region up right before they draw through the mask; the
// masked cursors (raster/mask_cursors.h) then read the `mask_image` of the cache's `head`.
// Nothing may look up another region in between.
#pragma once
#include <zorvav/zorvav.h>

#include <cstddef>

// A bit address in a clip mask: the pixel is bit (0x80 >> bit) of *byte, bit 0..7.
struct mask_position {
    uint8_t* byte;
    int32_t bit;
};

// byte := (byte AND NOT m) OR (value AND m), m = 0x80 >> bit.
inline void set_mask_bit(mask_position p, uint8_t value) {
    uint8_t m = uint8_t(0x80u >> p.bit);
    *p.byte = uint8_t((*p.byte & ~m) | (value & m));
}

// The bits a mask build writes: the background of a fresh mask masks every pixel out, the
// inside of the region lets its pixels be drawn.
constexpr uint8_t mask_value_outside = 0xFF;
constexpr uint8_t mask_value_inside = 0x00;

constexpr int32_t mask_cache_capacity = 4;

// One cached mask, owned by the list of the cache that made it (not reference counted).
class mask_entry {
public:
    mask_entry() = default;
    mask_entry(mask_entry const&) = delete;
    mask_entry& operator=(mask_entry const&) = delete;
    // Host object memory; null when exhausted.
    static void* operator new(std::size_t size) noexcept { return ZT_Object::operator new(size); }
    static void operator delete(void* p) noexcept { ZT_Object::operator delete(p); }

    ZT_Handle<ZT_Shared_Image> mask_image;
    // The clip region intersected with the window contour: what the mask was filled from.
    ZT_Handle<ZT_Contour_Set_Data> region;
    // Serial number of the clip region the mask was built from; 0 while the entry holds no
    // finished mask (serial numbers are never 0, so such an entry matches no region).
    int32_t key = 0;
    // One contour: the window rectangle (0, 0) to (width, height).
    ZT_Contour_Set window_contour;
    mask_entry* next = nullptr;  // towards tail
    mask_entry* prev = nullptr;  // towards head
};

// Invariants: head and tail are both null exactly when count is 0; count <= capacity; an entry
// whose key equals a region's serial number holds that region's mask at the size of its image.
class mask_cache : public ZT_Object {
public:
    explicit mask_cache(int32_t capacity = mask_cache_capacity) : capacity(capacity) {}
    mask_cache(mask_cache const&) = delete;
    mask_cache& operator=(mask_cache const&) = delete;
    ~mask_cache() override;  // deletes every entry
    ZT_Object* clone() const override;

    int32_t capacity;
    mask_entry* head = nullptr;  // most recently used
    mask_entry* tail = nullptr;  // least recently used
    int32_t count = 0;
};

// What a lookup left for the caller. Callers draw through the head's mask on mask_ready,
// without the mask on no_mask, and draw nothing on mask_failed (the mask could not be built,
// so no pixel is known to be inside the region).
enum class mask_lookup { no_mask, mask_ready, mask_failed };

// find_or_build_mask_by_handle with a cache and a region.
mask_lookup find_or_build_mask_of_region(mask_cache& cache, ZT_Handle<ZT_Contour_Set_Data> const& region,
                                         int32_t width, int32_t height);
// The lookup of the drawing actions: no_mask when the renderer holds no cache or the region
// handle is empty; otherwise makes the region's mask at width by height the cache's head
// (finding, building or rebuilding it). The common case, the head's region at the head's
// size, changes nothing. Inline, so that an action without a mask makes no call for it.
inline mask_lookup find_or_build_mask_by_handle(ZT_Handle<mask_cache> const& cache,
                                                ZT_Handle<ZT_Contour_Set_Data> const& region, int32_t width,
                                                int32_t height) {
    if (!cache.get() || !region.get()) return mask_lookup::no_mask;
    return find_or_build_mask_of_region(*cache, region, width, height);
}
// The same without the empty-handle test and the head shortcut; region must hold a region.
mask_lookup find_or_build_mask(mask_cache& cache, ZT_Handle<ZT_Contour_Set_Data> const& region, int32_t width,
                               int32_t height);
// True when the entry holds the finished mask of the region with serial `key` at that size.
bool mask_entry_matches(mask_entry const& entry, int32_t key, int32_t width, int32_t height);

// A new entry holding the region's mask at width by height, or null when the entry, its image,
// its window contour or the mask could not be made (nothing is left behind then).
mask_entry* create_mask_entry(ZT_Handle<ZT_Contour_Set_Data> const& region, int32_t width, int32_t height);
// Rebuilds the entry's mask for a region at the entry's present size. On failure the key is 0.
bool rebuild_mask(mask_entry& entry, ZT_Handle<ZT_Contour_Set_Data> const& region);
// Gives the entry a mask image and window contour of width by height unless it has them; a
// new size also drops the processed region and the key. False when they could not be made.
bool resize_mask(mask_entry& entry, int32_t width, int32_t height);
// out := the region intersected with the window contour (out holds one count); returns out.
ZT_Handle<ZT_Contour_Set_Data>& process_clip_region(ZT_Handle<ZT_Contour_Set_Data> const& region,
                                                    ZT_Handle<ZT_Contour_Set_Data>& out,
                                                    ZT_Contour_Set const& window_contour);
// Triangulates the entry's processed region into its mask with the value's bits.
bool fill_mask_region(mask_entry& entry, uint8_t value);
// The triangulation callback of fill_mask_region; user is a mask_fill_target.
struct mask_fill_target {
    uint8_t value;
    mask_entry* entry;
};
void mask_triangle_callback(ZT_Point const& a, ZT_Point const& b, ZT_Point const& c, void* user);
// Rasterizes the points as a strip into the entry's mask with the value's bits, by the
// triangle scan rule (rows top.y to bottom.y - 1, columns floor(xl + 0.5) to
// floor(xr + 0.5) - 1) on corners rounded to integers halves to even; clipped to the mask.
void fill_mask_triangle(mask_entry& entry, uint8_t const& value, int32_t count, ZT_Point const* points);

// List operations; count is left to the caller.
void link_mask_entry_front(mask_cache& cache, mask_entry& entry);
void move_mask_entry_front(mask_cache& cache, mask_entry& entry);

// A new empty cache of capacity 4 (count 0, a fresh serial number), made inside the host
// lock; null when memory is exhausted.
mask_cache* new_mask_cache();
// A new empty cache of the source's capacity: entries belong to the cache that made them.
mask_cache* clone_mask_cache(mask_cache const& cache);
// Deletes every entry and empties the list; the capacity stays.
void clear_mask_cache(mask_cache& cache);
// The cache a renderer holds while "Use Mask" is on but no cache could be made. It has room for
// no mask, so every lookup of a complex clip region fails as a failed build does and such
// primitives draw nothing, while renditions without a region draw as usual. One instance
// serves every renderer and lookups never change it; it holds a count of its own, so releasing
// it never frees it.
mask_cache* mask_cache_without_room();
