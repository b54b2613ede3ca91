#!/usr/bin/env bash
# Kills the editor and CDMENU N times (in turn) while they build the largest
# menu, at times spread over a build, and prints how many kills the next
# build's settling turned into the previous build, the new one, or a mix of
# both (mixed), and how many files of the build stayed.
#   tools/crash-build.sh [N]     (default 20)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
runs=${1:-20}

tools/install-deps.sh
cmake --preset windows >/dev/null
cmake --build --preset windows --target crash_build_gui_tests menuedit cdmenu >/dev/null

. tools/wine-session.sh

tools/wine-prefix.sh "$WINEPREFIX" "$root/build/windows/drives" >/dev/null
CRASH_BUILD_RUNS=$runs build/windows/wine-run.sh build/windows/tests/gui/crash_build_gui_tests.exe \
  --gtest_filter='CrashBuild.*' | grep -E '^crash-build:|Failure|Which|FAILED|PASSED|killed after'
