// The finder on X11, through the application's own connection: the tree read with xcb, the rest with
// Xlib.
#include "platform/desktop/window_finder.h"

#include <QByteArray>
#include <QGuiApplication>
#include <qguiapplication_platform.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
// After the toolkit's headers, as every header of Xlib (its macros clash with them).
#include "platform/desktop/x11_errors_ignored.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>
#include <vector>

namespace platform {
namespace {

// The windows below the root to the depth a window manager's frames reach, read with every request
// of a level sent before the first reply is awaited: a round trip or two a level, not a few for each
// window, which on a desktop of many windows made the start wait milliseconds.
class WindowTree {
public:
    WindowTree(xcb_connection_t *connection, xcb_window_t root, int depth) : m_connection(connection)
    {
        std::vector<xcb_window_t> level{root};
        for (int at = 0; at <= depth && !level.empty(); ++at) {
            std::vector<xcb_query_tree_cookie_t> trees;
            for (const xcb_window_t parent : level)
                trees.push_back(xcb_query_tree(connection, parent));
            std::vector<xcb_window_t> children;
            for (std::size_t i = 0; i < level.size(); ++i) {
                xcb_query_tree_reply_t *reply = xcb_query_tree_reply(connection, trees[i], &m_error);
                forgetError();
                if (!reply)
                    continue;
                const xcb_window_t *first = xcb_query_tree_children(reply);
                // The server lists them from the bottom of the stack to the top.
                std::vector<xcb_window_t> topFirst(first, first + xcb_query_tree_children_length(reply));
                std::reverse(topFirst.begin(), topFirst.end());
                free(reply);
                children.insert(children.end(), topFirst.begin(), topFirst.end());
                m_children[level[i]] = std::move(topFirst);
            }
            std::vector<xcb_get_property_cookie_t> classes;
            for (const xcb_window_t child : children)
                classes.push_back(xcb_get_property(connection, 0, child, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 1024));
            level.clear();
            for (std::size_t i = 0; i < children.size(); ++i) {
                if (std::optional<QByteArray> name = className(classes[i]))
                    m_classes[children[i]] = std::move(*name);
                else
                    level.push_back(children[i]);
            }
        }
    }

    const std::vector<xcb_window_t> &children(xcb_window_t parent) const
    {
        static const std::vector<xcb_window_t> none;
        const auto found = m_children.find(parent);
        return found == m_children.end() ? none : found->second;
    }
    // The class part of WM_CLASS; none for a window without it (a window manager's frame).
    const QByteArray *classOf(xcb_window_t window) const
    {
        const auto found = m_classes.find(window);
        return found == m_classes.end() ? nullptr : &found->second;
    }

private:
    std::optional<QByteArray> className(xcb_get_property_cookie_t cookie)
    {
        xcb_get_property_reply_t *reply = xcb_get_property_reply(m_connection, cookie, &m_error);
        forgetError();
        if (!reply)
            return std::nullopt;
        std::optional<QByteArray> name;
        if (reply->type == XCB_ATOM_STRING && reply->format == 8) {
            // Two strings one after the other, each ended by a NUL: the instance, then the class.
            const QByteArray value(static_cast<const char *>(xcb_get_property_value(reply)),
                                   xcb_get_property_value_length(reply));
            const qsizetype end = value.indexOf('\0');
            name = end < 0 ? QByteArray() : value.mid(end + 1, value.indexOf('\0', end + 1) - end - 1);
        }
        free(reply);
        return name;
    }

    // A window gone meanwhile answers with an error, taken here rather than left to the event queue.
    void forgetError()
    {
        free(m_error);
        m_error = nullptr;
    }

    xcb_connection_t *m_connection;
    xcb_generic_error_t *m_error = nullptr;
    std::map<xcb_window_t, std::vector<xcb_window_t>> m_children;
    std::map<xcb_window_t, QByteArray> m_classes;
};

class X11WindowFinder final : public WindowFinder {
public:
    X11WindowFinder(Display *display, xcb_connection_t *connection) : m_display(display), m_connection(connection) {}

    WindowHandle findWindow(const QString &className, const std::optional<QString> &title) const override
    {
        // The tree's errors come back with its replies; only a title is read through Xlib.
        const xcb_window_t root = xcb_window_t(DefaultRootWindow(m_display));
        return search(WindowTree(m_connection, root, maxDepth), root, className.toLatin1(), title);
    }

    void showWindow(WindowHandle window, ShowCommand command) const override
    {
        if (!window)
            return;
        const X11ErrorsIgnored errors(m_display);
        if (command == ShowCommand::Show)
            XMapWindow(m_display, Window(window));
        else
            XUnmapWindow(m_display, Window(window));
    }

private:
    // A client window carries WM_CLASS. A child of the root without it is a window manager's frame,
    // which holds the client a level or two further down.
    static constexpr int maxDepth = 3;
    Window search(const WindowTree &tree, xcb_window_t parent, const QByteArray &className,
                  const std::optional<QString> &title) const
    {
        for (const xcb_window_t child : tree.children(parent)) {
            if (const QByteArray *ofChild = tree.classOf(child)) {
                if (*ofChild == className && (!title || titleOf(child) == *title))
                    return child;
                continue;
            }
            if (const Window inside = search(tree, child, className, title))
                return inside;
        }
        return 0;
    }

    QString titleOf(Window window) const
    {
        const X11ErrorsIgnored errors(m_display);
        // Asked for here, where a title is wanted, not when the finder is made at start (Xlib keeps
        // the answers).
        const Atom netWmName = XInternAtom(m_display, "_NET_WM_NAME", False);
        const Atom utf8String = XInternAtom(m_display, "UTF8_STRING", False);
        Atom type = 0;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char *data = nullptr;
        if (XGetWindowProperty(m_display, window, netWmName, 0, 4096, False, utf8String, &type, &format, &count, &after,
                               &data)
                == Success
            && data) {
            const QString title = type == utf8String && format == 8
                                      ? QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(count))
                                      : QString();
            XFree(data);
            if (type == utf8String && format == 8)
                return title;
        }

        XTextProperty name{};
        if (!XGetWMName(m_display, window, &name))
            return {};
        QString title;
        char **list = nullptr;
        int listCount = 0;
        if (Xutf8TextPropertyToTextList(m_display, &name, &list, &listCount) >= Success && list) {
            if (listCount > 0)
                title = QString::fromUtf8(list[0]);
            XFreeStringList(list);
        }
        if (name.value)
            XFree(name.value);
        return title;
    }

    Display *m_display;
    xcb_connection_t *m_connection;
};

} // namespace

std::unique_ptr<WindowFinder> makeX11WindowFinder()
{
    const auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display *display = x11 ? x11->display() : nullptr;
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!display || !connection)
        return nullptr;
    return std::make_unique<X11WindowFinder>(display, connection);
}

} // namespace platform
