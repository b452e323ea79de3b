// Chosen dither thresholds for a test. The stand-in host's table never gives some thresholds
// (all of its cells are 1024 k + 512), so rules that turn on a few units of a channel's
// fraction (a +128 in a channel value, a low byte lost in a shift) show only through a table
// of the test's own. The fixture installs one in the host's shared dither table and puts the
// old one back when it goes out of scope.
#pragma once
#include <zorvav/zorvav.h>

#include <cstdint>
#include <cstring>

class scoped_dither_thresholds {
public:
    using table = uint16_t[8][8];

    // Every cell of the table the given threshold.
    explicit scoped_dither_thresholds(uint16_t every) {
        save();
        for (auto& row : SHARED.dither)
            for (uint16_t& cell : row) cell = every;
    }
    // The table given, row by row (dither row = buffer row & 7, column = byte address & 7).
    explicit scoped_dither_thresholds(table const& thresholds) {
        save();
        std::memcpy(SHARED.dither, thresholds, sizeof(SHARED.dither));
    }
    ~scoped_dither_thresholds() { std::memcpy(SHARED.dither, saved_, sizeof(SHARED.dither)); }
    scoped_dither_thresholds(scoped_dither_thresholds const&) = delete;
    scoped_dither_thresholds& operator=(scoped_dither_thresholds const&) = delete;

private:
    void save() {
        static_assert(sizeof(saved_) == sizeof(SHARED.dither));
        std::memcpy(saved_, SHARED.dither, sizeof(saved_));
    }
    table saved_;
};
