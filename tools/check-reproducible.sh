#!/usr/bin/env bash
# Two builds of one source give the same bytes: builds the release a second
# time, from a copy of the sources in another folder and in a build tree of
# its own, and compares every file it makes with the first build's dist/.
#   tools/check-reproducible.sh [--keep] [DIST [WORK]]
# DIST: the first build's output (default: dist/, the windows preset's);
# WORK: where the second build goes (default: a temporary folder, removed).
# The second tree builds only the release's targets. Both builds take their
# time from SOURCE_DATE_EPOCH, by default the commit's (git log -1 --format=%ct).
# Exit code: 0 the same, 1 files differ or are missing, 2 the build failed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
keep=0
[ "${1:-}" = --keep ] && { keep=1; shift; }
dist=$(realpath -m -- "${1:-$root/dist}")
work=${2:-}
if [ -z "$work" ]; then
  work=$(mktemp -d "${TMPDIR:-/tmp}/reproducible.XXXXXX")
  [ $keep -eq 1 ] || trap 'rm -rf "$work"' EXIT
fi
work=$(realpath -m -- "$work")
[ -d "$dist/release" ] || { echo "check-reproducible: no release in $dist: build it first (cmake --build --preset windows)" >&2; exit 2; }
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH=$(git -C "$root" log -1 --format=%ct)
fi
export SOURCE_DATE_EPOCH

# Another path, deeper and with other names, so a path that leaks in shows.
source_copy=$work/second/source-copy tree=$work/second/build-tree other=$work/second/dist-out
rm -rf "$work/second"
mkdir -p "$source_copy"
(cd "$root" && git ls-files -z --cached --others --exclude-standard \
   | while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done \
   | tar --null -T - -cf -) | tar -xf - -C "$source_copy"

start=$SECONDS
# Not niced: CTest runs this alone, and a niced build starves behind any busy
# process on the machine until it outruns the test's time limit.
if ! { cmake -S "$source_copy" -B "$tree" -DCMAKE_TOOLCHAIN_FILE="$source_copy/cmake/mingw-i686.cmake" \
         -DCMAKE_BUILD_TYPE=MinSizeRel -DDIST_DIR="$other" >"$work/second/configure.log" 2>&1 &&
       cmake --build "$tree" --parallel 2 --target release >"$work/second/build.log" 2>&1; }; then
  tail -n 30 "$work/second/configure.log" "$work/second/build.log" >&2
  echo "check-reproducible: the second build failed (logs in $work/second)" >&2
  exit 2
fi
echo "Second build of the release: $((SECONDS - start)) s in $tree"

failures=0
# Every file the second build made, and the release's own list, which must be among them.
release=$(cd "$other" && find . -type f | sed 's|^\./||' | sort)
for needed in MENU.EXE MENUEDIT.EXE CDMENU.EXE menu.chm license.txt SAMPLE1.EXE SAMPLE2.EXE SAMPLE3.EXE SAMPLE4.EXE; do
  grep -qxF "$needed" <<<"$release" || { echo "FAIL: the second build made no $needed"; failures=$((failures + 1)); }
done
[ -n "$(find "$other/release" -name '*.zip')" ] && [ -n "$(find "$other/release" -name '*-setup.exe')" ] \
  || { echo "FAIL: the second build made no zip or installer"; failures=$((failures + 1)); }
while IFS= read -r f; do
  if [ ! -f "$dist/$f" ]; then
    echo "FAIL: $f: made by the second build only"; failures=$((failures + 1))
  elif difference=$(cmp -- "$dist/$f" "$other/$f" 2>&1); then
    echo "same: $f ($(stat -c %s "$dist/$f") bytes)"
  else
    echo "FAIL: $f differs: ${difference#"$dist/$f "}"; failures=$((failures + 1))
  fi
done <<<"$release"

# The player the editor carries is the player built: MENU.EXE lies whole in MENUEDIT.EXE.
if python3 - "$dist/MENU.EXE" "$dist/MENUEDIT.EXE" "$other/MENUEDIT.EXE" <<'EOF'
import sys
player = open(sys.argv[1], 'rb').read()
sys.exit(0 if all(player in open(f, 'rb').read() for f in sys.argv[2:]) else 1)
EOF
then echo "same: the player inside MENUEDIT.EXE is MENU.EXE"
else echo "FAIL: MENUEDIT.EXE does not carry MENU.EXE as built"; failures=$((failures + 1)); fi

# A folder of either build in a program names a path that leaks.
for f in "$other"/*.EXE; do
  f=$(basename "$f")
  for folder in "$root" "$source_copy" "$tree" "$work"; do
    if LC_ALL=C grep -aqF -- "$folder" "$other/$f" "$dist/$f"; then
      echo "FAIL: $f holds the path $folder"; failures=$((failures + 1))
    fi
  done
done

if [ $failures -eq 0 ]; then echo "The two builds are byte for byte the same."
else echo "$failures differences"; fi
[ $failures -eq 0 ]
