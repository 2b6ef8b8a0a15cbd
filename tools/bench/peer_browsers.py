"""The programs an administrator could give users instead of the client: Debian's Chromium in app
mode and Falkon, each opening the panel page through a connection server, in a window of the
client's size, with a profile made afresh for the run. Both come from the bench's own package list
(tools/bench/packages), installed by tools/deps for the bench only."""

import os
import shutil

PACKAGES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "packages")

# Chromium left alone fetches components, syncs and probes the network; none of that is the
# program a user would be measured on, and none of it may leave loopback.
_QUIET_CHROMIUM = ["--disable-background-networking", "--disable-component-update", "--disable-sync",
                   "--no-first-run", "--disable-quic", "--no-default-browser-check", "--password-store=basic"]


def packages():
    with open(PACKAGES) as f:
        return [w for line in f for w in line.split("#", 1)[0].split()]


def available():
    """The peers whose program is installed, by the name their rows carry."""
    found = {}
    if shutil.which("chromium"):
        found["chromium"] = "Chromium app mode"
    if shutil.which("falkon"):
        found["falkon"] = "Falkon"
    return found


def command(peer, url, proxy_port, size, profile, resolver_rules):
    """The command line and the environment additions that open `url` through the tinyproxy on
    `proxy_port` in a window of `size` ("WxH"), with the fresh profile folder `profile`."""
    width, height = size.split("x")
    if peer == "chromium":
        args = ["chromium", f"--app={url}", f"--proxy-server=127.0.0.1:{proxy_port}",
                f"--user-data-dir={profile}", f"--window-size={width},{height}", "--window-position=0,0",
                "--ignore-certificate-errors", f"--host-resolver-rules={resolver_rules}", *_QUIET_CHROMIUM]
        if os.geteuid() == 0:
            args.append("--no-sandbox")
        return args, {}
    if peer == "falkon":
        # Falkon's default is the system's proxy, which on this desktop is the environment's.
        proxy = f"http://127.0.0.1:{proxy_port}"
        env = {"http_proxy": proxy, "https_proxy": proxy, "HOME": profile,
               "XDG_CONFIG_HOME": os.path.join(profile, "config"), "XDG_DATA_HOME": os.path.join(profile, "data"),
               "XDG_CACHE_HOME": os.path.join(profile, "cache")}
        # -geometry is the toolkit's own option: it sizes the first window shown.
        return ["falkon", "--no-remote", "-geometry", f"{width}x{height}+0+0", url], env
    raise ValueError(peer)
