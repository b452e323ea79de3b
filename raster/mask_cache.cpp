#include "raster/mask_cache.h"

#include <cmath>
#include <cstring>
#include <mutex>
#include <new>

#include "raster/debug_counters.h"
#include "raster/handles.h"
#include "raster/mask_cursors.h"
#include "raster/steppers.h"

namespace {

// A mask triangle's corner coordinate: the nearest integer, halves to even (the processor's
// default rounding), unlike the halves-up rounding of points. NaN gives 0; values beyond the
// int32_t range saturate.
int32_t round_mask_coordinate(float v) {
    if (v != v) return 0;
    if (v >= 2147483648.0f) return INT32_MAX;
    if (v < -2147483648.0f) return INT32_MIN;
    return int32_t(int64_t(std::nearbyint(v)));
}

struct mask_corner {
    int32_t x, y;
};

// Writes columns [left, left + n) of a mask row with the value's bits: a leading part byte
// under 0xFF >> bit, whole bytes, then a trailing part under 0xFF << (8 - r); spans that stay
// inside one byte bit by bit.
void write_mask_span(mask_position p, int32_t n, uint8_t value) {
    if (n <= 0) return;
    if (n < 8 - p.bit) {
        for (; n > 0; --n) set_mask_bit(mask_iterator_post_increment(p), value);
        return;
    }
    uint8_t first = uint8_t(0xFFu >> p.bit);
    *p.byte = uint8_t((*p.byte & ~first) | (value & first));
    n -= 8 - p.bit;
    uint8_t* byte = p.byte + 1;
    std::memset(byte, value, size_t(n >> 3));
    byte += n >> 3;
    if (int32_t rest = n & 7) {
        uint8_t last = uint8_t(0xFFu << (8 - rest));
        *byte = uint8_t((*byte & ~last) | (value & last));
    }
}

// Fills rows [from, to) between two edges, clipped to the mask. Each edge's stepper holds its
// 16.16 x at row `row0` of that edge; rows further down add the step once per row (with wrap,
// so advancing by k rows at once gives the same value). The span of a row runs from the left
// edge's integer part up to but excluding the right edge's.
void fill_mask_rows(ZT_Shared_Image& mask, stepper left, int32_t left_row0, stepper right, int32_t right_row0,
                    int64_t from, int64_t to, uint8_t value) {
    if (from < 0) from = 0;
    if (to > mask.height) to = mask.height;
    if (from >= to) return;
    advance_stepper_rows(left, int32_t(from - left_row0));
    advance_stepper_rows(right, int32_t(from - right_row0));
    for (int64_t row = from; row < to; ++row) {
        int32_t l = wrap::shr(left.value, 16);
        int32_t r = wrap::shr(right.value, 16);
        if (l < 0) l = 0;
        if (r > mask.width) r = mask.width;
        if (r > l) write_mask_span(mask_position{mask.rows_up[row] + (l >> 3), l & 7}, r - l, value);
        step_stepper(left);
        step_stepper(right);
    }
}

void fill_mask_corners(ZT_Shared_Image& mask, mask_corner const (&corners)[3], uint8_t value) {
    // Stable sort by y: of two corners on one row the earlier keeps the earlier place.
    int order[3] = {0, 1, 2};
    auto sort_pair = [&](int a, int b) {
        if (corners[order[a]].y > corners[order[b]].y) std::swap(order[a], order[b]);
    };
    sort_pair(0, 1);
    sort_pair(1, 2);
    sort_pair(0, 1);
    mask_corner top = corners[order[0]], middle = corners[order[1]], bottom = corners[order[2]];

    int64_t rows = int64_t(bottom.y) - top.y;
    if (rows <= 0) return;
    int64_t upper_rows = int64_t(middle.y) - top.y;
    int64_t lower_rows = int64_t(bottom.y) - middle.y;

    stepper long_edge;
    init_edge_step(long_edge, top.x, bottom.x, int32_t(rows));
    if (upper_rows > 0) {
        // Both edges leave the top corner: the one with the smaller step is the left one
        // (equal steps: the short edge). The top row's span is empty and is not visited.
        stepper short_edge;
        init_edge_step(short_edge, top.x, middle.x, int32_t(upper_rows));
        bool short_left = short_edge.step <= long_edge.step;
        fill_mask_rows(mask, short_left ? short_edge : long_edge, top.y, short_left ? long_edge : short_edge, top.y,
                       int64_t(top.y) + 1, middle.y, value);
    }
    if (lower_rows > 0) {
        // The long edge continues at the middle row; the edge with the smaller x there is the
        // left one (equal: the long edge).
        stepper long_at_middle = long_edge;
        advance_stepper_rows(long_at_middle, int32_t(upper_rows));
        stepper short_edge;
        init_edge_step(short_edge, middle.x, bottom.x, int32_t(lower_rows));
        bool long_left = long_at_middle.value <= short_edge.value;
        fill_mask_rows(mask, long_left ? long_at_middle : short_edge, middle.y, long_left ? short_edge : long_at_middle,
                       middle.y, middle.y, bottom.y, value);
    }
}

// Deletes every entry of the list, inside the host lock, and empties it.
void delete_mask_entries(mask_cache& cache) {
    {
        std::lock_guard<std::recursive_mutex> lock(ZORVA.host_lock);
        while (mask_entry* entry = cache.head) {
            cache.head = entry->next;
            delete entry;
        }
    }
    cache.tail = nullptr;
    cache.head = nullptr;
    cache.count = 0;
}

// A new empty cache made inside the host lock (its serial number is taken there too).
mask_cache* make_mask_cache(int32_t capacity) {
    std::lock_guard<std::recursive_mutex> lock(ZORVA.host_lock);
    return new mask_cache(capacity);
}

}  // namespace

mask_cache::~mask_cache() { delete_mask_entries(*this); }

ZT_Object* mask_cache::clone() const { return clone_mask_cache(*this); }

mask_cache* new_mask_cache() { return make_mask_cache(mask_cache_capacity); }

mask_cache* clone_mask_cache(mask_cache const& cache) { return make_mask_cache(cache.capacity); }

void clear_mask_cache(mask_cache& cache) { delete_mask_entries(cache); }

// Made in static storage on first use, needing no allocation; never destroyed.
mask_cache* mask_cache_without_room() {
    static mask_cache* const cache = [] {
        alignas(mask_cache) static unsigned char storage[sizeof(mask_cache)];
        auto* made = ::new (storage) mask_cache(0);
        add_ref_handle(made);
        return made;
    }();
    return cache;
}

void link_mask_entry_front(mask_cache& cache, mask_entry& entry) {
    entry.prev = nullptr;
    entry.next = cache.head;
    if (cache.head)
        cache.head->prev = &entry;
    else
        cache.tail = &entry;
    cache.head = &entry;
}

void move_mask_entry_front(mask_cache& cache, mask_entry& entry) {
    if (cache.head == &entry) return;
    if (cache.tail == &entry) {
        cache.tail = entry.prev;
        cache.tail->next = nullptr;
    } else {
        entry.prev->next = entry.next;
        entry.next->prev = entry.prev;
    }
    link_mask_entry_front(cache, entry);
}

bool mask_entry_matches(mask_entry const& entry, int32_t key, int32_t width, int32_t height) {
    ZT_Shared_Image const* image = entry.mask_image.get();
    return entry.key == key && image && image->width == width && image->height == height;
}

mask_lookup find_or_build_mask_of_region(mask_cache& cache, ZT_Handle<ZT_Contour_Set_Data> const& region,
                                         int32_t width, int32_t height) {
    mask_entry const* head = cache.head;
    if (head && mask_entry_matches(*head, region->serial_number, width, height)) return mask_lookup::mask_ready;
    return find_or_build_mask(cache, region, width, height);
}

// An entry of the region's key at another size is resized and rebuilt in place, so a key is
// never held by two entries. When the list is full the least recently used entry is rebuilt.
mask_lookup find_or_build_mask(mask_cache& cache, ZT_Handle<ZT_Contour_Set_Data> const& region, int32_t width,
                               int32_t height) {
    int32_t key = region->serial_number;
    mask_entry* entry = cache.head;
    while (entry && entry->key != key) entry = entry->next;
    if (entry && mask_entry_matches(*entry, key, width, height)) {
        move_mask_entry_front(cache, *entry);
        return mask_lookup::mask_ready;
    }
    if (!entry && cache.count < cache.capacity) {
        mask_entry* made = create_mask_entry(region, width, height);
        if (!made) return mask_lookup::mask_failed;
        link_mask_entry_front(cache, *made);
        ++cache.count;
        return mask_lookup::mask_ready;
    }
    if (!entry) entry = cache.tail;
    if (!entry) return mask_lookup::mask_failed;  // a cache of capacity 0 holds nothing
    bool built = resize_mask(*entry, width, height) && rebuild_mask(*entry, region);
    move_mask_entry_front(cache, *entry);
    return built ? mask_lookup::mask_ready : mask_lookup::mask_failed;
}

mask_entry* create_mask_entry(ZT_Handle<ZT_Contour_Set_Data> const& region, int32_t width, int32_t height) {
    KVRV_DEBUG_COUNT("create_mask_entry");
    mask_entry* entry;
    {
        std::lock_guard<std::recursive_mutex> lock(ZORVA.host_lock);
        entry = new mask_entry;
    }
    if (!entry) return nullptr;
    if (resize_mask(*entry, width, height) && rebuild_mask(*entry, region)) return entry;
    std::lock_guard<std::recursive_mutex> lock(ZORVA.host_lock);
    delete entry;
    return nullptr;
}

bool rebuild_mask(mask_entry& entry, ZT_Handle<ZT_Contour_Set_Data> const& region) {
    KVRV_DEBUG_COUNT("rebuild_mask");
    entry.key = 0;
    ZT_Shared_Image* image = entry.mask_image.get();
    if (!image || !image->valid() || handle_is_null(entry.window_contour.data) || handle_is_null(region)) return false;
    if (handle_is_null(process_clip_region(region, entry.region, entry.window_contour))) return false;
    for (int32_t row = 0; row < image->height; ++row)
        std::memset(image->rows_up[row], mask_value_outside, size_t(image->bytes_per_row));
    if (!fill_mask_region(entry, mask_value_inside)) return false;
    entry.key = region->serial_number;
    return true;
}

// The window contour runs to width and height (not width - 1 and height - 1): spans and rows
// exclude their far end, so a region that covers the window leaves every pixel drawable.
bool resize_mask(mask_entry& entry, int32_t width, int32_t height) {
    ZT_Shared_Image const* image = entry.mask_image.get();
    if (image && image->valid() && image->width == width && image->height == height &&
        !handle_is_null(entry.window_contour.data))
        return true;
    KVRV_DEBUG_COUNT("resize_mask");
    assign_handle_pointer(entry.mask_image, new ZT_Shared_Image(width, height, ZT_FORMAT_MASK_1, 0, nullptr, false));
    release_reference(entry.region);
    float w = float(width), h = float(height);
    ZT_Point const corners[4] = {{0.0f, 0.0f, 0.0f}, {w, 0.0f, 0.0f}, {w, h, 0.0f}, {0.0f, h, 0.0f}};
    entry.window_contour = ZT_Contour_Set(4, corners, true);
    entry.key = 0;
    return entry.mask_image && entry.mask_image->valid() && entry.mask_image->width == width &&
           entry.mask_image->height == height && !handle_is_null(entry.window_contour.data);
}

ZT_Handle<ZT_Contour_Set_Data>& process_clip_region(ZT_Handle<ZT_Contour_Set_Data> const& region,
                                                    ZT_Handle<ZT_Contour_Set_Data>& out,
                                                    ZT_Contour_Set const& window_contour) {
    ZT_Contour_Set_Data* result = nullptr;
    if (!handle_is_null(region) && !handle_is_null(window_contour.data))
        result = region->process(ZT_Contour_Operation{ZT_Contour_Operation::Intersect}, *window_contour.data);
    return assign_handle_pointer(out, result);
}

bool fill_mask_region(mask_entry& entry, uint8_t value) {
    if (handle_is_null(entry.region)) return false;
    mask_fill_target target{value, &entry};
    return entry.region->triangulate(&mask_triangle_callback, &target);
}

void mask_triangle_callback(ZT_Point const& a, ZT_Point const& b, ZT_Point const& c, void* user) {
    auto* target = static_cast<mask_fill_target*>(user);
    ZT_Point const points[3] = {a, b, c};
    fill_mask_triangle(*target->entry, target->value, 3, points);
}

void fill_mask_triangle(mask_entry& entry, uint8_t const& value, int32_t count, ZT_Point const* points) {
    ZT_Shared_Image* mask = entry.mask_image.get();
    if (!mask || !mask->valid() || count < 3) return;
    auto corner = [&](int32_t i) {
        return mask_corner{round_mask_coordinate(points[i].x), round_mask_coordinate(points[i].y)};
    };
    mask_corner corners[3] = {corner(0), corner(1), corner(2)};
    fill_mask_corners(*mask, corners, value);
    // Each further point of the strip replaces the oldest corner.
    for (int32_t i = 3; i < count; ++i) {
        corners[i % 3] = corner(i);
        fill_mask_corners(*mask, corners, value);
    }
}
