#!/bin/bash
# `make windows-test` (after `make-windows.sh` with ORVANE_WINDOWS_TESTS=ON): the Windows build's checks,
# each in a private Wine prefix that is removed afterwards:
#   1. the engine's and the windows' tests (offscreen), under Wine, through ctest;
#   2. orvane.exe itself in a private Xvfb: window, F10 with a GBK text of a Chinese name, typing, the
#      progress file written and read back, the hints with their pictures, the 错字本 (screenshots kept);
#   3. the installer, silent, the installed program started, the uninstaller keeping the pupils' files;
#   4. start-up against the bare Qt window built the same way (a ratio; skipped without the floor's source).
set -u
cd "$(dirname "$0")/../.."
tree=$PWD
out=$tree/${WINDOWS_BUILD:-build-windows}
export ORVANE_WINDOWS_CACHE=${ORVANE_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/orvane-windows}
version=$(sed -n 's/^project(Orvane VERSION \([0-9.]*\).*/\1/p' "$tree/CMakeLists.txt")
floor_source=${FLOOR_SOURCE:-$tree/../shared/tools/latency/baseline/main.cpp}
failed=()
. "$tree/tests/windows/display.sh"

new_prefix() {
  WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/orvane-wine.XXXXXX")
  # No Mono or Gecko: nothing here needs them, and the offer to install them would stall a headless run.
  export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  wineboot -i >/dev/null 2>&1
  # Wine's desktop belongs to the display its server first meets: this one, made without any, ends here.
  wineserver -w
}
drop_prefix() {
  wineserver -k 2>/dev/null
  rm -rf "$WINEPREFIX"
}
step() {
  local name=$1; shift
  local start=$SECONDS
  echo "=== $name"
  if "$@"; then
    echo "=== $name: passed ($((SECONDS - start)) s)"
  else
    echo "=== $name: FAILED ($((SECONDS - start)) s)"
    failed+=("$name")
  fi
}

unit_tests() {
  new_prefix
  # Qt's offscreen windows still make Win32 windows, and Wine makes those only with a display.
  local display_dir rc
  display_dir=$(mktemp -d)
  start_display "$display_dir"
  (cd "$out/cmake" && ctest --output-on-failure -j "${JOBS:-$(nproc)}" --timeout 600)
  rc=$?
  stop_display
  unset DISPLAY
  rm -rf "$display_dir"
  drop_prefix
  return $rc
}

program_run() {
  new_prefix
  "$tree/tests/windows/program_e2e.sh" "$out/Orvane" "$out/screenshots"
  local rc=$?
  drop_prefix
  return $rc
}

installer() {   # it makes its own prefix
  ORVANE_PROGRAM_FOLDER="$out/Orvane" \
    "$tree/tests/windows/installer_test.sh" "$out/Orvane-$version-setup.exe" "$tree/tests/windows/program_starts.sh"
}

startup() {
  if [ ! -f "$floor_source" ]; then
    echo "no floor source at $floor_source (FLOOR_SOURCE): start-up not compared"
    return 0
  fi
  cmake -S "$tree/tests/windows/floor" -B "$out/floor" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$tree/cmake/windows/mingw-toolchain.cmake" \
    -DORVANE_WINDOWS_PREFIXES="$ORVANE_WINDOWS_CACHE/qt;$ORVANE_WINDOWS_CACHE/sqlite" \
    -DQt6_DIR="$ORVANE_WINDOWS_CACHE/qt/lib/cmake/Qt6" -DQT_HOST_PATH=/usr \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake -DFLOOR_SOURCE="$floor_source" >/dev/null &&
    cmake --build "$out/floor" >/dev/null || return 1
  # The floor beside the program's DLLs, found the same way as the program finds them.
  rm -rf "$out/floor/folder"; cp -r "$out/Orvane" "$out/floor/folder"
  cp "$out/floor/baseline.exe" "$out/floor/folder/"
  new_prefix
  "$tree/tests/windows/startup_compare.sh" "$out/Orvane" "$out/floor/folder/baseline.exe" "${RUNS:-7}"
  local rc=$?
  drop_prefix
  return $rc
}

step "tests under Wine" unit_tests
step "orvane.exe under Wine" program_run
step "installer" installer
step "start-up against the floor" startup
if [ ${#failed[@]} -gt 0 ]; then
  echo "windows-test: failed: ${failed[*]}"
  exit 1
fi
echo "windows-test: all passed"
