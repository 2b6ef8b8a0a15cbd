#include "app/telvorix_musteri_paneli.h"

#include "app/client.h"
#include "platform/startup/endpoints.h"
#include "platform/startup/start_up.h"

#include <QApplication>
#include <QTimer>

int telvorix_musteri_paneli(int argc, char **argv)
{
    return platform::startUp(argc, argv, [] {
        Client client(platform::Endpoints::ofBuild());
        QObject::connect(&client.ana, &Tana::closed, qApp, [] { QCoreApplication::exit(0); });
        // The loop's first act is to show the main window.
        QTimer::singleShot(0, &client.ana, [&client] { client.ana.show(); });
        return QApplication::exec();
    });
}
