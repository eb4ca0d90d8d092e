#!/bin/bash
# The installed orvane.exe (INSTALLED_EXE, in the prefix WINEPREFIX) shows its main window in a private
# Xvfb, then ends on Alt+F4. Used by installer_test.sh as its program check.
set -u
: "${INSTALLED_EXE:?}" "${WINEPREFIX:?}"
work=$(mktemp -d "${TMPDIR:-/tmp}/orvane-installed.XXXXXX")
. "$(dirname "$0")/display.sh"
child=""
cleanup() {
  [ -n "$child" ] && kill "$child" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
# Wine's desktop belongs to the display its server first met: a server left from a run without one
# (the silent install) is let go first.
wineserver -w
start_display "$work"
export WINEDEBUG=-all
# Only the installed folder's own DLLs: no search path into the build's caches.
wine "$INSTALLED_EXE" >"$work/out.log" 2>&1 &
child=$!
for _ in $(seq 600); do
  wid=$(xdotool search --onlyvisible --name "^Orvane　Ver" 2>/dev/null | head -1)
  [ -n "$wid" ] && break
  kill -0 "$child" 2>/dev/null || break
  sleep 0.1
done
[ -n "${wid:-}" ] || { echo "the installed program showed no window"; cat "$work/out.log"; exit 1; }
echo "ok   the installed program shows its window"
xdotool windowfocus "$wid"; sleep 0.3; xdotool key alt+F4
for _ in $(seq 100); do kill -0 "$child" 2>/dev/null || break; sleep 0.1; done
kill -0 "$child" 2>/dev/null && { echo "the installed program did not end on Alt+F4"; exit 1; }
wait "$child"; child=""
wineserver -w
