// The page used as in a browser, with real keys, buttons and wheel turns on the X display: reload,
// stop, back and forward, the find bar and the zoom with its indicator, remembered per host across
// runs. A line edit beside the browser stands for the top panel's box, whose keys stay its own.
#include "platform/browser/page_tools/zoom.h"
#include "platform/browser/page_tools/zoom_indicator.h"
#include "platform/browser/proxy_settings_browser.h"
#include "support/mapped_hosts.h"
#include "support/page_reading.h"

#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QSignalSpy>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWebEngineView>

#include <cmath>
#include <cstdio>

namespace {

const QByteArray html = "text/html";

bool xdotool(const QStringList &arguments)
{
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

bool type(const QString &keys)
{
    return xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), keys});
}

// A page that logs its key presses ("27" for Esc, "C70" for Ctrl+F) in `keys`.
QByteArray page(const QByteArray &body)
{
    return "<html><body style='margin:0'><script>var keys = [];"
           "document.addEventListener('keydown', e => { if (e.keyCode < 16 || e.keyCode > 18) "
           "keys.push((e.ctrlKey ? 'C' : '') + (e.altKey ? 'A' : '') + e.keyCode); });</script>"
           + body + "</body></html>";
}

// A window with a line edit above one browser of the client's kind, shown and active: the main
// browser's and the About dialog's right view's kind, or the plain one of its left view.
struct BrowserWindow {
    explicit BrowserWindow(bool plain = false)
        : wb(plain ? new platform::browser::WebBrowser(&window)
                   : new platform::browser::ProxySettingsBrowser({}, &window))
    {
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(box);
        layout->addWidget(wb, 1);
        window.resize(640, 480);
        platform::browser::ProxySettingsBrowser().applyNoProxy();
        window.show();
        ready = QTest::qWaitForWindowExposed(&window);
        window.activateWindow();
        ready = ready && QTest::qWaitForWindowActive(&window);
    }
    QWidget window;
    QLineEdit *box = new QLineEdit(&window);
    platform::browser::WebBrowser *wb;
    QWebEngineView *view = wb->view();
    QSignalSpy finished{view, &QWebEngineView::loadFinished};
    bool ready = false; // shown and active
    bool open(const QString &url)
    {
        const qsizetype before = finished.count();
        wb->navigate(url);
        return waitUntil([&] { return finished.count() > before; }, 15000)
               && finished.constLast().constFirst().toBool();
    }
    QString keys() const { return evaluate(view->page(), QStringLiteral("keys.join(',')")).toString(); }
    // The page has the keyboard focus once a typed key reaches it.
    bool focusPage()
    {
        QWidget *target = view->focusProxy();
        if (!target)
            return false;
        target->setFocus();
        if (!waitUntil([&] { return target->hasFocus(); }, 5000))
            return false;
        for (int i = 0; i < 50 && keys().isEmpty(); ++i) {
            type(QStringLiteral("x"));
            QTest::qWait(100);
        }
        evaluate(view->page(), QStringLiteral("keys = []"));
        return true;
    }
    // The page is drawn at `factor`: its width in CSS pixels is the view's divided by it.
    bool drawnAt(double factor) const
    {
        const int css = evaluate(view->page(), QStringLiteral("window.innerWidth")).toInt();
        return std::abs(css - view->width() / factor) <= 1;
    }
    bool pointAtPage()
    {
        const QPoint centre = view->mapToGlobal(view->rect().center());
        return xdotool({QStringLiteral("mousemove"), QString::number(centre.x()), QString::number(centre.y())});
    }
};

// The child run of the zoom test: a new process of the client's kind opens `url` and prints the
// zoom its page comes with.
int zoomOf(int argc, char **argv)
{
    return platform::startUp(argc, argv, [&] {
        platform::browser::ProxySettingsBrowser wb;
        wb.applyNoProxy();
        wb.navigate(QString::fromLocal8Bit(argv[2]));
        QSignalSpy finished(wb.view(), &QWebEngineView::loadFinished);
        waitUntil([&] { return !finished.isEmpty(); }, 15000);
        std::printf("%.2f\n", wb.view()->zoomFactor());
        return finished.isEmpty() ? 1 : 0;
    });
}

} // namespace

class TestBrowserUse : public QObject {
    Q_OBJECT
public:
    explicit TestBrowserUse(const MappedHosts &hosts) : m_hosts(hosts) {}

private:
    const MappedHosts &m_hosts;
    LoopbackServer &www() const { return m_hosts["www.telvorix.test"]; }
    int requestsFor(const QByteArray &path, QByteArray *lastHead = nullptr) const
    {
        int count = 0;
        for (const auto &r : www().requests()) {
            if (r.path == path) {
                ++count;
                if (lastHead)
                    *lastHead = r.head;
            }
        }
        return count;
    }

private slots:
    void init()
    {
        www().clearRequests();
        www().setReply("/a", LoopbackServer::Reply::ok(page("<p>a</p>"), html));
        www().setReply("/b", LoopbackServer::Reply::ok(page("<p>b</p>"), html));
        www().setReply("/hang", LoopbackServer::Reply::of(LoopbackServer::Reply::Hang));
    }

    // Each key or button on the page with /a then /b in its history; typed into the box, the same
    // key does nothing of the browser's.
    void keysAndButtonsOfTheBrowser_data()
    {
        QTest::addColumn<QString>("input"); // xdotool key, or "click N" for a mouse button
        QTest::addColumn<bool>("inBox");
        QTest::addColumn<QString>("expected"); // reload, bypass, back, forward, none
        QTest::addColumn<bool>("plain");       // in a browser of the About dialog's left view's kind
        QTest::newRow("F5") << "F5" << false << "reload" << false;
        QTest::newRow("Ctrl+R") << "ctrl+r" << false << "reload" << false;
        QTest::newRow("Shift+F5") << "shift+F5" << false << "bypass" << false;
        QTest::newRow("Ctrl+Shift+R") << "ctrl+shift+r" << false << "bypass" << false;
        QTest::newRow("Alt+Left") << "alt+Left" << false << "back" << false;
        QTest::newRow("mouse back button") << "click 8" << false << "back" << false;
        QTest::newRow("Alt+Right") << "alt+Right" << false << "forward" << false;
        QTest::newRow("mouse forward button") << "click 9" << false << "forward" << false;
        QTest::newRow("F5 in the box") << "F5" << true << "none" << false;
        QTest::newRow("Alt+Left in the box") << "alt+Left" << true << "none" << false;
        QTest::newRow("Ctrl+N") << "ctrl+n" << false << "none" << false;
        QTest::newRow("F5 in a plain browser") << "F5" << false << "reload" << true;
        QTest::newRow("Alt+Left in a plain browser") << "alt+Left" << false << "back" << true;
        QTest::newRow("Ctrl+N in a plain browser") << "ctrl+n" << false << "none" << true;
    }
    void keysAndButtonsOfTheBrowser()
    {
        QFETCH(QString, input);
        QFETCH(bool, inBox);
        QFETCH(QString, expected);
        QFETCH(bool, plain);
        BrowserWindow w(plain);
        QVERIFY(w.ready);
        QVERIFY(w.open(QStringLiteral("http://www.telvorix.test/a")));
        QVERIFY(w.open(QStringLiteral("http://www.telvorix.test/b")));
        if (expected == QLatin1String("forward")) {
            w.view->back();
            QVERIFY(waitUntil([&] { return w.view->url().path() == QLatin1String("/a"); }, 10000));
        }
        const QString before = w.view->url().path();
        QVERIFY(w.focusPage());
        QVERIFY(w.pointAtPage());
        if (inBox) {
            w.box->setFocus();
            QVERIFY(waitUntil([&] { return w.box->hasFocus(); }, 5000));
        }
        const int loads = int(w.finished.count());
        const int requested = requestsFor(before.toLatin1());
        QVERIFY(input.startsWith(QLatin1String("click ")) ? xdotool(input.split(u' ')) : type(input));

        if (expected == QLatin1String("none")) {
            // A letter typed after the key arrives after it: in the box, or as the page's only key.
            QVERIFY(type(QStringLiteral("y")));
            QVERIFY(waitUntil([&] { return inBox ? w.box->text() == QLatin1String("y") : !w.keys().isEmpty(); }, 5000));
            if (!inBox)
                QCOMPARE(w.keys(), QStringLiteral("89"));
            QCoreApplication::processEvents();
            QCOMPARE(w.view->url().path(), before);
            QCOMPARE(requestsFor(before.toLatin1()), requested);
            QCOMPARE(w.finished.count(), loads);
            return;
        }
        QVERIFY(waitUntil([&] { return w.finished.count() > loads; }, 10000));
        if (expected == QLatin1String("back"))
            QCOMPARE(w.view->url().path(), QStringLiteral("/a"));
        else if (expected == QLatin1String("forward"))
            QCOMPARE(w.view->url().path(), QStringLiteral("/b"));
        else {
            QByteArray head;
            QCOMPARE(requestsFor(before.toLatin1(), &head), requested + 1);
            // A reload revalidates; one without the cache asks every cache on the way to refetch.
            QCOMPARE(head.contains("\r\nCache-Control: no-cache\r\n"), expected == QLatin1String("bypass"));
            QCOMPARE(w.view->url().path(), before);
        }
    }

    // Esc stops a load that hangs; on a loaded page it is the page's own key.
    void escapeStopsALoadOrReachesThePage()
    {
        BrowserWindow w;
        QVERIFY(w.ready);
        QVERIFY(w.open(QStringLiteral("http://www.telvorix.test/a")));
        QVERIFY(w.focusPage());
        QVERIFY(type(QStringLiteral("Escape")));
        QTRY_COMPARE_WITH_TIMEOUT(w.keys(), QStringLiteral("27"), 5000);

        const int loads = int(w.finished.count());
        w.wb->navigate(QStringLiteral("http://www.telvorix.test/hang"));
        QVERIFY(waitUntil([&] { return requestsFor("/hang") == 1 && w.view->page()->isLoading(); }, 10000));
        QVERIFY(type(QStringLiteral("Escape")));
        QVERIFY(waitUntil([&] { return w.finished.count() > loads; }, 10000));
        QVERIFY(!w.view->page()->isLoading());
        QCOMPARE(w.view->url().path(), QStringLiteral("/a"));
    }

    // Ctrl+F opens the find bar at the bottom of the page, with the focus in its box; typing finds,
    // Enter and Shift+Enter go to the next and the previous match; Esc or the close button ends the
    // search and the page has the focus again.
    void findBar_data()
    {
        QTest::addColumn<QString>("closing"); // "Escape" or "button"
        QTest::newRow("Esc") << "Escape";
        QTest::newRow("close button") << "button";
    }
    void findBar()
    {
        QFETCH(QString, closing);
        www().setReply("/find", LoopbackServer::Reply::ok(page("<p>elma armut elma kiraz elma</p>"), html));
        BrowserWindow w;
        QVERIFY(w.ready);
        QVERIFY(w.open(QStringLiteral("http://www.telvorix.test/find")));
        QVERIFY(w.focusPage());
        QVERIFY(type(QStringLiteral("ctrl+f")));
        QFrame *bar = nullptr;
        QVERIFY(waitUntil(
            [&] { return (bar = w.view->findChild<QFrame *>(QStringLiteral("findBar"))) && bar->isVisible(); }, 5000));
        auto *text = bar->findChild<QLineEdit *>(QStringLiteral("findText"));
        auto *count = bar->findChild<QLabel *>(QStringLiteral("findCount"));
        QVERIFY(waitUntil([&] { return text->hasFocus(); }, 5000));
        // At the bottom of the page, inside the browser.
        const QRect onView(bar->mapTo(w.view, QPoint()), bar->size());
        QCOMPARE(onView.bottom(), w.view->height() - 1);
        QVERIFY(w.view->rect().contains(onView));

        QVERIFY(xdotool({QStringLiteral("type"), QStringLiteral("elma")}));
        QTRY_COMPARE_WITH_TIMEOUT(count->text(), QStringLiteral("1/3"), 5000);
        QVERIFY(type(QStringLiteral("Return")));
        QTRY_COMPARE_WITH_TIMEOUT(count->text(), QStringLiteral("2/3"), 5000);
        QVERIFY(type(QStringLiteral("Return")));
        QTRY_COMPARE_WITH_TIMEOUT(count->text(), QStringLiteral("3/3"), 5000);
        QVERIFY(type(QStringLiteral("shift+Return")));
        QTRY_COMPARE_WITH_TIMEOUT(count->text(), QStringLiteral("2/3"), 5000);
        QVERIFY(type(QStringLiteral("BackSpace")));
        QVERIFY(xdotool({QStringLiteral("type"), QStringLiteral("X")}));
        QTRY_COMPARE_WITH_TIMEOUT(count->text(), QStringLiteral("0/0"), 5000);

        if (closing == QLatin1String("Escape"))
            QVERIFY(type(QStringLiteral("Escape")));
        else
            QTest::mouseClick(bar->findChild<QToolButton *>(QStringLiteral("findClose")), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return !bar->isVisible(); }, 5000));
        QVERIFY(waitUntil([&] { return w.view->focusProxy()->hasFocus(); }, 5000));
        QVERIFY(type(QStringLiteral("z")));
        QTRY_COMPARE_WITH_TIMEOUT(w.keys(), QStringLiteral("90"), 5000); // the page's, not Ctrl+F's nor Esc
    }

    void zoomStepsAreChromiums_data()
    {
        QTest::addColumn<double>("from");
        QTest::addColumn<int>("steps");
        QTest::addColumn<double>("to");
        QTest::newRow("100 up") << 1.0 << 1 << 1.1;
        QTest::newRow("100 down") << 1.0 << -1 << 0.9;
        QTest::newRow("67 down") << 2 / 3.0 << -1 << 0.5;
        QTest::newRow("between steps up") << 1.05 << 1 << 1.1;
        QTest::newRow("between steps down") << 1.05 << -1 << 1.0;
        QTest::newRow("500 is the top") << 5.0 << 1 << 5.0;
        QTest::newRow("25 is the bottom") << 0.25 << -1 << 0.25;
    }
    void zoomStepsAreChromiums()
    {
        QFETCH(double, from);
        QFETCH(int, steps);
        QFETCH(double, to);
        QCOMPARE(platform::browser::steppedZoom(from, steps), to);
        QCOMPARE(platform::browser::zoomSteps().size(), std::size_t(17));
    }

    // Keys and the wheel with Ctrl held, on the page: each a step, shown by the indicator.
    void zoomByKeysAndWheel_data()
    {
        QTest::addColumn<QStringList>("inputs");    // xdotool keys, or "wheel up" / "wheel down"
        QTest::addColumn<QList<double>>("factors"); // after each input
        QTest::newRow("Ctrl +") << QStringList{"ctrl+plus"} << QList<double>{1.1};
        QTest::newRow("Ctrl + on the keypad") << QStringList{"ctrl+KP_Add"} << QList<double>{1.1};
        QTest::newRow("Ctrl + twice") << QStringList{"ctrl+plus", "ctrl+plus"} << QList<double>{1.1, 1.25};
        QTest::newRow("Ctrl −") << QStringList{"ctrl+minus"} << QList<double>{0.9};
        QTest::newRow("Ctrl 0 after +") << QStringList{"ctrl+plus", "ctrl+0"} << QList<double>{1.1, 1.0};
        QTest::newRow("Ctrl+wheel up") << QStringList{"wheel up"} << QList<double>{1.1};
        QTest::newRow("Ctrl+wheel down twice") << QStringList{"wheel down", "wheel down"} << QList<double>{0.9, 0.8};
    }
    void zoomByKeysAndWheel()
    {
        QFETCH(QStringList, inputs);
        QFETCH(QList<double>, factors);
        www().setReply("/zoom", LoopbackServer::Reply::ok(page("<p style='height:3000px'>z</p>"), html));
        BrowserWindow w;
        QVERIFY(w.ready);
        QVERIFY(w.open(QStringLiteral("http://www.telvorix.test/zoom")));
        w.view->setZoomFactor(1.0);
        QVERIFY(w.focusPage());
        QVERIFY(w.pointAtPage());
        for (qsizetype i = 0; i < inputs.size(); ++i) {
            const QString &input = inputs[i];
            if (input.startsWith(QLatin1String("wheel"))) {
                const QString button = input.endsWith(QLatin1String("up")) ? QStringLiteral("4") : QStringLiteral("5");
                QVERIFY(xdotool({QStringLiteral("keydown"), QStringLiteral("ctrl"), QStringLiteral("click"), button,
                                 QStringLiteral("keyup"), QStringLiteral("ctrl")}));
            } else {
                QVERIFY(type(input));
            }
            QTRY_COMPARE_WITH_TIMEOUT(w.view->zoomFactor(), factors[i], 5000);
        }
        const double factor = factors.constLast();
        // The page is drawn at that level: its width in CSS pixels is the view's divided by it.
        QTRY_VERIFY_WITH_TIMEOUT(w.drawnAt(factor), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(w.view->zoomFactor(), factor, 5000);
        auto *indicator = w.view->findChild<QFrame *>(QStringLiteral("zoomIndicator"));
        QVERIFY(indicator && indicator->isVisible());
        QCOMPARE(indicator->findChild<QLabel *>(QStringLiteral("zoomLevel"))->text(),
                 platform::browser::zoomText(factor));
        QCOMPARE(w.keys(), QString()); // the page saw none of the keys
        const double scrolled = evaluate(w.view->page(), QStringLiteral("window.scrollY")).toDouble();
        QCOMPARE(scrolled, 0.0); // nor did Ctrl+wheel scroll it

        QTest::mouseClick(indicator->findChild<QToolButton *>(QStringLiteral("zoomReset")), Qt::LeftButton);
        QCOMPARE(w.view->zoomFactor(), 1.0);
        QCOMPARE(indicator->findChild<QLabel *>(QStringLiteral("zoomLevel"))->text(), QStringLiteral("%100"));
    }

    // A level is the host's: another host opens at 100 %, the first comes back at its own, in this
    // run and in the next one.
    void zoomIsRememberedPerHost()
    {
        m_hosts["ip.telvorix.test"].setReply("/", LoopbackServer::Reply::ok(page("<p>ip</p>"), html));
        BrowserWindow w;
        QVERIFY(w.ready);
        QVERIFY(w.open(QStringLiteral("http://www.telvorix.test/a")));
        QVERIFY(w.focusPage());
        QVERIFY(type(QStringLiteral("ctrl+plus")));
        QVERIFY(type(QStringLiteral("ctrl+plus")));
        QVERIFY(type(QStringLiteral("ctrl+plus")));
        QTRY_COMPARE_WITH_TIMEOUT(w.view->zoomFactor(), 1.5, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(w.drawnAt(1.5), 5000);
        QVERIFY(w.open(QStringLiteral("http://ip.telvorix.test/")));
        QTRY_COMPARE_WITH_TIMEOUT(w.view->zoomFactor(), 1.0, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(w.drawnAt(1.0), 5000);
        QVERIFY(w.open(QStringLiteral("http://www.telvorix.test/b")));
        QTRY_COMPARE_WITH_TIMEOUT(w.view->zoomFactor(), 1.5, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(w.drawnAt(1.5), 5000);

        const auto next = [](const QString &url) {
            QProcess run;
            run.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--zoom-of"), url});
            run.waitForFinished(30000);
            return QString::fromLatin1(run.readAllStandardOutput()).trimmed();
        };
        QCOMPARE(next(QStringLiteral("http://www.telvorix.test/a")), QStringLiteral("1.50"));
        QCOMPARE(next(QStringLiteral("http://ip.telvorix.test/")), QStringLiteral("1.00"));
        platform::browser::setZoom(*w.view, 1.0);
        QCOMPARE(next(QStringLiteral("http://www.telvorix.test/a")), QStringLiteral("1.00"));
    }
};

int main(int argc, char **argv)
{
    // The child takes the parent's folders and host mapping from the environment.
    if (argc == 3 && qstrcmp(argv[1], "--zoom-of") == 0)
        return zoomOf(argc, argv);
    MappedHosts hosts{"www.telvorix.test", "ip.telvorix.test"};
    return runWebTest<TestBrowserUse>(argc, argv, hosts);
}

#include "tst_browser_use.moc"
