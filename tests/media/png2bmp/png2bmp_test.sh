#!/usr/bin/env bash
# usage: png2bmp_test.sh PNG2BMP PNGSUITE_DIR
#
# png2bmp writes its BMP under a temporary name and renames it over the output, and writes a pipe
# or a device in place. Checks that the file is whole and the same whichever way it was written,
# that a run replaces an older, larger file, and that a failing run (bad input, no folder, a full
# disk, a full device) says so, exits 1 and leaves the old file as it was and no temporary file.
set -u
png2bmp=$1; suite=$2
work="$(pwd)/run"
rm -rf "$work"; mkdir -p "$work"
failed=0
fail() { echo "FAIL: $*"; failed=1; }
leftovers() { find "$1" -maxdepth 1 -name '*.tmp' -printf '%f '; }

# The whole file: 'BM', its size field equal to its length, the rows at offset 54 (RGB, no table).
whole() {
  local size offset
  size=$(od -An -tu4 -j2 -N4 "$1" | tr -d ' ')
  offset=$(od -An -tu4 -j10 -N4 "$1" | tr -d ' ')
  [ "$(head -c2 "$1")" = BM ] && [ "$size" = "$(stat -c %s "$1")" ] && [ "$offset" = 54 ]
}

picture="$suite/basn2c08.png"   # 32 x 32 RGB
"$png2bmp" "$picture" "$work/new.bmp" || fail "a new file: exit $?"
whole "$work/new.bmp" || fail "a new file is not a whole BMP"
[ "$(stat -c %s "$work/new.bmp")" = $((54 + 32 * 96)) ] || fail "a new file has the wrong size"

head -c 100000 /dev/urandom >"$work/old.bmp"
"$png2bmp" "$picture" "$work/old.bmp" || fail "over a larger file: exit $?"
cmp -s "$work/new.bmp" "$work/old.bmp" || fail "a larger file is not replaced by the same bytes"

"$png2bmp" "$picture" /dev/stdout | cat >"$work/piped.bmp"
cmp -s "$work/new.bmp" "$work/piped.bmp" || fail "written to a pipe, the bytes differ"
[ -z "$(leftovers "$work")" ] || fail "temporary files left: $(leftovers "$work")"

# Failing runs: the program, the input, the output, and what the message must say.
cp "$work/new.bmp" "$work/kept.bmp"
head -c $(($(stat -c %s "$picture") / 2)) "$picture" >"$work/cut.png"
while IFS='|' read -r what input output says; do
  message=$("$png2bmp" "$input" "$output" 2>&1 >/dev/null)
  status=$?
  [ "$status" -eq 1 ] || fail "$what: exit $status, not 1"
  [[ "$message" == *"$says"* ]] || fail "$what: message '$message' lacks '$says'"
done <<CASES
a cut input|$work/cut.png|$work/kept.bmp|cannot decode $work/cut.png
no such folder|$picture|$work/none/out.bmp|cannot write $work/none/out.bmp
a full device|$picture|/dev/full|No space left on device
CASES
cmp -s "$work/new.bmp" "$work/kept.bmp" || fail "a failed run changed the old file"
[ ! -e "$work/none" ] || fail "a failed run made a folder"

# A full disk: an 8 KB tmpfs in a mount namespace of its own (root only). The old file takes one
# of its two pages, and the 4,150-byte BMP of a 32 x 32 RGBA picture does not fit in the other.
if [ "$(id -u)" -eq 0 ] && unshare -m --propagation private true 2>/dev/null; then
  mkdir -p "$work/small"
  # shellcheck disable=SC2016  # the inner shell expands them
  PNG2BMP="$png2bmp" PICTURE="$suite/basn6a08.png" SMALL="$work/small" unshare -m --propagation private bash -c '
    mount -t tmpfs -o size=8k tmpfs "$SMALL" || exit 77
    echo old >"$SMALL/out.bmp"
    message=$("$PNG2BMP" "$PICTURE" "$SMALL/out.bmp" 2>&1)
    status=$?
    [ "$status" -eq 1 ] || echo "FAIL: a full disk: exit $status, not 1"
    [[ "$message" == *"No space left on device"* ]] || echo "FAIL: a full disk: message $message"
    [ "$(cat "$SMALL/out.bmp")" = old ] || echo "FAIL: a full disk changed the old file"
    [ "$(ls -A "$SMALL")" = out.bmp ] || echo "FAIL: a full disk left $(ls -A "$SMALL")"
  ' >"$work/small.txt"
  [ $? -ne 77 ] || echo "full disk case skipped: no tmpfs mount"
  if [ -s "$work/small.txt" ]; then cat "$work/small.txt"; failed=1; fi
else
  echo "full disk case skipped: needs root and a mount namespace"
fi

[ "$failed" -eq 0 ] && echo "png2bmp: output and failures as expected"
exit "$failed"
