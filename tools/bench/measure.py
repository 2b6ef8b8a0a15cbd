"""Readings the bench takes of processes, and the statistics it prints."""

import os
import re
import statistics
import threading
from array import array

from peers.processes import process_tree, rollup_kib, stat_fields


def _kind(pid):
    try:
        with open(f"/proc/{pid}/cmdline", "rb") as f:
            args = f.read().split(b"\0")
    except OSError:
        return "?"
    for a in args:
        if a.startswith(b"--type="):
            return a[7:].decode()
    # Chromium writes its arguments over its own name, separated by blanks.
    return os.path.basename(args[0].decode().split(" ")[0]) if args and args[0] else "?"


def pss_tree_kib(root):
    """Proportional set size (kB, from smaps_rollup) of each process of root's tree, and the sum.
    Each part is (pid, kind, pss, {"anon": ..., "file": ..., "shmem": ...})."""
    parts = []
    for pid in process_tree(root):
        fields = rollup_kib(pid)
        if "Pss" in fields:
            parts.append((pid, _kind(pid), fields["Pss"],
                          {k[4:].lower(): fields[k] for k in ("Pss_Anon", "Pss_File", "Pss_Shmem") if k in fields}))
    return sum(p[2] for p in parts), parts


def unique_tree_kib(root):
    """Resident memory of root's tree with every physical page counted once, however many of the
    tree's processes map it, and none of it divided with processes outside the tree (which PSS
    does, so a machine running other engine programs lowers PSS). Needs root to read page frames;
    None otherwise."""
    frames = set()
    page = os.sysconf("SC_PAGE_SIZE")
    for pid in process_tree(root):
        try:
            ranges, current = [], None
            with open(f"/proc/{pid}/smaps") as f:
                for line in f:
                    if line[0] in "0123456789abcdef":
                        start, end = line.split(" ", 1)[0].split("-")
                        current = (int(start, 16), int(end, 16))
                    elif line.startswith("Rss:") and current and int(line.split()[1]) > 0:
                        ranges.append(current)
            with open(f"/proc/{pid}/pagemap", "rb", buffering=0) as pagemap:
                for start, end in ranges:
                    entries = array("Q")
                    entries.frombytes(os.pread(pagemap.fileno(), (end - start) // page * 8, start // page * 8))
                    frames.update(e & ((1 << 55) - 1) for e in entries if e >> 63)
        except OSError:
            continue
    frames.discard(0)
    return len(frames) * page // 1024 if frames else None


def outside_mappers(root, library="libQt6WebEngineCore"):
    """How many processes outside root's tree map `library`: PSS divides the pages of a shared
    library among all of them, so other engine programs running on the machine lower a tree's PSS,
    and lower it more for a tree of fewer processes."""
    tree = set(process_tree(root))
    count = 0
    for entry in os.listdir("/proc"):
        if not entry.isdigit() or int(entry) in tree:
            continue
        try:
            with open(f"/proc/{entry}/maps") as f:
                if library in f.read():
                    count += 1
        except OSError:
            continue
    return count


def engine_program(pid):
    """What engine program `pid` is, by its name or, failing that, by the engine library it maps:
    "QtWebEngineProcess", "chromium", "falkon", "telvorix client", "other Qt WebEngine program";
    None for any other process, or one that has ended."""
    try:
        with open(f"/proc/{pid}/cmdline", "rb") as f:
            first = f.read().split(b"\0")[0].decode("utf-8", "replace")
    except OSError:
        return None
    # Chromium writes its arguments over its own name, separated by blanks.
    name = os.path.basename(first.split(" ")[0])
    for kind, names in (("QtWebEngineProcess", ("QtWebEngineProcess",)), ("chromium", ("chromium", "chrome")),
                        ("falkon", ("falkon",)), ("telvorix client", ("telvorix_musteri_paneli",))):
        if name in names:
            return kind
    try:
        with open(f"/proc/{pid}/maps") as f:
            return "other Qt WebEngine program" if "libQt6WebEngineCore" in f.read() else None
    except OSError:
        return None


class OutsideEngines:
    """Watches the machine, every `period_s` while the run lasts, for engine programs that are not
    the run's own: other users' clients, tests, Chromium. They share the engine's pages with the
    run's programs and so lower every PSS the run measures. The run's own are this process's
    descendants and whatever is left in the sessions of the children it started (`own_sessions`,
    a set it fills as it starts them: a helper can outlive its parent and be adopted by init)."""

    def __init__(self, own_sessions, period_s=2.0):
        self.seen = {}  # (pid, start time) -> kind
        self.most_at_once = 0
        self._checked = {}
        self._own = os.getpid()
        self._own_sessions = own_sessions
        self._stop = threading.Event()
        self._thread = threading.Thread(target=self._loop, args=(period_s,), daemon=True)
        self._thread.start()

    def stop(self):
        self._stop.set()
        self._thread.join(5)

    def kinds(self):
        """How many distinct processes of each kind were seen during the run."""
        counts = {}
        for kind in list(self.seen.values()):
            counts[kind] = counts.get(kind, 0) + 1
        return counts

    def _loop(self, period_s):
        while not self._stop.is_set():
            self.scan()
            self._stop.wait(period_s)

    def scan(self):
        parents, starts, sessions = {}, {}, {}
        for pid, fields in stat_fields().items():
            parents[pid], sessions[pid], starts[pid] = int(fields[1]), int(fields[3]), fields[19]
        running = 0
        for pid, start in starts.items():
            key = (pid, start)
            if key in self._checked:
                running += 1 if self._checked[key] else 0
                continue
            ancestor, ours = pid, sessions[pid] in self._own_sessions
            for _ in range(64):
                if ancestor == self._own:
                    ours = True
                    break
                if ancestor <= 1 or ancestor not in parents:
                    break
                ancestor = parents[ancestor]
            kind = None if ours else engine_program(pid)
            self._checked[key] = kind
            if kind:
                self.seen[key] = kind
                running += 1
        self.most_at_once = max(self.most_at_once, running)


def drawing(pid):
    """How a program draws, seen from the libraries it has loaded: "OpenGL" when a GL driver is in
    (Mesa's, llvmpipe included, or NVIDIA's), "software" when none is; None when it has ended."""
    try:
        with open(f"/proc/{pid}/maps") as f:
            maps = f.read()
    except OSError:
        return None
    return "OpenGL" if re.search(r"/dri/[^/\s]*_dri\.so|libGLX_nvidia", maps) else "software"


def summary(values):
    """median, quartiles and extremes of a list of numbers, None entries (runs that failed) left out;
    None when no number is left."""
    v = sorted(x for x in values if x is not None)
    if not v:
        return None
    if len(v) >= 2:
        q1, _, q3 = statistics.quantiles(v, n=4, method="inclusive")
    else:
        q1 = q3 = v[0]
    return {"n": len(v), "median": statistics.median(v), "p25": q1, "p75": q3, "min": v[0], "max": v[-1]}


def ratio(numerators, denominators):
    """The ratio of the medians, and the spread of the ratios of the runs taken side by side: the two
    lists go round by round, None for a run that failed, whose round then gives no pair."""
    a, b = summary(numerators), summary(denominators)
    if not a or not b or not b["median"]:
        return None
    pairs = [x / y for x, y in zip(numerators, denominators) if x is not None and y]
    return {"of_medians": a["median"] / b["median"], "pairs": summary(pairs)}
