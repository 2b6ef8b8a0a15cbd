// The order of the start-up as the user meets it: by the time the main window first appears, the
// settings load and the proxy apply have run and the status line reads as designed; the engine's
// views come after that first drawing, without the window being made anew, and the About dialog's
// only when it is shown; the engine starts with the connection server the start-up chose, and the
// first GÖRÜŞMELER goes out through it, also when it is pressed the moment the window appears.
// Inside the start-up, the steps whose order has a reason keep it.
#include "platform/browser/web_browser.h"
#include "support/client_fixture.h"
#include "support/mapped_hosts.h"
#include "support/proxied_peers.h"
#include "support/temp_working_dir.h"
#include "support/window_controls.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QLineEdit>
#include <QMap>
#include <QNetworkProxy>
#include <QProcess>
#include <QToolButton>
#include <QWebEngineView>
#include <QWindow>

#include <algorithm>

namespace {

// The toolkit's image plugins mapped into this process. The client's pictures are read as what
// they are; a picture read by guessing would have the toolkit load every image plugin first.
QStringList imagePlugins()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    maps.open(QIODevice::ReadOnly);
    QStringList found;
    for (const QByteArray &line : maps.readAll().split('\n'))
        if (line.contains("/imageformats/") && !found.contains(QString::fromLocal8Bit(line.mid(line.indexOf('/')))))
            found << QString::fromLocal8Bit(line.mid(line.indexOf('/')));
    return found;
}

const Thakk *aboutWindow()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    const auto found = std::find_if(windows.cbegin(), windows.cend(),
                                    [](const QWidget *w) { return qobject_cast<const Thakk *>(w) != nullptr; });
    return found == windows.cend() ? nullptr : qobject_cast<const Thakk *>(*found);
}

// What stands at the main window's first expose.
class FirstExposeRecord : public QObject {
public:
    explicit FirstExposeRecord(Client &client) : m_client(client) { qApp->installEventFilter(this); }
    ~FirstExposeRecord() override { qApp->removeEventFilter(this); }

    bool seen = false;
    int configRequests = -1;
    QString panelUrl, status;
    bool mainViewMade = true;
    bool aboutBuilt = true;
    QStringList imagePlugins{QStringLiteral("not read")};
    WId windowId = 0;

    std::function<int()> countConfigRequests;
    std::function<void()> atFirstExpose;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        QWindow *window = m_client.ana.windowHandle();
        if (!seen && event->type() == QEvent::Expose && watched == window && window->isExposed()) {
            seen = true;
            configRequests = countConfigRequests();
            panelUrl = m_client.state.PANELURL;
            status = m_client.ana.statusText();
            mainViewMade = m_client.state.wb->findChild<QWebEngineView *>() != nullptr;
            aboutBuilt = aboutWindow() != nullptr;
            imagePlugins = ::imagePlugins();
            windowId = m_client.ana.winId();
            if (atFirstExpose)
                atFirstExpose();
        }
        return false;
    }

private:
    Client &m_client;
};

bool hasView(const QWidget *browser)
{
    return browser->findChild<QWebEngineView *>() != nullptr;
}

// What start_up_probe saw of the entry's start-up: each event's place in one order, by its name.
QMap<QByteArray, int> startUpEvents()
{
    QProcess probe;
    // Started as a user starts the client: none of the variables the start-up sets is set yet.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *set : {"QTWEBENGINE_CHROMIUM_FLAGS", "QTWEBENGINE_DISABLE_SANDBOX", "QT_QUICK_BACKEND",
                            "QT_XCB_GL_INTEGRATION", "QSG_RHI_BACKEND"})
        environment.remove(QString::fromLatin1(set));
    probe.setProcessEnvironment(environment);
    probe.start(QStringLiteral(TELVORIX_START_UP_PROBE), QStringList());
    QMap<QByteArray, int> events;
    if (!probe.waitForFinished(30000) || probe.exitCode() != 0) {
        qWarning("start_up_probe: %s", probe.readAllStandardError().constData());
        return events;
    }
    for (const QByteArray &line : probe.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> words = line.split(' ');
        bool number = false;
        const int at = words.value(1).toInt(&number);
        if (words.size() == 2 && number)
            events.insert(words[0], at);
    }
    return events;
}

} // namespace

class TestStartUpOrder : public QObject, private ProxiedPeers {
    Q_OBJECT
public:
    explicit TestStartUpOrder(const MappedHosts &hosts) : ProxiedPeers(hosts)
    {
        config.setReply("/Upload/Files/server.dat", LoopbackServer::Reply::ok("127.0.0.1"));
        config.setReply("/Upload/Files/prport.dat", LoopbackServer::Reply::ok(QByteArray::number(proxy.port())));
        config.setReply("/Upload/Files/user.dat", LoopbackServer::Reply::ok("kullanici"));
        config.setReply("/Upload/Files/pass.dat", LoopbackServer::Reply::ok("parola"));
    }

private:
    LoopbackServer config;

    platform::Endpoints endpoints() const
    {
        platform::Endpoints e = testEndpoints();
        e.configHost = QString::fromLatin1(config.hostPort());
        return e;
    }

private slots:
    void init() { clearRequests(); }

    void start(TempWorkingDir &dir)
    {
        dir.putAllSettingsFiles();
        dir.put(QStringLiteral("bin/pbx.dat"), "4");
        dir.put(QStringLiteral("bin/oto.dat"), "1");
    }

    void firstCommandMeetsTheSettingsAndTheProxyOfTheStart()
    {
        TempWorkingDir dir;
        start(dir);
        ClientFixture c(endpoints());
        controls::Timer2(c.ana)->stop();
        FirstExposeRecord first(c);
        first.countConfigRequests = [this] { return int(config.requests().size()); };

        c.ana.show();
        QVERIFY(waitUntil([&] { return first.seen; }, 10000));
        QCOMPARE(first.configRequests, 4);
        QCOMPARE(first.panelUrl, QStringLiteral("https://santral4.telvorix.test/dahili"));
        QCOMPARE(first.status, QStringLiteral("Telvorix 2014"));
        QVERIFY2(!first.mainViewMade, "the engine's view was made before the window first appeared");
        QCOMPARE(first.imagePlugins, QStringList());
        QVERIFY2(!first.aboutBuilt, "the About dialog was built before the main window first appeared");
        // Built by itself once the start is over, hidden.
        QVERIFY(waitUntil([] { return aboutWindow() != nullptr; }, 10000));
        QVERIFY(!aboutWindow()->isVisible());

        // The main view follows the first drawing by itself, on the proxy the start-up chose; the
        // About dialog's views wait for its showing.
        QVERIFY(waitUntil([&] { return hasView(c.state.wb); }, 10000));
        QCOMPARE(QNetworkProxy::applicationProxy().hostName(), QStringLiteral("127.0.0.1"));
        QCOMPARE(QNetworkProxy::applicationProxy().port(), proxy.port());
        QVERIFY(!hasView(controls::wb2(c.hakk())));
        QVERIFY(!hasView(controls::wb3(c.hakk())));

        controls::gorus(c.ana)->click();
        QVERIFY(waitUntil([&] { return proxy.requestLines().contains("CONNECT panel4.telvorix.test:443 HTTP/1.1"); },
                          15000));
        QVERIFY(mappedHosts["panel4.telvorix.test"].requests().empty());
        // The window the user saw first is the one that shows the page: not made anew for the view.
        QCOMPARE(c.ana.winId(), first.windowId);
        c.ana.close();
    }

    // The start-up's orders that matter, each with its reason in start_up.cpp: the environment
    // settled before fontconfig reads it on a thread of its own; the threads of the start-up (the
    // reaper's, the accessibility bridge's for the session bus) made before the engine's libraries
    // link, as a thread made while they link waits for them.
    void startUpStepsInTheirOrder_data()
    {
        QTest::addColumn<QByteArray>("earlier");
        QTest::addColumn<QByteArray>("later");
        QTest::newRow("environment, then the fontconfig thread")
            << QByteArray("environment-settled") << QByteArray("fontconfig-thread");
        QTest::newRow("reaper, then the engine loader") << QByteArray("reaper-thread") << QByteArray("engine-loader");
        QTest::newRow("accessibility bridge, then the engine loader")
            << QByteArray("session-bus-thread") << QByteArray("engine-loader");
    }

    void startUpStepsInTheirOrder()
    {
        QFETCH(QByteArray, earlier);
        QFETCH(QByteArray, later);
        const QMap<QByteArray, int> events = startUpEvents();
        QVERIFY2(events.contains(earlier), (earlier + " was not seen").constData());
        QVERIFY2(events.contains(later), (later + " was not seen").constData());
        const QByteArray seen = earlier + ' ' + QByteArray::number(events[earlier]) + ", " + later + ' '
                                + QByteArray::number(events[later]);
        QVERIFY2(events[earlier] < events[later], seen.constData());
    }

    // Pressed before the engine has started: the command waits for it and goes out as it would later.
    void commandPressedAsTheWindowAppearsIsServed()
    {
        TempWorkingDir dir;
        start(dir);
        ClientFixture c(endpoints());
        controls::Timer2(c.ana)->stop();
        FirstExposeRecord first(c);
        first.countConfigRequests = [this] { return int(config.requests().size()); };
        bool viewBeforePress = true;
        first.atFirstExpose = [&] {
            viewBeforePress = hasView(c.state.wb);
            controls::gorus(c.ana)->click();
        };

        c.ana.show();
        QVERIFY(waitUntil([&] { return first.seen; }, 10000));
        QVERIFY(!viewBeforePress);
        QVERIFY(waitUntil([&] { return proxy.requestLines().contains("CONNECT panel4.telvorix.test:443 HTTP/1.1"); },
                          15000));
        QVERIFY(mappedHosts["panel4.telvorix.test"].requests().empty());
        c.ana.close();
    }
};

int main(int argc, char **argv)
{
    const MappedHosts hosts{"www.telvorix.test", "intranet", "panel4.telvorix.test"};
    return runWebTest<TestStartUpOrder>(argc, argv, hosts);
}

#include "tst_start_up_order.moc"
