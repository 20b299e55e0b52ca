#!/usr/bin/env bash
# Tool scripts in whole processes.
#
# 1. Scripts that end (a loop of plain instructions, regular expressions, join and split,
#    sort, string searches): our host, which looks at the clock whenever its watchdog ticks
#    and inside long built-ins, beside the system's stock duktape running the same script
#    with no limit at all; medians and the time ratio show what the checks cost.
# 2. Scripts that never end on their own (the ones that once froze the program for minutes
#    or for good): run with a limit of 1000 ms, and the median of how long after the limit
#    each stopped; the goal is well under 500 ms.
#
#   bench/run_tool_scripts.sh [build folder] [runs]      (default: build 7)
set -euo pipefail

build=${1:-build}
runs=${2:-7}
ours=$build/bench/bench_tool_script
stock=$build/bench/bench_stock_duktape
for program in "$ours" "$stock"; do
  [ -x "$program" ] || { echo "No $program: build the bench_tool_script and bench_stock_duktape targets first." >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/loop.js" <<'JS'
function ActivateTool() { var n = 0; for (var i = 0; i < 30000000; ++i) n = (n + i) % 1000003; return '' + n; }
JS
cat >"$work/regex.js" <<'JS'
function ActivateTool() { var s = new Array(200).join('ab cd '); var n = 0;
  for (var i = 0; i < 400; ++i) n += s.replace(/(\w+) (\w+)/g, '$2 $1').length; return '' + n; }
JS
cat >"$work/join.js" <<'JS'
function ActivateTool() { var a = []; for (var i = 0; i < 20000; ++i) a.push('card' + i); var n = 0;
  for (var k = 0; k < 30; ++k) n += a.join(',').split(',').length; return '' + n; }
JS
cat >"$work/sort.js" <<'JS'
function ActivateTool() { var a = []; for (var i = 0; i < 50000; ++i) a.push((i * 7919) % 200003);
  a.sort(function (x, y) { return x - y; }); return '' + a[1000]; }
JS
cat >"$work/search.js" <<'JS'
function ActivateTool() { var s = new Array(100000).join('<p>x</p>') + '<card>'; var n = 0;
  for (var i = 0; i < 100; ++i) n += s.indexOf('<card>'); return '' + n; }
JS
for script in loop regex join sort search; do
  echo "== $script"
  python3 "$(dirname "$0")/compare_commands.py" --work "Tool script: $script" "$runs" "tool script host" "stock duktape" \
    -- "$ours" "$work/$script.js" 60000 -- "$stock" "$work/$script.js"
done

cat >"$work/backtrack.js" <<'JS'
function ActivateTool() { return /^(a+)+$/.test('aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa!'); }
JS
cat >"$work/join-loop.js" <<'JS'
function ActivateTool() { var a = []; for (var i = 0; i < 100000; ++i) a.push('x'); for (;;) a.join(','); }
JS
cat >"$work/regex-catch.js" <<'JS'
function ActivateTool() { for (;;) { try { /^(a+)+$/.test('aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa!'); } catch (e) {} } }
JS
cat >"$work/split-join.js" <<'JS'
function ActivateTool() { var s = new Array(100001).join('ab,'); for (;;) s = s.split(',').join(','); }
JS
cat >"$work/sparse.js" <<'JS'
function ActivateTool() { return Array.prototype.lastIndexOf.call({length: 2147483647}, 1); }
JS
# Script code the host meets outside the function it calls: the entry point's getter, the
# text of a thrown value (its toString, a proxy's trap) and a finalizer run as the heap goes.
cat >"$work/getter-loop.js" <<'JS'
Object.defineProperty(this, 'ActivateTool', {get: function () { for (;;) {} }});
JS
cat >"$work/thrown-text.js" <<'JS'
function ActivateTool() { throw {toString: function () { for (;;) {} }}; }
JS
cat >"$work/thrown-proxy.js" <<'JS'
function ActivateTool() { throw new Proxy({}, {get: function () { for (;;) {} }}); }
JS
cat >"$work/finalizer.js" <<'JS'
var kept = {}; Duktape.fin(kept, function () { for (;;) {} }); function ActivateTool() { return 'value'; }
JS
echo "== stopped scripts, limit 1000 ms: median time past the limit"
for script in backtrack join-loop regex-catch split-join sparse getter-loop thrown-text thrown-proxy finalizer; do
  past=()
  for _ in $(seq "$runs"); do
    line=$("$ours" "$work/$script.js" 1000 || true)
    case $line in
      "failed after "*"was stopped"*) past+=("$(echo "$line" | sed -E 's/failed after ([0-9.]+) ms.*/\1/')") ;;
      *) echo "$script did not stop: $line" >&2; exit 1 ;;
    esac
  done
  printf '%s\n' "${past[@]}" | python3 -c "
import statistics, sys
sys.path.insert(0, '$(dirname "$0")')
import results
times = [float(line) - 1000.0 for line in sys.stdin]
print('%-12s median %7.1f ms past the limit (max %.1f)' % ('$script', statistics.median(times), max(times)))
results.value('Stopped tool script ($script): time past its limit', statistics.median(times), 'ms', at_most=500)"
done
