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
import html
import json
import os
import re
import signal
import socket
import ssl
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from peers import endpoints  # noqa: E402 -- sys.path set first
from peers.http_server import HttpServer, Reply, Splice  # noqa: E402 -- sys.path set first
from peers.tinyproxy import Tinyproxy  # noqa: E402 -- sys.path set first

CONNECTION_SERVER_OUT = "127.0.0.2"  # the connection server's outgoing address, as the pages see it
# Real panels write to the browser's console; this one does too, so a test can see whether the client
# passes console messages on to its terminal.
PANEL_CONSOLE_MESSAGE = "dahili paneli: örnek veriler gösteriliyor"


class RequestLog:
    def __init__(self, path):
        self._file = open(path, "a", encoding="utf-8")
        self._lock = threading.Lock()

    def write(self, **entry):
        entry["t"] = round(time.time(), 3)
        with self._lock:
            self._file.write(json.dumps(entry, ensure_ascii=False) + "\n")
            self._file.flush()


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
        self.panel_host = re.compile(
            re.escape(args.panel_prefix) + r"([0-9A-Za-z]*)" + re.escape(args.panel_suffix) + r"$")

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
        rows = "".join("<tr>" + "".join(f"<td>{cell}</td>" for cell in call) + "</tr>" for call in calls)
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
 <div class="note">Bu sayfa bağlantı sunucusu üzerinden geldi: {html.escape(via)}.
  Yerel demo: tüm veriler örnektir.</div>
</main>
<script>console.warn("{PANEL_CONSOLE_MESSAGE}");</script>""")

    # -- the peers ----------------------------------------------------------------------------------------

    def log_request(self, peer, request, status, **more):
        self.log.write(peer=peer, client=request.peer[0], method=request.method, target=request.target,
                       host=request.host, status=status, **more)

    def answer_config(self, request):
        files = {"server.dat": "127.0.0.1", "prport.dat": str(self.args.proxy_port),
                 "user.dat": "demo", "pass.dat": "demo-parola"}
        name = request.target.removeprefix("/Upload/Files/")
        found = request.method == "GET" and request.target.startswith("/Upload/Files/") and name in files
        status = 200 if found else 404
        self.log_request("config", request, status)
        return Reply(files[name].encode("ascii") if found else b"Not Found", status)

    def answer_web(self, request):
        status, kind, body = self.content(request.host, request.target, request.peer[0], through_proxy=False)
        self.log_request("web", request, status)
        return Reply(body, status, kind)

    def answer_upstream(self, request):
        if request.method == "CONNECT":
            host, _, port = request.target.rpartition(":")
            ok = port == "443" and self.panel_host.match(host) is not None
            self.log_request("upstream", request, 200 if ok else 502)
            if not ok:
                return Reply(b"Bad Gateway", 502, close=True)
            panel = socket.create_connection(("127.0.0.1", self.panel.port))
            with self.tunnels_lock:
                self.tunnels[panel.getsockname()[1]] = f"CONNECT {request.target} ({request.peer[0]})"
            return Splice(panel)
        # A proxy sends the absolute address: http://host[:port]/path.
        match = re.match(r"http://([^/]+)(/.*)?$", request.target)
        if match:
            host, path = match.group(1), match.group(2) or "/"
            status, kind, body = self.content(host, path, request.peer[0], through_proxy=True)
        else:
            status, kind, body = 502, "text/plain", b"Bad Gateway"
        self.log_request("upstream", request, status)
        return Reply(body, status, kind)

    def answer_panel(self, request):
        # The upstream's tunnel to this server comes from the local port it recorded.
        with self.tunnels_lock:
            via = self.tunnels.get(request.peer[1], "")
        status, kind, body = self.panel_page(request.host, request.target, via or "(doğrudan bağlantı)")
        self.log_request("panel", request, status, via=via)
        return Reply(body, status, kind)

    # -- start and stop -----------------------------------------------------------------------------------

    def start(self):
        tls = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        tls.load_cert_chain(os.path.join(self.args.tls_dir, "cert.pem"), os.path.join(self.args.tls_dir, "key.pem"))
        HttpServer("configuration host", self.args.config_port, self.answer_config)
        web = HttpServer("web server", self.args.web_port, self.answer_web)
        upstream = HttpServer("upstream", 0, self.answer_upstream)
        self.panel = HttpServer("panel server", 0, self.answer_panel, tls=tls, tls_from_start=True)
        self.tinyproxy = Tinyproxy(upstream.port, self.args.proxy_port, self.run_dir, bind=CONNECTION_SERVER_OUT,
                                   timeout_s=60, watch=False)
        line = f"ready web_port={web.port}"
        with open(os.path.join(self.run_dir, "ready.tmp"), "w") as f:
            f.write(line + "\n")
        os.replace(os.path.join(self.run_dir, "ready.tmp"), os.path.join(self.run_dir, "ready"))
        print(line, flush=True)

    def stop(self):
        if self.tinyproxy:
            self.tinyproxy.stop()


def main():
    parser = argparse.ArgumentParser(description="Local stand-in of the Telvorix service (loopback only).")
    parser.add_argument("--config-port", type=int, required=True)
    parser.add_argument("--proxy-port", type=int, required=True)
    parser.add_argument("--web-port", type=int, default=0, help="0: any free port")
    parser.add_argument("--tls-dir", required=True, help="holds cert.pem and key.pem for the panel hosts")
    parser.add_argument("--run-dir", required=True, help="logs, tinyproxy's configuration and the ready file")
    names = endpoints.names()
    parser.add_argument("--panel-prefix", default=names["TELVORIX_PANEL_HOST_PREFIX"])
    parser.add_argument("--panel-suffix", default=names["TELVORIX_PANEL_HOST_SUFFIX"])
    parser.add_argument("--web-host", default=names["TELVORIX_WEB_HOST"])
    parser.add_argument("--ip-host", default=names["TELVORIX_IP_PAGE_HOST"])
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
            if not standin.tinyproxy.running():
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
