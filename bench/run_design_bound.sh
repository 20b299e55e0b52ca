#!/usr/bin/env bash
# Large pages and the design view's bound: the peak memory and the time to
# the first paint of a page loaded into the design view, whole process beside
# xsltproc of the design sheet piped into xmllint on the same page.
#
# Decks: 1 MB of empty cards and the largest deck of empty cards the design
# view shows (20,000 elements), a realistic deck of 1 MB and of 5 MB
# (RealisticDeck.h). A page over the bound (1 MB or 20,000 elements) is
# refused with a message and left to the source view; bench_design_process
# "open" reads the page, parses it, and either lays it out with Pango and
# paints the first screen or stops at the refusal. Its wall time is the time
# to the first paint (or to the message) from the process's start, start-up
# included; the peak is the process's resident set at its largest.
#
# Goal: every page within about 200 MiB, shown or refused.
#
#   bench/run_design_bound.sh [build folder] [samples]      (default: build, 5)
set -euo pipefail

build=${1:-build}
samples=${2:-5}
here=$(cd "$(dirname "$0")" && pwd)
driver=$build/bench/bench_design_process
maker=$build/bench/bench_make_deck
stage=$build/stage
for program in "$driver" "$maker"; do
  [ -x "$program" ] || { echo "No $program: build the benchmarks first." >&2; exit 1; }
done
for tool in xmllint xsltproc python3; do
  command -v $tool >/dev/null || { echo "$tool is not installed." >&2; exit 1; }
done

if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$build" "$samples"
fi

stage=$(cd "$stage" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XML_CATALOG_FILES=$stage/dtd/catalog.xml
export TELLMAR_INSTALL_DIR=$stage
export TELLMAR_CONFIG_DIR=$work/config
mkdir -p "$TELLMAR_CONFIG_DIR"

python3 - "$work" <<'PY'
import sys
head = ('<?xml version="1.0" encoding="UTF-8"?>\n'
        '<!DOCTYPE wml PUBLIC "-//WAPFORUM//DTD WML 1.1//EN" "http://www.wapforum.org/DTD/wml_1.1.xml">\n<wml>')
def cards(path, count):
    open(path, "w").write(head + "<card/>" * count + "</wml>\n")
cards(sys.argv[1] + "/page-empty1m.wml", (1000000 - len(head)) // len("<card/>"))
cards(sys.argv[1] + "/page-empty20k.wml", 19999)
PY
"$maker" 1000000 >"$work/page-real1m.wml"
"$maker" 5000000 >"$work/page-real5m.wml"

echo "What each page does in the design view:"
for label in empty1m empty20k real1m real5m; do
  printf '  %-9s %8d bytes  %s\n' "$label" "$(stat -c %s "$work/page-$label.wml")" \
    "$("$driver" open "$work/page-$label.wml")"
done

echo "Design view: time to the first paint or the message, median of $samples alternated runs; peak memory"
printf '%-8s %12s %10s %12s %10s %8s\n' page "program ms" "MiB" "peers ms" "MiB" ratio
python3 "$here/compare.py" --label empty1m --label empty20k --label real1m --label real5m --samples "$samples" \
  --json "$work/bound.json" \
  --ours "'$driver' open '$work/page-{}.wml'" \
  --peer "xsltproc --nonet '$stage/Transformers/design-publisher.xsl' '$work/page-{}.wml' | xmllint --nonet --noout -"

python3 - "$work/bound.json" "$here" <<'PY'
import json, sys
sys.path.insert(0, sys.argv[2])
import results
names = {"empty1m": "1 MB of empty cards", "empty20k": "20,000 empty cards",
         "real1m": "1 MB realistic deck", "real5m": "5 MB realistic deck"}
for row in (json.loads(line) for line in open(sys.argv[1])):
    results.value("Design view: peak memory, %s" % names[row["label"]], row["ours_mib"], "MiB", at_most=200)
    results.value("Design view: to the first paint or the message, %s" % names[row["label"]], row["ours_ms"], "ms")
PY
