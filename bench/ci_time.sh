#!/usr/bin/env bash
# Times the CI run (.ci/run with CI=true) of one or more revisions, each from a fresh clone, pinned
# to processors of its own and all started together, so that they share the machine's load alike.
# Prints each one's wall time, processor time (user + system of the whole process tree) and exit
# status, and the load average sampled every 30 s while they ran.
# usage: bench/ci_time.sh REPOSITORY REVISION:CPUS [REVISION:CPUS...]
#   e.g. bench/ci_time.sh . main:11,12 HEAD:13,14
set -u
repo=$(cd "$1" && pwd); shift
work=$(mktemp -d)
echo "work folder: $work"
names=()
for run in "$@"; do
  rev=${run%%:*}; cpus=${run#*:}
  name=$(echo "$rev" | tr -c 'A-Za-z0-9\n' _)
  names+=("$name")
  git clone -q "$repo" "$work/$name" && git -C "$work/$name" checkout -q "$rev" || exit 1
  (
    cd "$work/$name" || exit 1
    export CI=true ZIBEL_WINEPREFIX="$work/wine-$name"
    unset CMAKE_BUILD_PARALLEL_LEVEL
    start=$(date +%s)
    taskset -c "$cpus" /usr/bin/time -v -o "$work/$name.time" bash .ci/run >"$work/$name.out" 2>&1
    echo "$? $(($(date +%s) - start))" >"$work/$name.rc"
  ) &
done
while :; do
  echo "$(date -u +%T) $(cut -d' ' -f1-3 /proc/loadavg)" >>"$work/load.txt"
  left=0
  for name in "${names[@]}"; do [ -f "$work/$name.rc" ] || left=1; done
  [ $left -eq 0 ] && break
  sleep 30
done
for name in "${names[@]}"; do
  read -r rc wall <"$work/$name.rc"
  user=$(sed -n 's/.*User time (seconds): //p' "$work/$name.time")
  sys=$(sed -n 's/.*System time (seconds): //p' "$work/$name.time")
  echo "$name: exit $rc, wall $wall s, processor $user s user + $sys s system," \
    "$(tail -n 1 "$work/$name.out")"
done
echo "load average (1, 5, 15 min), every 30 s:"
cat "$work/load.txt"
