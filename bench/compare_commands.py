#!/usr/bin/env python3
"""Times two whole commands on the same input, runs alternating, and prints
the medians of wall time and peak memory with their ratios.

    compare_commands.py RUNS OUR-LABEL PEER-LABEL -- OUR COMMAND... -- PEER COMMAND...

Each command runs RUNS times, ours first, then the peer, and so on; output goes
to /dev/null. A command that fails stops the comparison."""
import os
import statistics
import subprocess
import sys
import time


def run_once(argv):
    start = time.perf_counter()
    child = subprocess.Popen(argv, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    # wait4 gives the peak memory of this child alone.
    _, status, usage = os.wait4(child.pid, 0)
    elapsed = time.perf_counter() - start
    child.returncode = os.waitstatus_to_exitcode(status)
    if child.returncode != 0:
        sys.exit("failed (%d): %s\n%s" % (child.returncode, " ".join(argv), child.stderr.read().decode()))
    child.stderr.close()
    return elapsed * 1000.0, usage.ru_maxrss / 1024.0


def main():
    args = sys.argv[1:]
    if len(args) < 6 or args[3] != "--" or "--" not in args[4:]:
        sys.exit(__doc__)
    runs, ours_label, peer_label = int(args[0]), args[1], args[2]
    rest = args[4:]
    cut = rest.index("--")
    ours, peer = rest[:cut], rest[cut + 1:]
    times = {ours_label: [], peer_label: []}
    peaks = {ours_label: [], peer_label: []}
    for _ in range(runs):
        for label, argv in ((ours_label, ours), (peer_label, peer)):
            ms, mb = run_once(argv)
            times[label].append(ms)
            peaks[label].append(mb)
    width = max(len(ours_label), len(peer_label))
    for label in (ours_label, peer_label):
        print("%-*s  median %10.1f ms  peak %8.1f MB" %
              (width, label, statistics.median(times[label]), statistics.median(peaks[label])))
    print("ratio (%s / %s): time %.2f, memory %.2f" %
          (ours_label, peer_label,
           statistics.median(times[ours_label]) / statistics.median(times[peer_label]),
           statistics.median(peaks[ours_label]) / statistics.median(peaks[peer_label])))


if __name__ == "__main__":
    main()
