// The frame extents on X11, through the application's own Xlib display.
#include "platform/desktop/frame_extents.h"

#include <QGuiApplication>
#include <QWindow>
#include <qguiapplication_platform.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace platform {

std::optional<QMargins> nativeFrameExtents(const QWindow &window)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return std::nullopt;
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    Display *display = x11 ? x11->display() : nullptr;
    if (!display)
        return std::nullopt;
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long left = 0;
    unsigned char *data = nullptr;
    const Atom extents = XInternAtom(display, "_NET_FRAME_EXTENTS", False);
    if (XGetWindowProperty(display, Window(window.winId()), extents, 0, 4, False, XA_CARDINAL, &type, &format, &count,
                           &left, &data)
        != Success)
        return std::nullopt;
    std::optional<QMargins> margins;
    if (type == XA_CARDINAL && format == 32 && count == 4) {
        const auto *values = reinterpret_cast<const long *>(data); // format 32 comes as longs
        margins = QMargins(int(values[0]), int(values[2]), int(values[1]), int(values[3]));
    }
    if (data)
        XFree(data);
    return margins;
}

} // namespace platform
