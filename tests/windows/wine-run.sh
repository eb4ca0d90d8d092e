#!/bin/sh
# Runs a Windows test program under Wine, finding Qt's, SQLite's and MinGW's DLLs where the Windows build
# keeps them. The Wine prefix is the caller's (WINEPREFIX): `make windows-test` makes a private one.
# usage: wine-run.sh PROGRAM.exe [ARGS...]   (env: ORVANE_WINDOWS_CACHE, WINEPREFIX)
set -eu
cache=${ORVANE_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/orvane-windows}
gcc_dlls=$(dirname "$(x86_64-w64-mingw32-gcc-posix -print-libgcc-file-name)")
winepath() { printf 'Z:%s' "$1" | tr / '\\'; }
WINEPATH="$(winepath "$cache/qt/bin");$(winepath "$cache/sqlite/bin");$(winepath "$gcc_dlls");$(winepath /usr/x86_64-w64-mingw32/lib)"
export WINEPATH
export WINEDEBUG=${WINEDEBUG:--all}
exec wine "$@"
