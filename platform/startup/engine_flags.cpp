#include "platform/startup/engine_flags.h"

#include <QByteArray>
#include <QList>
#include <QtGlobal>

namespace platform {

void addEngineFlag(const char *flag)
{
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    const QByteArray name = QByteArray(flag).split('=').first();
    for (const QByteArray &given : flags.split(' ')) {
        if (given.split('=').first() == name)
            return;
    }
    if (!flags.isEmpty())
        flags += ' ';
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags + flag);
}

void keepEngineProcessesFew()
{
    addEngineFlag("--no-unsandboxed-zygote");
}

} // namespace platform
