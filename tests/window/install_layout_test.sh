#!/bin/sh
# Installs the built program into a temporary prefix and checks the layout: the executable beside
# its data, the progress folder empty, the hicolor icons, and a desktop entry naming the installed
# executable. Then moves the folder and starts the program from its new place.
set -eu
build="$1"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
prefix="$tmp/opt/orvane"
cmake --install "$build" --prefix "$prefix" >/dev/null

fail() { echo "install_layout_test: $*" >&2; exit 1; }
[ -x "$prefix/orvane" ] || fail "no executable at the top of the program folder"
for f in 远程内容.ini 局域网中同步练习说明.txt 声音/通知.wav 声音/打开文件.wav 声音/打错字.wav; do
  [ -f "$prefix/$f" ] || fail "missing $f"
done
[ -d "$prefix/练习文件" ] || fail "missing 练习文件"
[ -d "$prefix/练习进度" ] || fail "missing 练习进度"
[ -z "$(ls -A "$prefix/练习进度")" ] || fail "progress files were installed"
for size in 16 32 48 64 128 256; do
  [ -f "$prefix/share/icons/hicolor/${size}x${size}/apps/orvane.png" ] || fail "missing ${size}px icon"
done
desktop="$prefix/share/applications/orvane.desktop"
[ -f "$desktop" ] || fail "missing desktop entry"
grep -qx 'Name=Orvane' "$desktop" || fail "desktop entry: Name"
grep -q '^Name\[zh_CN\]=.*五笔打字练习' "$desktop" || fail "desktop entry: Chinese name"
grep -qx "Exec=\"$prefix/orvane\"" "$desktop" || fail "desktop entry: Exec does not name the installed program"
grep -qx 'Icon=orvane' "$desktop" || fail "desktop entry: Icon"

# The folder moves as a whole; the program still starts and keeps running until it is stopped.
mv "$prefix" "$tmp/moved"
status=0
# Its learner's record goes into a data folder of the test's own, not the account's.
XDG_DATA_HOME="$tmp/data" QT_QPA_PLATFORM=offscreen timeout 3 "$tmp/moved/orvane" >/dev/null 2>&1 || status=$?
[ "$status" = 124 ] || fail "the moved program ended by itself (status $status)"
echo "install_layout_test: ok"
