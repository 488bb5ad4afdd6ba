#!/usr/bin/env python3
"""Checks that the folders under src/ form layers: the graph of which folder includes a file of
which other folder has no circle, nothing under core/ includes Qt or a file of gui/, and nothing
under gui/libexif/ or gui/pcre2/ (the adapters that build without Qt) includes Qt or another
folder of gui/.

Usage: python3 tools/check_layers.py [src-folder]
Exits 1 and names the circle or the include when the layering is broken.
"""
import re
import sys
from pathlib import Path

root = Path(sys.argv[1] if len(sys.argv) > 1 else "src")
include = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)
edges = {}
faults = []
qt_free = {"gui/libexif": "the reader of dates taken", "gui/pcre2": "the patterns"}

for source in sorted(root.rglob("*")):
    if source.suffix not in {".h", ".cpp", ".inc"}:
        continue
    folder = source.parent.relative_to(root).as_posix()
    edges.setdefault(folder, set())
    for bracket, name in include.findall(source.read_text(encoding="utf-8")):
        target = (root / name).parent.relative_to(root).as_posix() if bracket == '"' else None
        if folder.startswith("core") and (
            (target or "").startswith("gui") or (bracket == "<" and name.startswith("Q"))):
            faults.append(f"{source}: the core includes {name}")
        # The reader of dates taken and the patterns build where Qt is not (the fuzz targets):
        # no Qt in them, nor any other folder of gui/.
        if folder in qt_free and (
            (bracket == "<" and name.startswith("Q")) or
            ((target or "").startswith("gui") and target != folder)):
            faults.append(f"{source}: {qt_free[folder]} includes {name}")
        if target and target != folder and (root / name).exists():
            edges[folder].add(target)

# A depth-first walk that remembers the path it is on finds any circle.
state = {}
def visit(folder, path):
    state[folder] = "open"
    for target in sorted(edges.get(folder, ())):
        if state.get(target) == "open":
            circle = path[path.index(target):] + [target]
            faults.append("a circle of includes: " + " -> ".join(circle))
        elif target not in state:
            visit(target, path + [target])
    state[folder] = "done"

for folder in sorted(edges):
    if folder not in state:
        visit(folder, [folder])

for fault in faults:
    print(fault)
sys.exit(1 if faults else 0)
