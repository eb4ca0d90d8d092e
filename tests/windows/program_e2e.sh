#!/bin/bash
# orvane.exe under Wine in a private Xvfb, from a copy of the program folder under a Chinese path:
#   run 1: the window shows; F10 opens 中国.txt (GBK, CR LF); 中 typed right, a wrong where the second 中
#          is due (cells grey and red); F2 and F4, and Enter finishes the line: the hint pictures show;
#          Insert opens the 错字本 with its picture; the window is closed.
#   then:  the progress file says line 2, the record holds the one mistake (中 due, a typed);
#   run 2: F10 opens the text again at line 2: 人 typed is right.
# xdotool types a Chinese character through a scratch keycode that Wine maps once: a Wine process under
# one X server takes one Chinese character only, so each run types one and has an Xvfb of its own.
# usage: program_e2e.sh PROGRAM_FOLDER SHOTS_FOLDER   (env: WINEPREFIX, a prepared private prefix)
set -u
unset QT_QPA_PLATFORM
here=$(cd "$(dirname "$0")" && pwd)
src=$1 shots=$2
: "${WINEPREFIX:?a private Wine prefix}"
export WINEPREFIX WINEDEBUG=-all
mkdir -p "$shots"
work=$(mktemp -d "${TMPDIR:-/tmp}/orvane-wine-e2e.XXXXXX")
. "$here/display.sh"
child=""
cleanup() {
  [ -n "$child" ] && kill "$child" 2>/dev/null
  stop_display
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail=0
check() { if [ "$2" = "$3" ]; then echo "ok   $1"; else echo "FAIL $1: got '$2', want '$3'"; fail=1; fi; }


prog="$work/学生机/Orvane"
mkdir -p "$(dirname "$prog")"
cp -r "$src" "$prog"
rm -f "$prog/练习进度/"* "$prog/练习文件/"*
# 中中 / 人工 in GBK with CR LF, the course folder's only text: Wine's file dialog takes no Chinese
# typed into its name box, so the text is picked from the list with the mouse.
printf '\xd6\xd0\xd6\xd0\r\n\xc8\xcb\xb9\xa4\r\n' >"$prog/练习文件/中国.txt"
appdata=$WINEPREFIX/drive_c/users/${USER:-$(id -un)}/AppData/Roaming/Orvane
rm -rf "$appdata"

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
chinese() { xdotool type "$1"; sleep 0.4; }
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
  local dialog
  dialog=$(window "^打开$") || { echo "FAIL no file dialog"; shot no-dialog; return 1; }
  sleep 0.5
  eval "$(xdotool getwindowgeometry --shell "$dialog")"
  xdotool mousemove $((X + 190)) $((Y + 47)) click 1   # the first file of the list
  sleep 0.5
  keys Return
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

start_display "$work"
start
shot main
open_text
chinese 中
keys a
sleep 0.5; shot typed
check "cell 1 right" "$(cell typed 1)" grey
check "cell 2 wrong" "$(cell typed 2)" red
# F2 and F4: the pictures and codes from the next line on.
keys F2 F4 Return
sleep 1; shot hints
# The hint area shows 人's pictures and code where its cover was.
changed=$(compare -metric AE -crop "690x85+$((wx + 50))+$((wy + 55))" "$shots/typed.png" "$shots/hints.png" null: 2>&1 | cut -d' ' -f1)
check "the hint pictures drawn" "$([ "${changed%.*}" -gt 1500 ] 2>/dev/null && echo yes || echo "no ($changed pixels changed)")" yes
keys Insert
book=$(window "^错字本") || book=""
check "the 错字本 opens" "$(xdotool getwindowname "$book" 2>/dev/null)" "错字本（1 个字）"
sleep 1; shot book
xdotool windowfocus "$book" 2>/dev/null; sleep 0.2; xdotool key alt+F4; sleep 0.5
stop
check "progress: line 2 reached" "$(od -An -tx1 "$prog/练习进度/中国.SAV" 2>/dev/null | tr -d ' ')" 02000000
check "the mistake recorded" "$(record 'SELECT due, typed FROM mistakes ORDER BY id')" "中 a"
stop_display

start_display "$work"
start
open_text
chinese 人
sleep 0.5; shot resumed
check "the text resumes at line 2: 人 right" "$(cell resumed 1)" grey
stop
check "no mistake added" "$(record 'SELECT count(*) FROM mistakes')" 1
[ $fail = 0 ] || cat "$work/app.log"
exit $fail
