#!/usr/bin/env bash
# Authenticode signatures for those who hold a code-signing certificate. The
# build itself signs nothing.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
self=$root/tools/sign.sh

usage() {
  cat <<'EOF_USAGE'
Usage: tools/sign.sh CERT.pfx [--dist DIST] [--timestamp URL]
       tools/sign.sh CERT.pfx --file PROGRAM.EXE... [--timestamp URL]
  CERT.pfx         the certificate and its private key (PKCS#12)
  (no --file)      sign the release: the programs, then a zip and an installer
                   of the signed programs, its uninstaller signed too, written
                   to DIST/signed/ (DIST: dist/, where the build left them);
                   the unsigned release stays as it is
  --file           sign these programs in place, as a disc's MENU.EXE after
                   the editor built it (the build changes the player's header)
  --timestamp URL  have a time-stamp server countersign, so the signature
                   outlives the certificate
The certificate's password is read from CDMENU_SIGN_PASSWORD, else asked for
on the terminal; it is never put on a command line.
Exit code: 0 signed, 2 nothing or not all signed.
EOF_USAGE
}
fail() { echo "sign: $*" >&2; exit 2; }

# One file in place, as NSIS calls it for its uninstaller and installer:
# signed into a copy that replaces the file only when whole.
sign_one() {
  local file=$1 timestamp=()
  [ -n "${CDMENU_SIGN_TIMESTAMP:-}" ] && timestamp=(-ts "$CDMENU_SIGN_TIMESTAMP")
  rm -f -- "$file.signed"
  if ! osslsigncode sign -pkcs12 "$CDMENU_SIGN_CERT" -readpass "$CDMENU_SIGN_PASSFILE" -h sha256 \
         -n "CD Menu Toolkit" "${timestamp[@]}" -in "$file" -out "$file.signed" >"$CDMENU_SIGN_WORK/last.log" 2>&1; then
    cat "$CDMENU_SIGN_WORK/last.log" >&2
    rm -f -- "$file.signed"
    echo "sign: $file could not be signed" >&2
    return 2
  fi
  mv -f -- "$file.signed" "$file"
  echo "Signed $file"
}
if [ "${1:-}" = --sign-one ]; then sign_one "$2"; exit; fi

cert="" dist=$root/dist files=() mode=release timestamp=""
while [ $# -gt 0 ]; do
  case "$1" in
    --help|-h) usage; exit 0 ;;
    --dist|--timestamp)
      [ $# -ge 2 ] && [ -n "$2" ] && [[ $2 != -* ]] || { usage >&2; fail "$1 needs a value"; }
      if [ "$1" = --dist ]; then dist=$2; else timestamp=$2; fi
      shift 2 ;;
    --file)
      mode=files; shift
      while [ $# -gt 0 ] && [[ $1 != -* ]]; do files+=("$1"); shift; done ;;
    -?*) usage >&2; fail "unknown option: $1" ;;
    *) [ -z "$cert" ] || { usage >&2; fail "one certificate: $1"; }; cert=$1; shift ;;
  esac
done
[ -n "$cert" ] || { usage >&2; fail "no certificate named"; }
[ -f "$cert" ] || fail "$cert: no such certificate file"
command -v osslsigncode >/dev/null || fail "osslsigncode is missing (tools/install-deps.sh installs it)"
if [ $mode = files ]; then
  [ ${#files[@]} -gt 0 ] || fail "--file names no program"
  for f in "${files[@]}"; do [ -f "$f" ] || fail "$f: no such file"; done
fi

# The password goes to osslsigncode in a file only this user reads, removed at the end.
work=$(mktemp -d "${TMPDIR:-/tmp}/sign.XXXXXX")
trap 'rm -rf "$work"' EXIT
chmod 700 "$work"
if [ -n "${CDMENU_SIGN_PASSWORD+set}" ]; then
  password=$CDMENU_SIGN_PASSWORD
elif [ -t 0 ]; then
  read -r -s -p "Password of $cert: " password; echo >&2
else
  fail "no password: set CDMENU_SIGN_PASSWORD (empty for none), or run on a terminal"
fi
(umask 077; printf '%s' "$password" >"$work/pass")
unset password CDMENU_SIGN_PASSWORD
export CDMENU_SIGN_CERT=$(realpath -- "$cert") CDMENU_SIGN_PASSFILE=$work/pass CDMENU_SIGN_WORK=$work
export CDMENU_SIGN_TIMESTAMP=$timestamp

if [ $mode = files ]; then
  for f in "${files[@]}"; do sign_one "$f" || exit 2; done
  exit 0
fi

# The release: what cmake/release.cmake packs, from the programs signed.
dist=$(realpath -- "$dist")
version=$(sed -n 's/^project(cdmenu VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
copyright=$(sed -n 's/^set(PRODUCT_COPYRIGHT "\(.*\)")$/\1/p' "$root/CMakeLists.txt")
name=cdmenu-$version
programs=(MENUEDIT.EXE CDMENU.EXE SAMPLE1.EXE SAMPLE2.EXE SAMPLE3.EXE SAMPLE4.EXE)
for f in "${programs[@]}" menu.chm license.txt; do
  [ -f "$dist/$f" ] || fail "$dist/$f is missing: build the release first (cmake --build --preset windows)"
done
out=$dist/signed stage=$work/$name
mkdir -p "$stage/samples" "$out"
cp -- "$dist"/{MENUEDIT.EXE,CDMENU.EXE,menu.chm,license.txt} "$stage/"
cp -- "$dist"/SAMPLE{1,2,3,4}.EXE "$stage/samples/"
for f in MENUEDIT.EXE CDMENU.EXE samples/SAMPLE{1,2,3,4}.EXE; do sign_one "$stage/$f" >/dev/null || exit 2; echo "Signed $f"; done

epoch=${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct 2>/dev/null || echo 315532800)}
chmod -R u=rwX,go=rX "$stage"
find "$stage" -exec touch --no-dereference --date=@"$epoch" {} +
rm -f -- "$out/$name.zip" "$out/$name.zip.part"
(cd "$stage" && TZ=UTC zip -q -X "$out/$name.zip.part" MENUEDIT.EXE CDMENU.EXE menu.chm license.txt \
   samples/SAMPLE1.EXE samples/SAMPLE2.EXE samples/SAMPLE3.EXE samples/SAMPLE4.EXE) || fail "the zip could not be written"
mv -f -- "$out/$name.zip.part" "$out/$name.zip"
echo "Wrote $out/$name.zip"

# The installer's own files beside the signed programs, as cmake/installer.nsi expects them.
cp -- "$stage"/samples/SAMPLE{1,2,3,4}.EXE "$stage/"
rm -f -- "$out/$name-setup.exe" "$out/$name-setup.exe.part"
makensis -V2 -WX -DVERSION="$version" "-DCOPYRIGHT=$copyright" -DDIST="$stage" -DOUTFILE="$out/$name-setup.exe.part" \
  "-DSIGN=\"$self\" --sign-one" "$root/cmake/installer.nsi" || fail "the installer could not be built and signed"
mv -f -- "$out/$name-setup.exe.part" "$out/$name-setup.exe"
echo "Wrote $out/$name-setup.exe"
