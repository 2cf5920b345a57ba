#!/usr/bin/env bash
# Runs two builds of the same fuzz targets side by side: in each of ROUNDS rounds, every target of
# both builds starts at the same time from a fresh copy of its seeds and fuzzes for SECONDS. Prints
# each target's executions per second of processor time (user and system, the fuzzer's own), the
# median of the rounds and their range: how a change to a harness changes its rate, with the
# machine's load shared alike.
#
#   bash bench/fuzz_rates.sh ROUNDS SECONDS BEFORE_DIR AFTER_DIR TARGET...
#
# BEFORE_DIR and AFTER_DIR hold the fuzz executables (TARGET_fuzzer), and TARGET_fuzzer.seeds, a
# folder, where a side's seeds are not those that build/native-asan/fuzz-targets names (which the
# native-asan preset writes).
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=$1; seconds=$2; before=$3; after=$4; shift 4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

seed() {  # seed TARGET SIDE_DIR INTO
  if [ -d "$2/${1}_fuzzer.seeds" ]; then
    cp -r "$2/${1}_fuzzer.seeds"/. "$3/"
    return
  fi
  mapfile -t lines <"build/native-asan/fuzz-targets/${1}_fuzzer.txt"
  for s in "${lines[@]:3}"; do
    if [ -d "$s" ]; then cp -r "$s"/. "$3/"; fi
  done
}

for ((r = 1; r <= rounds; r++)); do
  for t in "$@"; do
    for side in before after; do
      dir=$before; [ $side = after ] && dir=$after
      run="$work/$r-$t-$side"
      mkdir -p "$run/corpus"
      seed "$t" "$dir" "$run/corpus"
      /usr/bin/time -f '%U %S' -o "$run/time" "$dir/${t}_fuzzer" -max_total_time="$seconds" \
        -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$run/" "$run/corpus" \
        >"$run/log" 2>&1 &
    done
  done
  wait
done
# A run that found a fault stopped early: its rate still counts, and its input is kept.
for found in "$work"/*/crash-* "$work"/*/leak-* "$work"/*/timeout-* "$work"/*/oom-*; do
  [ -e "$found" ] || continue
  mkdir -p build/fuzz-rates
  cp "$found" build/fuzz-rates/
  echo "finding: build/fuzz-rates/$(basename "$found") (from $(basename "$(dirname "$found")"))"
done

# Executions per processor second of one run.
rate() {
  local runs cpu
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$1/log")
  cpu=$(awk '{print $1 + $2}' "$1/time")
  awk -v n="$runs" -v t="$cpu" 'BEGIN { printf "%.0f\n", n / t }'
}
summary() {  # median (min-max) of the rates, one per line on standard input
  sort -n | awk '{ v[NR] = $1 } END { printf "%d (%d-%d)", v[int((NR + 1) / 2)], v[1], v[NR] }'
}
echo "executions per processor second, median (range) of $rounds rounds of $seconds s"
printf '%-16s %22s %22s\n' target before after
for t in "$@"; do
  b=$(for ((r = 1; r <= rounds; r++)); do rate "$work/$r-$t-before"; done | summary)
  a=$(for ((r = 1; r <= rounds; r++)); do rate "$work/$r-$t-after"; done | summary)
  printf '%-16s %22s %22s\n' "$t" "$b" "$a"
done
