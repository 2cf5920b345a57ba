#!/usr/bin/env python3
"""usage: apt_archives_test.py APT_ARCHIVES.PY

Runs tools/apt_archives.py on small apt folders written here, each a case of the table below:
the files, the component asked for, and the archives the script must print, in order (none: it
must exit 1 and say why).
"""
import pathlib
import subprocess
import sys
import tempfile

CASES = [
    ("one-line entries: options, comments, deb-src, other components, other schemes",
     {"sources.list": """\
# deb http://commented.test/debian bookworm main
deb [arch=amd64 signed-by=/usr/share/keyrings/a.gpg] http://one.test/debian bookworm main contrib
deb [ arch=amd64 ] https://two.test/debian/ bookworm-updates main # a trailing comment
deb-src http://sources.test/debian bookworm main
deb http://contrib-only.test/debian bookworm contrib # not main
deb http://exact-path.test/debian ./
deb cdrom:[Debian 12]/ bookworm main
deb file:/srv/mirror bookworm main
deb http://one.test/debian bookworm-updates main
"""},
     "main",
     ["http://one.test/debian", "https://two.test/debian", "http://sources.test/debian"]),
    ("deb822 paragraphs: several URIs, continued fields, disabled ones, any case",
     {"sources.list.d/debian.sources": """\
# a comment before the first paragraph
Types: deb deb-src
URIs: http://first.test/debian
  http://second.test/debian
Suites: bookworm bookworm-updates
Components: contrib
 main

Enabled: no
Types: deb
URIs: http://disabled.test/debian
Suites: bookworm
Components: main

types: deb
# a comment inside a paragraph
uris: http://lower-case.test/debian
suites: bookworm
components: main

Types: rpm
URIs: http://other-type.test/debian
Suites: bookworm
Components: main

Types: deb
URIs: http://no-main.test/debian
Suites: bookworm
Components: non-free
"""},
     "main",
     ["http://first.test/debian", "http://second.test/debian", "http://lower-case.test/debian"]),
    ("apt's order: sources.list first, then sources.list.d by name; other files passed over",
     {"sources.list": "deb http://list.test/debian bookworm main\n",
      "sources.list.d/b.sources": "Types: deb\nURIs: http://b.test/d\nSuites: s\nComponents: main",
      "sources.list.d/a.list": "deb http://a.test/d s main\n",
      "sources.list.d/c.list.disabled": "deb http://disabled.test/d s main\n",
      "sources.list.d/d.sources.save": "Types: deb\nURIs: http://saved.test/d\nComponents: main",
      "sources.list.d/bad name.list": "deb http://bad-name.test/d s main\n"},
     "main",
     ["http://list.test/debian", "http://a.test/d", "http://b.test/d"]),
    ("the component asked for",
     {"sources.list": "deb http://one.test/debian bookworm main\n"
                      "deb http://two.test/debian bookworm non-free\n"},
     "non-free",
     ["http://two.test/debian"]),
    ("no source of the component",
     {"sources.list.d/debian.sources": "Types: deb\nURIs: http://one.test/debian\n"
                                       "Suites: bookworm\nComponents: contrib\n"},
     "main",
     []),
    ("no apt sources at all", {}, "main", []),
]


def main():
    script = sys.argv[1]
    failures = 0
    for name, files, component, want in CASES:
        with tempfile.TemporaryDirectory() as folder:
            apt = pathlib.Path(folder)
            (apt / "sources.list.d").mkdir()
            for path, text in files.items():
                (apt / path).write_text(text, encoding="utf-8")
            run = subprocess.run([sys.executable, script, component, str(apt)],
                                 capture_output=True, text=True)
        got = run.stdout.split()
        ok = got == want and run.returncode == (0 if want else 1)
        if not want:
            ok = ok and f"carries the component {component}" in run.stderr
        if not ok:
            failures += 1
            print(f"FAIL: {name}: exit {run.returncode}, printed {got}, want {want}\n{run.stderr}")
    print(f"apt_archives: {len(CASES) - failures} passed, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
