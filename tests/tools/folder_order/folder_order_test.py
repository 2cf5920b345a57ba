#!/usr/bin/env python3
"""Runs tools/folder_order.py (the argument) on small trees and checks what it reports."""
import pathlib
import subprocess
import sys
import tempfile

CHECKER = sys.argv[1]

# (what the tree shows, {file: text}, a line the report must hold, or None when the tree is sound)
CASES = [
    ("includes that run downwards",
     {"board/grid.cpp": '#include "content/quiz.h"\n#include "judge/verdict.h"\n',
      "app/main_win.cpp": '#include "board/grid.h"\n',
      "authoring/base/cp1252.cpp": '#include "authoring/base/cp1252.h"\n#include "content/lzw.h"\n',
      "authoring/commands/cmd_build.cpp":
          '#include "authoring/package/quiz_blocks.h"\n#include "authoring/exe/pe.h"\n'
          '#include "authoring/source/fonts/fonts.h"\n#include "app/main_win.h"\n',
      "authoring/wasm/studio.cpp": '#include "authoring/html/web_page.h"\n#include "web/core.h"\n',
      "authoring/source/text_fit.cpp": '#include "authoring/source/fonts/player_fonts.h"\n'},
     None),
    ("an include upwards", {"content/parser.cpp": '#include "board/grid.h"\n'},
     "content/parser.cpp includes board/, which is not below content/"),
    ("an include of a folder of the same rank", {"media/png.cpp": '  #  include "judge/verdict.h"\n'},
     "media/png.cpp includes judge/, which is not below media/"),
    ("the player including the tool", {"web/core.cpp": '#include "authoring/base/cp1252.h"\n'},
     "web/core.cpp includes authoring/base/, which is not below web/"),
    ("a tool folder including one above it",
     {"authoring/base/file_io.cpp": '#include "authoring/source/quiz_source.h"\n'},
     "authoring/base/file_io.cpp includes authoring/source/, which is not below authoring/base/"),
    ("the commands including the studio's build",
     {"authoring/commands/main.cpp": '#include "authoring/wasm/exports.h"\n'},
     "authoring/commands/main.cpp includes authoring/wasm/, which is not below authoring/commands/"),
    ("the package including the web page",
     {"authoring/package/quiz_assembly.cpp": '#include "authoring/html/web_page.h"\n'},
     "authoring/package/quiz_assembly.cpp includes authoring/html/, which is not below "
     "authoring/package/"),
    ("a tool file outside the ranked folders", {"authoring/helpers.cpp": ""},
     "authoring/helpers.cpp lies in none of the ranked folders of authoring/"),
    ("headers in a circle",
     {"judge/a.h": '#include "judge/b.h"\n', "judge/b.h": '#include "judge/c.h"\n',
      "judge/c.h": '#include "judge/a.h"\n'},
     "include circle: judge/a.h -> judge/b.h -> judge/c.h -> judge/a.h"),
]


def run(files):
    with tempfile.TemporaryDirectory() as root:
        for name, text in files.items():
            path = pathlib.Path(root, name)
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text)
        done = subprocess.run([sys.executable, CHECKER, root], capture_output=True, text=True)
        return done.returncode, done.stdout


failures = 0
for what, files, expected in CASES:
    code, report = run(files)
    if expected is None:
        ok = code == 0 and report == ""
    else:
        ok = code == 1 and expected in report.splitlines()
    if not ok:
        failures += 1
        print(f"FAIL {what}: exit {code}, report:\n{report}")
sys.exit(1 if failures else 0)
