#!/usr/bin/env bash
# Runs every comparison script (bench/run_*.sh) on a build and prints one
# table of what they measured: work | ours | peer | ratio | goal | met.
#
# Each script prints its own report as it runs, and one result line per
# measured work in the common format (bench/README.md, bench/results.py):
#   RESULT | work | ours | peer | ratio | goal | met
# This script collects those lines into the table, in the order the scripts
# ran; a script that fails adds a line saying so. Scripts added later plug in
# by printing result lines. The table ends with the machine's load, which
# moves the ratios.
#
#   bench/run_all.sh [build folder] [NAME...]   (default: build, every script)
#
# NAME picks scripts by name: `bench/run_all.sh build design_view startup`
# runs run_design_view.sh and run_startup.sh only. A script's own arguments
# after the build folder (samples, sizes) come from BENCH_ARGS_NAME:
# `BENCH_ARGS_gui_typing="1 50" bench/run_all.sh build` types 50 keys once.
set -uo pipefail

build=$(cd "${1:-build}" && pwd) || exit 1
shift || true
here=$(cd "$(dirname "$0")" && pwd)

scripts=()
if [ $# -gt 0 ]; then
  for name in "$@"; do
    script=$here/run_${name#run_}
    script=${script%.sh}.sh
    [ -f "$script" ] || { echo "No $script." >&2; exit 1; }
    scripts+=("$script")
  done
else
  for script in "$here"/run_*.sh; do
    [ "$(basename "$script")" = run_all.sh ] || scripts+=("$script")
  done
fi

log=$(mktemp)
trap 'rm -f "$log"' EXIT
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
started=$(date +%s)
for script in "${scripts[@]}"; do
  name=$(basename "$script" .sh)
  echo "===== $name"
  begin=$(date +%s)
  own_args=BENCH_ARGS_${name#run_}
  # Word splitting intended: the variable holds the script's arguments.
  # shellcheck disable=SC2086
  bash "$script" "$build" ${!own_args:-} 2>&1 | tee -a "$log"
  status=${PIPESTATUS[0]}
  if [ "$status" -ne 0 ]; then
    echo "RESULT | $name | failed (exit $status) | - | - | - | -" | tee -a "$log"
  fi
  echo "($name took $(($(date +%s) - begin)) s)"
done
load_after=$(cut -d' ' -f1-3 /proc/loadavg)

echo
python3 "$here/results.py" table "$log"
echo "$(nproc) cores; load average (1, 5, 15 min) $load_before at the start, $load_after at the end;" \
  "$((($(date +%s) - started) / 60)) min in all."
