#!/usr/bin/env bash
# usage: read_only_folder.sh SOURCE_DIR PLAYER_MEDIA_TESTS.EXE GTEST_FILTER
#
# Runs the player test named by the filter with ZIBEL_READ_ONLY_FOLDER naming a folder in which no
# file can be created: a read-only bind mount. Tests run as root, whom file modes do not stop, but
# a read-only mount stops everyone. The mount lives in a mount namespace of its own (unshare -m),
# so nothing outside sees it and it goes with the test. Wine creates files in its server process,
# so that server must start inside the namespace as well: the test takes the prefix that the
# display-locked end-to-end tests use (ZIBEL_WINEPREFIX-typing), stopping its server first.
# Exits 77 (skipped) when it cannot make such a folder: not root, or no mount namespaces.
set -u
source_dir=$1; tests=$2; filter=$3
export ZIBEL_WINEPREFIX="${ZIBEL_WINEPREFIX:-$HOME/.cache/zibel/wine}-typing"
[ "$(id -u)" -eq 0 ] || { echo "skipped: needs root for a read-only mount"; exit 77; }
# Root may still have no mount namespaces: a container without the right to make them, or a chroot,
# whose root is no mount point and so cannot be made private.
unshare -m --propagation private true 2>/dev/null ||
  { echo "skipped: no private mount namespace here"; exit 77; }
WINEPREFIX="$ZIBEL_WINEPREFIX" wineserver -k >/dev/null 2>&1
WINEPREFIX="$ZIBEL_WINEPREFIX" wineserver -w >/dev/null 2>&1

work="$(pwd)/read-only-run"
rm -rf "$work"; mkdir -p "$work/folder"
export ZIBEL_TEST_FOLDER="$work/folder" ZIBEL_TEST_SOURCE="$source_dir" ZIBEL_TEST_EXE="$tests"
export ZIBEL_TEST_FILTER="$filter"
unshare -m --propagation private bash -c '
  mount --bind "$ZIBEL_TEST_FOLDER" "$ZIBEL_TEST_FOLDER" &&
    mount -o remount,bind,ro "$ZIBEL_TEST_FOLDER" || { echo "skipped: no read-only mount"; exit 77; }
  if touch "$ZIBEL_TEST_FOLDER/probe" 2>/dev/null; then
    echo "skipped: the read-only mount takes files"; exit 77
  fi
  export ZIBEL_READ_ONLY_FOLDER="$ZIBEL_TEST_FOLDER"
  unset DISPLAY   # wine-run.sh starts a display, and stops it and the server afterwards
  cd "$(dirname "$ZIBEL_TEST_FOLDER")" &&
    "$ZIBEL_TEST_SOURCE/cmake/wine-run.sh" "$ZIBEL_TEST_EXE" --gtest_filter="$ZIBEL_TEST_FILTER"
'
status=$?
# Nothing may have reached the folder: the mount is gone, and files would show here now.
if [ "$status" -eq 0 ] && [ -n "$(ls -A "$work/folder")" ]; then
  echo "FAIL: files in the folder: $(ls -A "$work/folder")"; exit 1
fi
exit $status
