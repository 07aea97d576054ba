#!/usr/bin/env bash
# In a Wayland session (WAYLAND_DISPLAY set, no platform chosen) Tavolin runs on the X
# server of XWayland, here Xvfb (run it under with_xvfb.sh), and says once why.
# Usage: check_wayland_choice.sh TAVOLIN SOURCE_DIR
set -euo pipefail
tavolin=$1
source=$2
work=$(mktemp -d)
pid=
cleanup() {
  [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "check_wayland_choice: $*" >&2; exit 1; }

mkdir -p "$work/home/skin" "$work/runtime"
chmod 700 "$work/runtime"
cp -r "$source/skin/welcome" "$work/home/skin/"
unset QT_QPA_PLATFORM
export XDG_RUNTIME_DIR=$work/runtime HOME=$work WAYLAND_DISPLAY=wayland-tavolin-test
"$tavolin" --home "$work/home" >"$work/log" 2>&1 &
pid=$!
for _ in $(seq 50); do
  [ -n "$(find "$work/runtime" -name 'tavolin-*.socket' -type s)" ] && break
  sleep 0.1
done
sleep 0.5
kill -0 "$pid" 2>/dev/null || { cat "$work/log" >&2; fail "tavolin did not keep running"; }
kill -TERM "$pid"
wait "$pid" || true
pid=
[ "$(grep -c 'running through XWayland' "$work/log")" = 1 ] || { cat "$work/log" >&2; fail "the reason is not told once"; }
! grep -qi 'wayland.*plugin\|could not connect' "$work/log" || { cat "$work/log" >&2; fail "Qt tried Wayland"; }
grep -q 'skin/welcome/welcome.xml' "$work/home/tavolin.config" || fail "the sample skin was not open"
echo "check_wayland_choice: ok"
