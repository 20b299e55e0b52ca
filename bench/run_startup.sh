#!/usr/bin/env bash
# Times the program's start-up to its main window on the screen with the
# sample project open, beside a minimal wxWidgets program that only shows a
# window: whole processes, started alternately, each timed from its start to
# the map of its window by startup-timer. Prints the medians and their ratio,
# and the memory of each (peak and resident, a second after the window showed)
# with the goals: start-up at most 1.5 times the minimal program, memory at
# most twice its.
#
#   bench/run_startup.sh [build folder] [runs]      (default: build, 15)
#
# Both start under a window manager (openbox, started on the display unless
# one manages it already), as on any desktop: their windows are mapped once
# it has framed and placed them, and both pay for that alike.
# Without a display it runs itself on a virtual display of its own.
set -euo pipefail

build=$(cd "${1:-build}" && pwd)
runs=${2:-15}
timer=$build/bench/startup-timer
peer=$build/bench/minimal-wx-app
program=$build/stage/tellmar
sample=$build/stage/Sample/Sample.zpj
for f in "$timer" "$peer" "$program"; do
  [ -x "$f" ] || { echo "No $f: build the program and the benchmarks first." >&2; exit 1; }
done
[ -f "$sample" ] || { echo "No $sample: build the stage_data target first." >&2; exit 1; }

if [ -z "${DISPLAY:-}" ]; then
  exec bash "$(dirname "$0")/../tests/support/own-display.sh" "$0" "$build" "$runs"
fi

# Under a window manager, as on a desktop (window_manager.sh).
. "$(dirname "$0")/window_manager.sh"
work=$(mktemp -d)
trap 'stop_window_manager; rm -rf "$work"' EXIT
start_window_manager "$work"
# A user of its own who has seen the splash page.
. "$(dirname "$0")/bench_user.sh"
bench_user "$work"

# The first start registers the servers and writes the profile: not timed.
"$timer" "Sample - Zorvek Tellmar" "$program" "$sample" >/dev/null
"$timer" "Minimal wxWidgets" "$peer" >/dev/null

ours=() peers=()
for ((i = 0; i < runs; i++)); do
  ours+=("$("$timer" --memory "Sample - Zorvek Tellmar" "$program" "$sample")")
  peers+=("$("$timer" --memory "Minimal wxWidgets" "$peer")")
done

python3 - "$(printf '%s\n' "${ours[@]}")" "$(printf '%s\n' "${peers[@]}")" "$(dirname "$0")" <<'PY'
import statistics, sys
sys.path.insert(0, sys.argv[3])
import results
def runs(text):
    rows = [[float(x) for x in line.split()] for line in text.splitlines() if line.strip()]
    return [statistics.median(column) for column in zip(*rows)]
o, p = runs(sys.argv[1]), runs(sys.argv[2])
print("%-34s %12s %14s %14s" % ("start-up to the shown main window", "median (ms)", "peak (MiB)", "resident (MiB)"))
print("%-34s %12.1f %14.1f %14.1f" % ("program with the sample project", o[0], o[1] / 1024, o[2] / 1024))
print("%-34s %12.1f %14.1f %14.1f" % ("minimal wxWidgets program", p[0], p[1] / 1024, p[2] / 1024))
print("ratio (program / minimal)          %12.2f %14.2f %14.2f" % (o[0] / p[0], o[1] / p[1], o[2] / p[2]))
results.compare("Start-up to the main window, sample project", o[0], p[0], "ms", max_ratio=1.5)
results.compare("Peak memory at the main window, sample project", o[1] / 1024, p[1] / 1024, "MiB", max_ratio=2.0)
PY
