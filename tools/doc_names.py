#!/usr/bin/env python3
"""Checks that the documents name what is there: every file path and every code name that README.md,
CONTRIBUTING.md and docs/*.md put in back-quotes, every path of the tree's own folders they write
without them (platform/widgets/form.cpp; in code blocks too, so the commands they show run what is there),
and every file they link to.

    tools/doc_names.py [--root DIR]

- A path (a name with a "/" or a source file's ending: `platform/failure.h`, `client.{h,cpp}`,
  `tests/tst_*.cpp`, `platform/fonts`) must name a file or folder of the tree: from the repository's
  top, from the document's folder, or as the tail of a tracked path (`support/window_controls.h`,
  written under tests/). Braces and globs are read as the docs use them; `<concern>` and `…` stand for
  any text; a name without its ending stands for the file pair (`platform/fonts`), and `name.h` for
  the file the build makes of `name.h.in`. A path the code makes at run time counts when a tracked
  source file spells it as the document does (`zoom.json`, `telvorix/browser`).
- A code name (identifier-like: `Tana`, `Tana::FormShow`, `platform::browser::engine()`,
  `wb->ProxySettings`, `QWebEngineView`, `QTRY_*_WITH_TIMEOUT`) must have each of its parts in a
  tracked file that is not a document: the documents describe this code, so a Qt class they name is
  one the code uses (a class the code has stopped using is stale there). docs/porting.md describes
  code a Windows build would have: there a name may also be declared by the library headers, the
  system's (/usr/include: Qt, the C++ library) or the Windows API's (Debian's mingw-w64-x86-64-dev).
- Names that are neither (a window manager's atoms, programs of Debian's, the folders the client
  makes at run time) are listed, each group with why, in tools/doc_names.txt.

Anything else in back-quotes (a command with its arguments, a URL, a quoted value, a caption) is not
checked, but for a command's program when it is a path of the tree. Prints each finding as
file:line: name — why, and exits with status 1 when there is one."""

import argparse
import fnmatch
import glob
import os
import re
import subprocess
import sys

DOCS = ("README.md", "CONTRIBUTING.md", "docs/*.md")
ABOUT_A_PORT = ("docs/porting.md",)
FIXTURE = "tests/docs/fixture/"
HEADER_FOLDERS = ("/usr/include", "/usr/share/mingw-w64/include")
SOURCE_ENDINGS = (".cpp", ".h", ".in", ".py", ".cmake", ".md", ".png", ".svg", ".sh", ".xml", ".desktop", ".txt")
NOT_SOURCE = (".md", ".png", ".svg", ".ico")  # the documents do not vouch for themselves
IDENTIFIER = r"[A-Za-z_~$][\w*]*"
# Parts joined by ::, . or ->, each perhaps with template arguments, the whole perhaps called.
CODE_NAME = re.compile(rf"^{IDENTIFIER}(?:<[^<>]*>)?(?:(?:::|\.|->){IDENTIFIER}(?:<[^<>]*>)?)*(?:\(.*\))?$")
PART = re.compile(IDENTIFIER)
TOKEN = re.compile(r"[^\W\d]\w*")
SPAN = re.compile(r"(`+)(.+?)\1")
LINK = re.compile(r"\]\(([^)\s]+)\)")


def tracked_files(root):
    """The tree's files, relative to root: git's when root is in a work tree, else all of them."""
    try:
        out = subprocess.run(["git", "-C", root, "ls-files", "-z"], capture_output=True, check=True).stdout
        files = [f for f in out.decode().split("\0") if f and os.path.isfile(os.path.join(root, f))]
    except (OSError, subprocess.CalledProcessError):
        files = []
    if files:
        return files
    found = []
    for folder, dirs, names in os.walk(root):
        dirs[:] = [d for d in dirs if d != ".git"]
        found += [os.path.relpath(os.path.join(folder, n), root) for n in names]
    return found


def read_not_code(path):
    """The names of tools/doc_names.txt: one a line, globs allowed, "#" starting a comment."""
    with open(path, encoding="utf-8") as f:
        return [n for n in (line.split("#", 1)[0].strip() for line in f) if n]


def expand_braces(text):
    match = re.search(r"\{([^{}]*)\}", text)
    if not match:
        return [text]
    return [w for choice in match.group(1).split(",")
            for w in expand_braces(text[:match.start()] + choice + text[match.end():])]


def is_path(name):
    if re.search(r"\s|://|^[~$/\\\"'-]|\\", name):
        return False
    return "/" in name or name.endswith(SOURCE_ENDINGS) or re.search(r"\.\{[\w,]+\}$", name) is not None


class Tree:
    def __init__(self, root, not_code):
        self.root = root
        self.not_code = not_code
        # The check's own fixture names things that are not there on purpose.
        files = [f for f in tracked_files(root) if not f.startswith(FIXTURE)]
        self.paths = set(files)
        self.top_folders = sorted({f.split("/")[0] for f in files if "/" in f})
        for f in files:
            parts = f.split("/")
            self.paths.update("/".join(parts[:i]) + "/" for i in range(1, len(parts)))
        texts = []
        for f in files:
            if not f.endswith(NOT_SOURCE):
                with open(os.path.join(root, f), encoding="utf-8", errors="ignore") as text:
                    texts.append(text.read())
        self.source = "\n".join(texts)
        self.tokens = set(TOKEN.findall(self.source))

    def listed(self, name):
        return any(fnmatch.fnmatchcase(name, entry) for entry in self.not_code)

    def has_path(self, pattern, doc_folder):
        folder = pattern.endswith("/")
        pattern = pattern.rstrip("/")
        here = os.path.normpath(os.path.join(doc_folder, pattern))
        forms = [pattern, here, "*/" + pattern]
        if not folder and not re.search(r"\.\w+$", pattern):
            forms += [f + ".*" for f in forms]  # a file pair named without its ending
        elif not folder:
            forms += [f + ".in" for f in forms]  # made by the build from its template
        forms = [f + "/" for f in forms] if folder else forms + [f + "/" for f in forms]
        return any(fnmatch.filter(self.paths, f) if any(c in f for c in "*?[") else f in self.paths for f in forms)

    def missing_path(self, name, doc_folder):
        pattern = re.sub(r"<[^<>]*>|…", "*", name)
        if pattern.startswith(":/"):
            pattern = pattern[2:]  # a resource of the executable, named by its file
        return [p for p in expand_braces(pattern) if not self.has_path(p, doc_folder) and not self.spelt(p)]

    def spelt(self, path):
        """Whether a tracked source file spells path as it is written, not inside a longer name."""
        return "*" not in path and re.search(r"(?<![\w.-])" + re.escape(path), self.source) is not None

    def missing_parts(self, name):
        bare = re.sub(r"<[^<>]*>", "", re.sub(r"\(.*\)$", "", name))
        parts = [p.lstrip("~$") for p in PART.findall(bare)]
        return [p for p in parts if p and not (fnmatch.filter(self.tokens, p) if "*" in p else p in self.tokens)]


def in_headers(names):
    """Which of names the library headers declare: one grep for all of them."""
    folders = [f for f in HEADER_FOLDERS if os.path.isdir(f)]
    if not names or not folders:
        return set()
    run = subprocess.run(["grep", "-rhowF", "--include=*.h", "--include=Q*", "-e", "\n".join(sorted(names))]
                         + folders, capture_output=True, text=True, errors="ignore")
    return set(run.stdout.split())


def spans(text, top_folders):
    """(line number, back-quoted text, False) outside fenced and indented code blocks, the same for
    a path of the tree's own folders written without back-quotes, in the code blocks too (the
    commands they show: `tools/run --demo`), and (line number, link target, True) of the links."""
    bare_path = re.compile(r"(?<![\w./~$-])(?:" + "|".join(map(re.escape, top_folders)) + r")/[\w./{},*<>…-]*")
    fenced = False
    for number, line in enumerate(text.split("\n"), 1):
        if line.lstrip().startswith("```"):
            fenced = not fenced
            continue
        if fenced or (line.startswith("    ") and not line.lstrip().startswith(("-", "|"))):
            for match in bare_path.finditer(line.split("#", 1)[0]):
                yield number, match.group(0).rstrip(".,;:"), False
            continue
        for match in SPAN.finditer(line):
            yield number, match.group(2).strip(), False
        prose = SPAN.sub("", line)
        for match in LINK.finditer(prose):
            yield number, match.group(1), True
        for match in bare_path.finditer(LINK.sub("]", prose)):
            yield number, match.group(0).rstrip(".,;:"), False


def doubts(tree, doc):
    """(line, name, why) for a path that is not there, (line, name, [parts]) for a code name whose
    parts the tree does not have: the library headers are asked about those once for all docs."""
    doc_folder = os.path.dirname(doc)
    with open(os.path.join(tree.root, doc), encoding="utf-8") as f:
        text = f.read()
    for number, name, is_link in spans(text, tree.top_folders):
        if is_link:
            target = name.split("#", 1)[0]
            if target and not re.match(r"^[a-z]+:", target):
                path = os.path.normpath(os.path.join(doc_folder, target))
                if path not in tree.paths and path + "/" not in tree.paths:
                    yield number, name, "the link's file is not in the tree"
            continue
        if tree.listed(name):
            continue
        if " " in name:
            first = name.split()[0]
            if "/" in first and is_path(first) and not tree.listed(first):
                name = first  # a command: its program
            else:
                continue
        if is_path(name) and not re.match(r"^[\w:]+\(", name):
            missing = tree.missing_path(name, doc_folder)
            if missing:
                pattern = re.sub(r"<[^<>]*>|…", "*", name)
                yield number, name, "no such file or folder in the tree" + (
                    f" ({', '.join(missing)})" if missing != [pattern] else "")
        elif CODE_NAME.match(name):
            missing = tree.missing_parts(name)
            if missing:
                yield number, name, missing


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    top = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser.add_argument("--root", default=top, help="the tree whose documents are checked")
    args = parser.parse_args()
    tree = Tree(args.root, read_not_code(os.path.join(os.path.dirname(os.path.abspath(__file__)), "doc_names.txt")))
    docs = sorted({d for pattern in DOCS for d in glob.glob(pattern, root_dir=args.root)})
    found = [(doc, number, name, why) for doc in docs for number, name, why in doubts(tree, doc)]
    declared = in_headers({p for doc, _, _, why in found if isinstance(why, list) and doc in ABOUT_A_PORT
                           for p in why if "*" not in p})
    findings = 0
    for doc, number, name, why in found:
        if isinstance(why, list):
            why = [p for p in why if p not in declared or doc not in ABOUT_A_PORT]
            if not why:
                continue
            why = f"{', '.join(why)} in no tracked source file" + (" nor library header" if doc in ABOUT_A_PORT else "")
        print(f"{doc}:{number}: {name} — {why}")
        findings += 1
    sys.stdout.flush()
    print(f"tools/doc_names.py: {len(docs)} documents, {findings} names not in the tree", file=sys.stderr)
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main())
