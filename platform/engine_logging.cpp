#include "platform/engine_logging.h"

#include <QByteArray>
#include <QLoggingCategory>
#include <QtGlobal>

namespace platform {

void quietEngineLogging()
{
    const QByteArray debug = qgetenv(debugVariable);
    if (!debug.isEmpty() && debug != "0")
        return;
    // qt.webenginecontext prints the "Init Parameters" block as info; "js" carries console messages.
    // QT_LOGGING_RULES is applied after these rules, so a user's own rules take precedence.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false\njs=false"));
    // The engine reads its Chromium flags from this variable when it is set (and then ignores those
    // after --webEngineArgs), so the level joins whatever flags are already there.
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (flags.contains("--log-level"))
        return;
    if (!flags.isEmpty())
        flags += ' ';
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags + "--log-level=3"); // FATAL only
}

} // namespace platform
