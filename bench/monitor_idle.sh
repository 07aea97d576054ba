#!/usr/bin/env bash
# Processor time of an idle Tavolin that shows only the system monitor skin, as a share of
# one core over a minute (MONITOR_IDLE_SECONDS). The aim is below 0.5 %.
set -euo pipefail
build=${1:-build}
seconds=${MONITOR_IDLE_SECONDS:-60}
tavolin="$build/src/app/tavolin"
[ -x "$tavolin" ] || { echo "monitor_idle: $tavolin is not built" >&2; exit 1; }

home=$(mktemp -d)
pid=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  rm -rf "$home"
}
trap cleanup EXIT
mkdir -p "$home/skin"
cp -r skin/monitor "$home/skin/"
cat >"$home/tavolin.config" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<configuration>
  <appSettings>
    <add key="Window1" value="skin/monitor/monitor.xml" />
  </appSettings>
</configuration>
XML

# utime + stime of the process, in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$tavolin" --home "$home" >/dev/null 2>&1 &
pid=$!
sleep 3  # start-up is not idle time
before=$(cpu_ticks "$pid")
sleep "$seconds"
after=$(cpu_ticks "$pid")
awk -v t="$((after - before))" -v hz="$(getconf CLK_TCK)" -v s="$seconds" \
  'BEGIN { printf "monitor_idle: %.3f %% of one core over %d s (%d ticks)\n", 100 * t / hz / s, s, t }'
