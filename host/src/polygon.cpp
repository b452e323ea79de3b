#include <zorvav/zorvav.h>

#include <cmath>

namespace {

int sign_of(double v) { return (v > 0) - (v < 0); }

}  // namespace

// Convex exactly when every non-zero turn has the same sign and the edge directions change
// the sign of their x and of their y at most twice each around the loop (which rules out
// boundaries that wind round more than once, such as a star drawn in one stroke).
ZT_Polygon_Rank ZD_Rank_Polygon(int32_t count, ZT_Point const* points) {
    ZT_Polygon_Rank general{ZT_POLYGON_GENERAL};
    if (count < 3 || !points) return general;
    for (int32_t i = 0; i < count; ++i)
        if (!std::isfinite(points[i].x) || !std::isfinite(points[i].y)) return general;

    auto edge = [&](int32_t i, double& dx, double& dy) {
        ZT_Point const& a = points[i];
        ZT_Point const& b = points[(i + 1) % count];
        dx = double(b.x) - double(a.x);
        dy = double(b.y) - double(a.y);
    };
    int turn = 0;
    int x_changes = 0, y_changes = 0;
    int first_x = 0, first_y = 0, last_x = 0, last_y = 0;
    double pdx = 0, pdy = 0;
    bool have_previous = false;
    double fdx = 0, fdy = 0;
    for (int32_t i = 0; i < count; ++i) {
        double dx, dy;
        edge(i, dx, dy);
        if (dx == 0 && dy == 0) continue;  // a repeated point
        if (have_previous) {
            int t = sign_of(pdx * dy - pdy * dx);
            if (t == 0 && pdx * dx + pdy * dy < 0) return general;  // the boundary doubles back
            if (t != 0) {
                if (turn != 0 && t != turn) return general;
                turn = t;
            }
        } else {
            fdx = dx;
            fdy = dy;
        }
        int sx = sign_of(dx), sy = sign_of(dy);
        if (sx != 0) {
            if (last_x != 0 && sx != last_x) ++x_changes;
            if (first_x == 0) first_x = sx;
            last_x = sx;
        }
        if (sy != 0) {
            if (last_y != 0 && sy != last_y) ++y_changes;
            if (first_y == 0) first_y = sy;
            last_y = sy;
        }
        pdx = dx;
        pdy = dy;
        have_previous = true;
    }
    if (!have_previous) return general;
    // The turn from the last edge back to the first, and the sign changes across the wrap.
    int t = sign_of(pdx * fdy - pdy * fdx);
    if (t == 0 && pdx * fdx + pdy * fdy < 0) return general;
    if (t != 0) {
        if (turn != 0 && t != turn) return general;
        turn = t;
    }
    if (first_x != 0 && last_x != first_x) ++x_changes;
    if (first_y != 0 && last_y != first_y) ++y_changes;
    if (turn == 0 || x_changes > 2 || y_changes > 2) return general;
    return ZT_Polygon_Rank{ZT_POLYGON_CONVEX};
}
