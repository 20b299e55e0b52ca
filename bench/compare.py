#!/usr/bin/env python3
"""Whole process beside whole process: run two sides in turn, time each, print medians.

Each side is one or more shell commands run one after another; together they
are one sample of that side. The sides alternate (ours, peers, ours, peers,
...) so that a busy machine slows both alike, and each sample records its wall
time and the largest peak memory (resident set) of its processes.

    compare.py --label 5k [--label 50k ...] --samples 7 --ours 'CMD' --peer 'CMD' [--peer 'CMD' ...]
               [--setup 'CMD' ...] [--peer-name NAME ...]
               [--drain-time-wait] [--json FILE] [--work 'WORK, {}' [--max-ratio R]]

Every "{}" in a command stands for the label: with several labels (deck
sizes, say) the comparison is made for each in turn. Prints one line per
label: median milliseconds and peak MiB of each side, and the ratio of the
medians (ours / peers); with several labels, then the growth of each side's
time from one label to the next. With --work, also a result line per label
(results.py) against the goal --max-ratio. With --json, appends the numbers
as one JSON object per line to FILE.

With --setup, those commands run before every sample of either side (and
before the warm-up runs), untimed: each side starts from the same state, a
fresh empty target say, and never pays for clearing what the other left.

With --peer-name (once per peer command), each peer command is a step of its
own and every step gets its row: ours beside the first peer command alone,
beside the first two in turn, and so on ("cp -r", then "cp -r + sync -f").
The goal --max-ratio applies to the last row, the whole peer; the rows
before it are shown without a goal.

Each side's standard output is read through a pipe to its end, as a program
reading the results would: some programs (GNU grep) stop at the first match
when their output is /dev/null. With --drain-time-wait, before every sample it
waits (up to 90 s) until the loopback sockets in TIME_WAIT are back to what
they were at the start, so that the sockets one side leaves behind never slow
the other down.
"""

import argparse
import json
import os
import statistics
import subprocess
import sys
import time

import results


def run(command):
    """Runs a shell command; returns (seconds, peak KiB), failing on a non-zero exit."""
    start = time.perf_counter()
    process = subprocess.Popen(command, shell=True, stdout=subprocess.PIPE)
    drain_output(process.stdout)
    # The usage wait4 gives covers the shell and every process it waited
    # for: its peak is the largest of theirs.
    _, status, usage = os.wait4(process.pid, 0)
    seconds = time.perf_counter() - start
    peak = usage.ru_maxrss
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit("failed (%d): %s" % (os.waitstatus_to_exitcode(status), command))
    return seconds, peak


def drain_output(pipe):
    """Reads a child's output to its end and throws it away."""
    with pipe:
        while os.read(pipe.fileno(), 1 << 16):
            pass


def loopback_time_wait():
    count = 0
    for table in ("/proc/net/tcp", "/proc/net/tcp6"):
        try:
            with open(table) as lines:
                next(lines, None)
                for line in lines:
                    fields = line.split()
                    # State 06 is TIME_WAIT; 0100007F is 127.0.0.1.
                    if len(fields) > 3 and fields[3] == "06" and "0100007F" in fields[1]:
                        count += 1
        except OSError:
            pass
    return count


def drain(baseline):
    deadline = time.monotonic() + 90
    while loopback_time_wait() > baseline + 50 and time.monotonic() < deadline:
        time.sleep(1)


def sample(commands, setup=()):
    """Runs `setup` untimed, then `commands`: the running totals of
    (seconds, peak KiB) after each command."""
    for command in setup:
        run(command)
    seconds = 0.0
    peak = 0
    steps = []
    for command in commands:
        s, p = run(command)
        seconds += s
        peak = max(peak, p)
        steps.append((seconds, peak))
    return steps


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--label", action="append", required=True)
    parser.add_argument("--samples", type=int, default=7)
    parser.add_argument("--ours", action="append", required=True)
    parser.add_argument("--peer", action="append", required=True)
    parser.add_argument("--setup", action="append", default=[], help="run untimed before every sample")
    parser.add_argument("--peer-name", action="append", default=[],
                        help="one per peer command: each running total of them is a row of its own")
    parser.add_argument("--drain-time-wait", action="store_true")
    parser.add_argument("--json")
    parser.add_argument("--work", help="the work of the result lines, {} standing for the label")
    parser.add_argument("--max-ratio", type=float, help="the goal: ours / peers at most this")
    args = parser.parse_args()
    if args.peer_name and len(args.peer_name) != len(args.peer):
        parser.error("--peer-name needs one name per --peer command")

    baseline = loopback_time_wait()
    rows = []
    for label in args.label:
        rows.append(compare(label, [c.replace("{}", label) for c in args.ours],
                            [c.replace("{}", label) for c in args.peer],
                            [c.replace("{}", label) for c in args.setup], args, baseline))
    if len(rows) > 1:
        print("growth from one to the next (time x):")
        for a, b in zip(rows, rows[1:]):
            print("  %-5s -> %-5s ours %6.1f   peers %6.1f" % (a["label"], b["label"], b["ours_ms"] / a["ours_ms"],
                                                             b["peers_ms"] / a["peers_ms"]))


def compare(label, ours_commands, peer_commands, setup, args, baseline):
    # One untimed run of each side: caches warm for both.
    sample(ours_commands, setup)
    sample(peer_commands, setup)
    ours, peers = [], []
    for _ in range(args.samples):
        for side, commands in ((ours, ours_commands), (peers, peer_commands)):
            if args.drain_time_wait:
                drain(baseline)
            side.append(sample(commands, setup))
    ours = [steps[-1] for steps in ours]
    # Without names the peer commands are one whole; with them each running total is a row.
    steps = range(len(peer_commands)) if args.peer_name else [len(peer_commands) - 1]
    row = None
    for step in steps:
        name = args.peer_name[step] if args.peer_name else None
        last = step == len(peer_commands) - 1
        row = report(label, name, ours, [s[step] for s in peers], args, args.max_ratio if last else None)
    return row


def report(label, peer_name, ours, peers, args, max_ratio):
    """One row: ours beside the peer (named when there are several)."""
    shown = "%s, %s" % (label, peer_name) if peer_name else label
    row = {"label": label, "peer": peer_name,
           "ours_ms": statistics.median(s for s, _ in ours) * 1000,
           "ours_mib": max(p for _, p in ours) / 1024,
           "peers_ms": statistics.median(s for s, _ in peers) * 1000,
           "peers_mib": max(p for _, p in peers) / 1024}
    row["ratio"] = row["ours_ms"] / row["peers_ms"]
    print("%-8s %12.1f %10.1f %12.1f %10.1f %8.2f" % (shown, row["ours_ms"], row["ours_mib"], row["peers_ms"],
                                                      row["peers_mib"], row["ratio"]), flush=True)
    if args.work:
        work = args.work.replace("{}", label) + (" (beside %s)" % peer_name if peer_name else "")
        results.compare(work, row["ours_ms"], row["peers_ms"], "ms", max_ratio)
    if args.json:
        with open(args.json, "a") as out:
            out.write(json.dumps(row) + "\n")
    return row

if __name__ == "__main__":
    main()
