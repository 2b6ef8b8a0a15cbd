// The take-up of an apply: every navigation goes through the proxy applied just before it was asked
// for, never the one before, also right after an idle spell and with applies in quick succession.
#include "platform/browser/network/proxy_take_up.h"
#include "platform/browser/proxy_settings_browser.h"
#include "support/mapped_hosts.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTimer>
#include <QWebEngineView>

#include <algorithm>
#include <vector>

namespace {

struct Browser {
    platform::browser::ProxySettingsBrowser wb;
    QSignalSpy finished{wb.view(), &QWebEngineView::loadFinished};

    void apply(quint16 port)
    {
        wb.ProxySettings.Address = QStringLiteral("127.0.0.1");
        wb.ProxySettings.Port = port;
        wb.applyProxy();
    }
};

bool reached(const Tinyproxy &proxy, const QByteArray &url)
{
    return proxy.requestLines().contains("GET " + url + " HTTP/1.1");
}

} // namespace

class TestProxyTakeUp : public QObject {
    Q_OBJECT
public:
    explicit TestProxyTakeUp(const MappedHosts &hosts) : m_hosts(hosts)
    {
        upstream.setDefaultReply(LoopbackServer::Reply::ok("<html><body>upstream</body></html>", "text/html"));
    }

private:
    const MappedHosts &m_hosts;
    LoopbackServer upstream;
    Tinyproxy a{upstream.port()};
    Tinyproxy b{upstream.port()};
    int m_page = 0;

    QByteArray nextUrl() { return "http://www.telvorix.test/page" + QByteArray::number(++m_page); }

private slots:
    // Two proxies applied in turn, with idle pauses of several lengths before the apply; the
    // engine's own one-request-late reading of the proxy would send each to the other one.
    void alternatingProxiesEachNavigationMeetsItsOwn()
    {
        Browser br;
        QSignalSpy takenUp(&platform::browser::ProxyTakeUp::instance(), &platform::browser::ProxyTakeUp::takenUp);
        // Idle pauses of 1 s, none and 250 ms in turn before each apply, 51 navigations in all.
        std::vector<int> pauses;
        for (int i = 0; i < 51; ++i)
            pauses.push_back(i % 3 == 0 ? 1000 : i % 3 == 1 ? 0 : 250);
        int tries = 0;
        int astray = 0;
        QList<double> primerMs; // from the apply to the end of its primer
        QElapsedTimer clock;
        connect(&platform::browser::ProxyTakeUp::instance(), &platform::browser::ProxyTakeUp::takenUp, this,
                [&] { primerMs << clock.nsecsElapsed() / 1e6; });
        for (const int pause : pauses) {
            QTest::qWait(pause);
            Tinyproxy &meant = tries % 2 ? b : a;
            Tinyproxy &other = tries % 2 ? a : b;
            const QByteArray url = nextUrl();
            const int loads = int(br.finished.count());
            const int primers = int(takenUp.count());
            clock.start();
            br.apply(meant.port());
            br.wb.navigate(QString::fromLatin1(url));
            QVERIFY(waitUntil([&] { return takenUp.count() > primers; }, 5000));
            QVERIFY(waitUntil([&] { return br.finished.count() > loads; }, 10000));
            ++tries;
            if (!reached(meant, url) || reached(other, url)) {
                ++astray;
                qWarning("%s went astray", url.constData());
            }
        }
        std::sort(primerMs.begin(), primerMs.end());
        disconnect(&platform::browser::ProxyTakeUp::instance(), &platform::browser::ProxyTakeUp::takenUp, this,
                   nullptr);
        qInfo(
            "alternation: %d navigations tried, %d astray; primer per apply: min %.1f ms, median %.1f ms, max %.1f ms",
            tries, astray, primerMs.first(), primerMs.at(primerMs.size() / 2), primerMs.last());
        QCOMPARE(astray, 0);
    }

    // Two commands in quick succession: the second apply and navigation are asked for before the
    // first navigation has even started. Nothing waits inside the calls: a timer due at once has
    // not run when they return.
    void appliesInQuickSuccessionKeepTheirOrder()
    {
        Browser first;
        Browser second;
        const QByteArray x = nextUrl();
        const QByteArray y = nextUrl();
        bool timerRan = false;
        QTimer::singleShot(0, this, [&] { timerRan = true; });
        first.apply(a.port());
        first.wb.navigate(QString::fromLatin1(x));
        first.apply(b.port());
        second.wb.navigate(QString::fromLatin1(y));
        QVERIFY(!timerRan);
        QVERIFY(waitUntil([&] { return first.finished.count() && second.finished.count(); }, 10000));
        QVERIFY(reached(a, x));
        QVERIFY(!reached(b, x));
        QVERIFY(reached(b, y));
        QVERIFY(!reached(a, y));
    }

    // The same in one browser, whose second navigation replaces the first: the second meets its
    // proxy, and the first, if it left at all, met its own.
    void quickSuccessionInOneBrowser()
    {
        Browser br;
        const QByteArray x = nextUrl();
        const QByteArray y = nextUrl();
        br.apply(a.port());
        br.wb.navigate(QString::fromLatin1(x));
        br.apply(b.port());
        br.wb.navigate(QString::fromLatin1(y));
        QTRY_COMPARE_WITH_TIMEOUT(br.wb.url(), QUrl(QString::fromLatin1(y)), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(reached(b, y), 5000);
        QVERIFY(!reached(a, y));
        QVERIFY(!reached(b, x));
    }
};

int main(int argc, char **argv)
{
    const MappedHosts hosts({"www.telvorix.test"});
    return runWebTest<TestProxyTakeUp>(argc, argv, hosts);
}

#include "tst_proxy_take_up.moc"
