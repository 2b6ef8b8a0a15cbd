// The HTTP client of the settings load: what a GET returns or fails with, its time-outs, its one
// kept-alive connection, and that it goes straight to the host whatever proxy the environment names.
#include "platform/files/ansi_text.h"
#include "platform/http/http_client.h"
#include "support/fetchers.h"
#include "support/loopback_server.h"
#include "support/scoped_env.h"
#include "support/test_main.h"
#include "support/thrown_text.h"
#include "support/tinyproxy.h" // freeLoopbackPort

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTest>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <thread>

Q_DECLARE_METATYPE(LoopbackServer::Reply)

namespace {

using Reply = LoopbackServer::Reply;

QString addressOf(const LoopbackServer &server, const QByteArray &path)
{
    return QStringLiteral("http://") + QString::fromLatin1(server.hostPort() + path);
}

// A loopback listener whose accept queue is full: a further connection attempt gets no answer to
// its SYN, as with a host that is down behind a dropping firewall.
class Unanswered {
public:
    Unanswered()
    {
        m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::bind(m_listen, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0 || ::listen(m_listen, 0) != 0)
            qFatal("cannot listen on loopback");
        socklen_t len = sizeof addr;
        ::getsockname(m_listen, reinterpret_cast<sockaddr *>(&addr), &len);
        m_port = ntohs(addr.sin_port);
        m_filler = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (::connect(m_filler, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0)
            qFatal("cannot fill the accept queue");
    }
    ~Unanswered()
    {
        ::close(m_filler);
        ::close(m_listen);
    }
    quint16 port() const { return m_port; }

private:
    int m_listen = -1;
    int m_filler = -1;
    quint16 m_port = 0;
};

} // namespace

class TestHttpClient : public QObject {
    Q_OBJECT
private slots:
    // The fetcher the start-up prepared, taken and let go: each test counts its own fetchers.
    void initTestCase() { const platform::HttpClient prepared; }

    void outcomeOfOneGet_data()
    {
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<QString>("body");    // the text returned, when the GET succeeds
        QTest::addColumn<QString>("failure"); // a pattern of the failure's text, when it fails

        const QByteArray raw("  10.0.0.1 \r\nx\ny\0z\xDE\xFE\xDD\xFD\xD0\xF0\r\n", 27);
        QTest::newRow("body byte for byte") << Reply::ok(raw) << platform::fromAnsi(raw) << QString();
        QTest::newRow("empty body") << Reply::ok({}) << QString() << QString();
        Reply created = Reply::ok("8888");
        created.status = 201;
        created.reason = "Created";
        QTest::newRow("any 2xx") << created << QStringLiteral("8888") << QString();
        QTest::newRow("not found") << Reply::error(404, "Not Found") << QString()
                                   << QStringLiteral("^HTTP/1\\.1 404 Not Found$");
        QTest::newRow("server error") << Reply::error(500, "Internal Server Error") << QString()
                                      << QStringLiteral("^HTTP/1\\.1 500 Internal Server Error$");
        QTest::newRow("redirection not followed")
            << Reply::redirect(302, "/elsewhere.dat") << QString() << QStringLiteral("^HTTP/1\\.1 302 Found$");
        QTest::newRow("moved not followed") << Reply::redirect(301, "/elsewhere.dat") << QString()
                                            << QStringLiteral("^HTTP/1\\.1 301 Moved Permanently$");
        QTest::newRow("connection reset")
            << Reply::of(Reply::Reset) << QString() << QStringLiteral("^Recv failure: Connection reset by peer$");
        Reply cut = Reply::ok("0123456789");
        cut.kind = Reply::CutMidBody;
        QTest::newRow("cut mid body") << cut << QString()
                                      << QStringLiteral("^transfer closed with 5 bytes remaining to read$");

        // The bound on a body: a reply of the bound is taken whole; beyond it the request fails, an
        // error reply still with its status line.
        const qsizetype bound = platform::HttpClient::largestBody;
        const QByteArray atBound(bound, '7');
        QTest::newRow("body of the bound") << Reply::ok(atBound) << QString::fromLatin1(atBound) << QString();
        const QString tooLarge = QStringLiteral("^The reply is larger than 65536 bytes$");
        QTest::newRow("body a byte beyond") << Reply::ok(atBound + '7') << QString() << tooLarge;
        QTest::newRow("body of 8 MiB") << Reply::ok(QByteArray(8 << 20, 'a')) << QString() << tooLarge;
        Reply largeError = Reply::error(404, "Not Found");
        largeError.body = QByteArray(1 << 20, 'e');
        QTest::newRow("error reply with a large body")
            << largeError << QString() << QStringLiteral("^HTTP/1\\.1 404 Not Found$");
        // 64 MiB announced, 32 MiB sent, then the connection closes: a client that stops at the
        // bound never reaches the cut.
        Reply largeCut = Reply::ok(QByteArray(64 << 20, 'c'));
        largeCut.kind = Reply::CutMidBody;
        QTest::newRow("transfer stops at the bound") << largeCut << QString() << tooLarge;
    }
    void outcomeOfOneGet()
    {
        QFETCH(Reply, reply);
        QFETCH(QString, body);
        QFETCH(QString, failure);
        LoopbackServer server;
        server.setReply("/Upload/Files/server.dat", reply);
        server.setReply("/elsewhere.dat", Reply::ok("followed"));
        platform::HttpClient http;
        QString got;
        const auto failed = thrownText([&] { got = http.get(addressOf(server, "/Upload/Files/server.dat")); });
        if (failure.isEmpty()) {
            QVERIFY2(!failed, qPrintable(failed.value_or(QString())));
            QCOMPARE(got, body);
        } else {
            QVERIFY(failed);
            QVERIFY2(QRegularExpression(failure).match(*failed).hasMatch(), qPrintable(*failed));
        }
        QCOMPARE(server.requests().size(), size_t(1));
    }

    void refusedConnectionFailsWithTheLibrarysText()
    {
        const quint16 port = freeLoopbackPort();
        platform::HttpClient http;
        const auto failed =
            thrownText([&] { http.get(QStringLiteral("http://127.0.0.1:%1/Upload/Files/server.dat").arg(port)); });
        QVERIFY(failed);
        QVERIFY2(QRegularExpression(QStringLiteral("^Failed to connect to 127\\.0\\.0\\.1 port %1 after \\d+ ms: "
                                                   "Couldn't connect to server$")
                                        .arg(port))
                     .match(*failed)
                     .hasMatch(),
                 qPrintable(*failed));
    }

    void sendsOnlyAPlainGet()
    {
        LoopbackServer server;
        server.setReply("/Upload/Files/user.dat", Reply::ok("u"));
        platform::HttpClient http;
        QCOMPARE(http.get(addressOf(server, "/Upload/Files/user.dat")), QStringLiteral("u"));
        const LoopbackServer::Request r = server.requests().at(0);
        QCOMPARE(r.head.left(r.head.indexOf("\r\n")), QByteArray("GET /Upload/Files/user.dat HTTP/1.1"));
        QCOMPARE(r.host, server.hostPort());
        const QByteArray head = r.head.toLower();
        for (const char *absent :
             {"authorization:", "cookie:", "content-length:", "transfer-encoding:", "accept-encoding:"})
            QVERIFY2(!head.contains(absent), absent);
    }

    void oneClientKeepsOneConnection()
    {
        LoopbackServer server;
        server.setDefaultReply(Reply::ok("x"));
        {
            platform::HttpClient http;
            for (const char *path : {"/a", "/b", "/c", "/d"})
                http.get(addressOf(server, path));
            // An error reply keeps the connection too.
            QVERIFY(thrownText([&] {
                server.setReply("/e", Reply::error(404, "Not Found"));
                http.get(addressOf(server, "/e"));
            }));
            http.get(addressOf(server, "/f"));
            QCOMPARE(server.openConnections(), size_t(1));
        }
        QCOMPARE(server.connectionsAccepted(), 1);
        QList<QByteArray> paths;
        for (const auto &r : server.requests()) {
            QCOMPARE(r.connection, 1);
            paths << r.path;
        }
        QCOMPARE(paths, (QList<QByteArray>{"/a", "/b", "/c", "/d", "/e", "/f"}));
        // Freeing the client closes its connection.
        QTRY_COMPARE_WITH_TIMEOUT(server.openConnections(), size_t(0), 2000);
    }

    // libcurl tries a GET once more on a new connection when a kept-alive one breaks before any
    // byte of the reply: an idle connection the host has closed meanwhile is no failure.
    void brokenKeptAliveConnectionIsTriedOnceMore()
    {
        LoopbackServer server;
        server.setDefaultReply(Reply::ok("x"));
        server.setReply("/reset", Reply::of(Reply::Reset));
        platform::HttpClient http;
        http.get(addressOf(server, "/first"));
        const auto failed = thrownText([&] { http.get(addressOf(server, "/reset")); });
        QCOMPARE(failed, QStringLiteral("Recv failure: Connection reset by peer"));
        QList<QPair<QByteArray, int>> seen;
        for (const auto &r : server.requests())
            seen << qMakePair(r.path, r.connection);
        QCOMPARE(seen, (QList<QPair<QByteArray, int>>{{"/first", 1}, {"/reset", 1}, {"/reset", 2}}));
    }

    void environmentProxyIsIgnored_data()
    {
        QTest::addColumn<QByteArray>("variable");
        QTest::newRow("http_proxy") << QByteArray("http_proxy");
        QTest::newRow("all_proxy") << QByteArray("all_proxy");
        QTest::newRow("ALL_PROXY") << QByteArray("ALL_PROXY");
    }
    void environmentProxyIsIgnored()
    {
        QFETCH(QByteArray, variable);
        LoopbackServer host;
        host.setReply("/Upload/Files/server.dat", Reply::ok("direct"));
        LoopbackServer decoy; // a request that took the proxy would land here, absolute URL and all
        decoy.setDefaultReply(Reply::ok("proxied"));
        const ScopedEnv noProxy("no_proxy", "");
        const ScopedEnv noProxyUpper("NO_PROXY", "");
        const ScopedEnv proxy(variable.constData(), "http://" + decoy.hostPort());
        platform::HttpClient http;
        QCOMPARE(http.get(addressOf(host, "/Upload/Files/server.dat")), QStringLiteral("direct"));
        QCOMPARE(decoy.requests().size(), size_t(0));
        QCOMPARE(host.requests().size(), size_t(1));
    }

    // The waits end a request that gets no answer; the figures are the client's own time-outs.
    void waitsAreBounded_data()
    {
        QTest::addColumn<QString>("stall");
        QTest::addColumn<long>("limitMs");
        QTest::addColumn<QString>("failure");
        QTest::newRow("host that never answers the connection")
            << QStringLiteral("connect") << platform::HttpClient::connectTimeoutMs
            << QStringLiteral("^Failed to connect to 127\\.0\\.0\\.1 port \\d+ after \\d+ ms: Timeout was reached$");
        QTest::newRow("reply that never comes")
            << QStringLiteral("hang") << platform::HttpClient::totalTimeoutMs
            << QStringLiteral("^Operation timed out after \\d+ milliseconds with 0 bytes received$");
        QTest::newRow("body that drips")
            << QStringLiteral("drip") << platform::HttpClient::totalTimeoutMs
            << QStringLiteral("^Operation timed out after \\d+ milliseconds with \\d+ out of 100 bytes received$");
    }
    void waitsAreBounded()
    {
        QFETCH(QString, stall);
        QFETCH(long, limitMs);
        QFETCH(QString, failure);
        LoopbackServer server;
        Unanswered unanswered;
        Reply drip = Reply::ok(QByteArray(100, 'x'));
        drip.kind = Reply::Drip;
        drip.dripMs = 200;
        server.setReply("/Upload/Files/server.dat", stall == QLatin1String("hang") ? Reply::of(Reply::Hang) : drip);
        const QString address =
            stall == QLatin1String("connect")
                ? QStringLiteral("http://127.0.0.1:%1/Upload/Files/server.dat").arg(unanswered.port())
                : addressOf(server, "/Upload/Files/server.dat");
        platform::HttpClient http;
        QElapsedTimer clock;
        clock.start();
        const auto failed = thrownText([&] { http.get(address); });
        const qint64 elapsed = clock.elapsed();
        QVERIFY(failed);
        QVERIFY2(QRegularExpression(failure).match(*failed).hasMatch(), qPrintable(*failed));
        QVERIFY2(elapsed >= limitMs - 50 && elapsed < limitMs + 1500, qPrintable(QString::number(elapsed)));
    }

    // The transfers run in a fetcher process that lives as long as its client, holds none of the
    // client's other files, and whose end mid-request is a failure at once, never a hang.
    void fetcherLivesAsLongAsItsClient()
    {
        LoopbackServer server;
        server.setDefaultReply(Reply::ok("x"));
        QTRY_COMPARE_WITH_TIMEOUT(fetchers().size(), 0, 2000); // those of the tests before
        // A file the client has open, without close-on-exec, which a started program would keep
        // but for the fetcher's care.
        QTemporaryFile file;
        QVERIFY(file.open());
        const int inherited = ::open(QFile::encodeName(file.fileName()).constData(), O_RDONLY);
        QVERIFY(inherited > 2);
        {
            platform::HttpClient http;
            QCOMPARE(http.get(addressOf(server, "/a")), QStringLiteral("x"));
            const QList<pid_t> running = fetchers();
            QCOMPARE(running.size(), 1);
            const QDir fds(QStringLiteral("/proc/%1/fd").arg(running.first()));
            const QStringList names = fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
            QVERIFY(names.size() >= 3);
            for (const QString &fd : names)
                QVERIFY2(QFileInfo(fds.filePath(fd)).symLinkTarget() != file.fileName(), qPrintable(fd));
        }
        ::close(inherited);
        // Ended and reaped soon after, without the client waiting for it.
        QTRY_COMPARE_WITH_TIMEOUT(fetchers().size(), 0, 2000);
    }

    // A fetcher stopped in its tracks (as a hung one) does not end when its socket closes: it is
    // killed a second later, and reaped.
    void fetcherThatDoesNotEndIsKilled()
    {
        LoopbackServer server;
        server.setDefaultReply(Reply::ok("x"));
        QTRY_COMPARE_WITH_TIMEOUT(fetchers().size(), 0, 2000);
        {
            platform::HttpClient http;
            QCOMPARE(http.get(addressOf(server, "/a")), QStringLiteral("x"));
            QCOMPARE(fetchers().size(), 1);
            QCOMPARE(::kill(fetchers().first(), SIGSTOP), 0);
        }
        QCOMPARE(fetchers().size(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(fetchers().size(), 0, 4000);
    }

    // A fetcher that ends mid-request fails it at once; one that stops answering (stopped in its
    // tracks) fails it when the request's own bound and a margin have passed, and is ended. Either
    // way the client serves no further request, and says so at once.
    void fetcherEndedOrStoppedMidRequestFails_data()
    {
        QTest::addColumn<int>("signal");
        QTest::addColumn<QString>("failure");
        QTest::newRow("ended") << int(SIGKILL) << QStringLiteral("The HTTP fetcher ended (signal 9)");
        QTest::newRow("stopped") << int(SIGSTOP) << QStringLiteral("The HTTP fetcher did not answer in 7000 ms");
    }
    void fetcherEndedOrStoppedMidRequestFails()
    {
        QFETCH(int, signal);
        QFETCH(QString, failure);
        LoopbackServer server;
        server.setReply("/hang", Reply::of(Reply::Hang));
        server.setReply("/after", Reply::ok("y"));
        QTRY_COMPARE_WITH_TIMEOUT(fetchers().size(), 0, 2000);
        platform::HttpClient http;
        QCOMPARE(http.get(addressOf(server, "/after")), QStringLiteral("y"));
        const QList<pid_t> running = fetchers();
        QCOMPARE(running.size(), 1);
        std::thread killer([pid = running.first(), signal] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            ::kill(pid, signal);
        });
        QElapsedTimer clock;
        clock.start();
        const auto failed = thrownText([&] { http.get(addressOf(server, "/hang")); });
        const qint64 elapsed = clock.elapsed();
        killer.join();
        QCOMPARE(failed, failure);
        if (signal == SIGKILL)
            QVERIFY2(elapsed < platform::HttpClient::totalTimeoutMs / 2, qPrintable(QString::number(elapsed)));
        QCOMPARE(thrownText([&] { http.get(addressOf(server, "/after")); }),
                 QStringLiteral("The HTTP fetcher ended (signal 9)"));
        QCOMPARE(fetchers().size(), 0);
    }
};

TELVORIX_TEST_MAIN(TestHttpClient)
#include "tst_http_client.moc"
