#!/bin/bash
# orvane.exe under Wine in a private Xvfb, from a copy of the program folder under a Chinese path:
#   run 1: the window shows; F10 opens 中国.txt (GBK, CR LF) by its name; 中 typed right, 人 wrong where 国
#          is due (cells grey and red), taken back, 国 right, Enter finishes the line; F2 and F4 show the
#          hint pictures; Insert opens the 错字本 with its picture; the window is closed.
#   then:  the progress file says line 2, the record holds the one mistake (国 due, 人 typed);
#   run 2: F10 opens the text again at line 2: 人 typed is right.
# Wine reads the keyboard map once, at its start: each Chinese character typed gets a keycode of its own
# beforehand (xdotool alone would remap one scratch keycode, which Wine does not see again).
# usage: program_e2e.sh PROGRAM_FOLDER SHOTS_FOLDER   (env: WINEPREFIX, a prepared private prefix)
set -u
unset QT_QPA_PLATFORM
here=$(cd "$(dirname "$0")" && pwd)
src=$1 shots=$2
: "${WINEPREFIX:?a private Wine prefix}"
export WINEPREFIX WINEDEBUG=-all
mkdir -p "$shots"
work=$(mktemp -d "${TMPDIR:-/tmp}/orvane-wine-e2e.XXXXXX")
xvfb="" child=""
cleanup() {
  [ -n "$child" ] && kill "$child" 2>/dev/null
  wineserver -k 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail=0
check() { if [ "$2" = "$3" ]; then echo "ok   $1"; else echo "FAIL $1: got '$2', want '$3'"; fail=1; fi; }

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(cat "$work/display")
xmodmap -e "keycode 200 = U4E2D" -e "keycode 201 = U56FD" -e "keycode 202 = U4EBA" -e "keycode 203 = U5DE5"

prog="$work/学生机/Orvane"
mkdir -p "$(dirname "$prog")"
cp -r "$src" "$prog"
rm -f "$prog/练习进度/"*
# 中国 / 人工 in GBK with CR LF.
printf '\xd6\xd0\xb9\xfa\r\n\xc8\xcb\xb9\xa4\r\n' >"$prog/练习文件/中国.txt"
appdata=$WINEPREFIX/drive_c/users/$USER/AppData/Roaming/Orvane

# Waits up to 30 s for a visible window whose title matches $1; prints its id.
window() {
  local wid
  for _ in $(seq 300); do
    wid=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1)
    [ -n "$wid" ] && { echo "$wid"; return 0; }
    sleep 0.1
  done
  return 1
}
shot() { import -window root "$shots/$1.png"; }
keys() { for k in "$@"; do xdotool key "$k"; sleep 0.25; done; }
# The colour filling cell k's left edge column (beside its glyph): grey = right, red = wrong.
cell() {
  local x=$((wx + 71 + 27 * ($2 - 1))) y=$((wy + 160))
  convert "$shots/$1.png" -crop "2x26+$x+$y" +repage -format %c histogram:info:- |
    awk '/#B4B4B4/ {g+=$1} /#FF0000/ {r+=$1} END {if (g > 30) print "grey"; else if (r > 30) print "red"; else print "none"}'
}
start() {
  "$here/wine-run.sh" "$prog/orvane.exe" >>"$work/app.log" 2>&1 &
  child=$!
  main=$(window "^Orvane　Ver") || { echo "FAIL no main window"; cat "$work/app.log"; exit 1; }
  sleep 1
  # The client area's place on the screen: the window's frame is Wine's own here (no window manager).
  eval "$(xdotool getwindowgeometry --shell "$main")"
  wx=$X wy=$Y
  xdotool windowfocus "$main"; sleep 0.3
}
open_text() {
  keys F10
  window "打开|Open|选择" >/dev/null || { echo "FAIL no file dialog"; shot no-dialog; return 1; }
  sleep 0.5
  keys U4E2D U56FD period t x t Return
  sleep 1.5
  xdotool windowfocus "$main"; sleep 0.3
}
stop() {
  xdotool windowfocus "$main"; sleep 0.2
  xdotool key alt+F4
  for _ in $(seq 100); do kill -0 "$child" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$child" 2>/dev/null && { echo "FAIL the program did not end on Alt+F4"; kill "$child"; fail=1; }
  wait "$child" 2>/dev/null; child=""
}
record() {
  python3 - "$appdata/history.db" "$1" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
print(" ".join(str(c) for row in db.execute(sys.argv[2]) for c in row))
PY
}

start
shot main
open_text
keys U4E2D U4EBA
sleep 0.5; shot typed
check "cell 1 right" "$(cell typed 1)" grey
check "cell 2 wrong" "$(cell typed 2)" red
keys BackSpace U56FD Return
sleep 0.8; shot line2
keys F2 F4
sleep 1; shot hints
# The character picture's box (img_zi) shows 人's split once the hints are on.
changed=$(compare -metric AE -crop "219x54+$((wx + 464))+$((wy + 64))" "$shots/line2.png" "$shots/hints.png" null: 2>&1 | cut -d' ' -f1)
check "the hint pictures drawn" "$([ "${changed%.*}" -gt 1500 ] 2>/dev/null && echo yes || echo "no ($changed pixels changed)")" yes
keys Insert
book=$(window "^错字本") || book=""
check "the 错字本 opens" "$(xdotool getwindowname "$book" 2>/dev/null)" "错字本（1 个字）"
sleep 1; shot book
xdotool windowfocus "$book" 2>/dev/null; sleep 0.2; xdotool key alt+F4; sleep 0.5
stop
check "progress: line 2 reached" "$(od -An -tx1 "$prog/练习进度/中国.SAV" 2>/dev/null | tr -d ' ')" 02000000
check "the mistake recorded" "$(record 'SELECT due, typed FROM mistakes ORDER BY id')" "国 人"

start
open_text
keys U4EBA
sleep 0.5; shot resumed
check "the text resumes at line 2: 人 right" "$(cell resumed 1)" grey
stop
check "no mistake added" "$(record 'SELECT count(*) FROM mistakes')" 1
[ $fail = 0 ] || cat "$work/app.log"
exit $fail
