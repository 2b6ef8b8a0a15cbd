#include "platform/browser/network/proxy_text.h"

#include <QUrl>

namespace platform::browser {
namespace {

// The proxy that every request fails through: port 0 on loopback accepts no connection.
QNetworkProxy unreachableProxy()
{
    return QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), 0);
}

} // namespace

QNetworkProxy networkProxyFor(const QString &address, qint32 port)
{
    QUrl host;
    host.setScheme(QStringLiteral("http"));
    host.setHost(address, QUrl::StrictMode);
    if (address.isEmpty() || !host.isValid() || host.host().isEmpty() || port < 1 || port > 65535)
        return unreachableProxy();
    return QNetworkProxy(QNetworkProxy::HttpProxy, host.host(QUrl::FullyEncoded), quint16(port));
}

} // namespace platform::browser
