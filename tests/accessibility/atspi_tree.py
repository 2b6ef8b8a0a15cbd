#!/usr/bin/env python3
"""Prints the accessible tree of one process as a screen reader reads it over AT-SPI: one line per
object, "depth<TAB>role<TAB>name<TAB>text", for the application whose process id is given."""
import sys

import pyatspi


def text_of(accessible):
    try:
        text = accessible.queryText()
        return text.getText(0, min(text.characterCount, 200))
    except (NotImplementedError, AttributeError, Exception):
        return ""


def one_field(text):
    """`text` on one line of the tree's tab-separated output."""
    return text.replace("\t", " ").replace("\n", " ")


def walk(accessible, depth, out, limit=4000):
    if len(out) >= limit or depth > 40:
        return
    try:
        role = accessible.getRoleName()
        name = accessible.name or ""
    except Exception:
        return
    out.append(f"{depth}\t{role}\t{one_field(name)}\t{one_field(text_of(accessible))}")
    try:
        count = accessible.childCount
    except Exception:
        return
    for i in range(count):
        try:
            child = accessible.getChildAtIndex(i)
        except Exception:
            continue
        if child is not None:
            walk(child, depth + 1, out, limit)


def main():
    pid = int(sys.argv[1])
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        try:
            if app is None or app.get_process_id() != pid:
                continue
        except Exception:
            continue
        out = []
        walk(app, 0, out)
        print("\n".join(out))
        return 0
    print(f"no application of process {pid} on the bus", file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main())
