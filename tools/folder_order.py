#!/usr/bin/env python3
"""Checks that the source folders include one another in one order, never upwards or in a circle.

From the bottom: content (the quiz record, the LZW decoder, the package reader); media and judge
(pictures and clips; the verdict rules), which use only content and not each other; board, which
uses all three; app (the player's windows and startup); and on top authoring (the tool, whose
Windows helpers also measure the player's own windows). A folder may include any folder below it.
Run from the repository root, or give the root as the argument.
"""
import pathlib
import re
import sys

RANK = {"content": 0, "media": 1, "judge": 1, "board": 2, "app": 3, "web": 3, "authoring": 4}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([a-z_]+)/', re.MULTILINE)


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".")
    wrong = []
    for folder, rank in RANK.items():
        for path in sorted((root / folder).rglob("*")):
            if path.suffix not in (".h", ".cpp"):
                continue
            for target in INCLUDE.findall(path.read_text(encoding="latin-1")):
                if target in RANK and target != folder and RANK[target] >= rank:
                    wrong.append(f"{path.relative_to(root)} includes {target}/, which is not below {folder}/")
    for line in wrong:
        print(line)
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main())
