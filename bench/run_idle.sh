#!/usr/bin/env bash
# What the program costs while the user does nothing: its CPU time per second
# with the caret blinking in the design view, with it blinking in the source
# view, and with the focus outside both (nothing blinks), beside a minimal
# wxWidgets program showing a focused text box whose caret blinks.
#
# Starts the program under a virtual display on a project whose one page is a
# realistic deck (bench_make_deck, 50 KB), with the source row and both
# simulators shown, opens the page from the Project Explorer with the mouse,
# clicks into each view (real X input, by xdotool) and reads the CPU time of
# the process's threads over a few seconds of rest, from the scheduler's
# count in nanoseconds (/proc/PID/task/*/schedstat): clock ticks come 10 ms
# apart, too coarse for a program at rest. The peer is timed the same way
# right after a click into its text box. Runs alternate between the program
# and the peer; medians of the runs.
#
# Goals: at most 1 ms of CPU a second with the caret blinking in either view,
# 0 (under 0.01 ms a second: not one wake-up) with nothing blinking.
#
#   bench/run_idle.sh [build folder] [runs] [seconds]   (default: build, 3, 6)
#
# Both run under a window manager (openbox, started on the display unless one
# manages it already), as on any desktop, so that both pay the same desktop;
# the clicks go to places in each window itself, wherever the window manager
# placed and framed it.
#
# Needs xdotool, openbox, xprop and Xvfb (tools/setup.sh installs them).
# Without a display it runs itself on a virtual display of its own.
set -euo pipefail

build=$(cd "${1:-build}" && pwd)
runs=${2:-3}
span=${3:-6}
program=$build/stage/tellmar
decks=$build/bench/bench_make_deck
peer=$build/bench/minimal-wx-app
for f in "$program" "$decks" "$peer"; do
  [ -x "$f" ] || { echo "No $f: build the program and the benchmarks first." >&2; exit 1; }
done

if [ -z "${DISPLAY:-}" ]; then
  exec bash "$(dirname "$0")/../tests/support/own-display.sh" dbus-run-session -- "$0" "$build" "$runs" "$span"
fi

here=$(cd "$(dirname "$0")" && pwd)
. "$here/gui_session.sh"

# CPU milliseconds per second over `span` seconds of rest, after three
# seconds for what the click itself set going: the toolkit shows an overlay
# scroll bar under the moved pointer and fades it out about 1.2 s later, some
# 60 frames over a second, in any view that scrolls (the peer's one-line box
# does not). The fade is paid once per move of the mouse, not per idle second.
rest_rate() {
  local c0 c1 t0
  sleep 3
  c0=$(thread_times "$1")
  t0=$(now_ms)
  sleep "$span"
  c1=$(cpu_us_between "$c0" "$(thread_times "$1")")
  python3 -c "print($c1 / ($(now_ms) - $t0))"
}

stop() {
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  pid=
}

# One run of the program: prints "design source unfocused" in ms per second.
program_run() {
  local dir=$work/run config=$work/config out=()
  rm -rf "$dir" "$config"
  make_project "$dir" 51200
  make_user "$config"
  TELLMAR_CONFIG_DIR=$config XDG_DATA_HOME=$work/data XDG_RUNTIME_DIR=$work/runtime NO_AT_BRIDGE=1 \
    "$program" "$dir/Bench.zpj" >"$work/program.log" 2>&1 &
  pid=$!
  window=$(find_window "Bench - Zorvek Tellmar" 120)
  sleep 3
  open_node
  sleep 0.5
  open_page
  sleep 4
  [[ "$(xdotool getwindowname "$window")" =~ page\.wml ]] || fail "the page did not open"
  # The caret into the first card's first paragraph: in the design view on
  # its first line, in the source view on that paragraph's line.
  click_at 700 262
  out+=("$(rest_rate "$pid")")
  click_at 313 589
  out+=("$(rest_rate "$pid")")
  # The Project Explorer's tree below its last row: the focus leaves both views.
  click_at 125 250
  out+=("$(rest_rate "$pid")")
  stop
  echo "${out[*]}"
}

# One run of the peer: prints its ms per second with its caret blinking.
peer_run() {
  "$peer" --text >/dev/null 2>&1 &
  pid=$!
  window=$(find_window "Minimal wxWidgets" 120)
  sleep 1
  click_at 400 300
  rest_rate "$pid"
  stop
}

mkdir -m 700 -p "$work/runtime"
ours=$work/ours peers=$work/peers
: >"$ours"
: >"$peers"
for ((r = 0; r < runs; r++)); do
  program_run >>"$ours"
  peer_run >>"$peers"
done

python3 - "$ours" "$peers" "$here" "$span" <<'PY'
import statistics, sys
sys.path.insert(0, sys.argv[3])
import results
rows = [[float(x) for x in line.split()] for line in open(sys.argv[1]) if line.strip()]
ours = [statistics.median(c) for c in zip(*rows)]
peer = statistics.median(float(line) for line in open(sys.argv[2]) if line.strip())
print("Idle CPU of the real program, 50 KB page, medians of %d runs of %s s (load %s)"
      % (len(rows), sys.argv[4], open("/proc/loadavg").read().split()[0]))
print("%-40s %10s" % ("", "ms CPU/s"))
for what, value in (("caret blinking in the design view", ours[0]), ("caret blinking in the source view", ours[1]),
                    ("focus outside both views", ours[2]), ("minimal wxWidgets, text box blinking", peer)):
    print("%-40s %10.2f" % (what, value))
for view, value in (("design", ours[0]), ("source", ours[1])):
    results.compare("Idle CPU with the caret blinking, %s view, 50 KB page" % view, value, peer, "ms/s")
    results.value("Idle CPU with the caret blinking, %s view (absolute)" % view, value, "ms/s", at_most=1.0)
results.value("Idle CPU with nothing blinking, 50 KB page", ours[2], "ms/s", at_most=0.01)
PY
