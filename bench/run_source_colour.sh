#!/usr/bin/env bash
# Times colouring a page for the source view (bench_source_colour: read the
# file, tokenize it into the editor's runs and the style of every byte, write
# the text) beside source-highlight tokenizing the same page as XML into its
# cheapest output (bench/plain.outlang: the tokens' text, no markup), both
# written to /dev/null, as whole processes, 5 KB, 500 KB and 5 MB. Runs
# alternate; medians and the ratio are printed.
#
#   bench/run_source_colour.sh [build folder] [runs]     (defaults: build, 9)
#
# source-highlight comes with tools/setup.sh (Debian: source-highlight).
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build}
runs=${2:-9}
ours=$build/bench/bench_source_colour
[ -x "$ours" ] || { echo "No $ours: build the bench_source_colour target first." >&2; exit 1; }
command -v source-highlight >/dev/null || {
  echo "source-highlight is not installed (tools/setup.sh installs it)." >&2
  exit 1
}
python=/usr/bin/python3
[ -x "$python" ] || python=python3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$ours" --write-pages="$work"

echo "Colouring a page for the source view: whole processes, median of $runs alternated runs"
printf '%-8s %12s %10s %12s %10s %8s\n' page "program ms" "MiB" "peer ms" "MiB" ratio
"$python" bench/compare.py --label 5k --label 500k --label 5m --samples "$runs" \
  --work "Source colouring, {} page" \
  --ours "'$ours' '$work/page-{}.wml' /dev/null" \
  --peer "source-highlight -s xml --outlang-def='$PWD/bench/plain.outlang' -i '$work/page-{}.wml' -o /dev/null"
