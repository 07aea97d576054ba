#!/bin/sh
# Whatever the stack's size limit, recursion of a few hundred calls runs, and runaway
# recursion, in script calls and in native code walking nested arrays, ends as the script
# error: the runner places its reserve from that limit (placed too low, the runner would
# crash; too high, the shallow recursion would fail).
# Usage: stack_sizes.sh SCRIVEL
scrivel=$1
script='
function deep(n) { return n == 0 ? 0 : 1 + deep(n - 1); }
println(deep(300));
function down(n) { return down(n + 1) + 1; }
try { down(0); } catch (e) { println("calls: " + e); }
var x = [];
for (var i = 0; i < 200000; i++) x = [x];
try { x.join("-"); } catch (e) { println("join: " + e); }'
expected=$(printf '300\ncalls: ERecursionError\njoin: ERecursionError')
failed=0
for kb in 2048 8192 65536; do
  out=$(ulimit -s $kb && "$scrivel" -e "$script")
  status=$?
  if [ $status -ne 0 ] || [ "$out" != "$expected" ]; then
    echo "stack of $kb KB: status $status, output:"; echo "$out"; failed=1
  fi
done
exit $failed
