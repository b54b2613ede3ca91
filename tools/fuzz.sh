#!/usr/bin/env bash
# Fuzzes the readers of outside input, one target per reader, one target at
# a time on one core (niced: the machine is shared), and prints a table:
# inputs run, inputs a second (by the clock, and per second of processor time
# the target had: on a shared machine the two differ), coverage (libFuzzer's
# cov and ft at the end), corpus size and findings. Each target keeps its corpus in
# build/native/tests/fuzz/corpus/TARGET and its findings in .../findings/TARGET.
#   tools/fuzz.sh [--build DIR] [TARGET[:OPTION]...] [libFuzzer options]
#   tools/fuzz.sh -runs=1000000                 every target, a million inputs each
#   tools/fuzz.sh fuzz_player_data -max_total_time=600
#   tools/fuzz.sh fuzz_save_record:-max_total_time=900 fuzz_disc_check -max_total_time=300
# Without options each target runs for 60 s; an option after a target's name
# is its own and overrides the common one. Ends with 1 when any target found
# a failure (the input and the log are named), 0 otherwise.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build/native
if [ "${1:-}" = "--build" ]; then build=$2; shift 2; fi
case "${1:-}" in -h|--help) sed -n '2,13s/^# \{0,1\}//p' "$0"; exit 0 ;; esac

work=$build/tests/fuzz
if [ ! -f "$work/targets.txt" ]; then
  (cd "$root" && cmake --preset native >/dev/null)
fi
# Target names and their longest inputs, as tests/fuzz/CMakeLists.txt lists them.
declare -A max_len=()
all=()
while read -r name len; do
  [ -n "$name" ] || continue
  max_len[$name]=$len
  all+=("$name")
done <"$work/targets.txt"

targets=()
declare -A own=()
while [ $# -gt 0 ] && [ "${1#-}" = "$1" ]; do
  name=${1%%:*}
  [ -n "${max_len[$name]:-}" ] || { echo "fuzz.sh: no target $name (targets: ${all[*]})" >&2; exit 2; }
  if [ "$name" != "$1" ]; then
    own[$name]=${1#*:}
    [ "${own[$name]#-}" != "${own[$name]}" ] || { echo "fuzz.sh: $1: an option starts with -" >&2; exit 2; }
  fi
  targets+=("$name")
  shift
done
[ ${#targets[@]} -gt 0 ] || targets=("${all[@]}")
[ $# -gt 0 ] || set -- -max_total_time=60
options=("$@")

cmake --build "$build" -j1 --target make_fuzz_seeds "${targets[@]}" >/dev/null
"$work/make_fuzz_seeds" "$work/seeds"

# FILE COMMAND...: runs the command, with its processor time into FILE where GNU time is installed.
timed() {
  local times=$1
  shift
  if [ -x /usr/bin/time ]; then /usr/bin/time -f '%U %S %e' -o "$times" "$@"; else "$@"; fi
}

final_stat() { grep -a -E "^stat::$1:" "$2" | awk '{print $2}' | tail -n 1; }

printf '%-26s %12s %10s %10s %7s %7s %7s %9s\n' target inputs inputs/s per-cpu-s cov ft corpus findings
total=0
failed=0
findings_all=0
started=$SECONDS
for target in "${targets[@]}"; do
  corpus=$work/corpus/$target
  findings=$work/findings/$target
  log=$work/logs/$target.log
  mkdir -p "$corpus" "$findings" "$work/logs" "$work/seeds/$target"
  before=$(find "$findings" -type f | wc -l)
  status=0
  rm -f "$work/logs/$target.cpu"
  timed "$work/logs/$target.cpu" nice -n 10 "$work/$target" "${options[@]}" ${own[$target]:+"${own[$target]}"} \
    -max_len="${max_len[$target]}" -timeout=10 \
    -print_final_stats=1 -artifact_prefix="$findings/" "$corpus" "$work/seeds/$target" >"$log" 2>&1 || status=$?
  found=$(( $(find "$findings" -type f | wc -l) - before ))
  [ "$status" -eq 0 ] || [ "$found" -gt 0 ] || found=1
  runs=$(final_stat number_of_executed_units "$log")
  # libFuzzer's own rate counts whole seconds; the clock's is finer where GNU time ran.
  rate=$(final_stat average_exec_per_sec "$log")
  cpu_rate=""
  if [ -f "$work/logs/$target.cpu" ]; then
    read -r cpu_rate clock_rate < <(awk -v runs="${runs:-0}" '/^[0-9.]+ [0-9.]+ [0-9.]+$/ {
      s = $1 + $2; printf "%d %d\n", (s > 0 ? runs / s : 0), ($3 > 0 ? runs / $3 : 0) }' "$work/logs/$target.cpu")
    [ "${clock_rate:-0}" -gt 0 ] && rate=$clock_rate
  fi
  # The last status line carries the coverage the run reached.
  last=$(grep -a -E '^#[0-9]+.* cov: ' "$log" | tail -n 1)
  cov=$(sed -nE 's/.* cov: ([0-9]+).*/\1/p' <<<"$last")
  ft=$(sed -nE 's/.* ft: ([0-9]+).*/\1/p' <<<"$last")
  printf '%-26s %12s %10s %10s %7s %7s %7s %9s\n' "$target" "${runs:-?}" "${rate:-?}" "${cpu_rate:-?}" \
    "${cov:-?}" "${ft:-?}" \
    "$(find "$corpus" -type f | wc -l)" "$found"
  total=$((total + ${runs:-0}))
  findings_all=$((findings_all + found))
  if [ "$found" -gt 0 ]; then
    failed=1
    grep -a -E 'property broken|ERROR: |SUMMARY|Test unit written' "$log" | sed 's/^/    /' | head -n 6
    echo "    log: $log"
  fi
done
printf '%-26s %12s\n' total "$total"
# The closing note of a campaign: all it ran, how long, and what it found.
echo "${#targets[@]} targets, $total inputs in $((SECONDS - started)) s, $findings_all findings"
exit "$failed"
