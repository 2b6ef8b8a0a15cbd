// The full-screen toggle of the main window and the taskbar it hides.
#include "app/ana_ekran.h"
#include "platform/desktop/window_finder.h"
#include "platform/desktop/work_area.h"

void Tana::kucultClick()
{
    if (windowState() & Qt::WindowMaximized) {
        SetTaskBarVisible(true);
        setWindowState(windowState() & ~Qt::WindowMaximized);
        platform::setFillsWorkArea(*this, true);
    } else {
        platform::setFillsWorkArea(*this, false);
        SetTaskBarVisible(false);
        setWindowState(windowState() | Qt::WindowMaximized);
    }
}

void Tana::SetTaskBarVisible(bool visible)
{
    using platform::ShowCommand;
    const platform::WindowFinder &windows = platform::windowFinder();
    if (visible) {
        windows.showWindow(windows.findWindow(QStringLiteral("Shell_TrayWnd")), ShowCommand::Show);
        windows.showWindow(windows.findWindow(QStringLiteral("Button"), QStringLiteral("Start")), ShowCommand::Show);
        return;
    }
    if (!windows.findWindow(QStringLiteral("screenClass")))
        return;
    windows.showWindow(windows.findWindow(QStringLiteral("Shell_TrayWnd")), ShowCommand::Hide);
    windows.showWindow(windows.findWindow(QStringLiteral("Button"), QStringLiteral("Start")), ShowCommand::Hide);
}
