// The configuration host misbehaving, against real loopback servers, at start-up and in AYARLAR: every
// failing reply ends the load within the client's time-out with one default error box, leaves every
// byte of the settings files as it was, and the window answers again right after. Odd bodies of a
// successful reply are no failure of the request: they are shown as received, and a port that is no
// number fails only where proxyayar converts it.
#include "platform/browser/proxy_settings_browser.h"
#include "platform/files/ansi_text.h"
#include "platform/http/http_client.h"
#include "support/client_fixture.h"
#include "support/loopback_server.h"
#include "support/message_box_recorder.h"
#include "support/temp_working_dir.h"
#include "support/test_main.h"
#include "support/tinyproxy.h"
#include "support/window_controls.h"

#include <QCheckBox>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <optional>
#include <tuple>

namespace {

using Reply = LoopbackServer::Reply;

const QByteArray serverPath = "/Upload/Files/server.dat";
const QByteArray prportPath = "/Upload/Files/prport.dat";
const QByteArray userPath = "/Upload/Files/user.dat";
const QByteArray passPath = "/Upload/Files/pass.dat";

// Every byte under a folder, by relative path: the settings files and anything beside them.
QMap<QString, QByteArray> snapshot(const QString &top)
{
    QMap<QString, QByteArray> all;
    QDirIterator it(top, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        all.insert(path.mid(top.size()), f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArrayLiteral("<folder>"));
    }
    return all;
}

enum class Entry { StartUp, Ayarlar };

// A working directory with the standard settings files, a configuration host, the three windows
// joined against it, and every message box answered and recorded.
struct Rig {
    explicit Rig(const QString &configHost = {})
        : client(endpoints(configHost.isEmpty() ? QString::fromLatin1(config.hostPort()) : configHost))
    {
        dir.put(QStringLiteral("bin/server.dat"), "127.0.0.4");
        dir.put(QStringLiteral("bin/prport.dat"), "8080");
        dir.put(QStringLiteral("bin/user.dat"), "kullanici");
        dir.put(QStringLiteral("bin/pass.dat"), "parola");
        dir.put(QStringLiteral("bin/oto.dat"), "1");
        dir.put(QStringLiteral("bin/kurumsal.dat"), "");
        dir.put(QStringLiteral("bin/pbx.dat"), "4");
        config.setReply(serverPath, Reply::ok("127.0.0.3"));
        config.setReply(prportPath, Reply::ok("3128"));
        config.setReply(userPath, Reply::ok("kullan\xFD"));
        config.setReply(passPath, Reply::ok("gizli12"));
    }

    static platform::Endpoints endpoints(const QString &configHost)
    {
        platform::Endpoints e = testEndpoints();
        e.configHost = configHost;
        return e;
    }

    // Runs the load from the entry with `path` answered by `reply`; returns how long it held the
    // user-interface thread. AYARLAR comes after a first load that succeeded, as it always does.
    qint64 run(Entry entry, const QByteArray &path, const Reply &reply)
    {
        if (entry == Entry::Ayarlar) {
            client.ana.show();
            if (!boxes.texts().isEmpty())
                qFatal("the first load failed: %s", qPrintable(boxes.texts().join(QLatin1Char('|'))));
            config.clearRequests();
        }
        config.setReply(path, reply);
        QElapsedTimer clock;
        clock.start();
        if (entry == Entry::StartUp)
            client.ana.show();
        else
            QTest::mouseClick(controls::cxButton2(client.ana), Qt::LeftButton);
        return clock.elapsed();
    }

    // How long an event posted now waits before the thread handles it.
    static qint64 answerDelay()
    {
        QElapsedTimer clock;
        clock.start();
        bool handled = false;
        QTimer::singleShot(0, qApp, [&] { handled = true; });
        if (!QTest::qWaitFor([&] { return handled; }, 5000))
            return -1;
        return clock.elapsed();
    }

    QStringList texts() const
    {
        QStringList out = boxes.texts();
        for (QString &t : out) {
            t.replace(QRegularExpression(QStringLiteral("after \\d+ ms")), QStringLiteral("after N ms"));
            t.replace(QRegularExpression(QStringLiteral("after \\d+ milliseconds")),
                      QStringLiteral("after N milliseconds"));
            t.replace(QRegularExpression(QStringLiteral("port \\d+ ")), QStringLiteral("port P "));
            // A drip's count of bytes depends on when its first byte left.
            t.replace(QRegularExpression(QStringLiteral("with \\d+ out of")), QStringLiteral("with K out of"));
        }
        return out;
    }

    TempWorkingDir dir;
    LoopbackServer config;
    ClientFixture client;
    MessageBoxRecorder boxes;
};

struct Fault {
    Reply reply;            // at prport.dat, the second request
    QString host;           // "refused" or "reset": a host of its own in place of the scripted one
    QString text;           // the box's text, the run's own figures replaced
    bool atTimeOut = false; // ends when the client's time-out runs out
};

} // namespace

Q_DECLARE_METATYPE(Fault)
Q_DECLARE_METATYPE(Entry)

class TestConfigHostFaults : public QObject {
    Q_OBJECT
    QTemporaryDir m_config;

private slots:
    void initTestCase() { qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit()); }

    void failingReply_data()
    {
        QTest::addColumn<Entry>("entry");
        QTest::addColumn<Fault>("fault");
        Reply drip = Reply::ok("31283128312831283128"); // 20 bytes at one a second: never complete
        drip.kind = Reply::Drip;
        drip.dripMs = 1000;
        const QList<std::pair<const char *, Fault>> faults{
            {"refused",
             {{},
              QStringLiteral("refused"),
              QStringLiteral("Failed to connect to 127.0.0.1 port P after N ms: Couldn't connect to server.")}},
            {"reset mid-body",
             {{}, QStringLiteral("reset"), QStringLiteral("Recv failure: Connection reset by peer.")}},
            {"301", {Reply::redirect(301, serverPath), {}, QStringLiteral("HTTP/1.1 301 Moved Permanently.")}},
            {"302", {Reply::redirect(302, serverPath), {}, QStringLiteral("HTTP/1.1 302 Found.")}},
            {"404", {Reply::error(404, "Not Found"), {}, QStringLiteral("HTTP/1.1 404 Not Found.")}},
            {"500",
             {Reply::error(500, "Internal Server Error"), {}, QStringLiteral("HTTP/1.1 500 Internal Server Error.")}},
            {"hang",
             {Reply::of(Reply::Hang),
              {},
              QStringLiteral("Operation timed out after N milliseconds with 0 bytes received."),
              true}},
            {"drip of a byte a second",
             {drip,
              {},
              QStringLiteral("Operation timed out after N milliseconds with K out of 20 bytes received."),
              true}},
        };
        for (const auto &[name, fault] : faults) {
            if (fault.host.isEmpty()) // a separate host fails from the first request on: start-up only
                QTest::addRow("AYARLAR, %s", name) << Entry::Ayarlar << fault;
            QTest::addRow("start-up, %s", name) << Entry::StartUp << fault;
        }
    }
    void failingReply()
    {
        QFETCH(Entry, entry);
        QFETCH(Fault, fault);
        // A host of its own that answers each request with the head and half of the body, then resets.
        std::optional<LoopbackServer> resetter;
        QString host;
        if (fault.host == QLatin1String("refused"))
            host = QStringLiteral("127.0.0.1:%1").arg(freeLoopbackPort());
        if (fault.host == QLatin1String("reset")) {
            Reply halfThenReset = Reply::ok("31283128313128312831");
            halfThenReset.kind = Reply::ResetMidBody;
            resetter.emplace();
            resetter->setDefaultReply(halfThenReset);
            host = QStringLiteral("127.0.0.1:%1").arg(resetter->port());
        }
        Rig rig(host);
        const auto before = snapshot(rig.dir.path());
        const auto keyBefore = snapshot(m_config.path());
        const qint64 held = rig.run(entry, fault.host.isEmpty() ? prportPath : QByteArray("/unused"), fault.reply);
        const qint64 answer = Rig::answerDelay();

        // One default error box: the title, a stop icon, one OK, the library's text with a full stop.
        QCOMPARE(rig.texts(), QStringList{fault.text});
        const ShownBox &box = rig.boxes.boxes().front();
        QCOMPARE(box.caption, QStringLiteral("Telvorix Müşteri Paneli"));
        QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(box.buttons, QStringList{QStringLiteral("OK")});

        const long timeOut = platform::HttpClient::totalTimeoutMs;
        if (fault.atTimeOut)
            QVERIFY2(held >= timeOut - 50 && held < timeOut + 2000, qPrintable(QString::number(held)));
        else
            QVERIFY2(held < 2000, qPrintable(QString::number(held)));
        QVERIFY2(answer >= 0 && answer < 2000, qPrintable(QString::number(answer)));
        qInfo("held the thread %lld ms, the next event waited %lld ms", held, answer);

        // The load ended at the failing request: no dialog, and nothing after the retrieval ran.
        QVERIFY(!rig.client.ayar.isVisible());
        QVERIFY(rig.client.ana.isVisible());
        if (entry == Entry::StartUp) {
            QVERIFY(rig.client.state.PANELURL.isEmpty());
            QCOMPARE(rig.client.state.wb->ProxySettings.Address, QStringLiteral("127.0.0.1")); // the default
        }
        QCOMPARE(snapshot(rig.dir.path()), before);
        QCOMPARE(snapshot(m_config.path()), keyBefore);
        // The countdown goes on.
        const qint16 count = rig.client.state.kalansure;
        QTRY_VERIFY_WITH_TIMEOUT(rig.client.state.kalansure < count, 3000);
    }

    // At start-up the retrieval runs whatever mode the user saved. When the configuration host
    // cannot be reached and "bin\oto.dat" does not say "1", its box is shown and the load goes on:
    // the corporate address, the server number, the panel address and the saved manual server are in
    // force, and AYARLAR opens the dialog without asking the host again. With "1" the load ends there.
    void startUpInManualModeGoesOnWithoutTheHost_data()
    {
        QTest::addColumn<QString>("host"); // "refused", or the scripted host hanging at server.dat
        QTest::addColumn<QByteArray>("otoFile");
        QTest::addColumn<bool>("goesOn");
        for (const QString &host : {QStringLiteral("refused"), QStringLiteral("hang")}) {
            const auto shown = [](QByteArray oto) { return oto.replace("\r", "\\r").replace("\n", "\\n"); };
            for (const QByteArray &oto : {QByteArray("0"), QByteArray(""), QByteArray(" 0\r\n"), QByteArray("yes")})
                QTest::addRow("%s, oto.dat \"%s\": goes on", qPrintable(host), shown(oto).constData())
                    << host << oto << true;
            for (const QByteArray &oto : {QByteArray("1"), QByteArray("1\r\n")})
                QTest::addRow("%s, oto.dat \"%s\": ends", qPrintable(host), shown(oto).constData())
                    << host << oto << false;
        }
    }
    void startUpInManualModeGoesOnWithoutTheHost()
    {
        QFETCH(QString, host);
        QFETCH(QByteArray, otoFile);
        QFETCH(bool, goesOn);
        const bool refused = host == QLatin1String("refused");
        Rig rig(refused ? QStringLiteral("127.0.0.1:%1").arg(freeLoopbackPort()) : QString());
        rig.dir.put(QStringLiteral("bin/oto.dat"), otoFile);
        rig.dir.put(QStringLiteral("bin/kurumsal.dat"), "santral.firma.test");
        const auto before = snapshot(rig.dir.path());
        rig.run(Entry::StartUp, serverPath, Reply::of(Reply::Hang));

        const QString failure =
            refused ? QStringLiteral("Failed to connect to 127.0.0.1 port P after N ms: Couldn't connect to server.")
                    : QStringLiteral("Operation timed out after N milliseconds with 0 bytes received.");
        QCOMPARE(rig.texts(), QStringList{failure});
        QCOMPARE(rig.boxes.boxes().front().icon, QMessageBox::Critical);
        QCOMPARE(rig.config.requests().size(), size_t(refused ? 0 : 1));
        Tayar &ayar = rig.client.ayar;
        QCOMPARE(controls::autoserver(ayar)->text(), QStringLiteral("0.0.0.0"));
        const platform::browser::ProxySettingsGroup &proxy = rig.client.state.wb->ProxySettings;
        if (goesOn) {
            QCOMPARE(rig.client.state.kurumsalbox->text(), QStringLiteral("santral.firma.test"));
            QCOMPARE(controls::pbx(ayar)->text(), QString()); // not read beside a corporate address
            QCOMPARE(rig.client.state.PANELURL, QStringLiteral("https://santral.telvorix.test/dahili"));
            QVERIFY(!controls::oto(ayar)->isChecked());
            QVERIFY(controls::server(ayar)->isEnabled());
            QCOMPARE(proxy.Address, QStringLiteral("127.0.0.4"));
            QCOMPARE(proxy.Port, 8080);
        } else {
            QCOMPARE(rig.client.state.kurumsalbox->text(), QString());
            QVERIFY(rig.client.state.PANELURL.isEmpty());
            QVERIFY(controls::oto(ayar)->isChecked());
            QCOMPARE(proxy.Address, QStringLiteral("127.0.0.1")); // the default
        }
        QCOMPARE(snapshot(rig.dir.path()), before);

        // AYARLAR in manual mode neither asks the host nor fails: the dialog opens.
        rig.config.clearRequests();
        QTest::mouseClick(controls::cxButton2(rig.client.ana), Qt::LeftButton);
        if (goesOn) {
            QCOMPARE(rig.texts(), QStringList{failure});
            QCOMPARE(rig.config.requests().size(), size_t(0));
            QVERIFY(ayar.isVisible());
            QCOMPARE(proxy.Address, QStringLiteral("127.0.0.4"));
            QCOMPARE(snapshot(rig.dir.path()), before);
            ayar.hide();
        } else {
            QCOMPARE(rig.texts(), (QStringList{failure, failure}));
            QVERIFY(!ayar.isVisible());
        }
    }

    // Bodies of a successful reply that no configuration host should send: taken as they are.
    void oddBodies_data()
    {
        QTest::addColumn<Entry>("entry");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("failure"); // the one box, if any
        const QByteArray nuls("127.0.0.3\0\0junk\0", 17);
        const QByteArray high("\xDE\xFE\xDD\xFD\xD0\xF0\x80\x9F\xFF", 9);
        const QList<std::tuple<const char *, QByteArray, QByteArray, QString>> rows{
            {"address of the largest body taken", serverPath, QByteArray(platform::HttpClient::largestBody, 'a'),
             QString()},
            {"user of the largest body taken", userPath, QByteArray(platform::HttpClient::largestBody, 'u'), QString()},
            {"NUL bytes in the address", serverPath, nuls, QString()},
            {"NUL bytes in the password", passPath, nuls, QString()},
            {"bytes above 127 in the user", userPath, high, QString()},
            {"port no number", prportPath, QByteArray("31 28\r\n"),
             QStringLiteral("'31 28' is not a valid integer value.")},
            {"port with bytes above 127", prportPath, QByteArray("3128\xFD"),
             QStringLiteral("'3128ı' is not a valid integer value.")},
            {"port of NUL bytes", prportPath, QByteArray("\0\0", 2),
             QStringLiteral("'' is not a valid integer value.")},
        };
        for (const auto &[name, path, body, failure] : rows) {
            QTest::addRow("start-up, %s", name) << Entry::StartUp << path << body << failure;
            QTest::addRow("AYARLAR, %s", name) << Entry::Ayarlar << path << body << failure;
        }
    }
    void oddBodies()
    {
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, body);
        QFETCH(QString, failure);
        QFETCH(Entry, entry);
        Rig rig;
        const auto before = snapshot(rig.dir.path());
        const qint64 held = rig.run(entry, path, Reply::ok(body));
        const qint64 answer = Rig::answerDelay();
        qInfo("held the thread %lld ms, the next event waited %lld ms", held, answer);

        // All four requests were made; the body is shown as received, in the client's 8-bit text.
        QCOMPARE(rig.config.requests().size(), size_t(4));
        QCOMPARE(rig.texts(), failure.isEmpty() ? QStringList() : QStringList{failure});
        Tayar &ayar = rig.client.ayar;
        const QString shown = path == serverPath   ? controls::autoserver(ayar)->text()
                              : path == prportPath ? controls::autoprport(ayar)->text()
                              : path == userPath   ? controls::autouser(ayar)->text()
                                                   : controls::autopass(ayar)->value();
        QCOMPARE(shown.size(), body.size());
        QVERIFY(shown == platform::fromAnsi(body));
        // The load went on to its end: the panel address is built, oto read; only a port that is no
        // number stops it, at the conversion, with nothing applied.
        QCOMPARE(rig.client.state.PANELURL, QStringLiteral("https://santral4.telvorix.test/dahili"));
        QVERIFY(controls::oto(ayar)->isChecked());
        QCOMPARE(ayar.isVisible(), entry == Entry::Ayarlar && failure.isEmpty());
        if (failure.isEmpty() && path != serverPath)
            QCOMPARE(rig.client.state.wb->ProxySettings.Port, 3128);
        if (!failure.isEmpty())
            QCOMPARE(rig.client.state.wb->ProxySettings.Port, entry == Entry::StartUp ? 9 : 3128);
        QCOMPARE(snapshot(rig.dir.path()), before);
        QVERIFY2(answer >= 0 && answer < 2000, qPrintable(QString::number(answer)));
        ayar.hide();
    }

    // A body beyond the bound ends its request like any failing one: one box saying so, the label
    // of that value with its old text, no later request, nothing after the retrieval, no file touched.
    void tooLargeBody_data()
    {
        QTest::addColumn<Entry>("entry");
        QTest::addColumn<QByteArray>("path");
        for (const QByteArray &path : {serverPath, prportPath, userPath, passPath}) {
            QTest::addRow("start-up, %s", path.constData()) << Entry::StartUp << path;
            QTest::addRow("AYARLAR, %s", path.constData()) << Entry::Ayarlar << path;
        }
    }
    void tooLargeBody()
    {
        QFETCH(Entry, entry);
        QFETCH(QByteArray, path);
        Rig rig;
        const auto before = snapshot(rig.dir.path());
        Tayar &ayar = rig.client.ayar;
        rig.run(entry, path, Reply::ok(QByteArray(16 << 20, '1')));

        QCOMPARE(rig.texts(), QStringList{QStringLiteral("The reply is larger than 65536 bytes.")});
        // Each label in request order: its text before any retrieval, and the value served.
        const QList<std::tuple<QByteArray, QString, QString, QString>> labels{
            {serverPath, controls::autoserver(ayar)->text(), QStringLiteral("0.0.0.0"), QStringLiteral("127.0.0.3")},
            {prportPath, controls::autoprport(ayar)->text(), QStringLiteral("0000"), QStringLiteral("3128")},
            {userPath, controls::autouser(ayar)->text(), QStringLiteral("---------"), QStringLiteral("kullan\u0131")},
            {passPath, controls::autopass(ayar)->value(), QString(), QStringLiteral("gizli12")},
        };
        qsizetype failing = 0;
        while (std::get<0>(labels[failing]) != path)
            ++failing;
        QCOMPARE(rig.config.requests().size(), size_t(failing + 1));
        // Those before the failing request hold what was served; the others their old texts, which
        // for AYARLAR are those of the first load.
        for (qsizetype i = 0; i < labels.size(); ++i) {
            const auto &[labelPath, shown, initial, served] = labels[i];
            QCOMPARE(shown, i < failing || entry == Entry::Ayarlar ? served : initial);
        }
        QVERIFY(!ayar.isVisible());
        if (entry == Entry::StartUp)
            QVERIFY(rig.client.state.PANELURL.isEmpty());
        QCOMPARE(snapshot(rig.dir.path()), before);
    }

    // A port of the largest body taken fails at the conversion like any other port that is no
    // number; its box shows the text's beginning and end only, since a box of the whole text takes
    // long to lay out (measured: 5.5 s for 1 MB).
    void longPortBodyGivesABoxOfReadableSize()
    {
        Rig rig;
        const qint64 held =
            rig.run(Entry::StartUp, prportPath, Reply::ok(QByteArray(platform::HttpClient::largestBody, '9')));
        qInfo("held the thread %lld ms", held);
        QCOMPARE(rig.boxes.boxes().size(), size_t(1));
        const QString text = rig.boxes.boxes().front().text;
        QVERIFY2(text.size() <= 1024, qPrintable(QString::number(text.size())));
        QVERIFY(text.startsWith(QStringLiteral("'9999")));
        QVERIFY(text.contains(QChar(0x2026)));
        QVERIFY(text.endsWith(QStringLiteral("9999' is not a valid integer value.")));
        QCOMPARE(controls::autoprport(rig.client.ayar)->text().size(), platform::HttpClient::largestBody);
        QCOMPARE(rig.client.state.wb->ProxySettings.Port, 9); // nothing applied
    }
};

TELVORIX_TEST_MAIN(TestConfigHostFaults)
#include "tst_config_host_faults.moc"
