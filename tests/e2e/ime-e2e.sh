#!/bin/bash
# ime-e2e.sh - drive a real Chinese input method (Wubi 86 table) into an X11/Qt program, headless.
#
# Starts, each by pid and private to this run: Xvfb (free display via -displayfd), a D-Bus session
# bus with NO service activation, the input method (fcitx5 + table "wbx", or ibus-daemon + ibus-table
# "wubi-jidian86"), then PROGRAM with QT_IM_MODULE/XMODIFIERS/GTK_IM_MODULE set. Waits for the
# program's window, focuses it, sends KEYS with xdotool, then stops everything it started.
#
# usage: ime-e2e.sh [--im fcitx5|ibus] [--keys "q space t r n t space"] [--title REGEX]
#                   [--delay SEC] [--settle SEC] [--out DIR] -- PROGRAM [ARGS...]
# KEYS tokens: an xdotool key name (q, space, BackSpace, Return, F1, Left, comma, ctrl+space ...),
#              @SEC      sleep SEC seconds,
#              shot:NAME save OUT/NAME.png (whole screen),
#              type:TEXT type TEXT literally with xdotool type (no blanks; e.g. a file path),
#              geom      append the program window's position and size (x y w h) to OUT/geom.txt,
#              alive     append 'alive' or 'dead' (is the program still running?) to OUT/alive.txt,
#              kill9     kill the program with SIGKILL at once (no chance to flush or clean up),
#              focus     give the program's main window the input focus again,
#              focusname:REGEX  give the input focus to the program's visible window whose title matches REGEX,
#              windows   append the titles of the program's visible windows, one per line, to OUT/windows.txt.
# Output: OUT/app.log (program stdout+stderr, with "----- key X" markers), OUT/ime.log, OUT/*.png.
# Needs: xvfb x11-utils xdotool imagemagick dbus; fcitx5 fcitx5-table libime-data fcitx5-frontend-qt6
#        (for --im fcitx5) or ibus ibus-table-wubi (for --im ibus; Qt6's ibus plugin is in libqt6gui6).
set -u
IM=fcitx5 KEYS="q space" TITLE="" DELAY=0.25 SETTLE=0.6 OUT=""
while [ $# -gt 0 ]; do
  case "$1" in
    --im) IM=$2; shift 2 ;;
    --keys) KEYS=$2; shift 2 ;;
    --title) TITLE=$2; shift 2 ;;
    --delay) DELAY=$2; shift 2 ;;
    --settle) SETTLE=$2; shift 2 ;;
    --out) OUT=$2; shift 2 ;;
    --) shift; break ;;
    -h|--help) sed -n '2,21p' "$0"; exit 0 ;;
    *) break ;;
  esac
done
[ $# -ge 1 ] || { echo "usage: $0 [options] -- PROGRAM [ARGS]" >&2; exit 2; }
OUT=${OUT:-$(mktemp -d "${TMPDIR:-/tmp}/ime-run.XXXXXX")}
mkdir -p "$OUT"; OUT=$(cd "$OUT" && pwd)
RUN=$(mktemp -d "$OUT/env.XXXX")          # private XDG dirs, bus socket, config
mkdir -p "$RUN/config" "$RUN/data" "$RUN/cache" "$RUN/rt"; chmod 700 "$RUN/rt"

T0=$(date +%s%N)
ms() { echo $(( ($(date +%s%N) - T0) / 1000000 )); }
say() { printf '[%6s ms] %s\n' "$(ms)" "$*"; }
PIDS=()                                   # started pids, stopped in reverse order

cleanup() {
  local i p kids
  for (( i=${#PIDS[@]}-1; i>=0; i-- )); do
    p=${PIDS[i]}
    kill -0 "$p" 2>/dev/null || continue
    kids=$(ps -o pid= --ppid "$p" 2>/dev/null)   # e.g. ibus-daemon's engine/xim children
    kill "$p" $kids 2>/dev/null
    for _ in $(seq 40); do kill -0 "$p" 2>/dev/null || break; sleep 0.05; done
    kill -0 "$p" 2>/dev/null && { echo "pid $p ignored SIGTERM, SIGKILL" >&2; kill -9 "$p" 2>/dev/null; }
    for k in $kids; do kill -0 "$k" 2>/dev/null && kill -9 "$k" 2>/dev/null; done
  done
  wait 2>/dev/null
  say "stopped: ${PIDS[*]}"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# 1. Xvfb on a free display number
: > "$RUN/display"
Xvfb -displayfd 3 -screen 0 1024x600x24 -nolisten tcp 3>"$RUN/display" >"$OUT/xvfb.log" 2>&1 &
PIDS+=($!)
for _ in $(seq 200); do [ -s "$RUN/display" ] && break; sleep 0.025; done
[ -s "$RUN/display" ] || { say "Xvfb did not start"; exit 1; }
export DISPLAY=:$(head -1 "$RUN/display")
say "Xvfb ready on $DISPLAY (pid ${PIDS[-1]})"

# 2. private session bus; no servicedirs, so nothing (fcitx5, portals, a11y) is auto-activated
cat > "$RUN/dbus.conf" <<EOF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path=$RUN/rt/bus</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
EOF
dbus-daemon --config-file="$RUN/dbus.conf" --nofork >"$OUT/dbus.log" 2>&1 &
PIDS+=($!)
for _ in $(seq 200); do [ -S "$RUN/rt/bus" ] && break; sleep 0.025; done
export DBUS_SESSION_BUS_ADDRESS=unix:path=$RUN/rt/bus
export XDG_CONFIG_HOME=$RUN/config XDG_DATA_HOME=$RUN/data XDG_CACHE_HOME=$RUN/cache XDG_RUNTIME_DIR=$RUN/rt
unset WAYLAND_DISPLAY
say "dbus ready (pid ${PIDS[-1]})"

has_name() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner "string:$1" 2>/dev/null | grep -q 'boolean true'
}

# 3. the input method
case "$IM" in
fcitx5)
  mkdir -p "$XDG_CONFIG_HOME/fcitx5"
  # group: keyboard-us first (the 'inactive' IM), wbx = Wubi 86 (libime wbx.main.dict) as default
  cat > "$XDG_CONFIG_HOME/fcitx5/profile" <<'EOF'
[Groups/0]
Name=Default
Default Layout=us
DefaultIM=wbx

[Groups/0/Items/0]
Name=keyboard-us
Layout=

[Groups/0/Items/1]
Name=wbx
Layout=

[GroupOrder]
0=Default
EOF
  # ActiveByDefault: every new input context starts in Chinese (wbx) mode, no Ctrl+Space needed
  cat > "$XDG_CONFIG_HOME/fcitx5/config" <<'EOF'
[Behavior]
ActiveByDefault=True
ShareInputState=No
PreeditEnabledByDefault=True
ShowInputMethodInformation=False
EOF
  export QT_IM_MODULE=fcitx XMODIFIERS=@im=fcitx GTK_IM_MODULE=fcitx
  fcitx5 --disable=wayland,waylandim,kimpanel,notificationitem,notifications,clipboard,emoji,cloudpinyin \
    >"$OUT/ime.log" 2>&1 &
  PIDS+=($!)
  for _ in $(seq 200); do has_name org.fcitx.Fcitx5 && break; sleep 0.025; done
  has_name org.fcitx.Fcitx5 || { say "fcitx5 did not take its D-Bus name"; cat "$OUT/ime.log"; exit 1; }
  say "fcitx5 on the bus (pid ${PIDS[-1]})"
  ;;
ibus)
  export GSETTINGS_BACKEND=memory      # no dconf: settings live in memory for this run
  export QT_IM_MODULE=ibus XMODIFIERS=@im=ibus GTK_IM_MODULE=ibus
  ibus-daemon --panel=disable --emoji-extension=disable --config=/usr/libexec/ibus-memconf \
    --cache=refresh --verbose >"$OUT/ime.log" 2>&1 &
  PIDS+=($!)
  for _ in $(seq 400); do ibus address >/dev/null 2>&1 && ibus list-engine >/dev/null 2>&1 && break; sleep 0.025; done
  ENGINE=table:wubi-jidian86
  ibus engine "$ENGINE" 2>>"$OUT/ime.log" || { say "ibus engine $ENGINE failed"; cat "$OUT/ime.log"; exit 1; }
  say "ibus-daemon ready, engine $(ibus engine) (pid ${PIDS[-1]}, address $(ibus address))"
  ;;
*) echo "unknown --im $IM" >&2; exit 2 ;;
esac

# 4. the program
say "start: $* (QT_IM_MODULE=$QT_IM_MODULE XMODIFIERS=$XMODIFIERS GTK_IM_MODULE=$GTK_IM_MODULE)"
"$@" >>"$OUT/app.log" 2>&1 &
APP=$!; PIDS+=($APP)
WID=""
for _ in $(seq 400); do
  if [ -n "$TITLE" ]; then WID=$(xdotool search --onlyvisible --name "$TITLE" 2>/dev/null | head -1)
  else WID=$(xdotool search --onlyvisible --pid "$APP" 2>/dev/null | head -1); fi
  [ -n "$WID" ] && break
  kill -0 "$APP" 2>/dev/null || break
  sleep 0.025
done
[ -n "$WID" ] || { say "no window from the program"; cat "$OUT/app.log"; exit 1; }
say "window $WID mapped"
xdotool windowfocus --sync "$WID"; xdotool mousemove --window "$WID" 20 20
# 5. wait until the focused input context is in Chinese mode
case "$IM" in
fcitx5)
  for _ in $(seq 200); do [ "$(fcitx5-remote 2>/dev/null)" = 2 ] && break; sleep 0.025; done
  say "fcitx5 state=$(fcitx5-remote) (2=active) im=$(fcitx5-remote -n)" ;;
ibus)
  sleep 0.3; say "ibus engine=$(ibus engine)" ;;
esac
sleep "$SETTLE"

# 6. type
say "typing: $KEYS"
for tok in $KEYS; do
  case "$tok" in
    @*) sleep "${tok#@}" ;;
    shot:*) import -window root "$OUT/${tok#shot:}.png" && say "screenshot $OUT/${tok#shot:}.png" ;;
    kill9) kill -9 "$APP" 2>/dev/null; wait "$APP" 2>/dev/null ;;
    alive) if kill -0 "$APP" 2>/dev/null; then echo alive; else echo dead; fi >>"$OUT/alive.txt" ;;
    focus) xdotool windowfocus --sync "$WID" ;;   # what a window manager does when a dialog closes
    focusname:*) w=$(xdotool search --all --onlyvisible --pid "$APP" --name "${tok#focusname:}" 2>/dev/null | head -1)
                 [ -n "$w" ] && xdotool windowfocus --sync "$w" ;;
    windows) for w in $(xdotool search --onlyvisible --pid "$APP" 2>/dev/null); do xdotool getwindowname "$w"; done >>"$OUT/windows.txt" ;;
    geom) xwininfo -id "$WID" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF} /Width:/{w=$NF} /Height:/{h=$NF} END{print x, y, w, h}' >>"$OUT/geom.txt" ;;
    type:*) echo "----- type ${tok#type:}" >>"$OUT/app.log"; xdotool type --delay 20 -- "${tok#type:}"; sleep "$DELAY" ;;
    *) echo "----- key $tok" >>"$OUT/app.log"; xdotool key "$tok"; sleep "$DELAY" ;;
  esac
done
sleep "$SETTLE"
import -window root "$OUT/final.png"
say "typing done; final screenshot $OUT/final.png"
echo "===== $OUT/app.log"; cat "$OUT/app.log"
exit 0
