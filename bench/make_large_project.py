#!/usr/bin/env python3
"""Writes a project of ENTRIES entries, and its files, into FOLDER.

    make_large_project.py FOLDER ENTRIES [--flat]

The project has an all-devices node and a device node. By default each node
holds folders of 1,000 pages (so the tree is wide and shallow, as a big site
is); with --flat every page of a node sits in one folder, the worst case for
a walk along siblings. Every entry has its (empty) file or folder on disk, so
a peer such as `find` walks the same tree."""
import os
import sys

PER_FOLDER = 1000


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    folder, total = sys.argv[1], int(sys.argv[2])
    flat = "--flat" in sys.argv[3:]
    os.makedirs(folder, exist_ok=True)
    next_id = [1]

    def new_id():
        next_id[0] += 1
        return next_id[0] - 1

    top = []       # entries of folder 0
    folders = []   # (folder id, [entry xml])
    nodes = (("All Devices", 786, "~alldevices:1.0", ".all"), ("Generic WAP", 274, "wap:1.1|generic:1.0", ".wml"))
    pages_left = total - len(nodes)
    for index, (name, type_, platform, extension) in enumerate(nodes):
        node_id = new_id()
        top.append("<Entry id='%d'><Type>%d</Type><Name>%s</Name><DeviceInfo><PlatformID>%s</PlatformID>"
                   "</DeviceInfo></Entry>" % (node_id, type_, name, platform))
        node_path = os.path.join(folder, name)
        os.makedirs(node_path, exist_ok=True)
        pages = pages_left // (len(nodes) - index)
        pages_left -= pages
        node_entries = []
        if flat:
            for n in range(pages):
                node_entries.append("<Entry id='%d'><Type>33</Type><Name>p%d%s</Name></Entry>" % (new_id(), n, extension))
                open(os.path.join(node_path, "p%d%s" % (n, extension)), "w").close()
        else:
            sub_count = max(1, -(-pages // (PER_FOLDER + 1)))
            made = 0
            for s in range(sub_count):
                if made >= pages:
                    break
                sub_id = new_id()
                made += 1
                node_entries.append("<Entry id='%d'><Type>18</Type><Name>f%d</Name></Entry>" % (sub_id, s))
                sub_path = os.path.join(node_path, "f%d" % s)
                os.makedirs(sub_path, exist_ok=True)
                sub_entries = []
                while made < pages and len(sub_entries) < PER_FOLDER:
                    n = len(sub_entries)
                    sub_entries.append("<Entry id='%d'><Type>33</Type><Name>p%d%s</Name></Entry>" % (new_id(), n, extension))
                    open(os.path.join(sub_path, "p%d%s" % (n, extension)), "w").close()
                    made += 1
                folders.append((sub_id, sub_entries))
        folders.append((node_id, node_entries))

    with open(os.path.join(folder, "Large.zpj"), "w") as out:
        out.write("<?xml version='1.0' encoding='UTF-8'?>\n<Project AppVersion='1.0.0.1'><ProjectSettings>"
                  "<ProjectName>Large</ProjectName><NextEntryID>%d</NextEntryID></ProjectSettings>\n" % next_id[0])
        out.write("<Folder id='0'>%s</Folder>\n" % "".join(top))
        for folder_id, entries in folders:
            out.write("<Folder id='%d'>\n%s\n</Folder>\n" % (folder_id, "\n".join(entries)))
        out.write("</Project>\n")


if __name__ == "__main__":
    main()
