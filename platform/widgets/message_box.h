#pragma once
// The client's two kinds of message box: the plain box of its own messages and the default error box
// of a failure. Both are modal and run their own event loop, so timers and browser events go on.
#include <QString>
#include <functional>

class QMessageBox;
class QWidget;

namespace platform {

// "<title>", the text, no icon, one OK that is both default and cancel, centred, modal.
void showMessage(const QString &text);

// "<title>", a stop icon, one OK, the text with "." appended when its last character sorts after ".".
void showDefaultErrorBox(const QString &text);

// The width a window needs for its title beside a window manager's icon and buttons.
int widthForTitle(const QWidget &window);

// Tests answer message boxes through this seam: when set, it receives the fully built box in place of
// running it. Returns the seam that was set before.
using MessageBoxSeam = std::function<void(QMessageBox &)>;
MessageBoxSeam setMessageBoxSeam(MessageBoxSeam seam);

} // namespace platform
