#!/usr/bin/env bash
# Builds the Debian package of an existing build: what `make install` puts below /usr,
# stripped, with the package's own documents, and the run-time dependencies that
# dpkg-shlibdeps finds in the binaries. Runs lintian when it is installed.
# Usage: make-deb.sh BUILD_DIR [OUT_DIR]  (writes OUT_DIR/tavolin_<version>_<arch>.deb,
# OUT_DIR defaulting to BUILD_DIR)
set -euo pipefail
build=$(cd "$1" && pwd)
source=$(cd "$(dirname "$0")/.." && pwd)
version=$("$build/src/app/tavolin" --version | sed 's/^tavolin //')
arch=$(dpkg --print-architecture)
deb=$(cd "${2:-$build}" && pwd)/tavolin_${version}_${arch}.deb
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
stage=$work/stage
# Whoever builds the package signs it, as with Debian's own tools.
maintainer="${DEBFULLNAME:-Tavolin developers} <${DEBEMAIL:-tavolin@example.org}>"

echo "make-deb: staging tavolin $version"
DESTDIR=$stage cmake --install "$build" --prefix /usr --strip >/dev/null
docs=$stage/usr/share/doc/tavolin
install -m 644 "$source/packaging/copyright" "$docs/copyright"
sed "s/@VERSION@/$version/; s/@MAINTAINER@/$maintainer/; s/@DATE@/$(date -R -d @"$(git -C "$source" log -1 --format=%ct 2>/dev/null || date +%s)")/" \
  "$source/packaging/changelog" | gzip -9n >"$docs/changelog.gz"
install -D -m 644 "$source/packaging/tavolin.1" "$work/tavolin.1"
install -D -m 644 "$source/packaging/scrivel.1" "$work/scrivel.1"
gzip -9n -c "$work/tavolin.1" | install -D -m 644 /dev/stdin "$stage/usr/share/man/man1/tavolin.1.gz"
gzip -9n -c "$work/scrivel.1" | install -D -m 644 /dev/stdin "$stage/usr/share/man/man1/scrivel.1.gz"
# Folders 755 and files 644 whatever the umask of the build; programs 755.
find "$stage" -type d -exec chmod 755 {} +
find "$stage" -type f -exec chmod 644 {} +
chmod 755 "$stage/usr/bin/"*

# dpkg-shlibdeps reads debian/control of a source tree; a minimal one is enough.
mkdir -p "$work/src/debian" "$stage/DEBIAN"
printf 'Source: tavolin\n\nPackage: tavolin\nArchitecture: any\n' >"$work/src/debian/control"
plugins=()
for plugin in "$stage"/usr/lib/tavolin/*.so; do [ -e "$plugin" ] && plugins+=(-e"$plugin"); done
depends=$(cd "$work/src" && dpkg-shlibdeps -O -e"$stage/usr/bin/tavolin" -e"$stage/usr/bin/scrivel" "${plugins[@]}" 2>/dev/null |
  sed -n 's/^shlibs:Depends=//p')
[ -n "$depends" ] || { echo "make-deb: dpkg-shlibdeps found no dependencies" >&2; exit 1; }
# The engine loads these when a script first needs them (regular expressions, native
# calls, TLS), so no binary names them for dpkg-shlibdeps.
for package in libpcre2-8-0 libffi8 libssl3; do
  grep -Eq "(^|, )$package( |,|$)" <<<"$depends" || depends+=", $package"
done
size=$(du -sk --exclude=DEBIAN "$stage" | cut -f1)
sed "s/@VERSION@/$version/; s/@MAINTAINER@/$maintainer/; s/@ARCH@/$arch/; s/@SIZE@/$size/; s/@DEPENDS@/$depends/" \
  "$source/packaging/control" >"$stage/DEBIAN/control"
(cd "$stage" && find usr -type f -exec md5sum {} + | sort -k2) >"$stage/DEBIAN/md5sums"
chmod 644 "$stage/DEBIAN/control" "$stage/DEBIAN/md5sums"

dpkg-deb --root-owner-group -Zxz --build "$stage" "$deb" >/dev/null
echo "make-deb: $deb"
if command -v lintian >/dev/null; then
  echo "make-deb: lintian"
  lintian --fail-on warning "$deb"
fi
