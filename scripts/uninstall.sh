#!/usr/bin/env bash
# Removes what `make install` installs for PREFIX below $DESTDIR, and nothing else: the list
# comes from installing the same build into a scratch folder.
set -euo pipefail
build=$1
prefix=$2
destdir=${DESTDIR:-}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
DESTDIR=$scratch cmake --install "$build" --prefix "$prefix" >/dev/null
removed=0
while IFS= read -r file; do
  target="$destdir${file#"$scratch"}"
  if [ -e "$target" ] || [ -L "$target" ]; then
    rm -f "$target"
    removed=$((removed + 1))
  fi
done < <(find "$scratch" -type f -o -type l)
# Folders of Tavolin's own (share/tavolin, share/doc/tavolin) go when they are empty.
while IFS= read -r dir; do
  rmdir "$destdir${dir#"$scratch"}" 2>/dev/null || true
done < <(find "$scratch" -depth -type d -path '*/tavolin*')
echo "uninstall: removed $removed files below $destdir$prefix"
