#!/usr/bin/env bash
# The main job: installs what is missing, builds everything and starts the
# player under Wine on the bundled demo menu.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

tools/install-deps.sh
cmake --preset windows >/dev/null
cmake --build --preset windows

export WINEPREFIX=$root/build/windows/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
tools/wine-prefix.sh "$WINEPREFIX" "$root/build/windows/drives" >/dev/null

# The demo disc: the player beside its data, as the build will lay it out.
disc=$root/build/demo-disc
mkdir -p "$disc/MENU"
cp dist/MENU.EXE "$disc/MENU/MENU.EXE"
cp demo/MENU.DAT "$disc/MENU/MENU.DAT"

if [ -z "${DISPLAY:-}" ]; then
  echo "No display: set DISPLAY (or run under xvfb-run) to see the player." >&2
  exit 1
fi
echo "Starting the player on $disc/MENU"
cd "$disc/MENU"
wine MENU.EXE || true   # the player always ends with exit code 1
