#!/usr/bin/env python3
"""Generated decks edited through tellmar-design-edit: no byte may change outside the edit.

Writes decks the way authors write them (CRLF, LF or both, tabs, comments,
server scripts, CDATA sections, entities of the page's own internal subset,
a card defined through such an entity, odd quoting, and in common form ids
held twice), runs each action of the driver on a fresh copy of each deck and
checks the saved file against the original bytes:

  type:N:Zq       the file is the original with "Zq" put in at one place
                  (or, typed inside a CDATA section, between two parts of it
                  that stay CDATA sections);
  delete-card:ID  the file is the original less the card (or the reference
                  that defines it) and the white space before it;
  tool:NAME       the file is the original with one stretch of mark-up put
                  in, which reads as the tool's element;

and, when the original is a valid WML 1.1 deck (no server script in it),
the file must be one too. The driver refusing an action is counted apart
(the page then stays as it was, which is checked as well).

  python3 tools/design-edit-differential.py [--decks N] [--seed S] [--jobs J]
      [--stage DIR] [--keep DIR]

Run it on a copy of the stage folder when the build may change meanwhile.

Exit 0 when no action changed a byte outside its edit; 1 otherwise.
"""

import argparse
import concurrent.futures
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import threading

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TOOLS = {
    # tool name: the element its mark-up puts in
    "Link": "a",
    "Back Key": "do",
    "Go Key": "do",
    "Menu Key": "do",
    "Timer": "onevent",
    "Input": "input",
    "Select List": "select",
    "Image": "img",
    "Card": "card",
}
PUBLIC = '"-//WAPFORUM//DTD WML 1.1//EN" "http://www.wapforum.org/DTD/wml_1.1.xml"'


class Deck:
    """One generated page: its bytes, its paragraphs, its cards and how each card is written."""

    def __init__(self, rng, number):
        self.rng = rng
        self.number = number
        self.scripts = rng.random() < 0.3
        self.entities = rng.random() < 0.4
        self.indent = rng.choice(["\t", "  ", "    ", ""])
        # Decks of a device node are validated: only the common form may hold an id twice.
        self.platform = "~alldevices:1.0" if rng.random() < 0.5 else "wap:1.1"
        self.paragraphs = 0
        self.written_out = set()  # paragraphs an entity writes: typing there writes the entity out
        self.cards = []  # (id, the bytes that write it: a card element or an entity reference)
        self.ids = set()
        self.text = self.write()
        ends = rng.choice(["lf", "crlf", "mixed"])
        if ends == "crlf":
            self.text = self.text.replace("\n", "\r\n")
        elif ends == "mixed":
            lines = self.text.split("\n")
            self.text = "".join(
                line + ("\r\n" if rng.random() < 0.6 else "\n") for line in lines[:-1]
            ) + lines[-1]
        self.encoding = "iso-8859-1" if 'encoding="ISO-8859-1"' in self.text else "utf-8"

    def q(self, name, value):
        quote = self.rng.choice(['"', '"', "'"])
        around = self.rng.choice(["=", "=", " = "])
        return f" {name}{around}{quote}{value}{quote}"

    def inline(self):
        r = self.rng
        pieces = []
        for _ in range(r.randint(1, 5)):
            kind = r.random()
            if kind < 0.25:
                pieces.append(r.choice(["Hello", "world", "News today", "See   you", "Caf\u00e9"]))
            elif kind < 0.33:
                pieces.append(r.choice(["&amp;", "&#169;", "&#x26;", "&nbsp;", "&lt;tag&gt;"]))
            elif kind < 0.43:
                pieces.append(r.choice(["<![CDATA[a<b & c]]>", "<![CDATA[ x > y ]]>", "<![CDATA[]]>"]))
            elif kind < 0.5 and self.entities:
                pieces.append(r.choice(["&co;", "By &co; today", "&sign;"]))
            elif kind < 0.6:
                tag = r.choice(["b", "i", "u", "big", "small", "em", "strong"])
                pieces.append(r.choice([f"<{tag}>bold</{tag}>", f"<{tag}> lead</{tag}>", f"<{tag}>trail </{tag}>"]))
            elif kind < 0.68:
                pieces.append(f"<a{self.q('href', '#c0')}>link</a>")
            elif kind < 0.76:
                i1, i2 = self.indent * 4, self.indent * 3
                pieces.append(
                    f"<anchor>Go\n{i1}<go{self.q('href', 'next.wml')} method=\"post\">\n"
                    f"{i1}{self.indent}<postfield name=\"n\"{self.q('value', 'v')}/>\n{i1}</go>\n{i2}</anchor>"
                )
            elif kind < 0.82 and self.scripts:
                pieces.append(r.choice(["<%=time%>", "<% Response.Write(name) %>", "<%= user %>"]))
            elif kind < 0.88:
                pieces.append("<br/>")
            elif kind < 0.93:
                pieces.append("<!-- note -->")
            else:
                pieces.append(
                    f"<select{self.q('name', 's')}>\n{self.indent * 4}<option value=\"1\">One</option>\n"
                    f"{self.indent * 3}</select>"
                )
        joiner = self.rng.choice([" ", "\n" + self.indent * 3, " "])
        return joiner.join(pieces)

    def paragraph(self, depth):
        self.paragraphs += 1
        attributes = ""
        if self.rng.random() < 0.2:
            attributes += self.q("align", self.rng.choice(["left", "center"]))
        if self.rng.random() < 0.1:
            # An id; in common form sometimes one another paragraph already has.
            self.ids_given = getattr(self, "ids_given", 0) + 1
            common = self.platform.startswith("~")
            pid = "p%d" % (self.rng.randint(1, 3) if common else self.ids_given)
            attributes += self.q("id", pid)
        body = self.inline()
        if self.scripts and self.rng.random() < 0.2:
            i = "\n" + self.indent * (depth + 1)
            body = f"{i}<% if ok then %>{i}{body}{i}<% end if %>\n{self.indent * depth}"
        return f"<p{attributes}>{body}</p>"

    def card(self, cid, depth):
        r = self.rng
        i0, i1 = self.indent * depth, "\n" + self.indent * (depth + 1)
        attributes = self.q("id", cid)
        if r.random() < 0.5:
            title = "&co;" if self.entities and r.random() < 0.5 else f"Card {cid}"
            attributes += self.q("title", title)
        if self.scripts and r.random() < 0.2:
            attributes += self.q("ontimer", "<%=url%>")
        children = []
        if r.random() < 0.3:
            children.append(f"<do type=\"accept\"{self.q('label', 'Next')}>{i1}{self.indent}<go href=\"#c0\"/>{i1}</do>")
        for _ in range(r.randint(1, 4)):
            if r.random() < 0.15:
                children.append("<!-- a comment -->")
            children.append(self.paragraph(depth + 1))
            if r.random() < 0.1:
                children.append("")  # a blank line
        inner = i1.join(children)
        return f"{i0}<card{attributes}>{i1}{inner}\n{i0}</card>"

    def write(self):
        r = self.rng
        head = '<?xml version="1.0"?>\n' if r.random() < 0.7 else '<?xml version="1.0" encoding="ISO-8859-1"?>\n'
        if self.scripts and r.random() < 0.3:
            head = '<%@ Language="VBScript" %>\n' + head
        subset = ""
        defined = None
        if self.entities:
            subset = ' [\n<!ENTITY co "Zorvek Co">\n<!ENTITY sign "&#169; 2002">\n'
            if r.random() < 0.5:
                defined = "x"
                subset += "<!ENTITY extra \"<card id='x' title='Extra'><p>Extra &co;</p></card>\">\n"
            subset += "]"
        text = head + f"<!DOCTYPE wml PUBLIC {PUBLIC}{subset}>\n<wml>\n"
        count = r.randint(1, 5)
        for n in range(count):
            if n > 0 and r.random() < 0.25:
                text += self.indent + "<!-- between cards -->\n"
            cid = "c%d" % n
            written = self.card(cid, 1)
            self.cards.append((cid, written.strip()))
            text += written + "\n"
            if defined and n == 0:
                self.cards.append((defined, "&extra;"))
                self.paragraphs += 1
                self.written_out.add(self.paragraphs)
                text += self.indent + "&extra;\n"
        return text + "</wml>\n"


def changes(before, after):
    """Each way of reading `after` as `before` changed in one stretch: (removed, inserted).

    A stretch put in or taken out beside bytes like its own ends can be
    read at several places ("<p>" put in before "<p>"); all of them are given.
    """
    prefix = 0
    limit = min(len(before), len(after))
    while prefix < limit and before[prefix] == after[prefix]:
        prefix += 1
    suffix = 0
    while suffix < limit - prefix and before[-1 - suffix] == after[-1 - suffix]:
        suffix += 1
    removed, inserted = before[prefix : len(before) - suffix], after[prefix : len(after) - suffix]
    found = [(removed, inserted)]
    if removed and inserted:
        return found
    longer = after if inserted else before
    size = len(inserted or removed)
    at = prefix
    while at > 0 and longer[at - 1] == longer[at - 1 + size]:
        at -= 1
        found.append((before[at : at + size] if removed else b"", after[at : at + size] if inserted else b""))
    return found


def squeeze(text):
    return re.sub(rb"\s+", b"", text)


def valid(path):
    env = dict(os.environ)
    env["XML_CATALOG_FILES"] = os.path.join(ROOT, "data", "dtd", "catalog.xml")
    done = subprocess.run(
        ["xmllint", "--noout", "--nonet", "--noent", "--valid", path],
        stdout=subprocess.DEVNULL,
        stderr=subprocess.PIPE,
        env=env,
    )
    return done.returncode == 0, done.stderr.decode("utf-8", "replace")


def check(action, deck, before, after):
    """None when `after` is what `action` may make of `before`; else what is wrong."""
    ways = changes(before, after)
    if action.startswith("type:"):
        # Typed inside a CDATA section (the caret stood before its last,
        # unshown blanks): its two parts stay CDATA sections.
        typed = (b"Zq", b"]]>Zq<![CDATA[")
        if not any(not removed and inserted in typed for removed, inserted in ways):
            return "the typing changed more than its text"
    elif action.startswith("delete-card:"):
        written = dict(deck.cards)[action.split(":", 1)[1]].encode(deck.encoding)
        # The card with the white space around it, whatever line ends the page gave it.
        if not any(not inserted and removed.strip() and squeeze(removed) == squeeze(written)
                   for removed, inserted in ways):
            return "the deletion changed more than the card"
    else:
        element = b"<" + TOOLS[action.split(":", 1)[1]].encode()
        if not any(not removed and inserted.strip().startswith(element) and inserted.strip().endswith(b">")
                   for removed, inserted in ways):
            return "the tool changed more than its mark-up"
    return None


WORKER = threading.local()


def run_one(job):
    deck, action, stage, work = job
    # A configuration folder for each worker, kept from run to run: the
    # driver's first start in one (registering the servers) is the slow one.
    if not hasattr(WORKER, "config"):
        WORKER.config = tempfile.mkdtemp(prefix="config-", dir=os.path.dirname(work))
    page = os.path.join(work, "deck%d%s" % (deck.number, ".all" if deck.platform.startswith("~") else ".wml"))
    before = deck.text.encode(deck.encoding)
    with open(page, "wb") as out:
        out.write(before)
    env = dict(os.environ)
    env["TELLMAR_INSTALL_DIR"] = stage
    env["TELLMAR_CONFIG_DIR"] = WORKER.config
    done = subprocess.run(
        [os.path.join(stage, "tellmar-design-edit"), "--platform", deck.platform, page, action],
        env=env,
        stdout=subprocess.DEVNULL,
        stderr=subprocess.PIPE,
        timeout=120,
    )
    with open(page, "rb") as saved:
        after = saved.read()
    if done.returncode != 0:
        if after != before:
            return ("failed", "a refused action changed the page", page, before, after)
        said = done.stderr.decode("utf-8", "replace").strip().splitlines()[:1]
        return ("refused", [line.replace(page, "PAGE") for line in said], page, before, after)
    problem = check(action, deck, before, after)
    if problem is None and not deck.scripts:
        with open(page + ".before", "wb") as out:
            out.write(before)
        was_valid, _ = valid(page + ".before")
        now_valid, said = valid(page)
        if was_valid and not now_valid:
            problem = "the deck is no longer valid: " + said.strip().splitlines()[0]
    return ("failed" if problem else "kept", problem, page, before, after)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--decks", type=int, default=300)
    parser.add_argument("--seed", type=int, default=63)
    parser.add_argument("--jobs", type=int, default=2)
    parser.add_argument("--stage", default=os.path.join(ROOT, "build", "stage"),
                        help="the install folder the driver runs from (a build's stage folder)")
    parser.add_argument("--keep", help="a folder for the failing pages, before and after")
    args = parser.parse_args()
    if not os.path.exists(os.path.join(args.stage, "tellmar-design-edit")):
        sys.exit("No tellmar-design-edit in %s: build it first." % args.stage)

    rng = random.Random(args.seed)
    decks = [Deck(rng, n) for n in range(args.decks)]
    scratch = tempfile.mkdtemp(prefix="design-edit-differential-")
    jobs = []
    for deck in decks:
        typed = sorted({1, deck.paragraphs} - deck.written_out)
        actions = ["type:%d:Zq" % n for n in typed]
        if len(deck.cards) > 1:
            actions += ["delete-card:" + cid for cid, _ in deck.cards]
        actions += ["tool:" + name for name in TOOLS]
        for action in actions:
            work = os.path.join(scratch, "run%d" % len(jobs))
            os.makedirs(work)
            jobs.append((deck, action, args.stage, work))
    counts = {"kept": 0, "refused": 0, "failed": 0}
    by_action = {}
    failures = []
    refusals = {}
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        for job, result in zip(jobs, pool.map(run_one, jobs)):
            state, problem, page, before, after = result
            counts[state] += 1
            kind = job[1].split(":", 1)[0] + (":" + job[1].split(":")[1] if job[1].startswith("tool") else "")
            by_action.setdefault(kind, {"kept": 0, "refused": 0, "failed": 0})[state] += 1
            if state == "failed":
                failures.append((job, problem, before, after))
            elif state == "refused":
                said = " ".join(problem) if problem else "(nothing said)"
                refusals[said] = refusals.get(said, 0) + 1
    print("%d decks, %d actions: %d kept every other byte, %d refused, %d failed"
          % (len(decks), len(jobs), counts["kept"], counts["refused"], counts["failed"]))
    for kind in sorted(by_action):
        c = by_action[kind]
        print("  %-18s kept %4d  refused %4d  failed %4d" % (kind, c["kept"], c["refused"], c["failed"]))
    for said, count in sorted(refusals.items(), key=lambda item: -item[1]):
        print("  refused %4d: %s" % (count, said))
    for (deck, action, _, _), problem, before, after in failures[:20]:
        print("deck %d, %s: %s" % (deck.number, action, problem))
    if args.keep and failures:
        os.makedirs(args.keep, exist_ok=True)
        for (deck, action, _, _), problem, before, after in failures:
            name = "deck%d-%s" % (deck.number, re.sub(r"[^A-Za-z0-9]+", "-", action))
            with open(os.path.join(args.keep, name + ".before"), "wb") as out:
                out.write(before)
            with open(os.path.join(args.keep, name + ".after"), "wb") as out:
                out.write(after)
            with open(os.path.join(args.keep, name + ".why"), "w") as out:
                out.write("%s %s\n%s\n" % (deck.platform, action, problem))
    shutil.rmtree(scratch, ignore_errors=True)
    return 1 if counts["failed"] else 0


if __name__ == "__main__":
    sys.exit(main())
