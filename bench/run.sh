#!/usr/bin/env bash
# Runs every built benchmark and the script comparisons that are present.
set -euo pipefail
build=${1:-build}
for exe in "$build"/bench/*/bench_*; do
  [ -x "$exe" ] && "$exe"
done
for s in bench/*.sh; do
  [ "$s" = bench/run.sh ] || bash "$s" "$build"
done
