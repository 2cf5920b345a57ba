#!/usr/bin/env bash
# usage: bench/studio_bench.sh [ROUNDS]
#
# Zibel Studio in headless Chromium (bench/studio_bench.js): the page's size without a quiz, the
# time from navigation to a usable form, exporting the 96-picture quiz of bench/grid_quiz.sh in
# the page against `zibel build` natively on the same files (interleaved), and the redraw that
# follows an edit of that quiz.
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-9}
bash tools/install-deps.sh
cmake --preset native >/dev/null
cmake --build --preset native -j8 --target zibel >/dev/null
cmake --preset windows >/dev/null
cmake --build --preset windows -j8 --target zibel-player >/dev/null
work=build/bench-studio
bash bench/grid_quiz.sh build/bench-grid
NODE_PATH=tests/web/node_modules node bench/studio_bench.js build/native/authoring/zibel \
  build/windows/app/zibel-player.exe build/bench-grid "$work" "$rounds"
