#pragma once
// The fixed addresses of the service, as the build sets them. Tests build their own set.
#include <QString>

namespace platform {

struct Endpoints {
    QString defaultProxyHost;
    qint32 defaultProxyPort = 8888;
    QString configHost;
    QString serviceHostPrefix;
    QString serviceHostSuffix;
    QString panelHostPrefix;
    QString panelHostSuffix;
    QString webHost;
    QString ipPageHost;

    static Endpoints ofBuild();

    QString serviceHost(const QString &n) const { return serviceHostPrefix + n + serviceHostSuffix; }
    QString panelHost(const QString &n) const { return panelHostPrefix + n + panelHostSuffix; }
};

} // namespace platform
