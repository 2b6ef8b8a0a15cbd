// The X server's extensions, asked on a connection of the caller's own before the toolkit has one.
#include "platform/startup/drawing.h"

#include <X11/Xlib.h>

namespace platform {

std::optional<QStringList> xServerExtensions()
{
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return std::nullopt;
    int count = 0;
    char **names = XListExtensions(display, &count);
    QStringList extensions;
    for (int i = 0; i < count; ++i)
        extensions << QString::fromLatin1(names[i]);
    if (names)
        XFreeExtensionList(names);
    XCloseDisplay(display);
    return extensions;
}

} // namespace platform
