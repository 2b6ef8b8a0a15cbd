# The endpoints of the builds that run against loopback peers: the demo, the end-to-end tests' client,
# the bench. tests/e2e includes this file; tools/demo/run and the Python tools (tools/peers/endpoints.py)
# read its lines, so each entry stays on a line of its own.

# The service's names, under .telvorix.test, which no resolver answers; the default connection
# server on loopback.
set(TELVORIX_LOOPBACK_ENDPOINTS
  -DTELVORIX_DEFAULT_PROXY_HOST=127.0.0.1
  -DTELVORIX_SERVICE_HOST_PREFIX=santral
  -DTELVORIX_SERVICE_HOST_SUFFIX=.telvorix.test
  -DTELVORIX_PANEL_HOST_PREFIX=panel
  -DTELVORIX_PANEL_HOST_SUFFIX=.telvorix.test
  -DTELVORIX_WEB_HOST=www.telvorix.test
  -DTELVORIX_IP_PAGE_HOST=ip.telvorix.test
)

# The fixed ports of the configuration host and the default connection server on 127.0.0.1, below
# the kernel's ephemeral range, so no outgoing connection of this machine holds them.
set(TELVORIX_LOOPBACK_DEMO_PORTS 27880 27888)
set(TELVORIX_LOOPBACK_E2E_PORTS 27980 27988)
set(TELVORIX_LOOPBACK_BENCH_PORTS 28311 28312)
