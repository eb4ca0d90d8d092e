# Sourced by the Windows checks: a private Xvfb for Wine, started and stopped by its pid.
# start_display WORK_DIR: starts one (its display number in WORK_DIR/display) and exports DISPLAY.
# stop_display: ends the prefix's Wine server (its desktop belongs to this display), then the Xvfb.
xvfb=""
start_display() {
  rm -f "$1/display"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$1/display" >"$1/xvfb.log" 2>&1 &
  xvfb=$!
  for _ in $(seq 100); do [ -s "$1/display" ] && break; sleep 0.1; done
  [ -s "$1/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
  export DISPLAY=:$(cat "$1/display")
}
stop_display() {
  wineserver -k 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  [ -n "$xvfb" ] && wait "$xvfb" 2>/dev/null
  xvfb=""
}
