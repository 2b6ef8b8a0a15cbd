#pragma once
// Starting an outside program, as the desktop shell would open it.
#include <QString>

namespace platform {

// Opens `file` (relative names resolve against the current directory) with no parameters, in a
// normal window. The result is not reported: a missing or broken program starts nothing.
void shellOpen(const QString &file);

} // namespace platform
