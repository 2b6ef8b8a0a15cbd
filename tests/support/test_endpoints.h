#pragma once
// The endpoints the tests and the tools' drivers build the client with: dotted test names that only
// their own resolver rules or proxies can reach, and a configuration host nothing listens on.
#include "platform/startup/endpoints.h"

inline platform::Endpoints testEndpoints()
{
    platform::Endpoints e;
    e.defaultProxyHost = QStringLiteral("127.0.0.1");
    e.defaultProxyPort = 9;
    e.configHost = QStringLiteral("127.0.0.1:9");
    e.serviceHostPrefix = QStringLiteral("santral");
    e.serviceHostSuffix = QStringLiteral(".telvorix.test");
    e.panelHostPrefix = QStringLiteral("panel");
    e.panelHostSuffix = QStringLiteral(".telvorix.test");
    e.webHost = QStringLiteral("www.telvorix.test");
    e.ipPageHost = QStringLiteral("ip.telvorix.test");
    return e;
}
