#!/usr/bin/env bash
# Makes a CD image of a CD root folder: ISO 9660 with Joliet names, so Windows
# sees the long names and older readers the upper-case 8.3 ones (AUTORUN.INF).
#   tools/make-iso.sh CDROOT OUTPUT.iso [VOLUME-LABEL]
#   tools/make-iso.sh --check-label VOLUME-LABEL   (checks it, writes nothing)
set -euo pipefail

usage() {
  cat >&2 <<'EOF'
Usage: make-iso.sh CDROOT OUTPUT.iso [VOLUME-LABEL]
       make-iso.sh --check-label VOLUME-LABEL
  CDROOT        the folder whose contents become the disc
  OUTPUT.iso    the image to write (outside CDROOT; replaced if it exists)
  VOLUME-LABEL  1 to 16 characters of A-Z, 0-9 and _ (default: from CDROOT's name)
EOF
}
fail() { echo "make-iso.sh: $*" >&2; exit 2; }

check_label() {
  [[ "$1" =~ ^[A-Z0-9_]{1,16}$ ]] || fail "volume label '$1' must be 1 to 16 characters of A-Z, 0-9 and _"
}
if [ $# -eq 2 ] && [ "$1" = --check-label ]; then check_label "$2"; exit 0; fi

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
  check_label "$label"
else
  # Joliet keeps 16 characters of a volume name.
  label=$(printf '%s' "${root##*/}" | tr '[:lower:]' '[:upper:]' | tr -c 'A-Z0-9_' '_' | cut -c1-16)
  [[ "$label" =~ ^_*$ ]] && label=CDROM
fi

# A build of the menu that did not finish leaves its files (~MB and five hex
# digits, its journal ~MBSTAGE, ~MBPLACE or ~MBUNDO) beside the outputs, some
# of them old, some new: the next build finishes or undoes it; a build that
# runs holds ~MBHOLD. Such a tree is no disc. A folder of such a name blocks
# the build and is named too. Nothing is removed here: a file may merely look like one.
unfinished=$(cd "$root" && find . \( -type f -o -type d \) \( -iname '~MB[0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F]' \
  -o -iname '~MBSTAGE' -o -iname '~MBPLACE' -o -iname '~MBUNDO' -o -iname '~MBHOLD' \) -print |
  sed 's|^\.|  |' | LC_ALL=C sort)
if [ -n "$unfinished" ]; then
  echo "make-iso.sh: the CD root holds files of a build of the menu that did not finish; build the menu again" \
    "(it finishes or undoes that build), or remove them if they are not the build's:" >&2
  printf '%s\n' "$unfinished" >&2
  exit 1
fi

# The rules of the names a disc keeps, shared with the editor's disc check.
rules=$(dirname -- "${BASH_SOURCE[0]}")/disc-names.txt
[ -r "$rules" ] || fail "the name rules '$rules' cannot be read"
name_max='' path_weight_max='' replaced=''
while IFS='=' read -r key value; do
  case $key in name_max | path_weight_max | replaced) printf -v "$key" '%s' "$value" ;; esac
done <"$rules"
[[ $name_max =~ ^[0-9]+$ && $path_weight_max =~ ^[0-9]+$ && $replaced =~ ^[0-9\ -]+$ ]] ||
  fail "'$rules' lacks name_max, path_weight_max or replaced"
replaced_chars=''
for code in $replaced; do
  for ((c = ${code%-*}; c <= ${code#*-}; c++)); do
    printf -v char "\\$(printf %03o "$c")"  # printf -v, so a line feed stays
    replaced_chars+=$char
  done
done

# Each name the disc would change or leave out, with the reason. Characters
# are counted, not bytes, as Joliet counts them.
names_refused() {
  local LC_ALL=C.UTF-8 path name slashes
  while IFS= read -r -d '' path; do
    path=${path#.}
    name=${path##*/}
    slashes=${path//[!\/]/}
    if [ -L "$root$path" ]; then
      echo "  $path (a symbolic link)"
    elif [ ${#name} -gt "$name_max" ]; then
      echo "  $path (a name of more than $name_max characters)"
    elif [[ $name == *["$replaced_chars"]* ]]; then
      echo "  $path (a character the disc replaces, such as * : ; ? \\ or a control character)"
    elif [ $((2 * ${#path} - ${#slashes})) -gt "$path_weight_max" ]; then
      echo "  $path (the path is too long for the disc's long names)"
    fi
  done < <(cd "$root" && find . -mindepth 1 -print0 | LC_ALL=C sort -z)
}
refused=$(names_refused)
if [ -n "$refused" ]; then
  echo "make-iso.sh: these names cannot go onto the disc as they are; rename or remove them:" >&2
  printf '%s\n' "$refused" >&2
  exit 1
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

# The last guard, for whatever the rules above miss: xorriso drops or changes
# names quietly, so every path of the folder must come back from the image's
# Joliet tree as it was.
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
