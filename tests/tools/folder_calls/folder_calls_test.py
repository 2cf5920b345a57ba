#!/usr/bin/env python3
"""tools/folder_calls.py on small trees: each case writes a few files and names the reports."""
import pathlib
import sys
import tempfile
import unittest

sys.path.insert(0, str(pathlib.Path(sys.argv.pop(1) if len(sys.argv) > 1 else ".") / "tools"))
import folder_calls  # noqa: E402

APP_PANEL = """#include "board/panel_calls.h"

namespace {

int formatScore(int solved)
{
    return solved;
}

}  // namespace

void showScore(int solved)
{
    formatScore(solved);
}

static void resetPanel() {}

struct Panel {
    void show() {}
};
"""

CASES = [
    ("a board file calls what a board header declares and app defines",
     {"board/panel_calls.h": "void showScore(int solved);\n",
      "board/score.cpp": '#include "board/panel_calls.h"\n\nvoid count()\n{\n    showScore(3);\n}\n'},
     ["board/score.cpp:5 calls showScore, which app/ defines, not below board/"]),
    ("a call on the same line as others, after return",
     {"board/score.cpp": "int count()\n{\n    return showScore(1) + 2;\n}\n"},
     ["board/score.cpp:3 calls showScore, which app/ defines, not below board/"]),
    ("calls down and within the folder are fine",
     {"content/reader.cpp": "int readQuiz(int n)\n{\n    return n;\n}\n",
      "board/score.cpp": "int own(int n)\n{\n    return n;\n}\nint count()\n{\n"
                         "    return readQuiz(own(1));\n}\n"},
     []),
    ("a sibling folder of the same rank is not below",
     {"judge/verdict.cpp": "int judgeVerdict(int n)\n{\n    return n;\n}\n",
      "media/picture.cpp": "int load()\n{\n    return judgeVerdict(2);\n}\n"},
     ["media/picture.cpp:3 calls judgeVerdict, which judge/ defines, not below media/"]),
    ("app's anonymous helpers and static functions link to nothing",
     {"board/score.cpp": "void count()\n{\n    formatScore(1);\n    resetPanel();\n}\n"},
     []),
    ("members, qualified names, declarations, comments and texts are no calls",
     {"board/score.cpp": "struct Local {\n    void showScore(int) {}\n};\n"
                         "void count(Local* local, Local& other)\n{\n"
                         "    local->showScore(1);\n    other.showScore(2);\n    app::showScore(3);\n"
                         "    // showScore(4) happens in the panel\n"
                         "    const char* text = \"showScore(5)\";\n}\n",
      "board/score.h": "void showScore(int solved);\nint* showScore(char c);\n"},
     []),
    ("a local lambda or helper of the same name is the caller's own",
     {"board/score.cpp": "void count()\n{\n    auto showScore = [](int) {};\n    showScore(1);\n}\n",
      "board/other.cpp": "namespace {\n\nvoid showScore(int) {}\n\n}  // namespace\n\n"
                         "void count2()\n{\n    showScore(1);\n}\n"},
     []),
]


class FolderCalls(unittest.TestCase):
    def test_cases(self):
        for name, files, want in CASES:
            with self.subTest(name), tempfile.TemporaryDirectory() as folder:
                root = pathlib.Path(folder)
                for relative, text in {"app/header_panel.cpp": APP_PANEL, **files}.items():
                    (root / relative).parent.mkdir(parents=True, exist_ok=True)
                    (root / relative).write_text(text, encoding="latin-1")
                self.assertEqual(folder_calls.problems(root), want)


if __name__ == "__main__":
    unittest.main()
