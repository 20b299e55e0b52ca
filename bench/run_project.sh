#!/usr/bin/env bash
# Times a 50 MB project file: the program opening it, saving it once and
# closing it pretty-printed (bench_project_file), beside xsltproc printing the same
# file with the program's own style sheet Transformers/PrettyPrint.xsl (what
# closing a project once did), and prints the medians of time and peak memory.
#
#   bench/run_project.sh [build folder] [megabytes]      (default: build 50)
set -euo pipefail

build=${1:-build}
megabytes=${2:-50}
bench=$build/bench/bench_project_file
sheet=$build/stage/Transformers/PrettyPrint.xsl
[ -x "$bench" ] || { echo "No $bench: build the bench_project_file target first." >&2; exit 1; }
[ -f "$sheet" ] || { echo "No $sheet: build the stage_data target first." >&2; exit 1; }
command -v xsltproc >/dev/null || { echo "xsltproc is not installed." >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$bench" --write="$work/Large.zpj" --megabytes="$megabytes"
echo "A project file of $(du -m "$work/Large.zpj" | cut -f1) MB, $(grep -c '<Entry ' "$work/Large.zpj") entries:"
TELLMAR_INSTALL_DIR=$build/stage TELLMAR_CONFIG_DIR=$work/config \
  python3 "$(dirname "$0")/compare_commands.py" --work "Project file of $megabytes MB: open, save, close" \
  5 "open, save, close" "xsltproc" \
  -- "$bench" --open-close="$work/Large.zpj" \
  -- xsltproc --nonet -o "$work/printed.zpj" "$sheet" "$work/Large.zpj"
cmp -s "$work/Large.zpj" "$work/printed.zpj" && echo "Both wrote the same file."
