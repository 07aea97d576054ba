#!/usr/bin/env bash
# Runs each bench/scripts/NAME.scv under scrivel and NAME.js under Duktape (duk), MuJS and
# Node, and prints the wall times with each peer's time divided by scrivel's (above 1:
# scrivel is faster). A "!" marks a peer whose output differs from scrivel's. Each time is
# the best of BENCH_RUNS runs (default 5; one run when it takes over 5 s), the runs of all
# interpreters taken in turn, so that a machine whose speed wanders treats them alike.
# Usage: bench/compare.sh [BUILD_DIR]   (default build; scrivel is BUILD_DIR/src/cli/scrivel)
set -uo pipefail
build=${1:-build}
here=$(cd "$(dirname "$0")" && pwd)
scrivel=$build/src/cli/scrivel
[ -x "$scrivel" ] || { echo "compare.sh: $scrivel not built" >&2; exit 1; }
limit=${BENCH_TIMEOUT:-120}

# Prints "seconds output" for one run; "-" when the interpreter is missing or timed out.
run() {
  command -v "$1" >/dev/null 2>&1 || { echo "- "; return; }
  local start end out
  start=$(date +%s.%N)
  out=$(timeout "$limit" "$@" 2>&1) || { echo "- "; return; }
  end=$(date +%s.%N)
  echo "$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.2f", b - a }') $out"
}

runs=${BENCH_RUNS:-5}
peers=(duk mujs node)

printf '%-10s %9s %16s %16s %16s\n' script scrivel duk mujs node
for scv in "$here"/scripts/*.scv; do
  name=$(basename "$scv" .scv)
  js=${scv%.scv}.js
  declare -A best=() output=()
  for ((i = 0; i < runs; i++)); do
    for who in scrivel "${peers[@]}"; do
      # A run of several seconds is long enough to judge by once.
      if ((i > 0)) && { [ "${best[$who]}" = "-" ] || awk -v t="${best[$who]}" 'BEGIN { exit !(t > 5) }'; }; then
        continue
      fi
      if [ "$who" = scrivel ]; then
        read -r t out <<<"$(run "$scrivel" "$scv")"
      else
        read -r t out <<<"$(run "$who" "$js")"
      fi
      [ -n "${output[$who]+set}" ] || output[$who]=$out
      if [ "$t" = "-" ]; then
        best[$who]=-
      elif [ "${best[$who]:-}" != "-" ]; then
        best[$who]=$(awk -v a="$t" -v b="${best[$who]:-}" 'BEGIN { print (b == "" || a < b) ? a : b }')
      fi
    done
  done
  base_time=${best[scrivel]}
  line=$(printf '%-10s %8ss' "$name" "$base_time")
  for peer in "${peers[@]}"; do
    t=${best[$peer]}
    if [ "$t" = "-" ] || [ "$base_time" = "-" ]; then
      line+=$(printf ' %16s' "$t")
    else
      mark=" "
      [ "${output[$peer]}" = "${output[scrivel]}" ] || mark="!"
      ratio=$(awk -v a="$t" -v b="$base_time" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')
      line+=$(printf ' %7ss x%-6s%s' "$t" "$ratio" "$mark")
    fi
  done
  echo "$line"
  unset best output
done
