// Rounding of float and double coordinates to integers: floor(v + 0.5), halves rounded up.
//
// The sum v + 0.5 is never formed in floating point, where it can round up across an integer
// (0.49999997f + 0.5f is 1.0f). Instead v - floor(v), which is exact in binary floating point,
// is compared with one half. So magnitudes below 0.5 give 0, 0.5 gives 1, -0.5 gives 0,
// 2.5 gives 3 and -2.5 gives -2.
#pragma once
#include <cmath>
#include <cstdint>

#include <zorvav/types.h>

// floor(v + 0.5) as an integral value of v's type, exact for every finite v.
template <class F>
inline F round_half_up_value(F v) {
    F whole = std::floor(v);
    return v - whole >= F(0.5) ? whole + F(1) : whole;
}

// floor(v + 0.5) as int32_t. NaN gives 0; results beyond the int32_t range (infinities
// included) saturate to INT32_MAX or INT32_MIN.
template <class F>
inline int32_t round_half_up(F v) {
    if (v != v) return 0;
    // Below the first threshold and from the second on, the result fits. Both are exact in
    // double; in float they become +-2^31, which is still right because floats of that size
    // are integers (the next float below 2^31 is 2^31 - 128).
    if (v >= F(2147483647.5)) return INT32_MAX;
    if (v < F(-2147483648.5)) return INT32_MIN;
    return int32_t(int64_t(round_half_up_value(v)));
}

// A float coordinate of a DC or 2D point to its integer coordinate.
inline int32_t round_point_coordinate(float v) { return round_half_up(v); }

// Which coordinates a point entry converts; with xy the integer z is left 0 (the routines
// those entries call do not read it).
enum class rounded_coordinates { xy, xyz };

inline ZT_DCI_Point round_point(ZT_Point const& p, rounded_coordinates which) {
    return ZT_DCI_Point{round_point_coordinate(p.x), round_point_coordinate(p.y),
                        which == rounded_coordinates::xyz ? round_point_coordinate(p.z) : 0};
}

inline void round_points(ZT_Point const* points, int32_t count, ZT_DCI_Point* out, rounded_coordinates which) {
    for (int32_t i = 0; i < count; ++i) out[i] = round_point(points[i], which);
}
