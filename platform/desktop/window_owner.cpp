#include "platform/desktop/window_owner.h"

#include <QWidget>
#include <QWindow>

namespace platform {

void nameOwner(QWidget &window, QWidget &owner)
{
    QWidget *top = owner.window();
    if (top == &window)
        return;
    top->winId();
    window.winId();
    window.windowHandle()->setTransientParent(top->windowHandle());
}

} // namespace platform
