// The walk of a triangle strip that crosses the clip rectangle, by the clip codes of its points
// (0: inside, borders included; a bit shared by all three points of a triangle: the triangle
// lies wholly beyond that edge).
//
// Triangle i has the points i, i + 1, i + 2. A triangle beyond one edge is skipped; a triangle
// with all three points inside starts a run, which goes on while the last point of the next
// triangle is inside too; any other triangle is partial and drawn alone. run(i, k) receives the
// k triangles i .. i + k - 1 (the points i .. i + k + 1), partial(i) one triangle. Every family
// of 2DI strips walks its strips with this.
#pragma once
#include <cstdint>

#include "raster/debug_counters.h"

template <class Run, class Partial>
void walk_clipped_strip(int16_t const* codes, int32_t count, Run run, Partial partial) {
    int32_t i = 0;
    while (i + 2 < count) {
        if ((codes[i] & codes[i + 1] & codes[i + 2]) != 0) {
            KVRV_DEBUG_COUNT("strip_skip");
            ++i;
        } else if ((codes[i] | codes[i + 1] | codes[i + 2]) == 0) {
            int32_t k = 1;
            while (i + k + 2 < count && codes[i + k + 2] == 0) ++k;
            KVRV_DEBUG_COUNT("strip_run");
            run(i, k);
            i += k;
        } else {
            KVRV_DEBUG_COUNT("strip_partial");
            partial(i);
            ++i;
        }
    }
}
