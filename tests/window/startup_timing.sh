#!/bin/sh
# Start-up figures of the built program under a virtual X display: the time from launch until the
# main window is mapped, and the resident memory once it is up. Run by hand, after a build:
#   tests/window/startup_timing.sh build/Orvane/orvane [runs]
# Needs Xvfb and xdotool (scripts/setup.sh installs both).
set -eu
program=$(realpath "$1")
runs=${2:-10}
display=:97
# The learner's record of these runs goes into a data folder of their own, not the account's.
data=$(mktemp -d)
export XDG_DATA_HOME="$data"
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null || true; rm -rf "$data"' EXIT
export DISPLAY="$display"
unset QT_QPA_PLATFORM
i=0
while ! xdotool getdisplaygeometry >/dev/null 2>&1; do
  i=$((i + 1)); [ "$i" -lt 100 ] || { echo "no X display" >&2; exit 1; }
  sleep 0.05
done

times="" ; rss="" ; rss_settled=""
n=0
while [ "$n" -lt "$runs" ]; do
  start=$(date +%s%N)
  "$program" >/dev/null 2>&1 &
  pid=$!
  # Polled here rather than with --sync, which looks only every half second.
  until xdotool search --onlyvisible --pid "$pid" --name '^Orvane' >/dev/null 2>&1; do :; done
  end=$(date +%s%N)
  kb=$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status")
  sleep 1
  kb_settled=$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status")
  kill "$pid"; wait "$pid" 2>/dev/null || true
  times="$times $(( (end - start) / 1000000 ))"
  rss="$rss $kb"; rss_settled="$rss_settled $kb_settled"
  n=$((n + 1))
done

summary() {   # min median max of the numbers given
  printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { printf "min %d  median %d  max %d", v[1], v[int((NR + 1) / 2)], v[NR] }'
}
echo "runs: $runs"
echo "window shown after (ms): $(summary $times)"
echo "resident memory when shown (KiB): $(summary $rss)"
echo "resident memory 1 s later (KiB): $(summary $rss_settled)"
