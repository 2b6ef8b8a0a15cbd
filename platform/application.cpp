/*
 * Prepares the process in two steps: prepareProcess sets what must stand before the QApplication
 * is built, and setUpApplication adds version, icon, window behaviour and title. The title is kept
 * in one string, which applicationTitle returns by copy.
 */
#include "platform/application.h"

#include "build_config.h"
#include "platform/engine_logging.h"

#include <QApplication>
#include <QIcon>

#include <unistd.h>

namespace platform {
namespace {
QString &title()
{
    static QString instance;
    return instance;
}
} // namespace

void prepareProcess()
{
    // A value already set in the environment is left as it is, for root too.
    if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QCoreApplication::setOrganizationName(QStringLiteral("telvorix"));
    QCoreApplication::setApplicationName(QStringLiteral("telvorix"));
    quietEngineLogging();
}

void setUpApplication()
{
    QApplication::setApplicationVersion(QString::fromLatin1(telvorix::build::version));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/telvorix.png")));
    // The menu entry's name, so that docks match the windows to it.
    QGuiApplication::setDesktopFileName(QStringLiteral("telvorix-musteri-paneli"));
    // Closing the last window does not end the event loop, so the process runs until it is told to
    // quit.
    QApplication::setQuitOnLastWindowClosed(false);
    title() = QStringLiteral("Telvorix Müşteri Paneli");
}

QString applicationTitle()
{
    return title();
}

} // namespace platform
