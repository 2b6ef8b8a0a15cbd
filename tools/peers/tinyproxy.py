"""Debian's tinyproxy on 127.0.0.1, forwarding every request to a loopback upstream so that it never
resolves a name. With `watch`, request_lines() holds each request line with the time it was logged."""

import ctypes
import os
import select
import shutil
import signal
import socket
import subprocess
import tempfile
import threading
import time

from peers.http_server import now_ns, wait_until
from peers.processes import end

_libc = ctypes.CDLL(None, use_errno=True)
_IN_MODIFY = 0x00000002
_PR_SET_PDEATHSIG = 1


class Tinyproxy:
    """Listens on `port` (0: a free one, retried if another process takes it first) and connects out
    from `bind` when given. Its configuration and log are kept in `directory`, or in a temporary one
    removed at stop(). It ends with the thread that started it."""

    MARKER = "]: Request (file descriptor "

    def __init__(self, upstream_port, port=0, directory=None, bind=None, timeout_s=30, watch=True):
        self._own_dir = directory is None
        self.directory = directory or tempfile.mkdtemp(prefix="telvorix-tinyproxy-")
        self.log_path = os.path.join(self.directory, "tinyproxy.log")
        self._lines = []
        self._cond = threading.Condition()
        open(self.log_path, "a").close()
        last_error = ""
        for _ in range(1 if port else 5):
            self.port = port or _free_port()
            conf = os.path.join(self.directory, "tinyproxy.conf")
            with open(conf, "w") as f:
                f.write(f"Port {self.port}\nListen 127.0.0.1\n" + (f"Bind {bind}\n" if bind else "")
                        + f"Timeout {timeout_s}\nLogFile \"{self.log_path}\"\nLogLevel Info\nMaxClients 200\n"
                        f"Allow 127.0.0.1\nUpstream http 127.0.0.1:{upstream_port}\nConnectPort 443\n"
                        "DisableViaHeader Yes\n")
            self.proc = subprocess.Popen(["tinyproxy", "-d", "-c", conf], stdin=subprocess.DEVNULL,
                                         stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                         preexec_fn=lambda: _libc.prctl(_PR_SET_PDEATHSIG, signal.SIGTERM))
            if _wait_accepts(self.port, self.proc, 10.0):
                break
            self.proc.kill()
            last_error = self.proc.communicate()[1].decode(errors="replace").strip()
        else:
            raise SystemExit(f"tinyproxy does not start on 127.0.0.1:{self.port} (is it free?): {last_error}")
        self._stop_r, self._stop_w = os.pipe()
        if watch:
            threading.Thread(target=self._watch, daemon=True).start()

    def running(self):
        return self.proc.poll() is None

    def request_lines(self, since=0):
        with self._cond:
            return [(t, line) for t, line in self._lines if t >= since]

    def wait_for(self, predicate, timeout_s):
        return wait_until(self._cond, lambda: predicate(self._lines), timeout_s)

    def stop(self):
        os.write(self._stop_w, b"x")
        end(self.proc)
        if self._own_dir:
            shutil.rmtree(self.directory, ignore_errors=True)

    def _watch(self):
        fd = _libc.inotify_init1(os.O_CLOEXEC | os.O_NONBLOCK)
        _libc.inotify_add_watch(fd, self.log_path.encode(), _IN_MODIFY)
        pending = b""
        with open(self.log_path, "rb") as log:
            while True:
                ready, _, _ = select.select([fd, self._stop_r], [], [], 0.5)
                if self._stop_r in ready:
                    os.close(fd)
                    return
                if fd in ready:
                    try:
                        os.read(fd, 4096)
                    except BlockingIOError:
                        pass
                t = now_ns()
                pending += log.read()
                *complete, pending = pending.split(b"\n")
                found = []
                for raw in complete:
                    line = raw.decode("latin-1")
                    at = line.find(self.MARKER)
                    if at >= 0:
                        colon = line.find("): ", at)
                        if colon > 0:
                            found.append((t, line[colon + 3:].strip()))
                if found:
                    with self._cond:
                        self._lines.extend(found)
                        self._cond.notify_all()


def _free_port():
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()
    return port


def _wait_accepts(port, proc, timeout_s):
    deadline = time.monotonic() + timeout_s
    while time.monotonic() < deadline and proc.poll() is None:
        try:
            socket.create_connection(("127.0.0.1", port), 0.2).close()
            return True
        except OSError:
            time.sleep(0.01)
    return False
