# Sourced by the scripts that run Windows programs without a display of their
# own: the Wine settings of the build tree, an Xvfb on a free display, and,
# when the script ends, pass or fail, the Wine server, the small drive and the
# display ended. Needs $root.
export WINEPREFIX=$root/build/windows/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
xvfb_pid=""
finish() {
  wineserver -k 2>/dev/null || true
  "$root/tools/small-drive.sh" unmount "$WINEPREFIX" "$root/build/windows/drives" >/dev/null 2>&1 || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  return 0
}
trap finish EXIT

# A display number nobody uses.
display=90
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=":$display"
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done
