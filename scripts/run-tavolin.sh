#!/usr/bin/env bash
# Starts Tavolin from the build tree with the bundled skins.
set -euo pipefail
exe=$1
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Tavolin needs a desktop session: no DISPLAY or WAYLAND_DISPLAY is set." >&2
  echo "To try it without one: xvfb-run -a $exe --home $(pwd)" >&2
  exit 1
fi
exec "$exe" --home "$(pwd)"
