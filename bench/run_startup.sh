#!/usr/bin/env bash
# Times the program's start-up to its main window on the screen with the
# sample project open, beside a minimal wxWidgets program that only shows a
# window: whole processes, started alternately, each timed from its start to
# the map of its window by startup-timer. Prints the medians and their ratio.
#
#   bench/run_startup.sh [build folder] [runs]      (default: build, 15)
#
# Without a display it runs itself under xvfb-run.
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
  exec xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$0" "$build" "$runs"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A user of its own: configuration, runtime and data folders.
export TELLMAR_CONFIG_DIR=$work/config XDG_DATA_HOME=$work/data XDG_RUNTIME_DIR=$work/runtime NO_AT_BRIDGE=1
mkdir -m 700 "$XDG_RUNTIME_DIR"
# A user who has seen the splash page, which a first start shows and waits on.
mkdir -p "$TELLMAR_CONFIG_DIR"
cat >"$TELLMAR_CONFIG_DIR/HKEY_CURRENT_USER.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<hive><key name="Software"><key name="Zorvek"><key name="Tellmar"><key name="News"><value name="ShowNews" type="REG_DWORD">0</value></key></key></key></key></hive>
XML

# The first start registers the servers and writes the profile: not timed.
"$timer" "Sample - Zorvek Tellmar" "$program" "$sample" >/dev/null
"$timer" "Minimal wxWidgets" "$peer" >/dev/null

ours=() peers=()
for ((i = 0; i < runs; i++)); do
  ours+=("$("$timer" "Sample - Zorvek Tellmar" "$program" "$sample")")
  peers+=("$("$timer" "Minimal wxWidgets" "$peer")")
done

python3 - "${ours[*]}" "${peers[*]}" <<'PY'
import statistics, sys
ours = [float(x) for x in sys.argv[1].split()]
peers = [float(x) for x in sys.argv[2].split()]
o, p = statistics.median(ours), statistics.median(peers)
print("%-34s %12s" % ("start-up to the shown main window", "median (ms)"))
print("%-34s %12.1f" % ("program with the sample project", o))
print("%-34s %12.1f" % ("minimal wxWidgets program", p))
print("ratio (program / minimal)          %12.2f" % (o / p))
PY
