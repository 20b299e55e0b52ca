#!/usr/bin/env bash
# Times Find in Project over 1,000 realistic pages of 5 KB (bench_find_in_project,
# one whole process reading, decoding and searching every page and keeping a
# record per hit, then writing the hits) beside `grep -rnwi` of the same word
# over the same folder, and prints the medians. Both write their hits into a
# pipe that is read to its end, as the find sheet's list takes every hit
# (GNU grep writing to /dev/null stops at its first match). The goal: at
# least half grep's speed (a time ratio of 2 or less).
#
# The process links only the search's library (Munder/explorers/find) and
# loads no shared library beyond the C and C++ run-times: the project and
# page documents would bring libxml2 with ICU, libxslt and crypto++, whose
# loading alone took longer than the search.
#
#   bench/run_find_in_project.sh [build folder] [runs]      (default: build 11)
set -euo pipefail

build=${1:-build}
runs=${2:-11}
bench=$build/bench/bench_find_in_project
[ -x "$bench" ] || { echo "No $bench: build the bench_find_in_project target first." >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$bench" --write="$work/pages"
echo "$(ls "$work/pages" | wc -l) pages, $(du -sk "$work/pages" | cut -f1) KB; hits: ours $("$bench" --find="$work/pages" offer | wc -l), grep $(grep -rnwi offer "$work/pages" | wc -l)"
python3 "$(dirname "$0")/compare_commands.py" --work "Find in Project, 1,000 pages of 5 KB" --max-ratio 2 \
  "$runs" "find in project" "grep -rnwi" \
  -- "$bench" --find="$work/pages" offer \
  -- grep -rnwi offer "$work/pages"
