#!/usr/bin/env bash
# The release files the Windows build leaves in dist/release/: the zip holds
# exactly the editor, its guide and licence and the samples, byte for byte as
# built, in a sound archive; the installer is an NSIS program of this version.
#   check_release.sh DIST VERSION
set -uo pipefail
dist=$1 version=$2
zip=$dist/release/cdmenu-$version.zip
setup=$dist/release/cdmenu-$version-setup.exe
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }

for f in "$zip" "$setup"; do
  [ -s "$f" ] && pass "$(basename "$f"): $(stat -c %s "$f") bytes" || fail "$f is missing or empty"
done
[ -z "$(find "$dist/release" -name '*.part')" ] || fail "half-written files left in $dist/release"

expected='MENUEDIT.EXE
CDMENU.EXE
menu.chm
license.txt
samples/SAMPLE1.EXE
samples/SAMPLE2.EXE
samples/SAMPLE3.EXE
samples/SAMPLE4.EXE'
entries=$(unzip -Z1 "$zip" 2>&1)
[ "$entries" = "$expected" ] && pass "zip entries" || fail "zip entries are:
$entries"
unzip -tq "$zip" >/dev/null 2>&1 && pass "zip sound" || fail "unzip -t finds faults in $zip"

while read -r entry; do
  unzip -p "$zip" "$entry" | cmp -s - "$dist/${entry#samples/}" \
    && pass "$entry as built" || fail "$entry differs from $dist/${entry#samples/}"
done <<<"$expected"

# Notepad before Windows 10 (1809) needs CR LF.
line_ends=$(unzip -p "$zip" license.txt | tr -cd '\n' | wc -c)
crlf_ends=$(unzip -p "$zip" license.txt | LC_ALL=C grep -c $'\r$')
[ "$line_ends" -gt 0 ] && [ "$crlf_ends" = "$line_ends" ] && pass "license.txt has Windows line ends" \
  || fail "license.txt: $crlf_ends of $line_ends line ends have CR"

# A Windows program whose NSIS header and version text are there; the
# version resource holds its strings in UTF-16.
[ "$(head -c 2 "$setup")" = MZ ] && pass "installer is a Windows program" || fail "installer has no MZ header"
LC_ALL=C grep -aq NullsoftInst "$setup" && pass "installer carries an NSIS archive" || fail "no NSIS archive in the installer"
utf16=$(printf '%s' "CD Menu Toolkit $version Setup" | sed 's/./&\\x00/g')
LC_ALL=C grep -aqP "$utf16" "$setup" && pass "installer version $version" || fail "no version $version in the installer"

echo "$failures failed"
[ $failures -eq 0 ]
