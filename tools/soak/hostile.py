"""The hostile-page mode of tools/soak/soak: the client against pages made at random from the kinds a
hostile page can be (questions closed under their windows, popups that close or navigate, sign-in and
download storms, page dialogs, permission requests, renderer kills, navigations to refused schemes, a
file field, a colour field and links to other programs that the user clicks), its commands pressed in
between, for the given time; then ÇIKIŞ. The links' program (xdg-open) is a stand-in that only
counts its calls: the user never allows one.

Reports the questions seen and how they ended, the steps of each kind, the message boxes, the
programs started, the memory of the client's process tree at the start and at each quiet moment (each
minute and at the end: the pages' own windows closed, a plain page in the main browser, nothing
pressed for a few seconds) with the engine's processes and the client's pages, widgets and windows
alive then, the client's exit status and every sanitizer report. Exits non-zero on a crash (an exit
status other than 0 after ÇIKIŞ), a sanitizer report, a question that never ended, a program started,
or a tree at the last quiet moment more than 5 % above its figure at the first.

The bar sets quiet moments against each other because the tree's memory in between follows what is
open at the moment it is read: each renderer the engine runs for a popup adds its own resident set
(the engine's libraries counted again in each), some 80 MiB.

With --asan it runs the client of the sanitizer build (build-asan/, $TELVORIX_ASAN_BUILD_DIR) with
the runtimes' options of tests/sanitizers/. There the client's resident set keeps what the sanitizer
holds for its own checks (freed blocks in its quarantine, the stack of every allocation), which grows
all run long whatever the client does; the bar then takes the client's live heap blocks, as its
allocator counts them, in place of its resident set.
"""
import collections
import os
import random
import re
import shutil
import subprocess
import tempfile
import threading
import time

from peers import endpoints
from peers.engine import child_env, resolver_rules
from peers.http_server import HttpServer, Reply
from peers.xvfb import Xvfb

SECURE = "secure.hostile.test"
HTML = "text/html; charset=utf-8"
GROWTH_BAR = 5.0  # per cent: the tree's RSS at the last quiet moment against the first
FILL = "style='position:fixed;left:0;top:0;width:100%;height:100%'"
OTHER_PROGRAMS = ["mailto:destek@telvorix.test", "tel:+902120000000", "sip:destek@telvorix.test",
                  "callto:destek", "x-telvorix-bilinmeyen:1"]


def page(script, body=""):
    return Reply(("<!doctype html><html><head><link rel=icon href='data:,'><title>hostile</title></head>"
                  "<body style='margin:0'>%s<script>%s</script></body></html>" % (body, script)).encode(),
                 content_type=HTML)


def web_answer(request):
    path = request.path
    kind = path[len("/h/"):] if path.startswith("/h/") else ""
    if kind.startswith("opener-"):
        target = "/h/popup-" + kind[len("opener-"):]
        return page("", "<a target=_blank href='%s' style='display:block;position:fixed;left:0;top:0;right:0;"
                        "bottom:0'>yeni</a>" % target)
    popups = {
        "popup-cert": "location = 'https://%s/'; setTimeout(() => window.close(), 1500)" % SECURE,
        "popup-signin": "location = '/h/auth'; setTimeout(() => window.close(), 1500)",
        "popup-download": "location = '/h/file'; setTimeout(() => window.close(), 1500)",
        "popup-alert": "setTimeout(() => window.close(), 1500); setTimeout(() => alert('Merhaba'), 0)",
        "popup-close": "setTimeout(() => window.close(), Math.random() * 1000)",
        "popup-navigate": "let n = 0; setInterval(() => { if (++n > 5) window.close(); else "
                          "history.pushState({}, '', '?' + n); location.hash = n; }, 200)",
    }
    if kind in popups:
        return page(popups[kind])
    if kind == "signin-storm":
        return page("let n = 0; function again() { const i = new Image(); i.onload = i.onerror = () => "
                    "setTimeout(again, 10); i.src = '/h/auth?' + n++; } again();")
    if kind == "download-storm":
        return page("let n = 0; const t = setInterval(() => { const a = document.createElement('a'); "
                    "a.href = '/h/file?' + n; a.download = 'r' + n + '.csv'; a.click(); if (++n >= 10) "
                    "clearInterval(t); }, 20);")
    if kind == "dialog-flood":
        return page("let n = 0; function again() { alert('Merhaba ' + n++); setTimeout(again, 10); } again();")
    if kind == "permissions":
        return page("Notification.requestPermission(); navigator.geolocation.getCurrentPosition(() => {}, () => {});"
                    "navigator.mediaDevices && navigator.mediaDevices.getUserMedia({audio: true}).catch(() => {});")
    if kind == "schemes":
        return page("const to = ['file:///etc/passwd', 'view-source:http://%s/', 'chrome://version', "
                    "'about:blank', 'data:text/html,x', 'javascript:void(0)']; let n = 0; const t = setInterval(() => "
                    "{ try { location = to[n++]; } catch (e) {} if (n >= to.length) clearInterval(t); }, 100);"
                    % request.host)
    if kind == "file-chooser":
        return page("", "<input type=file multiple %s>" % FILL)
    if kind == "colour":
        return page("", "<input type=color %s>" % FILL)
    if kind == "external-links":
        # A link the user clicks, and others of the kind a script alone asks for (refused unasked).
        to = random.choice(OTHER_PROGRAMS)
        return page("setTimeout(() => { try { location = '%s'; } catch (e) {} window.open('%s'); }, 100);"
                    % (random.choice(OTHER_PROGRAMS), random.choice(OTHER_PROGRAMS)),
                    "<a href='%s' style='display:block;position:fixed;left:0;top:0;right:0;bottom:0'>%s</a>"
                    % (to, to))
    if kind == "auth":
        return Reply(b"no", 401, headers=[("WWW-Authenticate", 'Basic realm="r%d"' % int(time.time() * 1000 % 1000))])
    if kind == "file":
        return Reply(b"a;b\r\n", content_type="text/csv",
                     headers=[("Content-Disposition", 'attachment; filename="rapor.csv"')])
    return page("", "hostile")


def secure_answer(request):
    return page("", "secure")


class ConfigHost:
    def __init__(self, proxy):
        self.proxy = proxy

    def __call__(self, request):
        values = {"/Upload/Files/server.dat": b"127.0.0.1", "/Upload/Files/prport.dat": b"%d" % self.proxy.port,
                  "/Upload/Files/user.dat": b"soak", "/Upload/Files/pass.dat": b"soak"}
        return Reply(values[request.target]) if request.target in values else Reply(b"not found", 404)


def proxy_answer(request):
    if request.method == "CONNECT":
        return Reply(b"", 502, close=True)
    return page("", "proxied")


def self_signed(folder):
    import ssl
    cert, key = os.path.join(folder, "cert.pem"), os.path.join(folder, "key.pem")
    subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=" + SECURE,
                    "-addext", "subjectAltName=DNS:" + SECURE, "-keyout", key, "-out", cert],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    tls = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    tls.load_cert_chain(cert, key)
    return tls


def sanitizer_environment(top):
    out = subprocess.run(["bash", "-c", 'source "$1"; printf "%s\\n" "${sanitizer_environment[@]}"', "-",
                          os.path.join(top, "tests", "sanitizers", "options.sh")],
                         check=True, capture_output=True, text=True).stdout
    return dict(line.split("=", 1) for line in out.splitlines() if "=" in line)


def run(args, top, sample):
    env = dict(os.environ)
    configure = ["-DTELVORIX_BUILD_TOOLS=ON"]
    build_dir = args.build_dir
    if args.asan:
        build_dir = os.environ.get("TELVORIX_ASAN_BUILD_DIR", os.path.join(top, "build-asan"))
        configure.append("-DTELVORIX_SANITIZE=ON")
    env["TELVORIX_BUILD_DIR"] = build_dir
    if not args.no_build:
        subprocess.run([os.path.join(top, "tools", "build")] + configure, env=env, check=True,
                       stdout=subprocess.DEVNULL)
    driver = os.path.join(build_dir, "tools", "soak", "hostile_driver")

    random.seed(args.seed)
    home = tempfile.mkdtemp(prefix="telvorix-hostile.")
    os.chmod(home, 0o700)
    # The desktop's opener of other programs' links, in the stand-in that only counts its calls.
    stand_ins = os.path.join(home, "stand-ins")
    os.makedirs(stand_ins)
    opened_path = os.path.join(home, "opened")
    with open(os.path.join(stand_ins, "xdg-open"), "w") as f:
        f.write('#!/bin/sh\nprintf "%%s\\n" "$*" >> "%s"\n' % opened_path)
    os.chmod(os.path.join(stand_ins, "xdg-open"), 0o755)
    web = HttpServer("web", 0, web_answer, idle_timeout=30)
    secure = HttpServer("secure", 0, secure_answer, tls=self_signed(home), tls_from_start=True, idle_timeout=30)
    proxy = HttpServer("proxy", 0, proxy_answer, idle_timeout=30)
    config = HttpServer("config", 0, ConfigHost(proxy), idle_timeout=30)
    xvfb = Xvfb()
    work = os.path.join(home, "work")
    os.makedirs(os.path.join(work, "bin"))
    for name, value in {"server": b"127.0.0.1", "prport": b"9", "user": b"soak", "pass": b"soak", "oto": b"1",
                        "kurumsal": b"", "pbx": b"4"}.items():
        with open(os.path.join(work, "bin", name + ".dat"), "wb") as f:
            f.write(value)
    names = endpoints.names()
    web_host = names["TELVORIX_WEB_HOST"]
    rules = ", ".join([resolver_rules({names["TELVORIX_WEB_HOST"], names["TELVORIX_IP_PAGE_HOST"]}, web.port),
                       resolver_rules({SECURE}, secure.port)])
    env = child_env(xvfb.display, home, rules)
    env["PATH"] = stand_ins + os.pathsep + env.get("PATH", "/usr/bin:/bin")
    if args.asan:
        env.update(sanitizer_environment(top))
    errors_path = os.path.join(home, "stderr")
    errors = open(errors_path, "wb")
    started_at = time.monotonic()
    client = subprocess.Popen([driver, "--config-host", "127.0.0.1:%d" % config.port, "--web-host", web_host,
                               "--seconds", str(args.seconds), "--seed", str(args.seed)],
                              cwd=work, env=env, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=errors)
    lines = []

    def read():
        lines.extend(raw.decode("utf-8", "replace").rstrip("\n") for raw in client.stdout)
    reader = threading.Thread(target=read, daemon=True)
    reader.start()
    start = None
    quiet = []  # (seconds since ready, the driver's counts, the tree's memory) at each quiet moment
    started = None
    deadline = time.monotonic() + args.seconds + 300
    while client.poll() is None and time.monotonic() < deadline:
        time.sleep(0.5)
        seen = list(lines)
        if started is None and any(line.startswith("ready ") for line in seen):
            started = time.monotonic()
            time.sleep(5)
            start = sample(client.pid)
        elif started is not None:
            # The driver stays quiet for two seconds after it says so.
            quiet_lines = [line.split(" ") for line in seen if line.startswith("quiet ")]
            if len(quiet_lines) > len(quiet):
                quiet.append((time.monotonic() - started, quiet_lines[len(quiet)][2:], sample(client.pid)))
            if any(line.startswith("end ") for line in seen) and len(quiet) == len(quiet_lines):
                break
    client.stdin.close()  # the driver presses ÇIKIŞ
    try:
        client.wait(120)
    except subprocess.TimeoutExpired:
        client.kill()
        client.wait()
    reader.join(5)
    errors.close()
    xvfb.stop()
    with open(errors_path, "rb") as f:
        stderr = f.read().decode("utf-8", "replace")
    opened = []
    if os.path.exists(opened_path):
        with open(opened_path) as f:
            opened = f.read().splitlines()
    shutil.rmtree(home, ignore_errors=True)

    if os.environ.get("TELVORIX_SOAK_LOG"):  # the driver's lines, for a closer look
        with open(os.environ["TELVORIX_SOAK_LOG"], "w") as f:
            f.write("\n".join(lines) + "\n")
    steps = collections.Counter(line.split(" ")[2] for line in lines if line.startswith("step "))
    questions = collections.Counter(" ".join(line.split(" ")[1:3]) for line in lines
                                    if line.startswith("question ") and not line.endswith(" late"))
    late = sum(1 for line in lines if line.startswith("question ") and line.endswith(" late"))
    boxes = collections.Counter(line[4:] for line in lines if line.startswith("box "))
    end = [line.split(" ") for line in lines if line.startswith("end ")]
    windows = max([int(line.split(" ")[3]) for line in lines
                   if line.startswith("step ") and len(line.split(" ")) > 3] or [0])
    quit_line = [line.split(" ") for line in lines if line.startswith("quit ")]
    reports = [line for line in stderr.splitlines()
               if re.search(r"ERROR: (Address|Leak)Sanitizer|runtime error:|SUMMARY: \w+Sanitizer", line)]

    print("hostile soak: %d s (%.0f s in all), seed %d%s, %d steps: %s" % (
        args.seconds, time.monotonic() - started_at, args.seed, ", sanitizer build" if args.asan else "",
        sum(steps.values()), ", ".join("%s %d" % kv for kv in sorted(steps.items()))))
    print("pages' own windows open at a step: at most %d" % windows)
    print("questions: %d seen (%s)" % (sum(questions.values()),
                                       ", ".join("%s %d" % kv for kv in sorted(questions.items()))))
    print("  left open and answered 4 s on: %d" % late)
    if end:
        print("  open when the time was up: %s of %s" % (end[0][3], end[0][2]))
    ended_all = bool(quit_line) and quit_line[0][1] == quit_line[0][2]
    if quit_line:
        print("  after ÇIKIŞ: %s seen, %s ended" % (quit_line[0][1], quit_line[0][2]))
    print("message boxes: %d" % sum(boxes.values()))
    for text, n in boxes.most_common(8):
        print("  %6d  %s" % (n, text[:120]))
    print("other programs started: %d" % len(opened))
    for line in opened[:5]:
        print("  " + line)

    def memory(when, s, alive=""):
        print("memory %-9s client RSS %6.1f MiB (PSS %6.1f), engine's %d processes RSS %6.1f MiB (PSS %6.1f), "
              "tree RSS %6.1f MiB (PSS %6.1f)%s"
              % (when, s["client_rss"] / 1024, s["client_pss"] / 1024, s["engine_processes"], s["engine_rss"] / 1024,
                 s["engine_pss"] / 1024, (s["client_rss"] + s["engine_rss"]) / 1024,
                 (s["client_pss"] + s["engine_pss"]) / 1024, alive))
    if start:
        memory("start", start)

    def live_heap(counts):
        return int(counts[3]) if len(counts) >= 4 and int(counts[3]) >= 0 else None

    for at, counts, s in quiet:
        alive = "; alive: %s pages, %s widgets, %s windows" % tuple(counts[:3]) if len(counts) >= 3 else ""
        if live_heap(counts) is not None:
            alive += "; client's live heap %.1f MiB" % (live_heap(counts) / 1048576)
        memory("quiet %ds" % at, s, alive)
    print("client exit status after ÇIKIŞ: %s" % client.returncode)
    print("sanitizer reports: %d" % len(reports))
    for line in reports[:20]:
        print("  " + line)
    ok = client.returncode == 0 and not reports and ended_all and sum(steps.values()) > 0 and not opened
    if len(quiet) >= 2:
        first, last = (q[2]["client_rss"] + q[2]["engine_rss"] for q in (quiet[0], quiet[-1]))
        growth = 100.0 * (last - first) / first
        heaps = [live_heap(q[1]) for q in (quiet[0], quiet[-1])]
        if None in heaps:
            print("tree RSS at the last quiet moment against the first: %+.1f %% (bar: at most %+.0f %%)"
                  % (growth, GROWTH_BAR))
        else:
            print("tree RSS at the last quiet moment against the first: %+.1f %% (the sanitizer's own included)"
                  % growth)
            first, last = (q[2]["engine_rss"] * 1024 + h for q, h in zip((quiet[0], quiet[-1]), heaps))
            growth = 100.0 * (last - first) / first
            print("engine's RSS and client's live heap at the last quiet moment against the first: %+.1f %% "
                  "(bar: at most %+.0f %%)" % (growth, GROWTH_BAR))
        ok = ok and growth <= GROWTH_BAR
    print("hostile soak: %s" % ("PASS" if ok else "FAIL"))
    return 0 if ok else 1
