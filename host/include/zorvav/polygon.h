// Ranking of polygons: whether a polygon can be drawn as one triangle strip.
#pragma once
#include <zorvav/types.h>

enum : int32_t {
    ZT_POLYGON_CONVEX = 0,   // simple and convex: the boundary turns one way and goes round once
    ZT_POLYGON_GENERAL = 1,  // anything else: concave, self-crossing, without area, or not finite
};

struct ZT_Polygon_Rank {
    int32_t rank;
};

// Ranks the polygon of count points in the xy plane (z is ignored). Repeated points and
// straight runs do not affect the rank; fewer than three points are general.
ZORVAV_API ZT_Polygon_Rank ZD_Rank_Polygon(int32_t count, ZT_Point const* points);
