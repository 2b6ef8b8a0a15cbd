#include "platform/startup/library_folder.h"

#include <QFileInfo>

#include <dlfcn.h>

namespace platform {

QString libraryFolder()
{
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void *>(&libraryFolder), &info) == 0 || !info.dli_fname)
        return {};
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
}

QString besideLibrary(const QString &name)
{
    const QString folder = libraryFolder();
    return folder.isEmpty() ? name : folder + QLatin1Char('/') + name;
}

} // namespace platform
