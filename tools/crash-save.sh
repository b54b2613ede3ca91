#!/usr/bin/env bash
# Kills the editor N times while it saves the largest menu, at times spread
# over a save, and prints how many kills left the previous project, the new
# one, or neither (broken), and how many temporary files stayed.
#   tools/crash-save.sh [N]     (default 20)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
runs=${1:-20}

tools/install-deps.sh
cmake --preset windows >/dev/null
cmake --build --preset windows --target crash_save_gui_tests menuedit >/dev/null

export WINEPREFIX=$root/build/windows/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
xvfb_pid=""
finish() {
  wineserver -k 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  return 0
}
trap finish EXIT
display=90
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=":$display"
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done

tools/wine-prefix.sh "$WINEPREFIX" "$root/build/windows/drives" >/dev/null
CRASH_SAVE_RUNS=$runs build/windows/wine-run.sh build/windows/tests/gui/crash_save_gui_tests.exe \
  --gtest_filter='CrashSave.AKilledSave*' | grep -E '^crash-save:|Failure|Which|FAILED|PASSED|killed after'
