// The one list of the module's installed actions: which function serves which action slot in
// which case. Establish installs from it, and the tests walk it.
#pragma once
#include <zorvav/zorvav.h>

#include <cstdint>
#include <span>

// The seven cases (columns of the table). The mapped colour system without depth ignores
// blending, so B stands for both.
enum action_case : uint8_t {
    A = 1 << 0,        // no depth buffer, direct colour
    A_BLEND = 1 << 1,  // no depth buffer, direct colour, alpha blending
    B = 1 << 2,        // no depth buffer, mapped colour
    C = 1 << 3,        // depth buffer, direct colour
    C_BLEND = 1 << 4,  // depth buffer, direct colour, alpha blending
    D = 1 << 5,        // depth buffer, mapped colour
    D_BLEND = 1 << 6,  // depth buffer, mapped colour, alpha blending
};

// The case of a set of renderer options: depth buffer on at buffer depth 1 or more; direct
// colour at colour system 1, mapped for every other value.
action_case case_of(ZT_Renderer_Options const& options);

struct installed_action {
    char const* slot;      // the action slot's name
    char const* function;  // the installed function's name
    uint8_t cases;         // the cases in which it is installed
    void (*install)(ZT_Actions& actions, ZT_Renderer_Data* owner);
    bool (*is_installed)(ZT_Actions const& actions);  // the slot holds this function
};

std::span<installed_action const> action_table();

// Writes one slot: a non-null function stores owner, function and enabled 1; null only clears
// enabled.
template <class F>
void set_action(ZT_Action_Slot<F>& slot, ZT_Renderer_Data* owner, F function) {
    if (!function) {
        slot.enabled = 0;
        return;
    }
    slot.owner = owner;
    slot.function = function;
    slot.enabled = 1;
}

// Installs every action of the table for one case. In the cases without a depth buffer, the
// slots that only those cases leave alone (textured polytriangles, depth-row write, depth
// read) go back to the host's defaults when they hold a function of this module, so that no
// depth-buffer action stays reachable without a depth buffer.
void install_actions(ZT_Actions& actions, ZT_Renderer_Data* owner, action_case which);
