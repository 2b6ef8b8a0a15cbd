// The floor of start-up and memory: the least a shell around Qt WebEngine can do. One window of the
// main window's size, one view in the default profile (the kind the client's views use).
//
//   floor                           loads about:blank, prints "loadFinished" and quits
//   floor --stay URL [--proxy H:P]  loads URL (through the HTTP proxy H:P), prints "loadFinished ok"
//                                   or "loadFinished failed" and keeps running until it is ended
//         [--persistent]            in a profile of the client's kind: named, cookies and site data
//                                   kept on disk, a disk cache (XDG data and cache folders)
//         [--size WxH]              in a window of that size (the client's as it is shown)
//   floor --steps                   as the first, and prints "step NAME T" (CLOCK_MONOTONIC, ns) on
//                                   the way, at the steps the client's entry has too, and at the
//                                   window's first expose
//
// Each line goes out unbuffered, so a reader on the other end of a pipe can timestamp it.
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QNetworkProxy>
#include <QStandardPaths>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <QWindow>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <unistd.h>

namespace {
bool timed = false;

void step(const char *name)
{
    if (!timed)
        return;
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    std::printf("step %s %lld\n", name, ts.tv_sec * 1000000000LL + ts.tv_nsec);
    std::fflush(stdout);
}

// Notes the window's first expose, the moment the client's side is timed to as well.
class ExposeWatch : public QObject {
public:
    explicit ExposeWatch(const QWidget &window) : m_window(window) {}
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Expose && !m_seen && watched == m_window.windowHandle()
            && m_window.windowHandle()->isExposed()) {
            m_seen = true;
            step("exposed");
        }
        return false;
    }

private:
    const QWidget &m_window;
    bool m_seen = false;
};
} // namespace

int main(int argc, char **argv)
{
    timed = argc > 1 && std::strcmp(argv[1], "--steps") == 0;
    step("main");
    // What the engine needs of any program, the client included: no sandbox as root, shared GL.
    if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    step("application");

    const QStringList args = QCoreApplication::arguments();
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
    QObject::connect(&view, &QWebEngineView::loadFinished, &application, [stay](bool ok) {
        std::printf(stay ? (ok ? "loadFinished ok\n" : "loadFinished failed\n") : "loadFinished\n");
        std::fflush(stdout);
        if (!stay)
            QCoreApplication::quit();
    });
    ExposeWatch expose(view);
    if (timed)
        application.installEventFilter(&expose);
    view.show();
    step("shown");
    view.load(url);
    return QApplication::exec();
}
