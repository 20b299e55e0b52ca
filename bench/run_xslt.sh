#!/usr/bin/env bash
# Times the WML publisher in the program (bench_xslt: the whole transform as
# publishing runs it, result parsed into its document) beside xsltproc on the
# same style sheet and the same decks, and prints the ratios.
#
#   bench/run_xslt.sh [build folder]      (default: build)
#
# xsltproc is timed two ways: the whole command (start, read sheet and deck,
# transform, write), and its own --timing of 20 transforms of a deck already
# read (no writing). The program reads its sheets once at start-up and holds
# the page parsed, so the second is the closer peer.
set -euo pipefail

build=${1:-build}
bench=$build/bench/bench_xslt
sheet=$build/stage/Transformers/wml11.xsl
[ -x "$bench" ] || { echo "No $bench: build the bench_xslt target first." >&2; exit 1; }
[ -f "$sheet" ] || { echo "No $sheet: build the stage_data target first." >&2; exit 1; }
command -v xsltproc >/dev/null || { echo "xsltproc is not installed." >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$bench" --write-decks="$work"
"$bench" --benchmark_filter='BM_PublisherTransform' --benchmark_out="$work/ours.json" \
  --benchmark_out_format=json --benchmark_min_time=1 >/dev/null 2>&1

params=(--stringparam ImgReplExt .wbmp --stringparam CurrentPagePath /Site/Nokia/
        --stringparam CurrentProjectPath /Site/Nokia --stringparam CardScriptAttribsAsImages yes)

printf '%-6s %14s %18s %18s %10s %10s\n' deck "program (ms)" "xsltproc cmd (ms)" "xsltproc run (ms)" "vs cmd" "vs run"
for size in 5k 500k; do
  deck=$work/deck-$size.wml
  case $size in 5k) arg=5120; runs=200 ;; 500k) arg=512000; runs=10 ;; esac

  ours=$(python3 -c 'import json,sys
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if b["name"] == "BM_PublisherTransform/" + sys.argv[2]:
        print(b["real_time"] / 1000.0)' "$work/ours.json" "$arg")

  start=$(date +%s%N)
  for ((i = 0; i < runs; i++)); do
    xsltproc --nonet "${params[@]}" -o "$work/out.wml" "$sheet" "$deck"
  done
  end=$(date +%s%N)
  command_ms=$(python3 -c "print(($end - $start) / 1e6 / $runs)")

  applied=$(xsltproc --nonet --timing --repeat --noout "${params[@]}" "$sheet" "$deck" 2>&1 |
            sed -n 's/^Applying stylesheet 20 times took \([0-9]*\) ms$/\1/p')
  run_ms=$(python3 -c "print(max($applied, 1) / 20.0)")

  python3 -c "print('%-6s %14.3f %18.3f %18.3f %10.2f %10.2f' % ('$size', $ours, $command_ms, $run_ms,
                    $ours / $command_ms, $ours / $run_ms))"
done
echo "Ratios are program time / xsltproc time: below 1 the program is faster."
