// The mask test of the unmasked strip rasterizers of both colour systems.
#pragma once
#include "raster/debug_counters.h"
#include "raster/mask_cache.h"

#include "frame/software_renderer.h"

// Made after the other fall-backs: when the rendition's complex clip region has a mask, the
// masked twin draws the strip; when its mask could not be made, nothing is drawn. Returns true
// when the call is done.
template <class Twin>
bool drawn_through_mask(ZT_Software_Renderer const& r, ZT_Rendition const& rendition, Twin twin) {
    switch (find_or_build_mask_by_handle(r.mask_cache, rendition->clip->clip_region, r.window_width, r.window_height)) {
    case mask_lookup::no_mask:
        return false;
    case mask_lookup::mask_ready:
        KVRV_DEBUG_COUNT("mask_twin");
        twin();
        return true;
    case mask_lookup::mask_failed:
        return true;
    }
    return true;
}
