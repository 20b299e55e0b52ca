#!/usr/bin/env bash
# Typing in the real program: what a key costs the program a user runs.
#
# Starts the program under a virtual display on a copy of a project whose one
# page is a realistic deck of 5 KB, 50 KB or 500 KB (bench_make_deck), with
# the source row and both simulators shown, opens the page from the Project
# Explorer with the mouse, and types keys through the X server (XTest, by
# xdotool) into the design view and then into the source view. For each view
# it prints the program's CPU time per typed key (user and system time from
# /proc/PID/stat, from the first key until the program has settled after the
# last one, commits and refreshes included, less what the idle program uses
# over that time: the caret's blinking, the simulators), the keys per second the window
# kept up with (keys over the time from the first key until it settled), and
# the peak memory of the process (VmHWM) with the page in both views and both
# simulators. Medians over the runs; each size runs in a process of its own.
#
# Goals: CPU per key on the 500 KB page <= 30 ms in each view; peak memory
# with the 500 KB page <= 250 MB.
#
#   bench/run_gui_typing.sh [build folder] [runs] [keys]   (default: build, 3, 200)
#
# Needs xdotool and Xvfb (tools/setup.sh installs them). Without a display
# it runs itself on a virtual display of its own.
set -euo pipefail

build=$(cd "${1:-build}" && pwd)
runs=${2:-3}
keys=${3:-200}
program=$build/stage/tellmar
decks=$build/bench/bench_make_deck
for f in "$program" "$decks"; do
  [ -x "$f" ] || { echo "No $f: build the program and the benchmarks first." >&2; exit 1; }
done
for tool in xdotool python3; do
  command -v $tool >/dev/null || { echo "$tool is not installed (tools/setup.sh)." >&2; exit 1; }
done

if [ -z "${DISPLAY:-}" ]; then
  exec bash "$(dirname "$0")/../tests/support/own-display.sh" dbus-run-session -- "$0" "$build" "$runs" "$keys"
fi

here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
pid=
cleanup() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then kill "$pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
ticks=$(getconf CLK_TCK)

# CPU time of the process in milliseconds (user + system).
cpu_ms() { awk -v t="$ticks" '{ print ($14 + $15) * 1000 / t }' "/proc/$1/stat"; }
now_ms() { date +%s%3N; }
# The process's CPU time per second while nothing happens (the caret's
# blinking, the simulators' timers), and the most it used in any one
# half-second of it: six half-seconds. Prints "rate peak".
idle_profile() {
  local c0 c last peak=0 used
  c0=$(cpu_ms "$1")
  last=$c0
  for _ in 1 2 3 4 5 6; do
    sleep 0.5
    c=$(cpu_ms "$1")
    used=$(python3 -c "print($c - $last)")
    peak=$(python3 -c "print(max($peak, $used))")
    last=$c
  done
  python3 -c "print(($last - $c0) / 3.0, $peak)"
}
# Waits until the process uses no more CPU in a half-second than it did in
# its busiest idle half-second (`peak` ms) plus one clock tick, at most
# `limit` ms; prints the moment the busy stretch ended. An idle program's
# timers come in bursts: judged against its average it never looks settled.
settle() {
  local pid=$1 peak=${2:-0} limit=${3:-120000} start window cpu t last
  start=$(now_ms)
  t=$start
  while :; do
    window=$(cpu_ms "$pid")
    sleep 0.5
    cpu=$(cpu_ms "$pid")
    last=$(now_ms)
    if python3 -c "import sys; sys.exit(0 if $cpu - $window <= $peak + 10 else 1)"; then break; fi
    t=$last
    if ((last - start >= limit)); then
      echo "run_gui_typing: the program did not settle within $((limit / 1000)) s" >&2
      break
    fi
  done
  echo "$t"
}

# A project of one device node holding the page, both simulators docked.
make_project() {
  local dir=$1 bytes=$2
  mkdir -p "$dir/Generic WAP"
  "$decks" "$bytes" 53 >"$dir/Generic WAP/page.wml"
  cat >"$dir/Bench.zpj" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<Project AppVersion="1.0.0.1">
  <ProjectSettings>
    <ProjectName>Bench</ProjectName>
    <NextEntryID>3</NextEntryID>
    <SimulatorInfo>
      <Simulator1><DisplayName>Openwave Simulator</DisplayName><MaxMode>false</MaxMode></Simulator1>
      <Simulator2><DisplayName>Nokia Simulator</DisplayName><MaxMode>false</MaxMode></Simulator2>
    </SimulatorInfo>
  </ProjectSettings>
  <Folder id="0">
    <Entry id="1">
      <Type>274</Type>
      <Name>Generic WAP</Name>
      <DeviceInfo><PlatformID>wap:1.1|generic:1.0</PlatformID></DeviceInfo>
    </Entry>
  </Folder>
  <Folder id="1">
    <Entry id="2">
      <Type>33</Type>
      <Name>page.wml</Name>
    </Entry>
  </Folder>
</Project>
XML
}

# A user who has seen the splash page and keeps the source row shown.
make_user() {
  local config=$1
  mkdir -p "$config"
  cat >"$config/HKEY_CURRENT_USER.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<hive><key name="Software"><key name="Zorvek"><key name="Tellmar"><key name="News"><value name="ShowNews" type="REG_DWORD">0</value></key><key name="Settings"><value name="ViewSource" type="REG_SZ">on</value><value name="ShowGettingStarted" type="REG_SZ">false</value></key></key></key></key></hive>
XML
}

# Types `keys` keys into the focused view: words and blanks, as a person types.
type_keys() {
  local text="" words=(deck card menu news text item next back home list)
  while ((${#text} < keys)); do text+="${words[$((${#text} % 10))]} "; done
  xdotool type --delay 12 -- "${text:0:keys}"
}

# One run: prints "design_cpu_per_key design_keys_per_s source_cpu_per_key source_keys_per_s hwm_mib".
one_run() {
  local bytes=$1 dir=$work/run config=$work/config rate peak t0 t1 c0 c1 out=()
  rm -rf "$dir" "$config"
  make_project "$dir" "$bytes"
  make_user "$config"
  TELLMAR_CONFIG_DIR=$config XDG_DATA_HOME=$work/data XDG_RUNTIME_DIR=$work/runtime NO_AT_BRIDGE=1 \
    "$program" "$dir/Bench.zpj" >"$work/program.log" 2>&1 &
  pid=$!
  xdotool search --sync --onlyvisible --name "Bench - Zorvek Tellmar" >/dev/null
  settle "$pid" 20 30000 >/dev/null
  open_page
  settle "$pid" 20 30000 >/dev/null
  read -r rate peak < <(idle_profile "$pid")
  for view in design source; do
    # A click puts the caret into the first card's first paragraph: in the
    # design view anywhere on its first line; in the source view on that
    # paragraph's line (the decks begin with the same head and template).
    if [ "$view" = design ]; then xdotool mousemove 560 250 click 1; else xdotool mousemove 313 589 click 1; fi
    settle "$pid" "$peak" >/dev/null
    c0=$(cpu_ms "$pid")
    t0=$(now_ms)
    type_keys
    t1=$(settle "$pid" "$peak")
    c1=$(cpu_ms "$pid")
    # The idle rate over the same time is not the keys' cost.
    out+=("$(python3 -c "print(max($c1 - $c0 - $rate * ($t1 - $t0) / 1000, 0) / $keys, $keys * 1000 / max($t1 - $t0, 1))")")
  done
  out+=("$(awk '/VmHWM/ { print $2 / 1024 }' "/proc/$pid/status")")
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  pid=
  echo "${out[*]}"
}

# The Project Explorer's tree (the window is laid out alike in every run on
# a screen of 1280x1024): the device node opened, then its page.
open_page() {
  xdotool mousemove 36 169 click 1
  sleep 0.5
  xdotool mousemove 125 192 click --repeat 2 --delay 80 1
}

mkdir -m 700 -p "$work/runtime"
results=$work/results
: >"$results"
for size in 5120 51200 512000; do
  for ((r = 0; r < runs; r++)); do
    echo "$size $(one_run "$size")" >>"$results"
  done
done

python3 - "$results" "$keys" "$here" <<'PY'
import statistics, sys
sys.path.insert(0, sys.argv[3])
import results
rows = {}
for line in open(sys.argv[1]):
    f = line.split()
    rows.setdefault(int(f[0]), []).append([float(x) for x in f[1:]])
names = {5120: "5 KB", 51200: "50 KB", 512000: "500 KB"}
print("Typing %s keys in the real program: medians of %d runs" % (sys.argv[2], len(next(iter(rows.values())))))
print("%-7s %14s %10s %14s %10s %10s" % ("page", "design ms/key", "keys/s", "source ms/key", "keys/s", "peak MiB"))
med = {}
for size in sorted(rows):
    cols = list(zip(*rows[size]))
    m = [statistics.median(c) for c in cols]
    med[size] = m
    print("%-7s %14.1f %10.1f %14.1f %10.1f %10.0f" % (names.get(size, size), m[0], m[1], m[2], m[3], m[4]))
if 512000 in med:
    m = med[512000]
    def line(what, value, goal, unit):
        print("%-52s %8.1f %s (goal <= %g): %s" % (what, value, unit, goal, "met" if value <= goal else "NOT met"))
    print()
    line("CPU per key, 500 KB page, design view", m[0], 30, "ms")
    line("CPU per key, 500 KB page, source view", m[2], 30, "ms")
    line("peak memory, 500 KB page, both views and simulators", m[4], 250, "MiB")
for size in sorted(med):
    m, goal = med[size], 30 if size == 512000 else None
    for view, value in (("design", m[0]), ("source", m[2])):
        results.value("CPU per typed key, %s page, %s view (real program)" % (names.get(size, size), view), value,
                      "ms", at_most=goal)
if 512000 in med:
    results.value("Peak memory, 500 KB page in both views, both simulators", med[512000][4], "MiB", at_most=250)
PY
