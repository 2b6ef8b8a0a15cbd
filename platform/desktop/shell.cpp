#include "platform/desktop/shell.h"

#include <QFileInfo>
#include <QProcess>

namespace platform {

void shellOpen(const QString &file)
{
    QString native = file;
    native.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QFileInfo info(native);
    if (!info.isFile() || !info.isExecutable())
        return;
    // A relative name with a directory part never goes through PATH.
    const QString program = native.contains(QLatin1Char('/')) ? native : QStringLiteral("./") + native;
    QProcess::startDetached(program, {});
}

} // namespace platform
