#!/usr/bin/env bash
# Runs one libFuzzer target for a short bounded time: binary, work folder, seed corpus.
set -uo pipefail
bin="$1"; work="$2"; corpus="${3:-}"
seconds="${KEST_FUZZ_SECONDS:-8}"
mkdir -p "$work"
dirs=("$work")
if [ -n "$corpus" ] && [ -d "$corpus" ]; then dirs+=("$corpus"); fi
log="$work.log"
"$bin" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 \
  -artifact_prefix="$work/../" "${dirs[@]}" >"$log" 2>&1
rc=$?
tail -n 8 "$log"
exit $rc
