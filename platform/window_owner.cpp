/*
 * Records a window's owner twice, in the toolkit's window objects and directly on the X server.
 */
#include "platform/window_owner.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace platform {

void nameOwner(QWidget &window, QWidget &owner)
{
    QWidget *top = owner.window();
    if (top == &window)
        return;
    // winId() creates the native window if there is none yet; before that windowHandle() can be
    // null.
    top->winId();
    window.winId();
    window.windowHandle()->setTransientParent(top->windowHandle());
    if (auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) {
        XSetTransientForHint(x11->display(), Window(window.winId()), Window(top->winId()));
        XFlush(x11->display());
    }
}

} // namespace platform
