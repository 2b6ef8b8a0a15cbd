#include "platform/widgets/form.h"

#include "platform/desktop/window_owner.h"
#include "platform/failure.h"

#include <QShowEvent>

namespace platform {
namespace {
Form *&theMainWindow()
{
    static Form *instance = nullptr;
    return instance;
}
} // namespace

Form::Form(QWidget *parent) : QWidget(parent)
{
    if (!theMainWindow())
        theMainWindow() = this;
}

Form::~Form()
{
    if (theMainWindow() == this)
        theMainWindow() = nullptr;
}

Form *Form::mainWindow()
{
    return theMainWindow();
}

void Form::showNonModal()
{
    // A dialog the user minimized is visible all the same: bringing it to the front restores it.
    if (windowState() & Qt::WindowMinimized)
        setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void Form::setFixedWindow(Qt::WindowType type, const QSize &size)
{
    setWindowFlags(type | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    setFixedSize(size);
}

void Form::showEvent(QShowEvent *event)
{
    // Set before the window is mapped, when the window manager reads it; without it the toolkit
    // names its hidden leader window, which the main window can then cover.
    if (Form *main = mainWindow(); main && main != this && !event->spontaneous())
        nameOwner(*this, *main);
    QWidget::showEvent(event);
    if (!event->spontaneous())
        guarded([this] { FormShow(); });
}

void nameAsDesigned(std::initializer_list<std::pair<QObject *, const char *>> controls)
{
    for (const auto &[control, name] : controls)
        control->setObjectName(QLatin1String(name));
}

} // namespace platform
