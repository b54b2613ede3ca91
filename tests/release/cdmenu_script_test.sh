#!/usr/bin/env bash
# tools/cdmenu on a demo disc laid out in a folder with a space and
# parentheses in its name: Linux paths in and out, the exit codes, the image
# it makes or refuses, and links in the CD root.
#   cdmenu_script_test.sh TOOLS DEMO-MAKER WORK-FOLDER VERSION
set -uo pipefail
tools=$(realpath "$1") maker=$(realpath "$2") work=$3 version=$4
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }

rm -rf "$work" && mkdir -p "$work/My CD (2024)" || exit 1
demo=$(realpath "$work/My CD (2024)")
cd "$work" || exit 1
dist=$(winepath -w "$tools/../dist") target=$(winepath -w "$demo")
made=$(wine "$maker" "$dist" "$target\\" 2>&1) || { echo "FAIL: the demo could not be laid out: $made"; exit 1; }

# A relative project path, with a space and parentheses.
out=$("$tools/cdmenu" build "My CD (2024)/Demo.TL2" --iso disc.iso --label DEMO 2>&1)
status=$?
[ $status -eq 0 ] && pass "clean build: exit 0" || fail "clean build: exit $status: $out"
grep -qxF "Wrote $demo/CD/MENU/START/MENU.EXE" <<<"$out" && pass "written paths are Linux paths" \
  || fail "no Linux path of MENU.EXE in: $out"
grep -qF "Wrote $demo/CD/MENU/START/ICON01.ICO (from $demo/" <<<"$out" && pass "both paths of an icon line" \
  || fail "icon line: $out"
[ -s disc.iso ] && xorriso -indev disc.iso -find /MENU/START -name MENU.EXE 2>/dev/null | grep -q MENU.EXE \
  && pass "the image holds the built player" || fail "no image, or no player in it"
summary=$(grep -F "The CD root holds" <<<"$out")

# A main icon named beyond ASCII, in another case on Linux than in the
# project (which holds names in the code page, 1252 under Wine): the path
# comes back as the Linux file is named, in UTF-8, not in code-page bytes.
cp "$demo/Demo.TL2" project.plain && cp "$demo/ART/DISC.ICO" "$demo/ART/ÜBER.ICO"
icon="$(winepath -w "$demo/ART")$(printf '\\\xFCber.ico')" perl -pi -e 's/^appicon=.*/appicon=$ENV{icon}\r/' "$demo/Demo.TL2"
out=$("$tools/cdmenu" check "$demo/Demo.TL2" 2>&1)
grep -qxF "Main icon: opens only where Windows uses code page 1252, as this computer does: $demo/ART/ÜBER.ICO" <<<"$out" \
  && pass "a name beyond ASCII: the Linux name, in UTF-8" || fail "no $demo/ART/ÜBER.ICO in: $out"
iconv -f UTF-8 -t UTF-8 <<<"$out" >/dev/null 2>&1 && pass "all of it in UTF-8" || fail "not UTF-8: $out"
cp project.plain "$demo/Demo.TL2" && rm "$demo/ART/ÜBER.ICO"

# Folder links in the CD root: named, not followed, the size unchanged.
ln -s . "$demo/CD/LOOP1" && ln -s .. "$demo/CD/PROGRAMS/LOOP2"
out=$(timeout 300 "$tools/cdmenu" check "$demo/Demo.TL2" 2>&1)
status=$?
[ $status -eq 1 ] && grep -qxF "CD root: 2 folder links, not followed or weighed, the first: $demo/CD/LOOP1" <<<"$out" \
  && pass "links are named, not followed" || fail "links: exit $status: $out"
[ "$(grep -F "The CD root holds" <<<"$out")" = "${summary/No problems found/1 problem found}" ] \
  && pass "links add nothing to the size" || fail "size with links: $out; without: $summary"
rm "$demo/CD/LOOP1" "$demo/CD/PROGRAMS/LOOP2"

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

# An image target that would replace the project or lie in the disc, a
# value that is an option, a bad label: refused before anything is written.
cp "$demo/Demo.TL2" project.kept && cp "$demo/Demo.DAT" data.kept
ln -s "$demo/Demo.TL2" link.iso
rm -f "$demo"/CD/MENU/START/MENU.*
for line in "--iso \"$demo/Demo.TL2\"" "--iso \"My CD (2024)/Demo.DAT\"" "--iso link.iso" \
            "--iso \"$demo/CD/disc.iso\"" "--iso \"$demo/CD/MENU/START\"" "--iso --force" "--iso x.iso --label --force" \
            "--iso x.iso --label demo" "--label DEMO" "--iso nowhere/x.iso"; do
  eval "set -- $line"
  out=$("$tools/cdmenu" build "$demo/Demo.TL2" "$@" 2>&1)
  status=$?
  [ $status -eq 2 ] && pass "'$line': exit 2" || fail "'$line': exit $status: $out"
done
cmp -s project.kept "$demo/Demo.TL2" && cmp -s data.kept "$demo/Demo.DAT" && [ -L link.iso ] \
  && pass "the project is left as it was" || fail "the project was changed"
[ ! -e "$demo/CD/MENU/START/MENU.EXE" ] && [ ! -e "$demo/CD/disc.iso" ] && [ ! -e ./--force ] && [ ! -e x.iso ] \
  && pass "nothing written for a refused line" || fail "written: $(ls "$demo/CD/MENU/START" "$demo/CD" .)"

# Help and the version succeed on standard output; what cannot be used ends with 2 on standard error.
for asked in --help -h "check --help"; do
  out=$("$tools/cdmenu" $asked 2>/dev/null)
  status=$?
  [ $status -eq 0 ] && [[ $out == "Usage: tools/cdmenu "* ]] && [ -z "$("$tools/cdmenu" $asked 2>&1 >/dev/null)" ] \
    && pass "$asked: usage on standard output, exit 0" || fail "$asked: exit $status: $out"
done
out=$("$tools/cdmenu" --version 2>/dev/null)
status=$?
[ $status -eq 0 ] && [ "$out" = "CDMENU $version" ] && pass "--version: its one line, exit 0" \
  || fail "--version: exit $status: $out"
printf 'no project\r\n' >junk.TL2
for line in "check junk.TL2" "check missing.TL2" "build My\ CD\ \(2024\)/Demo.TL2 --label X" \
            "check My\ CD\ \(2024\)/Demo.TL2 --iso x.iso" "burn junk.TL2" "" "--bogus" "--version check"; do
  eval "set -- $line"
  out=$("$tools/cdmenu" "$@" 2>/dev/null)
  status=$?
  [ $status -eq 2 ] && [ -z "$out" ] && pass "'$line': exit 2, nothing on standard output" \
    || fail "'$line': exit $status: $out"
done
[ ! -e x.iso ] && pass "no image for a refused line" || fail "x.iso made"
grep -qxF "CDMENU: $work/junk.TL2: not a project file: it names no data file" <<<"$("$tools/cdmenu" check junk.TL2 2>&1)" \
  && pass "a bad project is named by its Linux path" || fail "junk.TL2 message"

# new: a tree with spaces and nested folders becomes a project, which builds.
tree="$work/New Disc (tree)"
mkdir -p "$tree/Docs/User Manual/Deep" "$tree/Pics" "$tree/Empty"
echo a >"$tree/read me.txt"; echo b >"$tree/Docs/User Manual/guide.pdf"
echo c >"$tree/Docs/User Manual/Deep/note.txt"; echo d >"$tree/Pics/a b.bmp"; echo e >"$tree/Docs/~MB0001.tmp"
ln -s .. "$tree/Docs/LOOP"
out=$(timeout 300 "$tools/cdmenu" new "$tree" "$work/New Disc.TL2" 2>&1)
status=$?
[ $status -eq 1 ] && grep -qxF "Wrote $work/New Disc.TL2" <<<"$out" && grep -qxF "4 groups, 4 items" <<<"$out" \
  && grep -qxF "Menu directory $tree/MENU" <<<"$out" \
  && grep -qxF "$tree/Docs/LOOP: a link to a folder, which is not followed" <<<"$out" \
  && pass "new: four groups of a nested tree, the link named, exit 1" || fail "new: exit $status: $out"
[ -d "$tree/MENU" ] && [ -s "$work/New Disc.DAT" ] && pass "new: the menu directory and the data file" \
  || fail "new: $(ls "$tree" "$work")"
rm "$tree/Docs/LOOP"
out=$("$tools/cdmenu" build "$work/New Disc.TL2" 2>&1)
status=$?
[ $status -eq 0 ] && grep -qxF "Wrote $tree/MENU/MENU.EXE" <<<"$out" && pass "new: its project builds clean" \
  || fail "new, then build: exit $status: $out"
cp "$work/New Disc.TL2" new.kept
for line in "new \"$tree\" \"$work/New Disc.TL2\"" "new \"$tree\" \"$work/New Disc.DAT\"" "new \"$tree\"" \
            "new \"$work/nowhere\" \"$work/Other.TL2\"" "new \"$tree\" \"$work/nowhere/Other.TL2\""; do
  eval "set -- $line"
  out=$("$tools/cdmenu" "$@" 2>&1)
  status=$?
  [ $status -eq 2 ] && pass "'$line': exit 2" || fail "'$line': exit $status: $out"
done
cmp -s new.kept "$work/New Disc.TL2" && [ ! -e "$work/Other.TL2" ] && [ ! -e "$tree/MENU1" ] \
  && pass "new: nothing replaced or written for a refused line" || fail "new wrote: $(ls "$work" "$tree")"

echo "$failures failed"
[ $failures -eq 0 ]
