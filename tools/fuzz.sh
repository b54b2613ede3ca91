#!/usr/bin/env bash
# Fuzzes the menu data readers and prints how many inputs ran.
#   tools/fuzz.sh [--build DIR] [libFuzzer options, e.g. -runs=1000000 or -max_total_time=60]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build/native
if [ "${1:-}" = "--build" ]; then build=$2; shift 2; fi
[ $# -gt 0 ] || set -- -max_total_time=60

if [ ! -x "$build/tests/fuzz/fuzz_menu_reader" ]; then
  cmake --preset native >/dev/null
  cmake --build "$build" --target fuzz_menu_reader make_fuzz_seeds >/dev/null
fi
work=$build/tests/fuzz
mkdir -p "$work/seeds" "$work/corpus"
"$work/make_fuzz_seeds" "$work/seeds"
log=$work/last-run.log
start=$SECONDS
"$work/fuzz_menu_reader" "$@" -max_len=1200000 -print_final_stats=1 "$work/corpus" "$work/seeds" >"$log" 2>&1 || {
  tail -n 40 "$log"
  echo "fuzzing found a failure (log: $log)"
  exit 1
}
runs=$(grep -E '^stat::number_of_executed_units' "$log" | awk '{print $2}')
echo "fuzz_menu_reader: ${runs:-?} inputs in $((SECONDS - start)) s, no finding"
