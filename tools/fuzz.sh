#!/usr/bin/env bash
# Fuzzes the readers of outside input and prints how many inputs each ran:
# the menu data readers (fuzz_menu_reader), and the command line, the files an
# interrupted save leaves and the locations the disc check follows
# (fuzz_project_inputs).
#   tools/fuzz.sh [--build DIR] [libFuzzer options, e.g. -runs=1000000 or -max_total_time=60]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build/native
if [ "${1:-}" = "--build" ]; then build=$2; shift 2; fi
[ $# -gt 0 ] || set -- -max_total_time=60

work=$build/tests/fuzz
if [ ! -x "$work/fuzz_menu_reader" ] || [ ! -x "$work/fuzz_project_inputs" ]; then
  cmake --preset native >/dev/null
  cmake --build "$build" --target fuzz_menu_reader fuzz_project_inputs make_fuzz_seeds >/dev/null
fi
mkdir -p "$work/seeds" "$work/corpus" "$work/project-corpus"
"$work/make_fuzz_seeds" "$work/seeds"

# target, longest input, corpus folders
fuzz() {
  local target=$1 max_len=$2; shift 2
  local log=$work/$target.log start=$SECONDS
  "$work/$target" "${options[@]}" -max_len="$max_len" -print_final_stats=1 "$@" >"$log" 2>&1 || {
    tail -n 40 "$log"
    echo "fuzzing $target found a failure (log: $log)"
    exit 1
  }
  local runs
  runs=$(grep -E '^stat::number_of_executed_units' "$log" | awk '{print $2}')
  echo "$target: ${runs:-?} inputs in $((SECONDS - start)) s, no finding"
}
options=("$@")
fuzz fuzz_menu_reader 1200000 "$work/corpus" "$work/seeds"
fuzz fuzz_project_inputs 4096 "$work/project-corpus"
