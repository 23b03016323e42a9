#!/usr/bin/env bash
# Runs every libFuzzer target for SECONDS each (default 60), one after the
# other, with the seeds ./test gives them, and prints per target the inputs
# run and the crashes found. Needs the test build (./test builds it).
#   scripts/fuzz.sh [SECONDS]
set -uo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
build=build-test
if [ ! -d "$build" ]; then
  echo "fuzz: no $build; run ./test first" >&2
  exit 1
fi
cmake --build "$build" -j"$(nproc)" >/dev/null || exit 1
printf '%-18s %12s %8s\n' target inputs crashes
failed=0
# The same commands ctest runs, with the time set here.
while IFS= read -r line; do
  cmd="${line#*Test command: }"
  eval "argv=($cmd)"
  bin="${argv[1]}"
  name="$(basename "$bin")"
  name="${name#fuzz_}"
  work="${argv[2]}"
  before=$(find "$(dirname "$work")" -maxdepth 1 -name 'crash-*' -o -maxdepth 1 -name 'leak-*' -o -maxdepth 1 -name 'timeout-*' 2>/dev/null | wc -l)
  KEST_BACKEND=null KEST_FUZZ_SECONDS="$seconds" "${argv[@]}" >/dev/null 2>&1
  rc=$?
  after=$(find "$(dirname "$work")" -maxdepth 1 -name 'crash-*' -o -maxdepth 1 -name 'leak-*' -o -maxdepth 1 -name 'timeout-*' 2>/dev/null | wc -l)
  runs=$(grep -a -o 'stat::number_of_executed_units: [0-9]*' "$work.log" | awk '{print $2}' | tail -1)
  crashes=$((after - before))
  [ $rc -ne 0 ] && [ $crashes -eq 0 ] && crashes=1
  [ $crashes -gt 0 ] && failed=1
  printf '%-18s %12s %8s\n' "$name" "${runs:-?}" "$crashes"
done < <(cd "$build" && ctest -N -V -R '^fuzz\.' | grep 'Test command:')
exit $failed
