#!/usr/bin/env bash
# Publishing a page for a platform, whole process beside whole process, at
# 5 KB, 50 KB, 500 KB and 5 MB: bench_page_process publish (start-up with the
# registry and the catalogue, the deck read and decoded, scripts encoded,
# parsed against the local DTD, the WML publisher run with the node's
# parameters, the result written) beside xsltproc running the same style
# sheet with the same parameters on the same deck. The runs alternate,
# several samples each; medians, peak memory and the growth from one size to
# the next are printed.
#
#   bench/run_xslt.sh [build folder] [samples]      (default: build, 7)
set -euo pipefail

build=${1:-build}
samples=${2:-7}
here=$(cd "$(dirname "$0")" && pwd)
driver=$build/bench/bench_page_process
decks=$build/bench/bench_pagedoc
stage=$build/stage
sheet=$stage/Transformers/wml11.xsl
for program in "$driver" "$decks"; do
  [ -x "$program" ] || { echo "No $program: build the benchmarks first." >&2; exit 1; }
done
[ -f "$sheet" ] || { echo "No $sheet: build the stage_data target first." >&2; exit 1; }
for tool in xsltproc python3; do
  command -v $tool >/dev/null || { echo "$tool is not installed." >&2; exit 1; }
done

stage=$(cd "$stage" && pwd)
sheet=$stage/Transformers/wml11.xsl
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$decks" --write-decks="$work"
export XML_CATALOG_FILES=$stage/dtd/catalog.xml
export TELLMAR_INSTALL_DIR=$stage
params="--stringparam ImgReplExt .wbmp --stringparam CurrentPagePath /Site/Nokia/ \
--stringparam CurrentProjectPath /Site/Nokia --stringparam CardScriptAttribsAsImages yes"

echo "Publishing a page: whole processes, median of $samples alternated runs"
printf '%-8s %12s %10s %12s %10s %8s\n' deck "program ms" "MiB" "xsltproc ms" "MiB" ratio
python3 "$here/compare.py" --label 5k --label 50k --label 500k --label 5m --samples "$samples" \
  --work "Publishing one page, {} page" \
  --ours "'$driver' publish '$work/page-{}.wml'" \
  --peer "xsltproc --nonet $params '$sheet' '$work/page-{}.wml'"
echo "Ratios are program / xsltproc: below 1 the program is faster."
