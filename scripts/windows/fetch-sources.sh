#!/bin/sh
# Downloads the Debian source packages the Windows build compiles: Qt 6.4.2's base and SQLite.
# A deb-src twin of the machine's own deb entries is kept in a folder of our own, so the machine's
# apt lists and sources stay as they are.  Usage: fetch-sources.sh CACHE_DIR
set -eu
cache=$1
apt_dir=$cache/apt
mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$cache/src"

sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources >"$apt_dir/sources.list.d/debian-src.sources"
APT="-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts=$apt_dir/sources.list.d -o Dir::State::Lists=$apt_dir/lists"
if [ ! -e "$apt_dir/updated" ]; then
  # shellcheck disable=SC2086
  apt-get $APT -o DPkg::Lock::Timeout=600 update -q
  touch "$apt_dir/updated"
fi
cd "$cache/src"
for pkg in qt6-base sqlite3; do
  ls ./"$pkg"_*.dsc >/dev/null 2>&1 && continue
  # shellcheck disable=SC2086
  apt-get $APT source --download-only "$pkg"
done
