#pragma once
// The proxy text of an apply and what the web engine is given for it.
#include <QNetworkProxy>
#include <QString>

namespace platform::browser {

// Address, ":", then the port in decimal with its sign; nothing is checked.
QString proxyText(const QString &address, qint32 port);

// The engine's proxy for an address and a port:
// - empty address with port 0 (the cleared settings): no proxy, every request goes direct;
// - an address that is no host name or IP address (empty, blanks, "host:port"), or a port outside
//   1-65535: a proxy that nothing can be reached through, so navigations fail and never go direct
//   or to a wrapped port. Such a host must never reach the engine: it ends the whole process;
// - anything else: an HTTP proxy for every protocol, host names without a dot bypassing it.
QNetworkProxy networkProxyFor(const QString &address, qint32 port);

// The proxy that every request fails through: port 0 on loopback accepts no connection.
QNetworkProxy unreachableProxy();

} // namespace platform::browser
