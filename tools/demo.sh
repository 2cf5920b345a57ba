#!/usr/bin/env bash
# Builds the player and opens it under Wine (on an Xvfb display when none is set).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
jobs=$(nproc)
cmake --preset windows >/dev/null
cmake --build --preset windows -j "$jobs" --target zibel-player
. tools/display.sh
zibel_start_display
trap zibel_stop_display EXIT
echo "Opening the player (display $DISPLAY); close its window to finish."
bash cmake/wine-run.sh build/windows/app/zibel-player.exe
