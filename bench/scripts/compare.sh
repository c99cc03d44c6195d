#!/usr/bin/env bash
# Runs every script benchmark here through zls and its peer through Lua 5.4,
# checks that both print the same "trace:ok,RESULT" line (each program has
# checked its own result first), and prints the median wall time of each side
# over RUNS runs and the ratio zls / Lua. Where valgrind is installed it also
# counts each side's instructions in one run under callgrind (stable on a
# busy machine) and prints their ratio; INSTRUCTIONS=0 skips the counts.
# Where GNU time is installed it also prints each side's peak resident
# memory over one run, in kilobytes, and their ratio; MEMORY=0 skips it.
#
#   bench/scripts/compare.sh [ZLS] [RUNS] [NAME...]
#
# ZLS defaults to build/release/app/zls, RUNS to 5; NAMEs pick benchmarks
# (all by default). Needs lua5.4 (scripts/install-deps installs it).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
zls="${1:-$here/../../build/release/app/zls}"
runs="${2:-5}"
shift $(( $# < 2 ? $# : 2 ))
only=("$@")
count=${INSTRUCTIONS:-1}
command -v valgrind > /dev/null || count=0
memory=${MEMORY:-1}
[ -x /usr/bin/time ] || memory=0
command -v lua5.4 > /dev/null || { echo "lua5.4 is not installed" >&2; exit 2; }
[ -x "$zls" ] || { echo "no zls at $zls (build it, or name it as the first argument)" >&2; exit 2; }

# The median of the wall times, in seconds, of RUNS runs of a command whose
# output must be EXPECTED.
median_time() {
  local expected=$1; shift
  local times=()
  for ((i = 0; i < runs; i++)); do
    local start end out
    start=$(date +%s%N)
    out=$("$@" 2> /dev/null) || { echo "failed: $*" >&2; return 1; }
    end=$(date +%s%N)
    [ "$out" = "$expected" ] || { echo "wrong result from $*: $out (expected $expected)" >&2; return 1; }
    times+=($(( (end - start) / 1000 )))
  done
  printf '%s\n' "${times[@]}" | sort -n | awk '{ t[NR] = $1 } END { printf "%.3f", t[int((NR + 1) / 2)] / 1e6 }'
}

# The instructions one run of a command executes, counted by callgrind.
instructions() {
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 > /dev/null |
    awk '/Collected :/ { print $NF }'
}

# The peak resident memory, in kilobytes, of one run of a command.
peak_memory() {
  local out
  out=$(mktemp)
  /usr/bin/time -o "$out" -f %M "$@" > /dev/null 2>&1 || { rm -f "$out"; return 1; }
  tail -n 1 "$out"
  rm -f "$out"
}

printf '%-18s %10s %10s %8s %12s %12s %8s %8s %8s %8s\n' benchmark "zls s" "lua s" ratio \
  "zls instr" "lua instr" ratio "zls KB" "lua KB" ratio
status=0
for script in "$here"/*.cs; do
  name=$(basename "$script" .cs)
  peer="$here/$name.lua"
  [ -f "$peer" ] || continue
  if [ ${#only[@]} -gt 0 ] && [[ ! " ${only[*]} " =~ " $name " ]]; then continue; fi
  # Both sides must agree on the result before either is timed.
  expected=$(lua5.4 "$peer")
  if ! z=$(median_time "$expected" "$zls" run "$script") || ! l=$(median_time "$expected" lua5.4 "$peer"); then
    status=1
    continue
  fi
  zi=- li=- ri=-
  if [ "$count" != 0 ]; then
    zi=$(instructions "$zls" run "$script")
    li=$(instructions lua5.4 "$peer")
    ri=$(awk -v z="$zi" -v l="$li" 'BEGIN { printf "%.2f", z / l }')
  fi
  zk=- lk=- rk=-
  if [ "$memory" != 0 ]; then
    zk=$(peak_memory "$zls" run "$script")
    lk=$(peak_memory lua5.4 "$peer")
    rk=$(awk -v z="$zk" -v l="$lk" 'BEGIN { printf "%.2f", z / l }')
  fi
  printf '%-18s %10s %10s %8s %12s %12s %8s %8s %8s %8s\n' "$name" "$z" "$l" \
    "$(awk -v z="$z" -v l="$l" 'BEGIN { printf "%.2f", z / l }')" "$zi" "$li" "$ri" "$zk" "$lk" "$rk"
done
exit $status
