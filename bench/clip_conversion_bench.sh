#!/usr/bin/env bash
# usage: bench/clip_conversion_bench.sh [ROUNDS]
#
# Times `zibel html` on a video quiz of one 20 s clip, which the tool converts with ffmpeg into
# the MP4 that browsers play (bench/clip_conversion_bench.py): the clip in each container the
# player knows, at the player's video size, one at 640 x 480, and the same quiz with
# --keep-unplayable (no conversion) for what the rest of the command costs.
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-11}
bash tools/install-deps.sh
cmake --preset native >/dev/null
cmake --build --preset native -j8 --target zibel >/dev/null
python3 bench/clip_conversion_bench.py build/native/authoring/zibel build/bench-clips "$rounds"
