#!/usr/bin/env python3
"""The include-order check: every #include "..." of a folder of the game must name a
file of the same folder or of a folder beneath it.

The folders and what each stands on come from the build (one --layer argument for
each folder library, "folder[+subfolder...]:below,below"), so the check and the link
order are one table. A file belongs to the deepest folder that names it; files of
other folders (tests, tools, benchmarks) sit above the game and may include any of
it, but nothing of the game may include them. Prints every upward include with its
file and line and exits 1; exits 0 when there is none.
"""

import argparse
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".inc")


def parse_layers(entries):
    """Answers {folder: set of folders it stands on directly} and {path prefix: folder}."""
    below, prefixes = {}, {}
    for entry in entries:
        names, _, deps = entry.partition(":")
        parts = names.split("+")
        folder = parts[0]
        below[folder] = {d for d in deps.split(",") if d}
        for prefix in parts:
            prefixes[prefix] = folder
    for folder, deps in below.items():
        for dep in deps:
            if dep not in below:
                sys.exit(f"include-order: {folder} stands on {dep}, which is no folder of the game")
    return below, prefixes


def find_cycle(below):
    """A list of folders that stand on each other in a ring, or None."""
    state = {}

    def visit(folder, path):
        state[folder] = "open"
        for dep in sorted(below[folder]):
            if state.get(dep) == "open":
                return path[path.index(dep):] + [dep] if dep in path else [folder, dep]
            if dep not in state:
                ring = visit(dep, path + [dep])
                if ring:
                    return ring
        state[folder] = "done"
        return None

    for folder in sorted(below):
        if folder not in state:
            ring = visit(folder, [folder])
            if ring:
                return ring
    return None


def reachable(below):
    """{folder: every folder beneath it, through what it stands on}."""
    closure = {}

    def walk(folder):
        if folder in closure:
            return closure[folder]
        result = set()
        for dep in below[folder]:
            result |= {dep} | walk(dep)
        closure[folder] = result
        return result

    for folder in below:
        walk(folder)
    return closure


def folder_of(path, prefixes):
    """The deepest folder of the game holding `path` (relative, "/"-separated), or None."""
    parts = path.split("/")[:-1]
    for n in range(len(parts), 0, -1):
        folder = prefixes.get("/".join(parts[:n]))
        if folder:
            return folder
    return None


def resolve(root, including, name):
    """The included file relative to `root`, or None when it is no file of the tree."""
    for candidate in (name, os.path.join(os.path.dirname(including), name)):
        normal = os.path.normpath(candidate)
        if not normal.startswith("..") and os.path.isfile(os.path.join(root, normal)):
            return normal.replace(os.sep, "/")
    return None


def check(root, below, prefixes):
    allowed = reachable(below)
    faults, count = [], 0
    for top in sorted({p.split("/")[0] for p in prefixes}):
        for dirpath, _, files in os.walk(os.path.join(root, top)):
            for file in sorted(files):
                if not file.endswith(SOURCE_SUFFIXES):
                    continue
                path = os.path.relpath(os.path.join(dirpath, file), root).replace(os.sep, "/")
                source = folder_of(path, prefixes)
                if source is None:
                    continue
                with open(os.path.join(root, path), encoding="utf-8", errors="replace") as text:
                    for number, line in enumerate(text, 1):
                        match = INCLUDE.match(line)
                        if not match:
                            continue
                        target = resolve(root, path, match.group(1))
                        if target is None:
                            continue
                        count += 1
                        dest = folder_of(target, prefixes)
                        if dest == source or (dest is not None and dest in allowed[source]):
                            continue
                        where = dest if dest else target.split("/")[0]
                        faults.append(
                            f"{path}:{number}: includes \"{match.group(1)}\": {source}/ may not "
                            f"use {where}/ (it stands on: "
                            f"{', '.join(sorted(allowed[source])) or 'nothing'})")
    return faults, count


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", required=True, help="the source tree")
    parser.add_argument("--layer", action="append", default=[], metavar="ENTRY",
                        help='a folder and what it stands on: "folder[+sub...]:below,below"')
    args = parser.parse_args()
    below, prefixes = parse_layers(args.layer)
    ring = find_cycle(below)
    if ring:
        print("include-order: the folders stand on each other in a ring: " + " -> ".join(ring))
        return 1
    faults, count = check(args.root, below, prefixes)
    for fault in faults:
        print(fault)
    if faults:
        print(f"include-order: {len(faults)} upward include(s) of {count}")
        return 1
    print(f"include-order: {count} includes between files of the game, none upward")
    return 0


if __name__ == "__main__":
    sys.exit(main())
