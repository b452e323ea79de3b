// Whether every point of an array lies within bounds, tested four points at a time.
#pragma once
#include <zorvav/zorvav.h>

#include <cstddef>
#include <cstdint>

#include "raster/triangle_spans_sse2.h"
#include "raster/wrap.h"

// Bounds of the points' coordinates: x - origin_x and y - origin_y (wrapping 32-bit differences)
// and z, each read unsigned, at most max_x, max_y and max_z.
struct point_bounds {
    int32_t origin_x, origin_y;
    uint32_t max_x, max_y, max_z;
};

// Whether every one of the count points lies within the bounds.
inline bool points_within(point_bounds const& b, int32_t count, ZT_DCI_Point const* points) {
#if KVRV_SSE2_SPANS
    // Four points are three vectors (x0 y0 z0 x1, y1 z1 x2 y2, z2 x3 y3 z3): each lane less its
    // origin (0 for z), compared unsigned with its bound by both sign bits flipped (flipping
    // adds 2^31, so subtracting the origin less 2^31 gives the difference flipped). Fewer than
    // four points left over are tested as the four that end the array (count >= 4), or one by one.
    static_assert(sizeof(ZT_DCI_Point) == 12 && offsetof(ZT_DCI_Point, y) == 4 && offsetof(ZT_DCI_Point, z) == 8);
    // lanes x, y, z of the origin (0 for z) and the bounds, flipped, then in the three lane orders
    __m128i const flip = _mm_set1_epi32(int32_t(0x80000000u));
    __m128i const origin = _mm_xor_si128(_mm_setr_epi32(b.origin_x, b.origin_y, 0, 0), flip);
    __m128i const bound = _mm_xor_si128(_mm_setr_epi32(int32_t(b.max_x), int32_t(b.max_y), int32_t(b.max_z), 0), flip);
    constexpr int xyzx = _MM_SHUFFLE(0, 2, 1, 0), yzxy = _MM_SHUFFLE(1, 0, 2, 1), zxyz = _MM_SHUFFLE(2, 1, 0, 2);
    __m128i const origin0 = _mm_shuffle_epi32(origin, xyzx), origin1 = _mm_shuffle_epi32(origin, yzxy),
                  origin2 = _mm_shuffle_epi32(origin, zxyz);
    __m128i const bound0 = _mm_shuffle_epi32(bound, xyzx), bound1 = _mm_shuffle_epi32(bound, yzxy),
                  bound2 = _mm_shuffle_epi32(bound, zxyz);
    __m128i beyond = _mm_setzero_si128();
    auto four_points = [&](ZT_DCI_Point const* at) {
        __m128i const* const v = reinterpret_cast<__m128i const*>(at);
        beyond = _mm_or_si128(beyond, _mm_cmpgt_epi32(_mm_sub_epi32(_mm_loadu_si128(v), origin0), bound0));
        beyond = _mm_or_si128(beyond, _mm_cmpgt_epi32(_mm_sub_epi32(_mm_loadu_si128(v + 1), origin1), bound1));
        beyond = _mm_or_si128(beyond, _mm_cmpgt_epi32(_mm_sub_epi32(_mm_loadu_si128(v + 2), origin2), bound2));
    };
    int32_t i = 0;
    for (; i + 4 <= count; i += 4) four_points(points + i);
    if (i < count && count >= 4) {
        four_points(points + count - 4);
    } else {
        for (; i < count; ++i) {
            __m128i const at = _mm_setr_epi32(points[i].x, points[i].y, points[i].z, points[i].x);
            beyond = _mm_or_si128(beyond, _mm_cmpgt_epi32(_mm_sub_epi32(at, origin0), bound0));
        }
    }
    return _mm_movemask_epi8(beyond) == 0;
#else
    bool within = true;
    for (int32_t i = 0; i < count; ++i) {
        within &= (uint32_t(wrap::sub(points[i].x, b.origin_x)) <= b.max_x) & (uint32_t(wrap::sub(points[i].y, b.origin_y)) <= b.max_y) &
                  (uint32_t(points[i].z) <= b.max_z);
    }
    return within;
#endif
}
