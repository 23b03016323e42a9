#!/usr/bin/env bash
# Runs one libFuzzer target for a short bounded time.
#   run-fuzz.sh BINARY WORK_FOLDER [SEED...]
# Each SEED is a file or a folder of files (not descended into); they are
# gathered into WORK_FOLDER.seeds. The longest input tried is the longest
# seed (at least 4 KB), so real files of every size the game reads are in
# reach. KEST_FUZZ_SECONDS sets the time (default 8).
set -uo pipefail
bin="$1"; work="$2"; shift 2
seconds="${KEST_FUZZ_SECONDS:-8}"
mkdir -p "$work"
seeds="$work.seeds"
rm -rf "$seeds"
mkdir -p "$seeds"
for s in "$@"; do
  if [ -d "$s" ]; then
    find "$s" -maxdepth 1 -type f -exec cp -f {} "$seeds/" \;
  elif [ -f "$s" ]; then
    cp -f "$s" "$seeds/"
  fi
done
maxlen=4096
while IFS= read -r -d '' f; do
  n=$(stat -c %s "$f")
  [ "$n" -gt "$maxlen" ] && maxlen=$n
done < <(find "$seeds" "$work" -maxdepth 1 -type f -print0)
log="$work.log"
"$bin" -max_total_time="$seconds" -max_len="$maxlen" -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 \
  -artifact_prefix="$work/../" "$work" "$seeds" >"$log" 2>&1
rc=$?
tail -n 8 "$log"
exit $rc
