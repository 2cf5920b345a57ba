#!/usr/bin/env bash
# usage: bench/player_start_bench.sh [ROUNDS]
#
# Times the player's start under Wine, from process start to its main window being visible
# (bench/player_start_bench.py), for three text quizzes built from generated sources in
# build/bench-start/: 3 questions; 96 questions; and 96 questions with all 96 answers restored
# from the progress file. The three start in turn, round after round, in a rotating order, with a
# warm wineserver.
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-15}
cmake --preset native >/dev/null
cmake --build --preset native -j8 --target zibel >/dev/null
cmake --preset windows >/dev/null
cmake --build --preset windows -j8 --target zibel-player >/dev/null

work=build/bench-start
mkdir -p "$work"
quiz_source() {  # TITLE QUESTIONS
  printf 'title = "%s"\nauthor = "Zibel"\nkind = "text"\nrewards = [' "$1"
  for j in $(seq 1 "$2"); do printf '"C%d", ' "$j"; done
  echo ']'
  for j in $(seq 1 "$2"); do
    printf '\n[[question]]\ntext = "Question %d"\nanswer = "Reponse %d"\n' "$j" "$j"
  done
}
player=build/windows/app/zibel-player.exe
for quiz in "start3 3" "start96 96" "restored96 96"; do
  set -- $quiz
  quiz_source "$1" "$2" >"$work/$1.toml"
  build/native/authoring/zibel build "$work/$1.toml" -o "$work/$1.exe" --player "$player" >/dev/null
  rm -f "$work/$1.txt"
done
for j in $(seq 1 96); do printf 'Reponse %d\r\n' "$j"; done >"$work/restored96.txt"
baseline=()
if [ -n "${BASELINE_PLAYER:-}" ]; then
  quiz_source baseline96 96 >"$work/baseline96.toml"
  build/native/authoring/zibel build "$work/baseline96.toml" -o "$work/baseline96.exe" \
    --player "$BASELINE_PLAYER" >/dev/null
  cp "$work/restored96.txt" "$work/baseline96.txt"
  baseline=(baseline96.exe baseline96)
fi

cd "$work"
. ../../tools/display.sh
zibel_start_display
trap zibel_stop_display EXIT
export WINEPREFIX="${ZIBEL_WINEPREFIX:-$HOME/.cache/zibel/wine}" WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=" LC_ALL=C.UTF-8
# A warm wineserver for the whole run, as in the tests.
bash ../../cmake/wine-run.sh cmd.exe /c exit 0 >/dev/null 2>&1 </dev/null
wineserver -p >/dev/null 2>&1 &
wine cmd.exe /c exit 0 >/dev/null 2>&1 </dev/null
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
python3 ../../bench/player_start_bench.py "$rounds" start3.exe start3 start96.exe start96 \
  restored96.exe restored96 "${baseline[@]}"
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
