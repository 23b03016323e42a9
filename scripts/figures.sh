#!/usr/bin/env bash
# Builds the benchmarks (optimised g++ build in build-bench/), runs the
# figure programs on the demo and prints each figure against its target.
# Usage: scripts/figures.sh        (from anywhere in the checkout)
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${FIGURES_JOBS:-6}

cmake --preset bench >/dev/null
cmake --build build-bench -j"$jobs" >/dev/null

out="$PWD/build-bench/figures"
mkdir -p "$out"
run() {  # program, extra arguments...
  local name=$1; shift
  echo "running $name ..." >&2
  "build-bench/$name" --benchmark_out="$out/$name.json" --benchmark_out_format=json "$@" >"$out/$name.txt" 2>&1 || {
    echo "$name failed; see $out/$name.txt" >&2; exit 1; }
}
run bench_startup
run bench_chapter_run
run bench_scene_load

# value FILE BENCHMARK KEY: a value of the benchmark's JSON output (the
# pretty-printed form Google Benchmark writes, one key a line).
value() {
  awk -v want="$2" -v key="\"$3\":" '
    $1 == "\"name\":" { name = $2; gsub(/[",]/, "", name) }
    name == want && $1 == key { v = $2; gsub(/[",]/, "", v); print v; exit }' "$1"
}
label() {
  awk -v want="$2" '
    $1 == "\"name\":" { name = $2; gsub(/[",]/, "", name) }
    name == want && $1 == "\"label\":" { sub(/^[^:]*: *"/, ""); sub(/",?$/, ""); print; exit }' "$1"
}
row() {  # figure, value, unit, target, limit: holds when value < limit
  local verdict=missing
  if [[ -z "$5" ]]; then
    verdict=-
  elif [[ -n "$2" ]]; then
    verdict=$(awk -v v="$2" -v t="$5" 'BEGIN { print (v + 0 < t + 0) ? "holds" : "DOES NOT HOLD" }')
  fi
  printf '%-50s %12s %-3s  %-10s %s\n' "$1" "$(printf '%.3f' "${2:-0}")" "$3" "$4" "$verdict"
}

S=$out/bench_startup.json
C=$out/bench_chapter_run.json
L=$out/bench_scene_load.json
startup=BM_StartToMainMenu/iterations:1/repeats:5/manual_time_median
chapter=BM_ChapterHeadless/iterations:1/repeats:3/manual_time_median

echo
printf '%-50s %16s  %-10s %s\n' "figure (median of the runs)" "value" "target" "verdict"
row "start to main menu, wall (headless)" "$(value "$S" "$startup" wall_ms)" ms "< 1000 ms" 1000
row "start to main menu, CPU of all threads" "$(value "$S" "$startup" cpu_ms)" ms "" ""
for key in $(grep -o '"enter[0-9]*_[^"]*_ms"' "$C" | tr -d '"' | sort -u -t_ -k1.6n); do
  level=${key#enter}; level=${level%_ms}
  row "enter ${level#*_} (visit ${level%%_*}), heaviest frame" "$(value "$C" "$chapter" "$key")" ms "< 100 ms" 100
  row "  its journey's CPU in all (fade out, load, fade in)" "$(value "$C" "$chapter" "journey${level}_cpu_ms")" ms "" ""
done
for name in $(grep -o '"name": "BM_LevelLoadAndStart/[^"]*"' "$L" | sed 's/.*\///; s/"$//' | sort -u); do
  row "load+start $name from cold (in process)" "$(awk -v want="BM_LevelLoadAndStart/$name" '
    $1 == "\"name\":" { n = $2; gsub(/[",]/, "", n) }
    n == want && $1 == "\"real_time\":" { v = $2; gsub(/,/, "", v); print v / 1000; exit }' "$L")" ms "< 100 ms" 100
done
row "chapter frame CPU, median" "$(value "$C" "$chapter" p50_ms)" ms "" ""
row "chapter frame CPU, 99th percentile" "$(value "$C" "$chapter" p99_ms)" ms "< 4 ms" 4
row "chapter frame CPU, largest" "$(value "$C" "$chapter" max_ms)" ms "" ""
row "chapter frames counted" "$(value "$C" "$chapter" frames)" "" "" ""
row "peak memory (max RSS) of the chapter run" "$(value "$C" "$chapter" maxrss_MB)" MB "< 300 MB" 300
echo
ended=$(value "$C" "$chapter" chapter_ended)
echo "whole-chapter journal (the scenario tests' own) played to the chapter's end: $(awk -v v="${ended:-0}" 'BEGIN { print (v + 0 == 1) ? "yes" : "NO" }')"
echo "what it played: $(label "$C" "BM_ChapterHeadless/iterations:1/repeats:3/manual_time")"
echo "full outputs: $out/"
