"""The environment of a child that runs the web engine (the client, the drivers of its windows, the
bench's floor and the programs measured beside it): the caller's environment, less what would lead
it out of the run, on the run's X display, with folders of the run's own and resolver rules that
keep the names it meets on loopback."""

import os

# Left out of the caller's environment, in any case (tools read http_proxy and ALL_PROXY alike):
# - the proxy variables. A run's programs reach only its loopback peers and the connection servers
#   they are given; a program that has no proxy of its own (the floor's start-up, a peer browser
#   left at its defaults) takes the caller's from them, off loopback. no_proxy goes with them:
#   Falkon is given its proxy in http_proxy and https_proxy, and a caller's no_proxy would let names
#   pass it by.
# - WAYLAND_DISPLAY: a child draws on the run's X display, where its windows are watched; Chromium
#   picks the caller's Wayland session when it sees one.
DROPPED = ("http_proxy", "https_proxy", "all_proxy", "no_proxy", "wayland_display")


def resolver_rules(names, port):
    """The engine's host-resolver rules that send each of `names` (a host, or a pattern such as
    *.telvorix.test) to 127.0.0.1:port."""
    return ", ".join(f"MAP {name} 127.0.0.1:{port}" for name in sorted(names))


def child_env(display, home, rules, ignore_certificate_errors=False):
    """The environment of a child that runs the web engine on `display`, with its configuration,
    data, cache and runtime folders under `home` (a folder of the run's own) and the host-resolver
    rules `rules`. The runtime folder is the run's too, so that nothing finds the caller's session
    there (a Wayland socket, the session bus). With ignore_certificate_errors any certificate is
    accepted, for pages that come from the run's own TLS peers."""
    env = {k: v for k, v in os.environ.items() if k.lower() not in DROPPED}
    runtime = os.path.join(home, "runtime")
    os.makedirs(runtime, exist_ok=True)
    os.chmod(runtime, 0o700)  # Qt takes a runtime folder only when it is its user's alone
    env.update(DISPLAY=display, QT_QPA_PLATFORM="xcb", XDG_CONFIG_HOME=os.path.join(home, "config"),
               XDG_DATA_HOME=os.path.join(home, "data"), XDG_CACHE_HOME=os.path.join(home, "cache"),
               XDG_RUNTIME_DIR=runtime)
    flags = [f'--host-resolver-rules="{rules}"']
    if ignore_certificate_errors:
        flags.insert(0, "--ignore-certificate-errors")
    if os.geteuid() == 0:
        flags.insert(0, "--no-sandbox")  # the engine cannot start its sandbox as root
    env["QTWEBENGINE_CHROMIUM_FLAGS"] = " ".join(flags)
    return env
