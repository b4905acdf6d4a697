#!/usr/bin/env bash
# Times the loaders of text data files in two build trees of the benchmarks
# (an older tree "before" and this one "after"), taking the two in turn so
# that the machine's load falls on both alike: the demo's files
# (bench_data_demo_files) and every loader benchmark with its references.
# Usage: bench/demo_before_after.sh BEFORE_BUILD AFTER_BUILD OUT_DIR [ROUNDS [ONLY]]
# (ROUNDS of each pair, default 2; ONLY, a pattern of the programs' names to
# run, default all). Each run leaves OUT_DIR/<tree>-<bench>-<round>.json
# (medians of 9 repetitions) and its `uptime` in OUT_DIR/uptime.txt. A
# benchmark missing from a tree is skipped there.
set -euo pipefail
[ $# -ge 3 ] || { echo "usage: $0 BEFORE_BUILD AFTER_BUILD OUT_DIR [ROUNDS [ONLY]]" >&2; exit 2; }
before=$(realpath "$1"); after=$(realpath "$2"); out=$3; rounds=${4:-2}; only=${5:-.}
mkdir -p "$out"; out=$(realpath "$out")
export DRELM_BACKEND=headless SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
# The benchmarks make their folders under fixed names in the temporary
# directory: a private one keeps another run of the same program out of them.
work=$(mktemp -d "${TMPDIR:-/tmp}/drelm-before-after-XXXXXX")
trap 'rm -rf "$work"' EXIT
export TMPDIR=$work

# Each benchmark program with the filter of its loader runs and references
# (the demo's files run shorter: some 170 benchmarks of a few microseconds).
benches=(
  "data_demo_files|.|--benchmark_min_time=0.05"
  "data_objdefs|."
  "data_rewards|Load|Read"
  "data_zoom_records|."
  "display_vector_sets|."
  "world_saves|TriggerList|TriggerSave|TrigSave"
  "world_powers|EffectTable|PlainWholeRead|ReaderPass"
  "commands_player_keys|LoadKeymap|DataFileReaderPass"
  "framework_data_reader|."
  "script_engine|BM_Load|BM_PlainRead"
  "world_combat|EncTable"
  "world_script_zoom|LoadEncTable"
  "world_maps|ReadMapDataFile|PlainWholeRead"
  "world_rules|PCFile|AllocateItems"
  "world_game_load|."
  "world_party|SaveLoadParty|PlainWriteReadParty"
  "commands_file_tools|StripTextFile|BlockCopy|ConvCount"
  "world_script_runners|RunScriptByID|PlainRead"
)

run() {  # tree build name filter round [flags]
  local bin="$2/bench_$3"
  [ -x "$bin" ] || { echo "$1: no bench_$3" >&2; return 0; }
  echo "$1 $3 round $5: $(uptime)" | tee -a "$out/uptime.txt"
  (cd "$work" && "$bin" --benchmark_filter="$4" --benchmark_repetitions=9 \
     --benchmark_report_aggregates_only --benchmark_color=false ${6:-} \
     --benchmark_out="$out/$1-$3-$5.json" --benchmark_out_format=json >/dev/null)
}

for entry in "${benches[@]}"; do
  name=${entry%%|*}; rest=${entry#*|}
  [[ $name =~ $only ]] || continue
  flags=""; [[ $rest == *"|--"* ]] && { flags=--${rest##*|--}; rest=${rest%|--*}; }
  for round in $(seq 1 "$rounds"); do
    run before "$before" "$name" "$rest" "$round" "$flags"
    run after "$after" "$name" "$rest" "$round" "$flags"
  done
done
