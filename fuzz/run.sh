#!/usr/bin/env bash
# Runs every fuzz target of build-fuzz (or those named) for a while on its
# seed corpus and dictionary, under the memory limits that make an
# allocation out of proportion a finding. New inputs land in
# build-fuzz/corpus/NAME; the seeds in fuzz/corpus are only read.
#   fuzz/run.sh [-t SECONDS] [NAME...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=60
if [ "${1:-}" = "-t" ]; then seconds=$2; shift 2; fi
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for f in build-fuzz/fuzz_*; do [ -x "$f" ] && names+=("${f#build-fuzz/fuzz_}"); done
fi
status=0
for name in "${names[@]}"; do
  work=build-fuzz/corpus/$name
  mkdir -p "$work"
  args=(-max_total_time="$seconds" -rss_limit_mb=512 -malloc_limit_mb=256 -print_final_stats=1
        -artifact_prefix=build-fuzz/"$name"-)
  [ -f fuzz/dict/$name.dict ] && args+=(-dict=fuzz/dict/$name.dict)
  seeds=()
  [ -d fuzz/corpus/$name ] && seeds+=(fuzz/corpus/$name)
  log=build-fuzz/$name.log
  if build-fuzz/fuzz_$name "${args[@]}" "$work" "${seeds[@]}" >"$log" 2>&1; then
    result=ok
  else
    result="FINDING (see $log)"
    status=1
  fi
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
  printf '%-18s %10s executions  %s\n' "$name" "$runs" "$result"
done
exit $status
