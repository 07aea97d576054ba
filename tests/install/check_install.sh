#!/usr/bin/env bash
# `make install` and `make uninstall` in a DESTDIR: exactly the expected files, programs
# that run from there, the installed sample skins, the user's files in the XDG folders
# (never below the prefix), and nothing left after uninstalling.
# Usage: check_install.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
source=$2
prefix=/usr/local
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
dest=$work/dest
fail() { echo "check_install: $*" >&2; exit 1; }

DESTDIR=$dest cmake --install "$build" --prefix "$prefix" >/dev/null
root=$dest$prefix

(cd "$root" && find . -type f | sed 's|^\./||' | sort) >"$work/installed"
{
  echo bin/scrivel
  echo bin/tavolin
  echo share/applications/tavolin.desktop
  echo share/icons/hicolor/scalable/apps/tavolin.svg
  echo share/mime/packages/tavolin.xml
  echo share/doc/tavolin/README.md
  echo lib/tavolin/libscrivel_qt.so
  [ ! -e "$build/src/app/libtavolin_webengine.so" ] || echo lib/tavolin/libtavolin_webengine.so
  (cd "$source/docs" && ls ./*.md | sed 's|^\./|share/doc/tavolin/|')
  (cd "$source/skin" && find . -type f ! -name '*.config' ! -name '.*' | sed 's|^\./|share/tavolin/skin/|')
} | sort >"$work/expected"
diff -u "$work/expected" "$work/installed" || fail "installed files differ from the expected list"
[ "$(find "$dest" -mindepth 1 -maxdepth 1)" = "$dest/usr" ] || fail "something was installed outside the prefix"

grep -q "^Exec=tavolin %F$" "$root/share/applications/tavolin.desktop" || fail "desktop entry runs no tavolin"
"$root/bin/tavolin" --version | grep -q '^tavolin ' || fail "installed tavolin --version"
[ "$("$root/bin/scrivel" -e 'print(6 * 7);')" = 42 ] || fail "installed scrivel"
# The form classes come from the runner's plugin in lib/tavolin: without a display they
# say so, which they can only once the plugin is found.
forms=$(env -u DISPLAY -u WAYLAND_DISPLAY "$root/bin/scrivel" -e 'new VCLForm();' 2>&1 || true)
grep -q 'VCLForm - no display' <<<"$forms" || fail "installed scrivel does not find its window-system plugin: $forms"
"$root/bin/tavolin" --render "$root/share/tavolin/skin/welcome/welcome.xml" "$work/welcome.png" 2>/dev/null ||
  fail "installed tavolin cannot render its sample skin"
[ -s "$work/welcome.png" ] || fail "no picture rendered"

# A first start of the installed shell, ended like a logout: the samples are copied to the
# user's data folder and the configuration is saved in the user's config folder.
if command -v Xvfb >/dev/null; then
  export HOME=$work/home XDG_CONFIG_HOME=$work/home/config XDG_DATA_HOME=$work/home/data XDG_RUNTIME_DIR=$work/runtime
  mkdir -p -m 700 "$XDG_RUNTIME_DIR"
  touch "$work/before"
  "$(dirname "$0")/../support/with_xvfb.sh" env QT_QPA_PLATFORM=xcb sh -c '"$1" & pid=$!; sleep 3; kill -TERM $pid; wait $pid' sh "$root/bin/tavolin" \
    >"$work/shell.log" 2>&1 || { cat "$work/shell.log" >&2; fail "installed shell did not start and stop"; }
  [ -f "$XDG_DATA_HOME/tavolin/skin/welcome/welcome.xml" ] || fail "sample skins not copied to the user's folder"
  grep -q 'skin/welcome/welcome.xml' "$XDG_CONFIG_HOME/tavolin/tavolin.config" ||
    fail "configuration not saved in the user's folder"
  [ -z "$(find "$dest" -newer "$work/before" -type f)" ] || fail "the shell wrote below the installation prefix"
fi

DESTDIR=$dest "$source/scripts/uninstall.sh" "$build" "$prefix" >/dev/null
left=$(find "$dest" -type f)
[ -z "$left" ] || fail "uninstall left: $left"
[ ! -e "$root/share/tavolin" ] && [ ! -e "$root/share/doc/tavolin" ] || fail "uninstall left Tavolin's folders"
echo "check_install: ok"
