#!/usr/bin/env bash
# tools/cdmenu on a demo disc laid out in a folder with a space in its name:
# Linux paths in and out, the exit codes, and the image it makes or refuses.
#   cdmenu_script_test.sh TOOLS DEMO-MAKER WORK-FOLDER
set -uo pipefail
tools=$(realpath "$1") maker=$(realpath "$2") work=$3
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }

rm -rf "$work" && mkdir -p "$work/My Demo" || exit 1
demo=$(realpath "$work/My Demo")
cd "$work" || exit 1
dist=$(winepath -w "$tools/../dist") target=$(winepath -w "$demo")
made=$(wine "$maker" "$dist" "$target\\" 2>&1) || { echo "FAIL: the demo could not be laid out: $made"; exit 1; }

# A relative project path, with a space.
out=$("$tools/cdmenu" build "My Demo/Demo.TL2" --iso disc.iso --label DEMO 2>&1)
status=$?
[ $status -eq 0 ] && pass "clean build: exit 0" || fail "clean build: exit $status: $out"
grep -qxF "Wrote $demo/CD/MENU/START/MENU.EXE" <<<"$out" && pass "written paths are Linux paths" \
  || fail "no Linux path of MENU.EXE in: $out"
grep -qF "Wrote $demo/CD/MENU/START/ICON01.ICO (from $demo/" <<<"$out" && pass "both paths of an icon line" \
  || fail "icon line: $out"
[ -s disc.iso ] && xorriso -indev disc.iso -find /MENU/START -name MENU.EXE 2>/dev/null | grep -q MENU.EXE \
  && pass "the image holds the built player" || fail "no image, or no player in it"

# An item's target gone: the check finds it, and no image unless forced.
rm "$demo/CD/PROGRAMS/SAMPLE3/SAMPLE3.EXE" disc.iso
out=$("$tools/cdmenu" check "$demo/Demo.TL2" 2>&1)
status=$?
[ $status -eq 1 ] && grep -qF "not on the disc: $demo/CD/PROGRAMS/SAMPLE3/SAMPLE3.EXE" <<<"$out" \
  && pass "check: exit 1 naming the Linux path" || fail "check: exit $status: $out"
out=$("$tools/cdmenu" build "$demo/Demo.TL2" --iso disc.iso 2>&1)
status=$?
[ $status -eq 1 ] && [ ! -e disc.iso ] && grep -qF -- "--force" <<<"$out" \
  && pass "findings refuse the image" || fail "findings: exit $status, image $(ls disc.iso 2>&1): $out"
out=$("$tools/cdmenu" build "$demo/Demo.TL2" --iso disc.iso --force 2>&1)
status=$?
[ $status -eq 1 ] && [ -s disc.iso ] && pass "--force makes it, exit 1" || fail "--force: exit $status: $out"

# What cannot be used.
printf 'no project\r\n' >junk.TL2
for line in "check junk.TL2" "check missing.TL2" "build My\ Demo/Demo.TL2 --label X" "check My\ Demo/Demo.TL2 --iso x.iso" \
            "burn junk.TL2" "" "--bogus"; do
  eval "set -- $line"
  out=$("$tools/cdmenu" "$@" 2>&1)
  status=$?
  [ $status -eq 2 ] && pass "'$line': exit 2" || fail "'$line': exit $status: $out"
done
[ ! -e x.iso ] && pass "no image for a refused line" || fail "x.iso made"
grep -qxF "CDMENU: $work/junk.TL2: not a project file: it names no data file" <<<"$("$tools/cdmenu" check junk.TL2 2>&1)" \
  && pass "a bad project is named by its Linux path" || fail "junk.TL2 message"

echo "$failures failed"
[ $failures -eq 0 ]
