#!/usr/bin/env bash
# usage: signing_test.sh ZIBEL PLAYER.exe SOURCE_DIR ZIBEL.exe SIGNER_STAND_IN.exe
#
# Signing quizzes with a certificate made here with openssl: `zibel build --sign` and `zibel sign`
# (password from a file and from the environment) give quizzes that `osslsigncode verify` accepts
# and that still open under Wine; `zibel info` names the signer, and reports a quiz changed after
# signing or a cut certificate table as damaged; `set-resource` refuses a signed quiz unless asked
# to drop the signature. The password never reaches a command line nor any output. File names that
# a shell would read (%PATH%, &, quotes, spaces, $(...)) sign just that file, natively and with
# zibel.exe under Wine.
set -u
[ -x "$1" ] || { echo "SKIP: no native zibel at $1 (build the native preset first)"; exit 77; }
zibel=$(realpath "$1"); player=$(realpath "$2"); source_dir=$(realpath "$3"); zibel_exe=$(realpath "$4")
stand_in=$(realpath "$5")
export ZIBEL_WINEPREFIX="${ZIBEL_WINEPREFIX:-$HOME/.cache/zibel/wine}-typing"
unset DISPLAY
fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
password='Pa55-w0rd!zibel'

openssl req -x509 -newkey rsa:2048 -nodes -keyout key.pem -out cert.pem -days 30 \
  -subj "/CN=Atelier Zibel/O=Test Zibel/C=FR" -addext "extendedKeyUsage=codeSigning" \
  >/dev/null 2>&1 || fail "openssl could not make the certificate"
openssl pkcs12 -export -inkey key.pem -in cert.pem -out cert.pfx -passout "pass:$password" ||
  fail "openssl could not make cert.pfx"
printf '%s\n' "$password" >password.txt

# osslsigncode as the tool finds it on the PATH, through a wrapper that records its arguments.
mkdir bin
cat >bin/osslsigncode <<END
#!/bin/sh
printf '%s\n' "\$*" >>"$work/signer-arguments.txt"
exec /usr/bin/osslsigncode "\$@"
END
chmod +x bin/osslsigncode
export PATH="$work/bin:$PATH"
unset ZIBEL_SIGN_PASSWORD

"$zibel" new starter --kind picture >/dev/null || fail "zibel new"
out() { "$@" >>outputs.txt 2>&1; }
verify() { /usr/bin/osslsigncode verify -CAfile cert.pem -in "$1" >verify.txt 2>&1 ||
  { cat verify.txt; fail "osslsigncode verify refuses $1"; }; }
signer_line='  signature:    signed by CN=Atelier Zibel, O=Test Zibel, C=FR'

# zibel build --sign, the password from a file.
out "$zibel" build starter/quiz.toml -o built.exe --player "$player" --sign cert.pfx \
  --password-file password.txt || { cat outputs.txt; fail "zibel build --sign"; }
verify built.exe
"$zibel" info built.exe | grep -qxF "$signer_line" || fail "zibel info does not name the signer"
"$zibel" check built.exe --no-slips >/dev/null || fail "the signed quiz no longer reads"

# zibel sign, the password from the environment, into another file; an unsigned quiz first.
out "$zibel" build starter/quiz.toml -o plain.exe --player "$player" || fail "zibel build"
"$zibel" info plain.exe | grep -qxF '  signature:    none' || fail "zibel info on an unsigned quiz"
ZIBEL_SIGN_PASSWORD=$password out "$zibel" sign plain.exe --cert cert.pfx -o signed.exe ||
  { cat outputs.txt; fail "zibel sign"; }
verify signed.exe
# Signing again replaces the signature rather than adding one.
ZIBEL_SIGN_PASSWORD=$password out "$zibel" sign signed.exe --cert cert.pfx || fail "zibel sign again"
verify signed.exe
grep -qx 'Number of verified signatures: 1' verify.txt ||
  fail "signing again left two signatures"

# Names a shell would read: the tool hands them over as they are, and signs that file only.
odd='odd %PATH% & "q" $(touch pwned) '\''x'\'''
cp cert.pfx "$odd.pfx" && cp password.txt "$odd.txt" || fail "could not copy the certificate"
out "$zibel" build starter/quiz.toml -o "$odd.exe" --player "$player" --sign "$odd.pfx" \
  --password-file "$odd.txt" || { cat outputs.txt; fail "zibel build --sign with an odd name"; }
verify "$odd.exe"
ZIBEL_SIGN_PASSWORD=$password out "$zibel" sign "$odd.exe" --cert "$odd.pfx" ||
  { cat outputs.txt; fail "zibel sign with an odd name"; }
verify "$odd.exe"
grep -qx 'Number of verified signatures: 1' verify.txt || fail "the odd-named quiz has two signatures"
[ ! -e pwned ] || fail "a file name ran a command"

# zibel.exe under Wine starts the osslsigncode.exe beside it, here a stand-in: it must be handed
# just those names, the password on its standard input and not in its environment, and its output
# must become the named quiz. Windows file names hold no double quote.
mkdir win && cp "$zibel_exe" win/zibel.exe && cp "$stand_in" win/osslsigncode.exe ||
  fail "could not copy zibel.exe"
wodd='odd %PATH% & $(touch pwned) '\''x'\'' w'
cp cert.pfx "$wodd.pfx" && cp plain.exe "$wodd.exe" && cp plain.exe 'odd w.exe' ||
  fail "could not copy the quiz"
ZIBEL_SIGN_PASSWORD=$password ZIBEL_STAND_IN_LOG="$work/stand-in.txt" \
  ZIBEL_STAND_IN_SIGNED="$work/signed.exe" out bash "$source_dir/cmake/wine-run.sh" \
  win/zibel.exe sign "$wodd.exe" --cert "$wodd.pfx" ||
  { cat outputs.txt stand-in.txt; fail "zibel.exe sign with an odd name"; }
grep -qxF -- "$wodd.pfx" stand-in.txt || { cat stand-in.txt; fail "zibel.exe changed the name"; }
grep -qxF -- "password: $password" stand-in.txt || fail "the password did not reach osslsigncode.exe"
grep -qx 'inherited: no' stand-in.txt || fail "osslsigncode.exe inherited the password"
verify "$wodd.exe"
cmp -s signed.exe "$wodd.exe" || fail "zibel.exe did not write the signed quiz"
cmp -s plain.exe 'odd w.exe' || fail "zibel.exe signed another file"
[ ! -e pwned ] || fail "a file name ran a command under Wine"

# A wrong password fails, writes nothing, and says why without the password.
printf 'wrong\n' >wrong.txt
out "$zibel" build starter/quiz.toml -o wrong.exe --player "$player" --sign cert.pfx \
  --password-file wrong.txt && fail "a wrong password signed"
[ ! -e wrong.exe ] || fail "a failed signing left wrong.exe"

grep -qF -- "$password" signer-arguments.txt && fail "the password was on osslsigncode's command line"
grep -qF -- "$password" outputs.txt && fail "the password was printed"
[ "$(wc -l <signer-arguments.txt)" -ge 4 ] || fail "osslsigncode was not called through the PATH"

# set-resource refuses a signed quiz, unless asked to drop the signature.
printf 'x' >data.bin
"$zibel" set-resource signed.exe 10 77 data.bin -o changed.exe 2>err.txt && fail "set-resource on a signed quiz"
grep -q 'is signed.*--drop-signature' err.txt || { cat err.txt; fail "no clear refusal"; }
"$zibel" set-resource signed.exe 10 77 data.bin -o changed.exe --drop-signature ||
  fail "set-resource --drop-signature"
"$zibel" info changed.exe | grep -qxF '  signature:    none' || fail "the dropped signature is still there"

# Damaged signatures: a byte of the quiz changed after signing, and a cut certificate table.
python3 - <<'END' || fail "could not damage the quiz"
data = bytearray(open("signed.exe", "rb").read())
data[0x400] ^= 0x01
open("changed-after.exe", "wb").write(data)
open("cut.exe", "wb").write(open("signed.exe", "rb").read()[:-200])
END
"$zibel" info changed-after.exe | grep -q '  signature:    damaged: the file was changed after it was signed' ||
  fail "zibel info does not report a quiz changed after signing"
"$zibel" info cut.exe | grep -q '  signature:    damaged: its certificate table lies outside the file' ||
  fail "zibel info does not report a cut certificate table"

# The signed quiz still opens under Wine.
timeout 240 bash "$source_dir/tools/open-quiz.sh" "$work/built.exe" >open.txt 2>&1 ||
  { cat open.txt; fail "the signed quiz's window did not appear under Wine"; }
[ -s built.png ] || fail "no screenshot of the signed quiz"
echo "signing: build --sign, sign, verify, info, damage, set-resource and Wine all as expected"
