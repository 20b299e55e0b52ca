#!/usr/bin/env bash
# The design view: loading a page, whole process beside whole processes, and
# one typed character from the key to the committed page text, at 5 KB, 50 KB
# and 500 KB.
#
# Load: bench_design_process (start-up with the registry and the catalogue,
# then read, decode and parse the page, the design sheet, the design HTML
# loaded into the editing component, laid out with Pango and painted by the
# window's paint code into an offscreen surface) beside xsltproc of the design
# sheet piped into xmllint, which parses its output, on the same page of the
# all-devices node. The runs alternate, several samples each; medians, the
# peak memory of each side and the ratio are printed.
#
# Window: bench_design_view opens the page in the program's own windows (the
# design view over the source view, under a virtual display) and types a
# character into the design view as the toolkit delivers it, then runs the
# idle work: the commit (read back, HTML Tidy, the design importer, the
# page's re-parse and undo step), the source view taking the text, and both
# windows painted again; it has no peer command.
#
# Cards: bench_design_cards removes, copies (adds) and moves a card in the
# design view, and commits a typed character from the source view, on
# realistic decks (bench/RealisticDeck.h) laid out with Pango; each from the
# user's action through the commit, the undo step, the source view's reload
# and the refresh that tells the simulators. The Card tool is timed too: its
# own script asks for the whole page's mark-up.
#
# Goals: load <= 1.3 x the peers; a keystroke on the 500 KB page <= 50 ms;
# removing, adding and moving a card and a source-view commit <= 50 ms each
# on the 500 KB page; a card added with the Card tool <= 100 ms there.
#
# Notes on the load: our process pays for a larger start than the peers'
# (about a fifth of a 5 KB run is the dynamic linker with our libraries,
# and the registry and the whole catalogue are read, each attribute file
# once; of the style sheets only the design sheet is compiled, the others
# when first needed). On a virtual machine each first touch of a small page
# of memory costs tens of microseconds, and our process touches about twice
# the peers' pages (its libraries, its heap, the painted surface). The
# design HTML is parsed once, by the editing component, as the peers parse
# it once; our load also lays the whole page out with Pango and paints the
# first screen, which the peers do not do, and on the larger pages that
# first layout is the largest part after the transform; it measures each
# word of the page once with Pango (a deck repeats its words). Before it,
# fontconfig reads its configuration and Pango loads the fonts of the first
# screen (five of them, each sorted, opened and measured): about 35 ms and
# 25 ms of CPU on the machine measured. As in the program, that runs on
# threads beside the rest: the font map is made first thing (Pango reads the
# configuration on a thread of its own), the design view's first fonts load
# on a thread while the page is read, parsed and transformed, and the design
# sheet compiles on a thread beside the page's read and parse; on one core
# they would add up again.
# On a busy machine the load ratios move by 0.1 to 0.2 from run to run:
# take the median of several runs before reading them against the goal.
#
#   bench/run_design_view.sh [build folder] [samples]      (default: build, 7)
#
# Without a display it runs itself on a virtual display of its own.
set -euo pipefail

build=${1:-build}
samples=${2:-7}
here=$(cd "$(dirname "$0")" && pwd)
driver=$build/bench/bench_design_process
keystroke=$build/bench/bench_design_view
cards=$build/bench/bench_design_cards
decks=$build/bench/bench_pagedoc
stage=$build/stage
for program in "$driver" "$keystroke" "$decks"; do
  [ -x "$program" ] || { echo "No $program: build the benchmarks first." >&2; exit 1; }
done
for tool in xmllint xsltproc python3; do
  command -v $tool >/dev/null || { echo "$tool is not installed." >&2; exit 1; }
done

if [ -z "${DISPLAY:-}" ]; then
  exec bash "$(dirname "$0")/../tests/support/own-display.sh" "$0" "$build" "$samples"
fi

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
  --json "$work/load.json" --work "Design-view load, {} page" --max-ratio 1.3 \
  --ours "'$driver' load '$work/page-{}.wml'" \
  --peer "xsltproc --nonet '$stage/Transformers/design-publisher.xsl' '$work/page-{}.wml' | xmllint --nonet --noout -"

"$keystroke" --benchmark_out="$work/keystroke.json" --benchmark_out_format=json \
  --benchmark_min_time=0.5 >/dev/null 2>"$work/keystroke.err" || { cat "$work/keystroke.err" >&2; exit 1; }

python3 - "$work/load.json" "$work/keystroke.json" "$here" <<'PY'
import json, sys
sys.path.insert(0, sys.argv[3])
import results
rows = [json.loads(line) for line in open(sys.argv[1])]
benchmarks = [b for b in json.load(open(sys.argv[2]))["benchmarks"] if "error_occurred" not in b]
def times(name):
    return {b["name"].split("/")[1]: b["real_time"] for b in benchmarks if b["name"].startswith(name + "/")}
keys, opens = times("BM_DesignViewKeystroke"), times("BM_DesignViewOpen")
names = {"5120": "5k", "51200": "50k", "512000": "500k"}
print("\nIn the program's windows (ms):     open      key   growth of a key")
previous = None
for arg in ("5120", "51200", "512000"):
    if arg not in keys:
        continue
    growth = "" if previous is None else "%8.1f" % (keys[arg] / previous)
    print("  %-5s %26.2f %8.2f %s" % (names[arg], opens.get(arg, float("nan")), keys[arg], growth))
    previous = keys[arg]
for arg in ("5120", "51200", "512000"):
    if arg in opens:
        results.value("Design view: page opened in both windows, %s page" % names[arg], opens[arg], "ms")
    if arg in keys:
        results.value("Design view: typed key to both windows painted, %s page" % names[arg], keys[arg], "ms",
                      at_most=50 if arg == "512000" else None)
if not keys:
    print("(no key measured: bench_design_view failed)")
worst = max(r["ratio"] for r in rows)
print("\nGoal: load <= 1.3 x peers at every size: %s (worst %.2f)" % ("met" if worst <= 1.3 else "NOT met", worst))
if "512000" in keys:
    ms = keys["512000"]
    print("Goal: keystroke on 500 KB <= 50 ms: %s (%.2f ms)" % ("met" if ms <= 50 else "NOT met", ms))
PY
echo "Ratios are program / peers: below 1 the program is faster."

"$cards" --benchmark_out="$work/cards.json" --benchmark_out_format=json \
  --benchmark_filter='Card|SourceCommit' --benchmark_min_time=0.3 \
  --benchmark_repetitions="$samples" --benchmark_report_aggregates_only=true >/dev/null 2>"$work/cards.err" ||
  { cat "$work/cards.err" >&2; exit 1; }

python3 - "$work/cards.json" "$here" <<'PY'
import json, sys
sys.path.insert(0, sys.argv[2])
import results
# Medians of the samples; no peer program does this work.
cards = {}
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if b.get("aggregate_name") != "median":
        continue
    name, arg = b["run_name"].split("/")
    cards.setdefault(name, {})[arg] = b["real_time"]
names = {"5120": "5 KB", "51200": "50 KB", "512000": "500 KB"}
# The goal of each at 500 KB, in ms.
labels = [("BM_DesignViewRemoveCard", "Design view: remove a card", 50),
          ("BM_DesignViewCopyCard", "Design view: add a card (copy)", 50),
          ("BM_DesignViewMoveCard", "Design view: move a card", 50),
          ("BM_SourceCommitUpdatesDesign", "Source-view commit reaching the design view", 50),
          ("BM_DesignViewCardTool", "Design view: add a card with the Card tool", 100)]
for name, label, goal in labels:
    for arg, size in names.items():
        if arg in cards.get(name, {}):
            results.value("%s, %s page" % (label, size), cards[name][arg], "ms",
                          at_most=goal if arg == "512000" else None)
PY
