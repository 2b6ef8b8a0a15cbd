"""A keep-alive HTTP/1.1 server on 127.0.0.1 that records every request it reads. Each reply goes
out in one write with TCP_NODELAY, so no Nagle / delayed-ACK stall ends up in what is measured."""

import os
import socket
import ssl
import subprocess
import threading
import time
from http import HTTPStatus
from urllib.parse import urlsplit


def now_ns():
    """CLOCK_MONOTONIC, the clock the C++ tool programs print too."""
    return time.monotonic_ns()


def wait_until(cond, value, timeout_s):
    """Waits on the condition `cond` until value() is true or the time is up; returns its last result."""
    deadline = time.monotonic() + timeout_s
    with cond:
        while True:
            result = value()
            left = deadline - time.monotonic()
            if result or left <= 0:
                return result
            cond.wait(left)


class Request:
    __slots__ = ("t", "method", "target", "path", "headers", "peer", "tunnel")

    def __init__(self, t, method, target, headers, peer, tunnel):
        self.t, self.method, self.target, self.headers = t, method, target, headers
        self.peer, self.tunnel = peer, tunnel
        # A proxy sends the absolute address; a server the path alone.
        self.path = urlsplit(target).path if target.startswith(("http://", "https://")) else target.split("?")[0]

    @property
    def host(self):
        return self.headers.get("host", "")


class Reply:
    def __init__(self, body=b"", status=200, content_type="text/plain", close=False, headers=()):
        self.body = body if isinstance(body, bytes) else body.encode()
        self.status = status
        self.content_type = content_type
        self.close = close
        self.headers = list(headers)  # further (name, value) pairs

    def encode(self):
        head = [f"HTTP/1.1 {self.status} {HTTPStatus(self.status).phrase}",
                f"Content-Type: {self.content_type}",
                f"Content-Length: {len(self.body)}",
                "Cache-Control: no-store",
                "Connection: close" if self.close else "Connection: keep-alive"]
        head += [f"{name}: {value}" for name, value in self.headers]
        return ("\r\n".join(head) + "\r\n\r\n").encode("latin-1") + self.body


class Upgrade:
    """The answer to a CONNECT that the server takes up itself: the tunnel is served over TLS."""

    def __init__(self, tls):
        self.tls = tls


class Splice:
    """The answer to a CONNECT that hands the tunnel to another socket, byte for byte."""

    def __init__(self, sock):
        self.sock = sock


_ESTABLISHED = b"HTTP/1.1 200 Connection established\r\n\r\n"


class HttpServer:
    """`handle(request)` answers with a Reply, or a CONNECT with an Upgrade or a Splice. Without a
    handler the server answers from `routes` (path -> Reply) and `default`, and takes up a CONNECT
    over TLS when it has a `tls` context. With `tls_from_start` every connection is TLS from its
    first byte. `idle_timeout` (s) closes a connection that stays silent that long."""

    def __init__(self, name="", port=0, handle=None, tls=None, tls_from_start=False, idle_timeout=None):
        self.name = name
        self.routes = {}
        self.default = Reply(b"Not Found", 404)
        self.requests = []
        self._handle = handle or self._route
        self._tls = tls
        self._tls_from_start = tls_from_start
        self._idle_timeout = idle_timeout
        self._cond = threading.Condition()
        self._stopping = False
        self._socks = set()
        self._listen = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self._listen.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        try:
            self._listen.bind(("127.0.0.1", port))
        except OSError as e:
            raise SystemExit(f"cannot listen on 127.0.0.1:{port} for {name or 'a peer'}: {e.strerror}")
        self._listen.listen(128)
        self.port = self._listen.getsockname()[1]
        threading.Thread(target=self._accept_loop, daemon=True).start()

    def route(self, path, reply):
        with self._cond:
            self.routes[path] = reply

    def clear(self):
        with self._cond:
            self.requests = []

    def since(self, t, path=None):
        with self._cond:
            return [r for r in self.requests if r.t >= t and (path is None or r.path == path)]

    def wait_for(self, predicate, timeout_s):
        """Waits until predicate(requests) is true; returns its last value."""
        return wait_until(self._cond, lambda: predicate(self.requests), timeout_s)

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

    def _route(self, request):
        if request.method == "CONNECT":
            return Upgrade(self._tls) if self._tls and not request.tunnel else Reply(b"", 405, close=True)
        with self._cond:
            return self.routes.get(request.path, self.default)

    def _accept_loop(self):
        while not self._stopping:
            try:
                conn, peer = self._listen.accept()
            except OSError:
                return
            threading.Thread(target=self._serve, args=(conn, peer), daemon=True).start()

    def _serve(self, conn, peer):
        conn.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        conn.settimeout(self._idle_timeout)
        with self._cond:
            self._socks.add(conn)
        try:
            if self._tls_from_start:
                conn = self._wrap(conn, self._tls)
            tunnel, buf = False, b""
            while not self._stopping:
                read = _read_request(conn, buf)
                if read is None:
                    return
                (method, target, headers), buf = read
                request = Request(now_ns(), method, target, headers, peer, tunnel)
                with self._cond:
                    self.requests.append(request)
                    self._cond.notify_all()
                answer = self._handle(request)
                if isinstance(answer, Upgrade):
                    conn.sendall(_ESTABLISHED)
                    conn, tunnel, buf = self._wrap(conn, answer.tls), True, b""
                    continue
                if isinstance(answer, Splice):
                    conn.sendall(_ESTABLISHED)
                    if buf:
                        answer.sock.sendall(buf)
                    _splice(conn, answer.sock)
                    return
                conn.sendall(answer.encode())
                if answer.close:
                    return
        except (OSError, ssl.SSLError, ValueError):
            return
        finally:
            try:
                conn.close()
            except OSError:
                pass

    def _wrap(self, conn, tls):
        conn = tls.wrap_socket(conn, server_side=True)
        with self._cond:
            self._socks.add(conn)
        return conn


def _read_request(conn, buf):
    """((method, target, headers), bytes read past it), or None when the connection has closed or
    sends no request line."""
    while b"\r\n\r\n" not in buf:
        chunk = conn.recv(65536)
        if not chunk or len(buf) > 65536:
            return None
        buf += chunk
    head, buf = buf.split(b"\r\n\r\n", 1)
    lines = head.decode("latin-1").split("\r\n")
    parts = lines[0].split(" ")
    if len(parts) != 3:
        return None
    headers = {}
    for line in lines[1:]:
        name, _, value = line.partition(":")
        headers[name.strip().lower()] = value.strip()
    length = int(headers.get("content-length", "0") or 0)
    while len(buf) < length:
        chunk = conn.recv(65536)
        if not chunk:
            return None
        buf += chunk
    return (parts[0], parts[1], headers), buf[length:]


def _splice(a, b):
    """Copies bytes both ways until either side closes."""
    def pump(src, dst):
        try:
            while data := src.recv(65536):
                dst.sendall(data)
        except OSError:
            pass
        finally:
            for s in (src, dst):
                try:
                    s.shutdown(socket.SHUT_RDWR)
                except OSError:
                    pass
    other = threading.Thread(target=pump, args=(b, a), daemon=True)
    other.start()
    pump(a, b)
    other.join()
    b.close()


def tls_context(workdir, names):
    """A self-signed certificate for `names`, for peers whose clients accept any certificate."""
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
    """A listener that only records the times of the connections made to it and closes them: where
    a browser's direct connections to the test names end up."""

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
