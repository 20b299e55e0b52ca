#!/usr/bin/env bash
# The design view: loading a page, whole process beside whole processes, and
# one typed character from the key to the committed page text, at 5 KB, 50 KB
# and 500 KB.
#
# Load: bench_design_process (start-up with the registry and the catalogue,
# then read, decode and parse the page, the design sheet, and the design HTML
# loaded into the editing component) beside xsltproc of the design sheet piped
# into xmllint, which parses its output, on the same page of the all-devices
# node. The runs alternate, several samples each; medians, the peak memory of
# each side and the ratio are printed.
#
# Keystroke: bench_design_view types a character in the design view and runs
# the commit as the idle work does (read back, HTML Tidy, the design importer,
# the page's re-parse and undo step) and the source view's reload; it has no
# peer command.
#
# Goals: load <= 1.3 x the peers; a keystroke on the 500 KB page <= 50 ms.
#
# Notes on the load: our process pays for a larger start than the peers'
# (about a fifth of a 5 KB run is the dynamic linker with our libraries,
# and the registry and the whole catalogue are read: each distinct style
# sheet is parsed and compiled once, each attribute file read once). The
# design HTML is then parsed twice (checked as the transform's result, and
# again by the editing component) where the peers parse it once, which
# weighs more on the larger pages and adds to our peak memory at 500 KB.
# On a busy machine the load ratios move by 0.1 to 0.2 from run to run:
# take the median of several runs before reading them against the goal.
#
#   bench/run_design_view.sh [build folder] [samples]      (default: build, 7)
set -euo pipefail

build=${1:-build}
samples=${2:-7}
here=$(cd "$(dirname "$0")" && pwd)
driver=$build/bench/bench_design_process
keystroke=$build/bench/bench_design_view
decks=$build/bench/bench_pagedoc
stage=$build/stage
for program in "$driver" "$keystroke" "$decks"; do
  [ -x "$program" ] || { echo "No $program: build the benchmarks first." >&2; exit 1; }
done
for tool in xmllint xsltproc python3; do
  command -v $tool >/dev/null || { echo "$tool is not installed." >&2; exit 1; }
done

stage=$(cd "$stage" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$decks" --write-decks="$work"
export XML_CATALOG_FILES=$stage/dtd/catalog.xml
export TELLMAR_INSTALL_DIR=$stage
# The driver registers HTML Tidy into a configuration of its own.
export TELLMAR_CONFIG_DIR=$work/config
mkdir -p "$TELLMAR_CONFIG_DIR"

echo "Loading a page into the design view: whole processes, median of $samples alternated runs"
printf '%-8s %12s %10s %12s %10s %8s\n' page "program ms" "MiB" "peers ms" "MiB" ratio
python3 "$here/compare.py" --label 5k --label 50k --label 500k --samples "$samples" \
  --json "$work/load.json" \
  --ours "'$driver' load '$work/page-{}.wml'" \
  --peer "xsltproc --nonet '$stage/Transformers/design-publisher.xsl' '$work/page-{}.wml' | xmllint --nonet --noout -"

"$keystroke" --benchmark_out="$work/keystroke.json" --benchmark_out_format=json \
  --benchmark_min_time=0.5 >/dev/null 2>&1

python3 - "$work/load.json" "$work/keystroke.json" <<'PY'
import json, sys
rows = [json.loads(line) for line in open(sys.argv[1])]
keys = {b["name"].split("/")[1]: b["real_time"] for b in json.load(open(sys.argv[2]))["benchmarks"]
        if b["name"].startswith("BM_DesignViewKeystroke/")}
names = {"5120": "5k", "51200": "50k", "512000": "500k"}
print("\nOne typed character, key to committed text and source view (ms):")
previous = None
for arg in ("5120", "51200", "512000"):
    if arg not in keys:
        continue
    growth = "" if previous is None else "   growth %5.1f" % (keys[arg] / previous)
    print("  %-5s %10.2f%s" % (names[arg], keys[arg], growth))
    previous = keys[arg]
worst = max(r["ratio"] for r in rows)
print("\nGoal: load <= 1.3 x peers at every size: %s (worst %.2f)" % ("met" if worst <= 1.3 else "NOT met", worst))
if "512000" in keys:
    ms = keys["512000"]
    print("Goal: keystroke on 500 KB <= 50 ms: %s (%.2f ms)" % ("met" if ms <= 50 else "NOT met", ms))
PY
echo "Ratios are program / peers: below 1 the program is faster."
