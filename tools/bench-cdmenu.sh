#!/usr/bin/env bash
# What tools/cdmenu costs on top of CDMENU.EXE under Wine: a check of a menu
# whose items are all missing, so that every item is one line with a path.
# Prints the seconds of each, best of RUNS, and the difference.
#   tools/bench-cdmenu.sh [ITEMS (default 1000, at most 1000)] [RUNS (default 3)]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
items=${1:-1000} runs=${2:-3}
[[ $items =~ ^[0-9]+$ ]] && [ "$items" -ge 1 ] && [ "$items" -le 1000 ] || { echo "bench-cdmenu.sh: ITEMS is 1 to 1000" >&2; exit 2; }
[[ $runs =~ ^[1-9][0-9]*$ ]] || { echo "bench-cdmenu.sh: RUNS is a number from 1" >&2; exit 2; }
exe=$root/dist/CDMENU.EXE
[ -f "$exe" ] || { echo "bench-cdmenu.sh: $exe is missing: build it first" >&2; exit 2; }
export WINEPREFIX=$root/build/windows/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
[ -f "$WINEPREFIX/system.reg" ] || "$root/tools/wine-prefix.sh" "$WINEPREFIX" "$root/build/windows/drives" >/dev/null

work=$(mktemp -d "${TMPDIR:-/tmp}/bench-cdmenu.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/Bench CD (1)/MENU"
cd_root=$(winepath -w "$work/Bench CD (1)")
# The menu data: groups of up to 250 items, each naming a file that is not there.
python3 - "$work/Bench.DAT" "$items" <<'EOF_DATA'
import struct, sys
path, items = sys.argv[1], int(sys.argv[2])
counts = [min(250, items - at) for at in range(0, items, 250)]
def text(value, width): return value.encode().ljust(width, b"\0")
data = text("Benchmark", 48) + text("Every item is missing.", 256) + struct.pack("<I", len(counts)) + bytes(12)
data += b"".join(text("Group %d" % (g + 1), 48) + bytes(256) for g in range(len(counts)))
data += b"!!!!@@@@####$$$$"
data += struct.pack("<I", len(counts)) + bytes(9) + bytes(counts).ljust(99, b"\0")
data += b"".join(text("Item %d" % i, 48) + bytes(256) + text("PROGRAMS\\GONE%04d.EXE" % i, 256) for i in range(items))
open(path, "wb").write(data)
EOF_DATA
printf '[MAIN]\r\ndatfile=%s\r\ncdroot=%s\r\nmenudir=%s\r\noptions=0\r\n' "$(winepath -w "$work/Bench.DAT")" \
  "$cd_root" "$cd_root\\MENU" >"$work/Bench.TL2"
project_windows=$(winepath -w "$work/Bench.TL2")

# Seconds of one run of a command. Its output goes to a file, as the
# script's own run of CDMENU.EXE does: Wine writes to a device unbuffered.
seconds() {
  local start end
  start=$(date +%s.%N)
  "$@" >"$work/out" 2>&1 || [ $? -eq 1 ]
  end=$(date +%s.%N)
  awk -v a="$start" -v b="$end" 'BEGIN { print b - a }'
}
smaller() { awk -v a="$1" -v b="$2" 'BEGIN { print (b == "" || a < b) ? a : b }'; }

output=$("$root/tools/cdmenu" check "$work/Bench.TL2" 2>&1) || true
# The two alternate, so that a machine busy for a while slows both alike.
alone="" script=""
for ((r = 0; r < runs; r++)); do
  alone=$(smaller "$(seconds wine "$exe" check "$project_windows")" "$alone")
  script=$(smaller "$(seconds "$root/tools/cdmenu" check "$work/Bench.TL2")" "$script")
done
echo "check of $items missing items, $(wc -l <<<"$output") lines of output, fastest of $runs runs each:"
echo "  $(sed -n 1p <<<"$output")"
printf '  CDMENU.EXE under wine: %.2f s\n' "$alone"
printf '  tools/cdmenu:          %.2f s\n' "$script"
echo "  the script's own part: $(awk -v a="$alone" -v b="$script" 'BEGIN { printf "%.2f", b - a }') s"
