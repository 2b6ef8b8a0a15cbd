// The maximize hints on X11, through the application's own Xlib display.
#include "platform/maximize_hints.h"

#include <QGuiApplication>
#include <QWindow>
#include <qguiapplication_platform.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
// After the toolkit's headers, as every header of Xlib (its macros clash with them).
#include "platform/x11_errors_ignored.h"

#include <algorithm>
#include <vector>

namespace platform {
namespace {

Display *x11Display()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->display() : nullptr;
}

// The 32-bit items of a property, as longs (Xlib's form of format 32); empty when it is not set
// with that type.
std::vector<long> longs(Display *display, Window window, Atom property, Atom type, long most)
{
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char *data = nullptr;
    std::vector<long> items;
    if (XGetWindowProperty(display, window, property, 0, most, False, type, &actualType, &format, &count, &after, &data)
            == Success
        && data && actualType == type && format == 32) {
        const auto *values = reinterpret_cast<const long *>(data);
        items.assign(values, values + count);
    }
    if (data)
        XFree(data);
    return items;
}

// _MOTIF_WM_HINTS: flags, functions, decorations, input mode, status.
constexpr long hintsFunctions = 1L << 0;
constexpr long functionAll = 1L << 0;
constexpr long functionMaximize = 1L << 4;

} // namespace

bool windowManagerMaximizes()
{
    Display *display = x11Display();
    if (!display)
        return false;
    const X11ErrorsIgnored errors(display);
    const Window root = DefaultRootWindow(display);
    const std::vector<long> check =
        longs(display, root, XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False), XA_WINDOW, 1);
    if (check.size() != 1)
        return false;
    // The window manager's own check window names itself.
    const std::vector<long> itself =
        longs(display, Window(check[0]), XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False), XA_WINDOW, 1);
    if (itself != check)
        return false;
    const std::vector<long> supported =
        longs(display, root, XInternAtom(display, "_NET_SUPPORTED", False), XA_ATOM, 4096);
    const auto supports = [&](const char *name) {
        const long atom = long(XInternAtom(display, name, False));
        return std::find(supported.begin(), supported.end(), atom) != supported.end();
    };
    return supports("_NET_WM_STATE_MAXIMIZED_HORZ") && supports("_NET_WM_STATE_MAXIMIZED_VERT");
}

void offerMaximize(const QWindow &window, bool offered)
{
    Display *display = x11Display();
    if (!display || !window.handle())
        return;
    const Atom motif = XInternAtom(display, "_MOTIF_WM_HINTS", False);
    const Window id = Window(window.winId());
    std::vector<long> hints = longs(display, id, motif, motif, 5);
    if (hints.size() < 3 || !(hints[0] & hintsFunctions) || (hints[1] & functionAll))
        return;
    const long functions = offered ? hints[1] | functionMaximize : hints[1] & ~functionMaximize;
    if (functions == hints[1])
        return;
    hints[1] = functions;
    hints.resize(5, 0);
    XChangeProperty(display, id, motif, motif, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(hints.data()), int(hints.size()));
    XFlush(display);
}

} // namespace platform
