#!/usr/bin/env bash
# Makes a CD image of a CD root folder: ISO 9660 with Joliet names, so Windows
# sees the long names and older readers the upper-case 8.3 ones (AUTORUN.INF).
#   tools/make-iso.sh CDROOT OUTPUT.iso [VOLUME-LABEL]
set -euo pipefail

usage() {
  cat >&2 <<'EOF'
Usage: make-iso.sh CDROOT OUTPUT.iso [VOLUME-LABEL]
  CDROOT        the folder whose contents become the disc
  OUTPUT.iso    the image to write (outside CDROOT; replaced if it exists)
  VOLUME-LABEL  1 to 16 characters of A-Z, 0-9 and _ (default: from CDROOT's name)
EOF
}
fail() { echo "make-iso.sh: $*" >&2; exit 2; }

if [ $# -lt 2 ] || [ $# -gt 3 ]; then usage; exit 2; fi
[ -n "$1" ] && [ -d "$1" ] || { usage; fail "CD root '$1' is not a folder"; }
[ -n "$2" ] || { usage; fail "no output file named"; }
command -v xorriso >/dev/null || fail "xorriso is missing (tools/install-deps.sh installs it)"

root=$(cd "$1" && pwd -P)
out_dir=$(dirname -- "$2")
[ -d "$out_dir" ] || fail "folder of the output '$out_dir' does not exist"
out_dir=$(cd "$out_dir" && pwd -P)
output=$out_dir/$(basename -- "$2")
[ -d "$output" ] && fail "output '$2' is a folder"
case "$output/" in "${root%/}"/*) fail "output '$2' lies inside the CD root: the image would hold itself" ;; esac

if [ $# -eq 3 ]; then
  label=$3
  [[ "$label" =~ ^[A-Z0-9_]{1,16}$ ]] || fail "volume label '$label' must be 1 to 16 characters of A-Z, 0-9 and _"
else
  # Joliet keeps 16 characters of a volume name.
  label=$(printf '%s' "${root##*/}" | tr '[:lower:]' '[:upper:]' | tr -c 'A-Z0-9_' '_' | cut -c1-16)
  [[ "$label" =~ ^_*$ ]] && label=CDROM
fi

# Written beside the output and moved there only when whole and checked, so a
# failed run leaves an earlier image as it was.
work=$(mktemp -d "$out_dir/.make-iso.XXXXXX") || fail "cannot write into '$out_dir'"
trap 'rm -rf "$work"' EXIT
image=$work/image.iso

# Absolute paths, so no name is taken for an option.
if ! xorriso -as mkisofs -J -V "$label" -o "$image" "$root" >"$work/log" 2>&1; then
  cat "$work/log" >&2
  fail "xorriso could not make the image"
fi

# Joliet cannot hold every name (symbolic links, names over 64 characters,
# characters such as : or ?), and xorriso then drops or changes them quietly:
# every path of the folder must come back from the image's Joliet tree as it was.
(cd "$root" && find . -mindepth 1 | sed 's|^\.||' | LC_ALL=C sort) >"$work/wanted"
xorriso -read_fs norock -indev "$image" -sh_style_result on -find / 2>/dev/null \
  | grep -vx '/' | LC_ALL=C sort >"$work/found"
lost=$(LC_ALL=C comm -23 "$work/wanted" "$work/found")
if [ -n "$lost" ]; then
  echo "make-iso.sh: these names cannot go onto the disc as they are; rename or remove them:" >&2
  sed 's/^/  /' <<<"$lost" >&2
  exit 1
fi

mv -f "$image" "$output"
echo "$output: $(stat -c %s "$output") bytes, volume $label"
