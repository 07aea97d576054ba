#!/bin/sh
# scrivel ended by SIGTERM, SIGINT or SIGHUP while its output sits in the pipe buffer:
# the output still arrives and the status is 128 + signal.
# Usage: signals.sh SCRIVEL
scrivel=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failed=0
for entry in TERM:15 INT:2 HUP:1; do
  sig=${entry%:*}
  expected=$((128 + ${entry#*:}))
  marker=$dir/ready-$sig
  # A background job starts with SIGINT ignored, which the runner respects: undo that.
  env --default-signal=INT "$scrivel" -e 'println("start"); write("second"); var s = new Strings(); s.add("ready"); s.saveToFile(arguments[0]); while (true) {}' "$marker" > "$dir/out-$sig" &
  pid=$!
  tries=0
  while [ ! -e "$marker" ] && [ $tries -lt 200 ]; do sleep 0.05; tries=$((tries + 1)); done
  kill -s $sig $pid
  tries=0
  while kill -0 $pid 2>/dev/null && [ $tries -lt 100 ]; do sleep 0.05; tries=$((tries + 1)); done
  kill -s KILL $pid 2>/dev/null  # never leave a spinning runner behind
  wait $pid
  status=$?
  if [ $status -ne $expected ]; then echo "SIG$sig: status $status, expected $expected"; failed=1; fi
  if [ "$(cat "$dir/out-$sig")" != "$(printf 'start\nsecond')" ]; then
    echo "SIG$sig: output was:"; cat "$dir/out-$sig"; failed=1
  fi
done
exit $failed
