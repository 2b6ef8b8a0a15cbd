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

# (case, the document's lines, the (line, name) of each finding it must give)
CASES = [
    ("names that are there", ["`FixturePanel`, `app/panel.h` and app/panel.h."], []),
    ("a path not in the tree", ["The panel moved to `app/window/panel.h`."], [(1, "app/window/panel.h")]),
    ("a code name not in the tree", ["", "It opens with `FixturePanel::openPanel()`."],
     [(2, "FixturePanel::openPanel()")]),
    ("a path of the tree's folders without back-quotes", ["See app/controls.h."], [(1, "app/controls.h")]),
    ("a link to a file not there", ["[the guide](guide.md)"], [(1, "guide.md")]),
    ("one form of a brace that is not there", ["`app/panel.{h,cpp}`"], [(1, "app/panel.{h,cpp}")]),
    ("a glob that matches nothing", ["`app/*.cpp`"], [(1, "app/*.cpp")]),
    ("a command whose program is not there", ["`app/run --demo`"], [(1, "app/run")]),
    ("a code block and a command are not read", ["```", "`app/none.h` `NoneAtAll`", "```", "`make none`"], []),
    ("the names that are not code", ["`build-demo/demo.lock`, `x11vnc`"], []),
    ("each finding on its own line", ["`GoneOne`", "`FixturePanel`", "`gone/two.h`"],
     [(1, "GoneOne"), (3, "gone/two.h")]),
]


def check(case_lines):
    """The checker's exit status and its findings as (document, line, name), on the fixture with
    docs/case.md holding case_lines."""
    with tempfile.TemporaryDirectory() as root:
        tree = os.path.join(root, "tree")
        shutil.copytree(os.path.join(HERE, "fixture"), tree)
        with open(os.path.join(tree, "docs", "case.md"), "w", encoding="utf-8") as f:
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
        for case, lines, expected in CASES:
            with self.subTest(case):
                status, findings, output = check(lines)
                self.assertEqual(findings, [("docs/case.md", n, name) for n, name in expected], output)
                self.assertEqual(status, 1 if expected else 0, output)


if __name__ == "__main__":
    unittest.main()
