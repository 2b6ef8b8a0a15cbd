"""The processes of a tree and their memory, from /proc."""

import os
import subprocess


def stat_fields():
    """Every process's /proc/PID/stat fields after its command name, by pid: [0] is the state, [1]
    the parent, [3] the session, [19] the start time."""
    fields = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                stat = f.read()
        except OSError:
            continue
        # The command name may hold blanks and parentheses; the fields after its last ")" do not.
        fields[int(entry)] = stat[stat.rfind(")") + 2:].split()
    return fields


def process_tree(root):
    """`root` and every process descended from it."""
    children = {}
    for pid, fields in stat_fields().items():
        children.setdefault(int(fields[1]), []).append(pid)
    tree, todo = [], [root]
    while todo:
        pid = todo.pop()
        tree.append(pid)
        todo.extend(children.get(pid, []))
    return tree


def rollup_kib(pid):
    """The fields of /proc/PID/smaps_rollup in kB ("Rss", "Pss", "Pss_Anon" ...); empty when the
    process is gone."""
    fields = {}
    try:
        with open(f"/proc/{pid}/smaps_rollup") as f:
            for line in f:
                name, _, rest = line.partition(":")
                if rest.strip().endswith("kB"):
                    fields[name] = int(rest.split()[0])
    except OSError:
        return {}
    return fields


def end(proc, grace_s=3):
    """Terminates a child, and kills it when it has not ended after grace_s."""
    proc.terminate()
    try:
        proc.wait(grace_s)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()
