// The maximize hints on X11, through the application's own connection: the window manager's
// properties read with xcb, the Motif hints written with Xlib.
#include "platform/desktop/maximize_hints.h"

#include <QGuiApplication>
#include <QWindow>
#include <qguiapplication_platform.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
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

struct Atoms {
    xcb_atom_t check = XCB_ATOM_NONE;
    xcb_atom_t supported = XCB_ATOM_NONE;
    xcb_atom_t maximizedHorz = XCB_ATOM_NONE;
    xcb_atom_t maximizedVert = XCB_ATOM_NONE;
};

// The atoms of the connection, interned at once on the first call.
const Atoms &atoms(xcb_connection_t *connection)
{
    static xcb_connection_t *of = nullptr;
    static Atoms known;
    if (of == connection)
        return known;
    const char *names[] = {"_NET_SUPPORTING_WM_CHECK", "_NET_SUPPORTED", "_NET_WM_STATE_MAXIMIZED_HORZ",
                           "_NET_WM_STATE_MAXIMIZED_VERT"};
    xcb_intern_atom_cookie_t cookies[4];
    for (int i = 0; i < 4; ++i)
        cookies[i] = xcb_intern_atom(connection, 0, std::uint16_t(std::strlen(names[i])), names[i]);
    xcb_atom_t *into[] = {&known.check, &known.supported, &known.maximizedHorz, &known.maximizedVert};
    for (int i = 0; i < 4; ++i) {
        xcb_generic_error_t *error = nullptr;
        xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookies[i], &error);
        *into[i] = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(reply);
        free(error);
    }
    of = connection;
    return known;
}

// The 32-bit items of a property of that type; empty when it is not set so, or the window is gone.
std::vector<std::uint32_t> values(xcb_connection_t *connection, xcb_get_property_cookie_t cookie, xcb_atom_t type)
{
    xcb_generic_error_t *error = nullptr;
    xcb_get_property_reply_t *reply = xcb_get_property_reply(connection, cookie, &error);
    free(error);
    std::vector<std::uint32_t> items;
    if (reply && reply->type == type && reply->format == 32) {
        const auto *first = static_cast<const std::uint32_t *>(xcb_get_property_value(reply));
        items.assign(first, first + xcb_get_property_value_length(reply) / 4);
    }
    free(reply);
    return items;
}

} // namespace

bool windowManagerMaximizes()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return false;
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection || !x11->display())
        return false;
    // Asked at each change of the main window's state: the requests of a step go out together, and
    // their errors (a check window gone meanwhile) come back with the replies.
    const Atoms &atom = atoms(connection);
    const xcb_window_t root = xcb_window_t(DefaultRootWindow(x11->display()));
    const xcb_get_property_cookie_t checkCookie =
        xcb_get_property(connection, 0, root, atom.check, XCB_ATOM_WINDOW, 0, 1);
    const xcb_get_property_cookie_t supportedCookie =
        xcb_get_property(connection, 0, root, atom.supported, XCB_ATOM_ATOM, 0, 4096);
    const std::vector<std::uint32_t> check = values(connection, checkCookie, XCB_ATOM_WINDOW);
    const std::vector<std::uint32_t> supported = values(connection, supportedCookie, XCB_ATOM_ATOM);
    if (check.size() != 1)
        return false;
    // The window manager's own check window names itself.
    if (values(connection, xcb_get_property(connection, 0, check[0], atom.check, XCB_ATOM_WINDOW, 0, 1),
               XCB_ATOM_WINDOW)
        != check)
        return false;
    const auto supports = [&](xcb_atom_t wanted) {
        return std::find(supported.begin(), supported.end(), wanted) != supported.end();
    };
    return supports(atom.maximizedHorz) && supports(atom.maximizedVert);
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
