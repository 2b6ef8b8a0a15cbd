#pragma once
// The peers of a test whose browser goes through the connection server: an upstream server behind
// a real tinyproxy, and the mapped hosts "www.telvorix.test" and "intranet", which a request reaches
// only when it goes direct.
#include "support/loopback_server.h"
#include "support/mapped_hosts.h"
#include "support/tinyproxy.h"

struct ProxiedPeers {
    explicit ProxiedPeers(const MappedHosts &hosts) : mappedHosts(hosts)
    {
        upstream.setDefaultReply(LoopbackServer::Reply::ok("<html><body>upstream</body></html>", "text/html"));
        www().setDefaultReply(LoopbackServer::Reply::ok("<html><body>www</body></html>", "text/html"));
        intranet().setDefaultReply(LoopbackServer::Reply::ok("<html><body>intranet</body></html>", "text/html"));
    }

    const MappedHosts &mappedHosts;
    LoopbackServer upstream;
    Tinyproxy proxy{upstream.port()};

    LoopbackServer &www() const { return mappedHosts["www.telvorix.test"]; }
    LoopbackServer &intranet() const { return mappedHosts["intranet"]; }
    // A new record of every peer, the proxy's included. Each test class calls it in its init(), so
    // that every test function starts from nothing seen.
    void clearRequests()
    {
        proxy.clearRequests();
        upstream.clearRequests();
        www().clearRequests();
        intranet().clearRequests();
    }
};
