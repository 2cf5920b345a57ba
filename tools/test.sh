#!/usr/bin/env bash
# Runs the whole test suite: the portable core natively (g++), again with clang's ASan + UBSan and
# the fuzz targets, and the Windows build under Wine on an Xvfb display.
#   bash tools/test.sh [PRESET...]
# Given presets (native, native-asan, windows), it runs only those, and the release archive only
# when all three are named.
# The three presets are built first, one after another (each build fills every processor). The
# native tests run next, alone: some of them drive Chromium and want the processors. Then the
# native-asan tests and the Windows tests run side by side: each fuzz target fuzzes for a fixed time
# in one process, and the Windows tests run one at a time on the display, mostly waiting on Wine,
# so together they keep the processors busy for about the time of the longer of the two.
set -uo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh || exit 1
. tools/display.sh
zibel_start_display || exit 1
trap zibel_stop_display EXIT

jobs=$(nproc)
mkdir -p build
passed=0; failed=0; status=0
built=()
presets=("$@")
[ ${#presets[@]} -gt 0 ] || presets=(native native-asan windows)
for preset in "${presets[@]}"; do
  echo "== $preset"
  if ! cmake --preset "$preset" >"build/configure-$preset.log" 2>&1; then
    cat "build/configure-$preset.log"; echo "configure failed: $preset"; status=1; failed=$((failed + 1)); continue
  fi
  rm -f "build/configure-$preset.log"
  # A build takes from half a minute to a few minutes, with its output in the log only.
  echo "Building $preset in build/$preset (log: build/$preset/build.log)..."
  start=$(date +%s)
  if ! cmake --build --preset "$preset" -j "$jobs" >"build/$preset/build.log" 2>&1; then
    tail -n 60 "build/$preset/build.log"; echo "build failed: $preset"; status=1; failed=$((failed + 1)); continue
  fi
  echo "Built in $(($(date +%s) - start)) s."
  built+=("$preset")
done
is_built() { [[ " ${built[*]} " == *" $1 "* ]]; }

# Adds a preset's CTest summary (in build/PRESET/ctest.log) to the totals.
count_results() {
  local line total bad
  line=$(grep -E 'tests passed, [0-9]+ tests failed out of [0-9]+' "build/$1/ctest.log" | tail -n 1)
  total=$(echo "$line" | sed -E 's/.* out of ([0-9]+).*/\1/')
  bad=$(echo "$line" | sed -E 's/.*passed, ([0-9]+) tests failed.*/\1/')
  if [ -n "$total" ] && [ -n "$bad" ]; then
    passed=$((passed + total - bad)); failed=$((failed + bad))
  else
    status=1; failed=$((failed + 1))
  fi
}

if is_built native; then
  echo "== native: testing (log: build/native/ctest.log)"
  ctest --preset native -j "$jobs" 2>&1 | tee build/native/ctest.log
  [ "${PIPESTATUS[0]}" -eq 0 ] || status=1
  count_results native
fi

windows_pid=""
if is_built windows; then
  echo "Starting Wine's server for the Windows tests (Wine's first start makes its prefix: about 20 s)."
  # Make the prefix once, then keep its wineserver up for the whole run: the Windows tests run
  # one after another, and each would otherwise pay for a fresh server.
  # The second start brings up the prefix's services under the kept server, with their output
  # going nowhere: services started by a test would hold its output open and stall CTest.
  bash cmake/wine-run.sh cmd.exe /c exit 0 >/dev/null 2>&1
  WINEPREFIX="${ZIBEL_WINEPREFIX:-$HOME/.cache/zibel/wine}" wineserver -w >/dev/null 2>&1
  WINEPREFIX="${ZIBEL_WINEPREFIX:-$HOME/.cache/zibel/wine}" wineserver -p >/dev/null 2>&1 &
  bash cmake/wine-run.sh cmd.exe /c exit 0 >/dev/null 2>&1 </dev/null
  echo "== windows: testing in the background (log: build/windows/ctest.log)"
  ctest --preset windows -j "$jobs" >build/windows/ctest.log 2>&1 </dev/null &
  windows_pid=$!
fi
if is_built native-asan; then
  echo "== native-asan: testing (log: build/native-asan/ctest.log)"
  ctest --preset native-asan -j "$jobs" 2>&1 | tee build/native-asan/ctest.log
  [ "${PIPESTATUS[0]}" -eq 0 ] || status=1
  count_results native-asan
fi
if [ -n "$windows_pid" ]; then
  wait "$windows_pid" || status=1
  echo "== windows: results (log: build/windows/ctest.log)"
  cat build/windows/ctest.log
  count_results windows
fi

# The archive that authors download, made from the builds above, then unpacked and used alone.
if [ ${#presets[@]} -lt 3 ]; then
  echo "all: $passed passed, $failed failed"
  exit $status
fi
echo "== release"
if bash tools/release.sh >build/release.log 2>&1; then
  zip="build/release/zibel-$(build/native/authoring/zibel --version | cut -d' ' -f2).zip"
  bash tests/tools/release/release_test.sh "$zip" . >build/release-test.log 2>&1
  rc=$?
  cat build/release-test.log
  if [ $rc -eq 0 ]; then passed=$((passed + 1)); else status=1; failed=$((failed + 1)); fi
else
  tail -n 30 build/release.log; echo "release.sh failed"; status=1; failed=$((failed + 1))
fi
echo "all: $passed passed, $failed failed"
exit $status
