// A new user's first start as the menu entry makes it, with the real launcher and executable against the
// demo's stand-in: no settings yet and no administrator's defaults, so the launcher makes bin/; the user
// picks a server number in AYARLAR and reaches the panel through the connection server retrieved from
// the service.
#include "client_session.h"

#include <QTest>

class TestE2eNewUser : public QObject {
    Q_OBJECT

private slots:
    void reachesThePanelThroughTheRetrievedConnectionServer()
    {
        ClientSession session{ClientSession::NewUser{}};
        Desktop &desktop = session.desktop();

        // No server chosen yet: the start-up's load asks for one in a box, then the main window.
        QVERIFY2(session.answerBox(60000), session.clientErrors().right(2000).constData());
        QVERIFY(session.waitForMainWindow());
        // The start-up's layout change may give the window a new native window: look it up afresh.
        QTest::qSleep(1000);
        const auto ana = [&] { return session.waitForMainWindow(10000); };
        QCOMPARE(session.settingsFile(QStringLiteral("oto.dat")), QByteArray("1"));
        QCOMPARE(session.settingsFile(QStringLiteral("pbx.dat")), QByteArray());

        // AYARLAR: the load retrieves again and asks again for a server (in manual mode without a
        // connection server, its fallback would first ask with "Sunucunuzu Seçiniz!"), then the
        // dialog; server 1 chosen and TAMAM, the automatic mode left as the dialog shows it.
        int boxes = 0;
        const Desktop::WindowId ayar = session.openSettings(&boxes);
        QVERIFY(ayar);
        QCOMPARE(boxes, 1);
        session.chooseServer(ayar, QStringLiteral("1"));
        desktop.click(ayar, designed::tamam);
        QVERIFY(session.waitFor([&] { return session.settingsFile(QStringLiteral("pbx.dat")) == "1"; }, 10000));
        QCOMPARE(session.settingsFile(QStringLiteral("oto.dat")), QByteArray("1"));
        QVERIFY(desktop.waitUntilGone(ayar, 10000));

        // GÖRÜŞMELER: the panel of server 1 through the connection server the service named.
        desktop.click(ana(), designed::gorus);
        QVERIFY2(session.panelAskedThroughConnectionServer(QStringLiteral("panel1.telvorix.test"), 20000),
                 session.proxyRequestLines().join('\n').constData());

        desktop.click(ana(), designed::cxButton5); // ÇIKIŞ
        QCOMPARE(session.waitForExit(20000), 0);
    }
};

QTEST_GUILESS_MAIN(TestE2eNewUser)
#include "tst_e2e_new_user.moc"
