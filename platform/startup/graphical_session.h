#pragma once
// Whether there is a graphical session to show the client in, asked before the QApplication is built:
// without one Qt's platform plugin would abort the process.

namespace platform {

// False, with the reason in Turkish and English on the standard error, when neither DISPLAY nor
// WAYLAND_DISPLAY is set and no platform that needs no display is asked for (QT_QPA_PLATFORM).
bool graphicalSessionFound();

} // namespace platform
