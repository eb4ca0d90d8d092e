#!/bin/sh
# The installer's whole path on a stand-in program folder (make_fake_program.sh): builds the
# installer with scripts/windows/make-installer.sh, then runs installer_test.sh on it: over an
# earlier version's installation, comparing the installed folder with the stand-in, and starting the
# installed orvane.exe under Wine.
# Needs makensis (nsis), wine, MinGW-w64 (gcc-mingw-w64-x86-64-posix).
# usage: installer_selftest.sh      (exit 77: skipped, with the reason)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
for tool in makensis wine x86_64-w64-mingw32-gcc-posix; do
  command -v "$tool" >/dev/null 2>&1 || { echo "installer_selftest: skipped: $tool is missing"; exit 77; }
done
tmp=$(mktemp -d "${TMPDIR:-/tmp}/nsis-selftest.XXXXXX")
trap 'rm -rf "$tmp"' EXIT

"$here/make_fake_program.sh" "$tmp/Orvane"
# An earlier version with a DLL and a picture folder that the new one no longer has.
cp -r "$tmp/Orvane" "$tmp/Orvane-earlier"
echo gone >"$tmp/Orvane-earlier/Qt6Old.dll"
mkdir "$tmp/Orvane-earlier/拆字图/旧"
echo gone >"$tmp/Orvane-earlier/拆字图/旧/口.gif"
make_installer=$here/../../scripts/windows/make-installer.sh
"$make_installer" "$tmp/Orvane-earlier" 1.4.0 "$tmp/Orvane-1.4.0-setup.exe"
start=$(date +%s)
"$make_installer" "$tmp/Orvane" 1.5.0 "$tmp/Orvane-1.5.0-setup.exe"
echo "installer_selftest: installer built in $(( $(date +%s) - start )) s"
ORVANE_PROGRAM_FOLDER="$tmp/Orvane" ORVANE_EARLIER_SETUP="$tmp/Orvane-1.4.0-setup.exe" \
  "$here/installer_test.sh" "$tmp/Orvane-1.5.0-setup.exe" \
  'out=$(wine "$INSTALLED_EXE" | tr -d "\r") && [ "$out" = "orvane stand-in 1.5.0" ]'
