#!/usr/bin/env bash
# Installs what the build and the tests need, with apt-get; quick when all is present.
set -euo pipefail

packages=(
  cmake make g++ clang libclang-rt-14-dev python3
  googletest libbenchmark-dev
  g++-mingw-w64-i686 binutils-mingw-w64-i686 mingw-w64-i686-dev
  wine wine32:i386 wine64
  xvfb xauth x11-apps imagemagick
  fp-utils
  nsis zip unzip xorriso
  osslsigncode openssl
)

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }

missing=()
for p in "${packages[@]}"; do installed "$p" || missing+=("$p"); done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    $sudo dpkg --add-architecture i386
  fi
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# Some kernels run no 32-bit Linux programs, and 32-bit Wine is one. There a
# user-mode emulator takes over; releases before 8 make each start of Wine
# take about a minute, so it comes from the backports suite.
if /usr/lib/wine/wine --version >/dev/null 2>&1; then exit 0; fi

qemu=/usr/bin/qemu-i386
if ! "$qemu" --version 2>/dev/null | grep -Eq 'version ([89]|[1-9][0-9])\.'; then
  echo "Installing a user-mode i386 emulator for Wine"
  codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
  list=/etc/apt/sources.list.d/${codename}-backports.list
  if [ ! -f "$list" ]; then
    echo "deb http://deb.debian.org/debian ${codename}-backports main" | $sudo tee "$list" >/dev/null
  fi
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends -t "${codename}-backports" qemu-user-static >/dev/null
fi

binfmt=/proc/sys/fs/binfmt_misc
[ -e "$binfmt/register" ] || $sudo mount -t binfmt_misc binfmt_misc "$binfmt"
[ -e "$binfmt/qemu-i386" ] && echo -1 | $sudo tee "$binfmt/qemu-i386" >/dev/null
# F: the emulator is opened now, so it also serves programs started in other namespaces.
printf '%s' ':qemu-i386:M::\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00:\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff:'"$qemu"':F' \
  | $sudo tee "$binfmt/register" >/dev/null
/usr/lib/wine/wine --version >/dev/null
