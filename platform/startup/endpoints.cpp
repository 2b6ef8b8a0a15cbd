#include "platform/startup/endpoints.h"

#include "build_config.h"

namespace platform {

Endpoints Endpoints::ofBuild()
{
    namespace b = telvorix::build;
    return Endpoints{
        QString::fromUtf8(b::defaultProxyHost),  b::defaultProxyPort,
        QString::fromUtf8(b::configHost),        QString::fromUtf8(b::serviceHostPrefix),
        QString::fromUtf8(b::serviceHostSuffix), QString::fromUtf8(b::panelHostPrefix),
        QString::fromUtf8(b::panelHostSuffix),   QString::fromUtf8(b::webHost),
        QString::fromUtf8(b::ipPageHost),
    };
}

} // namespace platform
