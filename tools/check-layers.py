#!/usr/bin/env python3
"""Checks every #include "..." of src/ against the layer table of the README.

A folder of src/ may include its own files and those of the folders its row
names under "may use"; a header and its .cpp count as one piece, and no two
pieces may need each other, however long the ring. Prints every include
that breaks a rule as FILE:LINE and exits 1; exits 0 when none does.
"""
import os
import re
import sys

root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
readme = open(os.path.join(root, "README.md"), encoding="utf-8").read()
layout = readme.split("\n## Layout", 1)[1].split("\n## ", 1)[0]

# | `src/log/` | what it owns | `platform/` |  (last column: what it may use)
allowed = {}
for row in layout.splitlines():
    cells = [c.strip() for c in row.strip().strip("|").split("|")]
    if len(cells) >= 3 and cells[0].startswith("`src/"):
        folder = cells[0].strip("`")[len("src/"):].rstrip("/")
        allowed[folder] = set(re.findall(r"`([a-z_]+)/`", cells[-1]))
if not allowed:
    sys.exit("check-layers: no layer table under '## Layout' in README.md")

src = os.path.join(root, "src")
problems = []
edges = {}  # piece (path without extension) -> {piece: "file:line"}
for folder, _, names in os.walk(src):
    for name in sorted(names):
        if not name.endswith((".cpp", ".h")):
            continue
        path = os.path.relpath(os.path.join(folder, name), src)
        layer = os.path.dirname(path) or os.path.splitext(path)[0]
        if layer not in allowed:
            problems.append(f"src/{path}: the folder {layer}/ has no row in the README's layer table")
            continue
        piece = os.path.splitext(path)[0]
        with open(os.path.join(src, path), encoding="utf-8") as text:
            for number, line in enumerate(text, 1):
                match = re.match(r'\s*#\s*include\s+"([^"]+)"', line)
                if not match or not os.path.exists(os.path.join(src, match.group(1))):
                    continue  # generated headers (data_dir.h) stand outside src/
                target = match.group(1)
                to = os.path.dirname(target)
                where = f"src/{path}:{number}"
                if to != layer and to not in allowed[layer]:
                    problems.append(f"{where}: {layer}/ may not include {target} (the README lets it use "
                                    f"{', '.join(sorted(allowed[layer])) or 'nothing'})")
                target_piece = os.path.splitext(target)[0]
                if target_piece != piece:
                    edges.setdefault(piece, {}).setdefault(target_piece, where)

# Rings of pieces: a depth-first walk that meets a piece still on its path.
state = {}
def walk(piece, path):
    state[piece] = "open"
    for target, where in sorted(edges.get(piece, {}).items()):
        if state.get(target) == "open":
            ring = path[path.index(target):] + [target]
            problems.append(f"{where}: a ring of files: {' -> '.join(ring)}")
        elif target not in state:
            walk(target, path + [target])
    state[piece] = "done"
for piece in sorted(edges):
    if piece not in state:
        walk(piece, [piece])

for problem in problems:
    print(problem)
sys.exit(1 if problems else 0)
