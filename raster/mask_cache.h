// The mask cache: 1-bit clip masks of complex clip regions, most recently used first.
#pragma once
#include <zorvav/zorvav.h>

class mask_cache : public ZT_Object {
public:
    ~mask_cache() override = default;
};
