#!/usr/bin/env bash
# An accepted edit of a realistic all-devices page of 5 KB and of 50 KB reaching both
# simulators' screens (bench_simulator_refresh: the commit, the page's publisher transform,
# made once for both as the program's refresh does, then for each simulator the deck read
# and laid out, the control drawn; over 8 KB the first simulator shows its long-deck page
# and the second the deck).
#
# 1. Whole processes: the program (start-up, catalogue, both skins, one edit) beside
#    xsltproc running the same publisher style sheet on the same page piped into xmllint,
#    which parses the deck as a simulator does; runs alternate, medians and their ratio.
# 2. In one process, 200 edits: the median of one edit to both repainted screens, and of
#    its parts. Goal: at most 10 ms an edit to both screens on the 5 KB page. Then 200
#    edits of the last card, which neither screen shows.
#
#   bench/run_simulator_refresh.sh [build folder] [runs]      (defaults: build, 21)
set -euo pipefail

build=${1:-build}
runs=${2:-21}
here=$(cd "$(dirname "$0")" && pwd)
bench=$build/bench/bench_simulator_refresh
stage=$build/stage
[ -x "$bench" ] || { echo "No $bench: build the bench_simulator_refresh target first." >&2; exit 1; }
for server in Vexmir Olduin; do
  [ -f "$stage/$server.so" ] || { echo "No $stage/$server.so: build the simulators first." >&2; exit 1; }
done
for tool in xsltproc xmllint python3; do
  command -v $tool >/dev/null || { echo "$tool is not installed." >&2; exit 1; }
done

stage=$(cd "$stage" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$bench" --write-page="$work/page-5k.all" 5120
"$bench" --write-page="$work/page-50k.all" 51200
export TELLMAR_INSTALL_DIR=$stage
export XML_CATALOG_FILES=$stage/dtd/catalog.xml
sheet=$stage/Transformers/wml11.xsl

for size in 5k 50k; do
  "$bench" "$work/page-$size.all" || { echo "bench_simulator_refresh did not refresh the simulators" >&2; exit 1; }
done
echo "One edit to both simulators: whole processes, median of $runs alternated runs"
printf '%-8s %12s %10s %12s %10s %8s\n' page "program ms" "MiB" "peers ms" "MiB" ratio
python3 "$here/compare.py" --label 5k --label 50k --samples "$runs" \
  --work "Simulator refresh, {} page, whole process" \
  --ours "'$bench' '$work/page-{}.all'" \
  --peer "xsltproc --nonet '$sheet' '$work/page-{}.all' | xmllint --nonet --noout -"

echo
echo "In one process, 200 edits:"
for size in 5k 50k; do
  line=$("$bench" "$work/page-$size.all" 200 2>&1)
  echo "  $size: $line"
  ms=$(echo "$line" | sed -E 's/.*median ([0-9.]+) ms.*/\1/')
  if [ "$size" = 5k ]; then
    python3 "$here/results.py" value "Simulator refresh, $size page, edit to both screens" "$ms" --at-most 10
  else
    python3 "$here/results.py" value "Simulator refresh, $size page, edit to both screens" "$ms"
  fi
  line=$("$bench" "$work/page-$size.all" 200 --last-card 2>&1)
  echo "  $size: $line"
  ms=$(echo "$line" | sed -E 's/.*median ([0-9.]+) ms.*/\1/')
  python3 "$here/results.py" value "Simulator refresh, $size page, edit of the last card (neither screen shows it)" "$ms"
done
