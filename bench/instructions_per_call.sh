#!/usr/bin/env bash
# Instructions per call of one module function under a benchmark of kvrv_bench, counted by
# callgrind (repeatable whatever the machine's load):
#   bash bench/instructions_per_call.sh BENCHMARK_FILTER FUNCTION [ITEMS_PER_CALL]
# counts the instructions spent inside FUNCTION (a C++ name as callgrind prints it, without its
# arguments), what it calls and what it jumps to included, while BENCHMARK_FILTER runs, and
# prints them over the number of calls, and over calls times ITEMS_PER_CALL (triangles of a
# strip, segments of a polyline). Uses build/bench/kvrv_bench (the bench preset) unless
# KVRV_BENCH names another.
set -euo pipefail
filter=$1 function=$2 items=${3:-1}
bench=${KVRV_BENCH:-$(dirname "$0")/../build/bench/kvrv_bench}
out=$(mktemp)
trap 'rm -f "$out"' EXIT
# The pattern ends with ")": the compiler's clones of FUNCTION ("... [clone .part.0]"), which
# it may jump to, keep the collection on instead of toggling it off again.
valgrind --tool=callgrind --callgrind-out-file="$out" --toggle-collect="$function(*)" \
    "$bench" --benchmark_filter="$filter" --benchmark_min_time=0.05 >/dev/null 2>&1
instructions=$(awk '/^summary:/ {print $2}' "$out")
# calls of FUNCTION itself (callgrind names a function by "(id) name" once, then by "(id)"; a
# "calls=" line follows each "cfn=")
calls=$(awk -v f="$function(" '
    /^c?fn=/ { id = $1; sub(/^c?fn=/, "", id)
               if (index($0, " ")) { name = substr($0, index($0, " ") + 1); wanted[id] = index(name, f) == 1 && name ~ /\)$/ } }
    /^fn=/ { inside = wanted[id] }
    /^cfn=/ { target = wanted[id] }
    /^calls=/ { if (target && !inside) n += substr($1, 7); target = 0 }
    END { print n + 0 }' "$out")
awk -v i="$instructions" -v c="$calls" -v k="$items" -v f="$function" 'BEGIN {
    if (c == 0) { print "no calls of " f; exit 1 }
    printf "%s: %d calls, %.1f instructions per call, %.1f per item\n", f, c, i / c, i / (c * k) }'
