#pragma once
// Which window of the client a window manager keeps a dialog or box above.
class QWidget;

namespace platform {

// Names `owner`'s window as the one `window` is transient for. Call it before `window` is shown:
// the toolkit writes the name for the window manager when it maps the window, and without it names
// its hidden leader window, which the main window can then cover.
void nameOwner(QWidget &window, QWidget &owner);

} // namespace platform
