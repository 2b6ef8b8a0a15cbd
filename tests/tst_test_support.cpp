// The test peers themselves: the loopback server's scripted replies and tinyproxy's forwarding.
#include "support/loopback_server.h"
#include "support/test_main.h"
#include "support/tinyproxy.h"

#include <QProcess>
#include <QTest>

namespace {
// Returns what curl printed, with no look at its exit status: a curl that fails to start or gets
// no reply shows up as empty or short output in the caller's comparison. Its own limit of 5
// seconds (-m) ends a transfer before the 10-second wait here does.
QByteArray curl(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral("curl"),
            QStringList{QStringLiteral("-s"), QStringLiteral("-m"), QStringLiteral("5")} + args);
    p.waitForFinished(10000);
    return p.readAllStandardOutput();
}
} // namespace

class TestTestSupport : public QObject {
    Q_OBJECT
private slots:
    void serverAnswersAndRecordsOverOneConnection()
    {
        LoopbackServer server;
        server.setReply("/a", LoopbackServer::Reply::ok("first"));
        server.setReply("/b", LoopbackServer::Reply::error(500, "Internal Server Error"));
        const QString base = QStringLiteral("http://127.0.0.1:%1").arg(server.port());
        // One curl process fetches all three, so it can reuse its connection. It prints each body
        // followed by the -w text, which gives one string: "first" and "[200]", then the next. /c
        // has no reply set and must come back as 404.
        const QByteArray out =
            curl({QStringLiteral("-w"), QStringLiteral("[%{http_code}]"), base + QStringLiteral("/a"),
                  base + QStringLiteral("/b"), base + QStringLiteral("/c")});
        QCOMPARE(out, QByteArray("first[200]Internal Server Error[500]Not Found[404]"));
        const auto requests = server.requests();
        QCOMPARE(requests.size(), size_t(3));
        QCOMPARE(requests[0].path, QByteArray("/a"));
        QCOMPARE(requests[2].connection, 1); // kept alive
    }

    void tinyproxyForwardsToTheUpstream()
    {
        LoopbackServer upstream;
        upstream.setDefaultReply(LoopbackServer::Reply::ok("through the proxy"));
        // Takes the upstream's port, so the upstream is made first; being declared later, the
        // proxy is also destroyed first.
        Tinyproxy proxy(upstream.port());
        // With -x, curl leaves the host name to the proxy, so the name need not resolve here.
        QCOMPARE(curl({QStringLiteral("-x"), QStringLiteral("127.0.0.1:%1").arg(proxy.port()),
                       QStringLiteral("http://www.telvorix.test/x")}),
                 QByteArray("through the proxy"));
        QVERIFY(proxy.waitForRequests(1, 5000));
        QCOMPARE(proxy.requestLines(), QList<QByteArray>{"GET http://www.telvorix.test/x HTTP/1.1"});
        QVERIFY(upstream.waitForRequests(1, 5000));
        QCOMPARE(upstream.requests().front().host, QByteArray("www.telvorix.test"));

        // A new record holds only what came after it.
        proxy.clearRequests();
        QCOMPARE(proxy.requestLines(), QList<QByteArray>());
        QCOMPARE(proxy.log(), QByteArray());
        curl({QStringLiteral("-x"), QStringLiteral("127.0.0.1:%1").arg(proxy.port()),
              QStringLiteral("http://www.telvorix.test/y")});
        // One again, not two: the count starts over with the cleared record.
        QVERIFY(proxy.waitForRequests(1, 5000));
        QCOMPARE(proxy.requestLines(), QList<QByteArray>{"GET http://www.telvorix.test/y HTTP/1.1"});
    }
};

TELVORIX_TEST_MAIN(TestTestSupport)
#include "tst_test_support.moc"
