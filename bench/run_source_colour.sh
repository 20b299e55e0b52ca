#!/usr/bin/env bash
# Times colouring a page for the source view (bench_source_colour: read the
# file, tokenize it into editor runs and coloured HTML, write the HTML) beside
# source-highlight and pygmentize writing HTML of the same pages, as whole
# processes, 5 KB, 500 KB and 5 MB. Runs alternate between the programs;
# medians and the ratio to the faster peer are printed.
#
#   bench/run_source_colour.sh [build folder] [runs]     (defaults: build, 9)
#
# A peer that is not installed is left out (Debian: source-highlight,
# python3-pygments).
set -euo pipefail

build=${1:-build}
runs=${2:-9}
ours=$build/bench/bench_source_colour
[ -x "$ours" ] || { echo "No $ours: build the bench_source_colour target first." >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$ours" --write-pages="$work"

peers=()
command -v source-highlight >/dev/null && peers+=(source-highlight)
command -v pygmentize >/dev/null && peers+=(pygmentize)
[ ${#peers[@]} -gt 0 ] || echo "Neither source-highlight nor pygmentize is installed: only our times." >&2

run() {  # program page -> milliseconds
  local start end
  start=$(date +%s%N)
  case $1 in
    ours) "$ours" "$2" "$work/out-ours.html" ;;
    source-highlight) source-highlight -s xml -f html -i "$2" -o "$work/out-sh.html" ;;
    pygmentize) pygmentize -l xml -f html -O full -o "$work/out-py.html" "$2" ;;
  esac
  end=$(date +%s%N)
  echo $(((end - start) / 1000))
}

median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }

printf '%-6s %12s' page "ours (ms)"
for p in "${peers[@]}"; do printf ' %18s' "$p (ms)"; done
printf ' %14s\n' "ours/fastest"
summary=()
for size in 5k 500k 5m; do
  page=$work/page-$size.wml
  declare -A times=()
  for ((i = 0; i < runs; i++)); do
    for prog in ours "${peers[@]}"; do times[$prog]+="$(run "$prog" "$page") "; done
  done
  ours_us=$(median ${times[ours]})
  printf '%-6s %12.2f' "$size" "$(echo "$ours_us / 1000" | bc -l)"
  fastest=
  for p in "${peers[@]}"; do
    m=$(median ${times[$p]})
    printf ' %18.2f' "$(echo "$m / 1000" | bc -l)"
    if [ -z "$fastest" ] || [ "$(echo "$m < $fastest" | bc)" = 1 ]; then fastest=$m; fi
  done
  if [ -n "$fastest" ]; then printf ' %14.3f\n' "$(echo "$ours_us / $fastest" | bc -l)"; else echo; fi
  if [ -n "$fastest" ]; then
    summary+=("$size $ours_us $fastest")
  else
    summary+=("$size $ours_us")
  fi
  unset times
done
echo "Medians of $runs alternating runs of each whole process; below 1 we are faster than the faster peer."
for row in "${summary[@]}"; do
  set -- $row
  if [ $# -eq 3 ]; then
    python3 "$(dirname "$0")/results.py" compare "Source colouring, $1 page (faster peer)" \
      "$(echo "$2 / 1000" | bc -l)" "$(echo "$3 / 1000" | bc -l)"
  else
    python3 "$(dirname "$0")/results.py" value "Source colouring, $1 page" "$(echo "$2 / 1000" | bc -l)"
  fi
done
