// "Tam Ekran": the working and full-screen layouts, the taskbar windows it shows and hides, the
// window finder behind it, and a hidden taskbar left hidden when the client ends.
#include "platform/desktop/window_finder.h"
#include "support/client_fixture.h"
#include "support/message_box_recorder.h"
#include "support/temp_working_dir.h"
#include "support/test_main.h"
#include "support/window_controls.h"
#include "support/window_manager.h"
#include "support/x_windows.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <memory>
#include <optional>
#include <vector>

using x_windows::FakeWindow;

namespace {

QRect workArea()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

bool maximized(const QWidget &w)
{
    return w.windowState() & Qt::WindowMaximized;
}

// The four files of the automatic retrieval, served on the configuration host the client was built
// with.
class ConfigHost : public QObject {
public:
    explicit ConfigHost(quint16 port)
    {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    const QByteArray head = socket->peek(8192);
                    if (!head.contains("\r\n\r\n"))
                        return;
                    const QByteArray path = head.split(' ').value(1);
                    static const QMap<QByteArray, QByteArray> files{{"/Upload/Files/server.dat", "127.0.0.1"},
                                                                    {"/Upload/Files/prport.dat", "9"},
                                                                    {"/Upload/Files/user.dat", "kullanici"},
                                                                    {"/Upload/Files/pass.dat", "parola"}};
                    const bool known = files.contains(path);
                    m_served << path;
                    const QByteArray body = known ? files.value(path) : QByteArray("Not Found");
                    socket->write((known ? "HTTP/1.1 200 OK\r\n" : "HTTP/1.1 404 Not Found\r\n")
                                  + QByteArray("Content-Length: ") + QByteArray::number(body.size())
                                  + "\r\nConnection: close\r\n\r\n" + body);
                    socket->disconnectFromHost();
                });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        // The port is the end-to-end tests' too; one of their runs outside this test's CTest run may
        // hold it a little longer.
        const QDeadlineTimer deadline(30000);
        while (!m_server.listen(QHostAddress::LocalHost, port) && !deadline.hasExpired())
            QTest::qWait(200);
    }
    bool listening() const { return m_server.isListening(); }
    QByteArrayList served() const { return m_served; }

private:
    QTcpServer m_server;
    QByteArrayList m_served;
};

bool xdotool(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral("xdotool"), args);
    return p.waitForFinished(10000) && p.exitCode() == 0;
}

// The client windows of the executable: the main window is the large one, a message box a small one.
std::optional<x_windows::ClientWindow> shownWindow(bool large)
{
    for (const x_windows::ClientWindow &w : x_windows::clientWindows("telvorix")) {
        if (w.viewable && w.title == QStringLiteral("Telvorix Müşteri Paneli") && (w.geometry.width() >= 1000) == large)
            return w;
    }
    return std::nullopt;
}

} // namespace

class TestFullScreen : public QObject {
    Q_OBJECT
private slots:
    void finderFindsTopLevelWindowsByClassAndTitle_data()
    {
        QTest::addColumn<QByteArray>("windowClass");
        QTest::addColumn<QString>("windowTitle");
        QTest::addColumn<int>("titleIn");
        QTest::addColumn<QString>("findClass");
        QTest::addColumn<QString>("findTitle"); // null: any title
        QTest::addColumn<bool>("found");
        const int net = FakeWindow::NetWmName, old = FakeWindow::WmName;
        QTest::newRow("class, any title")
            << QByteArray("Shell_TrayWnd") << QString() << net << "Shell_TrayWnd" << QString() << true;
        QTest::newRow("title in _NET_WM_NAME") << QByteArray("Button") << "Start" << net << "Button"
                                               << "Start" << true;
        QTest::newRow("title in WM_NAME") << QByteArray("Button") << "Start" << old << "Button"
                                          << "Start" << true;
        QTest::newRow("other title") << QByteArray("Button") << "Started" << net << "Button"
                                     << "Start" << false;
        QTest::newRow("class differs in case")
            << QByteArray("shell_traywnd") << QString() << net << "Shell_TrayWnd" << QString() << false;
        QTest::newRow("no such class") << QByteArray("Shell_TrayWnd") << QString() << net << "screenClass" << QString()
                                       << false;
    }
    void finderFindsTopLevelWindowsByClassAndTitle()
    {
        QFETCH(QByteArray, windowClass);
        QFETCH(QString, windowTitle);
        QFETCH(int, titleIn);
        QFETCH(QString, findClass);
        QFETCH(QString, findTitle);
        QFETCH(bool, found);
        const FakeWindow decoy("Button", QStringLiteral("Other"));
        const FakeWindow window(windowClass, windowTitle, FakeWindow::TitleProperty(titleIn));
        const platform::WindowFinder &finder = platform::windowFinder();
        const platform::WindowHandle handle =
            findTitle.isNull() ? finder.findWindow(findClass) : finder.findWindow(findClass, findTitle);
        QCOMPARE(handle, found ? platform::WindowHandle(window.id()) : platform::WindowHandle(0));
    }

    // Inside a window manager's frames (windows without WM_CLASS) to three levels, the topmost
    // window of the stack first: a framed window above a bare one of the same class is the one found.
    void finderLooksIntoFramesTopmostFirst_data()
    {
        QTest::addColumn<int>("frames");
        QTest::addColumn<bool>("framedFound");
        QTest::newRow("in a frame") << 1 << true;
        QTest::newRow("three frames deep") << 3 << true;
        QTest::newRow("four frames deep: beyond the search") << 4 << false;
    }
    void finderLooksIntoFramesTopmostFirst()
    {
        QFETCH(int, frames);
        QFETCH(bool, framedFound);
        const FakeWindow bare("Button", QStringLiteral("Start"));
        std::vector<std::unique_ptr<FakeWindow>> nested;
        for (int i = 0; i < frames; ++i)
            nested.push_back(std::make_unique<FakeWindow>(QByteArray(), QString(), FakeWindow::NetWmName, true,
                                                          nested.empty() ? 0 : nested.back()->id()));
        const FakeWindow framed("Button", QStringLiteral("Start"), FakeWindow::NetWmName, true, nested.back()->id());
        const FakeWindow decoy("Button", QStringLiteral("Other"), FakeWindow::NetWmName, true, nested.back()->id());
        const platform::WindowHandle found =
            platform::windowFinder().findWindow(QStringLiteral("Button"), QStringLiteral("Start"));
        QCOMPARE(found, platform::WindowHandle(framedFound ? framed.id() : bare.id()));
    }

    void finderShowsAndHides()
    {
        const FakeWindow tray("Shell_TrayWnd", {}, FakeWindow::NetWmName, false);
        const platform::WindowFinder &finder = platform::windowFinder();
        const platform::WindowHandle handle = finder.findWindow(QStringLiteral("Shell_TrayWnd")); // hidden ones too
        QCOMPARE(handle, platform::WindowHandle(tray.id()));
        finder.showWindow(handle, platform::ShowCommand::Show);
        QVERIFY(tray.isMapped());
        finder.showWindow(handle, platform::ShowCommand::Hide);
        QVERIFY(!tray.isMapped());
        finder.showWindow(0, platform::ShowCommand::Show); // not found: nothing
        finder.showWindow(0, platform::ShowCommand::Hide);
    }

    // The finder is chosen by the window system the application runs on: Xlib on xcb, nothing found
    // and nothing hidden elsewhere, though the window is there all the same.
    void finderOfEachWindowSystem_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<bool>("reaches");
        QTest::newRow("xcb") << "xcb" << true;
        QTest::newRow("offscreen") << "offscreen" << false;
        QTest::newRow("minimal") << "minimal" << false;
    }
    void finderOfEachWindowSystem()
    {
        QFETCH(QString, platform);
        QFETCH(bool, reaches);
        const FakeWindow tray("Shell_TrayWnd");
        QProcess probe;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
        probe.setProcessEnvironment(env);
        probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        probe.start(QStringLiteral(TELVORIX_FINDER_PROBE), {QStringLiteral("Shell_TrayWnd")});
        QVERIFY(probe.waitForFinished(20000));
        QCOMPARE(probe.exitCode(), 0);
        const QString expected = platform + QLatin1Char(' ') + QString::number(reaches ? tray.id() : 0);
        QCOMPARE(QString::fromLatin1(probe.readAllStandardOutput().trimmed()), expected);
        QCOMPARE(tray.isMapped(), !reaches);
    }

    // Each row: which desktop windows exist. From the designed (maximized) state, the first press
    // enters the working layout; the second the full-screen one; the third the working one again.
    void toggleAlternatesTheLayoutsAndTheTaskbar_data()
    {
        QTest::addColumn<bool>("screenClass");
        QTest::addColumn<bool>("tray");
        QTest::addColumn<bool>("start");
        QTest::newRow("no screenClass") << false << true << true;
        QTest::newRow("screenClass") << true << true << true;
        QTest::newRow("screenClass, no Shell_TrayWnd") << true << false << true;
        QTest::newRow("screenClass, no Start button") << true << true << false;
        QTest::newRow("screenClass only") << true << false << false;
    }
    void toggleAlternatesTheLayoutsAndTheTaskbar()
    {
        QFETCH(bool, screenClass);
        QFETCH(bool, tray);
        QFETCH(bool, start);
        std::optional<FakeWindow> screen, trayWindow, startWindow;
        if (screenClass)
            screen.emplace("screenClass");
        if (tray)
            trayWindow.emplace("Shell_TrayWnd", QStringLiteral("taskbar"), FakeWindow::NetWmName, false);
        if (start)
            startWindow.emplace("Button", QStringLiteral("Start"), FakeWindow::WmName, false);
        const FakeWindow otherButton("Button", QStringLiteral("Other"));
        const auto taskbarMapped = [&](bool expected) {
            return (!trayWindow || trayWindow->isMapped() == expected)
                   && (!startWindow || startWindow->isMapped() == expected);
        };

        ClientFixture c;
        Tana &ana = c.ana;
        QVERIFY(maximized(ana));

        controls::kucult(ana)->click(); // the start-up's toggle: shows the hidden taskbar
        QVERIFY(!maximized(ana));
        QVERIFY(taskbarMapped(true));
        QCOMPARE(ana.geometry(), workArea()); // no window manager, no frame
        QCOMPARE(ana.minimumSize(), ana.maximumSize());

        controls::kucult(ana)->click();
        QVERIFY(maximized(ana));
        QVERIFY(taskbarMapped(!screenClass));
        QCOMPARE(ana.geometry(), workArea());
        QCOMPARE(ana.minimumSize(), ana.maximumSize());

        // Both show calls are made every time: whatever hid the windows, they are shown again.
        if (trayWindow)
            trayWindow->unmap();
        if (startWindow)
            startWindow->unmap();
        controls::kucult(ana)->click();
        QVERIFY(!maximized(ana));
        QVERIFY(taskbarMapped(true));
        QCOMPARE(ana.geometry(), workArea());

        QVERIFY(otherButton.isMapped());
        QCOMPARE(controls::kucult(ana)->text(), QStringLiteral("Tam Ekran"));
    }

    // A failed settings load at start skips the start-up's toggle: the window stays maximized and a
    // hidden taskbar stays hidden until the first press.
    void failedLoadAtStartLeavesTheTaskbarAlone()
    {
        const FakeWindow tray("Shell_TrayWnd", {}, FakeWindow::NetWmName, false);
        const FakeWindow start("Button", QStringLiteral("Start"), FakeWindow::NetWmName, false);
        MessageBoxRecorder boxes; // nothing listens on the fixture's configuration host
        ClientFixture c;
        c.ana.show();
        QVERIFY(QTest::qWaitForWindowExposed(&c.ana));
        QCOMPARE(boxes.boxes().size(), size_t(1));
        QVERIFY(maximized(c.ana));
        QCOMPARE(c.ana.geometry(), workArea());
        QTest::qWait(100);
        QVERIFY(!tray.isMapped() && !start.isMapped());
        c.ana.move(30, 20); // maximized: bounds set from code are put back
        QTRY_COMPARE(c.ana.geometry(), workArea());
        QVERIFY(maximized(c.ana));

        QTest::mouseClick(controls::kucult(c.ana), Qt::LeftButton);
        QVERIFY(!maximized(c.ana));
        QVERIFY(tray.isMapped() && start.isMapped());
        c.ana.resize(800, 600);
        c.ana.move(30, 20);
        QTRY_COMPARE(c.ana.geometry(), workArea());
        c.ana.hide();
    }

    void closingInTheFullScreenLayoutLeavesTheTaskbarHidden_data()
    {
        QTest::addColumn<int>("way");
        QTest::newRow("close box") << 0;
        QTest::newRow("ÇIKIŞ") << 1;
        QTest::newRow("countdown") << 2;
    }
    void closingInTheFullScreenLayoutLeavesTheTaskbarHidden()
    {
        QFETCH(int, way);
        const FakeWindow screen("screenClass");
        const FakeWindow tray("Shell_TrayWnd");
        const FakeWindow start("Button", QStringLiteral("Start"));
        {
            ClientFixture c;
            controls::Timer2(c.ana)->stop();
            controls::kucult(c.ana)->click();
            controls::kucult(c.ana)->click();
            QVERIFY(maximized(c.ana));
            QVERIFY(!tray.isMapped() && !start.isMapped());
            QSignalSpy closed(&c.ana, &Tana::closed);
            if (way == 0)
                c.ana.close();
            else if (way == 1)
                controls::cxButton5(c.ana)->click();
            else {
                c.state.kalansure = 0;
                c.ana.Timer2Timer();
            }
            QCOMPARE(closed.size(), 1);
        } // and the windows are destroyed
        QTest::qWait(100);
        QVERIFY(!tray.isMapped() && !start.isMapped());
    }

    // Under each window manager: in the working layout the frame covers the work area and the window
    // manager offers the user neither resizing nor maximizing (the size limits are equal); in the
    // full-screen layout the window manager holds the window maximized, on its maximized bounds.
    // Neither layout asks for a maximize box. Each press alternates the two.
    void layoutsUnderAWindowManager_data()
    {
        QTest::addColumn<QString>("program");
        // Whether the window manager's list of allowed actions follows the size limits: icewm lists
        // resizing for a window of fixed size too, and holds it to its one size all the same.
        QTest::addColumn<bool>("listsResizeByLimits");
        QTest::newRow("openbox") << "openbox" << true;
        QTest::newRow("icewm") << "icewm" << false; // its taskbar takes a strip off the work area
    }
    void layoutsUnderAWindowManager()
    {
        QFETCH(QString, program);
        QFETCH(bool, listsResizeByLimits);
        if (x_windows::windowManagerRunning())
            QSKIP("another window manager runs on this display");
        WindowManager manager(program);
        QVERIFY(manager.managesNewWindows());
        // The work area the toolkit places by is the one the window manager announces.
        QTRY_VERIFY_WITH_TIMEOUT(x_windows::workArea().isValid() && workArea() == x_windows::workArea(), 5000);

        // A resizable window for comparison: the window manager does offer it resizing.
        QWidget resizable;
        resizable.resize(300, 200);
        resizable.show();
        QVERIFY(QTest::qWaitForWindowExposed(&resizable));
        QTRY_VERIFY_WITH_TIMEOUT(x_windows::atomNames(resizable.winId(), "_NET_WM_ALLOWED_ACTIONS")
                                     .contains(QStringLiteral("_NET_WM_ACTION_RESIZE")),
                                 5000);
        resizable.hide();

        // The frame as the window manager announces it: the toolkit works its frame geometry out
        // again when the window moves or is resized, not when the window manager changes the frame
        // alone.
        const auto frame = [](const Tana &ana) {
            return ana.geometry().marginsAdded(x_windows::frameExtents(ana.winId()).value_or(QMargins()));
        };
        const auto maximizedAsSeen = [](const Tana &ana) {
            const QStringList state = x_windows::atomNames(ana.winId(), "_NET_WM_STATE");
            return QPair(state.contains(QStringLiteral("_NET_WM_STATE_MAXIMIZED_VERT")),
                         state.contains(QStringLiteral("_NET_WM_STATE_MAXIMIZED_HORZ")));
        };
        const auto noMaximizeBox = [](const Tana &ana) {
            const x_windows::MotifHints hints = x_windows::motifHints(ana.winId());
            return hints.decorations && !(*hints.decorations & x_windows::MotifHints::DecorationMaximize);
        };
        const auto working = [&](const Tana &ana) {
            const QStringList actions = x_windows::atomNames(ana.winId(), "_NET_WM_ALLOWED_ACTIONS");
            const x_windows::SizeLimits limits = x_windows::sizeLimits(ana.winId());
            const x_windows::MotifHints hints = x_windows::motifHints(ana.winId());
            return !maximized(ana) && maximizedAsSeen(ana) == QPair(false, false)
                   && x_windows::frameExtents(ana.winId()) && frame(ana) == workArea() && frame(ana) != ana.geometry()
                   && actions.contains(QStringLiteral("_NET_WM_ACTION_MOVE"))
                   && (!listsResizeByLimits || !actions.contains(QStringLiteral("_NET_WM_ACTION_RESIZE")))
                   && !actions.contains(QStringLiteral("_NET_WM_ACTION_MAXIMIZE_HORZ"))
                   && !actions.contains(QStringLiteral("_NET_WM_ACTION_MAXIMIZE_VERT")) && limits.minimum.isValid()
                   && limits.minimum == limits.maximum && limits.minimum == ana.size() && hints.functions
                   && !(*hints.functions & x_windows::MotifHints::FunctionMaximize) && noMaximizeBox(ana);
        };
        // The window manager's maximized bounds: the client as wide as the work area and inside it,
        // the frame over all of it (a window manager may put the borders of a maximized window
        // beyond the screen's edges).
        const auto fullScreen = [&](const Tana &ana) {
            const QRect area = workArea();
            return maximized(ana) && maximizedAsSeen(ana) == QPair(true, true) && area.contains(ana.geometry())
                   && ana.geometry().width() == area.width() && frame(ana).contains(area) && noMaximizeBox(ana);
        };
        // What a failure shows: the state, as the toolkit and the window manager see it, the bounds
        // and what the window manager is told.
        const auto describe = [&](const Tana &ana) {
            const auto rect = [](const QRect &r) {
                return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
            };
            const x_windows::SizeLimits limits = x_windows::sizeLimits(ana.winId());
            const x_windows::MotifHints hints = x_windows::motifHints(ana.winId());
            const QStringList state = x_windows::atomNames(ana.winId(), "_NET_WM_STATE");
            const QStringList actions = x_windows::atomNames(ana.winId(), "_NET_WM_ALLOWED_ACTIONS");
            return QStringLiteral("state %1 [%2], actions [%3], client %4, frame %5, work area %6, limits %7x%8 to "
                                  "%9x%10, functions %11, decorations %12")
                .arg(int(ana.windowState()))
                .arg(state.join(QLatin1Char(' ')), actions.join(QLatin1Char(' ')), rect(ana.geometry()),
                     rect(frame(ana)), rect(workArea()))
                .arg(limits.minimum.width())
                .arg(limits.minimum.height())
                .arg(limits.maximum.width())
                .arg(limits.maximum.height())
                .arg(hints.functions.value_or(-1), 0, 16)
                .arg(hints.decorations.value_or(-1), 0, 16);
        };

        // The taskbar windows are inside the window manager's frames now.
        const FakeWindow screen("screenClass");
        const FakeWindow tray("Shell_TrayWnd");
        const FakeWindow start("Button", QStringLiteral("Start"));
        QTRY_VERIFY_WITH_TIMEOUT(x_windows::isFramed(tray.id()) && x_windows::isFramed(start.id()), 5000);

        MessageBoxRecorder boxes; // the start-up's settings load fails here: no toggle at start
        ClientFixture c;
        Tana &ana = c.ana;
        ana.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ana));
        QVERIFY(!boxes.boxes().empty());
        QTRY_VERIFY2_WITH_TIMEOUT(fullScreen(ana), qPrintable(describe(ana)), 5000);

        for (int round = 0; round < 2; ++round) {
            QTest::mouseClick(controls::kucult(ana), Qt::LeftButton);
            QVERIFY(!maximized(ana));
            QTRY_VERIFY2_WITH_TIMEOUT(working(ana), qPrintable(describe(ana)), 5000);
            QTRY_VERIFY_WITH_TIMEOUT(tray.isMapped() && start.isMapped(), 5000);
            // Bounds that the program sets are put back on the work area.
            ana.move(40, 30);
            QTRY_VERIFY_WITH_TIMEOUT(frame(ana).topLeft() == QPoint(40, 30), 5000);
            QTRY_VERIFY2_WITH_TIMEOUT(working(ana), qPrintable(describe(ana)), 5000);

            QTest::mouseClick(controls::kucult(ana), Qt::LeftButton);
            QVERIFY(maximized(ana));
            QTRY_VERIFY2_WITH_TIMEOUT(fullScreen(ana), qPrintable(describe(ana)), 5000);
            QVERIFY(!tray.isMapped() && !start.isMapped());
        }

        // The window manager's restore (its command, a pager) ends the maximized state for a moment:
        // the state is the window's own, and the window is maximized again.
        QSignalSpy states(ana.windowHandle(), &QWindow::windowStateChanged);
        x_windows::askToRestore(ana.winId());
        QTRY_VERIFY_WITH_TIMEOUT(states.contains(QVariantList{QVariant::fromValue(Qt::WindowNoState)}), 5000);
        QTRY_VERIFY2_WITH_TIMEOUT(fullScreen(ana), qPrintable(describe(ana)), 5000);

        QTest::mouseClick(controls::kucult(ana), Qt::LeftButton);
        QTRY_VERIFY2_WITH_TIMEOUT(working(ana), qPrintable(describe(ana)), 5000);
        ana.hide();
    }

    // The executable as a user runs it (the end-to-end tests' client, built for loopback peers):
    // its start-up shows a taskbar left hidden, "Tam Ekran" with a "screenClass" window present
    // hides it, ÇIKIŞ ends the process, and the taskbar stays hidden after it has ended.
    void executableLeavesAHiddenTaskbarHiddenAtItsEnd()
    {
        ConfigHost files(TELVORIX_E2E_CONFIG_PORT);
        QVERIFY2(files.listening(), "the configuration port of the end-to-end tests' client is taken");

        TempWorkingDir dir;
        dir.putAllSettingsFiles();
        dir.put(QStringLiteral("bin/pbx.dat"), "4");
        dir.put(QStringLiteral("bin/oto.dat"), "1");

        const FakeWindow screen("screenClass");
        // Left hidden, as by an earlier run in the full-screen layout.
        const FakeWindow tray("Shell_TrayWnd", {}, FakeWindow::NetWmName, false);
        const FakeWindow start("Button", QStringLiteral("Start"), FakeWindow::NetWmName, false);

        QProcess client;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), dir.path() + QStringLiteral("/home"));
        for (const char *name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "QTWEBENGINE_CHROMIUM_FLAGS"})
            env.remove(QString::fromLatin1(name));
        client.setProcessEnvironment(env);
        client.setWorkingDirectory(dir.path());
        client.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        client.setStandardOutputFile(QProcess::nullDevice());
        client.start(QStringLiteral(TELVORIX_E2E_CLIENT), {});
        QVERIFY(client.waitForStarted(10000));
        const auto cleanup = qScopeGuard([&client] {
            if (client.state() != QProcess::NotRunning) {
                client.kill();
                client.waitForFinished(5000);
            }
        });

        // The settings load runs while the main window is being shown, and succeeds: the four files
        // are served and no error box comes before the window.
        QTRY_VERIFY_WITH_TIMEOUT(shownWindow(true) || shownWindow(false), 30000);
        QVERIFY2(!shownWindow(false), "the start-up's settings load failed");
        QCOMPARE(files.served(), QByteArrayList({"/Upload/Files/server.dat", "/Upload/Files/prport.dat",
                                                 "/Upload/Files/user.dat", "/Upload/Files/pass.dat"}));
        // The working layout (no window manager here), once the window has its first bounds.
        QTRY_COMPARE_WITH_TIMEOUT(shownWindow(true).value_or(x_windows::ClientWindow{}).geometry, workArea(), 10000);
        const x_windows::ClientWindow main = *shownWindow(true);
        // The start-up's toggle showed the taskbar.
        QTRY_VERIFY_WITH_TIMEOUT(tray.isMapped() && start.isMapped(), 10000);

        const auto press = [&](QPoint at) {
            return xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), QString::number(main.id),
                            QString::number(at.x()), QString::number(at.y()), QStringLiteral("click"),
                            QStringLiteral("1")});
        };
        const QPoint tamEkran(main.geometry.width() - 333 + 218 + 55, 4 + 18); // in Panel1, at the right edge
        const QPoint cikis(409 + 31, 4 + 40);

        QVERIFY(press(tamEkran));
        QTRY_VERIFY_WITH_TIMEOUT(!tray.isMapped() && !start.isMapped(), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(shownWindow(true).value_or(x_windows::ClientWindow{}).geometry, workArea(), 10000);

        QVERIFY(press(cikis));
        QVERIFY(client.waitForFinished(20000));
        QCOMPARE(client.exitStatus(), QProcess::NormalExit);
        QCOMPARE(client.exitCode(), 0);
        QTest::qWait(200);
        QVERIFY(!tray.isMapped() && !start.isMapped());
        QVERIFY(screen.isMapped());
    }
};

TELVORIX_TEST_MAIN(TestFullScreen)
#include "tst_full_screen.moc"
