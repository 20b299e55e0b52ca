#!/usr/bin/env bash
# Times opening a page in the program (bench_pagedoc: read, decode, DOCTYPE
# switch, script encoding, parse with validation, platform importer and design
# publisher) beside the same work in peer commands on the same decks:
# xmllint --valid (parse and validate), then xsltproc with the WML importer
# piped into xsltproc with the design publisher. Prints the ratio.
#
#   bench/run_pagedoc.sh [build folder]      (default: build)
set -euo pipefail

build=${1:-build}
bench=$build/bench/bench_pagedoc
stage=$build/stage
[ -x "$bench" ] || { echo "No $bench: build the bench_pagedoc target first." >&2; exit 1; }
[ -f "$stage/Transformers/wml11.xsl" ] || { echo "No $stage: build the stage_data target first." >&2; exit 1; }
for tool in xmllint xsltproc; do
  command -v $tool >/dev/null || { echo "$tool is not installed." >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$bench" --write-decks="$work"
"$bench" --benchmark_out="$work/ours.json" --benchmark_out_format=json --benchmark_min_time=1 >/dev/null 2>&1
export XML_CATALOG_FILES=$stage/dtd/catalog.xml

printf '%-6s %14s %14s %10s\n' deck "program (ms)" "peers (ms)" ratio
for size in 5k 500k; do
  deck=$work/page-$size.wml
  case $size in 5k) arg=5120; runs=100 ;; 500k) arg=512000; runs=5 ;; esac

  ours=$(python3 -c 'import json,sys
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if b["name"] == "BM_OpenPage/" + sys.argv[2]:
        print(b["real_time"] / 1000.0)' "$work/ours.json" "$arg")

  start=$(date +%s%N)
  for ((i = 0; i < runs; i++)); do
    xmllint --nonet --valid --noout "$deck"
    xsltproc --nonet "$stage/Transformers/wml11.xsl" "$deck" | xsltproc --nonet "$stage/Transformers/design-publisher.xsl" - >"$work/out.html"
  done
  end=$(date +%s%N)
  peers=$(python3 -c "print(($end - $start) / 1e6 / $runs)")

  python3 -c "print('%-6s %14.3f %14.3f %10.2f' % ('$size', $ours, $peers, $ours / $peers))"
done
echo "The ratio is program time / peer time: below 1 the program is faster."
