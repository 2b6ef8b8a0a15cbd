// The About dialog: its make-up, and the two loads of the external-address page, the right one
// through the connection server chosen from the settings dialog as it stands, checked at real
// tinyproxy instances.
#include "about/hakkinda_ekrani.h"
#include "platform/browser/proxy_settings_browser.h"
#include "support/client_fixture.h"
#include "support/mapped_hosts.h"
#include "support/message_box_recorder.h"
#include "support/page_reading.h"
#include "support/temp_working_dir.h"
#include "support/window_controls.h"

#include <QCheckBox>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QToolButton>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {

// A browser sends the full address in the request line to an HTTP proxy, and just the path to the
// site itself. Finding this line at a proxy therefore shows that the page was asked for through
// it.
const QByteArray pageRequest = "GET http://ip.telvorix.test/get_an_external_ip_address.php HTTP/1.1";

// A connection server of the test: tinyproxy forwarding to a loopback server of its own, which
// answers the page with the address under which this connection server reaches the outside.
struct ConnectionServer {
    const QString outside;
    LoopbackServer upstream;
    // Built from the port of `upstream`, which must therefore be declared before it. Members are
    // destroyed in reverse order, so the proxy goes before the server it forwards to.
    Tinyproxy proxy{upstream.port()};

    explicit ConnectionServer(const QString &outsideAddress) : outside(outsideAddress)
    {
        upstream.setDefaultReply(
            LoopbackServer::Reply::ok("<html><body>" + outside.toLatin1() + "</body></html>", "text/html"));
    }
    QString port() const { return QString::number(proxy.port()); }
    // Polls the proxy's request lines until the exact line turns up, so a test may call it right
    // after starting a navigation. False means it did not come within the time given.
    bool received(const QByteArray &requestLine, int timeoutMs = 15000) const
    {
        return waitUntil([&] { return proxy.requestLines().contains(requestLine); }, timeoutMs);
    }
    qsizetype pageRequests() const { return proxy.requestLines().count(pageRequest); }
};

// Looks at the text before it looks at the clock, so a timeout of 0 still makes one check: that
// form asserts what the view shows right now.
bool shows(QWebEngineView *view, const QString &what, int timeoutMs = 15000)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!shownText(view).contains(what)) {
        if (deadline.hasExpired())
            return false;
        // The condition is never true, which makes this a pause of 50 ms between two looks. The
        // tests below use the same form to give something unwanted the time to happen.
        waitUntil([] { return false; }, 50);
    }
    return true;
}

// The connection settings as the user leaves them in the settings dialog, without confirming them.
void chooseManually(Tayar &ayar, const QString &address, const QString &port)
{
    // Unchecked, `oto` selects the manual pair `server` and `prport`; checked, the pair
    // `autoserver` and `autoprport` counts.
    controls::oto(ayar)->setChecked(false);
    controls::server(ayar)->setText(address);
    controls::prport(ayar)->setText(port);
}

QColor textColour(const QLabel *label)
{
    return label->palette().color(QPalette::WindowText);
}

} // namespace

// Each test builds its own ClientFixture, and its own connection servers where it needs them, but
// the mapped hosts are shared by all tests. A test that judges a host's requests clears them
// first.
class TestAbout : public QObject {
    Q_OBJECT
public:
    explicit TestAbout(const MappedHosts &hosts) : m_hosts(hosts)
    {
        // The body "direct" differs from the outside addresses the connection servers answer with,
        // so the text in a view tells which way its page came.
        for (const char *name : {"ip.telvorix.test", "www.telvorix.test"})
            m_hosts[name].setDefaultReply(LoopbackServer::Reply::ok("<html><body>direct</body></html>", "text/html"));
    }

private:
    // Kept by reference: the hosts are made in main() and must outlive this object.
    const MappedHosts &m_hosts;

private slots:
    void isBuiltAsDesigned()
    {
        ClientFixture c;
        Thakk &hakk = c.hakk();
        QCOMPARE(hakk.windowTitle(), QStringLiteral("Hakkında"));
        QCOMPARE(hakk.size(), QSize(507, 298));
        // Equal minimum and maximum sizes keep the user from resizing the dialog.
        QCOMPARE(hakk.minimumSize(), hakk.maximumSize());
        QVERIFY(hakk.windowFlags() & Qt::WindowCloseButtonHint);
        QVERIFY(!(hakk.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QVERIFY(!hakk.isVisible());

        struct Caption {
            QLabel *label;
            QPoint at;
            QString text;
            int pixels;
            QColor colour;
        };
        // The expected colour of the plain captions comes from the dialog's own palette, so the
        // check holds under any desktop theme, while navy and green are fixed.
        const QColor navy(0, 0, 0x80), green(0, 0x80, 0), windowText = hakk.palette().color(QPalette::WindowText);
        const QList<Caption> captions{
            {controls::Label1(hakk), {244, 8}, QStringLiteral("TELVORIX MÜŞTERİ PANELİ"), 16, navy},
            {controls::Label2(hakk), {245, 30}, QStringLiteral("VERSİYON"), 16, navy},
            {controls::Label3(hakk), {345, 30}, QStringLiteral("1.20"), 16, green},
            {controls::Label4(hakk), {248, 56}, QStringLiteral("www.telvorix.test"), 16, navy},
            {controls::Label5(hakk), {11, 94}, QStringLiteral("Kullandığınız Dış Ip Adresiniz"), 13, windowText},
            {controls::Label6(hakk), {251, 94}, QStringLiteral("Telvorix Sunucu  Ip Adresiniz :"), 13, windowText},
            {controls::Label7(hakk),
             {6, 210},
             QStringLiteral("* Güvenlik amacı ile ip adresiniz kayıt altına alınmaktadır."),
             11,
             navy},
        };
        // Starts with the controls that are not captions. Each caption is added once checked, so
        // the next is compared with these controls and with all captions before it, and each pair
        // of captions is compared once.
        QList<QRect> placed{controls::cxImage1(hakk)->geometry(), controls::wb2(hakk)->geometry(),
                            controls::wb3(hakk)->geometry(), controls::cxButton1(hakk)->geometry()};
        for (const Caption &caption : captions) {
            QCOMPARE(caption.label->text(), caption.text);
            QCOMPARE(caption.label->pos(), caption.at);
            QCOMPARE(caption.label->font().pixelSize(), caption.pixels);
            QVERIFY(caption.label->font().bold());
            QCOMPARE(textColour(caption.label), caption.colour);
            // The whole caption shows, clear of every other control.
            const QRect r = caption.label->geometry();
            // The width the text asks for must fit the label, or the caption would be cut off; the
            // label in turn must lie inside the dialog.
            QVERIFY2(caption.label->sizeHint().width() <= r.width() && QRect(QPoint(), hakk.size()).contains(r),
                     qPrintable(caption.text));
            for (const QRect &other : placed)
                QVERIFY2(!r.intersects(other), qPrintable(caption.text));
            placed << r;
        }
        QCOMPARE(controls::cxImage1(hakk)->geometry(), QRect(10, 3, 230, 80));
        QVERIFY(!controls::cxImage1(hakk)->pixmap().isNull());
        QCOMPARE(controls::cxImage1(hakk)->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(controls::wb2(hakk)->geometry(), QRect(9, 119, 223, 74));
        QCOMPARE(controls::wb3(hakk)->geometry(), QRect(248, 118, 219, 75));
        QCOMPARE(controls::cxButton1(hakk)->geometry(), QRect(4, 239, 499, 51));
        QCOMPARE(controls::cxButton1(hakk)->text(), QStringLiteral("TAMAM"));
        QCOMPARE(controls::cxButton1(hakk)->font().pixelSize(), 16);
        // Being neither default nor auto-default, the button is not pressed by an Enter typed
        // elsewhere in the dialog.
        QVERIFY(!controls::cxButton1(hakk)->isDefault() && !controls::cxButton1(hakk)->autoDefault());

        // The right view's own proxy group holds the defaults; nothing applied, no view loaded.
        const platform::browser::ProxySettingsGroup &group = controls::wb3(hakk)->ProxySettings;
        QVERIFY(group.Address.isEmpty());
        QCOMPARE(group.Port, 80);
        QVERIFY(!group.AutoLoadProxy);
        QVERIFY(controls::wb2(hakk)->url().isEmpty() && controls::wb3(hakk)->url().isEmpty());
    }

    // Tab and Shift+Tab, pressed as the user presses them, once the views hold their pages (the
    // engine makes a view's page widget only then) and, for the right view, before it ever loaded.
    void keyboardFocusGoesByTheDesignedOrder_data()
    {
        QTest::addColumn<bool>("rightViewLoads");
        QTest::newRow("both views loaded") << true;
        QTest::newRow("right view never loaded") << false;
    }
    void keyboardFocusGoesByTheDesignedOrder()
    {
        QFETCH(bool, rightViewLoads);
        ConnectionServer server(QStringLiteral("203.0.113.5"));
        ClientFixture c;
        MessageBoxRecorder boxes;
        Thakk &hakk = c.hakk();
        // Both pages without a control of their own: a Tab inside a view passes straight on.
        chooseManually(c.ayar, QStringLiteral("127.0.0.1"), server.port());
        // Puts the server in force for the client beforehand, so the left view gets its page
        // through it even in the row where the right view's settings can't be applied.
        c.state.proxyayar.click();
        // "yok" is no integer, so showing the dialog reports an error and skips the right view's
        // load. That leaves the view without a page, as this row needs.
        if (!rightViewLoads)
            controls::prport(c.ayar)->setText(QStringLiteral("yok"));
        controls::cxButton7(c.ana)->click();
        QVERIFY(QTest::qWaitForWindowExposed(&hakk));
        hakk.activateWindow();
        // Focus moves by key just as for a user only in the active window, so the test waits for
        // activation before it presses anything.
        QVERIFY(QTest::qWaitForWindowActive(&hakk));
        if (rightViewLoads)
            QVERIFY(shows(controls::wb3(hakk)->view(), server.outside));
        QVERIFY(shows(controls::wb2(hakk)->view(), server.outside));

        // The designed order, with the right view before the left one; the checks below index into
        // this list.
        const QList<QWidget *> stops{controls::cxImage1(hakk), controls::cxButton1(hakk), controls::wb3(hakk),
                                     controls::wb2(hakk)};
        // The engine gives focus to a widget of its own inside a view, so the focused widget is
        // mapped to the stop that contains it. Focus outside all stops returns that widget itself,
        // which then fails the comparison.
        const auto owner = [&]() -> QWidget * {
            QWidget *focused = hakk.focusWidget();
            for (QWidget *stop : stops) {
                if (focused && (stop == focused || stop->isAncestorOf(focused)))
                    return stop;
            }
            return focused;
        };
        controls::cxImage1(hakk)->setFocus(Qt::OtherFocusReason);
        QCOMPARE(owner(), controls::cxImage1(hakk));
        // Two full rounds, so the wrap from the last stop to the first is covered as well: with
        // four stops, press 4 lands on index 0 and press 5 on index 1, the button.
        for (int press = 1; press <= 2 * stops.size(); ++press) {
            QTest::keyClick(hakk.focusWidget(), Qt::Key_Tab);
            QTRY_COMPARE_WITH_TIMEOUT(owner(), stops[press % stops.size()], 5000);
            waitUntil([] { return false; }, 200); // and it stays there
            QCOMPARE(owner(), stops[press % stops.size()]);
        }
        // The eight presses before ended on the image, index 0. Backwards from there, press 1
        // gives (4 - 1) % 4 = 3, the left view, and press 4 gives 0 again.
        for (int press = 1; press <= stops.size(); ++press) {
            QTest::keyClick(hakk.focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            QTRY_COMPARE_WITH_TIMEOUT(owner(), stops[(stops.size() - press) % stops.size()], 5000);
            waitUntil([] { return false; }, 200);
            QCOMPARE(owner(), stops[(stops.size() - press) % stops.size()]);
        }
        // The unreadable port accounts for the one box; with a valid port no box may appear.
        QCOMPARE(boxes.boxes().size(), rightViewLoads ? size_t(0) : size_t(1));
        hakk.hide();
    }

    void rightViewMeetsTheConnectionServerOfTheSettings_data()
    {
        QTest::addColumn<bool>("automatic");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("portForm"); // %1 the port in decimal, %2 in hexadecimal
        // Line ends and blanks surround the values, and one port is hexadecimal; each row must
        // still reach the chosen server. For port 3128 the rows give "3128" with a line end, "
        // 3128  " and "0xc38".
        QTest::newRow("automatic") << true << " 127.0.0.1\r\n"
                                   << "%1\r\n";
        QTest::newRow("manual, port between blanks") << false << "127.0.0.1"
                                                     << "   %1  ";
        QTest::newRow("manual, hexadecimal port") << false << "  127.0.0.1 "
                                                  << "0x%2";
    }
    void rightViewMeetsTheConnectionServerOfTheSettings()
    {
        QFETCH(bool, automatic);
        QFETCH(QString, address);
        QFETCH(QString, portForm);
        // Different outside addresses make the page text itself show which of the two servers
        // fetched it.
        ConnectionServer before(QStringLiteral("198.51.100.1")), chosen(QStringLiteral("203.0.113.7"));
        // The settings files name the connection server in force before; the dialog's controls,
        // edited and not confirmed, name the chosen one.
        TempWorkingDir dir;
        dir.putAllSettingsFiles();
        dir.put(QStringLiteral("bin/oto.dat"), "0");
        dir.put(QStringLiteral("bin/server.dat"), "127.0.0.1");
        dir.put(QStringLiteral("bin/prport.dat"), before.port().toLatin1());
        ClientFixture c;
        chooseManually(c.ayar, QStringLiteral("127.0.0.1"), before.port());
        c.state.proxyayar.click(); // the connection server in force until the dialog applies its own

        // replace() leaves the text alone when its marker is absent, so one expression serves the
        // rows with a decimal port and the row with a hexadecimal one.
        const QString port = QString(portForm)
                                 .replace(QStringLiteral("%1"), QString::number(chosen.proxy.port()))
                                 .replace(QStringLiteral("%2"), QString::number(chosen.proxy.port(), 16));
        if (automatic) {
            controls::oto(c.ayar)->setChecked(true);
            controls::autoserver(c.ayar)->setText(address);
            controls::autoprport(c.ayar)->setText(port);
        } else {
            chooseManually(c.ayar, address, port);
        }
        MessageBoxRecorder boxes;
        QTest::mouseClick(controls::cxButton7(c.ana), Qt::LeftButton);
        QVERIFY(c.hakk().isVisible());
        QVERIFY(boxes.boxes().empty());

        // The right view shows the page as the chosen connection server fetched it.
        QVERIFY2(shows(controls::wb3(c.hakk())->view(), chosen.outside),
                 qPrintable(shownText(controls::wb3(c.hakk())->view())));
        QVERIFY(chosen.received(pageRequest));
        const QUrl page(QStringLiteral("http://ip.telvorix.test/get_an_external_ip_address.php"));
        QCOMPARE(controls::wb3(c.hakk())->url(), page);
        // For the left view the page address is all that is checked; which server answered it is
        // left open here.
        QTRY_COMPARE_WITH_TIMEOUT(controls::wb2(c.hakk())->url(), page, 15000);
        const platform::browser::ProxySettingsGroup &group = controls::wb3(c.hakk())->ProxySettings;
        // The group holds the cleaned values: the address without its blanks or line end, the port
        // as a number.
        QCOMPARE(group.Address, QStringLiteral("127.0.0.1"));
        QCOMPARE(group.Port, qint32(chosen.proxy.port()));
        QVERIFY(group.AutoLoadProxy);

        // The apply is the whole client's: the main browser goes through the chosen server too.
        c.state.wb->navigate(QStringLiteral("http://www.telvorix.test/panel"));
        // Waits until the request has arrived at the chosen server; only then does its absence at
        // the other one say anything.
        QVERIFY(chosen.received("GET http://www.telvorix.test/panel HTTP/1.1"));
        QVERIFY(!before.proxy.requestLines().contains("GET http://www.telvorix.test/panel HTTP/1.1"));
        c.hakk().hide();
    }

    void showingAgainLoadsAgainFromTheCurrentSettings()
    {
        ConnectionServer first(QStringLiteral("203.0.113.1")), second(QStringLiteral("203.0.113.2"));
        ClientFixture c;
        MessageBoxRecorder boxes;
        LoopbackServer &direct = m_hosts["ip.telvorix.test"];
        direct.clearRequests();
        chooseManually(c.ayar, QStringLiteral("127.0.0.1"), first.port());
        c.state.proxyayar.click(); // so that the left view's request, too, reaches a peer of the test
        controls::cxButton7(c.ana)->click();
        QVERIFY(shows(controls::wb3(c.hakk())->view(), first.outside));
        QVERIFY(!shownText(controls::wb2(c.hakk())->view()).isEmpty()); // whichever way the left view's page came
        // Counts the page's loads wherever they arrive, at either connection server or directly at
        // the host, because the left view's route is not fixed. A proxied request carries the full
        // address and a direct one just the path, hence the two ways of matching.
        const auto pageRequests = [&] {
            const auto requests = direct.requests();
            return first.pageRequests() + second.pageRequests()
                   + std::count_if(requests.begin(), requests.end(),
                                   [](const auto &r) { return r.path == "/get_an_external_ip_address.php"; });
        };
        QVERIFY(waitUntil([&] { return pageRequests() >= 2; }, 15000));
        // At least two loads have come by now; the pause lets a surplus one show up before the
        // count is taken as exactly 2, one for each view.
        waitUntil([] { return false; }, 500);
        const qsizetype loadsOfTheFirstShowing = pageRequests();
        QCOMPARE(loadsOfTheFirstShowing, 2);

        // "Hakkında" while the dialog is shown: it comes to the front, nothing runs again.
        chooseManually(c.ayar, QStringLiteral("127.0.0.1"), second.port());
        // The settings now name the second server. If this click applied them, the group's port
        // would change and the page count would rise, and both are checked below.
        controls::cxButton7(c.ana)->click();
        QVERIFY(c.hakk().isVisible());
        waitUntil([] { return false; }, 1500);
        QCOMPARE(pageRequests(), loadsOfTheFirstShowing);
        QCOMPARE(controls::wb3(c.hakk())->ProxySettings.Port, qint32(first.proxy.port()));
        QVERIFY(shows(controls::wb3(c.hakk())->view(), first.outside, 0));
        // Minimized by the user, it comes back from the taskbar the same way, still without a reload.
        c.hakk().setWindowState(c.hakk().windowState() | Qt::WindowMinimized);
        controls::cxButton7(c.ana)->click();
        QVERIFY(!(c.hakk().windowState() & Qt::WindowMinimized));
        waitUntil([] { return false; }, 500);
        QCOMPARE(pageRequests(), loadsOfTheFirstShowing);

        // TAMAM hides it, the views keep their pages; the next showing applies the settings as
        // they are now and loads both views again.
        QTest::mouseClick(controls::cxButton1(c.hakk()), Qt::LeftButton);
        QVERIFY(!c.hakk().isVisible());
        // The zero timeout checks the page still held by the hidden view, before the next showing
        // replaces it.
        QVERIFY(shows(controls::wb3(c.hakk())->view(), first.outside, 0));
        controls::cxButton7(c.ana)->click();
        QVERIFY(c.hakk().isVisible());
        QVERIFY(shows(controls::wb3(c.hakk())->view(), second.outside));
        QVERIFY(second.received(pageRequest));
        // Two more loads, one for each view, bring the count from 2 to 4.
        QVERIFY(waitUntil([&] { return pageRequests() == loadsOfTheFirstShowing + 2; }, 15000));
        QCOMPARE(controls::wb3(c.hakk())->ProxySettings.Port, qint32(second.proxy.port()));
        QVERIFY(boxes.boxes().empty());
        c.hakk().hide();
    }

    void showingAfterTheContactCommandPutsTheConnectionServerBack()
    {
        ConnectionServer server(QStringLiteral("203.0.113.9"));
        ClientFixture c;
        MessageBoxRecorder boxes;
        chooseManually(c.ayar, QStringLiteral("127.0.0.1"), server.port());
        c.state.proxyayar.click();
        LoopbackServer &www = m_hosts["www.telvorix.test"];
        // The host is shared with the other tests, so requests left from before must go, or the
        // wait below could end at once on an old one.
        www.clearRequests();
        controls::cxButton3(c.ana)->click(); // BİZE ULAŞIN: no proxy, the public web site directly
        QVERIFY(waitUntil([&] { return !www.requests().empty(); }, 15000));
        QVERIFY(!server.proxy.requestLines().contains("GET http://www.telvorix.test/ HTTP/1.1"));

        controls::cxButton7(c.ana)->click();
        QVERIFY(shows(controls::wb3(c.hakk())->view(), server.outside));
        // The main browser goes through the connection server again.
        www.clearRequests();
        // The order of the checks matters: once the server has received the request, an empty list
        // at the web site shows that it did not go there directly. The server forwards to its own
        // upstream, so the site stays untouched.
        c.state.wb->navigate(QStringLiteral("http://www.telvorix.test/sonra"));
        QVERIFY(server.received("GET http://www.telvorix.test/sonra HTTP/1.1"));
        QVERIFY(www.requests().empty());
        QVERIFY(boxes.boxes().empty());
        c.hakk().hide();
    }

    void portThatIsNoIntegerShowsTheErrorAndOnlyTheLeftViewLoads_data()
    {
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("shown");
        QTest::newRow("empty") << QString() << QStringLiteral("'' is not a valid integer value.");
        // Surrounding blanks are removed before the text is quoted, so this row gives the same
        // message as the empty one, while a blank inside the text stays. The last row, 4294967296,
        // is 2 to the power of 32, one more than 32 bits can hold.
        QTest::newRow("blanks only") << QStringLiteral("   ") << QStringLiteral("'' is not a valid integer value.");
        QTest::newRow("letters") << QStringLiteral("port") << QStringLiteral("'port' is not a valid integer value.");
        QTest::newRow("blank inside") << QStringLiteral("31 28")
                                      << QStringLiteral("'31 28' is not a valid integer value.");
        QTest::newRow("past 32 bits") << QStringLiteral("4294967296")
                                      << QStringLiteral("'4294967296' is not a valid integer value.");
    }
    void portThatIsNoIntegerShowsTheErrorAndOnlyTheLeftViewLoads()
    {
        QFETCH(QString, port);
        QFETCH(QString, shown);
        ConnectionServer inForce(QStringLiteral("198.51.100.4"));
        m_hosts["ip.telvorix.test"].clearRequests();
        ClientFixture c;
        chooseManually(c.ayar, QStringLiteral("127.0.0.1"), inForce.port());
        c.state.proxyayar.click();

        // Replaces the valid settings in the controls after those were put in force, so the
        // failing port belongs to settings that were never applied.
        chooseManually(c.ayar, QStringLiteral("10.0.0.1"), port);
        MessageBoxRecorder boxes;
        controls::cxButton7(c.ana)->click();
        QCOMPARE(boxes.texts(), QStringList{shown});
        QCOMPARE(boxes.boxes().front().icon, QMessageBox::Critical);
        QVERIFY(c.hakk().isVisible()); // displayed all the same, once the box is dismissed

        // Only the left view loads; it meets the connection server in force before.
        const QUrl page(QStringLiteral("http://ip.telvorix.test/get_an_external_ip_address.php"));
        QTRY_COMPARE_WITH_TIMEOUT(controls::wb2(c.hakk())->url(), page, 15000);
        QVERIFY(shows(controls::wb2(c.hakk())->view(), inForce.outside));
        // Gives a load by the right view time to show up before the count of 1 is checked.
        waitUntil([] { return false; }, 1000);
        QCOMPARE(inForce.pageRequests(), 1);
        QVERIFY(m_hosts["ip.telvorix.test"].requests().empty());
        QVERIFY(controls::wb3(c.hakk())->url().isEmpty());
        const platform::browser::ProxySettingsGroup &group = controls::wb3(c.hakk())->ProxySettings;
        // The group already has the new address and AutoLoadProxy when the port fails to convert,
        // while the port keeps its default of 80. This pins down how far the showing gets before
        // the error.
        QCOMPARE(group.Address, QStringLiteral("10.0.0.1"));
        QVERIFY(group.AutoLoadProxy);
        QCOMPARE(group.Port, 80);

        // Nothing was applied: the connection server in force before still serves the client.
        c.state.wb->navigate(QStringLiteral("http://www.telvorix.test/hata"));
        // The new address has no server of the test behind it, so this request arrives only
        // because the earlier connection server is still in force.
        QVERIFY(inForce.received("GET http://www.telvorix.test/hata HTTP/1.1"));
        c.hakk().hide();
    }

    void centredAtTheFirstShowingOnlyAndClosedOnlyByItsButtons()
    {
        ClientFixture c;
        MessageBoxRecorder boxes; // the designed settings give port 0: no box, a failed load
        Thakk &hakk = c.hakk();
        hakk.showNonModal();
        QVERIFY(QTest::qWaitForWindowExposed(&hakk));
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        // frameGeometry() includes the window manager's frame, if there is one. One pixel of
        // tolerance allows for the rounding of centres when a width or height is even.
        QVERIFY(qAbs(hakk.frameGeometry().center().x() - screen.center().x()) <= 1);
        QVERIFY(qAbs(hakk.frameGeometry().center().y() - screen.center().y()) <= 1);

        // Escape closes a QDialog by default. It is sent to the dialog and to the button, since a
        // key pressed on a focused child could take another path.
        QTest::keyClick(&hakk, Qt::Key_Escape);
        QTest::keyClick(controls::cxButton1(hakk), Qt::Key_Escape);
        QVERIFY(hakk.isVisible());

        hakk.move(40, 50);
        // A move on X11 takes effect later, so the position is polled; closing the dialog before
        // it arrived would leave nothing reliable to compare after the next showing.
        QTRY_COMPARE(hakk.pos(), QPoint(40, 50));
        hakk.close(); // the close box
        QVERIFY(!hakk.isVisible());
        hakk.showNonModal();
        QVERIFY(QTest::qWaitForWindowExposed(&hakk));
        // The second showing keeps the place the dialog was moved to instead of centring it again.
        QCOMPARE(hakk.pos(), QPoint(40, 50));
        QTest::mouseClick(controls::cxButton1(hakk), Qt::LeftButton);
        QVERIFY(!hakk.isVisible());
        QVERIFY(boxes.boxes().empty());
    }
};

int main(int argc, char **argv)
{
    // Made before the test runs and destroyed after runWebTest() has returned, so the reference
    // kept by TestAbout stays valid throughout.
    const MappedHosts hosts{"ip.telvorix.test", "www.telvorix.test"};
    return runWebTest<TestAbout>(argc, argv, hosts);
}

#include "tst_about.moc"
