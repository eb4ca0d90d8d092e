#!/bin/bash
# Key-to-screen latency of the main window against the floor, under one private Xvfb, interleaved.
# For each program folder it starts two tutors on a practice text: one with the hints off, one with
# F2 + F4 pressed (pictures and codes after every key). The floor is the bare line edit of
# ../shared/tools/latency/baseline. Each round times ROUNDS x KEYS presses of a, BackSpace (a wrong
# character, then taken back: the hints move to the next character and back on every key).
# With xlatseq as the tool (its name says it), each round walks the line as a learner does: 24 x a, then
# Return (not timed), so that every key brings a new character and new pictures.
# usage: latency_run.sh XLATENCY|XLATSEQ BASELINE PROGRAM_FOLDER [PROGRAM_FOLDER...]   (env: ROUNDS, KEYS, SHOT=png)
# prints per target the median over rounds of the batch median and p90, and their ratio to the floor.
set -u
unset QT_QPA_PLATFORM QT_IM_MODULE
[ $# -ge 3 ] || { sed -n '2,8p' "$0"; exit 2; }
xlatency=$1 baseline=$2
shift 2
rounds=${ROUNDS:-7} keys=${KEYS:-40}
work=$(mktemp -d "${TMPDIR:-/tmp}/orvane-latency.XXXXXX")
pids=()
cleanup() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 2400x1300x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(cat "$work/display")
export XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config QT_FONT_DPI=96
xdotool mousemove 2390 1290   # the pointer away from every window: no mouse move reaches them

# The window of `pid` once it is visible, moved to the next free place of a 3 x 2 grid.
slot=0
window_of() {
  local pid=$1 name=${2:-} x=$((800 * (slot % 3))) y=$((600 * (slot / 3))) wid=""
  for _ in $(seq 100); do
    wid=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -1)
    [ -z "$wid" ] && [ -n "$name" ] && wid=$(xdotool search --onlyvisible --name "^$name\$" 2>/dev/null | head -1)
    [ -n "$wid" ] && break
    sleep 0.1
  done
  [ -n "$wid" ] || { echo "no window for pid $pid" >&2; exit 1; }
  xdotool windowmove "$wid" "$x" "$y" 2>/dev/null
  sleep 0.3
  echo "$wid"
}

names=(baseline) wids=()
"$baseline" >"$work/baseline.log" 2>&1 &
pids+=($!)
wids+=("$(window_of $! baseline)")
slot=1

# A tutor on a copy of `folder` with a practice text of common characters open; `hintKeys` pressed after.
start_tutor() {
  local folder=$1 name=$2 hintKeys=$3 copy="$work/$2"
  cp -r "$folder" "$copy"
  rm -f "$copy/练习进度/"*
  # "的一是了我不人在他有这个上们来到时大地为子中你" in GBK, 20 lines; named 1 so the dialog takes a typed 1.
  local line
  line=$(printf '的一是了我不人在他有这个上们来到时大地为子中你' | iconv -f UTF-8 -t GBK)
  for _ in $(seq 20); do printf '%s\r\n' "$line"; done >"$copy/练习文件/1.txt"
  # A data folder of its own: builds that differ in their record never open one another's.
  XDG_DATA_HOME="$copy-data" "$copy/orvane" >"$work/$name.log" 2>&1 &
  pids+=($!)
  local wid
  wid=$(window_of $!)
  slot=$((slot + 1))
  xdotool windowfocus --sync "$wid"
  xdotool key F10; sleep 1.5
  xdotool type 1; xdotool key Return; sleep 1
  xdotool windowfocus --sync "$wid"; sleep 0.3
  for k in $hintKeys; do xdotool key "$k"; sleep 0.3; done
  names+=("$name")
  wids+=("$wid")
}

n=0
for folder in "$@"; do
  n=$((n + 1))
  start_tutor "$folder" "tutor$n-hints-off" ""
  start_tutor "$folder" "tutor$n-F2+F4" "F2 F4"
done

[ -n "${SHOT:-}" ] && import -window root "$SHOT"   # what the windows show before the keys
for ((r = 1; r <= rounds; r++)); do
  for ((t = 0; t < ${#names[@]}; t++)); do
    xdotool windowfocus --sync "${wids[t]}"; sleep 0.2
    if [[ $(basename "$xlatency") == *seq* ]]; then
      "$xlatency" "${wids[t]}" "$keys" "$(printf 'a %.0s' $(seq 24))=Return"
    else
      "$xlatency" "${wids[t]}" "$keys" a BackSpace
    fi | sed "s/^/${names[t]} /" >>"$work/samples"
  done
done

# Median over rounds of the batch medians and p90s, and their ratio to the floor's.
awk '
  { for (i = 2; i <= NF; i++) { split($i, kv, "="); v[$1, kv[1], ++c[$1, kv[1]]] = kv[2] } if (!($1 in seen)) { seen[$1] = 1; order[++k] = $1 } }
  function median(name, key,   n, i, j, a, t) {
    n = c[name, key]; for (i = 1; i <= n; i++) a[i] = v[name, key, i]
    for (i = 2; i <= n; i++) for (j = i; j > 1 && a[j - 1] > a[j]; j--) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
  }
  END {
    bm = median("baseline", "median_ms"); bp = median("baseline", "p90_ms")
    printf "%-22s %10s %8s %10s %8s %7s\n", "target", "median_ms", "ratio", "p90_ms", "ratio", "misses"
    for (i = 1; i <= k; i++) {
      name = order[i]; m = median(name, "median_ms"); p = median(name, "p90_ms")
      misses = 0; for (j = 1; j <= c[name, "misses"]; j++) misses += v[name, "misses", j]
      printf "%-22s %10.2f %8.2f %10.2f %8.2f %7d\n", name, m, m / bm, p, p / bp, misses
    }
  }' "$work/samples"
