/*
 * Keeps one mutex-guarded table of counts keyed by path text, shared by increment, lookup and
 * reset.
 */
#include "raster/debug_counters.h"

#if KVRV_DEBUG_COUNTERS
#include <map>
#include <mutex>
#include <string>

namespace {
std::mutex counters_lock;
std::map<std::string, uint64_t>& counters() {
    static std::map<std::string, uint64_t> table;
    return table;
}
}  // namespace

void debug_count(char const* path) {
    std::lock_guard<std::mutex> lock(counters_lock);
    ++counters()[path];
}

uint64_t debug_counter(char const* path) {
    std::lock_guard<std::mutex> lock(counters_lock);
    // Looking up with find, not operator[], keeps a query from adding an entry; a path never
    // counted reads 0.
    auto found = counters().find(path);
    return found == counters().end() ? 0 : found->second;
}

void reset_debug_counters() {
    std::lock_guard<std::mutex> lock(counters_lock);
    counters().clear();
}
#endif
