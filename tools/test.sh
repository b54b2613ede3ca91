#!/usr/bin/env bash
# The whole test suite: installs what is missing, builds both trees and runs
# every test. The Windows tests run under Wine on an Xvfb display of their own;
# the display and the Wine server are ended when the run ends, pass or fail.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

tools/install-deps.sh

cmake --workflow --preset native

. tools/wine-session.sh

cmake --workflow --preset windows
