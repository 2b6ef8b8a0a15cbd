#!/usr/bin/env python3
"""The bench's table, made from its results: tools/bench/bench prints it at the end of a run, and

    tools/bench/report.py [--doc] [build-bench/bench.json]

prints it again from a run's bench.json, or with --doc puts it in docs/performance.md, in place of
the last run's. Each row is also
an object with stable keys: client_ms or client_mib, against_ms or against_mib, ratio, goal, met. The
rows of the goals' block, at the table's end, have for "goal" an object: the goal's name (G1 ...),
its bar and the figure's value (each a ratio, a time in ms or a count of lost presses), and met: true,
false, or null when it was not measured."""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from measure import ratio, summary  # noqa: E402 -- sys.path set first


def _spread(s):
    return [round(s["p25"], 2), round(s["p75"], 2)] if s else None


def _fmt(s, unit="ms", digits=0):
    if not s:
        return "n/a"
    f = f"{{:.{digits}f}}"
    return f"{f.format(s['median'])} {unit} [{f.format(s['p25'])}–{f.format(s['p75'])}]"


class Rows:
    """The table's rows as text cells and as objects for bench.json."""

    def __init__(self):
        self.cells = [("figure", "client", "against", "ratio / value", "goal")]
        self.objects = []

    def add(self, label, client, against_name, against, unit="ms", r=None, goal=None, met=None, note="",
            digits=0, spread="p25–p75"):
        """`client` and `against` are summaries; `r` a ratio from measure.ratio; `goal` the text of
        the goal, `met` whether the figure meets it."""
        key = "mib" if unit == "MiB" else "ms"
        ratio_text = ""
        if r:
            lo, hi = (r["pairs"][k] for k in (("min", "max") if spread == "min–max" else ("p25", "p75")))
            ratio_text = f"{r['of_medians']:.2f}"
            if r["pairs"].get("n", 0) > 1:  # a ratio of one pair of medians has no spread of its own
                ratio_text += f" [{lo:.2f}–{hi:.2f}]"
        verdict = "" if goal is None else f"{goal} {'n/a' if met is None else 'met' if met else 'MISSED'}"
        against_text = f"{against_name} {_fmt(against, unit, digits)}" if against else against_name
        self.cells.append((label, _fmt(client, unit, digits), against_text, ratio_text, f"{verdict} {note}".strip()))
        self.objects.append({
            "row": label.strip(), f"client_{key}": client and round(client["median"], 2),
            "client_spread": _spread(client), "against": against_name,
            f"against_{key}": against and round(against["median"], 2), "against_spread": _spread(against),
            "ratio": r and round(r["of_medians"], 3),
            "ratio_spread": ([round(r["pairs"][k], 3) for k in ("p25", "p75", "min", "max")]
                             if r and r["pairs"].get("n", 0) > 1 else None),
            "goal": goal, "met": met, "note": note or None})

    def add_count(self, label, client, against_text, goal, met, value_text):
        self.cells.append((label, client["text"], against_text, value_text, f"{goal} {'met' if met else 'MISSED'}"))
        self.objects.append({"row": label.strip(), "client_count": client["count"], "against": against_text,
                             "ratio": None, "goal": goal, "met": met})

    def add_goal(self, name, label, client, against_name, against, value_text, bar_text, value, bar, met, note,
                 unit="ms"):
        """A goal's row: its figure beside what it is held to, its value and bar as text, and in
        bench.json as the object "goal" (name, bar, value, met); met None when not measured."""
        key = "mib" if unit == "MiB" else "ms"
        verdict = "not measured" if met is None else "met" if met else "MISSED"
        against_text = f"{against_name} {_fmt(against, unit, 1)}" if against else against_name
        self.cells.append((label, _fmt(client, unit, 1) if client else "", against_text, value_text,
                           f"{bar_text} {verdict} ({note})" if note else f"{bar_text} {verdict}".strip()))
        self.objects.append({
            "row": label.strip(), f"client_{key}": client and round(client["median"], 2),
            "client_spread": _spread(client), "against": against_name,
            f"against_{key}": against and round(against["median"], 2), "against_spread": _spread(against),
            "goal": {"name": name, "bar": bar, "bar_text": bar_text, "value": value, "met": met},
            "met": met, "note": note or None})

    def text(self):
        widths = [max(len(str(row[i])) for row in self.cells) for i in range(5)]
        lines = []
        for k, row in enumerate(self.cells):
            lines.append("  ".join(str(cell).ljust(widths[i]) for i, cell in enumerate(row)).rstrip())
            if k == 0:
                lines.append("  ".join("-" * w for w in widths))
        return lines


def _below(r, goal):
    return None if not r else r["of_medians"] <= goal


def _startup(rows, results):
    s, st = results.get("startup"), results.get("steps")
    if s:
        rows.add("1 start-up, window mapped", s["client_exec_to_mapped_ms"], "floor", s["floor_exec_to_mapped_ms"],
                 r=s["ratio_to_floor_mapped"], goal="<= 1.05", met=_below(s["ratio_to_floor_mapped"], 1.05))
    if s and s.get("bare_exec_to_mapped_ms"):
        rows.add("  against the bare window", s["client_all_exec_to_mapped_ms"], "bare window",
                 s["bare_exec_to_mapped_ms"], r=s.get("ratio_to_bare_mapped"), note="(Qt Widgets alone, same rounds)")
    if st and st.get("ready"):
        rd = st["ready"]
        rows.add("  ready (driver)", rd["client_ms"], "floor loadFinished", rd["floor_loadFinished_ms"], r=rd["ratio"],
                 goal="<= 1.15", met=_below(rd["ratio"], 1.15))
    if st:
        c, f = st["client_ms_since_exec"], st["floor_ms_since_exec"]
        if "exposed" in c and "exposed" in f:
            of_medians = c["exposed"]["median"] / f["exposed"]["median"]
            rows.add("  first expose (driver)", c["exposed"], "floor", f["exposed"],
                     r={"of_medians": of_medians, "pairs": {k: of_medians for k in ("p25", "p75", "min", "max")}})


def _memory(rows, results):
    m = results.get("memory")
    if not m:
        return
    rows.add("2 memory, PSS of the tree", m["client_pss_mib"], "floor", m["floor_pss_mib"], unit="MiB", r=m["ratio"],
             goal="<= 1.05", met=_below(m["ratio"], 1.05), spread="min–max")
    if m.get("unique_ratio"):
        o = m.get("outside_engine_processes")
        rows.add("  pages counted once", m["client_unique_mib"], "floor", m["floor_unique_mib"], unit="MiB",
                 r=m["unique_ratio"], spread="min–max",
                 note=f"(PSS alone; {o['median']:.0f} other engine processes ran)" if o else "")
    if m.get("floor_opengl_pss_mib"):
        drew = {side: "/".join(kinds) or "?" for side, kinds in m.get("drawing", {}).items()}
        sides = (f"client and floor drew {drew.get('client')}" if drew.get("client") == drew.get("floor")
                 else f"client drew {drew.get('client')}, floor {drew.get('floor')}")
        rows.add("  floor drawing through OpenGL", m["client_pss_mib"], "floor (OpenGL)", m["floor_opengl_pss_mib"],
                 unit="MiB", r=m.get("opengl_ratio"), spread="min–max",
                 note=f"(the engine's default; {sides} on this display)")
    mp = m.get("main_process_pss_mib")
    if mp:
        rows.cells.append(("  main process PSS, anon", f"{mp['client']['anon']:.0f} MiB",
                           f"floor {mp['floor']['anon']:.0f} MiB",
                           f"files: {mp['client']['file']:.0f} against {mp['floor']['file']:.0f} MiB", ""))


def _peers(rows, results):
    """Chromium and Falkon, from the memory figure's rounds: each figure of theirs beside the
    client's (the goal: the client ahead, by the margin printed) and beside the floor's."""
    m, st = results.get("memory"), results.get("steps")
    if not m or not m.get("peers"):
        return
    client_runs, floor_runs = m["runs"]["client"], m["runs"]["floor"]
    ready = st["ready"]["client_ms"] if st and st.get("ready") else None
    for name, peer in m["peers"].items():
        runs, label = peer["runs"], peer["label"]
        if not any(runs):
            rows.cells.append((f"6 {label}", "no run loaded the page", "", "", ""))
            continue

        def field(of, key, scale):  # round by round, None where a run failed
            return [r[key] / scale if r and r.get(key) is not None else None for r in of]
        figures = (("window mapped", "mapped_ms", True, "ms", 1), ("page requested", "request_ms", False, "ms", 1),
                   ("PSS of the tree", "pss_kib", True, "MiB", 1024))
        for k, (what, key, client_has, unit, scale) in enumerate(figures):
            theirs, floor = field(runs, key, scale), field(floor_runs, key, scale)
            to_floor = ratio(theirs, floor)
            if not client_has:  # the client requests no page at start: its ready stands beside theirs
                client, r = ready, ready and ratio([ready["median"]], [summary(theirs)["median"]])
                what_client = " (client: ready)"
            else:
                values = field(client_runs, key, scale)
                client, r = summary(values), ratio(values, theirs)
                what_client = ""
            margin = f"ahead by {1 - r['of_medians']:.0%}" if r and r["of_medians"] < 1 else "behind"
            floor_text = f"; {label} {to_floor['of_medians']:.2f}x the floor" if to_floor else ""
            rows.add(f"{'6' if k == 0 else ' '} {label}: {what}{what_client}", client, label, summary(theirs),
                     unit=unit, r=r, goal="< 1", met=None if client is None else r is not None and r["of_medians"] < 1,
                     note=f"({margin if client else 'not measured in this run'}{floor_text})",
                     spread="min–max" if unit == "MiB" else "p25–p75")


def _commands(rows, results):
    p = results.get("presses")
    if p:
        c = p["press_to_connect_ms"]
        rows.add("3 GÖRÜŞMELER to CONNECT", c, "primer", p["press_to_primerFinished_ms"], digits=1, goal="< 10 ms",
                 met=c is not None and c["median"] < 10,
                 note=f"(primer share {p['primer_share']:.0%})" if p.get("primer_share") is not None else "")
        first = results.get("first_presses")
        if first:
            connect = [x["connect_ms"] for x in first if x["connect_ms"] is not None]
            rows.add("  first press after start", summary(connect), "real client, pointer", None, digits=1)
    lo = results.get("load")
    if lo and lo.get("ratio_to_transfers") is not None:
        def one(v):  # a figure the program gives as its median alone
            return {"median": v, "p25": v, "p75": v}
        r = {"of_medians": lo["ratio_to_transfers"],
             "pairs": {k: lo["ratio_to_transfers"] for k in ("p25", "p75", "min", "max")}}
        rows.add("4 settings load, 4 GETs", one(lo["load_ms"]), "curl's transfers", one(lo["curl_transfers_ms"]),
                 digits=2, r=r, goal="<= 1.0", met=lo["ratio_to_transfers"] <= 1.0,
                 note="(at start: the fetcher up, started with the application object)")
        if lo.get("starting_ms") is not None and lo.get("ratio_to_process") is not None:
            r = {"of_medians": lo["ratio_to_process"],
                 "pairs": {k: lo["ratio_to_process"] for k in ("p25", "p75", "min", "max")}}
            rows.add("  a later load, its fetcher started", one(lo["starting_ms"]), "curl's whole process",
                     one(lo["curl_process_ms"]), digits=2, r=r, goal="<= 1.2", met=lo["ratio_to_process"] <= 1.2,
                     note="(AYARLAR: a process started and four transfers, on both sides)")
    elif lo:
        rows.cells.append(("4 settings load, 4 GETs", "failed: " + " ".join(lo["errors"])[:60], "", "", ""))
    if p:
        rows.add_count("5 proxy switches", _wrong(p), f"{p['not_arrived']} not arrived", "0", p["wrong_proxy"] == 0,
                       str(p["wrong_proxy"]))
    ctl = results.get("control")
    if ctl:
        rows.add_count("  control: no take-up", _wrong(ctl), f"{ctl['not_arrived']} not arrived", "> 0",
                       ctl["wrong_proxy"] > 0, str(ctl["wrong_proxy"]))


def _wrong(presses):
    """The count of presses that reached a wrong proxy, as add_count takes it."""
    return {"count": presses["wrong_proxy"], "text": f"{presses['wrong_proxy']} of {presses['presses']} wrong"}


def _first(rows, results):
    """The first command at map: its figure, whose bar is its goal's."""
    f = results.get("first")
    if f:
        rows.add("first: Kurumsal Giriş Yap at map", f["client_exec_to_request_ms"], "floor's page",
                 f["floor_exec_to_request_ms"], r=f["ratio"],
                 note=f"(exec to the request; {f['lost']} of {f['presses']} presses lost, "
                      f"{f['pressed_while_engine_starting']} pressed before the engine's helper ran, "
                      f"{f.get('pressed_before_engine_loaded', 0)} before its library was loaded; "
                      f"{'/'.join(f['via']) or '?'})")
        rows.add("  pressed", f["client_exec_to_pressed_ms"], "", None, note="(exec to the press, at the map)")


def _cold(rows, results):
    """The cold start: its figures, whose bars are its goals'."""
    cold = results.get("cold")
    if cold and cold.get("not_measured"):
        rows.cells.append(("cold start", "not measured", "", "", f"({cold['not_measured']})"))
    elif cold:
        probe = cold.get("read_after_drop_mib_s")
        rows.add("cold start, window mapped", cold["client_exec_to_mapped_ms"], "floor",
                 cold["floor_exec_to_mapped_ms"], r=cold["ratio_mapped"],
                 note=f"(the engine library read at {probe:.0f} MiB/s after a drop)" if probe else "")
        rows.add("  ready (driver)", cold["client_ready_ms"], "floor loadFinished",
                 cold["floor_exec_to_loadFinished_ms"], r=cold["ratio_ready"])


# The commands of the idle figure, by their keys in the results, in the order they are pressed.
COMMANDS = (("kurumsal", "Kurumsal Giriş Yap"), ("gorus", "GÖRÜŞMELER, CONNECT"), ("bize", "BİZE ULAŞIN"),
            ("hakkinda_proxy", "Hakkında, through the proxy"), ("hakkinda_direct", "Hakkında, direct"))


def _times(value, bar):
    """A ratio as a goal's row prints it: with a third decimal where two would hide which side of
    its bar it is on."""
    if value is None:
        return "n/a"
    return f"{value:.3f}x" if round(value, 2) == bar and value != bar else f"{value:.2f}x"


def _goals(rows, results, meta):
    """The start-up goals, each with its figure, its bar and met or MISSED, and the load average as
    its figure started."""
    loads = meta.get("load_by_figure", {})

    def load(*figures):
        found = [f"load {loads[f].split()[0]}" for f in figures if f in loads]
        return ", ".join(found)

    def of(r):
        return r and r["of_medians"]
    goals = []
    s, st = results.get("startup"), results.get("steps")
    if s and s.get("ratio_to_bare_mapped"):
        value = of(s["ratio_to_bare_mapped"])
        goals.append(("G1", "G1 exec to mapped, x bare window", s["client_all_exec_to_mapped_ms"], "bare window",
                      s["bare_exec_to_mapped_ms"], _times(value, 2.0), "<= 2.0x", {"ratio": value}, {"ratio": 2.0},
                      value <= 2.0, load("startup")))
    if st and st.get("ready") and st["ready"].get("ratio"):
        value = of(st["ready"]["ratio"])
        goals.append(("G1", "G1 ready (driver), x floor loadFinished", st["ready"]["client_ms"], "floor loadFinished",
                      st["ready"]["floor_loadFinished_ms"], _times(value, 1.0), "<= 1.0x", {"ratio": value},
                      {"ratio": 1.0}, value <= 1.0, load("steps")))
    f = results.get("first")
    if f:
        value = of(f["ratio"])
        met = value is not None and value <= 1.15 and f["lost"] == 0
        goals.append(("G2", "G2 first command at map, x floor", f["client_exec_to_request_ms"], "floor's page",
                      f["floor_exec_to_request_ms"], f"{_times(value, 1.15)}; {f['lost']} lost",
                      "<= 1.15x, none lost", {"ratio": value, "lost": f["lost"]},
                      {"ratio": 1.15, "lost": 0}, met, load("first")))
    c = results.get("commands")
    if c:
        for key, label in COMMANDS:
            if key not in c:
                continue
            x, value = c[key]["client_ms"], of(c[key]["ratio"])
            median = x and x["median"]
            met = (median is not None and value is not None and median <= 10 and value <= 1.1
                   and c[key]["lost"] == 0)
            text = f"{median:.1f} ms; {_times(value, 1.1)}" if median is not None else "n/a"
            goals.append(("G3", f"G3 idle, press to request: {label}", x, "floor load()", c[key]["floor_ms"],
                          f"{text}; {c[key]['lost']} lost", "<= 10 ms, <= 1.1x, none lost",
                          {"ms": median, "ratio": value, "lost": c[key]["lost"]}, {"ms": 10, "ratio": 1.1, "lost": 0},
                          met, load("idle")))
    cold = results.get("cold")
    if cold and cold.get("not_measured"):
        for label in ("G4 cold: mapped, x floor's", "G4 cold: ready, x floor's loadFinished"):
            goals.append(("G4", label, None, "", None, "", "", None, None, None,
                          cold["not_measured"]))
    elif cold:
        for label, client, against_name, against, r, bar in (
                ("G4 cold: mapped, x floor's", cold["client_exec_to_mapped_ms"], "floor",
                 cold["floor_exec_to_mapped_ms"], cold["ratio_mapped"], 0.5),
                ("G4 cold: ready (driver), x floor's loadFinished", cold["client_ready_ms"], "floor loadFinished",
                 cold["floor_exec_to_loadFinished_ms"], cold["ratio_ready"], 1.0)):
            value = of(r)
            probe = cold.get("read_after_drop_mib_s")
            goals.append(("G4", label, client, against_name, against, _times(value, bar),
                          f"<= {bar}x", {"ratio": value}, {"ratio": bar}, None if value is None else value <= bar,
                          (f"engine library read at {probe:.0f} MiB/s after a drop; " if probe else "")
                          + load("cold")))
    m = results.get("memory")
    if m and m.get("ratio"):
        # Paired round by round: the median of the rounds' ratios.
        value = m["ratio"]["pairs"]["median"] if m["ratio"].get("pairs") else of(m["ratio"])
        unique = (f"pages counted once {m['client_unique_mib']['median']:.0f} against "
                  f"{m['floor_unique_mib']['median']:.0f} MiB" if m.get("client_unique_mib")
                  and m.get("floor_unique_mib") else "pages counted once not read (needs root)")
        outside = meta.get("outside_engine_programs")
        if outside is None:
            others = ""
        elif outside:
            others = "; other engine programs ran during the run: " + ", ".join(
                f"{n} {kind}" for kind, n in sorted(outside.items())) + (
                f", at most {meta['outside_engine_programs_at_once']} at once"
                if meta.get("outside_engine_programs_at_once") else "")
        else:
            others = "; no other engine program ran during the run"
        goals.append(("G5", "G5 memory: PSS of the tree, x floor, paired", m["client_pss_mib"], "floor",
                      m["floor_pss_mib"], _times(value, 1.0), "<= 1.0x", {"ratio": value}, {"ratio": 1.0}, value <= 1.0,
                      f"{unique}{others}; {load('memory')}", "MiB"))
    if not goals:
        return
    rows.cells.append(("goals", "", "", "", ""))
    for name, label, client, against_name, against, value_text, bar_text, value, bar, met, note, *unit in goals:
        rows.add_goal(name, "  " + label, client, against_name, against, value_text, bar_text, value, bar, met,
                      note, unit[0] if unit else "ms")


def table(results, meta):
    """The table as text, and its rows as objects."""
    rows = Rows()
    _startup(rows, results)
    _memory(rows, results)
    _commands(rows, results)
    _peers(rows, results)
    _first(rows, results)
    _cold(rows, results)
    _goals(rows, results, meta)
    load = f", load {meta['load']}" if meta.get("load") else ""
    machine = f"{meta['cores']} cores ({meta.get('machine', '')}{load})"
    lines = [f"Telvorix bench {meta['date']}, {machine}, {meta['mode']} run"]
    lines += rows.text()
    lines.append("medians [p25–p75] of the runs; a ratio is of the medians, [its spread over the runs taken side by "
                 "side: p25–p75, min–max for memory]; (driver) rows come from the steps below; ready is the later of "
                 "the main window mapped and the start-up proxy in force")
    st = results.get("steps")
    if st:
        lines.append("")
        lines.append("start-up steps, median ms since exec (the client's windows built as its entry builds them):")
        for who, label in (("floor", "floor"), ("floor_persistent", "floor, client's profile kind"),
                           ("floor_persistent_linked", "floor, that and the client's libraries"), ("client", "client")):
            steps = st.get(f"{who}_ms_since_exec")
            if steps:
                lines.append(f"  {label}: " + ", ".join(f"{n} {v['median']:.0f}" for n, v in steps.items()))
    loads = meta.get("load_by_figure")
    if loads:
        lines.append("")
        lines.append("load average as each figure started: " + "; ".join(f"{k} {v}" for k, v in loads.items()))
    return "\n".join(lines), rows.objects


def doc_with(table_text, doc_text):
    """docs/performance.md with its table (its first fenced block) replaced by `table_text`."""
    start = doc_text.index("```\n") + 4
    end = doc_text.index("```", start)
    return doc_text[:start] + table_text + "\n" + doc_text[end:]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    top = os.path.dirname(os.path.dirname(here))
    args = [a for a in sys.argv[1:] if a != "--doc"]
    path = args[0] if args else os.path.join(top, "build-bench", "bench.json")
    with open(path) as f:
        run = json.load(f)
    text = table(run["results"], run["meta"])[0]
    if "--doc" in sys.argv:
        doc = os.path.join(top, "docs", "performance.md")
        with open(doc) as f:
            updated = doc_with(text, f.read())
        with open(doc, "w") as f:
            f.write(updated)
    else:
        print(text)


if __name__ == "__main__":
    main()
