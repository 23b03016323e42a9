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
# The ratios compare two benchmarks of one program run; five repetitions
# each, their medians compared.
reps=(--benchmark_repetitions=5 --benchmark_report_aggregates_only=true)
run bench_catalogue_load "${reps[@]}"
run bench_profile_io "${reps[@]}"
run bench_render_frames

# value FILE BENCHMARK KEY: a value of the benchmark's JSON output (the
# pretty-printed form Google Benchmark writes, one key a line).
value() {
  awk -v want="$2" -v key="\"$3\":" '
    $1 == "\"name\":" { name = $2; gsub(/[",]/, "", name) }
    name == want && $1 == key { v = $2; gsub(/[",]/, "", v); print v; exit }' "$1"
}
# ms FILE BENCHMARK [cpu]: its wall time (its CPU time with "cpu") in
# milliseconds, whatever its unit. The machine is shared: work that only
# computes is compared by its CPU time, which others' load moves less.
ms() {
  local key=real_time
  [[ ${3:-} == cpu ]] && key=cpu_time
  awk -v want="$2" -v key="\"$key\":" '
    $1 == "\"name\":" { name = $2; gsub(/[",]/, "", name) }
    name == want && $1 == key { v = $2; gsub(/,/, "", v) }
    name == want && $1 == "\"time_unit\":" { u = $2; gsub(/[",]/, "", u)
      f = (u == "ns") ? 1e-6 : (u == "us") ? 1e-3 : (u == "s") ? 1e3 : 1; print v * f; exit }' "$1"
}
# ratio A B: A / B, empty when either is missing.
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a != "" && b + 0 > 0) printf "%.3f", a / b }'; }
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
gallery_walk=BM_GalleryHeadless/iterations:1/repeats:3/manual_time_median
row "gallery walk (every hall, the effect rooms) frame CPU, median" "$(value "$C" "$gallery_walk" p50_ms)" ms "" ""
row "gallery walk frame CPU, 99th percentile" "$(value "$C" "$gallery_walk" p99_ms)" ms "< 4 ms" 4
row "gallery walk frame CPU, largest" "$(value "$C" "$gallery_walk" max_ms)" ms "" ""
row "gallery walk frames counted" "$(value "$C" "$gallery_walk" frames)" "" "" ""
row "peak memory (max RSS) of the gallery walk" "$(value "$C" "$gallery_walk" maxrss_MB)" MB "< 300 MB" 300

R=$out/bench_render_frames.json
K=$out/bench_catalogue_load.json
P=$out/bench_profile_io.json
rendered=BM_RenderedChapter/iterations:1/repeats:1/manual_time
gallery=BM_RenderedGalleryEffects/iterations:1/repeats:1/manual_time
echo
echo "rendered through the SDL backend offscreen (software GL), fixed frame time:"
row "start screen: CPU of all threads a frame, median" "$(value "$R" "$rendered" start_screen_cpu_p50_ms)" ms "< 30 ms" 30
row "start screen: wall a frame, 99th percentile" "$(value "$R" "$rendered" start_screen_wall_p99_ms)" ms "< 16.7 ms" 16.7
for scene in hall library; do
  row "$scene: wall a frame, median" "$(value "$R" "$rendered" ${scene}_wall_p50_ms)" ms "" ""
  row "$scene: wall a frame, 99th percentile" "$(value "$R" "$rendered" ${scene}_wall_p99_ms)" ms "< 16.7 ms" 16.7
  if [[ $scene == hall ]]; then
    row "$scene: CPU of all threads a frame, median" "$(value "$R" "$rendered" ${scene}_cpu_p50_ms)" ms "< 20 ms" 20
  else
    row "$scene: CPU of all threads a frame, median" "$(value "$R" "$rendered" ${scene}_cpu_p50_ms)" ms "" ""
  fi
done
for room in Back_Fx_Fire Back_Fx_Water Back_Fx_Rain; do
  row "gallery $room: wall a frame, 99th percentile" "$(value "$R" "$gallery" ${room}_wall_p99_ms)" ms "< 16.7 ms" 16.7
  row "gallery $room: CPU of all threads a frame, median" "$(value "$R" "$gallery" ${room}_cpu_p50_ms)" ms "" ""
done

echo
echo "loading and saving against their anchors (measured in the same run):"
for n in 9 90 900 9000; do
  row "scene of $n objects, start-up load (CPU)" "$(ms "$L" BM_ScaledSceneLoad/$n cpu)" ms "" ""
done
row "9000 objects against 900 (linear: 10x)" "$(ratio "$(ms "$L" BM_ScaledSceneLoad/9000 cpu)" "$(ms "$L" BM_ScaledSceneLoad/900 cpu)")" x "<= 10.5x" 10.5001
cat_load=$(ms "$K" BM_CatalogueLoad_median cpu)
cat_raw=$(ms "$K" BM_RawParseOfTheCatalogueFiles_median cpu)
row "demo catalogue load (CPU)" "$cat_load" ms "" ""
row "  raw parse of its XML and glTF files" "$cat_raw" ms "" ""
row "  catalogue against raw parse" "$(ratio "$cat_load" "$cat_raw")" x "<= 1.5x" 1.5001
steps=$(ms "$K" BM_LongStorySteps_median cpu)
steps_raw=$(ms "$K" BM_LongStoryRawParse_median cpu)
row "20,000 story steps: load (CPU)" "$steps" ms "" ""
row "  raw parse of the file" "$steps_raw" ms "" ""
row "  steps against raw parse" "$(ratio "$steps" "$steps_raw")" x "<= 3x" 3.0001
save=$(ms "$P" BM_SaveProfileFile_median)
durable=$(ms "$P" BM_DurableWriteOfTheSameBytes/0_median)
synced=$(ms "$P" BM_DurableWriteOfTheSameBytes/1_median)
row "profile (60 scenes x 100 objects): durable save" "$save" ms "" ""
row "  write, fsync, rename of the same bytes" "$durable" ms "" ""
row "  save against that write" "$(ratio "$save" "$durable")" x "<= 1.5x" 1.5001
row "  the same write with the folder flushed too" "$synced" ms "" ""
row "  save against that" "$(ratio "$save" "$synced")" x "" ""
row "  encode + decode in memory (CPU)" "$(ms "$P" BM_EncodeDecodeProfile_median cpu)" ms "< 1 ms" 1
row "  read of the profile file" "$(ms "$P" BM_LoadProfileFile_median)" ms "" ""
echo
ended=$(value "$C" "$chapter" chapter_ended)
echo "whole-chapter journal (the scenario tests' own) played to the chapter's end: $(awk -v v="${ended:-0}" 'BEGIN { print (v + 0 == 1) ? "yes" : "NO" }')"
echo "what it played: $(label "$C" "BM_ChapterHeadless/iterations:1/repeats:3/manual_time")"
echo "full outputs: $out/"
