#!/usr/bin/env bash
# Opening a page, whole process beside whole processes, and committing one
# typed character, at 5 KB, 50 KB, 500 KB and 5 MB.
#
# Open: bench_page_process (start-up with the registry and the catalogue, then
# read, decode, DOCTYPE switch, script encoding, parse with validation, the
# platform importer and the design publisher, the design HTML written) beside
# xmllint --valid plus two xsltproc runs (the WML importer, then the design
# sheet) on the same deck. The runs alternate, several samples each; medians
# and the peak memory of each side are printed, with the growth from one size
# to the next (10 times the text).
#
# Commit: bench_commit's one-character commit (the undo step and the re-parse
# with validation, of the card the character was typed in) inside the
# running program, which has no peer command.
# Keystroke: htmledit_edit_bench's typed character in the editing core.
#
# Goals, on a busy machine too: open <= 1.2 x the peers; a commit on the
# 500 KB page <= 10 ms; a keystroke in the editing core on a 500 KB design
# page <= 0.2 ms.
#
#   bench/run_pagedoc.sh [build folder] [samples]      (default: build, 7)
set -euo pipefail

build=${1:-build}
samples=${2:-7}
here=$(cd "$(dirname "$0")" && pwd)
driver=$build/bench/bench_page_process
decks=$build/bench/bench_pagedoc
commit=$build/bench/bench_commit
editing=$build/bench/htmledit_edit_bench
stage=$build/stage
for program in "$driver" "$decks" "$commit"; do
  [ -x "$program" ] || { echo "No $program: build the benchmarks first." >&2; exit 1; }
done
[ -f "$stage/Transformers/wml11.xsl" ] || { echo "No $stage: build the stage_data target first." >&2; exit 1; }
for tool in xmllint xsltproc python3; do
  command -v $tool >/dev/null || { echo "$tool is not installed." >&2; exit 1; }
done

stage=$(cd "$stage" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$decks" --write-decks="$work"
export XML_CATALOG_FILES=$stage/dtd/catalog.xml
export TELLMAR_INSTALL_DIR=$stage

echo "Opening a page: whole processes, median of $samples alternated runs"
printf '%-8s %12s %10s %12s %10s %8s\n' deck "program ms" "MiB" "peers ms" "MiB" ratio
python3 "$here/compare.py" --label 5k --label 50k --label 500k --label 5m --samples "$samples" \
  --json "$work/open.json" --work "Page open, {} page" --max-ratio 1.2 \
  --ours "'$driver' open '$work/page-{}.wml'" \
  --peer "xmllint --nonet --valid --noout '$work/page-{}.wml'" \
  --peer "xsltproc --nonet '$stage/Transformers/wml11.xsl' '$work/page-{}.wml' | xsltproc --nonet '$stage/Transformers/design-publisher.xsl' -"

"$commit" --benchmark_filter='BM_CommitOneCharacter' --benchmark_out="$work/commit.json" \
  --benchmark_out_format=json --benchmark_min_time=0.5 >/dev/null 2>&1
echo '{"benchmarks": []}' >"$work/typing.json"
if [ -x "$editing" ]; then
  "$editing" --benchmark_filter='BM_TypeCharacter' --benchmark_out="$work/typing.json" \
    --benchmark_out_format=json --benchmark_min_time=0.5 >/dev/null 2>&1 || true
fi

python3 - "$work/open.json" "$work/commit.json" "$work/typing.json" "$here" <<'EOF'
import json, sys
sys.path.insert(0, sys.argv[4])
import results
rows = [json.loads(line) for line in open(sys.argv[1])]
typing = [b for b in json.load(open(sys.argv[3]))["benchmarks"] if b.get("run_type", "iteration") == "iteration"]
commits = {b["name"].split("/")[1]: b["real_time"] for b in json.load(open(sys.argv[2]))["benchmarks"]
           if b["name"].startswith("BM_CommitOneCharacter/")}
names = {"5120": "5k", "51200": "50k", "512000": "500k", "5242880": "5m"}
print("\nCommitting one typed character (ms):")
previous = None
for arg in ("5120", "51200", "512000", "5242880"):
    if arg not in commits:
        continue
    growth = "" if previous is None else "   growth %5.1f" % (commits[arg] / previous)
    print("  %-5s %10.2f%s" % (names[arg], commits[arg], growth))
    previous = commits[arg]

worst = max(r["ratio"] for r in rows)
print("\nGoal: open <= 1.2 x peers at every size: %s (worst %.2f)" % ("met" if worst <= 1.2 else "NOT met", worst))
if "512000" in commits:
    ms = commits["512000"]
    print("Goal: commit on 500 KB <= 10 ms: %s (%.2f ms)" % ("met" if ms <= 10 else "NOT met", ms))
    results.value("Commit of one typed character, 500 KB page", ms, "ms", at_most=10)
scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0}
for b in typing:
    if "/" in b["name"] and "512000" not in b["name"]:
        continue
    ms = b["real_time"] * scale.get(b.get("time_unit", "ns"), 1e-6)
    print("Goal: keystroke in the editing core (%s) <= 0.2 ms: %s (%.3f ms)" % (b["name"], "met" if ms <= 0.2 else
                                                                               "NOT met", ms))
    results.value("Keystroke in the editing core (%s)" % b["name"], ms, "ms", at_most=0.2)
if not typing:
    print("(no keystroke measured: build htmledit_edit_bench)")
EOF
echo "Ratios are program / peers: below 1 the program is faster."
