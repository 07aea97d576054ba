#!/usr/bin/env bash
# Resident memory of Tavolin under Xvfb: with one sample skin without a web pane, and with
# every sample without a web pane, so the cost of one more skin shows. The aims are 40 MB
# for one skin and 8 MB for each further one.
set -euo pipefail
build=${1:-build}
tavolin="$build/src/app/tavolin"
[ -x "$tavolin" ] || { echo "tavolin_memory: $tavolin is not built" >&2; exit 1; }
command -v xvfb-run >/dev/null || { echo "tavolin_memory: needs xvfb-run" >&2; exit 0; }

# Resident kilobytes of Tavolin showing the given sample skins, after it settled.
rss_with() {
  local home
  home=$(mktemp -d)
  mkdir -p "$home/skin"
  {
    echo '<?xml version="1.0" encoding="UTF-8"?><configuration><appSettings>'
    local n=0
    for skin in "$@"; do
      cp -r "skin/$skin" "$home/skin/"
      n=$((n + 1))
      echo "<add key=\"Window$n\" value=\"skin/$skin/$skin.xml\" />"
    done
    echo '</appSettings></configuration>'
  } >"$home/tavolin.config"
  xvfb-run -a -s "-screen 0 1280x800x24" bash -c "
    '$tavolin' --home '$home' >/dev/null 2>&1 &
    pid=\$!; sleep 3
    awk '/VmRSS/ { print \$2 }' /proc/\$pid/status
    kill \$pid; wait \$pid 2>/dev/null || true"
  rm -rf "$home"
}

plain=()
for xml in skin/*/*.xml; do
  grep -qi '<webbrowser' "$xml" || plain+=("$(basename "$(dirname "$xml")")")
done
one=$(rss_with "${plain[0]}")
all=$(rss_with "${plain[@]}")
awk -v one="$one" -v all="$all" -v n="${#plain[@]}" 'BEGIN {
  printf "tavolin_memory: one skin %.1f MB; %d skins %.1f MB (%.1f MB for each further skin)\n",
         one / 1024, n, all / 1024, (all - one) / 1024 / (n - 1) }'
