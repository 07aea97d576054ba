#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Tavolin need.
# Only missing packages are installed, so a second run costs a dpkg query.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  # the runner's link orders its start-up code (src/cli/CMakeLists.txt)
  lld
  qt6-base-dev qt6-base-dev-tools qt6-webengine-dev qt6-tools-dev qt6-svg-dev
  qt6-l10n-tools
  libzip-dev
  libxml2-dev libpcre2-dev libssl-dev libffi-dev libx11-dev libxext-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth fonts-noto-cjk
  openbox
  xdotool
  x11-utils
  libxfixes-dev
  xcompmgr
  duktape mujs
  clang libclang-rt-14-dev
  openssl
  python3
  nginx-light
  curl
  python3-pyftpdlib
  python3-aiosmtpd
  dovecot-pop3d
  lintian
  # the automation tests: a private session bus and a bus service of their own
  dbus
  python3-dbus
  python3-gi
  zlib1g-dev
  # a German locale built by the tests: numbers in scripts keep the decimal point
  locales
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
  [ "$status" = installed ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "install-deps: need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  sudo=(sudo)
fi

echo "install-deps: installing ${#missing[@]} packages: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
# Another install may hold the package lock for a while: wait for it instead of failing.
apt=(apt-get -o DPkg::Lock::Timeout=300 -o Dpkg::Use-Pty=0)
log=$(mktemp "${TMPDIR:-/tmp}/tavolin-install-deps.XXXXXX")

# apt's own progress, one line per step (downloads, unpacking, setting up); debconf's
# complaints about missing terminals and the rest stay in the log.
progress() {
  { grep --line-buffered -E '^(Get:|Fetched|Need to get|Unpacking|Setting up|[0-9]+ upgraded|E:)' || true; } |
    sed -u 's/^/install-deps: /'
}

echo "install-deps: updating the package lists"
"${sudo[@]}" "${apt[@]}" update 2>&1 | tee "$log" | progress || true
if ! "${sudo[@]}" "${apt[@]}" install -y "${missing[@]}" 2>&1 | tee -a "$log" | progress; then
  echo "install-deps: apt-get could not install: ${missing[*]}; the end of its log ($log):" >&2
  tail -15 "$log" >&2
  exit 1
fi
rm -f "$log"
echo "install-deps: done"
