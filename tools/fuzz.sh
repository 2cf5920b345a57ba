#!/usr/bin/env bash
# Fuzzes every libFuzzer target, or the named ones, all at the same time for SECONDS (default 300)
# from their seeds and their kept corpora, then merges what they found into the kept corpora
# (corpus/NAME beside each target's sources, minimised with -merge=1: commit them to keep the
# coverage). Prints one line per target: executions, edge coverage (cov) and features (ft) at the
# end, the kept corpus before and after, and findings (crashes, leaks, timeouts, out-of-memory),
# each kept under build/fuzz/NAME/. Exit status 1 when any target found something.
#
#   bash tools/fuzz.sh [SECONDS] [TARGET...]      e.g.  bash tools/fuzz.sh 60 inflate png
#
# The targets share ZIBEL_FUZZ_CORES processors (default: all this shell may use): with more
# targets than that, they run pinned to the first ZIBEL_FUZZ_CORES of them and take turns.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=300
if [ $# -gt 0 ] && [[ $1 =~ ^[0-9]+$ ]]; then
  seconds=$1
  shift
fi

build=build/native-asan
mkdir -p build
if ! cmake --preset native-asan >build/fuzz-configure.log 2>&1; then
  cat build/fuzz-configure.log
  exit 2
fi
mapfile -t all < <(find "$build/fuzz-targets" -name '*.txt' -printf '%f\n' | sed 's/\.txt$//' | sort)
targets=()
if [ $# -eq 0 ]; then
  targets=("${all[@]}")
fi
for wanted in "$@"; do
  found=""
  for t in "${all[@]}"; do
    if [ "$t" = "$wanted" ] || [ "$t" = "${wanted}_fuzzer" ]; then found=$t; fi
  done
  if [ -z "$found" ]; then
    echo "fuzz.sh: no fuzz target '$wanted'; there are: ${all[*]}" >&2
    exit 2
  fi
  targets+=("$found")
done

echo "Building ${#targets[@]} fuzz targets in $build (log: $build/fuzz-build.log)..."
if ! cmake --build --preset native-asan -j "$(nproc)" --target "${targets[@]}" \
  >"$build/fuzz-build.log" 2>&1; then
  tail -n 40 "$build/fuzz-build.log"
  exit 2
fi

# The processors to share: the first ZIBEL_FUZZ_CORES of those this shell may use.
cpus=()
for range in $(grep Cpus_allowed_list /proc/self/status | cut -f2 | tr ',' ' '); do
  for ((c = ${range%-*}; c <= ${range#*-}; c++)); do cpus+=("$c"); done
done
cores=${ZIBEL_FUZZ_CORES:-${#cpus[@]}}
pin=()
if [ "${#targets[@]}" -gt "$cores" ]; then
  pin=(taskset -c "$(IFS=,; echo "${cpus[*]:0:$cores}")")
fi

# One target's folders, from the list its CMake rule wrote: the executable, the kept corpus, the
# regress folder, then the seed folders.
read_target() {
  mapfile -t lines <"$build/fuzz-targets/$1.txt"
  exe=${lines[0]}
  corpus=${lines[1]}
  seeds=()
  for s in "${lines[@]:3}"; do [ -n "$s" ] && [ -d "$s" ] && seeds+=("$s"); done
  return 0
}

echo "Fuzzing for $seconds s: ${targets[*]}"
pids=()
for t in "${targets[@]}"; do
  read_target "$t"
  work="build/fuzz/$t"
  rm -rf "$work"
  mkdir -p "$work/new" "$corpus"
  # New inputs go to the first folder; the kept corpus and the seeds are read from.
  "${pin[@]}" "$exe" -max_total_time="$seconds" -timeout=60 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$work/" "$work/new" "$corpus" "${seeds[@]}" \
    >"$work/fuzz.log" 2>&1 &
  pids+=($!)
done
for p in "${pids[@]}"; do wait "$p" || true; done

# The kept corpus again, minimised: what adds coverage beyond the seeds, from the old kept corpus
# and the new inputs.
pids=()
for t in "${targets[@]}"; do
  read_target "$t"
  work="build/fuzz/$t"
  (
    ls "$corpus" | wc -l >"$work/kept-before"
    mkdir -p "$work/merged"
    for s in "${seeds[@]}"; do
      for f in "$s"/*; do [ -f "$f" ] && cp "$f" "$work/merged/seed-$(basename "$f")"; done
    done
    if "${pin[@]}" "$exe" -merge=1 -timeout=60 -rss_limit_mb=2048 "$work/merged" "$corpus" \
      "$work/new" >"$work/merge.log" 2>&1; then
      find "$corpus" -maxdepth 1 -type f -delete
      find "$work/merged" -maxdepth 1 -type f ! -name 'seed-*' -exec mv {} "$corpus/" \;
    else
      echo "merge failed (log: $work/merge.log)" >"$work/merge-failed"
    fi
  ) &
  pids+=($!)
done
for p in "${pids[@]}"; do wait "$p" || true; done

status=0
printf '%-22s %12s %8s %8s %8s %14s  %s\n' target executions exec/s cov ft "kept corpus" findings
for t in "${targets[@]}"; do
  read_target "$t"
  work="build/fuzz/$t"
  log="$work/fuzz.log"
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -n 1)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -n 1 | cut -d' ' -f2)
  ft=$(grep -o 'ft: [0-9]*' "$log" | tail -n 1 | cut -d' ' -f2)
  mapfile -t found < <(find "$work" -maxdepth 1 -type f \
    \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' \) | sort)
  findings=${#found[@]}
  [ "$findings" -gt 0 ] && status=1
  note=""
  [ "$findings" -gt 0 ] && note=" (${found[*]}; log: $log)"
  [ -f "$work/merge-failed" ] && note="$note; $(cat "$work/merge-failed")"
  printf '%-22s %12s %8s %8s %8s %14s  %s\n' "$t" "${runs:-?}" "${rate:-?}" "${cov:-?}" \
    "${ft:-?}" "$(cat "$work/kept-before") -> $(ls "$corpus" | wc -l)" "$findings$note"
done
exit $status
