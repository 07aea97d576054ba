#!/usr/bin/env bash
# The steady figures beside compare.sh's wall times: for each bench/scripts/NAME, the user-
# space instructions (perf stat -e instructions:u) and the peak resident size of one run
# under scrivel, Duktape (duk) and MuJS, with each peer's instructions divided by
# scrivel's (above 1: scrivel needs fewer). "-" where a tool or interpreter is missing.
# Usage: bench/counts.sh [BUILD_DIR]   (default build; scrivel is BUILD_DIR/src/cli/scrivel)
set -uo pipefail
build=${1:-build}
here=$(cd "$(dirname "$0")" && pwd)
scrivel=$build/src/cli/scrivel
[ -x "$scrivel" ] || { echo "counts.sh: $scrivel not built" >&2; exit 1; }
limit=${BENCH_TIMEOUT:-120}
command -v perf >/dev/null 2>&1 || { echo "counts.sh: perf is missing" >&2; exit 0; }

# Prints "instructions rss_kb" of the interpreter alone (two runs: perf's own memory would
# count otherwise), or "- -".
measure() {
  command -v "$1" >/dev/null 2>&1 || { echo "- -"; return; }
  local stats count rss
  stats=$(mktemp)
  timeout "$limit" perf stat -x, -e instructions:u -o "$stats" "$@" >/dev/null 2>&1
  count=$(awk -F, '/instructions/ { print $1 }' "$stats")
  [[ "$count" =~ ^[0-9]+$ ]] || { rm -f "$stats"; echo "- -"; return; }
  /usr/bin/time -f '%M' -o "$stats" timeout "$limit" "$@" >/dev/null 2>&1
  rss=$(tail -1 "$stats")
  rm -f "$stats"
  echo "$count $rss"
}

printf '%-12s %22s %30s %30s\n' script "scrivel (Minstr, MB)" "duk" "mujs"
for scv in "$here"/scripts/*.scv; do
  name=$(basename "$scv" .scv)
  js=${scv%.scv}.js
  read -r base base_rss <<<"$(measure "$scrivel" "$scv")"
  line=$(printf '%-12s %22s' "$name" "$(awk -v i="$base" -v r="$base_rss" 'BEGIN { if (i == "-") print "-"; else printf "%.0f, %.1f", i / 1e6, r / 1024 }')")
  for peer in duk mujs; do
    read -r count rss <<<"$(measure "$peer" "$js")"
    line+=$(printf ' %30s' "$(awk -v i="$count" -v r="$rss" -v b="$base" 'BEGIN {
      if (i == "-") { print "-"; exit }
      printf "%.0f, %.1f (x%.2f)", i / 1e6, r / 1024, (b == "-" || b == 0) ? 0 : i / b }')")
  done
  echo "$line"
done
