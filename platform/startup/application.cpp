#include "platform/startup/application.h"

#include "build_config.h"
#include "platform/startup/drawing.h"
#include "platform/startup/engine_flags.h"
#include "platform/startup/engine_logging.h"
#include "platform/widgets/pictures.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <unistd.h>

namespace platform {

void prepareProcess()
{
    if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    chooseDrawing();
    keepEngineProcessesFew();
    // Turkish whatever the user's locale: the engine takes its own (error pages, menus, form
    // messages) from the default locale when its first profile is made.
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    QCoreApplication::setOrganizationName(QStringLiteral("telvorix"));
    QCoreApplication::setApplicationName(QStringLiteral("telvorix"));
    quietEngineLogging();
}

void setUpApplication()
{
    QApplication::setApplicationVersion(QString::fromLatin1(telvorix::build::version));
    QApplication::setWindowIcon(windowIcon(QStringLiteral(":/icons/telvorix.png")));
    // The menu entry's name, so that docks match the windows to it.
    QGuiApplication::setDesktopFileName(QStringLiteral("telvorix-musteri-paneli"));
    QApplication::setQuitOnLastWindowClosed(false);
    // Qt's own dialogs, not the desktop's: the client makes the engine's colour dialog one that holds
    // no window, which a dialog of the desktop's theme would not let it.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    auto *qtTurkish = new QTranslator(qApp); // Qt's own dialogs and menus
    if (qtTurkish->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qtTurkish);
}

QString applicationTitle()
{
    return QStringLiteral("Telvorix Müşteri Paneli");
}

} // namespace platform
