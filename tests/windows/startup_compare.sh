#!/bin/bash
# Start-up of orvane.exe under Wine against the floor (the bare Qt window of the latency tools, cross-built
# the same way), alternated in one private Xvfb and one Wine prefix whose server stays up, so that neither
# pays for starting Wine itself. Only the ratio of the medians means much. Each program run starts from a
# fresh copy of the program folder and the account's data folder as it was after the first start.
# usage: startup_compare.sh PROGRAM_FOLDER FLOOR_EXE [RUNS]   (env: WINEPREFIX, the prefix to use)
set -u
[ $# -ge 2 ] || { sed -n '2,6p' "$0"; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
folder=$(realpath "$1") floor=$(realpath "$2") runs=${3:-7}
[ -f "$folder/orvane.exe" ] && [ -f "$floor" ] || { echo "no $folder/orvane.exe or $floor" >&2; exit 2; }
: "${WINEPREFIX:?a private Wine prefix}"
export WINEPREFIX WINEDEBUG=-all
work=$(mktemp -d "${TMPDIR:-/tmp}/orvane-wine-startup.XXXXXX")
. "$here/display.sh"
child=""
cleanup() {
  [ -n "$child" ] && kill "$child" 2>/dev/null
  stop_display
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

start_display "$work"
wineserver -p   # stays up between the runs
wine cmd /c exit >/dev/null 2>&1

now_us() { local t=${EPOCHREALTIME/./}; echo "$t"; }

# One start: sets ms (exec to the first visible window whose name matches `title`) and kib (the process's
# VmRSS at 3 s).
measure() {
  local exe=$1 title=$2 start wid=""
  start=$(now_us)
  "$here/wine-run.sh" "$exe" >"$work/out.log" 2>&1 &
  child=$!
  until wid=$(xdotool search --onlyvisible --name "$title" 2>/dev/null) && [ -n "$wid" ]; do
    kill -0 "$child" 2>/dev/null || { echo "$exe ended before its window showed" >&2; cat "$work/out.log" >&2; exit 1; }
    (( $(now_us) - start < 60000000 )) || { echo "no window from $exe in 60 s" >&2; exit 1; }
  done
  ms=$(( ($(now_us) - start) / 1000 ))
  sleep 3
  # The Windows process, by its process name (Wine names it after the .exe): not this script, whose
  # command line names the file too.
  local pid name
  name=$(basename "$exe" | cut -c1-15)
  pid=$(pgrep -x "$name" | head -1)
  kib=$(awk '/^VmRSS/ { print $2 }' "/proc/$pid/status" 2>/dev/null || echo 0)
  xdotool windowclose "$wid" 2>/dev/null || true
  kill "$child" 2>/dev/null; wait "$child" 2>/dev/null; child=""
  pkill -x "$name" 2>/dev/null; sleep 0.5
}

median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }

floor_ms=() prog_ms=() floor_kib=() prog_kib=()
printf '%-8s %4s %8s %10s\n' target run ms "RSS KiB"
for ((n = 0; n <= runs; n++)); do
  # Run 0 of each warms Wine's caches and makes the account's data folder; it is not counted.
  for target in $( ((n % 2)) && echo "floor orvane" || echo "orvane floor"); do
    if [ "$target" = floor ]; then
      measure "$floor" "^baseline$"
      ((n > 0)) && floor_ms+=("$ms") floor_kib+=("$kib")
    else
      rm -rf "$work/Orvane"; cp -r "$folder" "$work/Orvane"
      measure "$work/Orvane/orvane.exe" "^Orvane　Ver"
      ((n > 0)) && prog_ms+=("$ms") prog_kib+=("$kib")
    fi
    printf '%-8s %4d %8d %10d\n' "$target" "$n" "$ms" "$kib"
  done
done
fm=$(median "${floor_ms[@]}") pm=$(median "${prog_ms[@]}")
fk=$(median "${floor_kib[@]}") pk=$(median "${prog_kib[@]}")
awk -v fm="$fm" -v pm="$pm" -v fk="$fk" -v pk="$pk" -v runs="$runs" 'BEGIN {
  printf "\nmedians of %d runs each under Wine   floor     orvane\n", runs
  printf "window shown after (ms)          %9.0f  %9.0f   ratio %.2fx\n", fm, pm, pm / fm
  printf "VmRSS at 3 s (MiB, Wine process) %9.1f  %9.1f\n", fk / 1024, pk / 1024
}'
