// The client (app/client.h) in a process set up as its entry sets it up, driven by tools/bench/bench
// over stdin and stdout. Times are CLOCK_MONOTONIC in nanoseconds, the clock the bench reads too, so
// both sides' events fall on one time line. Built twice: bench_client_steps links what the client's
// executable links and loads the engine's module as the client does, for --steps;
// bench_client_driver (TELVORIX_DRIVER_COMMANDS) links the module too, for --commands.
//
//   client_driver --steps     prints "step NAME T" at each step of the start-up (the settings load
//                             and the proxy apply inside the show handler included, "primer_N" at
//                             the end of each primer and "in_force" at the end of the one that put
//                             the show handler's proxy in force) and quits once the main window is
//                             exposed and that proxy is in force
//   client_driver --commands  starts up the same way, prints "ready T", then for each line
//                             "press HOST PORT" puts HOST and PORT where the settings load puts the
//                             retrieved connection server and presses GÖRÜŞMELER; it prints "press T"
//                             before, "returned T" after the handler, and the main view's load
//                             events and the end of the proxy primer ("primerFinished T") as they come;
//                             "rawpress HOST PORT URL" sets the proxy and loads URL in the main view
//                             directly, bypassing the take-up (the bench's control of its own count)
//
// Message boxes are answered at once and printed as "box TEXT", so nothing waits for a user.
#include "app/client.h"
#include "platform/browser/proxy_settings_browser.h"
#include "platform/startup/endpoints.h"
#include "platform/startup/start_up.h"
#include "platform/widgets/message_box.h"
#include "tests/support/window_controls.h"
#include "tools/driver.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#if TELVORIX_DRIVER_COMMANDS
#include "platform/browser/network/proxy_take_up.h"

#include <QNetworkProxy>
#include <QWebEngineView>
#endif

#include <memory>
#include <unistd.h>

namespace {

void step(const char *name)
{
    driver::sayTimed(QByteArray("step ") + name);
}

// Notes the main window's first expose and the end of the primer of the show handler's proxy apply
// and, in --steps, quits once both have come.
class StartWatch : public QObject {
public:
    explicit StartWatch(const QWidget &window)
        : m_expose(window, [this] {
              step("exposed");
              quitWhenDone();
          })
    {
        qApp->installEventFilter(&m_expose);
    }
    // The show handler has applied host:port; it is in force once a take-up ends with it set. (A
    // primer of an earlier apply may still be running then, and the new one waits behind it.)
    void applied(const QString &host, int port)
    {
        m_applied = true;
        m_host = host;
        m_port = port;
    }
    void takenUp(const QString &host, int port)
    {
        step(QByteArray("primer_" + QByteArray::number(++m_primers)).constData());
        if (!m_applied || m_inForce || host != m_host || port != m_port)
            return;
        m_inForce = true;
        step("in_force");
        quitWhenDone();
    }
    bool m_quit = true;

private:
    void quitWhenDone()
    {
        if (m_quit && m_expose.seen() && m_inForce)
            QTimer::singleShot(0, qApp, [] { QCoreApplication::quit(); });
    }
    driver::FirstExpose m_expose;
    bool m_applied = false;
    bool m_inForce = false;
    int m_primers = 0;
    QString m_host;
    int m_port = 0;
};

#if TELVORIX_DRIVER_COMMANDS

// Reads "press HOST PORT" lines from stdin and presses GÖRÜŞMELER for each.
class Presser : public QObject {
public:
    Presser(Client &client)
        : m_ana(client.ana),
          m_ayar(client.ayar),
          m_wb(*client.state.wb),
          m_commands([this](const QList<QByteArray> &words) { command(words); })
    {
        QWebEngineView *view = m_wb.view();
        connect(view, &QWebEngineView::loadStarted, this, [] { driver::sayTimed("loadStarted"); });
        connect(view, &QWebEngineView::loadFinished, this,
                [](bool ok) { driver::sayTimed(ok ? "loadFinished ok" : "loadFinished failed"); });
        connect(&platform::browser::ProxyTakeUp::instance(), &platform::browser::ProxyTakeUp::takenUp, this,
                [] { driver::sayTimed("primerFinished"); });
    }

private:
    void command(const QList<QByteArray> &words)
    {
        if (words.size() == 3 && words[0] == "press")
            press(QString::fromLatin1(words[1]), QString::fromLatin1(words[2]));
        else if (words.size() == 4 && words[0] == "rawpress")
            rawPress(QString::fromLatin1(words[1]), words[2].toUShort(), QUrl(QString::fromLatin1(words[3])));
    }

    void press(const QString &host, const QString &port)
    {
        // Where the settings load leaves the connection server it retrieved.
        controls::oto(m_ayar)->setChecked(true);
        controls::autoserver(m_ayar)->setText(host);
        controls::autoprport(m_ayar)->setText(port);
        driver::sayTimed("press");
        controls::gorus(m_ana)->click();
        driver::sayTimed("returned");
    }

    // The control: the proxy set and the panel opened at once, without the take-up, which is known
    // to send the navigation through the proxy set before. The bench must see those as wrong.
    void rawPress(const QString &host, quint16 port, const QUrl &url)
    {
        driver::sayTimed("press");
        QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::HttpProxy, host, port));
        m_wb.view()->load(url);
        driver::sayTimed("returned");
    }

    Tana &m_ana;
    Tayar &m_ayar;
    platform::browser::ProxySettingsBrowser &m_wb;
    driver::Commands m_commands;
};
#endif

// The client's windows once the start-up has run, as the entry builds them, with the steps timed.
int drive(bool commands)
{
    step("application");
    Client client(platform::Endpoints::ofBuild());
    step("windows");
    Tana &ana = client.ana;

    StartWatch watch(ana);
    watch.m_quit = !commands;
    platform::browser::setProxyTakenUpHook([&watch](const QString &host, int port) { watch.takenUp(host, port); });

    // The show handler's two operations, timed where they run.
    client.state.yukle = platform::ClickableStep([&ana] {
        step("load");
        ana.yukleClick();
        step("loaded");
    });
    client.state.proxyayar = platform::ClickableStep([&ana, &client, &watch] {
        step("apply");
        ana.proxyayarClick();
        step("applied");
        // Where the settings load has put the connection server it chose (the bench's settings are
        // automatic).
        watch.applied(controls::autoserver(client.ayar)->text().trimmed(),
                      controls::autoprport(client.ayar)->text().trimmed().toInt());
    });

#if TELVORIX_DRIVER_COMMANDS
    std::unique_ptr<Presser> presser;
#else
    if (commands)
        qFatal("client_driver: --commands is bench_client_driver's");
#endif
    QTimer::singleShot(0, &ana, [&] {
        step("loop");
        ana.show();
        step("shown");
#if TELVORIX_DRIVER_COMMANDS
        if (commands) {
            presser = std::make_unique<Presser>(client);
            driver::sayTimed("ready");
        }
#endif
    });
    return QApplication::exec();
}

} // namespace

int main(int argc, char **argv)
{
    step("main");
    const bool commands = argc > 1 && QByteArray(argv[1]) == "--commands";
    platform::setMessageBoxSeam(
        [](QMessageBox &box) { driver::sayTimed("box " + box.text().toUtf8().replace('\n', ' ')); });
    return platform::startUp(argc, argv, [commands] { return drive(commands); });
}
