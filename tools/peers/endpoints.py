"""The loopback endpoints of cmake/loopback_endpoints.cmake, read from its lines."""

import os
import re

FILE = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))),
                    "cmake", "loopback_endpoints.cmake")


def _text():
    with open(FILE, encoding="utf-8") as f:
        return f.read()


def cache_args():
    """The -D arguments of a build against the loopback peers, but for its two ports."""
    return re.findall(r"^\s+(-DTELVORIX_\w+=\S+)\s*$", _text(), re.M)


def names():
    """The cache values of cache_args() by their names: {"TELVORIX_WEB_HOST": "www.telvorix.test", ...}."""
    return dict(a[2:].split("=", 1) for a in cache_args())


def ports(user):
    """(configuration host port, default connection server port) of `user`: "DEMO", "E2E", "BENCH"."""
    found = re.search(rf"^set\(TELVORIX_LOOPBACK_{user}_PORTS (\d+) (\d+)\)$", _text(), re.M)
    if not found:
        raise SystemExit(f"{FILE}: no TELVORIX_LOOPBACK_{user}_PORTS")
    return int(found.group(1)), int(found.group(2))
