# Sourced by the benchmarks that drive the real program through the X server
# (run_gui_typing.sh, run_idle.sh): a scratch folder ($work), removed at the
# end with the program ($pid) if it still runs; a window manager on the
# display, as on a desktop (window_manager.sh), stopped at the end; the
# process's CPU time; a project of one generated deck (needs $decks, the
# bench_make_deck program); a user who keeps the source row shown; opening
# that page from the Project Explorer of the main window ($window).

for tool in xdotool python3; do
  command -v $tool >/dev/null || { echo "$tool is not installed (tools/setup.sh)." >&2; exit 1; }
done

work=$(mktemp -d)
pid=
cleanup() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then kill "$pid" 2>/dev/null || true; fi
  stop_window_manager
  rm -rf "$work"
}
trap cleanup EXIT
. "$(dirname "${BASH_SOURCE[0]}")/window_manager.sh"
start_window_manager "$work"
ticks=$(getconf CLK_TCK)

fail() {
  echo "$(basename "$0"): $*" >&2
  [ -s "$work/program.log" ] && tail -5 "$work/program.log" >&2
  exit 1
}

# CPU time of the process in whole milliseconds (user + system). Nothing
# heavy may run beside the program while it is measured: on a busy machine a
# Python start beside it makes the idle program's own CPU time several times
# larger, so the measuring below is bash and awk alone.
cpu_ms() {
  [ -r "/proc/$1/stat" ] || fail "the program ended"
  awk -v t="$ticks" '{ printf "%d\n", ($14 + $15) * 1000 / t }' "/proc/$1/stat"
}
# The scheduler's count of each live thread's CPU time, in nanoseconds, as
# "thread nanoseconds" lines. The clock ticks above come 10 ms apart: over
# ten seconds of rest they tell 1 ms a second from 2, no finer. (grep, not
# awk, reads the files: it goes on past a thread that ends meanwhile.)
thread_times() {
  [ -r "/proc/$1/stat" ] || fail "the program ended"
  grep -H . /proc/"$1"/task/*/schedstat 2>/dev/null | awk -F'[/: ]' '{ print $5, $7 }' || true
}
# Microseconds of CPU between two thread_times readings: what each thread
# alive at the second used since the first (all of it, for a thread started
# in between). A thread that ended in between leaves out only its own time
# since the first reading, never what it used before.
cpu_us_between() {
  awk 'NR == FNR { was[$1] = $2; next } { s += $2 - ($1 in was ? was[$1] : 0) } END { printf "%d\n", s / 1000 }' \
    <(printf '%s\n' "$1") <(printf '%s\n' "$2")
}
now_ms() { date +%s%3N; }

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

# Waits up to `limit` seconds for a shown window titled `name` and prints its
# id; fails otherwise. xdotool's search dies of an X error when a window it
# looks at goes while it looks (under a window manager GTK maps a window to
# learn the frame's size and drops it), and is then asked again.
find_window() {
  local name=$1 limit=$2 start id rest
  start=$(now_ms)
  while :; do
    rest=$((limit - ($(now_ms) - start) / 1000))
    ((rest > 0)) || fail "no window \"$name\" came up within $limit s"
    id=$(timeout "$rest" xdotool search --sync --onlyvisible --name "$name" 2>/dev/null | head -1) || true
    [ -z "$id" ] || break
  done
  echo "$id"
}

# Clicks at X,Y of the main window, wherever the window manager placed and
# framed it (the window is laid out alike in every run, 1024x720).
click_at() { xdotool mousemove --window "$window" "$1" "$2" click 1; }
# The Project Explorer's tree: the device node opened, then its page.
open_node() { click_at 36 169; }
open_page() { xdotool mousemove --window "$window" 125 192 click --repeat 2 --delay 80 1; }
