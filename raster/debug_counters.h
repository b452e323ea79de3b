// Counters of the paths primitives take (mask twin, near-flat hand-off, heap scratch, ...), so
// tests can see which path ran. They compile away unless KVRV_DEBUG_COUNTERS is set.
#pragma once
#include <cstdint>

#if KVRV_DEBUG_COUNTERS
void debug_count(char const* path);
uint64_t debug_counter(char const* path);
void reset_debug_counters();
#define KVRV_DEBUG_COUNT(path) debug_count(path)
#else
#define KVRV_DEBUG_COUNT(path) ((void)0)
#endif
