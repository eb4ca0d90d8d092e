#!/bin/sh
# `make windows`: the 64-bit Windows program, cross-compiled from this tree.
#   build-windows/Orvane/                the program folder, to copy to a school PC as a whole
#   build-windows/Orvane-VERSION-portable.zip   that folder zipped
#   build-windows/Orvane-VERSION-setup.exe      the installer
# Qt and SQLite for Windows are built once into the cache folder (ORVANE_WINDOWS_CACHE, by default
# ~/.cache/orvane-windows); the program's generated data comes from the Linux build (HOST_BUILD).
# ORVANE_WINDOWS_TESTS=ON also builds the tests that `make windows-test` runs under Wine.
set -eu
cd "$(dirname "$0")/../.."
tree=$PWD
cache=${ORVANE_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/orvane-windows}
host=$tree/${HOST_BUILD:-build}
out=$tree/${WINDOWS_BUILD:-build-windows}
tests=${ORVANE_WINDOWS_TESTS:-OFF}
triple=x86_64-w64-mingw32

"$tree/scripts/windows/build-qt.sh" "$cache" "$tree"
qt=$cache/qt

mkdir -p "$out"
if [ ! -f "$out/cmake/build.ninja" ] || ! grep -q "ORVANE_TESTS:BOOL=$tests" "$out/cmake/CMakeCache.txt"; then
  cmake -S "$tree" -B "$out/cmake" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$tree/cmake/windows/mingw-toolchain.cmake" \
    -DORVANE_WINDOWS_PREFIXES="$qt;$cache/sqlite" -DCMAKE_PREFIX_PATH="$qt" -DQt6_DIR="$qt/lib/cmake/Qt6" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DORVANE_HOST_BUILD="$host" -DORVANE_TESTS="$tests" \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$tree/tests/windows/wine-run.sh" >"$out/configure.log" 2>&1 \
    || { cat "$out/configure.log"; exit 1; }
fi
cmake --build "$out/cmake" -j "${JOBS:-$(nproc)}"

version=$(sed -n 's/^project(Orvane VERSION \([0-9.]*\).*/\1/p' "$tree/CMakeLists.txt")
folder=$out/Orvane
rm -rf "$folder"
mkdir -p "$folder"

# The data, exactly as the Linux program folder has it; progress saved while developing stays behind.
(cd "$host/Orvane" && find . -path ./orvane -prune -o -path './练习进度/*' -prune -o -type f -print) |
  while IFS= read -r f; do
    mkdir -p "$folder/$(dirname "$f")"
    cp "$host/Orvane/$f" "$folder/$f"
  done
mkdir -p "$folder/练习进度"
cp "$out/cmake/Orvane/orvane.exe" "$folder/"

# Qt's plugins the program uses, and Qt's own words in Chinese (the same file on every platform).
for plugin in platforms/qwindows.dll styles/qwindowsvistastyle.dll imageformats/qgif.dll \
              imageformats/qjpeg.dll imageformats/qico.dll sqldrivers/qsqlite.dll; do
  mkdir -p "$folder/$(dirname "$plugin")"
  cp "$qt/plugins/$plugin" "$folder/$plugin"
done
mkdir -p "$folder/translations" "$qt/translations"
cp /usr/share/qt6/translations/qtbase_zh_CN.qm "$folder/translations/"
cp /usr/share/qt6/translations/qtbase_zh_CN.qm "$qt/translations/"   # for the tests, which use Qt's own folders
printf '[Paths]\r\nPrefix = .\r\nPlugins = .\r\nTranslations = translations\r\n' >"$folder/qt.conf"
cp "$cache/src/qtbase/LICENSES/LGPL-3.0-only.txt" "$folder/licenses/Qt-LGPL-3.0.txt"

# Every DLL the executable and the plugins load, found by following their imports through Qt's, SQLite's
# and MinGW's folders; the system's own DLLs are not in those folders and are left out.
gcc_dlls=$(dirname "$($triple-gcc-posix -print-libgcc-file-name)")
search="$qt/bin $cache/sqlite/bin $gcc_dlls /usr/$triple/lib"
pending=$(find "$folder" -name '*.exe' -o -name '*.dll')
while [ -n "$pending" ]; do
  next=""
  for binary in $pending; do
    for dll in $($triple-objdump -p "$binary" | sed -n 's/^\s*DLL Name: //p'); do
      [ -e "$folder/$dll" ] && continue
      for dir in $search; do
        if [ -e "$dir/$dll" ]; then
          cp "$dir/$dll" "$folder/"
          next="$next $folder/$dll"
          break
        fi
      done
    done
  done
  pending=$next
done

zip_file=$out/Orvane-$version-portable.zip
rm -f "$zip_file"
(cd "$out" && zip -qr "$zip_file" Orvane)
"$tree/scripts/windows/make-installer.sh" "$folder" "$version" "$out/Orvane-$version-setup.exe"
echo "windows: $folder"
echo "windows: $zip_file"
echo "windows: $out/Orvane-$version-setup.exe"
