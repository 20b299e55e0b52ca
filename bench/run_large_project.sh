#!/usr/bin/env bash
# Times opening a large project: the program started on it, from its start to
# its main window shown with the project in the Project Explorer (its first
# level: folders fill when opened or first reached), beside two peers that do
# a part of that work: `find` listing the same folder tree, and `xmllint`
# reading the project file into a document, as the program does first.
# Whole processes, alternated; prints the medians, the ratios and the
# growth from one size to the next (linear work grows by the same factor as
# the entries).
#
#   bench/run_large_project.sh [build folder] [runs] [entries...] [--flat]
#       (default: build, 5, 200000 1000000)
#
# Projects are made under $TMPDIR once per size and kept between runs
# (tellmar-large-ENTRIES[-flat]); 1,000,000 empty files take a few minutes to
# make. By default pages sit in folders of 1,000; --flat puts each device
# node's pages in the node itself, the worst case for walks along siblings.
# The goals: 200,000 entries open in under 2 s, 1,000,000 in under 10 s.
# The program starts under a window manager (openbox, started on the display
# unless one manages it already), as on any desktop.
# Without a display it runs itself on a virtual display of its own.
set -euo pipefail

build=$(cd "${1:-build}" && pwd)
runs=${2:-5}
shift $(($# < 2 ? $# : 2))
flat=""
sizes=()
for arg in "$@"; do
  if [ "$arg" = --flat ]; then flat=--flat; else sizes+=("$arg"); fi
done
[ ${#sizes[@]} -gt 0 ] || sizes=(200000 1000000)

timer=$build/bench/startup-timer
program=$build/stage/tellmar
for f in "$timer" "$program"; do
  [ -x "$f" ] || { echo "No $f: build the program and the benchmarks first." >&2; exit 1; }
done

if [ -z "${DISPLAY:-}" ]; then
  exec bash "$(dirname "$0")/../tests/support/own-display.sh" "$0" "$build" "$runs" "${sizes[@]}" $flat
fi

# Under a window manager, as on a desktop (window_manager.sh).
. "$(dirname "$0")/window_manager.sh"
work=$(mktemp -d)
trap 'stop_window_manager; rm -rf "$work"' EXIT
start_window_manager "$work"
# A user of its own who has seen the splash page.
. "$(dirname "$0")/bench_user.sh"
bench_user "$work"

# The peers: listing the folder tree, the least any program that shows every
# entry must do; and reading the project file into a document.
elapsed_us() {
  local start
  start=$(date +%s%N)
  "$@" >/dev/null
  echo $((($(date +%s%N) - start) / 1000))
}

results=()
for size in "${sizes[@]}"; do
  project=${TMPDIR:-/tmp}/tellmar-large-$size${flat:+-flat}
  if [ ! -f "$project/Large.zpj" ]; then
    echo "making $project ..." >&2
    rm -rf "$project"
    python3 "$(dirname "$0")/make_large_project.py" "$project" "$size" $flat
  fi
  # The first start registers the servers and writes the profile: not timed.
  "$timer" "Large - Zorvek Tellmar" "$program" "$project/Large.zpj" >/dev/null
  ours=() finds=() readers=()
  for ((i = 0; i < runs; i++)); do
    ours+=("$("$timer" "Large - Zorvek Tellmar" "$program" "$project/Large.zpj")")
    finds+=("$(elapsed_us find "$project" -printf '%y %P\n')")
    readers+=("$(elapsed_us xmllint --noout "$project/Large.zpj")")
  done
  results+=("$size ${ours[*]} / ${finds[*]} / ${readers[*]}")
done

python3 - "$(dirname "$0")" "${results[@]}" <<'PY'
import statistics, sys
sys.path.insert(0, sys.argv.pop(1))
import results
goals = {200000: 2000, 1000000: 10000}
print("%-9s %13s %10s %13s %11s %13s" % ("entries", "program (ms)", "find (ms)", "xmllint (ms)", "/ find", "/ xmllint"))
last = None
for line in sys.argv[1:]:
    size, rest = line.split(" ", 1)
    ours, finds, readers = rest.split(" / ")
    o = statistics.median(float(x) for x in ours.split())
    f = statistics.median(float(x) / 1000.0 for x in finds.split())
    x = statistics.median(float(x) / 1000.0 for x in readers.split())
    print("%-9s %13.1f %10.1f %13.1f %11.1f %13.1f" % (size, o, f, x, o / f, o / x))
    if last:
        print("  x%.1f entries: program x%.1f, find x%.1f, xmllint x%.1f" %
              (int(size) / last[0], o / last[1], f / last[2], x / last[3]))
    last = (int(size), o, f, x)
for line in sys.argv[1:]:
    size, rest = line.split(" ", 1)
    ours = statistics.median(float(t) for t in rest.split(" / ")[0].split())
    results.value("Large project of %s entries: start to the shown tree" % format(int(size), ","), ours, "ms",
                  at_most=goals.get(int(size)))
PY
