#!/usr/bin/env bash
# The main job: installs what is missing, builds everything, lays out the demo
# disc with its project and opens the editor on it under Wine. The demo lives
# in build/demo, which Wine programs see as drive D:.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

tools/install-deps.sh
cmake --preset windows >/dev/null
cmake --build --preset windows

export WINEPREFIX=$root/build/windows/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
tools/wine-prefix.sh "$WINEPREFIX" "$root/build/windows/drives" >/dev/null

demo=$root/build/demo
rm -rf "$demo" && mkdir -p "$demo"
ln -sfn "$demo" "$WINEPREFIX/dosdevices/d:"
wine build/windows/demo/make_demo_project.exe "$(winepath -w dist)" 'D:\' >/dev/null
echo "Demo disc: $demo/CD (D:\\CD), project D:\\Demo.TL2"

if [ -z "${DISPLAY:-}" ]; then
  echo "No display: set DISPLAY (or run under xvfb-run) to see the editor." >&2
  exit 1
fi
echo "Opening the editor on the demo project. Press Build (Ctrl+B), then run tools/play-demo.sh."
wine dist/MENUEDIT.EXE 'D:\Demo.TL2' || true   # the editor ends with exit code 1
