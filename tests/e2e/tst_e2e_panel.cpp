// The panel paths as a customer walks them, with the real executable against the demo's stand-in: the
// start-up retrieval, GÖRÜŞMELER through the connection server, Hakkında, BİZE ULAŞIN direct, ÇIKIŞ.
#include "client_session.h"

#include <QTest>

namespace {
bool near(quint32 colour, quint32 expected)
{
    for (int shift : {16, 8, 0})
        if (qAbs(int((colour >> shift) & 0xFF) - int((expected >> shift) & 0xFF)) > 12)
            return false;
    return true;
}
constexpr quint32 pageHeaderBlue = 0x0a3d8f; // the header bar of the stand-in's pages
} // namespace

class TestE2ePanel : public QObject {
    Q_OBJECT

private slots:
    void panelAboutContactAndExit()
    {
        ClientSession session;
        Desktop &desktop = session.desktop();
        QVERIFY2(session.waitForMainWindow(), session.clientErrors().right(2000).constData());
        // The start-up's layout change may give the window a new native window: look it up afresh.
        QTest::qSleep(1000);
        const auto ana = [&] { return session.waitForMainWindow(10000); };
        QCOMPARE(desktop.name(ana()), QStringLiteral("Telvorix Müşteri Paneli"));

        // The settings load asked the configuration host for the four files, in order.
        QStringList asked;
        for (const auto &r : session.requests(QStringLiteral("config")))
            asked << r.method + QLatin1Char(' ') + r.target;
        QCOMPARE(
            asked,
            (QStringList{QStringLiteral("GET /Upload/Files/server.dat"), QStringLiteral("GET /Upload/Files/prport.dat"),
                         QStringLiteral("GET /Upload/Files/user.dat"), QStringLiteral("GET /Upload/Files/pass.dat")}));

        // The status line changes every second.
        const QRect window = desktop.geometry(ana());
        const QRect statusBar(window.left(), window.bottom() + 1 - designed::statusBarHeight, window.width() / 2,
                              designed::statusBarHeight);
        const QByteArray before = desktop.grab(statusBar);
        QTest::qSleep(1300);
        QVERIFY(desktop.grab(statusBar) != before);

        // GÖRÜŞMELER: the panel of server 1 through the connection server, and on the screen.
        desktop.click(ana(), designed::gorus);
        QVERIFY2(session.panelAskedThroughConnectionServer(QStringLiteral("panel1.telvorix.test"), 20000),
                 session.proxyRequestLines().join('\n').constData());
        const QPoint header(window.right() - 40, window.top() + 90 + 20); // clear of the header's text
        QVERIFY2(session.waitFor([&] { return near(desktop.pixel(header), pageHeaderBlue); }, 15000),
                 qPrintable(QStringLiteral("%1 at %2,%3 of the window at %4,%5")
                                .arg(desktop.pixel(header), 0, 16)
                                .arg(header.x())
                                .arg(header.y())
                                .arg(window.x())
                                .arg(window.y())));

        // Hakkında: the dialog, and the external-address page through the connection server.
        desktop.click(ana(), designed::cxButton7(window.width()));
        QVERIFY(desktop.waitForWindow(QStringLiteral("^Hakkında$"), {}, 15000));
        QVERIFY2(session.waitFor(
                     [&] {
                         for (const QByteArray &line : session.proxyRequestLines())
                             if (line.startsWith("GET http://ip.telvorix.test")
                                 && line.contains("/get_an_external_ip_address.php"))
                                 return true;
                         return false;
                     },
                     20000),
                 session.proxyRequestLines().join('\n').constData());

        // BİZE ULAŞIN: the public web site, reached directly; nothing of it at the connection server.
        desktop.click(ana(), designed::cxButton3);
        QVERIFY(session.waitFor(
            [&] {
                for (const auto &r : session.requests(QStringLiteral("web")))
                    if (r.host == QStringLiteral("www.telvorix.test") && r.target == QStringLiteral("/"))
                        return true;
                return false;
            },
            20000));
        QTest::qSleep(500);
        for (const QByteArray &line : session.proxyRequestLines())
            QVERIFY2(!line.contains("www.telvorix.test"), line.constData());

        // ÇIKIŞ ends the program with exit code 0.
        desktop.click(ana(), designed::cxButton5);
        QCOMPARE(session.waitForExit(20000), 0);
    }
};

QTEST_GUILESS_MAIN(TestE2ePanel)
#include "tst_e2e_panel.moc"
