// The finder on X11, through the application's own Xlib display.
#include "platform/window_finder.h"

#include <QByteArray>
#include <QGuiApplication>
#include <qguiapplication_platform.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
// After the toolkit's headers, as every header of Xlib (its macros clash with them).
#include "platform/x11_errors_ignored.h"

#include <algorithm>
#include <vector>

namespace platform {
namespace {

// Lists the direct children with the topmost first, so a search that stops at its first match
// takes the window highest in the stack. A failed query gives an empty list, the same as a window
// without children.
std::vector<Window> childrenTopFirst(Display *display, Window parent)
{
    Window root = 0;
    Window ofParent = 0;
    Window *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, parent, &root, &ofParent, &children, &count))
        return {};
    // XQueryTree lists from the bottom of the stack to the top.
    std::vector<Window> topFirst(children, children + count);
    std::reverse(topFirst.begin(), topFirst.end());
    // Without children the list stays null, and XFree must not be given null.
    if (children)
        XFree(children);
    return topFirst;
}

class X11WindowFinder final : public WindowFinder {
public:
    // The display is borrowed and has to outlive the finder, which never closes it. The atoms are
    // looked up once here because asking for one can cost a round trip to the server.
    explicit X11WindowFinder(Display *display)
        : m_display(display),
          m_netWmName(XInternAtom(display, "_NET_WM_NAME", False)),
          m_utf8String(XInternAtom(display, "UTF8_STRING", False))
    {
    }

    WindowHandle findWindow(const QString &className, const std::optional<QString> &title) const override
    {
        // Another program can destroy its window between being listed and being asked about.
        // Xlib's default handler would end this program on such an error, so the guard has to live
        // until the whole search is over.
        const X11ErrorsIgnored errors(m_display);
        return search(DefaultRootWindow(m_display), className.toLatin1(), title, 0);
    }

    void showWindow(WindowHandle window, ShowCommand command) const override
    {
        // Zero is what findWindow() gives when nothing matched, so its result can be passed on
        // unchecked.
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
    Window search(Window parent, const QByteArray &className, const std::optional<QString> &title, int depth) const
    {
        for (const Window child : childrenTopFirst(m_display, parent)) {
            XClassHint hint{};
            if (XGetClassHint(m_display, child, &hint)) {
                // The class must match exactly, including case; the instance name in the same hint
                // is freed without being compared.
                const bool sameClass = hint.res_class && className == hint.res_class;
                if (hint.res_name)
                    XFree(hint.res_name);
                if (hint.res_class)
                    XFree(hint.res_class);
                // The title is fetched only once the class fits. No title given accepts any window
                // of the class, while an empty one accepts only a window whose title reads as
                // empty.
                if (sameClass && (!title || titleOf(child) == *title))
                    return child;
                // A client that does not match is passed over together with its own children.
                continue;
            }
            // Bounds the descent: the root's children are seen at depth 0 and the last recursion
            // runs at depth 3, so windows up to four levels below the root are looked at.
            if (depth < 3) {
                if (const Window inside = search(child, className, title, depth + 1))
                    return inside;
            }
        }
        return 0;
    }

    QString titleOf(Window window) const
    {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char *data = nullptr;
        // The length counts 32-bit units, so 4096 reads at most 16384 bytes of the title.
        if (XGetWindowProperty(m_display, window, m_netWmName, 0, 4096, False, m_utf8String, &type, &format, &count,
                               &after, &data)
                == Success
            && data) {
            // Format 8 makes `count` a number of bytes. A UTF-8 title is final even when it is
            // empty; only a missing property or one of another type goes on to the older WM_NAME
            // below.
            const QString title = type == m_utf8String && format == 8
                                      ? QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(count))
                                      : QString();
            XFree(data);
            if (type == m_utf8String && format == 8)
                return title;
        }

        XTextProperty name{};
        if (!XGetWMName(m_display, window, &name))
            return {};
        QString title;
        char **list = nullptr;
        int listCount = 0;
        // Failures are negative, while a positive result counts characters that could not be
        // converted, so a partly converted title is still used.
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
    Atom m_netWmName;
    Atom m_utf8String;
};

} // namespace

std::unique_ptr<WindowFinder> makeX11WindowFinder()
{
    // Null without an application object or on a platform other than X11, and the caller then gets
    // no finder.
    const auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display *display = x11 ? x11->display() : nullptr;
    if (!display)
        return nullptr;
    return std::make_unique<X11WindowFinder>(display);
}

} // namespace platform
