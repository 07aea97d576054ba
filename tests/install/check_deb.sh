#!/usr/bin/env bash
# `make deb`: a package that lintian passes (where it is installed), whose dependencies
# come from the binaries, and that installs into an empty dpkg root whose programs run,
# render a sample skin, and leave nothing behind when the package is removed.
# Usage: check_deb.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "check_deb: $*" >&2; exit 1; }

"$source/scripts/make-deb.sh" "$build" "$work" >"$work/make.log" 2>&1 || { cat "$work/make.log" >&2; fail "make-deb failed"; }
deb=$(ls "$work"/tavolin_*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
for library in libqt6core6 libqt6widgets6 libxml2 libpcre2-8-0 libx11-6; do
  grep -q "$library" <<<"$depends" || fail "Depends lacks $library: $depends"
done
dpkg-deb -c "$deb" >"$work/contents"
grep -q ' ./usr/share/mime/packages/tavolin.xml$' "$work/contents" || fail "no MIME type"
grep -q ' ./usr/share/icons/hicolor/scalable/apps/tavolin.svg$' "$work/contents" || fail "no icon"

# An empty root with a dpkg database of its own: nothing of the host's packages is there,
# so the dependencies are waived; the libraries come from the host.
root=$work/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status"
dpkg=(dpkg --root="$root" --log=/dev/null --force-not-root --force-depends --force-script-chrootless)
"${dpkg[@]}" --install "$deb" >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log" >&2; fail "dpkg --install failed"; }
"$root/usr/bin/tavolin" --version | grep -q '^tavolin ' || fail "installed tavolin --version"
forms=$(env -u DISPLAY -u WAYLAND_DISPLAY "$root/usr/bin/scrivel" -e 'new VCLForm();' 2>&1 || true)
grep -q 'VCLForm - no display' <<<"$forms" || fail "installed scrivel does not find its window-system plugin: $forms"
"$root/usr/bin/tavolin" --render "$root/usr/share/tavolin/skin/clock/clock.xml" "$work/clock.png" 2>"$work/render.log" ||
  { cat "$work/render.log" >&2; fail "installed tavolin cannot render a sample skin"; }
[ -s "$work/clock.png" ] || fail "no picture rendered"
"${dpkg[@]}" --remove tavolin >/dev/null 2>&1 || fail "dpkg --remove failed"
left=$(find "$root" -path "$root/var" -prune -o -type f -print)
[ -z "$left" ] || fail "removing the package left: $left"
echo "check_deb: ok"
