#!/usr/bin/env bash
# RegExp replace and split over 1 MB: our matcher against Node on the same work.
set -euo pipefail
build=${1:-build}
exe="$build/bench/regexp/bench_regexp"
[ -x "$exe" ] && "$exe" --benchmark_filter='Replace|Split'
if command -v node >/dev/null; then node bench/regexp/regexp_node.js; fi
