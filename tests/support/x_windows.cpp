/*
 * Makes, reads and messages X windows over one shared connection, which display() opens at its
 * first use. FakeWindow owns a window on it from constructor to destructor, while the free
 * functions take the id of any window. Those that read a given window work under an ErrorsIgnored
 * guard, because that window may vanish between two requests; they then report an empty, zero or
 * null value. Code that creates, maps or messages a window ends in XSync, so the server has
 * handled the request before the caller looks at the result. clientWindows() finds windows by
 * class, walking the tree from the root through collect().
 */
#include "x_windows.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

namespace x_windows {
namespace {

Display *display()
{
    // The static is filled once, by the first caller, from the display that the DISPLAY
    // environment variable names. A failed open aborts the process, so callers need no null check.
    static Display *const opened = [] {
        Display *d = XOpenDisplay(nullptr);
        if (!d) {
            std::fprintf(stderr, "x_windows: cannot open the X display\n");
            std::abort();
        }
        return d;
    }();
    return opened;
}

Atom atom(const char *name)
{
    // False makes the server create a name it doesn't know yet, so asking for a property nobody
    // has set still gives a usable atom.
    return XInternAtom(display(), name, False);
}

// Windows of other programs may go away while they are read.
int ignoreErrors(Display *, XErrorEvent *)
{
    return 0;
}

// Xlib's default error handler ends the process, so reading a window that has just gone would take
// the test down. The handler belongs to the whole process, not to one connection; guards may nest,
// each putting back the one it found.
struct ErrorsIgnored {
    XErrorHandler previous;
    ErrorsIgnored()
    {
        // Errors arrive later than the requests that cause them. This sync delivers those of
        // earlier requests to the handler they belong to, before it is replaced.
        XSync(display(), False);
        previous = XSetErrorHandler(&ignoreErrors);
    }
    ~ErrorsIgnored()
    {
        // Waits for the errors of requests made inside the scope, such as an XDestroyWindow that
        // has no reply of its own; otherwise they would reach the restored handler.
        XSync(display(), False);
        XSetErrorHandler(previous);
    }
};

// Prefers the UTF-8 _NET_WM_NAME and falls back to WM_NAME, read as Latin-1; a window with neither
// gives a null string. The length 4096 counts 32-bit units, so at most 16384 bytes of title are
// read.
QString titleOf(Window window)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    if (XGetWindowProperty(display(), window, atom("_NET_WM_NAME"), 0, 4096, False, atom("UTF8_STRING"), &type, &format,
                           &count, &after, &data)
            == Success
        && data) {
        const QString title = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(count));
        XFree(data);
        // A property of another type comes back with its real type and no items. Without this
        // check that would pass for an empty title and the fallback would be skipped.
        if (type == atom("UTF8_STRING"))
            return title;
    }
    char *name = nullptr;
    if (XFetchName(display(), window, &name) && name) {
        const QString title = QString::fromLatin1(name);
        XFree(name);
        return title;
    }
    return {};
}

// Searches depth first. A window with a WM_CLASS ends its branch whether it matches or not; one
// without, as a frame is, gets searched in turn. Starting from the root at depth 0, the last
// descent is to depth 3, so windows up to four levels below the root are examined.
void collect(Window parent, const QByteArray &className, int depth, std::vector<ClientWindow> &found)
{
    Window root = 0, ofParent = 0, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display(), parent, &root, &ofParent, &children, &count))
        return;
    // XQueryTree lists children from bottom to top, hence the reversal. Copying them first lets
    // Xlib's array be freed before the recursion; a childless window gives a null array and a
    // count of 0, which makes an empty vector.
    std::vector<Window> topFirst(children, children + count);
    std::reverse(topFirst.begin(), topFirst.end());
    if (children)
        XFree(children);
    for (const Window child : topFirst) {
        XClassHint hint{};
        if (XGetClassHint(display(), child, &hint)) {
            const bool match = hint.res_class && className == hint.res_class;
            XFree(hint.res_name);
            XFree(hint.res_class);
            if (!match)
                continue;
            ClientWindow client;
            client.id = child;
            client.title = titleOf(child);
            XWindowAttributes attributes{};
            if (XGetWindowAttributes(display(), child, &attributes)) {
                int x = 0, y = 0;
                Window ignored = 0;
                // The position in the attributes is relative to the parent, which may be a frame.
                // Translating the window's own origin gives its place on the root.
                XTranslateCoordinates(display(), child, DefaultRootWindow(display()), 0, 0, &x, &y, &ignored);
                client.geometry = QRect(x, y, attributes.width, attributes.height);
                // IsViewable also needs all ancestors mapped, so a mapped client inside a hidden
                // frame is not viewable.
                client.viewable = attributes.map_state == IsViewable;
            }
            found.push_back(client);
        } else if (depth < 3) {
            collect(child, className, depth + 1, found);
        }
    }
}

// A client message of `type` about `window`, with up to four longs of data, sent to `to` with `mask`.
void sendClientMessage(Window to, long mask, WindowId window, const char *type, std::initializer_list<long> data)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = atom(type);
    event.xclient.format = 32;
    int at = 0;
    for (long value : data)
        event.xclient.data.l[at++] = value;
    // The mask picks who receives the event: with an empty one it goes to the client that created
    // the window `to`, otherwise to the clients that selected one of those events on it.
    XSendEvent(display(), to, False, mask, &event);
    XSync(display(), False);
}

} // namespace

FakeWindow::FakeWindow(const QByteArray &className, const QString &title, TitleProperty in, bool mapped,
                       WindowId parent)
{
    Display *d = display();
    m_id = XCreateSimpleWindow(d, parent ? Window(parent) : DefaultRootWindow(d), 0, 0, 200, 30, 0, 0, 0xffffff);
    if (!className.isNull()) {
        XClassHint hint;
        // XClassHint takes pointers to non-const characters, so both strings are copied into local
        // arrays that live until XSetClassHint has used them.
        QByteArray instance("telvorix-test");
        QByteArray cls(className);
        hint.res_name = instance.data();
        hint.res_class = cls.data();
        XSetClassHint(d, m_id, &hint);
    }
    if (!title.isEmpty()) {
        const QByteArray utf8 = title.toUtf8();
        if (in == NetWmName)
            XChangeProperty(d, m_id, atom("_NET_WM_NAME"), atom("UTF8_STRING"), 8, PropModeReplace,
                            reinterpret_cast<const unsigned char *>(utf8.constData()), int(utf8.size()));
        else
            XStoreName(d, m_id, title.toLatin1().constData());
    }
    // Mapped last, so a window manager that reacts to the mapping already finds the class and the
    // title in place.
    if (mapped)
        XMapWindow(d, m_id);
    XSync(d, False);
}

FakeWindow::~FakeWindow()
{
    // The window may be gone already, for example with a parent that was destroyed first; the
    // guard swallows the error and its closing sync completes the destruction.
    const ErrorsIgnored errors;
    XDestroyWindow(display(), m_id);
}

bool FakeWindow::isMapped() const
{
    return x_windows::isMapped(m_id);
}

void FakeWindow::map() const
{
    XMapWindow(display(), m_id);
    XSync(display(), False);
}

void FakeWindow::unmap() const
{
    XUnmapWindow(display(), m_id);
    XSync(display(), False);
}

bool isMapped(WindowId window)
{
    const ErrorsIgnored errors;
    XWindowAttributes attributes{};
    return XGetWindowAttributes(display(), window, &attributes) && attributes.map_state != IsUnmapped;
}

bool windowManagerRunning()
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    const bool set = XGetWindowProperty(display(), DefaultRootWindow(display()), atom("_NET_SUPPORTING_WM_CHECK"), 0, 1,
                                        False, XA_WINDOW, &type, &format, &count, &after, &data)
                         == Success
                     && data && count == 1;
    // Xlib hands out 32-bit property items as C longs, the width of a Window, so the id can be
    // read straight from the data.
    const Window check = set ? *reinterpret_cast<const Window *>(data) : 0;
    if (data)
        XFree(data);
    // A window manager that ended without tidying up leaves the property naming a window that is gone.
    const ErrorsIgnored errors;
    XWindowAttributes attributes{};
    return check && XGetWindowAttributes(display(), check, &attributes);
}

// Compares the parent with the root, so a FakeWindow made inside another window counts as framed
// too. A window that is gone counts as unframed.
bool isFramed(WindowId window)
{
    const ErrorsIgnored errors;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display(), window, &root, &parent, &children, &count))
        return false;
    if (children)
        XFree(children);
    return parent != root;
}

WindowId transientFor(WindowId window)
{
    const ErrorsIgnored errors;
    Window owner = 0;
    return XGetTransientForHint(display(), window, &owner) ? owner : 0;
}

void askToClose(WindowId window)
{
    // With no event mask the message goes to the window's own client, which decides whether to
    // close. No errors are ignored here, so the window must still exist.
    sendClientMessage(window, NoEventMask, window, "WM_PROTOCOLS", {long(atom("WM_DELETE_WINDOW")), CurrentTime});
}

void askToRestore(WindowId window)
{
    // A window manager selects substructure redirection on the root, which is how this message
    // reaches it. Both directions travel in one message, so they are restored together.
    sendClientMessage(DefaultRootWindow(display()), SubstructureRedirectMask | SubstructureNotifyMask, window,
                      "_NET_WM_STATE",
                      {0, // _NET_WM_STATE_REMOVE
                       long(atom("_NET_WM_STATE_MAXIMIZED_VERT")), long(atom("_NET_WM_STATE_MAXIMIZED_HORZ")),
                       2}); // a pager, for the user
}

std::optional<QMargins> frameExtents(WindowId window)
{
    const ErrorsIgnored errors;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    std::optional<QMargins> extents;
    if (XGetWindowProperty(display(), window, atom("_NET_FRAME_EXTENTS"), 0, 4, False, XA_CARDINAL, &type, &format,
                           &count, &after, &data)
            == Success
        && data && type == XA_CARDINAL && format == 32 && count == 4) {
        const auto *values = reinterpret_cast<const long *>(data); // left, right, top, bottom
        // QMargins takes left, top, right, bottom, so the middle two change places: extents of 1,
        // 2, 20, 3 become QMargins(1, 20, 2, 3).
        extents = QMargins(int(values[0]), int(values[2]), int(values[1]), int(values[3]));
    }
    if (data)
        XFree(data);
    return extents;
}

QRect workArea()
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    QRect area;
    // The property holds x, y, width and height for each desktop in turn; a length of 4 reads the
    // first desktop's and leaves the others unread.
    if (XGetWindowProperty(display(), DefaultRootWindow(display()), atom("_NET_WORKAREA"), 0, 4, False, XA_CARDINAL,
                           &type, &format, &count, &after, &data)
            == Success
        && data && type == XA_CARDINAL && format == 32 && count == 4) {
        const auto *values = reinterpret_cast<const long *>(data);
        area = QRect(int(values[0]), int(values[1]), int(values[2]), int(values[3]));
    }
    if (data)
        XFree(data);
    return area;
}

QStringList atomNames(WindowId window, const char *property)
{
    const ErrorsIgnored errors;
    QStringList names;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    if (XGetWindowProperty(display(), window, atom(property), 0, 1024, False, XA_ATOM, &type, &format, &count, &after,
                           &data)
            == Success
        && data) {
        const auto *atoms = reinterpret_cast<const Atom *>(data);
        for (unsigned long i = 0; i < count; ++i) {
            if (char *name = XGetAtomName(display(), atoms[i])) {
                names << QString::fromLatin1(name);
                XFree(name);
            }
        }
        XFree(data);
    }
    return names;
}

MotifHints motifHints(WindowId window)
{
    const ErrorsIgnored errors;
    MotifHints hints;
    const Atom motif = atom("_MOTIF_WM_HINTS");
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    if (XGetWindowProperty(display(), window, motif, 0, 5, False, motif, &type, &format, &count, &after, &data)
            == Success
        && data && type == motif && format == 32 && count >= 3) {
        const auto *values = reinterpret_cast<const long *>(data); // flags, functions, decorations, …
        // A value counts when its flag bit is set, whatever the field holds. Flags of 2 with
        // decorations 0 give null functions and decorations of 0, which means none wanted and not
        // unspecified.
        if (values[0] & (1L << 0))
            hints.functions = values[1];
        if (values[0] & (1L << 1))
            hints.decorations = values[2];
    }
    if (data)
        XFree(data);
    return hints;
}

SizeLimits sizeLimits(WindowId window)
{
    const ErrorsIgnored errors;
    SizeLimits limits;
    XSizeHints hints{};
    long supplied = 0;
    if (XGetWMNormalHints(display(), window, &hints, &supplied)) {
        // The flags tell which sizes were given; a limit without its flag stays an invalid QSize
        // instead of a misleading 0 x 0.
        if (hints.flags & PMinSize)
            limits.minimum = QSize(hints.min_width, hints.min_height);
        if (hints.flags & PMaxSize)
            limits.maximum = QSize(hints.max_width, hints.max_height);
    }
    return limits;
}

std::vector<ClientWindow> clientWindows(const QByteArray &className)
{
    // One guard covers the whole walk, since a window listed by XQueryTree may be gone by the time
    // its class or title is read.
    const ErrorsIgnored errors;
    std::vector<ClientWindow> found;
    collect(DefaultRootWindow(display()), className, 0, found);
    return found;
}

} // namespace x_windows
