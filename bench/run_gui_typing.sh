#!/usr/bin/env bash
# Typing in the real program: what a key costs the program a user runs.
#
# Starts the program under a virtual display on a copy of a project whose one
# page is a realistic deck of 5 KB, 50 KB or 500 KB (bench_make_deck), with
# the source row and both simulators shown, opens the page from the Project
# Explorer with the mouse and checks that it opened (the main window's title
# names it). Then, in the design view and then in the source view, it clicks
# into the first card's first paragraph, types words and blanks through the
# X server (XTest, by xdotool), first as a person types, 250 ms between keys,
# then in a burst, 12 ms apart, and saves with Ctrl+S. The saved file must
# hold every key typed, at one place, and stay valid: a run where a key went
# astray, or the page never opened, fails rather than reports.
#
# At 250 ms between keys every key pays a commit and a refresh of the
# previews (the idle deadline is 100 ms); in a burst one commit serves many
# keys. For each it prints the program's CPU time per key (user and system
# time from /proc/PID/stat, from the first key until the program has settled
# after the last, less what the idle program uses over that time), the idle
# CPU per second with the caret at rest in that view, and the peak memory of
# the process (VmHWM) with the page in both views and both simulators.
# Medians over the runs; each run is a process of its own, the sizes taking
# turns.
#
# Each run also times the open itself: from the double-click on the page to
# the program settled with the page in both views and both simulators, the
# program's CPU time (from /proc) and the wall time to the end of its last
# busy half-second; beside it, once the program is idle, the peers on the
# same page: xsltproc of the design sheet piped into xmllint, CPU (their
# rusage) and wall time.
#
# Goals: CPU per key at a person's pace <= 15 ms on the 500 KB page and
# <= 5 ms on the 5 KB page, in each view; peak memory with the 500 KB page
# <= 250 MB; the open <= 1.5 x the peers at 500 KB.
#
#   bench/run_gui_typing.sh [build folder] [runs] [paced keys] [burst keys]
#                                              (default: build, 3, 80, 120)
#
# The program runs under a window manager (openbox, started on the display
# unless one manages it already), as on any desktop: on a bare X server GTK
# asks the root window for a window manager again at every key, work that
# no desktop asks of it. The clicks go to places in the main window itself,
# wherever the window manager placed and framed it.
#
# Needs xdotool, xmllint, openbox, xprop and Xvfb (tools/setup.sh installs
# them). Without a display it runs itself on a virtual display of its own.
set -euo pipefail
shopt -s inherit_errexit

build=$(cd "${1:-build}" && pwd)
runs=${2:-3}
paced=${3:-80}
burst=${4:-120}
program=$build/stage/tellmar
decks=$build/bench/bench_make_deck
catalog=$build/stage/dtd/catalog.xml
for f in "$program" "$decks" "$catalog"; do
  [ -e "$f" ] || { echo "No $f: build the program and the benchmarks first." >&2; exit 1; }
done
for tool in xmllint; do
  command -v $tool >/dev/null || { echo "$tool is not installed (tools/setup.sh)." >&2; exit 1; }
done

if [ -z "${DISPLAY:-}" ]; then
  exec bash "$(dirname "$0")/../tests/support/own-display.sh" dbus-run-session -- "$0" "$build" "$runs" "$paced" "$burst"
fi

here=$(cd "$(dirname "$0")" && pwd)
. "$here/gui_session.sh"

# The process's CPU time per second while nothing happens (from the
# scheduler's count, as clock ticks are too coarse for it),
# and the most it used in any one half-second of it, in clock ticks as
# `settle` reads them: twenty half-seconds. Prints "rate peak".
idle_profile() {
  local u0 c0 t0 c last peak=0
  u0=$(thread_times "$1")
  c0=$(cpu_ms "$1")
  t0=$(now_ms)
  last=$c0
  for _ in $(seq 20); do
    sleep 0.5
    c=$(cpu_ms "$1")
    ((c - last <= peak)) || peak=$((c - last))
    last=$c
  done
  awk -v used="$(cpu_us_between "$u0" "$(thread_times "$1")")" -v span=$(($(now_ms) - t0)) -v peak=$peak \
    'BEGIN { printf "%.2f %d\n", used / span, peak }'
}
# Waits until the process uses, in each of two half-seconds in a row, no more
# CPU than it did in its busiest idle half-second (`peak` ms) plus one clock
# tick, at most `limit` ms; prints the moment the busy stretch ended. An idle
# program's timers come in bursts: judged against its average it never looks
# settled; and work it left for later (a refresh after a deadline) may follow
# one quiet half-second.
settle() {
  local pid=$1 peak=${2:-0} limit=${3:-120000} start window cpu t last quiet=0
  start=$(now_ms)
  t=$start
  while :; do
    window=$(cpu_ms "$pid")
    sleep 0.5
    cpu=$(cpu_ms "$pid")
    last=$(now_ms)
    if ((cpu - window <= peak + 10)); then
      quiet=$((quiet + 1))
      ((quiet < 2)) || break
      continue
    fi
    quiet=0
    t=$last
    if ((last - start >= limit)); then
      echo "run_gui_typing: the program did not settle within $((limit / 1000)) s" >&2
      break
    fi
  done
  echo "$t"
}
# The main window's title, which names the page and marks it modified with " *".
main_title() { xdotool getwindowname "$window"; }
# Waits up to `limit` seconds until the main window's title matches the
# regular expression; fails otherwise.
wait_title() {
  local pattern=$1 limit=$2 what=$3 start
  start=$(now_ms)
  until [[ "$(main_title)" =~ $pattern ]]; do
    (($(now_ms) - start < limit * 1000)) || fail "$what (the title reads \"$(main_title)\")"
    sleep 0.2
  done
}



# `count` characters of words and blanks, as a person types, starting at word `first`.
words_text() {
  local count=$1 first=$2 text="" words=(deck card menu news text item next back home list) i
  for ((i = first; ${#text} < count; i++)); do text+="${words[$((i % 10))]} "; done
  printf '%s' "${text:0:count}"
}

# Types `text` into the focused view, `delay` ms between keys, and prints the
# CPU per key the program spent on it, from the first key until it settled
# after the last: less its idle use over that time, and whole.
type_and_measure() {
  local text=$1 delay=$2 rate=$3 peak=$4 c0 c1 t0 t1
  c0=$(cpu_ms "$pid")
  t0=$(now_ms)
  # `xdotool type --delay D` presses a key every D/2 ms (it sleeps D/4 after
  # each press and each release): twice the gap puts the keys `delay` apart.
  xdotool type --delay $((delay * 2)) -- "$text"
  t1=$(settle "$pid" "$peak")
  c1=$(cpu_ms "$pid")
  awk -v used=$((c1 - c0)) -v span=$((t1 - t0)) -v rate="$rate" -v keys=${#text} \
    'BEGIN { net = used - rate * span / 1000; printf "%.2f %.2f\n", (net > 0 ? net : 0) / keys, used / keys }'
}

# Saves with Ctrl+S and checks the file: `before` with `typed` put in at one
# place (blanks and no-break spaces counted alike), still valid.
save_and_check() {
  local before=$1 typed=$2 view=$3 page=$4
  xdotool key ctrl+s
  wait_title '^[^*]*$' 60 "the $view view's typing was not saved"
  XML_CATALOG_FILES=$catalog xmllint --noout --valid --nonet "$page" 2>"$work/xmllint.log" ||
    fail "the page is not valid after typing in the $view view: $(head -3 "$work/xmllint.log")"
  python3 - "$before" "$page" "$typed" "$view" <<'PY' || exit 1
import re, sys
def norm(text):
    text = text.replace("&nbsp;", " ").replace("&#160;", " ").replace("\u00a0", " ")
    return re.sub(r"\s+", " ", text)
before = norm(open(sys.argv[1], encoding="utf-8").read())
after = norm(open(sys.argv[2], encoding="utf-8").read())
def landed(typed):
    at = after.find(typed)
    return at >= 0 and norm(after[:at] + after[at + len(typed):]) == before
# A blank typed last may go where blanks collapse.
typed = norm(sys.argv[3])
if not landed(typed) and not landed(typed.rstrip()):
    start = next((i for i, (a, b) in enumerate(zip(before, after)) if a != b), min(len(before), len(after)))
    sys.exit("run_gui_typing: the keys typed in the %s view did not all land in the saved page; it reads %r"
             % (sys.argv[4], after[max(start - 40, 0):start + len(typed) + 40]))
PY
}

# The peers on `page`, with the program idle: prints their CPU and wall ms.
peer_open() {
  local TIMEFORMAT='%3U %3S %3R' times
  times=$({ time XML_CATALOG_FILES=$catalog xsltproc --nonet "$build/stage/Transformers/design-publisher.xsl" "$1" 2>/dev/null |
    XML_CATALOG_FILES=$catalog xmllint --nonet --noout - 2>/dev/null; } 2>&1)
  awk '{ printf "%d %d\n", ($1 + $2) * 1000, $3 * 1000 }' <<<"$times"
}

# One run: prints, for the design and then the source view, "idle paced
# paced_whole burst", then the peak memory, then "cpu wall" of the open and
# of the peers.
one_run() {
  local bytes=$1 dir=$work/run config=$work/config page rate peak out=() view text1 text2 typed=0 c0 t0 opened
  rm -rf "$dir" "$config"
  make_project "$dir" "$bytes"
  make_user "$config"
  page="$dir/Generic WAP/page.wml"
  [ "$(stat -c %s "$page")" -ge "$bytes" ] || fail "the deck is smaller than $bytes bytes"
  TELLMAR_CONFIG_DIR=$config XDG_DATA_HOME=$work/data XDG_RUNTIME_DIR=$work/runtime NO_AT_BRIDGE=1 \
    "$program" "$dir/Bench.zpj" >"$work/program.log" 2>&1 &
  pid=$!
  window=$(find_window "Bench - Zorvek Tellmar" 120)
  settle "$pid" 20 30000 >/dev/null
  open_node
  settle "$pid" 20 30000 >/dev/null
  c0=$(cpu_ms "$pid")
  t0=$(now_ms)
  open_page
  wait_title 'page\.wml' 120 "the page did not open"
  opened=$(settle "$pid" 20 120000)
  # The CPU up to the settled program (its last second idle), the wall time
  # to the end of its last busy half-second.
  opened="$(($(cpu_ms "$pid") - c0)) $((opened - t0)) $(peer_open "$page")"
  for view in design source; do
    # A click puts the caret into the first card's first paragraph: in the
    # design view anywhere on its first line; in the source view on that
    # paragraph's line (the decks begin with the same head and template).
    if [ "$view" = design ]; then click_at 560 262; else click_at 313 608; fi
    clicked=$(now_ms)
    settle "$pid" 20 >/dev/null
    # The idle rate is what the typing is measured less, so it is taken as
    # the typing leaves the program: with the caret shown and still. Each key
    # shows the caret for the desktop's on-phase (800 ms), longer than the
    # 250 ms to the next: it never blinks meanwhile. The caret stops blinking
    # 10 s after the click (the desktop's timeout); by then the overlay scroll
    # bar the pointer's move showed has faded out too (the keys move no pointer).
    rest=$((clicked + 11000 - $(now_ms)))
    ((rest <= 0)) || sleep "$(awk -v ms=$rest 'BEGIN { printf "%.3f", ms / 1000 }')"
    read -r rate peak < <(idle_profile "$pid")
    [ -n "$peak" ] || fail "the program ended"
    cp "$page" "$work/before.wml"
    text1=$(words_text "$paced" "$typed")
    text2=$(words_text "$burst" $((typed + 100)))
    out+=("$rate")
    out+=("$(type_and_measure "$text1" 250 "$rate" "$peak")")
    out+=("$(type_and_measure "$text2" 12 "$rate" "$peak" | cut -d' ' -f1)")
    save_and_check "$work/before.wml" "$text1$text2" "$view" "$page"
    typed=$((typed + 7))
  done
  out+=("$(awk '/VmHWM/ { print $2 / 1024 }' "/proc/$pid/status")")
  out+=("$opened")
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  pid=
  echo "${out[*]}"
}

mkdir -m 700 -p "$work/runtime"
results=$work/results
: >"$results"
for ((r = 0; r < runs; r++)); do
  for size in ${TYPING_SIZES:-5120 51200 512000}; do
    # In this shell, not a subshell: a run that fails ends the program it started.
    printf '%s ' "$size" >>"$results"
    one_run "$size" >>"$results"
  done
done

python3 - "$results" "$paced" "$burst" "$here" "$(cut -d' ' -f1-3 /proc/loadavg)" <<'PY'
import statistics, sys
sys.path.insert(0, sys.argv[4])
import results
rows = {}
for line in open(sys.argv[1]):
    f = line.split()
    rows.setdefault(int(f[0]), []).append([float(x) for x in f[1:]])
names = {5120: "5 KB", 51200: "50 KB", 512000: "500 KB"}
print("Typing in the real program, %s keys 250 ms apart, then %s in a burst (12 ms apart), per view;"
      " CPU ms per key (less the idle use; whole in brackets); medians of %d runs"
      % (sys.argv[2], sys.argv[3], len(next(iter(rows.values())))))
print("load average at the end: %s" % sys.argv[5])
print("%-7s | %-32s | %-32s | %8s" % ("", "design view", "source view", ""))
print("%-7s | %6s %16s %8s | %6s %16s %8s | %8s" % ("page", "idle/s", "250 ms apart", "burst",
                                                  "idle/s", "250 ms apart", "burst", "peak MiB"))
med = {}
for size in sorted(rows):
    m = [statistics.median(c) for c in zip(*rows[size])]
    med[size] = m
    print("%-7s | %6.1f %7.1f (%6.1f) %8.1f | %6.1f %7.1f (%6.1f) %8.1f | %8.0f"
          % ((names.get(size, size),) + tuple(m[:9])))
goals = {5120: 5, 512000: 15}
for size in sorted(med):
    m = med[size]
    page = names.get(size, size)
    for view, (idle, pacedKey, whole, burstKey) in (("design", m[0:4]), ("source", m[4:8])):
        results.value("CPU per key typed 250 ms apart, %s page, %s view (real program)" % (page, view), pacedKey,
                      "ms", at_most=goals.get(size))
        results.value("CPU per key typed in a burst, %s page, %s view (real program)" % (page, view), burstKey, "ms")
        results.value("Idle CPU with the caret at rest, %s page, %s view (real program)" % (page, view), idle,
                      "ms/s")
if 512000 in med:
    results.value("Peak memory, 500 KB page in both views, both simulators", med[512000][8], "MiB", at_most=250)
print("\nOpening the page (double-click to both views settled) beside xsltproc | xmllint; medians, ms")
print("%-7s %10s %10s %10s %10s %8s" % ("page", "CPU", "wall", "peers CPU", "wall", "ratio"))
for size in sorted(med):
    cpu, wall, peerCpu, peerWall = med[size][9:13]
    page = names.get(size, size)
    print("%-7s %10.0f %10.0f %10.0f %10.0f %8.2f" % (page, cpu, wall, peerCpu, peerWall, cpu / max(peerCpu, 1)))
    results.compare("Opening a page, CPU, %s page (real program)" % page, cpu, max(peerCpu, 1), "ms",
                    1.5 if size == 512000 else None)
    results.compare("Opening a page, wall, %s page (real program)" % page, wall, max(peerWall, 1), "ms")
PY
