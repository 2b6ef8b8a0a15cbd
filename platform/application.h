#pragma once
// What the process needs before and around the application object.
#include <QString>

namespace platform {

// Call before the QApplication is built: the browser engine's sandbox cannot run as root, so it is
// turned off only then; sharing GL contexts is what the engine's views need.
void prepareProcess();

// The application title: the name of the running client and the caption of every message box.
void setApplicationTitle(const QString &title);
QString applicationTitle();

} // namespace platform
