#include "app/telvorix_musteri_paneli.h"

#include "app/client.h"
#include "platform/browser/engine.h"
#include "platform/http/http_client.h"
#include "platform/startup/application.h"
#include "platform/startup/endpoints.h"
#include "platform/startup/graphical_session.h"
#include "platform/widgets/pictures.h"

#include <QApplication>
#include <QTimer>

int telvorix_musteri_paneli(int argc, char **argv)
{
    if (!platform::graphicalSessionFound())
        return 1;
    platform::prepareProcess();
    platform::readPicturesAhead(QStringLiteral(":/icons"));
    // The settings load's fetcher loads its libraries while the application object is made.
    platform::HttpClient::prepare();
    QApplication application(argc, argv);
    platform::setUpApplication();

    // The engine's libraries are linked on a thread of their own while the windows are built,
    // shown and first drawn.
    platform::browser::loadEngineInBackground();
    Client client(platform::Endpoints::ofBuild());
    QObject::connect(&client.ana, &Tana::closed, &application, [] { QCoreApplication::exit(0); });

    // The loop's first act is to show the main window.
    QTimer::singleShot(0, &client.ana, [&client] { client.ana.show(); });
    return QApplication::exec();
}
