#!/usr/bin/env bash
# Times showing a deck in the first simulator (bench_simulator: skin, parse
# with the WML DTD, layout of every card, paint) beside xmllint --valid on the
# same deck (parse with the DTD and validate), as whole processes: runs
# alternate, and the medians and their ratio are printed for a typical deck
# and for an 8 KB one, the largest the simulator shows.
#
#   bench/run_simulator.sh [build folder] [runs]      (defaults: build, 41)
set -euo pipefail

build=${1:-build}
runs=${2:-41}
bench=$build/bench/bench_simulator
stage=$build/stage
[ -x "$bench" ] || { echo "No $bench: build the bench_simulator target first." >&2; exit 1; }
[ -f "$stage/dtd/catalog.xml" ] || { echo "No $stage: build the stage_data target first." >&2; exit 1; }
command -v xmllint >/dev/null || { echo "xmllint is not installed." >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$bench" --write-decks="$work"
export TELLMAR_INSTALL_DIR=$stage
export XML_CATALOG_FILES=$stage/dtd/catalog.xml

# Milliseconds of one run of the command.
elapsed() {
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null
  end=$(date +%s%N)
  echo $(((end - start) / 1000))
}

median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] / 1000.0 }'; }

printf '%-8s %8s %14s %14s %8s\n' deck bytes "program (ms)" "xmllint (ms)" ratio
results=()
for name in typical 8k; do
  deck=$work/deck-$name.wml
  "$bench" "$deck" || { echo "bench_simulator did not show $deck" >&2; exit 1; }
  : >"$work/ours" && : >"$work/peer"
  for ((i = 0; i < runs; i++)); do
    elapsed "$bench" "$deck" >>"$work/ours"
    elapsed xmllint --nonet --valid --noout "$deck" >>"$work/peer"
  done
  ours=$(median <"$work/ours")
  peer=$(median <"$work/peer")
  python3 -c "print('%-8s %8d %14.2f %14.2f %8.2f' % ('$name', $(stat -c %s "$deck"), $ours, $peer, $ours / $peer))"
  results+=("$name $ours $peer")
done
echo "Medians of $runs alternating runs; the ratio is program time / xmllint time (the aim: at most 3)."
for result in "${results[@]}"; do
  set -- $result
  python3 "$(dirname "$0")/results.py" compare "First simulator showing a deck ($1)" "$2" "$3" --max-ratio 3
done
