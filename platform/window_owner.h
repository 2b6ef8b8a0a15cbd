#pragma once
// Which window of the client a window manager keeps a dialog or box above.
class QWidget;

namespace platform {

// Names `owner`'s window as the one `window` is transient for. On X the name is written at once,
// also for a window already on the screen: the toolkit writes it only when it maps a window, and
// keeps it when the owner's native window is made anew (the main window's is, when its browser
// first renders).
void nameOwner(QWidget &window, QWidget &owner);

} // namespace platform
