#!/usr/bin/env bash
# Runs a command against a private session bus with the tests' own service on it:
#   run_with_bus.sh COMMAND ARGS...
# The bus and the service are started here with a generated configuration in a fresh
# temporary folder, and stopped by their PIDs whatever the command does.
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d "${TMPDIR:-/tmp}/tavolin-dbus.XXXXXX")"
bus_pid=""
service_pid=""
cleanup() {
  [ -n "$service_pid" ] && kill "$service_pid" 2>/dev/null && wait "$service_pid" 2>/dev/null
  [ -n "$bus_pid" ] && kill "$bus_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

cat >"$work/session.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=$work</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF

dbus-daemon --config-file="$work/session.conf" --fork --print-address=3 --print-pid=4 3>"$work/address" 4>"$work/pid" || exit 1
bus_pid="$(head -n1 "$work/pid")"
export DBUS_SESSION_BUS_ADDRESS="$(head -n1 "$work/address")"

# The Debian interpreter, which has the Debian python3-dbus and python3-gi.
python=/usr/bin/python3
[ -x "$python" ] || python=python3
"$python" "$here/test_service.py" >"$work/service.out" 2>"$work/service.err" &
service_pid=$!
for _ in $(seq 1 100); do
  grep -q ready "$work/service.out" 2>/dev/null && break
  kill -0 "$service_pid" 2>/dev/null || { cat "$work/service.err" >&2; exit 1; }
  sleep 0.05
done
grep -q ready "$work/service.out" || { echo "run_with_bus: the test service did not start" >&2; exit 1; }

"$@"
