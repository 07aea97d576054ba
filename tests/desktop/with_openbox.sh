#!/bin/sh
# Runs a test program under the openbox window manager on the X display it is given:
# skin windows are placed, moved and stacked by a real window manager there.
set -u
state=$(mktemp -d)
XDG_CONFIG_HOME=$state XDG_CACHE_HOME=$state openbox --sm-disable >"$state/openbox.log" 2>&1 &
wm=$!
tries=0
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
  tries=$((tries + 1))
  if [ $tries -gt 100 ]; then
    echo "with_openbox: openbox did not start" >&2
    cat "$state/openbox.log" >&2
    kill $wm 2>/dev/null
    rm -rf "$state"
    exit 1
  fi
  sleep 0.05
done
"$@"
status=$?
kill $wm 2>/dev/null
wait $wm 2>/dev/null
rm -rf "$state"
exit $status
