#!/usr/bin/env bash
# Creates the Wine prefix of a test run once, with the drives the GUI tests use:
# M: and the share \\CDSERVER\SHARE, each a folder under DRIVES.
#   tools/wine-prefix.sh PREFIX DRIVES
set -euo pipefail
prefix=$1 drives=$2
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -f "$prefix/system.reg" ]; then
  wineboot -i >/dev/null 2>&1
  wineserver -w
fi
# A virtual desktop: without a window manager, every closing dialog would
# otherwise wait about two seconds for focus events that never come.
wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1280x1024 /f >/dev/null 2>&1
# 100 %: the tests that set another DPI put it back, and a run cut short is undone here.
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 96 /f >/dev/null 2>&1
mkdir -p "$drives/m" "$drives/share" "$prefix/dosdevices/unc/cdserver"
ln -sfn "$drives/m" "$prefix/dosdevices/m:"
ln -sfn "$drives/share" "$prefix/dosdevices/unc/cdserver/share"
echo "Wine prefix ready: $prefix"
