#pragma once
// What the process needs before and around the application object: two steps of the start-up
// (start_up.h), which runs them in their order.
#include <QString>

namespace platform {

// Before the QApplication is built, the environment and the toolkit's settings: the browser
// engine's sandbox cannot run as root, so it is turned off only then; the drawing is chosen for the
// display (drawing.h); the engine starts no helper it has no use for (engine_flags.h); the locale is
// Turkish; the engine's routine output is kept off the terminal (engine_logging.h).
void prepareProcess();

// Once the QApplication is built: the client's version, window icon and menu entry, Qt's Turkish
// translations, and windows that live until the main window closes, whatever dialog or message box
// is open then.
void setUpApplication();

// The application title: the name of the running client and the caption of every message box.
QString applicationTitle();

} // namespace platform
