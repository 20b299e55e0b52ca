#!/usr/bin/env bash
# Times Find in Project over 1,000 pages of 5 KB (bench_find_in_project, one
# whole process reading, decoding and searching every page and keeping a
# record per hit) beside `grep -rnwi` of the same word over the same folder,
# and prints the medians. The goal: at least half grep's speed (a time ratio
# of 2 or less).
#
# The process links only the search's library (Munder/explorers/find) and
# loads no shared library beyond the C and C++ run-times: the project and
# page documents would bring libxml2 with ICU, libxslt and crypto++, whose
# loading alone took longer than the search. Of what is left, the largest
# part is making the hit records (about 2 MB of fresh memory, paid for page
# by page in a new process), then reading the files, as grep does, and
# loading the C++ run-time.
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
echo "$(ls "$work/pages" | wc -l) pages, $(du -sk "$work/pages" | cut -f1) KB; hits: ours $("$bench" --find="$work/pages" offers | wc -l), grep $(grep -rnwi offers "$work/pages" | wc -l)"
python3 "$(dirname "$0")/compare_commands.py" "$runs" "find in project" "grep -rnwi" \
  -- "$bench" --find="$work/pages" offers \
  -- grep -rnwi offers "$work/pages"
