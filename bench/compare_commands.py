#!/usr/bin/env python3
"""Times two whole commands on the same input, runs alternating, and prints
the medians of wall time and peak memory with their ratios.

    compare_commands.py [--work WORK [--max-ratio R]] RUNS OUR-LABEL PEER-LABEL -- OUR COMMAND... -- PEER COMMAND...

Each command runs RUNS times, ours first, then the peer, and so on. Each
command's standard output is read through a pipe to its end, as a program
reading the results would, and thrown away (some programs, GNU grep among
them, stop at the first match when their output is /dev/null). A command
that fails stops the comparison. With --work, a result line (results.py)
follows, against the goal --max-ratio for the time ratio."""
import os
import statistics
import subprocess
import sys
import time

import results


def run_once(argv):
    start = time.perf_counter()
    child = subprocess.Popen(argv, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    # stderr is only read after the end: the commands write little there.
    with child.stdout:
        while os.read(child.stdout.fileno(), 1 << 16):
            pass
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
    work, max_ratio = None, None
    while args and args[0] in ("--work", "--max-ratio"):
        if len(args) < 2:
            sys.exit(__doc__)
        if args[0] == "--work":
            work = args[1]
        else:
            max_ratio = float(args[1])
        args = args[2:]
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
    if work:
        results.compare(work, statistics.median(times[ours_label]), statistics.median(times[peer_label]), "ms",
                        max_ratio)


if __name__ == "__main__":
    main()
