#!/bin/bash
# Starts the real program under a private Xvfb once for each way a learner's record can be unusable at
# start-up (a read-only data folder with and without a record, a read-only home, random bytes, another
# program's database, a newer version's record, a record locked by another process, a full disk) and
# checks that the main window shows, the message comes once and over it, typing is scored (a right and
# a wrong cell), and the record file is left exactly as it was.
# Run as root, the program runs as `nobody` (so that file permissions bite) and the full disk is a
# 64 KB tmpfs; run as another user, the program runs as that user and the full disk is skipped.
# usage: record_failure_e2e.sh PROGRAM_FOLDER
set -u
unset QT_QPA_PLATFORM QT_IM_MODULE XMODIFIERS   # a real X display; plain keys, no input method
src=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/orvane-e2e-record.XXXXXX")
chmod 755 "$work"
pids=()
mounts=()
cleanup() {
  for (( i=${#pids[@]}-1; i>=0; i-- )); do kill "${pids[$i]}" 2>/dev/null; wait "${pids[$i]}" 2>/dev/null; done
  for m in "${mounts[@]}"; do umount "$m" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT

# asLearner runs in the background subshell and becomes the program, so that $! is the program's pid.
if [ "$(id -u)" = 0 ]; then
  asLearner() { exec setpriv --reuid=65534 --regid=65534 --clear-groups "$@"; }
  ownByLearner() { chown -R 65534:65534 "$@"; }
else
  asLearner() { exec "$@"; }
  ownByLearner() { :; }
fi

cp -r "$src" "$work/prog"
chmod -R a+rX "$work/prog"
rm -f "$work/prog/练习进度/"*
chmod 777 "$work/prog/练习进度"
printf 'abcdef\r\n' > "$work/prog/练习文件/1.txt"   # plain letters: typed without an input method

Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$work/display" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 200); do [ -s "$work/display" ] && break; sleep 0.025; done
export DISPLAY=:$(head -1 "$work/display")

fail=0
say() { echo "$*"; }
check() { if [ "$2" = "$3" ]; then say "ok   $1"; else say "FAIL $1: got '$2', want '$3'"; fail=1; fi; }
# The program's visible windows whose title matches REGEX (xdotool's own match, then the exact title).
windowsNamed() {
  local w
  for w in $(xdotool search --onlyvisible --pid "$app" --name "$1" 2>/dev/null); do
    xdotool getwindowname "$w" 2>/dev/null | grep -qE "$1" && echo "$w"
  done
}
waitFor() {   # waitFor REGEX SECONDS: the first such window, or nothing
  local w
  for _ in $(seq $(( $2 * 20 ))); do
    w=$(windowsNamed "$1" | head -1)
    [ -n "$w" ] && { echo "$w"; return; }
    sleep 0.05
  done
}
# A record file made by Python's own SQLite: ours (application id ORVN) at a schema version, or another's.
makeRecord() {   # makeRecord FILE VERSION|other
  python3 - "$1" "$2" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
if sys.argv[2] == "other":
    db.execute("CREATE TABLE notes(body TEXT)")
else:
    db.execute("PRAGMA application_id = %d" % 0x4F52564E)
    db.execute("PRAGMA user_version = %d" % int(sys.argv[2]))
    db.execute("CREATE TABLE settings(name TEXT PRIMARY KEY, value) WITHOUT ROWID")
db.commit()
db.close()
PY
}
# The colour of a cell's left edge on screen: grey for right, red for wrong.
cellColour() {   # cellColour SHOT CELL
  convert "$1" -crop "2x26+$((wx + 71 + ($2 - 1) * 27))+$((wy + 160))" +repage -format %c histogram:info:- |
    awk '/#B4B4B4/ {g+=$1} /#FF0000/ {r+=$1} END {if (g > 30) print "grey"; else if (r > 30) print "red"; else print "none"}'
}
fingerprint() { if [ -e "$1" ]; then sha256sum "$1" | cut -d' ' -f1; else echo absent; fi; }

runCase() {   # runCase NAME (the case's home is prepared in $home, its record path in $record)
  local name=$1
  local before; before=$(fingerprint "$record")
  local main box try
  # A connection the X server refuses now and then (seen under heavy load) is retried: it is no fault of the
  # program's, which says so and stops before doing anything.
  for try in 1 2 3; do
    asLearner env XDG_DATA_HOME="$home/.local/share" XDG_CONFIG_HOME="$home/.config" XDG_CACHE_HOME="$home/.cache" \
      HOME="$home" XDG_RUNTIME_DIR="$runtime" "$work/prog/orvane" >"$work/$name.log" 2>&1 &
    app=$!
    pids+=($app)
    main=$(waitFor 'Ver1\.5' 10)
    [ -z "$main" ] && grep -q 'could not connect to display' "$work/$name.log" || break
    wait "$app" 2>/dev/null
    say "note $name: the X server refused the connection (try $try)"
  done
  box=$(waitFor '^Orvane$' 10)
  check "$name: the main window shows" "$([ -n "$main" ] && echo yes)" yes
  check "$name: the message comes" "$([ -n "$box" ] && echo yes)" yes
  if [ -z "$main" ] || [ -z "$box" ]; then
    kill "$app" 2>/dev/null; wait "$app" 2>/dev/null; cat "$work/$name.log"; return
  fi
  sleep 0.3
  for _ in 1 2 3; do
    xdotool windowfocus --sync "$box" key Return
    sleep 0.4
    [ -n "$(windowsNamed '^Orvane$')" ] || break
  done
  check "$name: the message closes" "$(windowsNamed '^Orvane$' | wc -l)" 0
  read -r wx wy < <(xwininfo -id "$main" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF} END{print x, y}')
  # F10, the text's name in the open dialog, then a right letter and a wrong one.
  xdotool windowfocus --sync "$main" key F10
  local dialog; dialog=$(waitFor '打开' 5)
  if [ -n "$dialog" ]; then
    xdotool windowfocus --sync "$dialog" type --delay 30 1.txt
    # The first Return may only take the name from the completer's list.
    for _ in 1 2 3; do
      sleep 0.4
      [ -n "$(windowsNamed '打开')" ] || break
      xdotool key Return
    done
  fi
  sleep 0.5
  xdotool windowfocus --sync "$main" key a key x
  sleep 0.5
  import -window root "$work/$name.png"
  check "$name: a right letter is scored" "$(cellColour "$work/$name.png" 1)" grey
  check "$name: a wrong letter is scored" "$(cellColour "$work/$name.png" 2)" red
  check "$name: said once" "$(windowsNamed '^Orvane$' | wc -l)" 0
  check "$name: still running" "$(kill -0 "$app" 2>/dev/null && echo yes)" yes
  kill "$app" 2>/dev/null; wait "$app" 2>/dev/null
  check "$name: the record left as it was" "$(fingerprint "$record")" "$before"
  if [ $fail != 0 ]; then cat "$work/$name.log"; cp "$work/$name.png" "${TMPDIR:-/tmp}/orvane-e2e-record-$name.png"; fi
}

newCase() {   # newCase NAME: a fresh home whose data folder is writable by the learner
  home=$work/$1/home
  runtime=$work/$1/run
  mkdir -p "$home/.local/share/Orvane" "$runtime"
  chmod 700 "$runtime"
  record=$home/.local/share/Orvane/history.db
  ownByLearner "$work/$1"
}

newCase readonly-folder
chmod 555 "$home/.local/share/Orvane"
runCase readonly-folder

newCase readonly-folder-with-record
makeRecord "$record" 1
chmod 555 "$home/.local/share/Orvane"
runCase readonly-folder-with-record

newCase readonly-home
rm -rf "$home/.local"
chmod 555 "$home"
runCase readonly-home

newCase random-bytes
head -c 20480 /dev/urandom > "$record"
ownByLearner "$record"
runCase random-bytes

newCase another-programs-database
makeRecord "$record" other
ownByLearner "$record"
runCase another-programs-database

newCase newer-version
makeRecord "$record" 99
ownByLearner "$record"
runCase newer-version

newCase locked
makeRecord "$record" 1
ownByLearner "$record"
mkfifo "$work/unlock"
python3 -c '
import sqlite3, sys
c = sqlite3.connect(sys.argv[1], isolation_level=None)
c.execute("BEGIN EXCLUSIVE")
print("locked", flush=True)
open(sys.argv[2]).read()
' "$record" "$work/unlock" > "$work/locker.out" &
locker=$!
pids+=($locker)
for _ in $(seq 100); do grep -q locked "$work/locker.out" 2>/dev/null && break; sleep 0.05; done
runCase locked
echo > "$work/unlock"
wait "$locker" 2>/dev/null

if [ "$(id -u)" = 0 ]; then
  newCase full-disk
  if mount -t tmpfs -o size=64k,uid=65534,gid=65534,mode=755 tmpfs "$home"; then
    mounts+=("$home")
    mkdir -p "$home/.local/share/Orvane"
    ownByLearner "$home/.local"
    dd if=/dev/zero of="$home/filler" bs=1k 2>/dev/null
    runCase full-disk
  else
    say "skip full-disk: tmpfs cannot be mounted here"
  fi
else
  say "skip full-disk: mounting a small tmpfs needs root"
fi
exit $fail
