#include "platform/startup/start_up.h"

#include "platform/browser/engine.h"
#include "platform/http/helper_process.h"
#include "platform/http/http_client.h"
#include "platform/startup/application.h"
#include "platform/startup/fonts.h"
#include "platform/startup/graphical_session.h"
#include "platform/widgets/pictures.h"

#include <QAccessible>
#include <QApplication>

namespace platform {

int startUp(int &argc, char **argv, const std::function<int()> &run, const StartUpOptions &options)
{
    // Asked first, so that a display that is not there is said, not met by the toolkit's abort. Its
    // X connection is held until the toolkit has its own, the drawing's question between them.
    GraphicalSession session;
    if (!session.found())
        return 1;

    // The environment first, settled before any thread is started: the threads below read it while
    // they work (fontconfig its variables), and glibc's setenv moves it under a reader's feet.
    if (!options.engineFlags.isEmpty())
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", options.engineFlags);
    prepareProcess();

    // Every thread of the start-up is made before the engine's libraries are linked, last below: a
    // thread made while the system's loader links them waits until it is done (measured: the
    // reaper's 5 ms; the accessibility bridge 17-21 ms, against 1-3 ms before).
    // Two reads the windows' first drawing would make on the main thread run on threads of their own
    // while the application object is made.
    readFontConfigurationAhead();
    readPicturesAhead(QStringLiteral(":/icons"));
    HelperProcess::startReaper();
    // The settings load's fetcher loads its libraries while the application object is made.
    HttpClient::prepare();

    QApplication application(argc, argv);
    session.release();
    setUpApplication();
    // The toolkit's bridge to the desktop's accessibility, made now rather than by the first widget:
    // it starts the toolkit's thread for the session bus.
    QAccessible::isActive();

    // The engine's libraries are linked on a thread of their own while `run` builds the windows,
    // shows them and draws them first.
    browser::loadEngineInBackground();
    return run();
}

} // namespace platform
