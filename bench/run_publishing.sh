#!/usr/bin/env bash
# Publishing a site of 2,000 files (decks, scripts and images from a few
# hundred bytes to tens of KiB, in nested folders), whole process beside whole
# process, the runs alternated in pairs; the medians of many pairs are
# compared, since a single run of either side varies a lot with the disk:
#   - to a folder: bench_publishing --to-folder beside `cp -r` of the files,
#     and beside `cp -r` followed by `sync -f` on the target. Publishing
#     reports success only once every file is on the disk, whole; `cp -r`
#     alone leaves them in the page cache, `sync -f` puts them on the disk
#     (and whatever else of the file system waits there, which is why the
#     target's old tree is removed and synced before every run, untimed);
#   - to the loopback FTP test server: bench_publishing --to-ftp beside one
#     `curl` process uploading the same files over one connection (-T with
#     --ftp-create-dirs, active mode -P -), which is what publishing does too
#     (one login per pass, active mode).
# Every run of either side starts from a fresh, empty target: the removal of
# what the run before left is outside the timing. Both FTP sides upload to the
# same server. Every active-mode transfer leaves a socket in TIME_WAIT, and
# thousands of them slow down whoever runs next: before every FTP sample the
# script waits until those of the runs before are gone, so neither side pays
# for the other.
#
#   bench/run_publishing.sh [build folder] [samples]      (default: build, 11)
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build}
samples=${2:-11}
bench=$build/bench/bench_publishing
server_script=tests/support/ftp_server.py
[ -x "$bench" ] || { echo "No $bench: build the bench_publishing target first." >&2; exit 1; }
command -v curl >/dev/null || { echo "curl is not installed." >&2; exit 1; }
python=/usr/bin/python3
[ -x "$python" ] || python=python3
bench=$(cd "$(dirname "$bench")" && pwd)/$(basename "$bench")

work=$(mktemp -d)
server_pid=
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

"$bench" --write-files="$work/src"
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

echo "Publishing 2,000 files: whole processes, median of $samples alternated runs"
printf '%-8s %12s %10s %12s %10s %8s\n' target "program ms" "MiB" "peer ms" "MiB" ratio
# Goals: at least 0.7 x the throughput of cp -r followed by sync -f (a time
# ratio of at most 1/0.7), 0.8 x curl's (1/0.8).
"$python" bench/compare.py --label folder --samples "$samples" \
  --work "Publishing 2,000 files to a {}" --max-ratio 1.43 \
  --setup "rm -rf '$work/dst' && sync -f '$work'" \
  --ours "'$bench' --files='$work/src' --to-folder='$work/dst'" \
  --peer "cp -r '$work/src' '$work/dst'" --peer-name "cp -r" \
  --peer "sync -f '$work/dst'" --peer-name "cp -r + sync -f"
"$python" bench/compare.py --label FTP --samples "$samples" --drain-time-wait \
  --work "Publishing 2,000 files over {}" --max-ratio 1.25 \
  --setup "rm -rf '$work/root/pub'" \
  --ours "'$bench' --files='$work/src' --to-ftp=$port" \
  --peer "curl -s -S --ftp-create-dirs -P - -u anonymous:bench@localhost -K '$work/curl.cfg'"
files=$(find "$work/root/pub" -type f | wc -l)
echo "(the last FTP run left $files files on the server; ratios are program / peer)"
