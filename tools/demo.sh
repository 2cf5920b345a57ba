#!/usr/bin/env bash
# Builds the authoring tool and the player, packs the French capitals example into a quiz
# executable, and opens it under Wine (tools/open-quiz.sh: without a display, a screenshot).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
jobs=$(nproc)
echo "Building the authoring tool in build/native..."
cmake --preset native >/dev/null
cmake --build --preset native -j "$jobs" --target zibel
echo "Building the player in build/windows..."
cmake --preset windows >/dev/null
cmake --build --preset windows -j "$jobs" --target zibel-player
mkdir -p build/demo
build/native/authoring/zibel build examples/capitales/quiz.toml -o build/demo/capitales.exe \
  --player build/windows/app/zibel-player.exe
build/native/authoring/zibel info build/demo/capitales.exe
exec bash tools/open-quiz.sh build/demo/capitales.exe
