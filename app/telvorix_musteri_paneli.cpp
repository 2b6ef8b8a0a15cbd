#include "app/telvorix_musteri_paneli.h"

#include "about/hakkinda_ekrani.h"
#include "app/ana_ekran.h"
#include "build_config.h"
#include "platform/application.h"
#include "platform/endpoints.h"
#include "settings/ayarlar_ekrani.h"

#include <QApplication>
#include <QTimer>

int telvorix_musteri_paneli(int argc, char **argv)
{
    platform::prepareProcess();
    QApplication application(argc, argv);
    QApplication::setApplicationVersion(QString::fromLatin1(telvorix::build::version));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/telvorix.png")));
    // The windows live until the main window closes, whatever dialog or message box is open then.
    QApplication::setQuitOnLastWindowClosed(false);
    platform::setApplicationTitle(QStringLiteral("Telvorix Müşteri Paneli"));

    const platform::Endpoints endpoints = platform::Endpoints::ofBuild();
    Tana ana(endpoints);
    Tayar ayar(endpoints, ana.path);
    Thakk hakk(endpoints, ayar);
    ana.attach(ayar, hakk);
    QObject::connect(&ana, &Tana::closed, &application, [] { QCoreApplication::exit(0); });

    // The loop's first act is to show the main window.
    QTimer::singleShot(0, &ana, [&ana] { ana.show(); });
    return QApplication::exec();
}
