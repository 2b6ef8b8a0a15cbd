// The floor of start-up and memory: the least a shell around Qt WebEngine can do. One window of the
// main window's size, one view in the default profile (the kind the client's views use).
//
//   floor                           loads about:blank, prints "loadFinished" and quits
//   floor --stay URL [--proxy H:P]  loads URL (through the HTTP proxy H:P), prints "loadFinished ok"
//                                   or "loadFinished failed" and keeps running until it is ended
//         [--persistent]            in a profile of the client's kind: named, cookies and site data
//                                   kept on disk, a disk cache (XDG data and cache folders)
//         [--size WxH]              in a window of that size (the client's as it is shown)
//         [--opengl]                drawing through OpenGL whatever the display (the engine's
//                                   default), not as the client chooses for it
//   floor --loads [--proxy H:P]     loads about:blank and prints "ready T" at its loadFinished; then,
//                                   for each line "load URL" on stdin, prints "load T" and calls the
//                                   view's load() of URL at once, and "loadFinished ok T" (or failed)
//                                   at its end: the least time from a command to its request, beside
//                                   the client's commands pressed when it is idle
//   floor --steps                   as the first, and prints "step NAME T" (CLOCK_MONOTONIC, ns) on
//                                   the way, at the steps the client's entry has too, and at the
//                                   window's first expose
//
// Each line goes out unbuffered, so a reader on the other end of a pipe can timestamp it; T is
// CLOCK_MONOTONIC in nanoseconds, the clock the bench reads too.
#include "platform/startup/drawing.h"
#include "tools/driver.h"

#include <QApplication>
#include <QDir>
#include <QNetworkProxy>
#include <QStandardPaths>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <cstring>
#include <memory>
#include <unistd.h>

namespace {
bool timed = false;

void step(const char *name)
{
    if (timed)
        driver::sayTimed(QByteArray("step ") + name);
}

// Reads "load URL" lines from stdin and loads each URL in the view, stamping the call.
class Loads : public QObject {
public:
    explicit Loads(QWebEngineView &view)
        : m_commands([&view](const QList<QByteArray> &words) {
              if (words.size() == 2 && words[0] == "load") {
                  const QUrl url(QString::fromLatin1(words[1]));
                  driver::sayTimed("load");
                  view.load(url);
              }
          })
    {
    }

private:
    driver::Commands m_commands;
};
} // namespace

int main(int argc, char **argv)
{
    timed = argc > 1 && std::strcmp(argv[1], "--steps") == 0;
    step("main");
    // What the engine needs of any program, the client included: no sandbox as root, and the
    // drawing the client chooses for the display, or the engine's default (shared GL).
    if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    bool openGL = false;
    for (int i = 1; i < argc; ++i)
        openGL = openGL || std::strcmp(argv[i], "--opengl") == 0;
    if (openGL)
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    else
        platform::chooseDrawing();
    QApplication application(argc, argv);
    step("application");

    const QStringList args = QCoreApplication::arguments();
    const bool loads = args.contains(QStringLiteral("--loads"));
    const qsizetype stayAt = args.indexOf(QStringLiteral("--stay"));
    const bool stay = stayAt > 0 && stayAt + 1 < args.size();
    const QUrl url = stay ? QUrl(args.at(stayAt + 1)) : QUrl(QStringLiteral("about:blank"));
    const qsizetype proxyAt = args.indexOf(QStringLiteral("--proxy"));
    if (proxyAt > 0 && proxyAt + 1 < args.size()) {
        const QStringList hostPort = args.at(proxyAt + 1).split(QLatin1Char(':'));
        if (hostPort.size() == 2)
            QNetworkProxy::setApplicationProxy(
                QNetworkProxy(QNetworkProxy::HttpProxy, hostPort.at(0), quint16(hostPort.at(1).toUInt())));
    }

    QWebEngineView view;
    QWebEngineProfile *profile = nullptr;
    if (args.contains(QStringLiteral("--persistent"))) {
        const auto folder = [](QStandardPaths::StandardLocation location) {
            return QDir(QStandardPaths::writableLocation(location)).filePath(QStringLiteral("floor/browser"));
        };
        profile = new QWebEngineProfile(QStringLiteral("floor"), &application);
        profile->setPersistentStoragePath(folder(QStandardPaths::GenericDataLocation));
        profile->setCachePath(folder(QStandardPaths::GenericCacheLocation));
        profile->setHttpCacheType(QWebEngineProfile::DiskHttpCache);
        profile->setPersistentCookiesPolicy(QWebEngineProfile::AllowPersistentCookies);
        view.setPage(new QWebEnginePage(profile, &view));
    }
    step("view");
    view.setWindowTitle(QStringLiteral("floor"));
    QSize size(1126, 690);
    if (const qsizetype at = args.indexOf(QStringLiteral("--size")); at > 0 && at + 1 < args.size()) {
        const QStringList wh = args.at(at + 1).split(QLatin1Char('x'));
        if (wh.size() == 2)
            size = QSize(wh.at(0).toInt(), wh.at(1).toInt());
    }
    view.setFixedSize(size);
    std::unique_ptr<Loads> commands;
    QObject::connect(&view, &QWebEngineView::loadFinished, &application, [stay, loads, &view, &commands](bool ok) {
        if (loads) {
            // The first is about:blank's: the view is up and takes commands from then on.
            if (!commands) {
                commands = std::make_unique<Loads>(view);
                driver::sayTimed("ready");
            } else {
                driver::sayTimed(ok ? "loadFinished ok" : "loadFinished failed");
            }
            return;
        }
        driver::say(stay ? (ok ? "loadFinished ok" : "loadFinished failed") : "loadFinished");
        if (!stay)
            QCoreApplication::quit();
    });
    // The moment the client's side is timed to as well.
    driver::FirstExpose expose(view, [] { step("exposed"); });
    if (timed)
        application.installEventFilter(&expose);
    view.show();
    step("shown");
    view.load(url);
    return QApplication::exec();
}
