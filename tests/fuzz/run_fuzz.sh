#!/bin/sh
# Runs every fuzz target for a set time, one after the other, each on a copy of its seed corpus
# (what it finds is kept beside the build, not in the repository). Fails when any target crashed.
# Usage: run_fuzz.sh BUILD_DIR SECONDS [TARGET...]
set -u
build=$1
seconds=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)
targets=${*:-"field_reader conversion remote_content progress_file picture"}

failed=""
for t in $targets; do
  work="$build/fuzz-work/$t"
  mkdir -p "$work/corpus" "$work/artifacts"
  cp -R "$here/corpus/$t/." "$work/corpus/"
  echo "fuzz: $t for ${seconds}s"
  if ! QT_QPA_PLATFORM=offscreen "$build/tests/fuzz/fuzz_$t" \
      -max_total_time="$seconds" -print_final_stats=1 -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$work/artifacts/" "$work/corpus" >"$work/log.txt" 2>&1; then
    failed="$failed $t"
    echo "fuzz: $t FAILED, see $work/log.txt and $work/artifacts/"
  fi
  grep -E '^stat::number_of_executed_units|^stat::peak_rss_mb' "$work/log.txt" | sed "s/^/fuzz: $t /"
done
if [ -n "$failed" ]; then
  echo "fuzz: crashes in:$failed"
  exit 1
fi
echo "fuzz: no crash"
