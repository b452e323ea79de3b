// Calls through the renderer's own action slots, for the 2DI front ends that hand a whole
// primitive to whatever action the slot holds.
#pragma once
#include <zorvav/zorvav.h>

// The action held in the slot, called with the slot's owner (the renderer when the slot names
// none), when the slot is enabled and holds a function; otherwise `own`, the module's own action
// for that slot, with the renderer. A disabled slot is never called, whatever it still holds.
template <class F, class Own, class... Args>
void call_action_slot(ZT_Action_Slot<F> const& slot, ZT_Renderer_Data* renderer, Own own, Args const&... args) {
    if (slot.enabled && slot.function)
        slot.function(slot.owner ? slot.owner : renderer, args...);
    else
        own(renderer, args...);
}
