// The settings load at start-up and in AYARLAR: the settings files and the configuration host's four
// files into the dialog and the main window, its failures, and what runs or is skipped after it.
#include "platform/browser/proxy_settings_browser.h"
#include "platform/failure.h"
#include "platform/http/http_client.h"
#include "platform/key/data_protection.h"
#include "support/client_fixture.h"
#include "support/fetchers.h"
#include "support/loopback_server.h"
#include "support/message_box_recorder.h"
#include "support/scoped_env.h"
#include "support/temp_working_dir.h"
#include "support/test_main.h"
#include "support/tinyproxy.h" // freeLoopbackPort
#include "support/window_controls.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <unistd.h>

namespace {

using Reply = LoopbackServer::Reply;
// Settings files by short name ("server" is bin/server.dat); a name that is not there has no file.
using Files = QMap<QString, QByteArray>;
using Replies = QMap<QByteArray, Reply>;

// These paths serve both as keys for the replies and as expected values in the request lists.
// fourPaths gives the order in which a full load asks for them, and it must stay below the four
// constants it copies.
const QByteArray serverPath = "/Upload/Files/server.dat";
const QByteArray prportPath = "/Upload/Files/prport.dat";
const QByteArray userPath = "/Upload/Files/user.dat";
const QByteArray passPath = "/Upload/Files/pass.dat";
const QList<QByteArray> fourPaths{serverPath, prportPath, userPath, passPath};
// Compared character for character, so the double space after "kismindan" belongs to the expected
// text. The box appears when kurumsal.dat and pbx.dat are both empty once trimmed.
const QString noServerNumber =
    QStringLiteral("ayarlar kismindan  sunucunuzu seçiniz veya kurumsal sunucu ismi giriniz");

// The values differ from those in standardReplies, so a comparison shows which source filled a
// field: 8080 can come only from prport.dat, 3128 only from the host. kurumsal is empty because a
// filled one keeps pbx.dat from being read.
Files standardFiles()
{
    return {{QStringLiteral("server"), "127.0.0.4"},
            {QStringLiteral("prport"), "8080"},
            {QStringLiteral("user"), "kullanici"},
            {QStringLiteral("pass"), "parola"},
            {QStringLiteral("oto"), "1"},
            {QStringLiteral("kurumsal"), ""},
            {QStringLiteral("pbx"), "4"}};
}

// The byte 0xFD is ı in the Turkish single-byte code pages and is not valid UTF-8. loaded()
// expects "kullanı", so this reply also checks how the body is decoded.
Replies standardReplies()
{
    return {{serverPath, Reply::ok("127.0.0.3")},
            {prportPath, Reply::ok("3128")},
            {userPath, Reply::ok("kullan\xFD")},
            {passPath, Reply::ok("gizli12")}};
}

// What a load leaves where the user and the browser meet it.
struct Settings {
    // autopass holds the real value and autopassShown the text on screen. They are compared
    // separately because they differ: "gizli12" shows as seven asterisks, and an empty value still
    // shows the designed zeros.
    QString autoserver, autoprport, autouser, autopass, autopassShown;
    bool oto = true;
    QString server, prport, user, pass, pbx, kurumsalbox, panelUrl;
    QString proxyAddress;
    qint32 proxyPort = 0;

    // A new field joins the comparison by itself, but toString, observe, untouched and loaded list
    // the fields by hand and have to be extended with it.
    bool operator==(const Settings &) const = default;
};

// QCOMPARE finds this overload through the argument's namespace and prints its result when two
// Settings differ. QTest releases the text with delete[], hence qstrdup, which allocates with
// new[].
char *toString(const Settings &s)
{
    // Each arg call fills the lowest-numbered markers still open: the first takes %1 to %9, the
    // second %10 to %14, the last %15. Moving a value between the calls shifts everything after
    // it.
    const QString text = QStringLiteral("auto[%1|%2|%3|%4 shown %5] oto=%6 server=%7 prport=%8 user=%9 pass=%10 "
                                        "pbx=%11 kurumsal=%12 PANELURL=%13 proxy=%14:%15")
                             .arg(s.autoserver, s.autoprport, s.autouser, s.autopass, s.autopassShown,
                                  s.oto ? QStringLiteral("1") : QStringLiteral("0"), s.server, s.prport, s.user)
                             .arg(s.pass, s.pbx, s.kurumsalbox, s.panelUrl, s.proxyAddress)
                             .arg(s.proxyPort);
    // Line breaks are written out as \r and \n, so that values differing only in a trailing break
    // can be told apart in the failure message.
    return qstrdup(text.toUtf8().replace("\r", "\\r").replace("\n", "\\n").constData());
}

// Reads the controls, the shared state and the browser's proxy settings without changing them. The
// initialisers are matched by position, so their order has to follow the declaration of Settings;
// two swapped strings would still compile.
Settings observe(const ClientFixture &c)
{
    const Tayar &a = c.ayar;
    return {controls::autoserver(a)->text(),
            controls::autoprport(a)->text(),
            controls::autouser(a)->text(),
            controls::autopass(a)->value(),
            controls::autopass(a)->text(),
            controls::oto(a)->isChecked(),
            controls::server(a)->text(),
            controls::prport(a)->text(),
            controls::user(a)->text(),
            controls::pass(a)->text(),
            controls::pbx(a)->text(),
            c.state.kurumsalbox->text(),
            c.state.PANELURL,
            c.state.wb->ProxySettings.Address,
            c.state.wb->ProxySettings.Port};
}

// Nothing loaded: the designed values and the default connection server of the test endpoints.
Settings untouched()
{
    // The manual port field already holds "8888" by design and oto starts ticked. The last two
    // values are the proxy before any load has replaced it.
    return {QStringLiteral("0.0.0.0"),
            QStringLiteral("0000"),
            QStringLiteral("---------"),
            QString(),
            QStringLiteral("000000000000"),
            true,
            QString(),
            QStringLiteral("8888"),
            QString(),
            QString(),
            QString(),
            QString(),
            QString(),
            QStringLiteral("127.0.0.1"),
            9};
}

// The standard files and replies loaded in full.
Settings loaded()
{
    // Both pairs are in the dialog, the retrieved one and the one from the files. The proxy takes
    // the retrieved pair because oto is ticked; the 4 from pbx.dat ends up in the host name of the
    // panel address.
    return {QStringLiteral("127.0.0.3"),
            QStringLiteral("3128"),
            QStringLiteral("kullanı"),
            QStringLiteral("gizli12"),
            QStringLiteral("*******"),
            true,
            QStringLiteral("127.0.0.4"),
            QStringLiteral("8080"),
            QStringLiteral("kullanici"),
            QStringLiteral("parola"),
            QStringLiteral("4"),
            QString(),
            QStringLiteral("https://santral4.telvorix.test/dahili"),
            QStringLiteral("127.0.0.3"),
            3128};
}

// The settings files of the standard set read in, nothing else.
Settings filesUpToPass()
{
    // The state expected when a request fails. That pbx and panelUrl are still empty shows that
    // the requests come after pass.dat but before the panel address is built.
    Settings s = untouched();
    s.server = QStringLiteral("127.0.0.4");
    s.prport = QStringLiteral("8080");
    s.user = QStringLiteral("kullanici");
    s.pass = QStringLiteral("parola");
    return s;
}

// A working directory with the given settings files, a configuration host answering the given
// replies, the three windows joined against it, and every message box answered.
struct Rig {
    // Members are built in the order they are declared, not in the order of this list: client
    // needs the port of config and the value of unreachablePort, so both are declared above it.
    // The settings files are written after the client exists, which is early enough because the
    // load runs on show or on a click.
    explicit Rig(const Files &files = standardFiles(), const Replies &replies = standardReplies(),
                 bool reachable = true)
        : unreachablePort(reachable ? 0 : freeLoopbackPort()), client(endpoints(config, unreachablePort))
    {
        // A name absent from the map gets no file at all, which is how the rows for an absent file
        // are made; an empty value gives a file of zero bytes.
        for (auto it = files.begin(); it != files.end(); ++it)
            dir.put(QStringLiteral("bin/%1.dat").arg(it.key()), it.value());
        for (auto it = replies.begin(); it != replies.end(); ++it)
            config.setReply(it.key(), it.value());
    }

    // Static because it is called from the constructor's initialiser list, when client does not
    // exist yet. It therefore receives what it needs as arguments.
    static platform::Endpoints endpoints(const LoopbackServer &config, quint16 unreachablePort)
    {
        platform::Endpoints e = testEndpoints();
        // Port 0 stands for "use the real server". With any other value config still runs, but the
        // client is pointed at the free port, so config has to end up with no requests.
        e.configHost = unreachablePort ? QStringLiteral("127.0.0.1:%1").arg(unreachablePort)
                                       : QString::fromLatin1(config.hostPort());
        return e;
    }

    // The box texts with the run's own figures put back in their placeholders.
    QStringList boxTexts() const
    {
        // The temporary directory, the elapsed times and the free port change from run to run, so
        // they are replaced before the texts are compared with fixed strings.
        QStringList texts = boxes.texts();
        for (QString &t : texts) {
            t.replace(dir.file(QStringLiteral("bin")), QStringLiteral("%bin%"));
            // The two time patterns do not overlap: "after 12 ms" matches here, while "after 12
            // milliseconds" does not, since "mi" is not "ms", and is left for the next one.
            t.replace(QRegularExpression(QStringLiteral("after \\d+ ms")), QStringLiteral("after N ms"));
            t.replace(QRegularExpression(QStringLiteral("after \\d+ milliseconds")),
                      QStringLiteral("after N milliseconds"));
            // The space after the number keeps port 4000 from matching the start of "port 40001 ".
            // With a reachable host the port is 0 and there is nothing to replace.
            if (unreachablePort)
                t.replace(QStringLiteral("port %1 ").arg(unreachablePort), QStringLiteral("port %port% "));
        }
        return texts;
    }

    // In order of arrival with repeats kept, so a request that was tried again appears twice.
    QList<QByteArray> requestedPaths() const
    {
        QList<QByteArray> paths;
        for (const auto &r : config.requests())
            paths << r.path;
        return paths;
    }

    // Declaration order matters here: client is built after the directory and the server it works
    // with and is destroyed before them, and boxes, declared last, goes first.
    TempWorkingDir dir;
    LoopbackServer config;
    const quint16 unreachablePort;
    ClientFixture client;
    MessageBoxRecorder boxes;
};

// The defaults describe an automatic load that succeeds in full. A row changes only what differs
// from that, so changing a default changes the meaning of the rows that leave it alone.
struct StartUpCase {
    Files files = standardFiles();
    Replies replies = standardReplies();
    bool reachable = true;
    QStringList boxes;
    QList<QByteArray> requests = fourPaths;
    Settings after = loaded();
    bool endsNormally = true; // and so the full-screen toggle runs after it
};

// otoBefore and pbxBefore are put into the dialog before the click, apart from what the files say.
// The tick at that moment, not oto.dat, decides whether the host is asked; oto.dat takes effect
// later in the load.
struct AyarlarCase {
    Files files = standardFiles();
    Replies replies = standardReplies();
    bool otoBefore = true;
    QString pbxBefore;
    QStringList boxes;
    int requests = 4;
    bool otoAfter = true;
    bool dialogShown = true;
    Files filesAfter = standardFiles();
};

} // namespace

// QTest columns carry their values in QVariant, which needs the types declared. The macro has to
// stand at global scope, after the complete types and before the first use.
Q_DECLARE_METATYPE(StartUpCase)
Q_DECLARE_METATYPE(AyarlarCase)

class TestSettingsLoad : public QObject {
    Q_OBJECT
    QTemporaryDir m_config;

private slots:
    void initTestCase()
    {
        // Set before any test runs, so that what is kept under the configuration directory, such
        // as the data protection key, goes into a temporary one and not into the user's own.
        qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
        // The fetcher the start-up prepared, taken and let go: each row counts its own.
        {
            // Constructing the client takes over the prepared fetcher and leaving the block lets
            // it go. The fetcher does not end at once, so the count is polled for up to two
            // seconds.
            const platform::HttpClient prepared;
        }
        QTRY_COMPARE_WITH_TIMEOUT(fetchers().size(), 0, 2000);
    }

    // The first load, run by the main window's show handler.
    void startUp_data()
    {
        // The column name has to equal the variable name in QFETCH, here "c".
        QTest::addColumn<StartUpCase>("c");
        QTest::newRow("automatic, every file present") << StartUpCase{};
        {
            // The expected result stays that of loaded(). Padding the empty kurumsal.dat leaves it
            // with nothing but blanks, and it must still count as empty, or pbx.dat would not be
            // read.
            StartUpCase c;
            for (auto it = c.files.begin(); it != c.files.end(); ++it)
                it.value() = "  " + it.value() + " \r\n\r\n";
            QTest::newRow("file values are trimmed") << c;
        }
        {
            // oto is ticked by design when the load begins, so the four requests are made. Then
            // oto.dat removes the tick and the proxy is taken from server.dat and prport.dat
            // instead of from the replies.
            StartUpCase c;
            c.files[QStringLiteral("oto")] = "0";
            c.after.oto = false;
            c.after.proxyAddress = QStringLiteral("127.0.0.4");
            c.after.proxyPort = 8080;
            QTest::newRow("oto.dat 0 still retrieves, then manual") << c;
        }
        // After trimming, the text has to be exactly "1" to tick the box. "01" is not read as a
        // number, "true" not as a word, and an empty file means unticked.
        for (const QByteArray &oto : {QByteArray("01"), QByteArray("true"), QByteArray(""), QByteArray("1 1")}) {
            StartUpCase c;
            c.files[QStringLiteral("oto")] = oto;
            c.after.oto = false;
            c.after.proxyAddress = QStringLiteral("127.0.0.4");
            c.after.proxyPort = 8080;
            QTest::addRow("oto.dat \"%s\" unticks", oto.constData()) << c;
        }
        {
            // Nothing listens on the chosen port, so the first connection fails. The values from
            // the files stay in the dialog, and neither the panel address nor the proxy is
            // touched.
            StartUpCase c;
            c.reachable = false;
            c.boxes = QStringList{
                QStringLiteral("Failed to connect to 127.0.0.1 port %port% after N ms: Couldn't connect to server.")};
            c.requests = {};
            c.after = filesUpToPass();
            c.endsNormally = false;
            QTest::newRow("configuration host unreachable") << c;
        }
        {
            // Each reply goes into its field as it arrives and is not taken back: the address from
            // the first request remains although the second ends the load, and the third and
            // fourth are never sent.
            StartUpCase c;
            c.replies[prportPath] = Reply::error(404, "Not Found");
            c.boxes = QStringList{QStringLiteral("HTTP/1.1 404 Not Found.")};
            c.requests = {serverPath, prportPath};
            c.after = filesUpToPass();
            c.after.autoserver = QStringLiteral("127.0.0.3");
            c.endsNormally = false;
            QTest::newRow("second request fails after the first") << c;
        }
        {
            // The reply breaks off on the fourth path, so three retrieved values stay and the
            // password does not. The path is expected twice because of the second attempt.
            StartUpCase c;
            c.replies[passPath] = Reply::of(Reply::Reset);
            c.boxes = QStringList{QStringLiteral("Recv failure: Connection reset by peer.")};
            // A kept-alive connection that breaks before any reply byte is tried once more afresh.
            c.requests = {serverPath, prportPath, userPath, passPath, passPath};
            c.after = filesUpToPass();
            c.after.autoserver = QStringLiteral("127.0.0.3");
            c.after.autoprport = QStringLiteral("3128");
            c.after.autouser = QStringLiteral("kullanı");
            c.endsNormally = false;
            QTest::newRow("last request reset") << c;
        }
        {
            // The redirection points to a path the server would answer. Had it been followed, that
            // path would appear in the request list as a second entry.
            StartUpCase c;
            c.replies[serverPath] = Reply::redirect(302, prportPath);
            c.boxes = QStringList{QStringLiteral("HTTP/1.1 302 Found.")};
            c.requests = {serverPath};
            c.after = filesUpToPass();
            c.endsNormally = false;
            QTest::newRow("redirection is not followed") << c;
        }
        {
            // The dialog keeps the bodies as received, line breaks included, while the proxy still
            // gets the bare address and port: " 3128\n" is shown as it is but applied as 3128. The
            // mask stays at seven asterisks although the value now has nine characters.
            StartUpCase c;
            c.replies[serverPath] = Reply::ok("127.0.0.3\r\n");
            c.replies[prportPath] = Reply::ok(" 3128\n");
            c.replies[passPath] = Reply::ok("gizli12\r\n");
            c.after.autoserver = QStringLiteral("127.0.0.3\r\n");
            c.after.autoprport = QStringLiteral(" 3128\n");
            c.after.autopass = QStringLiteral("gizli12\r\n");
            QTest::newRow("bodies ending in a line break") << c;
        }
        {
            // A filled kurumsal.dat, here also trimmed, takes the place of the server number: pbx
            // stays empty and the panel address carries no number.
            StartUpCase c;
            c.files[QStringLiteral("kurumsal")] = " kurumsal.firma.test\r\n";
            c.files.remove(QStringLiteral("pbx")); // would fail the load if it were read
            c.after.kurumsalbox = QStringLiteral("kurumsal.firma.test");
            c.after.pbx = QString();
            c.after.panelUrl = QStringLiteral("https://santral.telvorix.test/dahili");
            QTest::newRow("kurumsal.dat filled, pbx.dat not read") << c;
        }
        {
            // The box here is a notice, not a failure: endsNormally stays true, the proxy is
            // applied, and the panel address falls back to the form without a number.
            StartUpCase c;
            c.files[QStringLiteral("pbx")] = " \r\n";
            c.boxes = QStringList{noServerNumber};
            c.after.pbx = QString();
            c.after.panelUrl = QStringLiteral("https://santral.telvorix.test/dahili");
            QTest::newRow("empty kurumsal.dat and pbx.dat") << c;
        }
        {
            // In contrast to an empty pbx.dat, an unsuitable number is dropped without a box. The
            // field stays empty and the address has no number.
            StartUpCase c;
            c.files[QStringLiteral("pbx")] = "12";
            c.after.pbx = QString();
            c.after.panelUrl = QStringLiteral("https://santral.telvorix.test/dahili");
            QTest::newRow("pbx.dat not a server number") << c;
        }
        {
            // server.dat is the first file read, so its failure leaves every observed value as
            // designed and no request is sent.
            StartUpCase c;
            c.files.remove(QStringLiteral("server"));
            c.boxes = QStringList{QStringLiteral("Cannot open file \"%bin%/server.dat\". No such file or directory.")};
            c.requests = {};
            c.after = untouched();
            c.endsNormally = false;
            QTest::newRow("server.dat missing: nothing loaded") << c;
        }
        {
            // The files are read in the order server, prport, user, pass. The two before the
            // failure keep their loaded values, and the requests are not reached.
            StartUpCase c;
            c.files.remove(QStringLiteral("user"));
            c.boxes = QStringList{QStringLiteral("Cannot open file \"%bin%/user.dat\". No such file or directory.")};
            c.requests = {};
            c.after = untouched();
            c.after.server = QStringLiteral("127.0.0.4");
            c.after.prport = QStringLiteral("8080");
            c.endsNormally = false;
            QTest::newRow("user.dat missing") << c;
        }
        {
            // oto.dat is read late: the four requests have been made and the panel address is set
            // by then. What is left out is the proxy, which keeps the value it had before the
            // load.
            StartUpCase c;
            c.files.remove(QStringLiteral("oto"));
            c.boxes = QStringList{QStringLiteral("Cannot open file \"%bin%/oto.dat\". No such file or directory.")};
            c.after.proxyAddress = QStringLiteral("127.0.0.1");
            c.after.proxyPort = 9;
            c.endsNormally = false;
            QTest::newRow("oto.dat missing: everything but the apply") << c;
        }
        {
            // The port is plain text until the proxy is set, so "abc" reaches the field without
            // complaint and the requests still run. The address is stored before the port is
            // converted, which is why one changes and the other does not.
            StartUpCase c;
            c.files[QStringLiteral("oto")] = "0";
            c.files[QStringLiteral("prport")] = "abc";
            c.boxes = QStringList{QStringLiteral("'abc' is not a valid integer value.")};
            c.after.oto = false;
            c.after.prport = QStringLiteral("abc");
            c.after.proxyAddress = QStringLiteral("127.0.0.4"); // stored, with the old port, not applied
            c.after.proxyPort = 9;
            c.endsNormally = false;
            QTest::newRow("manual port no number: the error comes last") << c;
        }
    }
    void startUp()
    {
        QFETCH(StartUpCase, c);
        // Each row starts as the entry does: with a fetcher started for this load (each row before
        // has waited for its own to go).
        platform::HttpClient::prepare();
        // Establishes that exactly one fetcher is there before the load, so that the count of zero
        // at the end means this one has gone.
        QCOMPARE(fetchers().size(), 1);
        Rig rig(c.files, c.replies, c.reachable);
        // The show handler runs the whole load before show() returns, with the boxes answered by
        // the recorder, so the results can be compared straight away.
        rig.client.ana.show();
        QCOMPARE(rig.boxTexts(), c.boxes);
        QCOMPARE(rig.requestedPaths(), c.requests);
        QCOMPARE(observe(rig.client), c.after);
        // The enabling state follows the flag through otoClick alone; the dialog was never shown.
        QCOMPARE(controls::server(rig.client.ayar)->isEnabled(), !c.after.oto);
        // The fields for the manual proxy can be edited exactly when oto is unticked, also after a
        // load that failed.
        QCOMPARE(controls::prport(rig.client.ayar)->isEnabled(), !c.after.oto);
        QVERIFY(!rig.client.ayar.isVisible());
        QVERIFY(rig.client.ana.isVisible());
        // The toggle takes the window out of its designed, maximized state; a failed load skips it.
        QCOMPARE(bool(rig.client.ana.windowState() & Qt::WindowMaximized), !c.endsNormally);
        // The load reads and writes settings files; it saves none at start-up.
        for (auto it = c.files.begin(); it != c.files.end(); ++it)
            QCOMPARE(rig.dir.bytes(QStringLiteral("bin/%1.dat").arg(it.key())), it.value());
        // The fetcher ends with the load, however it ended, also before its first request.
        QTRY_COMPARE_WITH_TIMEOUT(fetchers().size(), 0, 2000);
    }

    // AYARLAR: the load, then the dialog unless the load failed.
    void ayarlar_data()
    {
        QTest::addColumn<AyarlarCase>("c");
        {
            // The tick is off and server.dat is empty, so the fallback runs the OK command with
            // the number chosen in the dialog. It writes pbx.dat "5" over "6" and oto.dat "1"; the
            // load then reads those back and ends ticked, without having asked the host.
            AyarlarCase c;
            c.files[QStringLiteral("server")] = "";
            c.files[QStringLiteral("prport")] = "8888";
            c.files[QStringLiteral("pass")] = "";
            c.files[QStringLiteral("oto")] = "0";
            c.files[QStringLiteral("pbx")] = "6";
            c.otoBefore = false;
            c.pbxBefore = QStringLiteral("5");
            c.requests = 0;
            c.filesAfter = c.files;
            c.filesAfter[QStringLiteral("pbx")] = "5";
            c.filesAfter[QStringLiteral("oto")] = "1";
            QTest::newRow("manual, no address, server number chosen: saved as automatic") << c;
        }
        {
            // Without a chosen number the fallback shows its own box and saves nothing. The load
            // still goes on, meets the empty pbx.dat, shows the second box and opens the dialog.
            AyarlarCase c;
            c.files[QStringLiteral("server")] = "";
            c.files[QStringLiteral("oto")] = "0";
            c.files[QStringLiteral("pbx")] = "";
            c.otoBefore = false;
            c.boxes = QStringList{QStringLiteral("Sunucunuzu Seçiniz!"), noServerNumber};
            c.requests = 0;
            c.otoAfter = false;
            c.filesAfter = c.files;
            QTest::newRow("manual, no address, no server number: nothing saved") << c;
        }
        {
            // The 5 in the dialog and the 6 in the file differ on purpose: if the fallback ran
            // here, the file would change.
            AyarlarCase c;
            c.files[QStringLiteral("oto")] = "0";
            c.files[QStringLiteral("pbx")] = "6";
            c.otoBefore = false;
            c.pbxBefore = QStringLiteral("5");
            c.requests = 0;
            c.otoAfter = false;
            c.filesAfter = c.files; // an OK command would have written pbx.dat "5"
            QTest::newRow("manual with address and port: no fallback") << c;
        }
        QTest::newRow("automatic: the retrieval, then the dialog") << AyarlarCase{};
        {
            // The tick is on, yet no request is expected, because the files are read before the
            // host is asked.
            AyarlarCase c;
            c.files.remove(QStringLiteral("user"));
            c.boxes = QStringList{QStringLiteral("Cannot open file \"%bin%/user.dat\". No such file or directory.")};
            c.requests = 0;
            c.dialogShown = false;
            c.filesAfter = c.files;
            // The text that bytes() is expected to give for a file that does not exist: the load
            // must not create user.dat.
            c.filesAfter[QStringLiteral("user")] = "<missing>";
            QTest::newRow("user.dat missing: no dialog") << c;
        }
        {
            AyarlarCase c;
            c.replies[serverPath] = Reply::error(500, "Internal Server Error");
            c.boxes = QStringList{QStringLiteral("HTTP/1.1 500 Internal Server Error.")};
            c.requests = 1;
            c.dialogShown = false;
            QTest::newRow("configuration host answers an error: no dialog") << c;
        }
    }
    void ayarlar()
    {
        QFETCH(AyarlarCase, c);
        // The main window is not shown in this test, so the load at start-up has not run and the
        // click below triggers the first one.
        Rig rig(c.files, c.replies);
        Tayar &ayar = rig.client.ayar;
        // Both have to be set before the click, since the load reads them to choose between the
        // retrieval and the fallback and then overwrites them from the files.
        controls::oto(ayar)->setChecked(c.otoBefore);
        controls::pbx(ayar)->setText(c.pbxBefore);
        QTest::mouseClick(controls::cxButton2(rig.client.ana), Qt::LeftButton);
        QCOMPARE(rig.boxTexts(), c.boxes);
        QCOMPARE(int(rig.config.requests().size()), c.requests);
        QCOMPARE(controls::oto(ayar)->isChecked(), c.otoAfter);
        QCOMPARE(ayar.isVisible(), c.dialogShown);
        QCOMPARE(controls::server(ayar)->isEnabled(), !c.otoAfter);
        // Compares raw bytes, so a file rewritten with the same meaning but other content would
        // fail as well.
        for (auto it = c.filesAfter.begin(); it != c.filesAfter.end(); ++it)
            QCOMPARE(rig.dir.bytes(QStringLiteral("bin/%1.dat").arg(it.key())), it.value());
    }

    // A key file that cannot be used (cut to 5 bytes) with the password saved in protected form: the
    // password counts as empty, one plain box names the key, and the load goes on to its end. The
    // load of AYARLAR reads it again without a box and opens the dialog.
    void aKeyThatCannotBeUsedDoesNotStopTheLoad()
    {
        // A directory of its own, so that the damaged key does not reach the other tests. The
        // environment has to be switched before protectSecret is called, because that call leaves
        // its key file there.
        QTemporaryDir config;
        ScopedEnv home("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
        Files files = standardFiles();
        files[QStringLiteral("pass")] = platform::protectSecret(QStringLiteral("parola")).toLatin1();
        const QString key = config.filePath(QStringLiteral("telvorix/data-protection.key"));
        // Cut after the password has been protected: the key must exist by then, and resize would
        // fail on a file that does not.
        QVERIFY(QFile::resize(key, 5));
        Rig rig(files);
        rig.client.ana.show();
        QCOMPARE(rig.boxTexts(),
                 QStringList{QStringLiteral("Cannot open file \"%1\". It holds 5 bytes instead of 32. The saved "
                                            "password could not be read and counts as empty: restore the file "
                                            "from a backup, or remove it and save the password again.")
                                 .arg(key)});
        QCOMPARE(rig.requestedPaths(), fourPaths);
        // The rest matches a full load. The proxy does not suffer from the lost password, as it
        // comes from the retrieved pair.
        Settings after = loaded();
        after.pass = QString();
        QCOMPARE(observe(rig.client), after);
        QVERIFY(!(rig.client.ana.windowState() & Qt::WindowMaximized)); // the load ended normally

        // Cleared so that the comparison below sees the boxes of the second load alone.
        rig.boxes.clear();
        QTest::mouseClick(controls::cxButton2(rig.client.ana), Qt::LeftButton);
        QCOMPARE(rig.boxTexts(), QStringList());
        QVERIFY(rig.client.ayar.isVisible());
        rig.client.ayar.hide();
        // Neither load may repair or replace the key file, since the user is told to restore it
        // from a backup.
        QCOMPARE(QFileInfo(key).size(), 5);
    }

    // The OK command run by the fallback fails on its third file: the load ends there.
    void failingFallbackSaveEndsTheLoad()
    {
        // An empty server.dat, the tick off and a chosen number are the conditions under which the
        // load runs the OK command.
        Files files = standardFiles();
        files[QStringLiteral("server")] = "";
        files[QStringLiteral("oto")] = "0";
        Rig rig(files);
        Tayar &ayar = rig.client.ayar;
        controls::oto(ayar)->setChecked(false);
        controls::pbx(ayar)->setText(QStringLiteral("5"));
        // Another reader holds bin/prport.dat: it can still be read, not written.
        const int reader =
            ::open(QFile::encodeName(rig.dir.file(QStringLiteral("bin/prport.dat"))).constData(), O_RDONLY);
        // A shared flock lets other readers in but refuses an exclusive lock. The writer asks
        // without waiting and gets "Resource temporarily unavailable". Closing the descriptor
        // after the click releases the lock.
        QVERIFY(reader >= 0 && ::flock(reader, LOCK_SH) == 0);
        QTest::mouseClick(controls::cxButton2(rig.client.ana), Qt::LeftButton);
        ::close(reader);
        QCOMPARE(rig.boxTexts(), QStringList{QStringLiteral(
                                     "Cannot create file \"%bin%/prport.dat\". Resource temporarily unavailable.")});
        // The save is not undone: pbx.dat already has the new number while oto.dat still has the
        // old flag, although the box in the dialog is ticked by then.
        QCOMPARE(rig.dir.bytes(QStringLiteral("bin/pbx.dat")), QByteArray("5"));
        QCOMPARE(rig.dir.bytes(QStringLiteral("bin/oto.dat")), QByteArray("0"));
        QVERIFY(controls::oto(ayar)->isChecked());
        // The failure leaves the load before the panel address is built, and the dialog does not
        // open.
        QVERIFY(rig.client.state.PANELURL.isEmpty());
        QVERIFY(!ayar.isVisible());
    }

    void ayarlarWhileOpenOnlyRaisesTheDialog()
    {
        Files files = standardFiles();
        files[QStringLiteral("oto")] = "0";
        files[QStringLiteral("pbx")] = "3";
        Rig rig(files);
        Tayar &ayar = rig.client.ayar;
        QTest::mouseClick(controls::cxButton2(rig.client.ana), Qt::LeftButton); // automatic: retrieves, then manual
        QVERIFY(ayar.isVisible());
        QVERIFY(controls::server(ayar)->isEnabled());

        // Unsaved edits, and an enabling state that only a fresh FormShow would correct.
        controls::pbx(ayar)->setText(QStringLiteral("7"));
        controls::server(ayar)->setText(QStringLiteral("10.0.0.9"));
        controls::server(ayar)->setEnabled(false);
        // The first click made four requests; without clearing them the check for no requests at
        // the end could not hold.
        rig.config.clearRequests();
        QTest::mouseClick(controls::cxButton2(rig.client.ana), Qt::LeftButton);
        QVERIFY(rig.boxTexts().isEmpty());
        QVERIFY(ayar.isVisible());
        // The load does run again and replaces the unsaved edits with the values from the files: 7
        // becomes 3 again.
        QCOMPARE(controls::pbx(ayar)->text(), QStringLiteral("3"));
        QCOMPARE(controls::server(ayar)->text(), QStringLiteral("127.0.0.4"));
        QVERIFY2(!controls::server(ayar)->isEnabled(), "FormShow ran again");
        QVERIFY(rig.config.requests().empty()); // manual mode now: no retrieval
    }

    void fourRequestsInOrderOverOneConnection_data()
    {
        QTest::addColumn<Replies>("replies");
        QTest::addColumn<QList<QByteArray>>("requested");
        QTest::newRow("all four succeed") << standardReplies() << fourPaths;
        // With the third path refused, the fourth must not be asked for, and the connection must
        // be closed just as after a full load.
        Replies failing = standardReplies();
        failing[userPath] = Reply::error(404, "Not Found");
        QTest::newRow("the third fails") << failing << QList<QByteArray>{serverPath, prportPath, userPath};
    }
    void fourRequestsInOrderOverOneConnection()
    {
        QFETCH(Replies, replies);
        QFETCH(QList<QByteArray>, requested);
        // The environment's proxy and the browsers' proxy, one decoy for both: nothing may reach it.
        LoopbackServer decoy;
        // The decoy records whatever reaches it, so an empty list at the end shows that the
        // retrieval used neither proxy.
        const ScopedEnv proxy("http_proxy", "http://" + decoy.hostPort());
        Rig rig(standardFiles(), replies);
        platform::browser::ProxySettingsBrowser &wb = *rig.client.state.wb;
        for (int load = 1; load <= 2; ++load) {
            // Set again in each round, because a load that succeeds replaces the proxy with the
            // retrieved one and the second round would no longer point at the decoy.
            wb.ProxySettings.Address = QStringLiteral("127.0.0.1");
            wb.ProxySettings.Port = decoy.port();
            wb.applyProxy();
            rig.config.clearRequests();
            // Runs the load directly, without a window. In the row with the 404 it fails; guarded
            // keeps that failure from leaving the loop, so the second round takes place.
            platform::guarded([&] { rig.client.state.yukle.click(); });
            // Freed however the load ended: its connection is closed.
            QTRY_COMPARE_WITH_TIMEOUT(rig.config.openConnections(), size_t(0), 2000);
            QList<QByteArray> paths;
            for (const auto &r : rig.config.requests()) {
                paths << r.path;
                QCOMPARE(r.method, QByteArray("GET"));
                // A request sent through an HTTP proxy would carry the full address as its target;
                // here it has to be the bare path.
                QCOMPARE(r.target, r.path);
                QCOMPARE(r.connection, load); // one connection per load
            }
            QCOMPARE(paths, requested);
        }
        // Two loads, two connections: the four requests share one, and it is not carried over to
        // the next load.
        QCOMPARE(rig.config.connectionsAccepted(), 2);
        QVERIFY(decoy.requests().empty());
    }

    // No tick of the countdown is handled while the requests run; the ticks resume afterwards.
    void theLoadBlocksTheUserInterfaceThread()
    {
        Replies replies = standardReplies();
        // The address has nine characters, and 9 × 150 ms gives 1350 ms, just above the 1300 ms
        // demanded below. A shorter body or delay needs a new limit.
        Reply drip = Reply::ok("127.0.0.3");
        drip.kind = Reply::Drip;
        drip.dripMs = 150;
        replies[serverPath] = drip;
        Rig rig(standardFiles(), replies);
        Tana &ana = rig.client.ana;
        shared::ClientState &state = rig.client.state;
        QCOMPARE(state.kalansure, qint16(900));
        QElapsedTimer clock;
        clock.start();
        ana.show();
        const qint64 elapsed = clock.elapsed();
        QVERIFY2(elapsed > 1300, qPrintable(QString::number(elapsed)));
        // More than a second has passed, yet the countdown stands at 900 because the event loop
        // did not run during show(). The wait at the end runs it, and the value has to fall.
        QCOMPARE(state.kalansure, qint16(900));
        QCOMPARE(controls::autoserver(rig.client.ayar)->text(), QStringLiteral("127.0.0.3"));
        QTRY_VERIFY_WITH_TIMEOUT(state.kalansure < 900, 3000);
    }

    void aHangingHostEndsWithinTheTimeOut()
    {
        // The first request is answered and the second gets no reply at all, so the load ends
        // through the client's own time limit.
        Replies replies = standardReplies();
        replies[prportPath] = Reply::of(Reply::Hang);
        Rig rig(standardFiles(), replies);
        QElapsedTimer clock;
        clock.start();
        rig.client.ana.show();
        const qint64 elapsed = clock.elapsed();
        // The limit covers the whole load as seen by the user; the 1500 ms on top leave room for
        // the work around the request.
        QVERIFY2(elapsed < platform::HttpClient::totalTimeoutMs + 1500, qPrintable(QString::number(elapsed)));
        QCOMPARE(rig.boxTexts(),
                 QStringList{QStringLiteral("Operation timed out after N milliseconds with 0 bytes received.")});
        // The address that arrived before the time-out stays, while the port still shows its
        // designed text.
        QCOMPARE(controls::autoserver(rig.client.ayar)->text(), QStringLiteral("127.0.0.3"));
        QCOMPARE(controls::autoprport(rig.client.ayar)->text(), QStringLiteral("0000"));
        QVERIFY(rig.client.state.PANELURL.isEmpty());
    }
};

// The class with Q_OBJECT is defined in a source file and not in a header, so its generated moc
// code has to be included at the end, after the class.
TELVORIX_TEST_MAIN(TestSettingsLoad)
#include "tst_settings_load.moc"
