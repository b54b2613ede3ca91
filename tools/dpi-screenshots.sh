#!/usr/bin/env bash
# Pictures of every window of the player and the editor at one display DPI,
# the whole desktop each, to compare layouts across a change or across scales:
#   tools/dpi-screenshots.sh DPI OUT [DIST]
# DPI is 96, 144 or 192; OUT receives player-startup, player-group,
# player-about, editor-main, editor-setup, editor-group, editor-item,
# editor-about, editor-newdisc, editor-open, editor-icon and editor-addfiles
# (.png, and .rgb: raw pixels for a byte-for-byte comparison).
# DIST (default dist/) holds the MENU.EXE and MENUEDIT.EXE to picture.
# Uses the build tree's Wine prefix; its DPI is set back to 96 afterwards.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dpi=$1
out=$(mkdir -p "$2" && cd "$2" && pwd)
dist=$(cd "${3:-$root/dist}" && pwd)
case $dpi in 96|144|192) ;; *) echo "DPI must be 96, 144 or 192" >&2; exit 2 ;; esac
cd "$root"
build=$root/build/windows
for needed in "$build/tests/gui/screenshot_steps.exe" "$build/demo/make_demo_project.exe" \
              "$dist/MENU.EXE" "$dist/MENUEDIT.EXE"; do
  [ -f "$needed" ] || { echo "missing: $needed (build the windows preset first)" >&2; exit 2; }
done

export WINEPREFIX=$build/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
tools/wine-prefix.sh "$WINEPREFIX" "$build/drives" >/dev/null
steps=$build/tests/gui/screenshot_steps.exe

display=95
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1600x1200x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
set_dpi() {
  wineserver -k 2>/dev/null || true
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
  wineserver -w
}
finish() {
  set_dpi 96 || true
  wineserver -k 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
}
trap finish EXIT
export DISPLAY=":$display"
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done

# The demo disc as a build lays it out, with the player from DIST.
demo=$build/dpi-screenshot-demo
rm -rf "$demo" && mkdir -p "$demo"
wine "$build/demo/make_demo_project.exe" "$(winepath -w "$dist")" "$(winepath -w "$demo")" >/dev/null
disc=$demo/CD/MENU/START
cp "$dist/MENU.EXE" "$disc/"
cp "$demo/Demo.DAT" "$disc/MENU.DAT"
cp "$demo/ART/DISC.ICO" "$disc/ICON00.ICO"
cp "$demo/ART/PROGRAMS.ICO" "$disc/ICON01.ICO"
cp "$demo/ART/DOCUMENTS.ICO" "$disc/ICON02.ICO"

set_dpi "$dpi"
desktop=(explorer /desktop=shots,1600x1200)
# The desktop first, on its own: an explorer that makes the desktop stays
# until it closes, and a step started that way would never return.
desktop_up() { wine "${desktop[@]}" >/dev/null 2>&1 & sleep 3; }
# Until the window with this caption is up: a start can take long under an emulator.
wait_for() { for _ in $(seq 60); do xwininfo -root -tree -display "$DISPLAY" | grep -qF "$1" && return; sleep 1; done; }
run() { timeout 120 wine "${desktop[@]}" "$steps" "$@" || echo "step failed: $*" >&2; sleep 1; }
# The screen as Wine draws it (an X screenshot shows some dialogs black), once
# it stands still (a slow start paints late) or after 4 tries: the about box's
# logo never stands still.
shot() {
  local previous=""
  sleep 2
  for _ in $(seq 4); do
    rm -f "$out/$1.bmp"
    # The explorer of the desktop starts the step and returns at once.
    wine "${desktop[@]}" "$steps" capture "$(winepath -w "$out/$1.bmp")" || true
    for _ in $(seq 60); do [ -f "$out/$1.bmp" ] && break; sleep 0.5; done
    convert "$out/$1.bmp" -depth 8 "rgb:$out/$1.rgb"
    [ -n "$previous" ] && cmp -s "$out/$1.rgb" "$previous" && break
    previous=$out/$1.previous.rgb
    cp "$out/$1.rgb" "$previous"
    sleep 1
  done
  convert "$out/$1.bmp" -define png:exclude-chunks=date,time "$out/$1.png"
  rm -f "$out/$1.bmp" "$out/$1.previous.rgb"
  echo "$out/$1.png"
}

desktop_up
(cd "$disc" && wine "${desktop[@]}" MENU.EXE >/dev/null 2>&1 &)
wait_for '"QUILLFERN CD Menu"'
shot player-startup
run group 0
run item 1
shot player-group
run about
shot player-about
run dismiss
run close
wineserver -k; sleep 1  # the player and its desktop gone before the editor comes

desktop_up
(cd "$demo" && wine "${desktop[@]}" "$dist/MENUEDIT.EXE" "$(winepath -w "$demo/Demo.TL2")" >/dev/null 2>&1 &)
wait_for '"Tessaloom v2.01'
run editor group 0
run editor item 2
shot editor-main
for dialog in setup:24331 group:24328 item:24329 about:24335 newdisc:24351; do
  run editor command "${dialog#*:}"
  shot "editor-${dialog%%:*}"
  run editor dismiss
done
# The file dialogs: Open, Set Main Icon (one file) and Add Files (several, into the selected group).
run editor group 0
for dialog in open:24322 icon:24346 addfiles:24349; do
  run editor command "${dialog#*:}"
  shot "editor-${dialog%%:*}"
  run editor dismiss
done
run editor close
