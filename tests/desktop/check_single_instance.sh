#!/usr/bin/env bash
# One Tavolin per configuration, on a real X server (run it under with_xvfb.sh): a second start
# hands its skin file to the first and exits 0; the first opens it (its configuration at
# exit lists it); after the first was killed, the next start takes over its stale socket.
# Usage: check_single_instance.sh TAVOLIN SOURCE_DIR
set -euo pipefail
tavolin=$1
source=$2
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill -KILL "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "check_single_instance: $*" >&2; exit 1; }

home=$work/home
mkdir -p "$home/skin" "$work/runtime"
chmod 700 "$work/runtime"
cp -r "$source/skin/welcome" "$source/skin/sticky" "$home/skin/"
export XDG_RUNTIME_DIR=$work/runtime HOME=$work XDG_CONFIG_HOME=$work/config QT_QPA_PLATFORM=xcb

# Waits until the instance listens (its socket exists).
await_socket() {
  for _ in $(seq 50); do
    [ -n "$(find "$XDG_RUNTIME_DIR" -name 'tavolin-*.socket' -type s)" ] && return 0
    sleep 0.1
  done
  fail "the first instance never listened"
}

"$tavolin" --home "$home" >"$work/first.log" 2>&1 &
pids+=($!)
first=$!
await_socket
timeout 20 "$tavolin" --home "$home" "$home/skin/sticky/sticky.xml" >"$work/second.log" 2>&1 ||
  { cat "$work/second.log" >&2; fail "the second start did not hand over and exit 0"; }
kill -TERM "$first"
wait "$first" || true
grep -q 'skin/sticky/sticky.xml' "$home/tavolin.config" || { cat "$work/first.log" >&2; fail "the first instance did not open the handed-over skin"; }

# Killed: lock gone, socket file left behind.
"$tavolin" --home "$home" >"$work/killed.log" 2>&1 &
pids+=($!)
killed=$!
await_socket
kill -KILL "$killed"
wait "$killed" 2>/dev/null || true
"$tavolin" --home "$home" >"$work/next.log" 2>&1 &
pids+=($!)
next=$!
sleep 1
kill -0 "$next" 2>/dev/null || { cat "$work/next.log" >&2; fail "the start after a killed instance did not run"; }
timeout 20 "$tavolin" --home "$home" >/dev/null 2>&1 || fail "the new instance does not answer"
kill -TERM "$next"
wait "$next" || true
echo "check_single_instance: ok"
