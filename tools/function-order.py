#!/usr/bin/env python3
"""The logger's functions in the order the linker is to lay them out.

  tools/function-order.py FOLDER > cmake/ravnlog-functions.txt

FOLDER is what `ravn_key_instructions --keep FOLDER` leaves: callgrind's dumps
of whole sessions (FOLDER/plain, FOLDER/scp), one dump a wake-up, and beside
them a file "kinds" naming the key of each. A function a key runs comes first,
the dearest first, then every other function the sessions ran (start-up,
saving, scrolling), so that what a key runs shares few pages and cache lines,
and the code a session never runs (the exports, the report, the log check)
lies together behind it, never read from the disk.

Only the symbols of the logger itself are listed, by their linked (mangled)
names; the linker skips a name it no longer finds, so an old list costs
nothing but its missed functions.
"""
import collections
import os
import re
import sys

KEY_KINDS = {"echo", "checked"}
COST = re.compile(r"[0-9+*-]")


def self_costs(path, binary):
    """Instructions each function of `binary` ran itself in one dump."""
    names = {"ob": {}, "fn": {}}
    costs = collections.Counter()
    current_ob = None
    fn = None
    fn_ob = None
    skip_next = False

    def name_of(kind, text):
        match = re.match(r"\((\d+)\)(?: (.*))?$", text)
        if not match:
            return text
        if match.group(2) is not None:
            names[kind][match.group(1)] = match.group(2)
        return names[kind].get(match.group(1), "")

    with open(path, encoding="utf-8", errors="replace") as dump:
        for line in dump:
            line = line.rstrip("\n")
            if line.startswith("ob="):
                current_ob = name_of("ob", line[3:])
            elif line.startswith("fn="):
                # A recursive call's levels are named NAME'2, NAME'3, ...
                fn = name_of("fn", line[3:]).split("'")[0]
                fn_ob = current_ob
            elif line.startswith("cob="):
                name_of("ob", line[4:])
            elif line.startswith("cfn="):
                name_of("fn", line[4:])
            elif line.startswith("calls="):
                skip_next = True
            elif line and COST.match(line) and fn is not None:
                if skip_next:
                    skip_next = False
                    continue
                if fn_ob is not None and os.path.basename(fn_ob) == binary:
                    fields = line.split()
                    if len(fields) >= 2:
                        costs[fn] += int(fields[1])
    return costs


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: tools/function-order.py FOLDER")
    top = sys.argv[1]
    keys = collections.Counter()
    others = collections.Counter()
    for session in sorted(os.listdir(top)):
        folder = os.path.join(top, session)
        kinds_path = os.path.join(folder, "kinds")
        if not os.path.isfile(kinds_path):
            continue
        kinds = {}
        with open(kinds_path) as listed:
            for line in listed:
                number, kind = line.split()
                kinds[number] = kind
        for entry in os.listdir(folder):
            match = re.match(r"callgrind\.out\.(\d+)$", entry)
            if not match:
                continue
            costs = self_costs(os.path.join(folder, entry), "ravnlog")
            target = keys if kinds.get(match.group(1)) in KEY_KINDS else others
            target.update(costs)
    if not keys:
        sys.exit("function-order: no key's dump in " + top)
    listed = set()
    for counter in (keys, others):
        for name, _ in sorted(counter.items(), key=lambda item: (-item[1], item[0])):
            if name not in listed and not name.startswith("0x"):
                listed.add(name)
                print(name)


if __name__ == "__main__":
    main()
