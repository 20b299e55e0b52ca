#!/usr/bin/env bash
# Times an accepted edit of a 5 KB all-devices page reaching the first simulator's screen
# (bench_simulator_refresh: the page's publisher transform, the deck read and laid out, the
# control drawn) beside xsltproc running the same publisher style sheet on the same page, as
# whole processes: runs alternate, and the medians and their ratio are printed. Then the
# program makes 200 edits in one process and prints the median of one edit to its repainted
# screen, whose goal is at most 10 ms.
#
#   bench/run_simulator_refresh.sh [build folder] [runs]      (defaults: build, 21)
set -euo pipefail

build=${1:-build}
runs=${2:-21}
bench=$build/bench/bench_simulator_refresh
stage=$build/stage
[ -x "$bench" ] || { echo "No $bench: build the bench_simulator_refresh target first." >&2; exit 1; }
[ -f "$stage/Vexmir.so" ] || { echo "No $stage/Vexmir.so: build the vexmir_server target first." >&2; exit 1; }
command -v xsltproc >/dev/null || { echo "xsltproc is not installed." >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
page=$work/page-5k.all
"$bench" --write-page="$page"
export TELLMAR_INSTALL_DIR=$stage
export XML_CATALOG_FILES=$stage/dtd/catalog.xml
sheet=$stage/Transformers/wml11.xsl

elapsed() {
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null 2>&1
  end=$(date +%s%N)
  echo $(((end - start) / 1000))
}

median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] / 1000.0 }'; }

"$bench" "$page" || { echo "bench_simulator_refresh did not refresh the simulator" >&2; exit 1; }
: >"$work/ours" && : >"$work/peer"
for ((i = 0; i < runs; i++)); do
  elapsed "$bench" "$page" >>"$work/ours"
  elapsed xsltproc --nonet "$sheet" "$page" >>"$work/peer"
done
ours=$(median <"$work/ours")
peer=$(median <"$work/peer")
printf '%-10s %8s %14s %14s %8s\n' page bytes "program (ms)" "xsltproc (ms)" ratio
python3 -c "print('%-10s %8d %14.2f %14.2f %8.2f' % ('5k', $(stat -c %s "$page"), $ours, $peer, $ours / $peer))"
echo "Medians of $runs alternating whole-process runs (the program's start-up, catalogue and skin included)."
"$bench" "$page" 200 2>&1 | sed 's/^/In one process, /'
echo "The goal for one edit to its repainted screen: at most 10 ms."
