#!/usr/bin/env bash
# The steady figures beside compare.sh's wall times: for each bench/scripts/NAME, the user-
# space instructions (perf stat -e instructions:u) and the peak resident size of one run
# under scrivel, Duktape (duk) and MuJS, with each peer's instructions divided by
# scrivel's (above 1: scrivel needs fewer). "-" where a tool or interpreter is missing.
# On a machine whose processor counters perf cannot read (a virtual machine, say), the
# instructions are valgrind's count of executed instructions instead (about 50 times slower).
# Usage: bench/counts.sh [BUILD_DIR [NAME...]]   (default build, every script; scrivel is
# BUILD_DIR/src/cli/scrivel)
set -uo pipefail
build=${1:-build}
shift $(($# > 0 ? 1 : 0))
here=$(cd "$(dirname "$0")" && pwd)
scrivel=$build/src/cli/scrivel
[ -x "$scrivel" ] || { echo "counts.sh: $scrivel not built" >&2; exit 1; }
limit=${BENCH_TIMEOUT:-120}
if command -v perf >/dev/null 2>&1 && perf stat -x, -e instructions:u true 2>&1 | grep -q '^[0-9]'; then
  counter=perf
elif command -v valgrind >/dev/null 2>&1; then
  counter=valgrind
  limit=${BENCH_TIMEOUT:-1200}
else
  echo "counts.sh: neither perf with processor counters nor valgrind" >&2; exit 0
fi

# Prints the user-space instructions of one run of the command.
count_instructions() {
  local stats count
  stats=$(mktemp)
  if [ "$counter" = perf ]; then
    timeout "$limit" perf stat -x, -e instructions:u -o "$stats" "$@" >/dev/null 2>&1
    count=$(awk -F, '/instructions/ { print $1 }' "$stats")
  else
    timeout "$limit" valgrind --tool=cachegrind --cache-sim=no --cachegrind-out-file=/dev/null \
      --log-file="$stats" "$@" >/dev/null 2>&1
    count=$(awk '/I *refs:/ { gsub(",", "", $NF); print $NF }' "$stats")
  fi
  rm -f "$stats"
  echo "$count"
}

# Prints "instructions rss_kb" of the interpreter alone (two runs: perf's own memory would
# count otherwise), or "- -".
measure() {
  command -v "$1" >/dev/null 2>&1 || { echo "- -"; return; }
  local stats count rss
  count=$(count_instructions "$@")
  [[ "$count" =~ ^[0-9]+$ ]] || { echo "- -"; return; }
  stats=$(mktemp)
  /usr/bin/time -f '%M' -o "$stats" timeout "$limit" "$@" >/dev/null 2>&1
  rss=$(tail -1 "$stats")
  rm -f "$stats"
  echo "$count $rss"
}

printf '%-12s %22s %30s %30s\n' script "scrivel (Minstr, MB)" "duk" "mujs"
names=("$@")
[ ${#names[@]} -gt 0 ] || names=($(cd "$here/scripts" && ls *.scv | sed 's/\.scv$//'))
for name in "${names[@]}"; do
  scv=$here/scripts/$name.scv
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
