#!/usr/bin/env python3
"""Checks the files of src/ against the layer table of docs/developing.md.

A folder of src/ may include its own files and those of the folders its row
names under "may use". A header is implemented by the .cpp of its name; a
seam, a header of platform/ without a .cpp of its name, is implemented by
the back ends and platform's own .cpp files, which then need no header of
their own name. A header and every .cpp that implements something it
declares count as one piece, and no two pieces may need each
other, however long the ring. A file above the platform that holds global
state registers its reset (platform/state_resets.h), or the state would
leak from one test into the next. What a file declares and defines is read
with Universal Ctags. Prints every break of a rule (with the file, and the line
of an include) and exits 1; exits 0 when there is none.
"""
import json
import os
import re
import subprocess
import sys

root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
page = open(os.path.join(root, "docs", "developing.md"), encoding="utf-8").read()
layout = page.split("\n## Layout", 1)[1].split("\n## ", 1)[0]

# | `src/log/` | what it owns | `platform/` |  (last column: what it may use)
allowed = {}
for row in layout.splitlines():
    cells = [c.strip() for c in row.strip().strip("|").split("|")]
    if len(cells) >= 3 and cells[0].startswith("`src/"):
        folder = cells[0].strip("`")[len("src/"):].rstrip("/")
        allowed[folder] = set(re.findall(r"`([a-z_]+)/`", cells[-1]))
if not allowed:
    sys.exit("check-layers: no layer table under '## Layout' in docs/developing.md")

src = os.path.join(root, "src")
problems = []
files = []     # paths relative to src/
includes = {}  # path -> [(included path, "src/file:line")]
for folder, _, names in os.walk(src):
    for name in sorted(names):
        if not name.endswith((".cpp", ".h")):
            continue
        path = os.path.relpath(os.path.join(folder, name), src)
        layer = os.path.dirname(path) or os.path.splitext(path)[0]
        if layer not in allowed:
            problems.append(f"src/{path}: the folder {layer}/ has no row in the layer table of docs/developing.md")
            continue
        files.append(path)
        includes[path] = []
        with open(os.path.join(src, path), encoding="utf-8") as text:
            for number, line in enumerate(text, 1):
                match = re.match(r'\s*#\s*include\s+"([^"]+)"', line)
                if not match or not os.path.exists(os.path.join(src, match.group(1))):
                    continue  # generated headers (data_dir.h) stand outside src/
                target = match.group(1)
                to = os.path.dirname(target)
                where = f"src/{path}:{number}"
                if to != layer and to not in allowed[layer]:
                    problems.append(f"{where}: {layer}/ may not include {target} (docs/developing.md lets it use "
                                    f"{', '.join(sorted(allowed[layer])) or 'nothing'})")
                includes[path].append((target, where))

# What each header declares for a .cpp to define (functions and extern
# variables), and what each .cpp defines outside an unnamed namespace.
declared = {}  # header -> {name}
defined = {}   # cpp -> {name}
held_state = {}  # cpp -> {name} of the variables that are no constants
try:
    tags = subprocess.run(["ctags", "-f", "-", "--output-format=json", "--language-force=c++", "--kinds-c++=+px",
                           "--fields=+Kf", "--extras=-q"] + files, cwd=src, capture_output=True, text=True,
                          check=True).stdout
except (OSError, subprocess.CalledProcessError) as error:
    sys.exit(f"check-layers: Universal Ctags (the universal-ctags package) could not read src/: {error}")
for line in tags.splitlines():
    tag = json.loads(line)
    if tag.get("_type") != "tag":
        continue
    path, kind = tag["path"], tag["kind"]
    if (path.endswith(".cpp") and kind == "variable" and tag.get("scopeKind", "namespace") == "namespace" and
            not re.search(r"\bconst(expr)?\b", tag["pattern"].split(tag["name"])[0])):
        held_state.setdefault(path, set()).add(tag["name"])
    if "scope" in tag or tag.get("file"):
        continue
    if path.endswith(".h") and kind in ("prototype", "externvar"):
        declared.setdefault(path, set()).add(tag["name"])
    elif path.endswith(".cpp") and kind in ("function", "variable") and tag["name"] != "main":
        defined.setdefault(path, set()).add(tag["name"])

def stem(path):
    return os.path.splitext(path)[0]

def is_seam(header):
    return os.path.dirname(header) == "platform" and not os.path.exists(os.path.join(src, stem(header) + ".cpp"))

def reached(path):
    """Every file of src/ that `path` includes, directly or through others."""
    seen, todo = set(), [path]
    while todo:
        for target, _ in includes.get(todo.pop(), []):
            if target not in seen:
                seen.add(target)
                todo.append(target)
    return seen

# Pieces: a file's stem, joined with the stem of every header it implements
# (union-find on stems). A seam is an interface: what uses it needs none of
# the files that implement it.
parent = {stem(path): stem(path) for path in files}
def piece_of(name):
    while parent[name] != name:
        parent[name] = parent[parent[name]]
        name = parent[name]
    return name

for cpp in sorted(p for p in files if p.endswith(".cpp")):
    own = stem(cpp) + ".h"
    for header in sorted(h for h in reached(cpp) if h != own and h.endswith(".h")):
        names = sorted(declared.get(header, set()) & defined.get(cpp, set()))
        if not names:
            continue
        if is_seam(header):
            continue
        parent[piece_of(stem(cpp))] = piece_of(stem(header))
        shown = ", ".join(names[:3]) + (", ..." if len(names) > 3 else "")
        if own in includes:
            problems.append(f"src/{cpp}: implements {header} ({shown}), which only the .cpp of its name may")
        else:
            problems.append(f"src/{cpp}: implements {header} ({shown}) but has no header of its name")

# The platform's state and its back ends' is put back by a back end's start.
for cpp, names in sorted(held_state.items()):
    if os.path.dirname(cpp) in ("platform", "posix", "windows", "headless"):
        continue
    with open(os.path.join(src, cpp), encoding="utf-8") as text:
        if "RegisterStateReset(" not in text.read():
            problems.append(f"src/{cpp}: holds global state ({', '.join(sorted(names))}) but registers no reset "
                            "(platform/state_resets.h)")

members = {}
for path in files:
    members.setdefault(piece_of(stem(path)), set()).add(stem(path))
def label(piece):
    return "+".join(sorted(members[piece]))

edges = {}  # piece -> {piece: "file:line"}
for path in files:
    for target, where in includes[path]:
        source, to = piece_of(stem(path)), piece_of(stem(target))
        if source != to:
            edges.setdefault(source, {}).setdefault(to, where)

# Rings of pieces: a depth-first walk that meets a piece still on its path.
state = {}
def walk(piece, path):
    state[piece] = "open"
    for target, where in sorted(edges.get(piece, {}).items()):
        if state.get(target) == "open":
            ring = path[path.index(target):] + [target]
            problems.append(f"{where}: a ring of files: {' -> '.join(label(p) for p in ring)}")
        elif target not in state:
            walk(target, path + [target])
    state[piece] = "done"
for piece in sorted(edges):
    if piece not in state:
        walk(piece, [piece])

for problem in problems:
    print(problem)
sys.exit(1 if problems else 0)
