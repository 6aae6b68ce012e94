#!/usr/bin/env python3
"""The strategy mode's spelling: our own names write "Slg" (TSlgPhaseWork, kSlgIdle,
slg_mode.h), as the strategy state and phase do (SlgState, SlgPhase). Only the three
names every reader of the game knows in capitals keep them: TSLGMode, SLGMode and
TSLGObj.
Prints every other identifier spelled with "SLG", with its file and line; exits 1 if
there is one.
"""

import argparse
import os
import re
import sys

KEPT = {"TSLGMode", "SLGMode", "TSLGObj"}
IDENTIFIER = re.compile(r"\b\w*SLG\w*\b")
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".inc")
SKIPPED = {".git", "build", "build-asan", "fixture"}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", required=True)
    root = parser.parse_args().root
    found = []
    for folder, subfolders, files in os.walk(root):
        subfolders[:] = sorted(d for d in subfolders if d not in SKIPPED and not d.startswith("build"))
        for name in sorted(files):
            if not name.endswith(SOURCE_SUFFIXES):
                continue
            path = os.path.join(folder, name)
            with open(path, encoding="utf-8", errors="replace") as source:
                for number, line in enumerate(source, 1):
                    for word in IDENTIFIER.findall(line):
                        if word not in KEPT:
                            found.append(f"{os.path.relpath(path, root)}:{number}: {word} (write Slg)")
    for line in found:
        print(line)
    if found:
        return 1
    print("slg-spelling: none")
    return 0


if __name__ == "__main__":
    sys.exit(main())
