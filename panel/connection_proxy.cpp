#include "panel/connection_proxy.h"

#include "platform/failure.h"

namespace panel {

void proxyayarClick(Tana &, const Tayar &)
{
    throw platform::PlatformError(QStringLiteral("proxyayar is not built yet"));
}

} // namespace panel
