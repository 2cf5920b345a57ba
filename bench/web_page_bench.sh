#!/usr/bin/env bash
# usage: bench/web_page_bench.sh [ROUNDS]
#
# The quiz page in headless Chromium (bench/web_page_bench.js): its size without media, the time
# from navigation to the first answer field ready, and judging 20000 generated pairs in the page.
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-20}
bash tools/install-deps.sh
cmake --preset native >/dev/null
cmake --build --preset native -j8 --target zibel >/dev/null
NODE_PATH=tests/web/node_modules node bench/web_page_bench.js build/native/authoring/zibel \
  examples build/bench-web "$rounds"
