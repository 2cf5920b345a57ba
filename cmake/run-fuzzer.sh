#!/usr/bin/env bash
# Runs one libFuzzer target for CTest: first replays every input kept in its regress folder, then
# fuzzes for ZIBEL_FUZZ_SECONDS (default 60) from a scratch copy of its kept corpus and its seeds,
# which replays each of them first.
# usage: run-fuzzer.sh FUZZER REGRESS_DIR CORPUS_DIR [SEED_DIR...]
set -eu
fuzzer=$1; regress=$2; shift 2
if [ -d "$regress" ]; then
  mapfile -t kept < <(find "$regress" -maxdepth 1 -type f ! -name '.*' | sort)
  if [ ${#kept[@]} -gt 0 ]; then
    "$fuzzer" -runs=1 "${kept[@]}"
  fi
fi
artifacts="$(pwd)/fuzz-artifacts"
mkdir -p "$artifacts"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/corpus"
for seeds in "$@"; do
  [ -d "$seeds" ] && cp -r "$seeds"/. "$work/corpus/" 2>/dev/null || true
done
cd "$work"
log="$artifacts/$(basename "$fuzzer").log"
status=0
"$fuzzer" -max_total_time="${ZIBEL_FUZZ_SECONDS:-60}" -print_final_stats=0 -rss_limit_mb=2048 \
  -artifact_prefix="$artifacts/$(basename "$fuzzer")-" corpus >"$log" 2>&1 || status=$?
if [ "$status" -ne 0 ]; then
  # The sanitizer's report and the crashing input's name, for the CI log.
  grep -v '^INFO:\|^#[0-9]' "$log" | tail -n 80 >&2
  echo "fuzzer failed; kept in $artifacts:" >&2
  ls "$artifacts" >&2 || true
else
  tail -n 3 "$log"
fi
exit "$status"
