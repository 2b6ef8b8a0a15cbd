// The settings paths as a customer walks them, with the real executable against the demo's stand-in:
// a first start with empty settings files, AYARLAR and TAMAM, a corporate login, UZAKTAN DESTEK and
// the close box.
#include "client_session.h"

#include <QTest>

class TestE2eSettings : public QObject {
    Q_OBJECT

private slots:
    void firstStartSettingsCorporateLoginAndCloseBox()
    {
        QMap<QString, QByteArray> empty = ClientSession::demoSettings();
        for (auto it = empty.begin(); it != empty.end(); ++it)
            it.value().clear();
        ClientSession session(empty);
        Desktop &desktop = session.desktop();

        // No server chosen and no corporate address: the load asks for one in a message box with the
        // application's title, then goes on; OK is its default button.
        QVERIFY2(session.answerBox(60000), session.clientErrors().right(2000).constData());
        QVERIFY(session.waitForMainWindow());
        // The start-up's layout change may give the window a new native window: look it up afresh.
        QTest::qSleep(1000);
        const auto ana = [&] { return session.waitForMainWindow(10000); };

        // AYARLAR runs the load again. The empty bin/oto.dat left the client in manual mode without a
        // connection server, so the load falls back to automatic mode, whose save asks for a server
        // number ("Sunucunuzu Seçiniz!"), and then asks again for a server or a corporate address.
        // Then the settings dialog, in manual mode as bin/oto.dat left it: server 2 chosen, the
        // automatic mode ticked, and TAMAM save the files and hide the dialog.
        int boxes = 0;
        const Desktop::WindowId ayar = session.openSettings(&boxes);
        QVERIFY(ayar);
        QCOMPARE(boxes, 2);
        session.chooseServer(ayar, QStringLiteral("2"));
        desktop.click(ayar, designed::oto);
        desktop.click(ayar, designed::tamam);
        QVERIFY(session.waitFor([&] { return session.settingsFile(QStringLiteral("pbx.dat")) == "2"; }, 10000));
        // Every file's bytes: the value alone, no line break; empty fields leave their files as they were.
        const QMap<QString, QByteArray> saved{
            {QStringLiteral("pbx.dat"), "2"},       {QStringLiteral("server.dat"), ""},
            {QStringLiteral("prport.dat"), "8888"}, {QStringLiteral("user.dat"), ""},
            {QStringLiteral("pass.dat"), ""},       {QStringLiteral("oto.dat"), "1"},
            {QStringLiteral("kurumsal.dat"), ""}};
        for (auto it = saved.begin(); it != saved.end(); ++it)
            QVERIFY2(session.settingsFile(it.key()) == it.value(),
                     qPrintable(it.key() + QStringLiteral(": ") + session.settingsFile(it.key())));
        QVERIFY(desktop.waitUntilGone(ayar, 10000));

        // A corporate login: the address saved exactly, and opened through the connection server.
        desktop.click(ana(), designed::kurumsalbox);
        desktop.type(QStringLiteral("kurumsal.telvorix.test"));
        desktop.click(ana(), designed::kurumsalbtn);
        QVERIFY(session.waitFor(
            [&] { return session.settingsFile(QStringLiteral("kurumsal.dat")) == "kurumsal.telvorix.test"; }, 10000));
        QVERIFY2(
            session.waitFor(
                [&] { return session.proxyRequestLines().contains("GET http://kurumsal.telvorix.test/ HTTP/1.1"); },
                20000),
            session.proxyRequestLines().join('\n').constData());

        // UZAKTAN DESTEK starts the tool in bin/.
        desktop.click(ana(), designed::cxButton1);
        QVERIFY(desktop.waitForWindow(QStringLiteral("^Telvorix Uzaktan Destek$"), {}, 15000));

        // The close box ends the program with exit code 0, as ÇIKIŞ does.
        const QRect frame = desktop.frame(ana());
        QVERIFY2(frame.top() >= 0,
                 qPrintable(
                     QStringLiteral("the title bar is off the screen: frame at %1,%2").arg(frame.x()).arg(frame.y())));
        desktop.clickCloseBox(ana());
        QCOMPARE(session.waitForExit(20000), 0);
    }
};

QTEST_GUILESS_MAIN(TestE2eSettings)
#include "tst_e2e_settings.moc"
