#pragma once
// What the web engine is given for the proxy address and port of an apply.
#include <QNetworkProxy>
#include <QString>

namespace platform::browser {

// The engine's proxy for an address and a port. It is always a proxy: going direct is asked for
// by name (ProxySettingsBrowser::applyNoProxy), never read from the values.
// - an address that is no host name or IP address (empty, blanks, "host:port"), or a port outside
//   1-65535: a proxy that nothing can be reached through, so navigations fail and never go direct
//   or to a wrapped port. Such a host must never reach the engine: it ends the whole process;
// - anything else: an HTTP proxy for every protocol, host names without a dot bypassing it.
QNetworkProxy networkProxyFor(const QString &address, qint32 port);

} // namespace platform::browser
