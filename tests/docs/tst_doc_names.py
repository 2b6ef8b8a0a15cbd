#!/usr/bin/env python3
"""tools/doc_names.py on the fixture tree beside this file, with one more document per case: the
fixture's own documents name only what is there, in every form the checker reads, so each case's
findings are the ones its document plants, at their lines, and the check fails exactly when there
is one."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
CHECKER = os.path.join(HERE, "..", "..", "tools", "doc_names.py")

# (case, the document it is written to, its lines, the (line, name) of each finding it must give)
CASES = [
    ("names that are there", "case.md", ["`FixturePanel`, `app/panel.h` and app/panel.h."], []),
    ("a path not in the tree", "case.md", ["The panel moved to `app/window/panel.h`."], [(1, "app/window/panel.h")]),
    ("a code name not in the tree", "case.md", ["", "It opens with `FixturePanel::openPanel()`."],
     [(2, "FixturePanel::openPanel()")]),
    ("a path of the tree's folders without back-quotes", "case.md", ["See app/controls.h."], [(1, "app/controls.h")]),
    ("a link to a file not there", "case.md", ["[the guide](guide.md)"], [(1, "guide.md")]),
    ("one form of a brace that is not there", "case.md", ["`app/panel.{h,cpp}`"], [(1, "app/panel.{h,cpp}")]),
    ("a glob that matches nothing", "case.md", ["`app/*.cpp`"], [(1, "app/*.cpp")]),
    ("a command whose program is not there", "case.md", ["`app/run --demo`"], [(1, "app/run")]),
    ("a code block's names and a command are not read", "case.md",
     ["```", "`NoneAtAll` NoneAtAll", "```", "`make none`"], []),
    ("a code block's command whose program is not there", "case.md",
     ["", "    app/panel.h", "    sh -c 'app/run --demo'"], [(3, "app/run")]),
    ("a fenced block's path not there", "case.md", ["```", "app/gone.h", "```"], [(2, "app/gone.h")]),
    ("the names that are not code", "case.md", ["`build-demo/demo.lock`, `x11vnc`"], []),
    ("a Qt class the code does not use", "case.md", ["`QString`"], [(1, "QString")]),
    ("a port's document may name the libraries' own", "porting.md", ["`QString`, `QNoSuchClassAnywhere`"],
     [(1, "QNoSuchClassAnywhere")]),
    ("each finding on its own line", "case.md", ["`GoneOne`", "`FixturePanel`", "`gone/two.h`"],
     [(1, "GoneOne"), (3, "gone/two.h")]),
]


def check(doc, case_lines):
    """The checker's exit status and its findings as (document, line, name), on the fixture with
    docs/<doc> holding case_lines."""
    with tempfile.TemporaryDirectory() as root:
        tree = os.path.join(root, "tree")
        shutil.copytree(os.path.join(HERE, "fixture"), tree)
        with open(os.path.join(tree, "docs", doc), "w", encoding="utf-8") as f:
            f.write("\n".join(case_lines) + "\n")
        run = subprocess.run([sys.executable, CHECKER, "--root", tree], capture_output=True, text=True, timeout=30)
    findings = []
    for line in run.stdout.splitlines():
        place, _, rest = line.partition(": ")
        doc, _, number = place.rpartition(":")
        findings.append((doc, int(number), rest.partition(" — ")[0]))
    return run.returncode, findings, run.stdout + run.stderr


class DocNames(unittest.TestCase):
    def test_cases(self):
        for case, doc, lines, expected in CASES:
            with self.subTest(case):
                status, findings, output = check(doc, lines)
                self.assertEqual(findings, [("docs/" + doc, n, name) for n, name in expected], output)
                self.assertEqual(status, 1 if expected else 0, output)


if __name__ == "__main__":
    unittest.main()
