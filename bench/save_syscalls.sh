#!/usr/bin/env bash
# Counts the system calls of the demo's named save (F3, a whole-game save
# packed into one combined file) against `cp -r` of the save directory it
# packs, with `strace -c -f`. The save's own count is the difference between
# a run of the headless host that saves and one that does not, so the
# start-up and the game's loading cancel out; a second save over the first
# (the overwrite) is counted the same way. Usage: bench/save_syscalls.sh
# [path of the drelm host, default build/drelm]. Prints the counts and the
# ratios; exits non-zero when a save makes more than 1.5 times the calls of
# the copy.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
host="$(realpath "${1:-$here/build/drelm}")"
command -v strace >/dev/null || { echo "strace is not installed" >&2; exit 2; }
[ -x "$host" ] || { echo "no host at $host" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/drelm-save-syscalls-XXXXXX")
trap '[ -n "${KEEP_WORK:-}" ] || rm -rf "$work"' EXIT
cp -r "$here/demo/DATA1" "$work/DATA1"
mkdir -p "$work/cfg"

# The total of a `strace -c` summary.
total() { awk '$NF == "total" { print $4 }' "$1"; }

# Runs the host on a key script (one key-script line per argument) in a fresh
# save directory and prints its number of system calls.
count() {
  local name=$1; shift
  rm -rf "$work/save" "$work/out"; mkdir -p "$work/save"
  printf '%s\n' "key 1" "key Y" "key SPACE" "$@" > "$work/$name.keys"
  (cd "$work" && DRELM_BACKEND=headless SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy \
     DRELM_INPUT="$name.keys" DRELM_OUT=out XDG_CONFIG_HOME="$work/cfg" \
     strace -f -c -o "$work/$name.strace" "$host" DATA1/main.cfg >"$work/$name.log" 2>&1)
  total "$work/$name.strace"
}

base=$(count none)
one=$(count one "key F3" "type s1" "key RETURN")
[ -f "$work/save/s1.cf" ] || { echo "the save made no save\\s1.cf" >&2; exit 1; }
# The prompt offers the last name again: RETURN takes it, Y confirms the overwrite.
two=$(count two "key F3" "type s1" "key RETURN" "key F3" "key RETURN" "key Y")
grep -q "Save exists, overwrite? YES" "$work/out/exit.txt" && [ "$(ls "$work/save" | grep -c '\.cf$')" = 1 ] ||
  { echo "the second save did not overwrite save\\s1.cf" >&2; exit 1; }
copy_from="$work/save/Default1"
rm -rf "$work/copy"
strace -f -c -o "$work/cp.strace" cp -r "$copy_from" "$work/copy"
copy=$(total "$work/cp.strace")

save=$((one - base))
overwrite=$((two - one))
echo "cp -r of the save directory: $copy system calls"
echo "named save (F3):              $save system calls, $(awk -v a=$save -v b=$copy 'BEGIN { printf "%.2f", a / b }')x the copy"
echo "the same save over the first: $overwrite system calls, $(awk -v a=$overwrite -v b=$copy 'BEGIN { printf "%.2f", a / b }')x the copy"
awk -v a=$save -v c=$overwrite -v b=$copy 'BEGIN { exit (a > 1.5 * b || c > 1.5 * b) ? 1 : 0 }'
