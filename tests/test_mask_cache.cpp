// The mask cache: lookups, most-recently-used order, rebuilding, the mask bits, failures and
// establish's "Use Mask" paths.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "raster/debug_counters.h"
#include "raster/mask_cache.h"
#include "raster/mask_cursors.h"
#include "support/test_host.h"

namespace {

using Contour = ZT_Contour_Set_Data::Contour;
using region_handle = ZT_Handle<ZT_Contour_Set_Data>;

Contour rectangle(float x0, float y0, float x1, float y1) {
    return Contour{{{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}}};
}

region_handle region_of(std::vector<Contour> contours) {
    auto* data = new ZT_Contour_Set_Data;
    data->contours = std::move(contours);
    return region_handle(data);
}

ZT_Handle<mask_cache> fresh_cache() { return ZT_Handle<mask_cache>(new_mask_cache()); }

bool masked_out(mask_entry const& e, int32_t x, int32_t row) {
    return mask_bit_set(e.mask_image->rows_up[row] + (x >> 3), x & 7);
}

// The mask as text, row 0 first: '#' masked out, '.' drawable.
std::string mask_picture(mask_entry const& e) {
    std::string out;
    for (int32_t row = 0; row < e.mask_image->height; ++row) {
        for (int32_t x = 0; x < e.mask_image->width; ++x) out += masked_out(e, x, row) ? '#' : '.';
        out += '\n';
    }
    return out;
}

// The mask expected of a predicate on pixels.
template <class Inside>
std::string expected_picture(int32_t width, int32_t height, Inside inside) {
    std::string out;
    for (int32_t row = 0; row < height; ++row) {
        for (int32_t x = 0; x < width; ++x) out += inside(x, row) ? '.' : '#';
        out += '\n';
    }
    return out;
}

bool in_rectangle(int32_t x, int32_t y, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    return x >= x0 && x < x1 && y >= y0 && y < y1;
}

// The entries from head to tail, after checking the links, tail and count.
std::vector<mask_entry*> entries(mask_cache const& cache) {
    std::vector<mask_entry*> out;
    mask_entry* prev = nullptr;
    for (mask_entry* e = cache.head; e; e = e->next) {
        EXPECT_EQ(e->prev, prev);
        out.push_back(e);
        prev = e;
    }
    EXPECT_EQ(cache.tail, prev);
    EXPECT_EQ(cache.count, int32_t(out.size()));
    EXPECT_LE(cache.count, cache.capacity);
    return out;
}

uint64_t creates() { return debug_counter("create_mask_entry"); }
uint64_t rebuilds() { return debug_counter("rebuild_mask"); }

mask_lookup look_up(ZT_Handle<mask_cache> const& cache, region_handle const& region, int32_t w = 16, int32_t h = 16) {
    return find_or_build_mask_by_handle(cache, region, w, h);
}


// As a host sets a renderer's option: in the current table, which establish reads.
void set_option(test_host& h, renderer_option_index which, ZT_Option_Value const& value) {
    h.renderer->current_option_handles[which]->set(value);
}

void set_use_mask(test_host& h, bool on) { set_option(h, option_use_mask, ZT_Option_Value(on)); }

mask_cache* option_cache(ZT_Option const* option) {
    return static_cast<mask_cache*>(static_cast<ZT_Object*>(option_pointer_value(option, 0)));
}

}  // namespace

TEST(MaskCache, NewCacheIsEmptyWithCapacityFour) {
    ZT_Handle<mask_cache> cache = fresh_cache();
    ASSERT_TRUE(cache);
    EXPECT_EQ(cache->capacity, 4);
    EXPECT_EQ(cache->count, 0);
    EXPECT_EQ(cache->head, nullptr);
    EXPECT_EQ(cache->tail, nullptr);
    EXPECT_NE(cache->serial_number, 0);
    ZT_Handle<mask_cache> copy(static_cast<mask_cache*>(cache->clone()));
    ASSERT_TRUE(copy);
    EXPECT_NE(copy->serial_number, cache->serial_number);
    EXPECT_EQ(copy->capacity, 4);
}

TEST(MaskCache, NoCacheOrNoRegionMeansNoMask) {
    region_handle region = region_of({rectangle(1, 1, 5, 5)});
    EXPECT_EQ(look_up(ZT_Handle<mask_cache>(), region), mask_lookup::no_mask);
    ZT_Handle<mask_cache> cache = fresh_cache();
    EXPECT_EQ(look_up(cache, region_handle()), mask_lookup::no_mask);
    EXPECT_EQ(cache->count, 0);
}

// Five regions through a cache of four: creation four times, then the least recently used
// entry is rebuilt in place; reuse moves entries to the head without rebuilding.
TEST(MaskCache, FiveRegionsRebuildTheLeastRecentlyUsedEntry) {
    reset_debug_counters();
    ZT_Handle<mask_cache> cache = fresh_cache();
    std::vector<region_handle> r;
    for (int i = 0; i < 5; ++i) r.push_back(region_of({rectangle(float(i), 0, float(i + 3), 3)}));
    std::vector<mask_entry*> e;
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(look_up(cache, r[i]), mask_lookup::mask_ready);
        e.push_back(cache->head);
        EXPECT_EQ(cache->head->key, r[i]->serial_number);
    }
    EXPECT_EQ(creates(), 4u);
    EXPECT_EQ(entries(*cache), (std::vector<mask_entry*>{e[3], e[2], e[1], e[0]}));

    uint64_t built = rebuilds();
    ASSERT_EQ(look_up(cache, r[4]), mask_lookup::mask_ready);  // the first region's entry
    EXPECT_EQ(cache->head, e[0]);
    EXPECT_EQ(e[0]->key, r[4]->serial_number);
    EXPECT_FALSE(masked_out(*e[0], 6, 1));  // inside the fifth region only
    EXPECT_TRUE(masked_out(*e[0], 0, 1));
    EXPECT_EQ(rebuilds(), built + 1);

    ASSERT_EQ(look_up(cache, r[0]), mask_lookup::mask_ready);  // now the second region's entry
    EXPECT_EQ(cache->head, e[1]);
    EXPECT_EQ(e[1]->key, r[0]->serial_number);
    EXPECT_EQ(rebuilds(), built + 2);
    EXPECT_EQ(entries(*cache), (std::vector<mask_entry*>{e[1], e[0], e[3], e[2]}));

    // Reuse from the tail and from the middle: moved to the head, nothing rebuilt.
    EXPECT_EQ(look_up(cache, r[2]), mask_lookup::mask_ready);
    EXPECT_EQ(entries(*cache), (std::vector<mask_entry*>{e[2], e[1], e[0], e[3]}));
    EXPECT_EQ(look_up(cache, r[4]), mask_lookup::mask_ready);
    EXPECT_EQ(entries(*cache), (std::vector<mask_entry*>{e[0], e[2], e[1], e[3]}));
    EXPECT_EQ(look_up(cache, r[4]), mask_lookup::mask_ready);  // the head shortcut
    EXPECT_EQ(rebuilds(), built + 2);
    EXPECT_EQ(creates(), 4u);

    clear_mask_cache(*cache);
    EXPECT_TRUE(entries(*cache).empty());
    EXPECT_EQ(cache->capacity, 4);
}

TEST(MaskCache, RegionEditedByTheHostIsRebuilt) {
    ZT_Handle<mask_cache> cache = fresh_cache();
    region_handle region = region_of({rectangle(0, 0, 4, 4)});
    ASSERT_EQ(look_up(cache, region), mask_lookup::mask_ready);
    EXPECT_FALSE(masked_out(*cache->head, 1, 1));

    region->contours = {rectangle(8, 8, 12, 12)};
    region->serial_number = zorvav_next_serial();
    ASSERT_EQ(look_up(cache, region), mask_lookup::mask_ready);
    EXPECT_EQ(cache->head->key, region->serial_number);
    EXPECT_TRUE(masked_out(*cache->head, 1, 1));
    EXPECT_FALSE(masked_out(*cache->head, 9, 9));
}

TEST(MaskCache, RegionsWithHolesAndTheWholeWindow) {
    struct region_case {
        char const* name;
        std::vector<Contour> contours;
        int32_t width, height;
        bool (*inside)(int32_t x, int32_t y);
    };
    region_case const cases[] = {
        {"rectangle", {rectangle(3, 2, 13, 7)}, 16, 16,
         [](int32_t x, int32_t y) { return in_rectangle(x, y, 3, 2, 13, 7); }},
        {"square with a hole", {rectangle(2, 2, 14, 14), rectangle(6, 6, 10, 10)}, 16, 16,
         [](int32_t x, int32_t y) { return in_rectangle(x, y, 2, 2, 14, 14) && !in_rectangle(x, y, 6, 6, 10, 10); }},
        {"island in a hole", {rectangle(0, 0, 20, 9), rectangle(2, 1, 18, 8), rectangle(9, 3, 11, 6)}, 20, 9,
         [](int32_t x, int32_t y) { return !in_rectangle(x, y, 2, 1, 18, 8) || in_rectangle(x, y, 9, 3, 11, 6); }},
        {"region beyond the window", {rectangle(-5, -5, 30, 30)}, 16, 16, [](int32_t, int32_t) { return true; }},
        {"exactly the window", {rectangle(0, 0, 13, 7)}, 13, 7, [](int32_t, int32_t) { return true; }},
        {"window of odd size", {rectangle(-1, -1, 14, 8)}, 13, 7, [](int32_t, int32_t) { return true; }},
        {"overhanging the right and bottom", {rectangle(5, 3, 40, 40)}, 13, 7,
         [](int32_t x, int32_t y) { return x >= 5 && y >= 3; }},
        {"outside the window", {rectangle(20, 20, 30, 30)}, 16, 16, [](int32_t, int32_t) { return false; }},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        ZT_Handle<mask_cache> cache = fresh_cache();
        region_handle region = region_of(c.contours);
        ASSERT_EQ(look_up(cache, region, c.width, c.height), mask_lookup::mask_ready);
        ASSERT_EQ(cache->head->mask_image->width, c.width);
        ASSERT_EQ(cache->head->mask_image->height, c.height);
        EXPECT_EQ(mask_picture(*cache->head), expected_picture(c.width, c.height, c.inside));
    }
}

// One cache serving windows of two sizes: a size mismatch is a miss, and the entry of the
// region is resized and rebuilt in place rather than duplicated.
TEST(MaskCache, SharedAcrossTwoRenderersOfDifferentSizes) {
    reset_debug_counters();
    test_host small(A, 16, 16, {0, 0}, false);
    test_host wide(A, 24, 10, {0, 0}, false);
    set_use_mask(small, true);
    small.establish();
    ASSERT_TRUE(small.renderer->mask_cache);
    set_use_mask(wide, true);
    set_option(wide, option_mask_cache, ZT_Option_Value(static_cast<ZT_Object*>(small.renderer->mask_cache.get())));
    wide.establish();
    ASSERT_EQ(wide.renderer->mask_cache.get(), small.renderer->mask_cache.get());
    mask_cache& cache = *small.renderer->mask_cache;

    region_handle region = region_of({rectangle(4, 2, 22, 8)});
    auto use = [&](test_host& h) {
        ZT_Software_Renderer& r = *h.renderer;
        EXPECT_EQ(find_or_build_mask_by_handle(r.mask_cache, region, r.window_width, r.window_height),
                  mask_lookup::mask_ready);
        EXPECT_EQ(cache.head->mask_image->width, r.window_width);
        EXPECT_EQ(cache.head->mask_image->height, r.window_height);
        EXPECT_EQ(mask_picture(*cache.head), expected_picture(r.window_width, r.window_height, [](int32_t x, int32_t y) {
                      return in_rectangle(x, y, 4, 2, 22, 8);
                  }));
        EXPECT_EQ(entries(cache).size(), 1u);
    };
    use(small);
    mask_entry* entry = cache.head;
    use(wide);
    use(small);
    EXPECT_EQ(cache.head, entry);
    EXPECT_EQ(creates(), 1u);
    EXPECT_EQ(rebuilds(), 3u);
}

// A failed build draws nothing: the lookup says so, and no entry is left under the region's
// key, so the next lookup does not take a half-built mask for a finished one.
TEST(MaskCache, FailedBuildsAreReportedAndLeaveNoMatchingEntry) {
    reset_debug_counters();
    ZT_Handle<mask_cache> cache = fresh_cache();
    Contour broken = rectangle(1, 1, 5, 5);
    broken.points[2].y = std::nanf("");
    region_handle bad = region_of({broken});
    region_handle good = region_of({rectangle(1, 1, 5, 5)});

    EXPECT_EQ(look_up(cache, bad), mask_lookup::mask_failed);  // the region cannot be processed
    EXPECT_EQ(look_up(cache, good, 0, 16), mask_lookup::mask_failed);  // no mask image of that size
    EXPECT_TRUE(entries(*cache).empty());

    std::vector<region_handle> r;
    for (int i = 0; i < 4; ++i) {
        r.push_back(region_of({rectangle(float(i), 0, float(i + 2), 2)}));
        ASSERT_EQ(look_up(cache, r[i]), mask_lookup::mask_ready);
    }
    mask_entry* oldest = cache->tail;
    EXPECT_EQ(look_up(cache, bad), mask_lookup::mask_failed);  // rebuilding the tail fails
    EXPECT_EQ(cache->head, oldest);
    EXPECT_EQ(oldest->key, 0);
    EXPECT_EQ(look_up(cache, bad), mask_lookup::mask_failed);  // and is not mistaken for a hit
    EXPECT_EQ(cache->head->key, 0);
    for (mask_entry* e : entries(*cache)) EXPECT_NE(e->key, bad->serial_number);

    EXPECT_EQ(look_up(cache, r[0]), mask_lookup::mask_ready);  // its region is built again
    EXPECT_FALSE(masked_out(*cache->head, 1, 1));
    EXPECT_EQ(entries(*cache).size(), 4u);
    EXPECT_EQ(creates(), 6u);  // two failed creations and four good ones
}

// ---- the mask rasterizer

namespace {

struct corner {
    int32_t x, y;
};

// The triangle scan rule, pixel by pixel: rows top.y to bottom.y - 1; in a row the columns from
// the integer part of the left 16.16 edge up to but excluding the right one's, each edge at
// (x << 16) + 0x8000 at its upper corner plus one truncated step per row.
bool scan_rule_covers(corner const (&c)[3], int32_t px, int32_t row) {
    corner s[3] = {c[0], c[1], c[2]};
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < 2; ++i)
            if (s[i].y > s[i + 1].y) std::swap(s[i], s[i + 1]);
    corner top = s[0], middle = s[1], bottom = s[2];
    if (row < top.y || row >= bottom.y) return false;
    auto edge_x = [row](corner a, corner b) {
        int64_t step = (int64_t(b.x - a.x) * 65536) / (b.y - a.y);
        return (int64_t(a.x) << 16) + 0x8000 + (row - a.y) * step;
    };
    int64_t x_long = edge_x(top, bottom);
    int64_t x_short = row < middle.y ? edge_x(top, middle) : edge_x(middle, bottom);
    int64_t left = std::min(x_long, x_short) >> 16, right = std::max(x_long, x_short) >> 16;
    return px >= left && px < right;
}

// A mask entry of the given size, every bit set.
mask_entry* blank_entry(int32_t width, int32_t height) {
    auto* e = new mask_entry;
    EXPECT_TRUE(resize_mask(*e, width, height));
    for (int32_t row = 0; row < height; ++row)
        std::memset(e->mask_image->rows_up[row], mask_value_outside, size_t(e->mask_image->bytes_per_row));
    return e;
}

std::string triangle_mask(int32_t width, int32_t height, std::vector<ZT_Point> const& points) {
    std::unique_ptr<mask_entry> e(blank_entry(width, height));
    fill_mask_triangle(*e, mask_value_inside, int32_t(points.size()), points.data());
    return mask_picture(*e);
}

}  // namespace

TEST(MaskRaster, TrianglesFollowTheScanRule) {
    std::vector<std::array<corner, 3>> const triangles = {
        {{{1, 1}, {9, 1}, {1, 9}}},       // top two corners on one row
        {{{2, 0}, {19, 3}, {7, 11}}},     // long spans across bytes
        {{{10, 0}, {0, 5}, {19, 11}}},    // middle corner on the left
        {{{10, 0}, {19, 5}, {0, 11}}},    // middle corner on the right
        {{{3, 2}, {4, 9}, {5, 3}}},       // thin
        {{{0, 0}, {7, 1}, {15, 2}}},      // nearly flat
        {{{6, 1}, {6, 1}, {6, 8}}},       // two corners in one place
        {{{4, 3}, {12, 3}, {17, 3}}},     // all on one row: nothing
        {{{-6, -3}, {25, 2}, {8, 20}}},   // beyond the mask on three sides
        {{{5, 4}, {40, -30}, {30, 50}}},  // corners far outside
        {{{7, 2}, {8, 10}, {9, 4}}},      // spans of one bit
    };
    int32_t const width = 20, height = 12;
    for (auto const& t : triangles) {
        corner const c[3] = {t[0], t[1], t[2]};
        SCOPED_TRACE(testing::Message() << "(" << c[0].x << "," << c[0].y << ") (" << c[1].x << "," << c[1].y << ") ("
                                        << c[2].x << "," << c[2].y << ")");
        std::vector<ZT_Point> points;
        for (corner k : c) points.push_back(ZT_Point{float(k.x), float(k.y), 0});
        EXPECT_EQ(triangle_mask(width, height, points),
                  expected_picture(width, height, [&](int32_t x, int32_t y) { return scan_rule_covers(c, x, y); }));
    }
}

TEST(MaskRaster, CornersRoundHalvesToEvenAndStripsShareCorners) {
    struct rounding_case {
        std::vector<ZT_Point> given;
        std::vector<ZT_Point> same_as;
    };
    rounding_case const cases[] = {
        {{{0.5f, 0.5f, 0}, {4.5f, 0.5f, 0}, {0.5f, 4.5f, 0}}, {{0, 0, 0}, {4, 0, 0}, {0, 4, 0}}},
        {{{1.5f, 1.5f, 0}, {9.5f, 2.5f, 0}, {3.5f, 8.5f, 0}}, {{2, 2, 0}, {10, 2, 0}, {4, 8, 0}}},
        {{{2.49f, 0.51f, 0}, {11.6f, 3.4f, 0}, {6.5f, 9.5f, 0}}, {{2, 1, 0}, {12, 3, 0}, {6, 10, 0}}},
        // A strip of four points is the triangles (0, 1, 2) and (1, 2, 3).
        {{{1, 1, 0}, {10, 1, 0}, {1, 9, 0}, {10, 9, 0}}, {{1, 1, 0}, {10, 1, 0}, {10, 9, 0}, {1, 9, 0}}},
    };
    for (auto const& c : cases) {
        std::string expected;
        if (c.same_as.size() == 3) {
            expected = triangle_mask(16, 12, c.same_as);
        } else {
            // The quadrilateral drawn as the other diagonal's two triangles.
            std::unique_ptr<mask_entry> e(blank_entry(16, 12));
            fill_mask_triangle(*e, mask_value_inside, 3, c.same_as.data());
            ZT_Point const other[3] = {c.same_as[0], c.same_as[2], c.same_as[3]};
            fill_mask_triangle(*e, mask_value_inside, 3, other);
            expected = mask_picture(*e);
        }
        EXPECT_EQ(triangle_mask(16, 12, c.given), expected);
    }
}

TEST(MaskRaster, WritingTheBackgroundValueSetsBitsAgain) {
    std::unique_ptr<mask_entry> e(blank_entry(16, 8));
    for (int32_t row = 0; row < 8; ++row) std::memset(e->mask_image->rows_up[row], 0, 2);
    ZT_Point const points[3] = {{3, 1, 0}, {14, 1, 0}, {3, 7, 0}};
    uint8_t const value = mask_value_outside;
    fill_mask_triangle(*e, value, 3, points);
    corner const c[3] = {{3, 1}, {14, 1}, {3, 7}};
    EXPECT_EQ(mask_picture(*e), expected_picture(16, 8, [&](int32_t x, int32_t y) { return !scan_rule_covers(c, x, y); }));
}


// ---- establish

TEST(EstablishMask, UseMaskOnOffAndOnAgain) {
    test_host h(A, 16, 16, {0, 0}, false);
    ZT_Software_Renderer& r = *h.renderer;
    h.establish();
    EXPECT_FALSE(r.mask_cache);  // "Use Mask" is off by default

    set_use_mask(h, true);
    h.establish();
    ASSERT_TRUE(r.mask_cache);
    mask_cache* cache = r.mask_cache.get();
    EXPECT_EQ(cache->capacity, 4);
    EXPECT_EQ(option_cache(r.own_option_handles[option_mask_cache]), cache);
    EXPECT_EQ(option_cache(r.current_option_handles[option_mask_cache]), cache);

    region_handle region = region_of({rectangle(2, 2, 6, 6)});
    ASSERT_EQ(find_or_build_mask_by_handle(r.mask_cache, region, 16, 16), mask_lookup::mask_ready);
    EXPECT_EQ(cache->count, 1);
    h.establish();  // the same cache, emptied
    EXPECT_EQ(r.mask_cache.get(), cache);
    EXPECT_EQ(cache->count, 0);

    set_use_mask(h, false);
    h.establish();
    EXPECT_FALSE(r.mask_cache);
    ASSERT_EQ(option_cache(r.current_option_handles[option_mask_cache]), cache);  // the option keeps it alive
    EXPECT_GE(cache->reference_count, 1);

    set_use_mask(h, true);
    h.establish();
    EXPECT_EQ(r.mask_cache.get(), cache);
    EXPECT_EQ(find_or_build_mask_by_handle(r.mask_cache, region, 16, 16), mask_lookup::mask_ready);
    EXPECT_FALSE(masked_out(*cache->head, 3, 3));
}

TEST(EstablishMask, TakesOverACacheSuppliedThroughTheOption) {
    test_host h(A, 16, 16, {0, 0}, false);
    ZT_Software_Renderer& r = *h.renderer;
    ZT_Handle<mask_cache> supplied = fresh_cache();
    region_handle region = region_of({rectangle(2, 2, 6, 6)});
    ASSERT_EQ(find_or_build_mask_by_handle(supplied, region, 16, 16), mask_lookup::mask_ready);
    set_option(h, option_mask_cache, ZT_Option_Value(static_cast<ZT_Object*>(supplied.get())));
    set_use_mask(h, true);
    h.establish();
    EXPECT_EQ(r.mask_cache.get(), supplied.get());
    EXPECT_EQ(supplied->count, 0);

    // A pointer that is not a host object is no cache: the renderer makes its own.
    int marker = 0;
    set_option(h, option_mask_cache, ZT_Option_Value(static_cast<void*>(&marker)));
    h.establish();
    ASSERT_TRUE(r.mask_cache);
    EXPECT_NE(r.mask_cache.get(), supplied.get());
    EXPECT_EQ(option_cache(r.current_option_handles[option_mask_cache]), r.mask_cache.get());
}

namespace {

// Every action of a case that draws through the clip mask, each drawing a few pixels of the
// rendition's colour near the middle of an 8 by 8 window.
void draw_each_masked_action(test_host& h) {
    ZT_Actions& a = h.actions();
    ZT_Software_Renderer* r = h.renderer;
    ZT_DCI_Point const strip[] = {{1, 1, 0}, {6, 1, 0}, {1, 6, 0}, {6, 6, 0}};
    ZT_DCI_Point const line[] = {{1, 3, 0}, {6, 3, 0}};
    ZT_DCI_Point const dot{4, 5, 0};
    a.draw_dci_polytriangle.function(r, h.rendition, 4, strip);
    a.draw_2di_polytriangle.function(r, h.rendition, 4, strip);
    a.draw_dci_polyline.function(r, h.rendition, 2, line);
    a.draw_2di_polyline.function(r, h.rendition, 2, line);
    a.draw_dci_dot.function(r, h.rendition, &dot, nullptr);
    ZT_DCI_Point const start{2, 6, 0}, end{5, 4, 0};
    ZT_RGB32 words[12];
    for (ZT_RGB32& w : words) w = ZT_RGB32::from_word(0xFF102030);
    uint8_t const indices[12] = {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9};
    if (r->color_image->format == ZT_FORMAT_RGB32)
        a.draw_dci_rgb32_image.function(r, h.rendition, &start, &end, 16, words, 0, ZT_Packing{});
    else
        a.draw_dci_index8_image.function(r, h.rendition, &start, &end, 4, indices);
}

}  // namespace

// A cache that cannot be made is not the absence of a mask: with "Use Mask" on, every action
// that draws through the mask draws nothing for a rendition with a complex clip region (as for
// a mask that cannot be built), and draws as usual for one without; the depth-tested dots too.
TEST(EstablishMask, ACacheThatCannotBeMadeDrawsNothingInAComplexRegion) {
    for (action_case which : {A, B, C, D}) {
        SCOPED_TRACE(int(which));
        bool depth = which & (C | D);
        auto prepare = [&](test_host& h) {
            h.rendition->clip->hidden_surface = 1;
            h.color().color = ZT_RGB32::from_word(0xFF405060);
            h.color().color_index = 7;
            if (depth) h.fill_depths(0xFFFF);
        };
        test_host plain(which, 8, 8);  // no mask at all
        prepare(plain);
        draw_each_masked_action(plain);

        test_host h(which, 8, 8);
        ZT_Software_Renderer& r = *h.renderer;
        set_use_mask(h, true);
        zorvav_fail_object_allocations(true);
        h.establish();
        zorvav_fail_object_allocations(false);
        EXPECT_EQ(option_cache(r.own_option_handles[option_mask_cache]), nullptr);  // nothing published

        prepare(h);
        h.clip().clip_region = region_of({rectangle(0, 0, 8, 8)});
        draw_each_masked_action(h);
        int written = 0;
        for (uint32_t v : h.color_snapshot()) written += v != 0;
        EXPECT_EQ(written, 0) << h.picture();

        h.clip().clip_region = region_handle();
        draw_each_masked_action(h);
        EXPECT_EQ(h.color_snapshot(), plain.color_snapshot());

        // Once a cache can be made, masks are built again.
        h.establish();
        EXPECT_EQ(r.mask_cache->capacity, 4);
        EXPECT_EQ(option_cache(r.own_option_handles[option_mask_cache]), r.mask_cache.get());
    }
}
