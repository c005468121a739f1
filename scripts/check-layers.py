#!/usr/bin/env python3
"""Keeps the folders under src/ in layers: reads every `#include "..."` there and fails on an
include into a higher layer, or on folders of one layer that include each other round in a
circle. The order is the one line of README.md that begins with "Layers, top to bottom:";
files directly in src/ lie below every layer."""
import pathlib
import re
import sys

root = pathlib.Path(__file__).resolve().parent.parent
src = root / "src"


def read_order():
    for line in (root / "README.md").read_text(encoding="utf-8").splitlines():
        if line.startswith("Layers, top to bottom:"):
            tiers = line.split(":", 1)[1].strip().rstrip(".").split("→")
            return {name.strip(" `/"): rank for rank, tier in enumerate(tiers) for name in tier.split(",")}
    sys.exit("check-layers: README.md has no line beginning with 'Layers, top to bottom:'")


def folder_of(relative):
    parts = pathlib.PurePosixPath(relative).parts
    return parts[0] if len(parts) > 1 else ""


def main():
    rank = read_order()
    faults = []
    edges = {}
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        source = path.relative_to(src).as_posix()
        here = folder_of(source)
        if here and here not in rank:
            faults.append(f"src/{here}/ is in no layer of README.md's order")
            continue
        for number, line in enumerate(path.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
            match = re.match(r'\s*#\s*include\s+"([^"]+)"', line)
            if not match or not (src / match.group(1)).is_file():
                continue
            target = match.group(1)
            there = folder_of(target)
            if not here or not there or there == here:
                continue
            if rank[there] < rank[here]:
                faults.append(f"src/{source}:{number}: {here}/ includes {target}, a layer above it")
            elif rank[there] == rank[here]:
                edges.setdefault(here, set()).add(there)
    faults += circles(edges)
    for fault in sorted(set(faults)):
        print(f"check-layers: {fault}")
    return 1 if faults else 0


def circles(edges):
    """Folders of one layer that reach themselves again through their includes."""
    found = []
    for start in sorted(edges):
        stack, seen = [(start, [start])], set()
        while stack:
            folder, trail = stack.pop()
            for there in sorted(edges.get(folder, ())):
                if there == start and start == min(trail):
                    found.append("folders of one layer include each other: " + " → ".join(trail + [start]))
                elif there not in seen:
                    seen.add(there)
                    stack.append((there, trail + [there]))
    return found


if __name__ == "__main__":
    sys.exit(main())
