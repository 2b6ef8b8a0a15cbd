#include "platform/startup/graphical_session.h"

#include <QByteArray>
#include <QtGlobal>

#include <cstdio>

namespace platform {

bool graphicalSessionFound()
{
    if (!qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return true;
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && !platform.startsWith("xcb") && !platform.startsWith("wayland"))
        return true;
    std::fputs("telvorix_musteri_paneli: no graphical session was found (neither DISPLAY nor WAYLAND_DISPLAY is set): "
               "start Telvorix Müşteri Paneli from a desktop session.\n"
               "telvorix_musteri_paneli: grafik oturumu bulunamadı (DISPLAY ve WAYLAND_DISPLAY tanımlı değil): "
               "Telvorix Müşteri Paneli'ni bir masaüstü oturumundan başlatın.\n",
               stderr);
    return false;
}

} // namespace platform
