#!/bin/sh
# Installs what the build, the data tools and the tests need on Debian 12, then the npm data packages.
# `setup.sh windows` also installs what the Windows build needs (MinGW-w64, NSIS, Wine, zip, and tcl,
# which makes SQLite's single source file). Safe to run again: it installs only what is missing.
set -eu
cd "$(dirname "$0")/.."

PKGS="cmake g++ make ninja-build pkg-config qt6-base-dev libqt6sql6-sqlite qt6-multimedia-dev qt6-svg-dev qt6-translations-l10n
libgif-dev libgtest-dev libgmock-dev libbenchmark-dev sqlite3 libsqlite3-dev bzip2 python3
fonts-arphic-uming fonts-arphic-ukai fonts-lato
rime-data-wubi libime-data libime-bin unicode-data
xvfb xauth x11-utils xdotool imagemagick dbus fcitx5 fcitx5-table fcitx5-frontend-qt6
libx11-dev libxdamage-dev libxtst-dev libxfixes-dev
clang libclang-rt-14-dev
libsmbclient-dev samba smbclient dpkg-dev desktop-file-utils"
if [ "${1:-}" = windows ]; then
  PKGS="$PKGS g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 nsis wine64 wine zip tcl x11-xserver-utils"
fi

missing=""
for p in $PKGS; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing="$missing $p"
done
# Node.js may come from elsewhere than Debian; install Debian's only when there is no npm at all
command -v npm >/dev/null 2>&1 || missing="$missing nodejs npm"
# A school PC may be updating itself in the background: every apt-get call waits for the package
# manager's lock (up to 10 minutes) instead of failing with "Could not get lock".
LOCK_WAIT=600
# apt-get update (apt 2.6) fails at once on a held lists lock whatever DPkg::Lock::Timeout says, so it
# is tried again while, and only while, the lock is what stops it.
apt_update() {
  waited=0
  while ! out=$($SUDO apt-get -o DPkg::Lock::Timeout=$LOCK_WAIT update -q 2>&1); do
    printf '%s\n' "$out"
    printf '%s\n' "$out" | grep -q 'Could not get lock' && [ "$waited" -lt "$LOCK_WAIT" ] || return 1
    echo "setup: another package manager is running; waiting for it"
    sleep 5
    waited=$((waited + 5))
  done
  printf '%s\n' "$out"
}
if [ -n "$missing" ]; then
  SUDO=""; [ "$(id -u)" = 0 ] || SUDO=sudo
  echo "setup: installing$missing"
  apt_update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get -o DPkg::Lock::Timeout=$LOCK_WAIT install -y -q --no-install-recommends $missing
fi

# npm data packages, pinned in package.json / package-lock.json
if [ ! -d node_modules/hanzi-writer-data ]; then
  npm ci --no-audit --no-fund --ignore-scripts
fi
