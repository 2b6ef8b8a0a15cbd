// The proxy apply of the embedded browser: what it puts in force, against real
// tinyproxy instances, a direct loopback server and the engine's own bypass of dotless names.
#include "platform/browser/network/proxy_take_up.h"
#include "platform/browser/network/proxy_text.h"
#include "platform/browser/proxy_settings_browser.h"
#include "support/mapped_hosts.h"
#include "support/proxied_peers.h"
#include "support/recorded_browser.h"
#include "support/thrown_text.h"

#include <QNetworkProxy>

#include <QSignalSpy>
#include <QWebEngineLoadingInfo>
#include <QWebEngineView>
#include <algorithm>

namespace {

using Browser = RecordedBrowser;

} // namespace

class TestProxy : public QObject, private ProxiedPeers {
    Q_OBJECT
public:
    explicit TestProxy(const MappedHosts &hosts) : ProxiedPeers(hosts) {}

private slots:
    void init() { clearRequests(); }

    void whatAnApplyPutsInForce_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("enginePort");
        QTest::newRow("address and port") << "10.1.2.3" << 3128 << "10.1.2.3" << 3128;
        QTest::newRow("host name") << "baglanti.telvorix.test" << 8888 << "baglanti.telvorix.test" << 8888;
        QTest::newRow("empty address, port 0") << "" << 0 << "127.0.0.1" << 0;
        QTest::newRow("empty address") << "" << 8888 << "127.0.0.1" << 0;
        QTest::newRow("nothing retrieved") << "0.0.0.0" << 0 << "127.0.0.1" << 0;
        QTest::newRow("negative port") << "10.1.2.3" << -8080 << "127.0.0.1" << 0;
        QTest::newRow("port past 16 bits") << "10.1.2.3" << 70000 << "127.0.0.1" << 0;
        QTest::newRow("address with its port") << "10.1.2.3:8080" << 8888 << "127.0.0.1" << 0;
        QTest::newRow("blank inside") << "baglanti telvorix" << 8888 << "127.0.0.1" << 0;
        QTest::newRow("Turkish host") << "bağlantı.telvorix.test" << 8888 << "xn--balant-45a2m.telvorix.test" << 8888;
    }
    // Every text gives an HTTP proxy: the one named, or an unreachable one where the text names none.
    void whatAnApplyPutsInForce()
    {
        QFETCH(QString, address);
        QFETCH(int, port);
        QFETCH(QString, host);
        QFETCH(int, enginePort);
        const QNetworkProxy proxy = platform::browser::networkProxyFor(address, port);
        QCOMPARE(proxy.type(), QNetworkProxy::HttpProxy);
        QCOMPARE(proxy.hostName(), host);
        QCOMPARE(int(proxy.port()), enginePort);
    }

    void applyIsTakenUpByTheNextNavigation()
    {
        Browser b;
        b.apply(QStringLiteral("127.0.0.1"), proxy.port());
        b.wb.navigate(QStringLiteral("http://www.telvorix.test/through"));
        QVERIFY(b.waitForLoads(1));
        QVERIFY(proxy.requestLines().contains("GET http://www.telvorix.test/through HTTP/1.1"));
        QCOMPARE(upstream.requests().front().target, QByteArray("http://www.telvorix.test:80/through"));
        QVERIFY(www().requests().empty());
        QCOMPARE(b.errors.count(), 0);
        QCOMPARE(b.wb.url(), QUrl(QStringLiteral("http://www.telvorix.test/through")));
    }

    void noProxyGoesDirect()
    {
        Browser b;
        b.apply(QStringLiteral("127.0.0.1"), proxy.port());
        b.direct();
        b.wb.navigate(QStringLiteral("http://www.telvorix.test/"));
        QVERIFY(b.waitForLoads(1));
        QVERIFY(waitUntil([&] { return www().requests().size() >= 1; }, 5000));
        QCOMPARE(www().requests().front().host, QByteArray("www.telvorix.test"));
        QCOMPARE(www().requests().front().target, QByteArray("/"));
        QVERIFY(!proxy.requestLines().contains("GET http://www.telvorix.test/ HTTP/1.1"));
        QCOMPARE(b.errors.count(), 0);
    }

    // Every empty host (with port 0 too) and every port outside 1-65535 fails the navigation:
    // nothing goes direct, nothing reaches the port a 16-bit wrap would give, and the process lives
    // on.
    void unusableProxyTextsFailTheNavigation_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<qint64>("portOffset"); // added to the running proxy's port
        QTest::newRow("empty address") << QString() << qint64(0);
        QTest::newRow("empty address, port 0") << QString() << -qint64(proxy.port());
        QTest::newRow("wraps up to the proxy") << QStringLiteral("127.0.0.1") << qint64(65536);
        QTest::newRow("wraps down to the proxy") << QStringLiteral("127.0.0.1") << qint64(-65536);
        QTest::newRow("port 0") << QStringLiteral("127.0.0.1") << -qint64(proxy.port());
        QTest::newRow("address with its port") << QStringLiteral("127.0.0.1:%1").arg(proxy.port()) << qint64(0);
    }
    void unusableProxyTextsFailTheNavigation()
    {
        QFETCH(QString, address);
        QFETCH(qint64, portOffset);
        Browser b;
        b.apply(address, qint32(proxy.port() + portOffset));
        b.wb.navigate(QStringLiteral("http://www.telvorix.test/never"));
        QVERIFY(b.waitForLoads(1));
        QCOMPARE(b.finished.first().first().toBool(), false);
        QTRY_COMPARE_WITH_TIMEOUT(b.errors.count(), 1, 5000);
        QVERIFY(!proxy.log().contains("/never"));
        // A late favicon of an earlier page aside, nothing reaches the site or the upstream.
        const auto toNever = [](const LoopbackServer::Request &r) { return r.target.contains("/never"); };
        const auto direct = www().requests();
        QVERIFY(std::none_of(direct.begin(), direct.end(), toNever));
        const auto requests = upstream.requests();
        QVERIFY(std::none_of(requests.begin(), requests.end(), toNever));
    }

    void dotlessNamesGoDirectPastTheProxy()
    {
        Browser b;
        b.apply(QStringLiteral("127.0.0.1"), proxy.port());
        b.wb.navigate(QStringLiteral("http://intranet/giris"));
        QVERIFY(b.waitForLoads(1));
        QVERIFY(waitUntil([&] { return intranet().requests().size() >= 1; }, 5000));
        QCOMPARE(intranet().requests().front().target, QByteArray("/giris"));
        QVERIFY(!proxy.log().contains("intranet"));
    }

    // Failures of the main frame are reported, each once, after the engine's report has returned.
    void navigateErrorComesFromTheEventLoop_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<int>("status");
        QTest::newRow("error status") << QByteArray("/missing") << 404;
        QTest::newRow("connection reset") << QByteArray("/reset") << -101;
    }
    void navigateErrorComesFromTheEventLoop()
    {
        QFETCH(QByteArray, path);
        QFETCH(int, status);
        www().setReply("/missing", LoopbackServer::Reply::error(404, "Not Found"));
        www().setReply("/reset", LoopbackServer::Reply::of(LoopbackServer::Reply::Reset));
        Browser b;
        b.direct();
        QStringList order;
        connect(b.wb.view()->page(), &QWebEnginePage::loadingChanged, &b.wb, [&](const QWebEngineLoadingInfo &info) {
            if (info.status() == QWebEngineLoadingInfo::LoadFailedStatus)
                order << QStringLiteral("engine");
        });
        connect(&b.wb, &platform::browser::ProxySettingsBrowser::navigateError, &b.wb,
                [&] { order << QStringLiteral("navigateError"); });
        b.wb.navigate(QString::fromLatin1("http://www.telvorix.test" + path));
        QTRY_COMPARE_WITH_TIMEOUT(b.errors.count(), 1, 10000);
        QCOMPARE(order, QStringList({QStringLiteral("engine"), QStringLiteral("navigateError")}));
        QCOMPARE(b.errors.first().at(0).toUrl(), QUrl(QString::fromLatin1("http://www.telvorix.test" + path)));
        QCOMPARE(b.errors.first().at(1).toInt(), status);
        QTest::qWait(300);
        QCOMPARE(b.errors.count(), 1);
    }

    void subFrameFailuresAreNotReported()
    {
        www().setReply("/frames", LoopbackServer::Reply::ok(
                                      "<html><body><iframe src='http://www.telvorix.test/gone'></iframe></body></html>",
                                      "text/html"));
        www().setReply("/gone", LoopbackServer::Reply::error(404, "Not Found"));
        Browser b;
        b.direct();
        b.wb.navigate(QStringLiteral("http://www.telvorix.test/frames"));
        QVERIFY(b.waitForLoads(1));
        QVERIFY(waitUntil([&] { return www().requests().size() >= 2; }, 5000));
        QTest::qWait(300);
        QCOMPARE(b.errors.count(), 0);
    }

    void addressesAreCompletedOrRefused_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("opened"); // empty: refused
        QTest::newRow("no scheme") << "www.telvorix.test/giris"
                                   << "http://www.telvorix.test/giris";
        QTest::newRow("host and port") << "www.telvorix.test:8080"
                                       << "http://www.telvorix.test:8080";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("blanks inside") << "a b"
                                       << "";
        QTest::newRow("scheme only") << "http://"
                                     << "";
    }
    void addressesAreCompletedOrRefused()
    {
        QFETCH(QString, address);
        QFETCH(QString, opened);
        if (opened.isEmpty())
            QCOMPARE(thrownText([&] { platform::browser::navigationUrl(address); }),
                     QStringLiteral("Invalid address: ") + address);
        else
            QCOMPARE(platform::browser::navigationUrl(address), QUrl(opened));
    }

    void exitResetClearsTheProxyAfterAnApply()
    {
        Browser b;
        b.apply(QStringLiteral("127.0.0.1"), proxy.port());
        QTRY_COMPARE_WITH_TIMEOUT(QNetworkProxy::applicationProxy().port(), proxy.port(), 5000);
        QVERIFY(platform::browser::ProxyTakeUp::instance().hasApplied());
        platform::browser::ProxyTakeUp::instance().exitReset();
        QCOMPARE(QNetworkProxy::applicationProxy().type(), QNetworkProxy::NoProxy);
    }
};

int main(int argc, char **argv)
{
    const MappedHosts hosts({"www.telvorix.test", "intranet"});
    return runWebTest<TestProxy>(argc, argv, hosts);
}

#include "tst_proxy.moc"
