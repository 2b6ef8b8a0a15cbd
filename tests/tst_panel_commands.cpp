// The panel commands as a user meets them: GÖRÜŞMELER, the corporate login and BİZE ULAŞIN reach
// the right place through the right proxy (or none), and a failed navigation shows the busy message.
#include "platform/browser/proxy_settings_browser.h"
#include "platform/failure.h"
#include "support/client_fixture.h"
#include "support/mapped_hosts.h"
#include "support/message_box_recorder.h"
#include "support/page_reading.h"
#include "support/proxied_peers.h"
#include "support/temp_working_dir.h"
#include "support/window_controls.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QNetworkProxy>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>
#include <QWebEngineView>

#include <algorithm>
#include <utility>

namespace {

// Drives the real client window through its settings fields and buttons, then checks both what the
// client stored and what local servers saw of the traffic. Each test builds a HeldClient, fills in
// a manual or automatic proxy and clicks a command. It then compares the settings, kalansure,
// PANELURL and message boxes with the request records of the proxy and of the hosts reached
// directly. Those servers outlive the single tests and are shared by them, so init() clears their
// records, and some checks compare against a count taken just before the click. Navigation ends
// later than the click that starts it, so its results are polled with a time limit, while stored
// values are compared at once.
const QString busy = QStringLiteral("Şu An sunucular dolu , lütfen bir süre sonra tekrar deneyiniz.");

// Builds the full refusal text, with the address on a second line. Callers pass the address as the
// client shows it, with surrounding blanks already removed, because the result is compared with
// the box text or used as its start.
QString notAWebAddress(const QString &address)
{
    return QStringLiteral("Kurumsal sunucu adresi bir web adresi değil:\n") + address;
}

// The client with its countdown held still, in a working directory of its own.
struct HeldClient {
    // Timer2 is stopped once all members exist. Left running, it could change kalansure between a
    // click and the comparison with an exact value such as 900 or 77.
    explicit HeldClient(TempWorkingDir::Bin bin = TempWorkingDir::WithBin) : dir(bin)
    {
        controls::Timer2(c.ana)->stop();
    }
    // Declaration order matters here: members are built from top to bottom and destroyed in
    // reverse. The directory therefore exists before the client is created and is still there
    // while the client is torn down.
    TempWorkingDir dir;
    ClientFixture c;
    MessageBoxRecorder boxes;
    // Needs the view inside `c`, so it must stay declared after it. It records loadFinished from
    // construction on, for loads that succeed and loads that fail alike.
    QSignalSpy finished{c.state.wb->view(), &QWebEngineView::loadFinished};

    // Unchecks oto and fills the manual pair of fields. Nothing is applied yet: the values take
    // effect when a command or proxyayar is clicked. Text is passed on unaltered, so rows can test
    // blanks and malformed ports.
    void manual(const QString &address, const QString &port)
    {
        controls::oto(c.ayar)->setChecked(false);
        controls::server(c.ayar)->setText(address);
        controls::prport(c.ayar)->setText(port);
    }
    // Counterpart of manual(): oto is checked and the separate autoserver and autoprport fields
    // are filled, leaving the manual pair as it was.
    void automatic(const QString &address, const QString &port)
    {
        controls::oto(c.ayar)->setChecked(true);
        controls::autoserver(c.ayar)->setText(address);
        controls::autoprport(c.ayar)->setText(port);
    }
    // The corporate login as the user does it: the address typed, then "Kurumsal Giriş Yap".
    void kurumsalLogin(const QString &typed)
    {
        c.state.kurumsalbox->setText(typed);
        controls::kurumsalbtn(c.ana)->click();
    }
    // The count is a total since the client was built, not since the last call: after one finished
    // page, waiting for the next needs 2. A true result says that loads ended, not that they
    // succeeded, so callers check the boxes as well.
    bool waitForLoads(int count)
    {
        return waitUntil([&] { return finished.count() >= count; }, 15000);
    }
};

// Compares type, host and port alone. QNetworkProxy's own equality also takes in credentials and
// capabilities, which these tests do not set out to check.
bool sameProxy(const QNetworkProxy &a, const QNetworkProxy &b)
{
    return a.type() == b.type() && a.hostName() == b.hostName() && a.port() == b.port();
}

} // namespace

class TestPanelCommands : public QObject, private ProxiedPeers {
    Q_OBJECT
public:
    // Two paths are given a failing reply for the whole run: /missing answers 404 and /reset
    // breaks the connection. busyMessageForEveryFailedNavigation and linksInsideThePanelRaiseItToo
    // depend on them.
    explicit TestPanelCommands(const MappedHosts &hosts) : ProxiedPeers(hosts)
    {
        upstream.setReply("/missing", LoopbackServer::Reply::error(404, "Not Found"));
        upstream.setReply("/reset", LoopbackServer::Reply::of(LoopbackServer::Reply::Reset));
    }

private:
    // Reached only by a connection that should have gone through the proxy.
    LoopbackServer &panelDirect() const { return mappedHosts["panel4.telvorix.test"]; }
    QString proxyPort() const { return QString::number(proxy.port()); }
    // Matches a whole request line, not a part of one: "CONNECT panel4.telvorix.test:443" is found
    // only as "CONNECT panel4.telvorix.test:443 HTTP/1.1". Callers leave the version out.
    bool proxySaw(const QByteArray &line) const { return proxy.requestLines().contains(line + " HTTP/1.1"); }
    // Requests at the proxy that name `part`, a late favicon of an earlier page aside.
    qsizetype proxyRequestsFor(const QByteArray &part) const
    {
        // The list is kept in a local so that begin() and end() belong to the same snapshot; two
        // separate calls could return two different lists.
        const QList<QByteArray> lines = proxy.requestLines();
        return std::count_if(lines.begin(), lines.end(),
                             [&](const QByteArray &l) { return l.contains(part) && !l.contains("favicon"); });
    }

private slots:
    // Qt Test calls this before every test function and every data row, so requests of an earlier
    // row do not count in the next. A request that arrives late can still land after the clearing,
    // which is why some tests also take a count of their own.
    void init() { clearRequests(); }

    void proxySelection_data()
    {
        QTest::addColumn<bool>("oto");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("portText");
        QTest::addColumn<QString>("storedAddress");
        QTest::addColumn<int>("storedPort");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("engine"); // host:port in force afterwards
        QTest::newRow("automatic") << true << "10.1.2.3"
                                   << "3128"
                                   << "10.1.2.3" << 3128 << ""
                                   << "10.1.2.3:3128";
        QTest::newRow("automatic, nothing retrieved") << true << "0.0.0.0"
                                                      << "0000"
                                                      << "0.0.0.0" << 0 << ""
                                                      << "127.0.0.1:0";
        QTest::newRow("manual, blanks around") << false << " 10.1.2.3 "
                                               << " 8080 "
                                               << "10.1.2.3" << 8080 << ""
                                               << "10.1.2.3:8080";
        // A leading "$" marks hexadecimal: 1F90 is 4096 + 3840 + 144 = 8080.
        QTest::newRow("manual, hexadecimal") << false << "10.1.2.3"
                                             << "$1F90"
                                             << "10.1.2.3" << 8080 << ""
                                             << "10.1.2.3:8080";
        // The leading zero does not make the number octal: 08080 is read as decimal 8080.
        QTest::newRow("manual, zero padded") << false << "10.1.2.3"
                                             << "08080"
                                             << "10.1.2.3" << 8080 << ""
                                             << "10.1.2.3:8080";
        QTest::newRow("manual, empty address") << false << ""
                                               << "8888"
                                               << "" << 8888 << ""
                                               << "127.0.0.1:0";
        QTest::newRow("manual, empty address, port 0") << false << ""
                                                       << "0"
                                                       << "" << 0 << ""
                                                       << "127.0.0.1:0";
        QTest::newRow("automatic, empty address, port 0") << true << " "
                                                          << "0"
                                                          << "" << 0 << ""
                                                          << "127.0.0.1:0";
        QTest::newRow("manual, blank inside the port") << false << "10.1.2.3"
                                                       << "80 80"
                                                       << "10.1.2.3" << 4321 << "'80 80' is not a valid integer value."
                                                       << "10.9.9.9:4321";
        QTest::newRow("manual, empty port") << false << "10.1.2.3"
                                            << ""
                                            << "10.1.2.3" << 4321 << "'' is not a valid integer value."
                                            << "10.9.9.9:4321";
        QTest::newRow("automatic, letters") << true << "10.1.2.3"
                                            << "abc"
                                            << "10.1.2.3" << 4321 << "'abc' is not a valid integer value."
                                            << "10.9.9.9:4321";
    }
    // Starts from a known proxy that no row uses as its new value, clicks proxyayar and compares
    // three things: the stored settings, the error box and the proxy in force in the application.
    void proxySelection()
    {
        QFETCH(bool, oto);
        QFETCH(QString, address);
        QFETCH(QString, portText);
        QFETCH(QString, storedAddress);
        QFETCH(int, storedPort);
        QFETCH(QString, error);
        QFETCH(QString, engine);
        HeldClient client;
        platform::browser::ProxySettingsBrowser &wb = *client.c.state.wb;
        wb.ProxySettings.Address = QStringLiteral("10.9.9.9");
        wb.ProxySettings.Port = 4321;
        wb.ProxySettings.AutoLoadProxy = false;
        wb.applyProxy();
        oto ? client.automatic(address, portText) : client.manual(address, portText);
        platform::guarded([&] { client.c.state.proxyayar.click(); });
        QCOMPARE(wb.ProxySettings.Address, storedAddress);
        QCOMPARE(wb.ProxySettings.Port, storedPort);
        QVERIFY(wb.ProxySettings.AutoLoadProxy);
        QCOMPARE(client.boxes.texts(), error.isEmpty() ? QStringList() : QStringList(error));
        const QStringList hostPort = engine.split(QLatin1Char(':'));
        const QNetworkProxy expected(QNetworkProxy::HttpProxy, hostPort[0], hostPort[1].toUShort());
        // Polled because the engine's proxy may change only after the click has returned. In the
        // failing rows the expected value is the starting one, so this also waits for the
        // applyProxy() call above to take effect.
        QTRY_VERIFY_WITH_TIMEOUT(sameProxy(QNetworkProxy::applicationProxy(), expected), 5000);
    }

    void gorusOpensThePanelThroughTheChosenProxy_data()
    {
        QTest::addColumn<bool>("oto");
        QTest::newRow("automatic") << true;
        QTest::newRow("manual") << false;
    }
    void gorusOpensThePanelThroughTheChosenProxy()
    {
        QFETCH(bool, oto);
        HeldClient client;
        Tana &ana = client.c.ana;
        shared::ClientState &state = client.c.state;
        // The manual address carries blanks on purpose: the CONNECT seen later at the proxy shows
        // that they were removed before use.
        oto ? client.automatic(QStringLiteral("127.0.0.1"), proxyPort())
            : client.manual(QStringLiteral(" 127.0.0.1 "), proxyPort());
        controls::pbx(client.c.ayar)->setText(QStringLiteral("4"));
        // Any value other than 900 would do; it shows that the click itself sets kalansure anew.
        state.kalansure = 5;
        controls::gorus(ana)->click();
        QCOMPARE(state.kalansure, qint16(900));
        QCOMPARE(state.PANELURL, QStringLiteral("https://panel4.telvorix.test/dahili"));
        // For an https address the browser asks the proxy for a tunnel, so the proxy sees a
        // CONNECT with host and port 443 instead of a GET with the full address.
        QTRY_VERIFY_WITH_TIMEOUT(proxySaw("CONNECT panel4.telvorix.test:443"), 10000);
        // The upstream is no TLS server: the panel fails to open and the busy message follows, once.
        QTRY_COMPARE_WITH_TIMEOUT(client.boxes.texts(), QStringList(busy), 10000);
        // The poll above stops at the first match and would miss a second box coming right after
        // it. The pause and the repeated comparison prove that the message appears once.
        QTest::qWait(300);
        QCOMPARE(client.boxes.texts(), QStringList(busy));
        // panel4 is mapped to a local server, so a connection that went past the proxy would be
        // counted here instead of vanishing as a failed lookup.
        QCOMPARE(panelDirect().connectionsAccepted(), 0);
    }

    // A port text that is no number stops the navigation, but not the rest of the command:
    // kalansure reads 900 and PANELURL holds the panel's address although no page is opened.
    void gorusWithAnUnconvertiblePortOpensNothing()
    {
        HeldClient client;
        Tana &ana = client.c.ana;
        shared::ClientState &state = client.c.state;
        client.manual(QStringLiteral("127.0.0.1"), QStringLiteral("88x"));
        controls::pbx(client.c.ayar)->setText(QStringLiteral("4"));
        // A baseline instead of zero, since a late request from an earlier test may still reach
        // the shared proxy.
        const qsizetype before = proxyRequestsFor("panel4");
        controls::gorus(ana)->click();
        QCOMPARE(client.boxes.texts(), QStringList(QStringLiteral("'88x' is not a valid integer value.")));
        QCOMPARE(state.kalansure, qint16(900));
        QCOMPARE(state.PANELURL, QStringLiteral("https://panel4.telvorix.test/dahili"));
        // Nothing signals that a navigation did not happen, so the test gives a wrong one half a
        // second to show up at the proxy before comparing.
        QTest::qWait(500);
        QCOMPARE(proxyRequestsFor("panel4"), before);
        QVERIFY(state.wb->url().isEmpty());
    }

    // The address goes to the browser as the client's 8-bit text (code page 1254) turned into
    // Unicode: Turkish letters and the euro sign stay, a letter outside the code page becomes "?".
    void corporateLoginOpensTheTypedAddress_data()
    {
        // The four columns follow one address through its forms: as typed, as bytes in
        // kurumsal.dat, as Unicode in PANELURL and as the request line at the proxy. For "ş" these
        // are the single byte FE in the file and the UTF-8 bytes C5 9F, percent-encoded, in the
        // request.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("panelUrl");
        QTest::addColumn<QByteArray>("atProxy");
        QTest::newRow("Turkish letters, blanks around")
            << QStringLiteral("  corp.telvorix.test/giriş \t") << QByteArray("corp.telvorix.test/giri\xFE")
            << QStringLiteral("corp.telvorix.test/giriş") << QByteArray("GET http://corp.telvorix.test/giri%C5%9F");
        QTest::newRow("euro sign") << QStringLiteral("corp.telvorix.test/€") << QByteArray("corp.telvorix.test/\x80")
                                   << QStringLiteral("corp.telvorix.test/€")
                                   << QByteArray("GET http://corp.telvorix.test/%E2%82%AC");
        // PANELURL keeps the original letter while the file and the browser get "?". In a web
        // address that "?" starts the query, so the proxy sees path /a with query b.
        QTest::newRow("outside the code page")
            << QStringLiteral("corp.telvorix.test/a\u0101b") << QByteArray("corp.telvorix.test/a?b")
            << QStringLiteral("corp.telvorix.test/a\u0101b") << QByteArray("GET http://corp.telvorix.test/a?b");
        // Web addresses kept as typed; a name that starts like a file server's is completed to
        // http:// all the same.
        const std::pair<const char *, const char *> asTyped[] = {
            {"HTTP://corp.telvorix.test/buyuk", "GET http://corp.telvorix.test/buyuk"},
            {"corp.telvorix.test:8080/giris", "GET http://corp.telvorix.test:8080/giris"},
            {"ftp.telvorix.test/belge", "GET http://ftp.telvorix.test/belge"}};
        for (const auto &[typed, atProxy] : asTyped)
            QTest::newRow(typed) << QString::fromLatin1(typed) << QByteArray(typed) << QString::fromLatin1(typed)
                                 << QByteArray(atProxy);
    }
    void corporateLoginOpensTheTypedAddress()
    {
        QFETCH(QString, typed);
        QFETCH(QByteArray, file);
        QFETCH(QString, panelUrl);
        QFETCH(QByteArray, atProxy);
        HeldClient client;
        Tana &ana = client.c.ana;
        shared::ClientState &state = client.c.state;
        client.manual(QStringLiteral("127.0.0.1"), proxyPort());
        client.kurumsalLogin(typed);
        // Read straight after the click, without polling: the file must be written before the
        // click returns.
        QCOMPARE(client.dir.bytes(QStringLiteral("bin/kurumsal.dat")), file);
        QCOMPARE(state.kalansure, qint16(1800));
        QCOMPARE(state.PANELURL, panelUrl);
        QTRY_VERIFY_WITH_TIMEOUT(proxySaw(atProxy), 10000);
        // A failed load would raise its box only once the load ends, so checking for no boxes
        // before this wait would prove nothing.
        QVERIFY(client.waitForLoads(1));
        QVERIFY(client.boxes.texts().isEmpty());
    }

    void corporateLoginRefusals_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("withBin");
        // A start is enough because the "Cannot create file" text goes on with the path of a
        // temporary directory, which differs from run to run.
        QTest::addColumn<QString>("message"); // the start of the box's text
        QTest::newRow("empty") << "" << true << "Kurumsal sunucu adresi giriniz!";
        QTest::newRow("blanks only") << "  \t " << true << "Kurumsal sunucu adresi giriniz!";
        QTest::newRow("no bin folder") << "corp.telvorix.test" << false << "Cannot create file \"";
        // What is no web address is refused before anything is saved or applied.
        for (const char *typed :
             {"javascript:document.body.innerHTML='<h1>X</h1>'", "JavaScript:alert(1)", "file:///etc/passwd",
              "/etc/passwd", "~/notlar.txt", "data:text/html,<h1>X</h1>", "about:blank",
              "view-source:http://corp.telvorix.test/", "qrc:/index.html", "chrome://version", "mailto:x",
              "ftp://corp.telvorix.test/", "http://a b.com", "a b.com", "http://", "https:///etc/passwd",
              "http:corp.telvorix.test",
              // user information hides the real host; a scheme's name is no host
              "http://evil.test\\@a.test/", "http://x%2f@a.test/", "http://user@host/", "user@corp.telvorix.test",
              "javascript:1", "JavaScript:1/x", "file:22", "sip:5060", "tel:123"})
            QTest::newRow(typed) << QString::fromUtf8(typed) << true << notAWebAddress(QString::fromUtf8(typed));
        QTest::newRow("blanks around a script")
            << " javascript:alert(1)\t" << true << notAWebAddress("javascript:alert(1)");
        // Also with no bin folder: the refusal comes before the save.
        QTest::newRow("no web address, no bin folder")
            << "file:///etc/passwd" << false << notAWebAddress("file:///etc/passwd");
    }
    // A refused or unsaved login must leave everything as it was: no file, the same kalansure and
    // PANELURL, the same proxy and no page. The client is given recognisable values first, then
    // each of them is compared after the click.
    void corporateLoginRefusals()
    {
        QFETCH(QString, typed);
        QFETCH(bool, withBin);
        QFETCH(QString, message);
        HeldClient client(withBin ? TempWorkingDir::WithBin : TempWorkingDir::WithoutBin);
        Tana &ana = client.c.ana;
        shared::ClientState &state = client.c.state;
        client.manual(QStringLiteral("127.0.0.1"), proxyPort());
        state.PANELURL = QStringLiteral("https://santral4.telvorix.test/dahili");
        state.kalansure = 77;
        // Without this wait, the proxy set while the client loads could still be on its way, and
        // its late arrival could not be told from a change made by the login. The manual fields
        // already hold the real proxy's port, so a wrongly applied login would replace 9.
        QTRY_VERIFY_WITH_TIMEOUT(QNetworkProxy::applicationProxy().port() == 9, 5000); // the load-time apply
        const qsizetype before = proxyRequestsFor("corp.telvorix.test");
        client.kurumsalLogin(typed);
        QCOMPARE(client.boxes.boxes().size(), std::size_t(1));
        QVERIFY2(client.boxes.texts().constFirst().startsWith(message), qPrintable(client.boxes.texts().constFirst()));
        // With no bin folder the box must name the full path that could not be created. The row
        // with a file: address has no bin folder either, but expects the refusal text, so the
        // message is checked as well as the flag.
        if (!withBin && message.startsWith(QLatin1String("Cannot")))
            QVERIFY(client.boxes.texts().constFirst().contains(client.dir.file(QStringLiteral("bin/kurumsal.dat"))));
        // The two kinds of failure look different: a file that cannot be written shows the
        // critical icon, a refused address shows none.
        QCOMPARE(client.boxes.boxes().front().icon,
                 message.startsWith(QLatin1String("Cannot")) ? QMessageBox::Critical : QMessageBox::NoIcon);
        QVERIFY(!client.dir.exists(QStringLiteral("bin/kurumsal.dat")));
        QCOMPARE(state.kalansure, qint16(77));
        QCOMPARE(state.PANELURL, QStringLiteral("https://santral4.telvorix.test/dahili"));
        QCOMPARE(state.wb->ProxySettings.Port, 9);
        QTest::qWait(300);
        QCOMPARE(QNetworkProxy::applicationProxy().port(), quint16(9));
        QCOMPARE(proxyRequestsFor("corp.telvorix.test"), before);
        QVERIFY(state.wb->url().isEmpty());
    }

    // A text without a colon is a host name, whatever the name: an office's own servers are often
    // named as schemes are. Completed to http://NAME/ and opened past the proxy, as any dotless host.
    void corporateDotlessNameGoesDirect_data()
    {
        QTest::addColumn<QByteArray>("host");
        // Each name must also be in the host list in main(), because the test looks up its server
        // through mappedHosts.
        for (const char *host : {"intranet", "sip", "ftp", "data"})
            QTest::newRow(host) << QByteArray(host);
    }
    void corporateDotlessNameGoesDirect()
    {
        QFETCH(QByteArray, host);
        LoopbackServer &server = mappedHosts[host];
        server.clearRequests();
        // The page is set before the client exists, so the first request already gets a complete
        // HTML answer and the load can succeed.
        server.setDefaultReply(LoopbackServer::Reply::ok("<html><body>" + host + "</body></html>", "text/html"));
        HeldClient client;
        client.manual(QStringLiteral("127.0.0.1"), proxyPort());
        client.kurumsalLogin(QString::fromLatin1(host));
        QCOMPARE(client.dir.bytes(QStringLiteral("bin/kurumsal.dat")), host);
        QCOMPARE(client.c.state.kalansure, qint16(1800));
        QVERIFY(waitUntil([&] { return server.requests().size() >= 1; }, 10000));
        QCOMPARE(server.requests().front().head.left(14), QByteArray("GET / HTTP/1.1"));
        QCOMPARE(server.requests().front().host, host);
        QVERIFY(client.waitForLoads(1));
        QCOMPARE(client.c.state.wb->url(),
                 QUrl(QStringLiteral("http://") + QString::fromLatin1(host) + QLatin1Char('/')));
        QCOMPARE(proxyRequestsFor(host), 0);
        QCOMPARE(client.boxes.texts(), QStringList());
    }

    void contactOpensTheWebSiteWithoutTheProxy()
    {
        HeldClient client;
        Tana &ana = client.c.ana;
        shared::ClientState &state = client.c.state;
        client.manual(QStringLiteral("127.0.0.1"), proxyPort());
        // Puts the manual proxy in force first; otherwise the empty address and port 0 found after
        // the contact button might simply have been there from the start.
        state.proxyayar.click();
        state.PANELURL = QStringLiteral("https://panel4.telvorix.test/dahili");
        state.kalansure = 321;
        controls::cxButton3(ana)->click();
        QCOMPARE(state.wb->ProxySettings.Address, QString());
        QCOMPARE(state.wb->ProxySettings.Port, 0);
        QVERIFY(!state.wb->ProxySettings.AutoLoadProxy);
        QVERIFY(waitUntil([&] { return www().requests().size() >= 1; }, 10000));
        QCOMPARE(www().requests().front().target, QByteArray("/"));
        QCOMPARE(www().requests().front().host, QByteArray("www.telvorix.test"));
        QVERIFY(client.waitForLoads(1));
        QCOMPARE(proxyRequestsFor("www.telvorix.test"), 0);
        // The web site is no panel session: unlike gorus and the corporate login, this button
        // leaves kalansure and PANELURL alone.
        QCOMPARE(state.kalansure, qint16(321));
        QCOMPARE(state.PANELURL, QStringLiteral("https://panel4.telvorix.test/dahili"));
        QVERIFY(client.boxes.texts().isEmpty());

        // GÖRÜŞMELER afterwards puts the connection server back before it navigates.
        controls::pbx(client.c.ayar)->setText(QStringLiteral("4"));
        controls::gorus(ana)->click();
        QTRY_VERIFY_WITH_TIMEOUT(proxySaw("CONNECT panel4.telvorix.test:443"), 10000);
        QCOMPARE(panelDirect().connectionsAccepted(), 0);
    }

    // Whatever makes the navigation fail: one busy message. A proxy text the engine cannot use (an
    // empty server with a port or with port 0, a port outside 1-65535) fails the same way, never
    // going direct or to the port a 16-bit wrap would give.
    void busyMessageForEveryFailedNavigation_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("port");
        const QString running = proxyPort();
        QTest::newRow("proxy refuses the connection") << "corp.telvorix.test/"
                                                      << "127.0.0.1" << QString::number(freeLoopbackPort());
        // The proxy itself works in this row and the next; the failure comes from the /reset and
        // /missing replies set in the constructor.
        QTest::newRow("proxy error") << "corp.telvorix.test/reset"
                                     << "127.0.0.1" << running;
        QTest::newRow("error status") << "corp.telvorix.test/missing"
                                      << "127.0.0.1" << running;
        QTest::newRow("empty server") << "www.telvorix.test/bos"
                                      << "" << running;
        QTest::newRow("empty server, port 0") << "www.telvorix.test/bos0"
                                              << ""
                                              << "0";
        // With the proxy on port 40000, for example, this gives 105536, which cut to 16 bits is
        // 40000 again. A client that wrapped the number would reach the running proxy and show no
        // message.
        QTest::newRow("port wraps to the proxy's") << "www.telvorix.test/tasma"
                                                   << "127.0.0.1" << QString::number(proxy.port() + 65536);
    }
    // The cause differs from row to row, but the outcome is the same: one busy box, checked again
    // after a pause to catch a second, and no page request at the web site.
    void busyMessageForEveryFailedNavigation()
    {
        QFETCH(QString, address);
        QFETCH(QString, server);
        QFETCH(QString, port);
        HeldClient client;
        client.manual(server, port);
        client.kurumsalLogin(address);
        QTRY_COMPARE_WITH_TIMEOUT(client.boxes.texts(), QStringList(busy), 10000);
        QTest::qWait(300);
        QCOMPARE(client.boxes.texts(), QStringList(busy));
        // Nothing went direct (a late favicon of an earlier page aside).
        const auto direct = www().requests();
        QVERIFY(std::none_of(direct.begin(), direct.end(), [](const auto &r) { return r.path != "/favicon.ico"; }));
    }

    // With the web site open, a script typed as the address does not run in its page.
    void aScriptAddressDoesNotRunInThePageShown()
    {
        HeldClient client;
        Tana &ana = client.c.ana;
        shared::ClientState &state = client.c.state;
        controls::cxButton3(ana)->click();
        // The page must be finished before the script address is typed, since the test is about a
        // script acting on a page already shown.
        QVERIFY(client.waitForLoads(1));
        client.kurumsalLogin(QStringLiteral("javascript:document.body.innerHTML='<h1>X</h1>'"));
        QCOMPARE(client.boxes.texts(),
                 QStringList(notAWebAddress(QStringLiteral("javascript:document.body.innerHTML='<h1>X</h1>'"))));
        // Leaves time for a script to change the page; reading the text at once could pass before
        // the change happened.
        QTest::qWait(500);
        QCOMPARE(shownText(state.wb->view()), QStringLiteral("www"));
        QVERIFY(!client.dir.exists(QStringLiteral("bin/kurumsal.dat")));
    }

    // The address the settings load put in the box from bin/kurumsal.dat meets the same rule.
    void anAddressFromItsFileIsCheckedToo()
    {
        HeldClient client;
        Tana &ana = client.c.ana;
        shared::ClientState &state = client.c.state;
        client.dir.putAllSettingsFiles();
        // Written after putAllSettingsFiles() so that these values replace the ones it put under
        // the same names.
        client.dir.put(QStringLiteral("bin/server.dat"), "127.0.0.1");
        client.dir.put(QStringLiteral("bin/prport.dat"), proxyPort().toLatin1());
        client.dir.put(QStringLiteral("bin/oto.dat"), "0");
        client.dir.put(QStringLiteral("bin/kurumsal.dat"), "file:///etc/passwd");
        controls::oto(client.c.ayar)->setChecked(false);
        platform::guarded([&] { state.yukle.click(); });
        // Loading the settings accepts the address without a word; the refusal comes when the
        // login button is clicked.
        QVERIFY(client.boxes.texts().isEmpty());
        QCOMPARE(state.kurumsalbox->text(), QStringLiteral("file:///etc/passwd"));
        // Taken after the load, because loading the settings may set PANELURL itself; only the
        // login must leave it unchanged.
        const QString panelUrl = state.PANELURL;
        state.kalansure = 77;
        controls::kurumsalbtn(ana)->click();
        QCOMPARE(client.boxes.texts(), QStringList(notAWebAddress(QStringLiteral("file:///etc/passwd"))));
        QCOMPARE(state.kalansure, qint16(77));
        QCOMPARE(state.PANELURL, panelUrl);
        QTest::qWait(300);
        QVERIFY(state.wb->url().isEmpty());
        // The refusal neither rewrites nor removes the file: its contents stay what they were
        // before the click.
        QCOMPARE(client.dir.bytes(QStringLiteral("bin/kurumsal.dat")), QByteArray("file:///etc/passwd"));
    }

    // The failing navigation starts from a script in the page, with no client button involved.
    // This shows that the busy message follows the view's loads and is not tied to the commands.
    void linksInsideThePanelRaiseItToo()
    {
        HeldClient client;
        client.manual(QStringLiteral("127.0.0.1"), proxyPort());
        client.kurumsalLogin(QStringLiteral("corp.telvorix.test/start"));
        QVERIFY(client.waitForLoads(1));
        // The first page must have opened without a message, or the box expected below could
        // belong to it.
        QVERIFY(client.boxes.texts().isEmpty());
        client.c.state.wb->view()->page()->runJavaScript(
            QStringLiteral("location.href = 'http://corp.telvorix.test/missing'"));
        QTRY_COMPARE_WITH_TIMEOUT(client.boxes.texts(), QStringList(busy), 10000);
        QVERIFY(proxySaw("GET http://corp.telvorix.test/missing"));
    }

    // GÖRÜŞMELER and BİZE ULAŞIN pressed one right after the other: the panel only ever through the
    // proxy, the web site only direct; the replaced panel load raises no busy message.
    void twoCommandsInQuickSuccession()
    {
        HeldClient client;
        Tana &ana = client.c.ana;
        shared::ClientState &state = client.c.state;
        client.manual(QStringLiteral("127.0.0.1"), proxyPort());
        controls::pbx(client.c.ayar)->setText(QStringLiteral("4"));
        // The panel's tunnel stays unanswered, so its navigation can only end by being replaced:
        // that is no failure and shows nothing.
        upstream.setReply(QByteArray(), LoopbackServer::Reply::of(LoopbackServer::Reply::Hang));
        controls::gorus(ana)->click();
        // Clicked with no wait after gorus, so the proxy is switched off while the panel's
        // navigation is still under way. Neither page may end up using the other's connection.
        controls::cxButton3(ana)->click();
        QVERIFY(waitUntil([&] { return www().requests().size() >= 1; }, 10000));
        QCOMPARE(www().requests().front().target, QByteArray("/"));
        QTRY_COMPARE_WITH_TIMEOUT(state.wb->url(), QUrl(QStringLiteral("http://www.telvorix.test/")), 10000);
        QCOMPARE(proxyRequestsFor("www.telvorix.test"), 0);
        QCOMPARE(panelDirect().connectionsAccepted(), 0);
        QTest::qWait(300);
        QVERIFY(client.boxes.texts().isEmpty());

        // And the other way round; now the tunnel is answered, with no TLS: the panel fails.
        upstream.setReply(QByteArray(), LoopbackServer::Reply::ok("<html><body>upstream</body></html>", "text/html"));
        // Drops the requests of the first half, leaving the web site's record to the second half.
        www().clearRequests();
        controls::cxButton3(ana)->click();
        controls::gorus(ana)->click();
        QTRY_VERIFY_WITH_TIMEOUT(proxySaw("CONNECT panel4.telvorix.test:443"), 10000);
        // Exactly one box: the panel's failure. The web site's load replaced by it adds none, just
        // as the replaced panel load added none above.
        QTRY_COMPARE_WITH_TIMEOUT(client.boxes.texts(), QStringList(busy), 10000);
        QCOMPARE(proxyRequestsFor("www.telvorix.test"), 0);
        QCOMPARE(panelDirect().connectionsAccepted(), 0);
    }
};

int main(int argc, char **argv)
{
    // Lists the names that may be reached without the proxy, plus panel4, which must not be.
    // corp.telvorix.test is absent because its requests are expected at the proxy. The object is
    // created before the run and outlives it, as the test class works with these hosts throughout.
    const MappedHosts hosts({"www.telvorix.test", "panel4.telvorix.test", "intranet", "sip", "ftp", "data"});
    return runWebTest<TestPanelCommands>(argc, argv, hosts);
}

#include "tst_panel_commands.moc"
