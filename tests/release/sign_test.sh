#!/usr/bin/env bash
# tools/sign.sh with a throwaway certificate: every program of the signed zip,
# the installer, the uninstaller NSIS packs into it and a disc's player pass
# osslsigncode's check against the throwaway CA; the password is seen on no
# command line and in no output; the unsigned release stays as built.
#   sign_test.sh TOOLS DIST WORK-FOLDER
set -uo pipefail
tools=$(realpath "$1") dist=$(realpath "$2") work=$3
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }

rm -rf "$work" && mkdir -p "$work/bin" "$work/copies" "$work/dist" || exit 1
work=$(realpath "$work")
cd "$work" || exit 1
password='pw-7Hq2 Zx!'

# A CA and a code-signing certificate it issued, in a PKCS#12 file with a password.
openssl req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.pem -days 2 -subj "/CN=Throwaway Test CA" \
  -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign,cRLSign 2>/dev/null &&
openssl req -newkey rsa:2048 -nodes -keyout signer.key -out signer.csr -subj "/CN=Throwaway Test Signer" 2>/dev/null &&
printf 'basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature\nextendedKeyUsage=codeSigning\n' >signer.ext &&
openssl x509 -req -in signer.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 2 -extfile signer.ext \
  -out signer.pem 2>/dev/null &&
openssl pkcs12 -export -inkey signer.key -in signer.pem -certfile ca.pem -passout "pass:$password" -out signer.pfx \
  || { echo "FAIL: no throwaway certificate"; exit 1; }

# osslsigncode seen through a wrapper: each command line is kept, and each
# file it signs is copied, the uninstaller among them.
real=$(command -v osslsigncode)
cat >bin/osslsigncode <<EOF
#!/usr/bin/env bash
printf '%s\n' "\$*" >>"$work/command-lines"
"$real" "\$@" || exit
for ((i = 1; i < \$#; i++)); do
  [ "\${!i}" = -out ] && { next=\$((i + 1)); cp -- "\${!next}" "$work/copies/\$(date +%s%N)-\$(basename "\${!next}")"; }
done
exit 0
EOF
chmod +x bin/osslsigncode
export PATH=$work/bin:$PATH

cp -- "$dist"/{MENUEDIT.EXE,CDMENU.EXE,MENU.EXE,SAMPLE1.EXE,SAMPLE2.EXE,SAMPLE3.EXE,SAMPLE4.EXE,menu.chm,license.txt} dist/ \
  && cp -r -- "$dist/release" dist/ || exit 1
verify() { osslsigncode verify -CAfile "$work/ca.pem" -in "$1" >"$work/verify.log" 2>&1 && grep -q "Signature verification: ok" "$work/verify.log"; }

out=$(CDMENU_SIGN_PASSWORD=$password "$tools/sign.sh" signer.pfx --dist dist 2>&1 </dev/null)
status=$?
[ $status -eq 0 ] && pass "release signed" || fail "sign.sh: exit $status: $out"
zip=$(ls dist/signed/cdmenu-*.zip 2>/dev/null) setup=$(ls dist/signed/cdmenu-*-setup.exe 2>/dev/null)
mkdir unpacked && unzip -q "$zip" -d unpacked || fail "no signed zip: $(ls -R dist/signed)"
for f in MENUEDIT.EXE CDMENU.EXE samples/SAMPLE1.EXE samples/SAMPLE2.EXE samples/SAMPLE3.EXE samples/SAMPLE4.EXE; do
  verify "unpacked/$f" && pass "$f in the zip: signature ok" || fail "$f in the zip: $(cat verify.log)"
  # Without its signature, the program as built.
  osslsigncode remove-signature -in "unpacked/$f" -out unsigned.exe >/dev/null 2>&1 && cmp -s unsigned.exe "$dist/${f#samples/}" \
    && pass "$f is the program built" || fail "$f without its signature differs from $dist/${f#samples/}"
  rm -f unsigned.exe
done
verify "$setup" && pass "installer: signature ok" || fail "installer $setup: $(cat verify.log)"
# The uninstaller is signed while NSIS builds, then packed: the copy that went in.
uninstallers=0
for f in copies/*; do
  signed=$(basename "$f" .signed); signed=${signed#*-}
  case $signed in MENUEDIT.EXE|CDMENU.EXE|SAMPLE?.EXE|MENU.EXE|"$(basename "$setup").part") continue ;; esac
  LC_ALL=C grep -aq NullsoftInst "$f" || continue
  uninstallers=$((uninstallers + 1))
  verify "$f" && pass "uninstaller: signature ok" || fail "uninstaller: $(cat verify.log)"
done
[ $uninstallers -eq 1 ] && pass "one uninstaller signed" || fail "$uninstallers uninstallers signed"
cmp -s dist/release/"$(basename "$zip")" "$dist/release/$(basename "$zip")" && \
  cmp -s dist/release/"$(basename "$setup")" "$dist/release/$(basename "$setup")" && cmp -s dist/MENUEDIT.EXE "$dist/MENUEDIT.EXE" \
  && pass "the unsigned release is left as built" || fail "the unsigned release was changed"
unzip -p "$zip" menu.chm | cmp -s - "$dist/menu.chm" && pass "the zip's guide as built" || fail "the zip's guide differs"

# A disc's player, signed in place after the build.
mkdir disc && cp "$dist/MENU.EXE" disc/MENU.EXE
out2=$(CDMENU_SIGN_PASSWORD=$password "$tools/sign.sh" signer.pfx --file disc/MENU.EXE 2>&1 </dev/null)
status=$?
[ $status -eq 0 ] && verify disc/MENU.EXE && pass "--file: MENU.EXE signed in place" || fail "--file: exit $status: $out2 $(cat verify.log)"

# The password in no command line and no output.
grep -qF -- "$password" command-lines && fail "the password was on a command line" || pass "no command line holds the password"
grep -qF -- "$password" <<<"$out$out2" && fail "the password was printed" || pass "no output holds the password"

# A wrong password, no password, a missing certificate: exit 2, the program as it was.
cp "$dist/MENU.EXE" disc/OTHER.EXE
for line in "wrong" "unset" "missing"; do
  case $line in
    wrong) out=$(CDMENU_SIGN_PASSWORD=nope "$tools/sign.sh" signer.pfx --file disc/OTHER.EXE 2>&1 </dev/null) ;;
    unset) out=$(env -u CDMENU_SIGN_PASSWORD "$tools/sign.sh" signer.pfx --file disc/OTHER.EXE 2>&1 </dev/null) ;;
    missing) out=$(CDMENU_SIGN_PASSWORD=$password "$tools/sign.sh" none.pfx --file disc/OTHER.EXE 2>&1 </dev/null) ;;
  esac
  status=$?
  [ $status -eq 2 ] && cmp -s disc/OTHER.EXE "$dist/MENU.EXE" && [ -z "$(ls disc | grep -v '^MENU.EXE$\|^OTHER.EXE$')" ] \
    && pass "$line password or certificate: exit 2, the program unchanged" || fail "$line: exit $status: $out"
done

echo "$failures failed"
[ $failures -eq 0 ]
