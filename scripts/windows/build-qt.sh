#!/bin/sh
# Builds, once, what the Windows program links against, into CACHE_DIR (outside the build folders, so a
# rebuild of the program never rebuilds Qt):
#   CACHE_DIR/sqlite  sqlite3.dll, made from Debian's SQLite source (Debian's Qt source has no SQLite)
#   CACHE_DIR/qt      Qt 6.4.2 for x86_64-w64-mingw32, from Debian's qt6-base source, with only what
#                     the program uses: Core, Gui, Widgets, Sql (SQLite), Test, the Windows and offscreen
#                     platforms, the GIF plugin and the Windows styles.
# Debian's own Qt 6.4.2 on this machine provides the host tools (moc, rcc, uic).
# Usage: build-qt.sh CACHE_DIR SOURCE_TREE
set -eu
cache=$1
tree=$(cd "$2" && pwd)
jobs=${JOBS:-$(nproc)}
triple=x86_64-w64-mingw32
toolchain=$tree/cmake/windows/mingw-toolchain.cmake
stamp_qt=$cache/qt/.orvane-complete
stamp_sqlite=$cache/sqlite/.orvane-complete

[ -e "$stamp_qt" ] && [ -e "$stamp_sqlite" ] && exit 0
"$tree/scripts/windows/fetch-sources.sh" "$cache"
src=$cache/src

if [ ! -e "$stamp_sqlite" ]; then
  echo "windows: building sqlite3.dll"
  rm -rf "$src/sqlite3" "$cache/sqlite"
  (cd "$src" && dpkg-source -x sqlite3_*.dsc sqlite3 >/dev/null)
  # The single-file form of SQLite is generated on the host (it needs tclsh), then cross-compiled.
  (cd "$src/sqlite3" && ./configure --disable-tcl >/dev/null && make -s sqlite3.c >/dev/null)
  mkdir -p "$cache/sqlite/bin" "$cache/sqlite/lib" "$cache/sqlite/include"
  # The options Debian builds its libsqlite3 with that matter to the program and to Qt's driver.
  $triple-gcc-posix -O2 -shared -o "$cache/sqlite/bin/sqlite3.dll" "$src/sqlite3/sqlite3.c" \
    -DSQLITE_THREADSAFE=1 -DSQLITE_ENABLE_COLUMN_METADATA -DSQLITE_ENABLE_FTS5 -DSQLITE_ENABLE_RTREE \
    -DSQLITE_ENABLE_DBSTAT_VTAB -DSQLITE_SECURE_DELETE -DSQLITE_ENABLE_UNLOCK_NOTIFY -DSQLITE_MAX_SCHEMA_RETRY=25 \
    "-DSQLITE_API=__declspec(dllexport)" \
    -Wl,--out-implib,"$cache/sqlite/lib/libsqlite3.dll.a" -static-libgcc
  cp "$src/sqlite3/sqlite3.h" "$src/sqlite3/sqlite3ext.h" "$cache/sqlite/include/"
  touch "$stamp_sqlite"
fi

if [ ! -e "$stamp_qt" ]; then
  echo "windows: building Qt 6.4.2 for Windows (about half an hour on two cores; done once)"
  [ -d "$src/qtbase" ] || (cd "$src" && dpkg-source -x qt6-base_*.dsc qtbase >/dev/null)
  rm -rf "$src/qtbase-build" "$cache/qt"
  mkdir -p "$src/qtbase-build"
  cd "$src/qtbase-build"
  # The +dfsg source has no bundled SQLite, wintab or iaccessible2: SQLite is the DLL above, tablets
  # are left out; the rest of the bundled libraries (FreeType, HarfBuzz, PNG, JPEG, zlib, PCRE2) are used.
  "$src/qtbase/configure" -prefix "$cache/qt" -release -shared -xplatform win32-g++ -qt-host-path /usr \
    -nomake examples -nomake tests -no-opengl -no-dbus -no-zstd -no-icu -no-feature-tabletevent \
    -no-feature-network -no-feature-sql-odbc -no-feature-sql-psql -no-feature-sql-mysql \
    -sql-sqlite -system-sqlite -qt-zlib -qt-libpng -qt-libjpeg -qt-freetype -qt-harfbuzz -qt-pcre \
    -- -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DORVANE_WINDOWS_PREFIXES="$cache/sqlite" \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DSQLite3_INCLUDE_DIR="$cache/sqlite/include" -DSQLite3_LIBRARY="$cache/sqlite/lib/libsqlite3.dll.a"
  nice cmake --build . --parallel "$jobs"
  cmake --install . >/dev/null
  cp "$cache/sqlite/bin/sqlite3.dll" "$cache/qt/bin/"
  touch "$stamp_qt"
fi
