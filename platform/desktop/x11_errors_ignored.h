#pragma once
// For the X11 files of the platform: the errors of the X requests made while one lives are ignored,
// never allowed to end the client through Xlib's default handler (a window destroyed by its owner
// while it is looked at, a window manager that has ended and left the root naming a window that is
// gone).
#include <X11/Xlib.h>

namespace platform {

class X11ErrorsIgnored {
public:
    explicit X11ErrorsIgnored(Display *display) : m_display(display)
    {
        XSync(m_display, False);
        m_previous = XSetErrorHandler(&ignore);
    }
    ~X11ErrorsIgnored()
    {
        XSync(m_display, False);
        XSetErrorHandler(m_previous);
    }
    X11ErrorsIgnored(const X11ErrorsIgnored &) = delete;
    X11ErrorsIgnored &operator=(const X11ErrorsIgnored &) = delete;

private:
    static int ignore(Display *, XErrorEvent *) { return 0; }
    Display *m_display;
    XErrorHandler m_previous;
};

} // namespace platform
