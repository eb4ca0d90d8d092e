#!/bin/sh
# Lays out a small stand-in for build-windows/Orvane/ so the installer can be built and tested before
# the real Windows build exists: a MinGW console orvane.exe that prints one line and exits 0, files
# named like the Qt and runtime DLLs, the Qt plug-in folders, and the program's data with Chinese
# names (a few hundred pictures in 拆字图/, a practice text, an empty 练习进度/, a sound, the code
# table, the remote-content settings).
# usage: make_fake_program.sh FOLDER      (FOLDER must not exist yet)
set -eu
[ $# -eq 1 ] || { echo "usage: $0 FOLDER" >&2; exit 2; }
dir=$1
[ ! -e "$dir" ] || { echo "make_fake_program: $dir exists already" >&2; exit 2; }
mkdir -p "$dir"

src=$(mktemp -d)
trap 'rm -rf "$src"' EXIT
cat >"$src/main.c" <<'C'
#include <stdio.h>
int main(void) { puts("orvane stand-in 1.5.0"); return 0; }
C
x86_64-w64-mingw32-gcc-posix -O2 -s -static -o "$dir/orvane.exe" "$src/main.c"

for f in Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll Qt6Sql.dll sqlite3.dll libgcc_s_seh-1.dll \
         libstdc++-6.dll libwinpthread-1.dll; do
  printf 'stand-in for %s\n' "$f" >"$dir/$f"
done
mkdir -p "$dir/platforms" "$dir/imageformats" "$dir/styles" "$dir/sqldrivers" "$dir/icons"
echo qwindows >"$dir/platforms/qwindows.dll"
echo qgif >"$dir/imageformats/qgif.dll"
echo qmodernwindowsstyle >"$dir/styles/qmodernwindowsstyle.dll"
echo qsqlite >"$dir/sqldrivers/qsqlite.dll"
echo png >"$dir/icons/orvane-48.png"

# 300 pictures named by CJK characters from U+4E00 on, each a few bytes that differ.
mkdir -p "$dir/拆字图"
python3 - "$dir/拆字图" <<'PY'
import os, sys
for i in range(300):
    name = chr(0x4E00 + i) + ".gif"
    with open(os.path.join(sys.argv[1], name), "wb") as f:
        f.write(b"GIF89a" + i.to_bytes(2, "little") + bytes(range(i % 50)))
PY
mkdir -p "$dir/练习文件" "$dir/练习进度" "$dir/声音"
printf '一二三四五\r\n' >"$dir/练习文件/一.txt"
printf 'RIFF\0\0\0\0WAVE' >"$dir/声音/打错字.wav"
printf 'SQLite format 3\0stand-in' >"$dir/CiKu.db"
printf '[远程]\r\n地址=\r\n' >"$dir/远程内容.ini"
printf '说明\r\n' >"$dir/局域网中同步练习说明.txt"
