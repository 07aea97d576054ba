#!/usr/bin/env bash
# Runs a command on an X server of its own. The server picks a free display number itself
# (-displayfd), so tests started side by side never race for one, as `xvfb-run -a` can
# (its loser may run on the winner's display with the wrong cookie). The server does not
# reset when its last client leaves: a test's next client could otherwise come during the
# reset and be refused ("could not connect to display").
# Usage: with_xvfb.sh [-s "SERVER ARGUMENTS"] COMMAND [ARGUMENTS...]
set -euo pipefail
server_args=()
if [ "${1-}" = -s ]; then
  read -r -a server_args <<<"$2"
  shift 2
fi
work=$(mktemp -d)
xvfb=
stop() {
  if [ -n "$xvfb" ]; then
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap stop EXIT
mkfifo "$work/display"
Xvfb -displayfd 3 -nolisten tcp -noreset "${server_args[@]}" 3>"$work/display" 2>"$work/log" &
xvfb=$!
number=
read -r number <"$work/display" || true
[ -n "$number" ] || { echo "with_xvfb: Xvfb did not start" >&2; cat "$work/log" >&2; exit 1; }
unset XAUTHORITY
export DISPLAY=:$number
status=0
"$@" || status=$?
exit $status
