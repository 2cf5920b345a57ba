#!/usr/bin/env bash
# Builds the authoring tool and the player, packs the French capitals example into a quiz
# executable, and opens it under Wine (on an Xvfb display when none is set).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
jobs=$(nproc)
cmake --preset native >/dev/null
cmake --build --preset native -j "$jobs" --target zibel
cmake --preset windows >/dev/null
cmake --build --preset windows -j "$jobs" --target zibel-player
mkdir -p build/demo
build/native/authoring/zibel build examples/capitales/quiz.toml -o build/demo/capitales.exe \
  --player build/windows/app/zibel-player.exe
build/native/authoring/zibel info build/demo/capitales.exe
. tools/display.sh
zibel_start_display
trap zibel_stop_display EXIT
echo "Opening the quiz (display $DISPLAY); close its window to finish."
# The player keeps its progress file in the current folder, named after the executable.
cd build/demo
bash ../../cmake/wine-run.sh capitales.exe
