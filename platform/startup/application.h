#pragma once
// What the process needs before and around the application object.
#include <QString>

namespace platform {

// Call before the QApplication is built: the browser engine's sandbox cannot run as root, so it is
// turned off only then; the drawing is chosen for the display (drawing.h); the engine starts no
// helper it has no use for (engine_flags.h); the locale is Turkish; the engine's routine output is
// kept off the terminal (engine_logging.h).
void prepareProcess();

// Call once the QApplication is built: the client's version, window icon and menu entry, Qt's
// Turkish translations, windows that live until the main window closes, whatever dialog or message
// box is open then, and the bridge to the desktop's accessibility.
void setUpApplication();

// The application title: the name of the running client and the caption of every message box.
QString applicationTitle();

} // namespace platform
