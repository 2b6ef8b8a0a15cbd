#pragma once
// A top-level window with a show handler, as the client's three windows are made.
#include <QWidget>

#include <initializer_list>
#include <utility>

class QShowEvent;

namespace platform {

// FormShow runs, guarded, each time the window passes from hidden to shown, before it becomes
// visible. Spontaneous show events of the window system run nothing. Closing hides the window; it
// is never destroyed before the client ends.
class Form : public QWidget {
    Q_OBJECT
public:
    explicit Form(QWidget *parent = nullptr);
    ~Form() override;
    // The first Form built is the application's main window while it lives; the others, and the
    // boxes, are transient for it, so a window manager keeps them above it.
    static Form *mainWindow();
    // Non-modal show; a window that is already visible only comes to the front.
    void showNonModal();

protected:
    // A window of `type` (Qt::Window or Qt::Dialog) of one size that the user cannot change, with a
    // title bar, the system menu and a close button, but no minimize or maximize button.
    void setFixedWindow(Qt::WindowType type, const QSize &size);

    virtual void FormShow() {}
    void showEvent(QShowEvent *event) override;
};

// Gives each control of a window the name its design gives it, as its object name: what tests and
// tools find it by.
void nameAsDesigned(std::initializer_list<std::pair<QObject *, const char *>> controls);

} // namespace platform
