#!/usr/bin/env bash
# The long fuzz run, for developers (not part of CI): the random cases of tests/test_fuzz.cpp,
# numbered from a fresh start, in both sanitizer builds at once (GCC and clang), each in several
# processes, for a time budget; then the primitives offered per family.
#
#   bash scripts/fuzz.sh [--minutes M] [--jobs J] [--presets "sanitize sanitize-clang"] [--first N]
#
# M minutes (default 10), J processes per build (default 2), cases N, N + 1, ... spread over
# the processes (default: a random N beyond the cases CI runs). A failing case is named with
# the command that reruns it alone.
set -euo pipefail
cd "$(dirname "$0")/.."

minutes=10
jobs=2
presets="sanitize sanitize-clang"
first=$(( ((RANDOM << 15) | RANDOM) + 4000 ))
while [ $# -gt 0 ]; do
  case "$1" in
    --minutes) minutes=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --presets) presets=$2; shift 2 ;;
    --first) first=$2; shift 2 ;;
    *) echo "usage: $0 [--minutes M] [--jobs J] [--presets \"P ...\"] [--first N]" >&2; exit 2 ;;
  esac
done

bash scripts/setup.sh
read -r -a preset_list <<< "$presets"
for preset in "${preset_list[@]}"; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j8 --target kvrv_tests
done

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
logs=$(mktemp -d -t kvrv-fuzz.XXXXXX)
stride=$(( jobs * ${#preset_list[@]} ))
echo "fuzzing for $minutes min: ${#preset_list[@]} builds x $jobs processes, cases $first + k * $stride; logs in $logs"
declare -A process_preset
pids=()
index=0
for preset in "${preset_list[@]}"; do
  for ((k = 0; k < jobs; k++)); do
    KVRV_FUZZ_FIRST=$(( first + index )) KVRV_FUZZ_STRIDE=$stride KVRV_FUZZ_SECONDS=$(( minutes * 60 )) \
      KVRV_FUZZ_PROGRESS="$logs/$index.case" \
      "build/$preset/kvrv_tests" --gtest_also_run_disabled_tests --gtest_filter='FuzzLong.*' >"$logs/$index.log" 2>&1 &
    pids[index]=$!
    process_preset[$index]=$preset
    index=$(( index + 1 ))
  done
done

status=0
for ((i = 0; i < index; i++)); do
  if ! wait "${pids[i]}"; then
    status=1
    preset=${process_preset[$i]}
    seed=$(tr -d ' \n' < "$logs/$i.case" 2>/dev/null || echo "?")
    echo "FAILED in $preset at case $seed; rerun it with:"
    echo "  KVRV_FUZZ_SEED=$seed build/$preset/kvrv_tests --gtest_filter='Blocks/Fuzz.*/0'"
    tail -n 20 "$logs/$i.log" | sed 's/^/    /'
  fi
done

# Each process ends with "fuzz counts: cases=N family=count ..."; add them up per build and in all.
for preset in "${preset_list[@]}" all; do
  for ((i = 0; i < index; i++)); do
    if [ "$preset" = all ] || [ "${process_preset[$i]}" = "$preset" ]; then
      grep -h '^fuzz counts:' "$logs/$i.log" || true
    fi
  done | awk '{ for (f = 3; f <= NF; ++f) { split($f, kv, "="); sum[kv[1]] += kv[2] } }
              END { for (k in sum) printf "%s %.0f\n", k, sum[k] }' |
    sort | awk -v name="$preset" '
      $1 == "cases" { cases = $2; next }
      { gsub("_", " ", $1); line = line "; " $1 " " $2 }
      END { print name ": " cases " cases" line }'
done
exit $status
