#include "platform/startup/engine_logging.h"

#include "platform/startup/engine_flags.h"

#include <QByteArray>
#include <QLoggingCategory>
#include <QtGlobal>

namespace platform {
namespace {
QtMessageHandler shownBefore = nullptr;

// What the toolkit and the engine say at every start when they draw in software (drawing.h), where
// no GL is looked for on purpose: routine, not a fault.
bool isRoutine(QStringView message)
{
    message = message.trimmed();
    return message
               == QLatin1String("QXcbIntegration: Cannot create platform OpenGL context, "
                                "neither GLX nor EGL are enabled")
           || message == QLatin1String("No suitable graphics backend found");
}

void showUnlessRoutine(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && isRoutine(message))
        return;
    shownBefore(type, context, message);
}
} // namespace

void quietEngineLogging()
{
    const QByteArray debug = qgetenv(debugVariable);
    if (!debug.isEmpty() && debug != "0")
        return;
    // qt.webenginecontext prints the "Init Parameters" block as info; "js" carries console messages.
    // QT_LOGGING_RULES is applied after these rules, so a user's own rules take precedence.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false\njs=false"));
    // In front of whatever shows messages now (Qt's own, or a test's).
    if (const QtMessageHandler current = qInstallMessageHandler(&showUnlessRoutine); current != &showUnlessRoutine)
        shownBefore = current;
    addEngineFlag("--log-level=3"); // FATAL only
}

} // namespace platform
