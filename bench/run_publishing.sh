#!/usr/bin/env bash
# Times publishing 2,000 small files (bench_publishing) beside the same work
# done by peer programs, and prints the ratios:
#   - to a folder, beside `cp -r` of the same files;
#   - to the loopback FTP test server, beside one `curl` process uploading the
#     same files over one connection (-T with --ftp-create-dirs, active mode
#     -P -), which is what publishing does too (one login per pass).
#
#   bench/run_publishing.sh [build folder]      (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build}
bench=$build/bench/bench_publishing
server_script=tests/support/ftp_server.py
[ -x "$bench" ] || { echo "No $bench: build the bench_publishing target first." >&2; exit 1; }
command -v curl >/dev/null || { echo "curl is not installed." >&2; exit 1; }
python=/usr/bin/python3
[ -x "$python" ] || python=python3

work=$(mktemp -d)
server_pid=
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

"$bench" --write-files="$work/src"
TMPDIR=$work "$bench" --benchmark_out="$work/ours.json" --benchmark_out_format=json >/dev/null 2>&1
ours() {
  "$python" -c 'import json,sys
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if b["name"].startswith(sys.argv[2] + "/"):
        print(b["real_time"])' "$work/ours.json" "$1"
}
folder_ms=$(ours BM_PublishToFolder)
ftp_ms=$(ours BM_PublishToFtp)

now() { date +%s%N; }
elapsed_ms() { "$python" -c "print(($2 - $1) / 1e6 / $3)"; }

# cp -r into a fresh folder, as publishing into an empty target.
runs=10
total=0
for ((i = 0; i < runs; i++)); do
  rm -rf "$work/dst"
  start=$(now); cp -r "$work/src" "$work/dst"; end=$(now)
  total=$((total + end - start))
done
cp_ms=$("$python" -c "print($total / 1e6 / $runs)")

# curl against the same server, one process and one connection for all files.
mkdir -p "$work/root"
"$python" "$server_script" --root "$work/root" --port-file "$work/port" --anonymous &
server_pid=$!
for _ in $(seq 100); do [ -s "$work/port" ] && break; sleep 0.1; done
port=$(cat "$work/port")
(
  cd "$work/src"
  find . -type f | sort | while read -r f; do
    printf 'upload-file = "%s"\nurl = "ftp://127.0.0.1:%s/pub/%s"\n' "$work/src/${f#./}" "$port" "${f#./}"
  done
) >"$work/curl.cfg"
runs=3
total=0
for ((i = 0; i < runs; i++)); do
  rm -rf "$work/root/pub"
  start=$(now)
  curl -s -S --ftp-create-dirs -P - -u anonymous:bench@localhost -K "$work/curl.cfg" >/dev/null
  end=$(now)
  total=$((total + end - start))
done
curl_ms=$("$python" -c "print($total / 1e6 / $runs)")
files=$(find "$work/root/pub" -type f | wc -l)

printf '%-22s %14s %12s %8s\n' target "publishing (ms)" "peer (ms)" ratio
printf '%-22s %14.1f %12.1f %8.2f\n' "folder vs cp -r" "$folder_ms" "$cp_ms" "$("$python" -c "print($folder_ms / $cp_ms)")"
printf '%-22s %14.1f %12.1f %8.2f\n' "FTP vs curl" "$ftp_ms" "$curl_ms" "$("$python" -c "print($ftp_ms / $curl_ms)")"
echo "(2,000 files of 1 KiB in 20 folders; curl uploaded $files files per run)"
