#!/usr/bin/env python3
"""Checks that no source file calls a function that only a folder above its own defines.

The folders and their order are those of folder_order.py, which checks the includes. Includes can
run down while the calls run up: a lower folder declares a function in a header of its own, a
higher folder defines it, and the linker joins the two. So this check reads definitions.

A definition here is a function body whose declarator starts a line, outside an anonymous namespace
and not static: what other files link to. A call is a name and an opening parenthesis that is not
a member call, a qualified call or a declaration. A call is wrong when the name is defined only in
folders that are not below the caller's folder, and the caller's own file neither defines it (local
helpers, members) nor assigns it (lambdas, variables). Comments and literals are not read.
Run from the repository root, or give the root as the argument.
"""
import pathlib
import re
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from folder_order import RANK, below, folder_of  # noqa: E402

COMMENT_OR_LITERAL = re.compile(
    r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.DOTALL)
NAME_AND_PARENTHESIS = re.compile(r'([A-Za-z_]\w*)\s*\(')
BODY_AFTER_PARAMETERS = re.compile(r'(?:\s|const\b|noexcept\b|override\b)*(?:->[^{;]*)?\{')
ANONYMOUS_OPENS = re.compile(r'^namespace\s*\{', re.MULTILINE)
ANONYMOUS_CLOSES = re.compile(r'^\}\s*//\s*namespace', re.MULTILINE)
NOT_CALLS = {"if", "for", "while", "switch", "catch", "return", "sizeof", "alignof", "decltype",
             "defined", "static_cast", "reinterpret_cast", "const_cast", "dynamic_cast",
             "static_assert", "new", "delete", "operator"}
# Words that may stand before a call; any other word before a name and its parenthesis is a type,
# and the name is being declared or defined.
BEFORE_CALLS = {"return", "else", "case", "do", "throw", "co_return", "not", "and", "or"}


def blank(text):
    """The text with comments and literals turned to spaces: offsets and lines stay where they are."""
    return COMMENT_OR_LITERAL.sub(lambda m: re.sub(r'[^\n]', ' ', m.group(0)), text)


def closing(text, start):
    """The offset just past the parenthesis that closes the one at start, or -1."""
    depth = 0
    for i in range(start, len(text)):
        if text[i] == '(':
            depth += 1
        elif text[i] == ')':
            depth -= 1
            if depth == 0:
                return i + 1
    return -1


def anonymous_spans(raw):
    """(start, end) of each anonymous namespace; its last line reads '}  // namespace'."""
    spans = []
    for opening in ANONYMOUS_OPENS.finditer(raw):
        end = ANONYMOUS_CLOSES.search(raw, opening.end())
        spans.append((opening.start(), len(raw) if end is None else end.start()))
    return spans


def bodies(text):
    """(name, offset) of every function body in the blanked text, members and locals included."""
    found = []
    for m in NAME_AND_PARENTHESIS.finditer(text):
        if m.group(1) in NOT_CALLS:
            continue
        end = closing(text, m.end() - 1)
        if end >= 0 and BODY_AFTER_PARAMETERS.match(text, end):
            found.append((m.group(1), m.start()))
    return found


def linked_definitions(raw, text):
    """Names of the functions of the file that other files can link to."""
    spans = anonymous_spans(raw)
    names = set()
    for name, offset in bodies(text):
        line_start = text.rfind('\n', 0, offset) + 1
        declarator = text[line_start:offset]
        if line_start == offset or not declarator[:1].isalpha():
            continue  # not at the start of a line: a member or a local block
        if declarator.startswith(("static ", "namespace", "using ")):
            continue
        if declarator.rstrip().endswith(("::", "~", "operator")):
            continue
        if any(a <= offset < b for a, b in spans):
            continue
        names.add(name)
    return names


def calls(text):
    """(name, line) of every call of a free function in the blanked text."""
    found = []
    for m in NAME_AND_PARENTHESIS.finditer(text):
        name = m.group(1)
        if name in NOT_CALLS:
            continue
        before = text[max(0, m.start() - 200):m.start()].rstrip()
        if before.endswith(('.', '->', '::', '~')):
            continue
        word = re.search(r'([A-Za-z_]\w*)$', before)
        if word and word.group(1) not in BEFORE_CALLS:
            continue  # Type name(
        if re.search(r'(?:[A-Za-z_]\w*|>)\s*[*&]+$', before) or before.endswith('>'):
            continue  # Type* name(, Type& name(, Template<T> name(
        found.append((name, text.count('\n', 0, m.start()) + 1))
    return found


def problems(root):
    files = {}
    for top in sorted({folder.split("/")[0] for folder in RANK}):
        for path in sorted((root / top).rglob("*")):
            relative = path.relative_to(root).as_posix()
            if path.suffix in (".h", ".cpp") and folder_of(relative) is not None:
                raw = path.read_text(encoding="latin-1")
                files[relative] = (folder_of(relative), raw, blank(raw))

    defined_in = {}
    for folder, raw, text in files.values():
        for name in linked_definitions(raw, text):
            defined_in.setdefault(name, set()).add(folder)

    wrong = []
    for relative, (folder, raw, text) in sorted(files.items()):
        own = {name for name, _ in bodies(text)}
        for name, line in calls(text):
            owners = defined_in.get(name, set())
            if not owners or name in own or any(f == folder or below(f, folder) for f in owners):
                continue
            if re.search(r'\b' + re.escape(name) + r'\s*=(?!=)', text):
                continue
            where = ", ".join(sorted(f + "/" for f in owners))
            wrong.append(f"{relative}:{line} calls {name}, which {where} defines, not below {folder}/")
    return wrong


def main():
    wrong = problems(pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "."))
    for line in wrong:
        print(line)
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main())
