#!/usr/bin/env bash
# Prints the sizes of the programs in dist/ and checks the player's budget:
# it is copied onto every disc and carried inside the editor. No program may
# carry the C++ library's exception handling: the programs throw nothing, and
# one call into a library function that can throw (new, new (std::nothrow),
# std::vector) links its unwinder, demangler and printf, over 100 KB.
#   tools/size-report.sh [DIST]
set -euo pipefail
dist=${1:-$(cd "$(dirname "$0")/.." && pwd)/dist}
budget=26112
status=0
for f in "$dist"/*.EXE; do
  printf '%-14s %7d bytes\n' "$(basename "$f")" "$(stat -c %s "$f")"
done
for f in "$dist"/*.EXE; do
  if grep -qa "terminate called" "$f"; then
    echo "$(basename "$f") carries the C++ library's exception handling: a call that can throw has crept in"
    status=1
  fi
done
size=$(stat -c %s "$dist/MENU.EXE")
if [ "$size" -le "$budget" ]; then
  echo "MENU.EXE: $size of $budget bytes ($((budget - size)) to spare)"
else
  echo "MENU.EXE: $size bytes, over the budget of $budget by $((size - budget))"
  status=1
fi
exit $status
