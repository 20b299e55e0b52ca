#!/usr/bin/env python3
"""Result lines: what every benchmark script prints for run_all.sh to collect.

One line per measured work, fields separated by " | ":

    RESULT | work | ours | peer | ratio | goal | met

  work   what was measured, with its input ("Design-view load, 5 KB page")
  ours   our median with its unit ("31.2 ms", "148 MiB")
  peer   the peers' median in the same unit, or "-" when there is no peer
  ratio  ours / peer with two decimals, or "-"
  goal   "ratio <= 1.3", "<= 30 ms", ">= 0.7" ..., or "-" when there is none
  met    "met", "NOT met", or "-" without a goal

From Python (the scripts' own summaries):

    import results
    results.compare("Design-view load, 5 KB page", 31.2, 25.0, unit="ms", max_ratio=1.3)
    results.value("CPU per typed key, 500 KB page, design view", 12.4, unit="ms", at_most=30)

From a shell script:

    results.py compare WORK OURS PEER [--unit ms] [--max-ratio R]
    results.py value WORK OURS [--unit ms] [--at-most G | --at-least G]

And the table of every result line found in some text (a script's log):

    results.py table LOG...
"""

import argparse
import sys

PREFIX = "RESULT"


def _number(x):
    """About three significant digits."""
    for bound, form in ((1, "%.3f"), (10, "%.2f"), (1000, "%.1f")):
        if abs(x) < bound:
            return form % x
    return "%.0f" % x


def line(work, ours, peer="-", ratio="-", goal="-", met="-"):
    """Prints one result line as it stands (every field already text)."""
    fields = [PREFIX, work, ours, peer, ratio, goal, met]
    print(" | ".join(f.replace("|", "/") for f in fields), flush=True)


def compare(work, ours, peer, unit="ms", max_ratio=None):
    """Ours beside the peer's; met when ours / peer is at most max_ratio."""
    ratio = ours / peer if peer > 0 else float("inf")
    goal, met = "-", "-"
    if max_ratio is not None:
        goal = "ratio <= %g" % max_ratio
        met = "met" if ratio <= max_ratio else "NOT met"
    line(work, "%s %s" % (_number(ours), unit), "%s %s" % (_number(peer), unit), "%.2f" % ratio, goal, met)
    return ratio


def value(work, ours, unit="ms", at_most=None, at_least=None):
    """A measure without a peer, against an upper or a lower bound."""
    goal, met = "-", "-"
    if at_most is not None:
        goal = "<= %g %s" % (at_most, unit)
        met = "met" if ours <= at_most else "NOT met"
    elif at_least is not None:
        goal = ">= %g %s" % (at_least, unit)
        met = "met" if ours >= at_least else "NOT met"
    line(work, "%s %s" % (_number(ours), unit), goal=goal, met=met)


def table(lines):
    """The result lines among `lines` as one Markdown table, then a count of the goals not met."""
    rows = []
    for text in lines:
        if text.startswith(PREFIX + " |"):
            fields = [f.strip() for f in text.rstrip("\n").split(" | ")[1:]]
            rows.append((fields + ["-"] * 6)[:6])
    print("| work | ours | peer | ratio | goal | met |")
    print("|---|---|---|---|---|---|")
    for row in rows:
        print("| " + " | ".join(row) + " |")
    missed = sum(1 for r in rows if r[5] == "NOT met")
    failed = sum(1 for r in rows if r[1].startswith("failed"))
    goals = sum(1 for r in rows if r[5] in ("met", "NOT met"))
    print("\n%d results, %d with a goal: %d not met%s." % (len(rows), goals, missed,
                                                           ", %d scripts failed" % failed if failed else ""))


def main():
    parser = argparse.ArgumentParser(description="Prints one result line for run_all.sh.")
    sub = parser.add_subparsers(dest="kind", required=True)
    c = sub.add_parser("compare")
    c.add_argument("work")
    c.add_argument("ours", type=float)
    c.add_argument("peer", type=float)
    c.add_argument("--unit", default="ms")
    c.add_argument("--max-ratio", type=float)
    v = sub.add_parser("value")
    v.add_argument("work")
    v.add_argument("ours", type=float)
    v.add_argument("--unit", default="ms")
    v.add_argument("--at-most", type=float)
    v.add_argument("--at-least", type=float)
    t = sub.add_parser("table")
    t.add_argument("logs", nargs="+")
    args = parser.parse_args()
    if args.kind == "table":
        lines = []
        for log in args.logs:
            with open(log, errors="replace") as text:
                lines.extend(text)
        table(lines)
    elif args.kind == "compare":
        compare(args.work, args.ours, args.peer, args.unit, args.max_ratio)
    else:
        value(args.work, args.ours, args.unit, args.at_most, args.at_least)


if __name__ == "__main__":
    sys.exit(main())
