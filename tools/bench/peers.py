"""The loopback peers of a bench run: HTTP servers that record what reaches them, Debian's tinyproxy
with a log that is read the moment it grows, and an X server. Every time is time.monotonic_ns(),
the CLOCK_MONOTONIC that the bench's C++ programs print too."""

import ctypes
import os
import select
import shutil
import socket
import ssl
import subprocess
import tempfile
import threading
import time
from urllib.parse import urlsplit

_libc = ctypes.CDLL(None, use_errno=True)
_IN_MODIFY = 0x00000002


def now_ns():
    return time.monotonic_ns()


class Reply:
    def __init__(self, body=b"", status=200, reason="OK", content_type="text/plain", close=False,
                 headers=()):
        self.body = body if isinstance(body, bytes) else body.encode()
        self.status = status
        self.reason = reason
        self.content_type = content_type
        self.close = close
        self.headers = list(headers)

    def encode(self):
        head = [f"HTTP/1.1 {self.status} {self.reason}",
                f"Content-Type: {self.content_type}",
                f"Content-Length: {len(self.body)}",
                "Cache-Control: no-store",
                "Connection: close" if self.close else "Connection: keep-alive"]
        head += [f"{k}: {v}" for k, v in self.headers]
        return ("\r\n".join(head) + "\r\n\r\n").encode() + self.body


class Request:
    __slots__ = ("t", "method", "target", "path", "host", "tunnel", "connection")

    def __init__(self, t, method, target, path, host, tunnel, connection):
        self.t, self.method, self.target, self.path = t, method, target, path
        self.host, self.tunnel, self.connection = host, tunnel, connection


class HttpPeer:
    """A keep-alive HTTP/1.1 server on 127.0.0.1. Each reply goes out in one write with TCP_NODELAY,
    so no Nagle / delayed-ACK stall ends up in a figure. With a TLS context it also acts as the
    upstream of a proxy: a CONNECT is answered with 200 and the tunnel is served over TLS."""

    def __init__(self, name, port=0, tls=None):
        self.name = name
        self.routes = {}
        self.default = Reply(b"Not Found", 404, "Not Found")
        self.requests = []
        self._tls = tls
        self._cond = threading.Condition()
        self._stopping = False
        self._connections = 0
        self._socks = set()
        self._listen = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self._listen.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        try:
            self._listen.bind(("127.0.0.1", port))
        except OSError as e:
            raise SystemExit(f"tools/bench: cannot listen on 127.0.0.1:{port} for {name}: {e.strerror}")
        self._listen.listen(64)
        self.port = self._listen.getsockname()[1]
        threading.Thread(target=self._accept_loop, daemon=True).start()

    def route(self, path, reply):
        with self._cond:
            self.routes[path] = reply

    def clear(self):
        with self._cond:
            self.requests = []

    def since(self, t, path=None, method=None):
        with self._cond:
            return [r for r in self.requests if r.t >= t and (path is None or r.path == path)
                    and (method is None or r.method == method)]

    def wait_for(self, predicate, timeout_s):
        """Waits until predicate(requests) is true; returns its last value."""
        deadline = time.monotonic() + timeout_s
        with self._cond:
            while True:
                value = predicate(self.requests)
                left = deadline - time.monotonic()
                if value or left <= 0:
                    return value
                self._cond.wait(left)

    def stop(self):
        self._stopping = True
        try:
            self._listen.close()
        except OSError:
            pass
        with self._cond:
            socks = list(self._socks)
        for s in socks:
            try:
                s.shutdown(socket.SHUT_RDWR)
                s.close()
            except OSError:
                pass

    def _accept_loop(self):
        while not self._stopping:
            try:
                conn, _ = self._listen.accept()
            except OSError:
                return
            self._connections += 1
            threading.Thread(target=self._serve, args=(conn, self._connections), daemon=True).start()

    def _serve(self, conn, number):
        conn.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        with self._cond:
            self._socks.add(conn)
        tunnel = False
        buf = b""
        try:
            while not self._stopping:
                while b"\r\n\r\n" not in buf:
                    chunk = conn.recv(65536)
                    if not chunk:
                        return
                    buf += chunk
                t = now_ns()
                head, buf = buf.split(b"\r\n\r\n", 1)
                lines = head.decode("latin-1").split("\r\n")
                parts = lines[0].split(" ")
                method, target = (parts + ["", ""])[:2]
                headers = {}
                for line in lines[1:]:
                    k, _, v = line.partition(":")
                    headers[k.strip().lower()] = v.strip()
                length = int(headers.get("content-length", "0") or 0)
                while len(buf) < length:
                    chunk = conn.recv(65536)
                    if not chunk:
                        return
                    buf += chunk
                buf = buf[length:]
                path = urlsplit(target).path if target.startswith(("http://", "https://")) else target.split("?")[0]
                with self._cond:
                    self.requests.append(Request(t, method, target, path, headers.get("host", ""), tunnel, number))
                    self._cond.notify_all()
                if method == "CONNECT":
                    if not self._tls or tunnel:
                        conn.sendall(Reply(b"", 405, "Method Not Allowed", close=True).encode())
                        return
                    conn.sendall(b"HTTP/1.1 200 Connection established\r\n\r\n")
                    tls = self._tls.wrap_socket(conn, server_side=True)
                    with self._cond:
                        self._socks.add(tls)
                    conn, tunnel, buf = tls, True, b""
                    continue
                with self._cond:
                    reply = self.routes.get(path, self.default)
                conn.sendall(reply.encode())
                if reply.close:
                    return
        except (OSError, ssl.SSLError):
            return
        finally:
            try:
                conn.close()
            except OSError:
                pass


def tls_context(workdir, names):
    """A self-signed certificate for `names` (the browsers are told to accept any certificate)."""
    key, cert = os.path.join(workdir, "peer.key"), os.path.join(workdir, "peer.crt")
    san = ",".join(f"DNS:{n}" for n in names)
    subprocess.run(["openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                    "-nodes", "-days", "2",
                    "-subj", f"/CN={names[0]}", "-addext", f"subjectAltName={san}",
                    "-keyout", key, "-out", cert], check=True, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)
    ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    ctx.load_cert_chain(cert, key)
    return ctx


class TcpCatcher:
    """A listener that only counts the connections made to it, with their times, and closes them:
    where the browsers' direct connections to the test names end up."""

    def __init__(self, name):
        self.name = name
        self.connections = []
        self._listen = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self._listen.bind(("127.0.0.1", 0))
        self._listen.listen(64)
        self.port = self._listen.getsockname()[1]
        threading.Thread(target=self._loop, daemon=True).start()

    def since(self, t):
        return [c for c in list(self.connections) if c >= t]

    def stop(self):
        try:
            self._listen.close()
        except OSError:
            pass

    def _loop(self):
        while True:
            try:
                conn, _ = self._listen.accept()
            except OSError:
                return
            self.connections.append(now_ns())
            conn.close()


class Tinyproxy:
    """Debian's tinyproxy on 127.0.0.1, forwarding every request to a loopback upstream so that it
    never resolves a name. request_lines() holds each request line with the time it was logged."""

    MARKER = "]: Request (file descriptor "

    def __init__(self, name, upstream_port, port=0):
        self.name = name
        self._dir = tempfile.mkdtemp(prefix=f"bench-{name}-")
        self.log_path = os.path.join(self._dir, "tinyproxy.log")
        self._lines = []
        self._cond = threading.Condition()
        open(self.log_path, "w").close()
        last_error = ""
        for _ in range(5):
            self.port = port or _free_port()
            conf = os.path.join(self._dir, "tinyproxy.conf")
            with open(conf, "w") as f:
                f.write(f"Port {self.port}\nListen 127.0.0.1\nTimeout 30\nLogFile \"{self.log_path}\"\n"
                        "LogLevel Info\nMaxClients 200\nAllow 127.0.0.1\n"
                        f"Upstream http 127.0.0.1:{upstream_port}\nConnectPort 443\nDisableViaHeader Yes\n")
            self._proc = subprocess.Popen(["tinyproxy", "-d", "-c", conf], stdin=subprocess.DEVNULL,
                                          stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
            if _wait_accepts(self.port, self._proc, 5.0):
                break
            self._proc.kill()
            last_error = self._proc.communicate()[1].decode(errors="replace").strip()
            if port:
                break
        else:
            raise SystemExit(f"tools/bench: tinyproxy does not start: {last_error}")
        if self._proc.poll() is not None:
            raise SystemExit(f"tools/bench: tinyproxy does not start on {self.port}: {last_error}")
        self._stop_r, self._stop_w = os.pipe()
        threading.Thread(target=self._watch, daemon=True).start()

    def request_lines(self, since=0):
        with self._cond:
            return [(t, line) for t, line in self._lines if t >= since]

    def wait_for(self, predicate, timeout_s):
        deadline = time.monotonic() + timeout_s
        with self._cond:
            while True:
                value = predicate(self._lines)
                left = deadline - time.monotonic()
                if value or left <= 0:
                    return value
                self._cond.wait(left)

    def stop(self):
        os.write(self._stop_w, b"x")
        self._proc.terminate()
        try:
            self._proc.wait(3)
        except subprocess.TimeoutExpired:
            self._proc.kill()
            self._proc.wait()
        shutil.rmtree(self._dir, ignore_errors=True)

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


class Xvfb:
    """An X server of its own for the run, 1280x1024x24, no window manager."""

    def __init__(self):
        r, w = os.pipe()
        self._proc = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", "1280x1024x24",
                                       "-nolisten", "tcp", "-noreset"], pass_fds=(w,),
                                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(w)
        number = b""
        deadline = time.monotonic() + 10
        while not number.endswith(b"\n") and time.monotonic() < deadline:
            ready, _, _ = select.select([r], [], [], 0.5)
            if ready:
                chunk = os.read(r, 16)
                if not chunk:
                    break
                number += chunk
        os.close(r)
        if not number.strip():
            self._proc.kill()
            raise SystemExit("tools/bench: Xvfb does not start (is xvfb installed?)")
        self.display = ":" + number.decode().strip()

    def stop(self):
        self._proc.terminate()
        try:
            self._proc.wait(3)
        except subprocess.TimeoutExpired:
            self._proc.kill()
