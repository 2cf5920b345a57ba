#!/usr/bin/env python3
"""Prints the package archives that this machine's apt sources name, read as apt reads them.

usage: apt_archives.py COMPONENT [APT_DIR]

Prints, one a line and each once, the http and https addresses of the sources of binary or source
packages (deb, deb-src) that carry COMPONENT, in apt's order: APT_DIR/sources.list, then the
files of APT_DIR/sources.list.d by name, both the one-line *.list files and the deb822 *.sources
files. APT_DIR is /etc/apt unless given. As apt does, it passes over sources with "Enabled: no"
and the files of sources.list.d with another ending or a name apt refuses. Exits 1, saying so,
when no source carries COMPONENT.
"""
import pathlib
import re
import sys

TYPES = {"deb", "deb-src"}
# apt reads the files of sources.list.d whose names are made of these characters only.
PART_NAME = re.compile(r"^[A-Za-z0-9_:.-]+\.(list|sources)$")


def one_line_sources(text):
    """(types, uris, components) of each line TYPE [OPTIONS] URI SUITE [COMPONENT...]."""
    for line in text.splitlines():
        line = line.split("#", 1)[0]
        # The options in brackets may hold spaces: "[ arch=amd64 signed-by=... ]".
        line = re.sub(r"\[[^\]]*\]", " ", line)
        words = line.split()
        if len(words) >= 3:
            yield {words[0]}, [words[1]], set(words[3:])


def deb822_sources(text):
    """(types, uris, components) of each enabled paragraph of a deb822 .sources file."""
    paragraphs, fields, name = [], {}, None
    for line in text.splitlines() + [""]:
        if line.startswith("#"):
            continue
        if not line.strip():
            if fields:
                paragraphs.append(fields)
            fields, name = {}, None
        elif line[0] in " \t":
            if name:
                fields[name] += " " + line.strip()
        elif ":" in line:
            name, value = line.split(":", 1)
            name = name.strip().lower()
            fields[name] = value.strip()
    for fields in paragraphs:
        if fields.get("enabled", "yes").lower() == "no":
            continue
        yield (set(fields.get("types", "").split()), fields.get("uris", "").split(),
               set(fields.get("components", "").split()))


def archives(apt_dir, component):
    files = [apt_dir / "sources.list"]
    parts = apt_dir / "sources.list.d"
    if parts.is_dir():
        files += sorted((p for p in parts.iterdir() if PART_NAME.match(p.name) and p.is_file()),
                        key=lambda p: p.name)
    found = []
    for path in files:
        if not path.is_file():
            continue
        text = path.read_text(encoding="utf-8", errors="replace")
        entries = deb822_sources(text) if path.suffix == ".sources" else one_line_sources(text)
        for types, uris, components in entries:
            if not types & TYPES or component not in components:
                continue
            for uri in uris:
                uri = uri.rstrip("/")
                if re.match(r"^https?://", uri) and uri not in found:
                    found.append(uri)
    return found


def main():
    if len(sys.argv) not in (2, 3):
        print("usage: apt_archives.py COMPONENT [APT_DIR]", file=sys.stderr)
        return 2
    apt_dir = pathlib.Path(sys.argv[2] if len(sys.argv) == 3 else "/etc/apt")
    found = archives(apt_dir, sys.argv[1])
    if not found:
        print(f"apt_archives.py: no http or https source of {apt_dir}/sources.list or "
              f"{apt_dir}/sources.list.d carries the component {sys.argv[1]}", file=sys.stderr)
        return 1
    for uri in found:
        print(uri)
    return 0


if __name__ == "__main__":
    sys.exit(main())
