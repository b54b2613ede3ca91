#!/usr/bin/env bash
# A drive S: of 2 MB for the tests that fill a disk: a tmpfs linked into the
# Wine prefix. Without the right to mount (not root), S: is not made and those
# tests skip.
#   tools/small-drive.sh mount|unmount PREFIX DRIVES
set -uo pipefail
action=$1 prefix=$2 drives=$3
folder=$drives/small
case "$action" in
  mount)
    mkdir -p "$folder"
    mountpoint -q "$folder" || mount -t tmpfs -o size=2m,mode=0777 tmpfs "$folder" 2>/dev/null \
      || { echo "no small drive: cannot mount a tmpfs here"; rm -f "$prefix/dosdevices/s:"; exit 0; }
    ln -sfn "$folder" "$prefix/dosdevices/s:"
    echo "S: is a 2 MB drive at $folder" ;;
  unmount)
    rm -f "$prefix/dosdevices/s:"
    mountpoint -q "$folder" && umount "$folder"
    exit 0 ;;
  *) echo "usage: small-drive.sh mount|unmount PREFIX DRIVES" >&2; exit 2 ;;
esac
