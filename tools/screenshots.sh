#!/usr/bin/env bash
# Renders pictures of the editor on the demo project (also with a folder just dropped, and a new disc made of a
# folder) and of the player (start-up view, a group view, the about box) into docs/, on an Xvfb display of its own
# with a Wine desktop for frames.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
tools/install-deps.sh
cmake --preset windows >/dev/null
cmake --build --preset windows --target menu screenshot_steps make_demo_project >/dev/null

build=$root/build/windows
export WINEPREFIX=$build/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
tools/wine-prefix.sh "$WINEPREFIX" "$build/drives" >/dev/null
steps="$build/tests/gui/screenshot_steps.exe"

display=95
while [ -e "/tmp/.X11-unix/X$display" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 800x600x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'wineserver -k 2>/dev/null || true; kill $xvfb 2>/dev/null || true' EXIT
export DISPLAY=":$display"
sleep 1

# The demo disc as a build lays it out; the project's data file is MENU.DAT byte for byte.
demo=$build/screenshot-demo
rm -rf "$demo" && mkdir -p "$demo"
wine "$build/demo/make_demo_project.exe" "$(winepath -w dist)" "$(winepath -w "$demo")" >/dev/null
disc=$demo/CD/MENU/START
cp dist/MENU.EXE "$disc/"
cp "$demo/Demo.DAT" "$disc/MENU.DAT"
cp "$demo/ART/DISC.ICO" "$disc/ICON00.ICO"
cp "$demo/ART/PROGRAMS.ICO" "$disc/ICON01.ICO"
cp "$demo/ART/DOCUMENTS.ICO" "$disc/ICON02.ICO"

shot() {  # the part of the desktop around the centred window: NAME [GEOMETRY]
  sleep 2
  xwd -root -display "$DISPLAY" | convert xwd:- -crop "${2:-480x300+160+150}" +repage "docs/$1.png"
  echo "docs/$1.png"
}

# Programs see only the windows of their own desktop, so the steps run on it too.
desktop=(explorer /desktop=menu,800x600)
(cd "$disc" && wine "${desktop[@]}" MENU.EXE >/dev/null 2>&1 &)
sleep 3
shot player-startup
wine "${desktop[@]}" "$steps" group 0
sleep 1
wine "${desktop[@]}" "$steps" item 1
shot player-group
wine "${desktop[@]}" "$steps" about
shot player-about
wine "${desktop[@]}" "$steps" close

# The editor on the demo project, an item of the first group selected.
(cd "$demo" && wine "${desktop[@]}" "$root/dist/MENUEDIT.EXE" "$(winepath -w "$demo/Demo.TL2")" >/dev/null 2>&1 &)
sleep 4
wine "${desktop[@]}" "$steps" editor group 0
sleep 1
wine "${desktop[@]}" "$steps" editor item 2
shot editor-demo 520x340+140+130

# Test Menu (F5) on the demo: the player it started from a drive of its own, over the editor.
wine "${desktop[@]}" "$steps" editor command 24350
wine "${desktop[@]}" "$steps" group 0
wine "${desktop[@]}" "$steps" move 250 250
sleep 1
wine "${desktop[@]}" "$steps" item 2
shot author-test 660x480+100+100
wine "${desktop[@]}" "$steps" close
sleep 2  # the drive goes once the player has ended

# The demo's folder of documents just dropped on the group list, below the first group.
wine "${desktop[@]}" "$steps" editor group 0
sleep 1
wine "${desktop[@]}" "$steps" editor drop groups "$(winepath -w "$demo/CD/DOCS")"
sleep 1
shot author-drop 520x340+140+130

# The editor after Undo (Ctrl+Z) took back a move of the first group: the
# group is in its place again and still selected.
wine "${desktop[@]}" "$steps" editor group 0
wine "${desktop[@]}" "$steps" editor command 24342
sleep 1
wine "${desktop[@]}" "$steps" editor command 24347
shot author-undo 520x340+140+130

# New Disc from Folder on a copy of the demo's files without their menu: a
# group per folder, named by its path, the folder of documents selected.
fresh="$demo/My Disc"
rm -rf "$fresh" && cp -r "$demo/CD" "$fresh" && rm -rf "$fresh/MENU" "$fresh/AUTORUN.INF"
wine "${desktop[@]}" "$steps" editor newdisc "$(winepath -w "$fresh")"
sleep 2
wine "${desktop[@]}" "$steps" editor group 1
sleep 1
wine "${desktop[@]}" "$steps" editor item 0
shot author-newdisc 520x340+140+130
