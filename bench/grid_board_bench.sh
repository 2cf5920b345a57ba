#!/usr/bin/env bash
# usage: bench/grid_board_bench.sh [RUNS]
#
# Times the board of a 96-question picture quiz under Wine (bench/grid_board_bench_win.cpp). The
# setup makes everything in build/bench-grid/: the 96-picture quiz of bench/grid_quiz.sh; the
# quiz, built by zibel build with the timing program as its player; and a progress file that
# restores a right answer, a near miss and an empty field in turn, so that judging and the hint
# labels do their usual work.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-9}
cmake --preset native >/dev/null
cmake --build --preset native -j8 --target zibel >/dev/null
cmake --preset windows >/dev/null
cmake --build --preset windows -j8 --target grid_board_bench >/dev/null

work=build/bench-grid
bash bench/grid_quiz.sh "$work"
# Its warnings (pictures larger than shown, a quiz over 20 MB) are expected here.
build/native/authoring/zibel build "$work/quiz.toml" -o "$work/board96.exe" \
  --player build/windows/bench/grid_board_bench.exe 2>"$work/build.log" || {
  cat "$work/build.log"
  exit 1
}

for j in $(seq 1 96); do
  case $((j % 3)) in
    1) printf 'Photo numero %d\r\n' "$j" ;;
    2) printf 'Photo numro %d\r\n' "$j" ;;
    0) printf '\r\n' ;;
  esac
done >"$work/board96.txt"

cd "$work"
bash ../../cmake/wine-run.sh board96.exe "$runs"
