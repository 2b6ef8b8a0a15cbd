#include "panel/panel_commands.h"

#include "platform/failure.h"

namespace panel {

void gorusClick(Tana &, const Tayar &)
{
    throw platform::PlatformError(QStringLiteral("GÖRÜŞMELER is not built yet"));
}

void kurumsalbtnClick(Tana &)
{
    throw platform::PlatformError(QStringLiteral("Kurumsal Giriş Yap is not built yet"));
}

void cxButton3Click(Tana &)
{
    throw platform::PlatformError(QStringLiteral("BİZE ULAŞIN is not built yet"));
}

void wbNavigateError()
{
    // Not built yet: the busy message.
}

} // namespace panel
