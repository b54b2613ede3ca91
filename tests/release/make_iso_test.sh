#!/usr/bin/env bash
# tools/make-iso.sh on a small disc tree: what the image holds, read back
# through its Joliet and its plain ISO 9660 names, and what bad input does.
#   make_iso_test.sh MAKE-ISO WORK-FOLDER
set -uo pipefail
make_iso=$(realpath "$1") work=$2
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }

rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1

# The names an image shows through one of its trees, one path a line.
names() { xorriso -read_fs "$2" -indev "$1" -sh_style_result on -find / 2>/dev/null | grep -vx / | LC_ALL=C sort; }

mkdir -p cd/MENU/START cd/docs
printf '[autorun]\r\nopen=MENU\\START\\MENU.EXE\r\n' >cd/AUTORUN.INF
# Every byte value, so nothing on the way may touch line ends or high bytes.
for i in $(seq 0 255); do printf "\\$(printf %03o "$i")"; done >cd/MENU/START/MENU.EXE
printf 'MENU.DAT stand-in\n' >cd/MENU/START/MENU.DAT
printf 'long name\n' >"cd/Read me first.txt"
printf '<p>guide</p>\n' >cd/docs/guide.html
long=$(printf 'n%.0s' $(seq 60)).txt  # 64 characters, as many as Joliet holds
echo x >"cd/docs/$long"

if "$make_iso" cd disc.iso MYDISC >make.log 2>&1; then
  pass "image made"
else
  fail "image not made: $(cat make.log)"
fi

expected_joliet="/AUTORUN.INF
/MENU
/MENU/START
/MENU/START/MENU.DAT
/MENU/START/MENU.EXE
/Read me first.txt
/docs
/docs/guide.html
/docs/$long"
joliet=$(names disc.iso norock)
[ "$joliet" = "$expected_joliet" ] && pass "Joliet tree" || fail "Joliet tree is:
$joliet"

# Readers without Joliet see upper-case 8.3 names; the disc's own files keep theirs.
plain=$(names disc.iso ecma119)
for name in /AUTORUN.INF /MENU/START/MENU.EXE /MENU/START/MENU.DAT /DOCS/GUIDE.HTM; do
  grep -qx "$name" <<<"$plain" && pass "plain ISO 9660 name $name" || fail "no $name in the plain tree:
$plain"
done

mkdir -p back
for name in MENU/START/MENU.EXE "Read me first.txt" AUTORUN.INF; do
  rm -f back/file
  xorriso -osirrox on -read_fs norock -indev disc.iso -extract "/$name" back/file >/dev/null 2>&1
  cmp -s "cd/$name" back/file && pass "bytes of $name read back" || fail "bytes of $name differ after reading back"
done

volume=$(xorriso -indev disc.iso -pvd_info 2>/dev/null | sed -n 's/^Volume Id *: //p')
[ "$volume" = MYDISC ] && pass "volume label" || fail "volume label is '$volume'"

mkdir -p "Spring Catalogue"
cp cd/AUTORUN.INF "Spring Catalogue/"
"$make_iso" "Spring Catalogue" default.iso >/dev/null 2>&1
volume=$(xorriso -indev default.iso -pvd_info 2>/dev/null | sed -n 's/^Volume Id *: //p')
[ "$volume" = SPRING_CATALOGUE ] && pass "label from the folder's name" || fail "default label is '$volume'"

# A name Joliet cannot carry fails the run and leaves the earlier image as it was.
cp disc.iso before.iso
for bad in "link.inf:symbolic link" "wh?t.txt:question mark" "semi;colon.txt:semicolon" "$(printf 'tab\tname'):tab" \
           "$(printf 'n%.0s' $(seq 65)).txt:65 characters"; do
  name=${bad%%:*} what=${bad#*:}
  if [ "$what" = "symbolic link" ]; then ln -s AUTORUN.INF "cd/$name"; else echo x >"cd/$name"; fi
  if "$make_iso" cd disc.iso MYDISC >make.log 2>&1; then
    fail "$what: accepted"
  elif ! grep -qF "/$name" make.log; then
    fail "$what: message does not name it: $(cat make.log)"
  elif ! cmp -s disc.iso before.iso; then
    fail "$what: the earlier image changed"
  else
    pass "$what refused, earlier image kept"
  fi
  rm -f "cd/$name"
done
# Files of a build of the menu that did not finish: refused and named, each
# kind alone, wherever it lies; nothing removed, the earlier image kept.
for left in MENU/START/~MB0001F MENU/START/~mb00a3c ~MB00000 MENU/START/~MBSTAGE MENU/START/~MBPLACE \
            MENU/START/~MBUNDO MENU/START/~MBHOLD MENU/START/~MBPLACE/ MENU/START/~mbundo/; do
  # A trailing slash: a folder of that name, which blocks every build.
  case $left in */) left=${left%/}; mkdir "cd/$left" ;; *) echo x >"cd/$left" ;; esac
  if "$make_iso" cd disc.iso MYDISC >make.log 2>&1; then
    fail "$left: accepted"
  elif ! grep -q "did not finish" make.log || ! grep -qxF "  /$left" make.log; then
    fail "$left: message does not name it: $(cat make.log)"
  elif ! cmp -s disc.iso before.iso || [ ! -e "cd/$left" ]; then
    fail "$left: the earlier image changed or the file was removed"
  else
    pass "unfinished build's $left refused, earlier image kept"
  fi
  rm -rf "cd/$left"
done
# Names that only begin the same way are the author's.
for name in "~MBA.TXT" "~MB0001G" "~MB000123"; do
  echo x >"cd/$name"
  "$make_iso" cd other.iso MYDISC >make.log 2>&1 && pass "$name kept as a file of the disc" ||
    fail "$name refused: $(cat make.log)"
  rm -f "cd/$name"
done

# Joliet weighs a path at one per name plus two per character and keeps
# paths up to 239: folders of 30 characters and a file of 58 weigh exactly that.
deep=$(printf 'a%.0s' $(seq 30))/$(printf 'b%.0s' $(seq 30))
mkdir -p "cd/$deep"
for length in 58 59; do
  name=$deep/$(printf 'f%.0s' $(seq $length))
  echo x >"cd/$name"
  "$make_iso" cd deep.iso MYDISC >make.log 2>&1
  status=$?
  if [ $length -eq 58 ]; then
    [ $status -eq 0 ] && names deep.iso norock | grep -qxF "/$name" && pass "path of weight 239 kept" ||
      fail "path of weight 239: $(cat make.log)"
  else
    [ $status -ne 0 ] && grep -qF "/$name (the path is too long" make.log && pass "path of weight 241 refused" ||
      fail "path of weight 241: $(cat make.log)"
  fi
  rm -f "cd/$name"
done
rm -rf "cd/${deep%%/*}"
leftovers=$(find . -maxdepth 1 -name '.make-iso.*')
[ -z "$leftovers" ] && pass "no work files left" || fail "left behind: $leftovers"

# Bad arguments: a message that says what is wrong, a non-zero exit, no image.
echo x >plain-file
cases=(
  "|Usage:"
  "cd|Usage:"
  "cd|new.iso|LABEL|extra|Usage:"
  "missing|new.iso|is not a folder"
  "plain-file|new.iso|is not a folder"
  "cd|no-such-folder/new.iso|does not exist"
  "cd|cd/new.iso|inside the CD root"
  "cd|cd/MENU/new.iso|inside the CD root"
  "cd|back|is a folder"
  "cd|new.iso|my disc|volume label"
  "cd|new.iso|lower|volume label"
  "cd|new.iso|SEVENTEEN_LETTERS|volume label"
)
for case in "${cases[@]}"; do
  IFS='|' read -r -a fields <<<"$case"
  message=${fields[-1]}
  unset 'fields[-1]'
  [ "${fields[0]:-}" = "" ] && fields=()
  "$make_iso" "${fields[@]}" >out.log 2>err.log
  status=$?
  if [ $status -eq 0 ]; then
    fail "'${fields[*]}': exit 0"
  elif ! grep -qF "$message" err.log; then
    fail "'${fields[*]}': no '$message' in: $(cat err.log)"
  elif [ -e new.iso ] || [ -e cd/new.iso ] || [ -e cd/MENU/new.iso ]; then
    fail "'${fields[*]}': an image was written"
  else
    pass "'${fields[*]}' refused: $message"
  fi
done

echo "$failures failed"
[ $failures -eq 0 ]
