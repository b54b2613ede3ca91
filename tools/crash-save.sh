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

. tools/wine-session.sh

tools/wine-prefix.sh "$WINEPREFIX" "$root/build/windows/drives" >/dev/null
CRASH_SAVE_RUNS=$runs build/windows/wine-run.sh build/windows/tests/gui/crash_save_gui_tests.exe \
  --gtest_filter='CrashSave.AKilledSave*' | grep -E '^crash-save:|Failure|Which|FAILED|PASSED|killed after'
