#!/bin/sh
# Runs a test program on the X server of xvfb-run with openbox managing its windows, as
# script-built forms meet on a desktop: frames, placement, activation.
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
tries=0
while [ $tries -lt 50 ] && ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window; do
  sleep 0.1
  tries=$((tries + 1))
done
# Openbox announces itself before it has taken the screen over.
sleep 1
"$@"
status=$?
kill $wm 2>/dev/null
wait $wm 2>/dev/null
exit $status
