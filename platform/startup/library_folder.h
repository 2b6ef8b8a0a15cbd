#pragma once
// The folder of the platform library, as built and as installed: the programs and the module it
// starts or loads lie beside it.
#include <QString>

namespace platform {

// Empty when the system's loader cannot say.
QString libraryFolder();

// `name` in that folder; `name` alone, to be found as the system finds it, when the folder is unknown.
QString besideLibrary(const QString &name);

} // namespace platform
