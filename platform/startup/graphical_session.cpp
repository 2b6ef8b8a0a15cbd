#include "platform/startup/graphical_session.h"

#include <QByteArray>
#include <QtGlobal>

#include <xcb/xcb.h>

#include <cstdio>

namespace platform {
namespace {
// A platform asked for by name that shows nothing on a desktop (offscreen, minimal, vnc).
bool needsNoDisplay(const QByteArray &platform)
{
    return !platform.isEmpty() && !platform.startsWith("xcb") && !platform.startsWith("wayland");
}

// Whether the toolkit will open the X display: asked for xcb, or for nothing outside a Wayland
// session (in one, asked for nothing, Wayland may be its choice).
bool onX(const QByteArray &platform)
{
    return platform.isEmpty() ? qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") : platform.startsWith("xcb");
}
} // namespace

GraphicalSession::GraphicalSession()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    const QByteArray display = qgetenv("DISPLAY");
    if (display.isEmpty() && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        m_found = needsNoDisplay(platform);
        if (!m_found)
            std::fputs(
                "telvorix_musteri_paneli: no graphical session was found (neither DISPLAY nor WAYLAND_DISPLAY is "
                "set): start Telvorix Müşteri Paneli from a desktop session.\n"
                "telvorix_musteri_paneli: grafik oturumu bulunamadı (DISPLAY ve WAYLAND_DISPLAY tanımlı değil): "
                "Telvorix Müşteri Paneli'ni bir masaüstü oturumundan başlatın.\n",
                stderr);
        return;
    }
    if (display.isEmpty() || !onX(platform)) {
        m_found = true;
        return;
    }
    // Where this connection fails, the toolkit's own would abort the process.
    m_x = xcb_connect(nullptr, nullptr);
    m_found = xcb_connection_has_error(m_x) == 0;
    if (!m_found) {
        std::fprintf(stderr,
                     "telvorix_musteri_paneli: the X display %s (DISPLAY) cannot be reached: check DISPLAY, or start "
                     "Telvorix Müşteri Paneli from a desktop session.\n"
                     "telvorix_musteri_paneli: %s X ekranına (DISPLAY) ulaşılamıyor: DISPLAY'i denetleyin ya da "
                     "Telvorix Müşteri Paneli'ni bir masaüstü oturumundan başlatın.\n",
                     display.constData(), display.constData());
        release();
    }
}

GraphicalSession::~GraphicalSession()
{
    release();
}

void GraphicalSession::release()
{
    if (m_x)
        xcb_disconnect(m_x);
    m_x = nullptr;
}

} // namespace platform
