#!/usr/bin/env bash
# scripts/install-deps.sh against a fake apt: it shows what it installs and apt's progress
# without debconf's noise, and on failure the end of apt's log.
# Usage: check_install_deps.sh SOURCE_DIR
set -euo pipefail
script=$1/scripts/install-deps.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "check_install_deps: $*" >&2; exit 1; }

mkdir "$work/bin"
# Every package but libxml2-dev is installed.
cat >"$work/bin/dpkg-query" <<'FAKE'
#!/bin/sh
for last; do :; done
[ "$last" = libxml2-dev ] && echo not-installed || echo installed
FAKE
cat >"$work/bin/sudo" <<'FAKE'
#!/bin/sh
exec "$@"
FAKE
cat >"$work/bin/apt-get" <<'FAKE'
#!/bin/sh
case " $* " in
  *" update "*) echo "Get:1 http://deb.example bookworm InRelease [151 kB]"; exit 0 ;;
esac
echo "debconf: unable to initialize frontend: Dialog" >&2
echo "Need to get 1,024 kB of archives."
echo "Get:2 http://deb.example bookworm/main amd64 libxml2-dev amd64 2.9.14 [1,024 kB]"
echo "Unpacking libxml2-dev:amd64 (2.9.14) ..."
if [ -n "${FAKE_APT_FAILS:-}" ]; then
  echo "dpkg: error processing package libxml2-dev (--configure):"
  echo "E: Sub-process /usr/bin/dpkg returned an error code (1)"
  exit 100
fi
echo "Setting up libxml2-dev:amd64 (2.9.14) ..."
FAKE
chmod +x "$work/bin/"*
export PATH=$work/bin:$PATH TMPDIR=$work

PATH=$PATH "$script" >"$work/out" 2>"$work/err" || { cat "$work/out" "$work/err" >&2; fail "a good install failed"; }
grep -q '^install-deps: installing 1 packages: libxml2-dev$' "$work/out" || fail "does not say what it installs"
grep -q '^install-deps: Unpacking libxml2-dev' "$work/out" || fail "no progress lines"
grep -q '^install-deps: Setting up libxml2-dev' "$work/out" || fail "no progress lines"
! grep -q debconf "$work/out" "$work/err" || fail "debconf noise shown"

status=0
FAKE_APT_FAILS=1 "$script" >"$work/out" 2>"$work/err" || status=$?
[ "$status" = 1 ] || fail "a failed install exits $status"
grep -q 'could not install: libxml2-dev' "$work/err" || fail "the failure is not named"
grep -q '^dpkg: error processing package libxml2-dev' "$work/err" || fail "the end of apt's log is not shown"
echo "check_install_deps: ok"
