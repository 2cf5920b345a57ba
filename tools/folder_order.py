#!/usr/bin/env python3
"""Checks that the source folders include one another in one order, never upwards or in a circle.

From the bottom: content (the quiz record, the LZW decoder, the package reader); media and judge
(pictures and clips; the verdict rules), which use only content and not each other; board, which
uses all three; app (the player's windows and startup) and web (the web edition's core module);
and on top authoring (the tool, whose Windows helpers also measure the player's own windows).

The tool's own folders are ranked the same way, all above the player's: base (code page 1252,
findings, files); source (the quiz source and its media checks); exe (the PE image and signing);
package (the package and its assembly) and html (the web page); and on top commands (the `zibel`
commands) and wasm (the studio's WebAssembly build), which never use each other. Every file of the
tool lies in one of them.

A folder may include any folder below it, never one of its own rank or above. Within a folder the
headers may not include one another in a circle either. Run from the repository root, or give the
root as the argument.
"""
import pathlib
import re
import sys

# Each folder's rank, as a path: a folder nested in another is ranked within it.
RANK = {
    "content": (0,), "media": (1,), "judge": (1,), "board": (2,), "app": (3,), "web": (3,),
    "authoring": (4,),
    "authoring/base": (4, 0), "authoring/source": (4, 1), "authoring/exe": (4, 2),
    "authoring/package": (4, 3), "authoring/html": (4, 3),
    "authoring/commands": (4, 4), "authoring/wasm": (4, 4),
}
# Folders whose files must all lie in one of their ranked sub-folders.
SPLIT = {"authoring"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def folder_of(path):
    """The ranked folder that holds a repository-relative path, or None."""
    parts = path.split("/")
    for n in range(len(parts) - 1, 0, -1):
        folder = "/".join(parts[:n])
        if folder in RANK:
            return folder
    return None


def below(target, folder):
    """True when folder may include target: the first rank where they part is lower for target."""
    a, b = RANK[target], RANK[folder]
    for x, y in zip(a, b):
        if x != y:
            return x < y
    return False  # one folder holds the other: the outer one's files use no inner folder


def circles(includes):
    """The include circles among the files of `includes` (file -> files it includes)."""
    found, state = [], {}

    def visit(node, stack):
        state[node] = "open"
        stack.append(node)
        for nxt in includes.get(node, ()):
            if state.get(nxt) == "open":
                found.append(stack[stack.index(nxt):] + [nxt])
            elif nxt not in state:
                visit(nxt, stack)
        stack.pop()
        state[node] = "done"

    for node in sorted(includes):
        if node not in state:
            visit(node, [])
    return found


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".")
    wrong, includes = [], {}
    tops = sorted({folder.split("/")[0] for folder in RANK})
    for top in tops:
        for path in sorted((root / top).rglob("*")):
            if path.suffix not in (".h", ".cpp"):
                continue
            name = path.relative_to(root).as_posix()
            folder = folder_of(name)
            if folder in SPLIT:
                wrong.append(f"{name} lies in none of the ranked folders of {folder}/")
                continue
            for target_name in INCLUDE.findall(path.read_text(encoding="latin-1")):
                target = folder_of(target_name)
                if target is None:
                    continue
                if target == folder:
                    includes.setdefault(name, []).append(target_name)
                elif not below(target, folder):
                    wrong.append(f"{name} includes {target}/, which is not below {folder}/")
    for circle in circles(includes):
        wrong.append("include circle: " + " -> ".join(circle))
    for line in wrong:
        print(line)
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main())
