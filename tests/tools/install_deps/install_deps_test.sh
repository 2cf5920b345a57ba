#!/usr/bin/env bash
# usage: install_deps_test.sh SOURCE_DIR
#
# Runs tools/install-deps.sh from a copy of the tools folder with a PATH that holds only fakes of
# the system's package commands (and the few ordinary tools the script uses), so that nothing is
# installed and sudo can be absent whatever this machine has.
set -u
source_dir=$1
work="$(pwd)/run"
rm -rf "$work"; mkdir -p "$work/tree/tools" "$work/bin"
cp "$source_dir/tools/install-deps.sh" "$work/tree/tools/"
for tool in cat date dirname grep mkdir sed tail; do ln -s "$(command -v "$tool")" "$work/bin/$tool"; done
bash_path=$(command -v bash)
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# dpkg-query: a package counts as installed when its name is in $FAKE_INSTALLED.
cat >"$work/bin/dpkg-query" <<END
#!$bash_path
for p in \$FAKE_INSTALLED; do [ "\$p" = "\${@: -1}" ] && { printf 'install ok installed'; exit 0; }; done
exit 1
END
cat >"$work/bin/id" <<END
#!$bash_path
echo "\$FAKE_UID"
END
# apt-get: records its arguments, talks as much as the real one, and fails when asked to.
cat >"$work/bin/apt-get" <<END
#!$bash_path
echo "\$*" >>"$work/apt-calls"
for i in \$(seq 1 1500); do echo "Get:\$i http://archive.test/debian bookworm/main"; done
[ "\$1" = install ] && echo "Need to get 412 MB of archives."
exit \${FAKE_APT_RC:-0}
END
cat >"$work/bin/sudo" <<END
#!$bash_path
echo "sudo \$*" >>"$work/apt-calls"
exec "\$@"
END
ln -s "$(command -v seq)" "$work/bin/seq"
chmod +x "$work/bin/"*

# run NAME UID INSTALLED SUDO APT_RC: runs the script, keeping its exit code, stdout and stderr.
run() {
  local name=$1
  rm -f "$work/apt-calls" "$work/tree/build/install-deps.log"
  local path="$work/bin"
  if [ "$4" = no-sudo ]; then
    mkdir -p "$work/bin-$name"
    for f in "$work/bin/"*; do [ "${f##*/}" = sudo ] || ln -sf "$f" "$work/bin-$name/"; done
    path="$work/bin-$name"
  fi
  PATH="$path" FAKE_UID=$2 FAKE_INSTALLED=$3 FAKE_APT_RC=$5 \
    "$bash_path" "$work/tree/tools/install-deps.sh" >"$work/$name.out" 2>"$work/$name.err"
  echo $? >"$work/$name.rc"
}
everything=$(sed -n '/^packages=(/,/^)/p' "$source_dir/tools/install-deps.sh" | sed '1d;$d' | tr '\n' ' ')

# Nothing missing: silent, and apt-get is not called.
run complete 1000 "$everything" no-sudo 0
[ "$(cat "$work/complete.rc")" = 0 ] || fail "complete: exit $(cat "$work/complete.rc")"
[ ! -s "$work/complete.out" ] && [ ! -s "$work/complete.err" ] || fail "complete: said something"
[ ! -e "$work/apt-calls" ] || fail "complete: apt-get was called"

# Not root and no sudo: a plain message naming the missing packages and the command to run as root.
run nosudo 1000 "" no-sudo 0
[ "$(cat "$work/nosudo.rc")" = 1 ] || fail "no sudo: exit $(cat "$work/nosudo.rc"), want 1"
grep -q "sudo is not installed" "$work/nosudo.err" || fail "no sudo: does not say so"
grep -q "apt-get install --no-install-recommends .*fonts-wine" "$work/nosudo.err" ||
  fail "no sudo: does not give the command"
[ ! -e "$work/apt-calls" ] || fail "no sudo: apt-get was called"

# Not root with sudo: apt-get through sudo.
run withsudo 1000 "" sudo 0
[ "$(cat "$work/withsudo.rc")" = 0 ] || fail "with sudo: exit $(cat "$work/withsudo.rc")"
grep -q "^sudo apt-get install" "$work/apt-calls" || fail "with sudo: apt-get not run through sudo"

# Root: apt-get's 3000 lines go to the log; the terminal gets a line before and a summary after.
run root 0 "cmake make" no-sudo 0
[ "$(cat "$work/root.rc")" = 0 ] || fail "root: exit $(cat "$work/root.rc")"
[ "$(wc -l <"$work/root.out")" -eq 2 ] || fail "root: $(wc -l <"$work/root.out") lines, want 2"
grep -q "log: build/install-deps.log" "$work/root.out" || fail "root: does not name the log"
grep -q "^Installed [0-9]* packages (412 MB downloaded)" "$work/root.out" || fail "root: no summary"
[ ! -s "$work/root.err" ] || fail "root: wrote to stderr"
[ "$(grep -c '^Get:' "$work/tree/build/install-deps.log")" -eq 3000 ] || fail "root: log incomplete"
grep -q "^install -y -q --no-install-recommends .*fonts-wine" "$work/apt-calls" ||
  fail "root: apt-get install not called with the missing packages"
! grep -q "install .* cmake " "$work/apt-calls" || fail "root: asked for an installed package"

# apt-get failing: reported with the end of its output and the log's name, and a failing exit.
run aptfails 0 "" no-sudo 100
[ "$(cat "$work/aptfails.rc")" = 1 ] || fail "apt fails: exit $(cat "$work/aptfails.rc"), want 1"
grep -q "apt-get failed; its whole output is in build/install-deps.log" "$work/aptfails.err" ||
  fail "apt fails: not reported"
! grep -q "^Installed" "$work/aptfails.out" || fail "apt fails: reported as installed"

[ "$failures" -eq 0 ] && echo "install-deps: all cases pass"
exit $((failures > 0))
