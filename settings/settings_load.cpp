#include "settings/settings_load.h"

#include "platform/failure.h"

namespace settings_load {

void yukleClick(Tana &, Tayar &)
{
    throw platform::PlatformError(QStringLiteral("the settings load is not built yet"));
}

} // namespace settings_load
