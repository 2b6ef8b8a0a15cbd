#!/usr/bin/python3
"""A local stand-in of the Telvorix service, on loopback only.

Peers, as the client meets them:
  configuration host  127.0.0.1:<config-port>, plain HTTP, serves /Upload/Files/{server,prport,user,pass}.dat
  connection server   tinyproxy on 127.0.0.1:<proxy-port>; it connects out from 127.0.0.2 and hands every
                      request to the upstream below, so it never resolves a name
  upstream            answers tinyproxy: CONNECT <panel host>:443 is tunnelled to the panel server, a GET of
                      an absolute address is answered with the page of that host
  panel server        HTTPS with the demo certificate: https://<panel host for N>/dahili
  web server          what the client reaches directly (Chromium maps *.telvorix.test to it): the public
                      web site and the external-address page /get_an_external_ip_address.php

Every request is logged as one JSON line in <run-dir>/requests.log; tinyproxy logs to <run-dir>/tinyproxy.log.
When all peers listen, "ready web_port=<port>" is written to <run-dir>/ready and to standard output.
It ends on SIGTERM or SIGINT, or when the process given by --parent-pid is gone, and takes tinyproxy with it.
"""
import argparse
import ctypes
import html
import json
import os
import re
import signal
import socket
import ssl
import subprocess
import sys
import threading
import time

CONNECTION_SERVER_OUT = "127.0.0.2"  # the connection server's outgoing address, as the pages see it


class RequestLog:
    def __init__(self, path):
        self._file = open(path, "a", encoding="utf-8")
        self._lock = threading.Lock()

    def write(self, **entry):
        entry["t"] = round(time.time(), 3)
        with self._lock:
            self._file.write(json.dumps(entry, ensure_ascii=False) + "\n")
            self._file.flush()


class Request:
    def __init__(self, method, target, headers):
        self.method = method
        self.target = target
        self.headers = headers

    @property
    def host(self):
        return self.headers.get("host", "")


def read_request(conn, buffered):
    """One request from the connection, or None when it has closed. `buffered` keeps bytes read past it."""
    while b"\r\n\r\n" not in buffered[0]:
        chunk = conn.recv(65536)
        if not chunk:
            return None
        buffered[0] += chunk
        if len(buffered[0]) > 65536:
            return None
    head, _, rest = buffered[0].partition(b"\r\n\r\n")
    lines = head.decode("latin-1").split("\r\n")
    parts = lines[0].split(" ")
    if len(parts) != 3:
        return None
    headers = {}
    for line in lines[1:]:
        name, _, value = line.partition(":")
        headers[name.strip().lower()] = value.strip()
    length = int(headers.get("content-length", "0") or 0)
    while len(rest) < length:
        chunk = conn.recv(65536)
        if not chunk:
            return None
        rest += chunk
    buffered[0] = rest[length:]
    return Request(parts[0], parts[1], headers)


def reply(conn, status, body, content_type="text/html; charset=utf-8", keep_alive=True):
    """The whole reply in one write, so no Nagle / delayed-ACK stall slows the client."""
    reasons = {200: "OK", 404: "Not Found", 502: "Bad Gateway"}
    head = (f"HTTP/1.1 {status} {reasons.get(status, 'OK')}\r\n"
            f"Content-Type: {content_type}\r\nContent-Length: {len(body)}\r\n"
            f"Cache-Control: no-store\r\nConnection: {'keep-alive' if keep_alive else 'close'}\r\n\r\n")
    conn.sendall(head.encode("latin-1") + body)


def listen(port):
    sock = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    sock.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    try:
        sock.bind(("127.0.0.1", port))
    except OSError as e:
        sys.exit(f"standin: cannot listen on 127.0.0.1:{port}: {e.strerror}")
    sock.listen(64)
    return sock


def accept_forever(sock, handle):
    def loop():
        while True:
            try:
                conn, peer = sock.accept()
            except OSError:
                return
            conn.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
            threading.Thread(target=serve_connection, args=(conn, peer, handle), daemon=True).start()
    threading.Thread(target=loop, daemon=True).start()


def serve_connection(conn, peer, handle):
    try:
        handle(conn, peer)
    except (OSError, ssl.SSLError, ValueError):
        pass
    finally:
        try:
            conn.close()
        except OSError:
            pass


def page(title, body):
    return f"""<!DOCTYPE html>
<html lang="tr"><head><meta charset="utf-8"><title>{html.escape(title)}</title>
<style>
 body {{ margin: 0; font-family: "DejaVu Sans", sans-serif; color: #1d2733; background: #f2f5f9; }}
 header {{ background: #0a3d8f; color: #fff; padding: 14px 24px; font-size: 20px; font-weight: bold; }}
 header span {{ font-weight: normal; font-size: 14px; opacity: .85; margin-left: 12px; }}
 main {{ padding: 18px 24px; }}
 h2 {{ font-size: 16px; color: #0a3d8f; margin: 18px 0 8px; }}
 table {{ border-collapse: collapse; background: #fff; min-width: 640px; }}
 th, td {{ border: 1px solid #d3dbe6; padding: 6px 12px; text-align: left; font-size: 13px; }}
 th {{ background: #e4ebf5; }}
 .note {{ margin-top: 20px; padding: 10px 14px; background: #fff8dc; border: 1px solid #e8d88f; font-size: 13px; }}
 .ok {{ color: #18803a; font-weight: bold; }}
</style></head><body>{body}</body></html>""".encode("utf-8")


class StandIn:
    def __init__(self, args):
        self.args = args
        self.run_dir = args.run_dir
        self.log = RequestLog(os.path.join(self.run_dir, "requests.log"))
        self.tunnels = {}  # local port of an upstream-to-panel connection -> what opened it
        self.tunnels_lock = threading.Lock()
        self.tinyproxy = None
        self.panel_host = re.compile(re.escape(args.panel_prefix) + r"([0-9A-Za-z]*)" + re.escape(args.panel_suffix) + r"$")

    # -- what the pages say -------------------------------------------------------------------------------

    def content(self, host, path, client, through_proxy):
        """Status, type and body of http://<host><path> as the service's web servers answer it."""
        name = host.split(":")[0].lower()
        route = "bağlantı sunucusu üzerinden" if through_proxy else "doğrudan (bağlantı sunucusu kullanılmadan)"
        if name == self.args.ip_host:
            if path.split("?")[0] != "/get_an_external_ip_address.php":
                return 404, "text/plain", b"Not Found"
            body = (f'<!DOCTYPE html><html><head><meta charset="utf-8"></head>'
                    f'<body style="margin:6px;font:bold 18px \'DejaVu Sans\',sans-serif;color:#0a3d8f">'
                    f'{html.escape(client)}</body></html>')
            return 200, "text/html; charset=utf-8", body.encode("utf-8")
        if path.split("?")[0] == "/favicon.ico":
            return 404, "text/plain", b"Not Found"
        if name == self.args.web_host:
            return 200, "text/html; charset=utf-8", page("Telvorix", f"""
<header>TELVORIX<span>Bulut santral hizmetleri (demo)</span></header>
<main>
 <h2>Bize Ulaşın</h2>
 <table>
  <tr><th>Müşteri hizmetleri</th><td>0850 000 00 00 (örnek numara)</td></tr>
  <tr><th>E-posta</th><td>destek@telvorix.test</td></tr>
  <tr><th>Çalışma saatleri</th><td>Hafta içi 09:00 – 18:00</td></tr>
 </table>
 <div class="note">Bu sayfa {route} açıldı. Yerel demo: gerçek Telvorix sitesi değildir.</div>
</main>""")
        return 200, "text/html; charset=utf-8", page(name, f"""
<header>Kurumsal Sunucu<span>{html.escape(name)} (demo)</span></header>
<main>
 <h2>Kurumsal santral paneli</h2>
 <p>Kurumsal sunucunuzun giriş sayfası burada açılır. Yerel demo: örnek sayfa.</p>
 <div class="note">Bu sayfa {route} açıldı (istek: {html.escape(path)}).</div>
</main>""")

    def panel_page(self, host, path, via):
        match = self.panel_host.match(host.split(":")[0])
        if not match or path.split("?")[0] != "/dahili":
            return 404, "text/plain", b"Not Found"
        n = html.escape(match.group(1))
        calls = [("09:12", "0212 555 01 01", "101 Muhasebe", "02:31", "Cevaplandı"),
                 ("09:40", "0532 555 22 33", "102 Satış", "00:00", "Cevapsız"),
                 ("10:05", "103 Destek", "0312 555 44 55", "05:12", "Cevaplandı"),
                 ("10:21", "0216 555 66 77", "104 Yönetim", "01:07", "Cevaplandı")]
        rows = "".join(f"<tr><td>{a}</td><td>{b}</td><td>{c}</td><td>{d}</td><td>{e}</td></tr>" for a, b, c, d, e in calls)
        return 200, "text/html; charset=utf-8", page(f"Telvorix Santral {n}", f"""
<header>TELVORIX SANTRAL {n}<span>Müşteri paneli · dahili</span></header>
<main>
 <h2>Son Görüşmeler</h2>
 <table><tr><th>Saat</th><th>Arayan</th><th>Aranan</th><th>Süre</th><th>Durum</th></tr>{rows}</table>
 <h2>Dahililer</h2>
 <table><tr><th>Dahili</th><th>Ad</th><th>Durum</th></tr>
  <tr><td>101</td><td>Muhasebe</td><td class="ok">Çevrimiçi</td></tr>
  <tr><td>102</td><td>Satış</td><td class="ok">Çevrimiçi</td></tr>
  <tr><td>103</td><td>Destek</td><td>Meşgul</td></tr>
  <tr><td>104</td><td>Yönetim</td><td>Çevrimdışı</td></tr>
 </table>
 <div class="note">Bu sayfa bağlantı sunucusu üzerinden geldi: {html.escape(via)}. Yerel demo: tüm veriler örnektir.</div>
</main>""")

    # -- the peers ----------------------------------------------------------------------------------------

    def serve_config(self, conn, peer):
        files = {"server.dat": "127.0.0.1", "prport.dat": str(self.args.proxy_port),
                 "user.dat": "demo", "pass.dat": "demo-parola"}
        buffered = [b""]
        while (req := read_request(conn, buffered)) is not None:
            name = req.target.removeprefix("/Upload/Files/")
            found = req.method == "GET" and req.target.startswith("/Upload/Files/") and name in files
            status = 200 if found else 404
            self.log.write(peer="config", client=peer[0], method=req.method, target=req.target, host=req.host, status=status)
            reply(conn, status, files[name].encode("ascii") if found else b"Not Found", "text/plain")

    def serve_web(self, conn, peer):
        buffered = [b""]
        while (req := read_request(conn, buffered)) is not None:
            status, kind, body = self.content(req.host, req.target, peer[0], through_proxy=False)
            self.log.write(peer="web", client=peer[0], method=req.method, target=req.target, host=req.host, status=status)
            reply(conn, status, body, kind)

    def serve_upstream(self, conn, peer):
        buffered = [b""]
        req = read_request(conn, buffered)
        if req is None:
            return
        if req.method == "CONNECT":
            host, _, port = req.target.rpartition(":")
            ok = port == "443" and self.panel_host.match(host) is not None
            self.log.write(peer="upstream", client=peer[0], method="CONNECT", target=req.target, host=req.host,
                           status=200 if ok else 502)
            if not ok:
                reply(conn, 502, b"Bad Gateway", "text/plain", keep_alive=False)
                return
            panel = socket.create_connection(("127.0.0.1", self.panel_port))
            with self.tunnels_lock:
                self.tunnels[panel.getsockname()[1]] = f"CONNECT {req.target} ({peer[0]})"
            conn.sendall(b"HTTP/1.1 200 Connection established\r\n\r\n")
            if buffered[0]:
                panel.sendall(buffered[0])
            tunnel(conn, panel)
            return
        while req is not None:
            # A proxy sends the absolute address: http://host[:port]/path.
            match = re.match(r"http://([^/]+)(/.*)?$", req.target)
            if match:
                status, kind, body = self.content(match.group(1), match.group(2) or "/", peer[0], through_proxy=True)
            else:
                status, kind, body = 502, "text/plain", b"Bad Gateway"
            self.log.write(peer="upstream", client=peer[0], method=req.method, target=req.target, host=req.host, status=status)
            reply(conn, status, body, kind)
            req = read_request(conn, buffered)

    def serve_panel(self, raw, peer):
        conn = self.tls.wrap_socket(raw, server_side=True)
        with self.tunnels_lock:
            via = self.tunnels.pop(peer[1], "")
        buffered = [b""]
        while (req := read_request(conn, buffered)) is not None:
            status, kind, body = self.panel_page(req.host, req.target, via or "(doğrudan bağlantı)")
            self.log.write(peer="panel", client=peer[0], method=req.method, target=req.target, host=req.host,
                           status=status, via=via)
            reply(conn, status, body, kind)

    # -- start and stop -----------------------------------------------------------------------------------

    def start(self):
        self.tls = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        self.tls.load_cert_chain(os.path.join(self.args.tls_dir, "cert.pem"), os.path.join(self.args.tls_dir, "key.pem"))
        config = listen(self.args.config_port)
        web = listen(self.args.web_port)
        upstream = listen(0)
        panel = listen(0)
        self.web_port = web.getsockname()[1]
        self.panel_port = panel.getsockname()[1]
        accept_forever(config, self.serve_config)
        accept_forever(web, self.serve_web)
        accept_forever(upstream, self.serve_upstream)
        accept_forever(panel, self.serve_panel)
        self.start_tinyproxy(upstream.getsockname()[1])
        line = f"ready web_port={self.web_port}"
        with open(os.path.join(self.run_dir, "ready.tmp"), "w") as f:
            f.write(line + "\n")
        os.replace(os.path.join(self.run_dir, "ready.tmp"), os.path.join(self.run_dir, "ready"))
        print(line, flush=True)

    def start_tinyproxy(self, upstream_port):
        conf = os.path.join(self.run_dir, "tinyproxy.conf")
        with open(conf, "w") as f:
            f.write(f"Port {self.args.proxy_port}\nListen 127.0.0.1\nBind {CONNECTION_SERVER_OUT}\nTimeout 60\n"
                    f"LogFile \"{os.path.join(self.run_dir, 'tinyproxy.log')}\"\nLogLevel Info\nMaxClients 100\n"
                    f"Allow 127.0.0.1\nUpstream http 127.0.0.1:{upstream_port}\nConnectPort 443\nDisableViaHeader Yes\n")
        libc = ctypes.CDLL(None)
        self.tinyproxy = subprocess.Popen(
            ["tinyproxy", "-d", "-c", conf], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
            preexec_fn=lambda: libc.prctl(1, signal.SIGTERM))  # PR_SET_PDEATHSIG: it ends with us
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline:
            if self.tinyproxy.poll() is not None:
                sys.exit(f"standin: tinyproxy ended at start (is 127.0.0.1:{self.args.proxy_port} free?)")
            try:
                socket.create_connection(("127.0.0.1", self.args.proxy_port), timeout=1).close()
                return
            except OSError:
                time.sleep(0.05)
        sys.exit("standin: tinyproxy does not accept connections")

    def stop(self):
        if self.tinyproxy and self.tinyproxy.poll() is None:
            self.tinyproxy.terminate()
            try:
                self.tinyproxy.wait(3)
            except subprocess.TimeoutExpired:
                self.tinyproxy.kill()


def tunnel(a, b):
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


def main():
    parser = argparse.ArgumentParser(description="Local stand-in of the Telvorix service (loopback only).")
    parser.add_argument("--config-port", type=int, required=True)
    parser.add_argument("--proxy-port", type=int, required=True)
    parser.add_argument("--web-port", type=int, default=0, help="0: any free port")
    parser.add_argument("--tls-dir", required=True, help="holds cert.pem and key.pem for the panel hosts")
    parser.add_argument("--run-dir", required=True, help="logs, tinyproxy's configuration and the ready file")
    parser.add_argument("--panel-prefix", default="panel")
    parser.add_argument("--panel-suffix", default=".telvorix.test")
    parser.add_argument("--web-host", default="www.telvorix.test")
    parser.add_argument("--ip-host", default="ip.telvorix.test")
    parser.add_argument("--parent-pid", type=int, default=0, help="end when this process is gone")
    args = parser.parse_args()
    os.makedirs(args.run_dir, exist_ok=True)

    standin = StandIn(args)
    stopping = threading.Event()
    signal.signal(signal.SIGTERM, lambda *_: stopping.set())
    signal.signal(signal.SIGINT, lambda *_: stopping.set())
    try:
        standin.start()
        while not stopping.wait(0.5):
            if args.parent_pid and not pid_alive(args.parent_pid):
                break
            if standin.tinyproxy.poll() is not None:
                print("standin: tinyproxy has ended", file=sys.stderr)
                break
    finally:
        standin.stop()


def pid_alive(pid):
    try:
        os.kill(pid, 0)
        return True
    except ProcessLookupError:
        return False
    except PermissionError:
        return True


if __name__ == "__main__":
    main()
