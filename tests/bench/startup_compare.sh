#!/bin/bash
# Start-up of the program against the floor (the bare Qt window of ../shared/tools/latency/baseline, linked
# against the same Qt modules), alternated under one private Xvfb: these machines are shared and noisy,
# so only the ratio of the medians means much. Each run starts a fresh copy of the program folder with
# HOME (and the XDG folders) in a fresh temporary folder, so nothing a run keeps reaches the next: every
# run is a first start, which creates the learner's record. KEEP_HOME=1 keeps one HOME for each target
# instead (the first run of each then still counts), as a pupil's ordinary start with a record in place.
# Per run: milliseconds from exec to the first mapped window, VmRSS and the number of shared libraries
# mapped (.so files in /proc/PID/maps) at SETTLE seconds after exec.
# usage: startup_compare.sh PROGRAM_FOLDER BASELINE_EXECUTABLE [RUNS]   (env: SETTLE, default 3; KEEP_HOME)
#   the floor: cmake -S ../shared/tools/latency/baseline -B /tmp/bl && cmake --build /tmp/bl  (/tmp/bl/baseline)
# Needs Xvfb and xdotool (scripts/setup.sh installs both).
set -u
unset QT_QPA_PLATFORM QT_IM_MODULE XMODIFIERS XDG_DATA_HOME XDG_CONFIG_HOME XDG_CACHE_HOME XDG_STATE_HOME
[ $# -ge 2 ] || { sed -n '2,12p' "$0"; exit 2; }
folder=$(realpath "$1") baseline=$(realpath "$2") runs=${3:-7} settle=${SETTLE:-3}
[ -x "$folder/orvane" ] || { echo "no $folder/orvane" >&2; exit 2; }
[ -x "$baseline" ] || { echo "no floor at $baseline" >&2; exit 2; }
work=$(mktemp -d "${TMPDIR:-/tmp}/orvane-startup.XXXXXX")
xvfb=""
child=""
cleanup() {
  [ -n "$child" ] && kill "$child" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
# -noreset: without it the server resets as each last client leaves, and refuses the next one meanwhile.
export DISPLAY=:$(cat "$work/display")

now_us() { local t=${EPOCHREALTIME/./}; echo "$t"; }

# One start of `executable` with HOME at `home`: sets ms, kib and libs.
measure() {
  local executable=$1 home=$2 start shown wid=""
  export HOME=$home
  start=$(now_us)
  "$executable" >"$home/out.log" 2>&1 &
  child=$!
  # Polled in a tight loop: --sync looks only every half second.
  until wid=$(xdotool search --onlyvisible --pid "$child" 2>/dev/null) && [ -n "$wid" ]; do
    kill -0 "$child" 2>/dev/null || { echo "$executable ended before its window showed" >&2; cat "$home/out.log" >&2; exit 1; }
    (( $(now_us) - start < 30000000 )) || { echo "no window from $executable in 30 s" >&2; exit 1; }
  done
  shown=$(now_us)
  sleep "$(awk -v s="$settle" -v e="$(( $(now_us) - start ))" 'BEGIN { r = s - e / 1e6; print (r > 0 ? r : 0) }')"
  kib=$(awk '/^VmRSS/ { print $2 }' "/proc/$child/status")
  libs=$(awk '$6 ~ /\.so(\.|$)/ { print $6 }' "/proc/$child/maps" | sort -u | wc -l)
  kill "$child"; wait "$child" 2>/dev/null; child=""
  ms=$(( (shown - start) / 1000 ))
}

median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }

floor_ms=() floor_kib=() floor_libs=() prog_ms=() prog_kib=() prog_libs=()
printf '%-8s %4s %8s %10s %6s\n' target run ms "RSS KiB" ".so"
for ((n = 1; n <= runs; n++)); do
  # The floor first in odd runs, the program first in even ones.
  for target in $( ((n % 2)) && echo "floor orvane" || echo "orvane floor"); do
    home="$work/home-$target"
    [ "${KEEP_HOME:-0}" = 1 ] || home="$home-$n"
    mkdir -p "$home"
    if [ "$target" = floor ]; then
      measure "$baseline" "$home"
      floor_ms+=("$ms") floor_kib+=("$kib") floor_libs+=("$libs")
    else
      rm -rf "$work/Orvane"
      cp -r "$folder" "$work/Orvane"
      measure "$work/Orvane/orvane" "$home"
      prog_ms+=("$ms") prog_kib+=("$kib") prog_libs+=("$libs")
    fi
    printf '%-8s %4d %8d %10d %6d\n' "$target" "$n" "$ms" "$kib" "$libs"
    [ "${KEEP_HOME:-0}" = 1 ] || rm -rf "$home"
  done
done

fm=$(median "${floor_ms[@]}") pm=$(median "${prog_ms[@]}")
fk=$(median "${floor_kib[@]}") pk=$(median "${prog_kib[@]}")
fl=$(median "${floor_libs[@]}") pl=$(median "${prog_libs[@]}")
echo
awk -v fm="$fm" -v pm="$pm" -v fk="$fk" -v pk="$pk" -v fl="$fl" -v pl="$pl" -v runs="$runs" -v s="$settle" 'BEGIN {
  printf "medians of %d runs each       floor     orvane\n", runs
  printf "window mapped after (ms)  %9.0f  %9.0f   ratio %.2fx (target <= 1.25x)\n", fm, pm, pm / fm
  printf "VmRSS at %g s (MiB)         %9.1f  %9.1f   (target <= 45 MiB)\n", s, fk / 1024, pk / 1024
  printf "shared libraries mapped    %9d  %9d\n", fl, pl
}'
