#!/usr/bin/env bash
# Starts the player that Build wrote onto the demo disc (after tools/run.sh and Build in the editor).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export WINEPREFIX=$root/build/windows/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
menu=$root/build/demo/CD/MENU/START
if [ ! -f "$menu/MENU.EXE" ] || [ ! -f "$menu/MENU.DAT" ]; then
  echo "No player on the demo disc yet: run tools/run.sh and press Build (Ctrl+B) in the editor first." >&2
  exit 1
fi
if [ -z "${DISPLAY:-}" ]; then
  echo "No display: set DISPLAY (or run under xvfb-run) to see the player." >&2
  exit 1
fi
cd "$menu"
wine MENU.EXE || true   # the player always ends with exit code 1
