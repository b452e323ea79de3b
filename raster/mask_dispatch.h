// The mask test of the unmasked strip rasterizers of both colour systems, and the tests of the
// DCI depth strips of both, which end in it.
#pragma once
#include "raster/debug_counters.h"
#include "raster/mask_cache.h"

#include "raster/software_renderer.h"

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

// The tests of a DCI depth strip after its host fall-back, in this order: fewer than three
// points draw nothing; with the hidden-surface flag clear the no-depth twin draws the strip
// (`twin`); nothing unless the family's buffers are ready (`ready`, which the direct and the
// mapped families test differently); then drawn_through_mask with the masked twin (`masked`).
// True when the strip is to be drawn here.
template <class Ready, class Twin, class Masked>
bool depth_strip_drawn_here(ZT_Software_Renderer const& r, ZT_Rendition const& rendition, int32_t count, Ready ready,
                            Twin twin, Masked masked) {
    if (count < 3) return false;
    if (!rendition->clip->hidden_surface) {
        twin();
        return false;
    }
    if (!ready()) return false;
    return !drawn_through_mask(r, rendition, masked);
}
