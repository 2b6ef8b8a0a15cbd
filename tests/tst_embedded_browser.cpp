// What the embedded browser does for its users beyond navigating: Ctrl+N swallowed, new windows of
// the client for pages that ask for one on a click, downloads saved where the user says with their
// progress shown, sign-in dialogs for servers and the connection server, a question on certificate
// errors, and cookies and cache kept across runs in the user's folders.
#include "platform/browser/proxy_settings_browser.h"
#include "platform/browser/questions/certificate_check.h"
#include "platform/browser/questions/credentials_dialog.h"
#include "platform/browser/questions/download_progress.h"
#include "platform/browser/view/client_window.h"
#include "platform/browser/view/web_page.h"
#include "support/mapped_hosts.h"
#include "support/modal_answerer.h"
#include "support/page_reading.h"
#include "support/recorded_browser.h"
#include "support/tls_server.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QShortcut>
#include <QSignalSpy>
#include <QSslCertificate>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <algorithm>
#include <csignal>
#include <cstring>

namespace {

// Runs the client's browser widget against loopback servers and checks both ends: what the widget
// shows or asks, and what the servers or the proxy recorded. Before each case init() empties the
// shared request records and restores the default reply, since many checks rest on a request being
// present or absent. Spies and dialog answerers are set up ahead of the navigation that triggers
// them, because a load or a modal dialog may arrive at any moment after it. Results that come from
// another process are polled with a time limit. The executable also serves as its own child
// process: started with --visit it opens one page and exits, which lets a case compare two
// separate runs.
const QByteArray html = "text/html";

using Browser = RecordedBrowser;

// Hidden windows are listed too, so a caller that cares about visibility checks it separately. The
// list is built anew on each call and does not own the windows, which lets init() delete what it
// finds without disturbing the walk over them.
template <class Widget>
QList<Widget *> topLevels(const QString &objectName)
{
    QList<Widget *> found;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *typed = qobject_cast<Widget *>(w); typed && w->objectName() == objectName)
            found << typed;
    return found;
}

// The child run of the persistence test: one browser of the client opens `url` and the process
// ends as the client ends, its profile written out.
int visit(int argc, char **argv)
{
    return platform::startUp(argc, argv, [&] {
        // The exit code tells the parent what happened: 0 for a page that loaded, 2 for a load
        // that failed, and 1 if no load finished before the time limit below.
        int result = 1;
        platform::browser::ProxySettingsBrowser wb;
        QObject::connect(wb.view(), &QWebEngineView::loadFinished, qApp, [&](bool ok) {
            result = ok ? 0 : 2;
            QTimer::singleShot(200, qApp, &QCoreApplication::quit); // let the cache entry be written
        });
        // Ends a load that hangs. The parent waits 40 seconds, twice this limit, so a stuck page
        // shows up as exit code 1 and not as a child that never finished.
        QTimer::singleShot(20000, qApp, &QCoreApplication::quit);
        wb.navigate(QString::fromLocal8Bit(argv[2]));
        QApplication::exec();
        return result;
    });
}

} // namespace

// Two servers tell the routes apart. www() is what the host name reaches directly, while upstream
// stands behind the proxy, so the server that recorded a request shows whether it went through the
// proxy. Their default pages differ for the same reason, "www" against "upstream".
class TestEmbeddedBrowser : public QObject {
    Q_OBJECT
public:
    explicit TestEmbeddedBrowser(const MappedHosts &hosts) : m_hosts(hosts)
    {
        upstream.setDefaultReply(LoopbackServer::Reply::ok("<html><body>upstream</body></html>", html));
    }

private:
    // Kept by reference, so the object built in main() has to outlive the test object.
    const MappedHosts &m_hosts;
    // Must be declared before the proxy, whose initializer reads this server's port. Members are
    // destroyed in reverse order, so the proxy also goes before the server it forwards to.
    LoopbackServer upstream;
    Tinyproxy proxy{upstream.port()};
    LoopbackServer &www() const { return m_hosts["www.telvorix.test"]; }

private slots:
    void init()
    {
        // Qt Test calls init() before each data row as well as before each plain case, so no row
        // sees the requests of another.
        upstream.clearRequests();
        www().clearRequests();
        // Set again each time because signInAsksForUserAndPassword() replaces it with a 401 that
        // would otherwise refuse the cases after it.
        www().setDefaultReply(LoopbackServer::Reply::ok("<html><body>www</body></html>", html));
        // A window that a failed case left open would be counted by the next.
        qDeleteAll(topLevels<platform::browser::ClientWindow>(QStringLiteral("clientWindow")));
    }

    // Ctrl+N, typed on the X display, reaches neither the page nor a shortcut of the window while
    // the view has the focus; with Alt held it is an ordinary key. The window's shortcut works from
    // any other widget.
    void ctrlNIsSwallowedInTheView()
    {
        // The page notes each key as its modifiers followed by its key code: x gives "88" and
        // Ctrl+Alt+N gives "CA78". Codes 16 to 18 are Shift, Ctrl and Alt themselves and are left
        // out, so holding a modifier adds no entry of its own.
        www().setReply("/keys", LoopbackServer::Reply::ok(
                                    "<html><body><script>var keys = [];"
                                    "document.addEventListener('keydown', e => { if (e.keyCode < 16 || e.keyCode > 18) "
                                    "keys.push((e.ctrlKey ? 'C' : '') + (e.altKey ? 'A' : '') + e.keyCode); });"
                                    "</script></body></html>",
                                    html));
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *edit = new QLineEdit(&window);
        layout->addWidget(edit);
        auto *wb = new platform::browser::ProxySettingsBrowser({}, &window);
        layout->addWidget(wb);
        window.resize(600, 400);
        int shortcuts = 0;
        auto *shortcut = new QShortcut(QKeySequence(QStringLiteral("Ctrl+N")), &window);
        connect(shortcut, &QShortcut::activated, &window, [&] { ++shortcuts; });
        // Connected before navigate(), so that a load that finishes quickly is not missed.
        QSignalSpy finished(wb->view(), &QWebEngineView::loadFinished);
        wb->applyNoProxy();
        wb->navigate(QStringLiteral("http://www.telvorix.test/keys"));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        // xdotool sends its keys to whatever holds the X input focus, so the window has to be
        // active before anything is typed.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QVERIFY(waitUntil([&] { return finished.count() >= 1; }, 15000));
        QVERIFY(finished.constFirst().constFirst().toBool());
        const auto keys = [&] { return evaluate(wb->view()->page(), QStringLiteral("keys.join(',')")).toString(); };
        // True says that xdotool ran and reported success, not that the key has been handled. The
        // key travels through the X server, so its effect has to be polled for.
        const auto type = [](const char *key) {
            return QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QString::fromLatin1(key)}) == 0;
        };

        // The view passes its focus on to an inner widget, its focus proxy, and that is the widget
        // that receives the keys. Focus is therefore set and checked there.
        QWidget *target = wb->view()->focusProxy();
        QVERIFY(target);
        target->setFocus();
        QTRY_VERIFY_WITH_TIMEOUT(target->hasFocus(), 5000);
        // Keys typed before the page has taken the focus are lost: "x" until one arrives.
        for (int i = 0; i < 50 && keys().isEmpty(); ++i) {
            QVERIFY(type("x"));
            QTest::qWait(100);
        }
        // Several x may have been typed before the first one was noticed, so only the start of the
        // list is certain.
        QVERIFY(keys().startsWith(QStringLiteral("88")));
        // Puts the list back to one known entry, since the number of x that arrived varies from
        // run to run. The three keys typed next are then compared exactly.
        evaluate(wb->view()->page(), QStringLiteral("keys = ['88']"));
        QVERIFY(type("ctrl+n"));
        QVERIFY(type("ctrl+alt+n"));
        QVERIFY(type("x"));
        // Keys arrive in the order typed, so the closing x shows that Ctrl+N has already been
        // dealt with. Had the page received it, "C78" would stand between the first two entries.
        QTRY_COMPARE_WITH_TIMEOUT(keys(), QStringLiteral("88,CA78,88"), 5000);
        QCOMPARE(shortcuts, 0);

        // The counter-check: the same key typed in the line edit does fire the shortcut, so the
        // zero above comes from the view and not from a shortcut that never works.
        edit->setFocus();
        QTRY_VERIFY_WITH_TIMEOUT(edit->hasFocus(), 5000);
        QVERIFY(type("ctrl+n"));
        QTRY_COMPARE_WITH_TIMEOUT(shortcuts, 1, 5000);
    }

    // target="_blank" and window.open on the user's click: a window of the client with a page of
    // the same profile, so it goes through the same connection server; one click, one window.
    // A script alone, at once or on a timer, opens none.
    void newWindowsOpenOnlyOnAClick_data()
    {
        QTest::addColumn<QString>("clicked");   // the element the user clicks, or none
        QTest::addColumn<QString>("script");    // run by the page itself, or none
        QTest::addColumn<QByteArray>("opened"); // the one window's address, or none
        QTest::newRow("link clicked") << "blank"
                                      << "" << QByteArray("http://www.telvorix.test/blank");
        QTest::newRow("window.open clicked") << "open"
                                             << "" << QByteArray("http://www.telvorix.test/opened");
        // One click allows one window, so of the three calls two have to be refused. The case
        // counts the windows again after a pause to catch a late second one.
        QTest::newRow("three window.open on one click") << "three"
                                                        << "" << QByteArray("http://www.telvorix.test/opened");
        // A scripted click on a link returns nothing to record, so the script adds the null
        // itself. That lets this row pass through the same wait and the same check as the
        // window.open rows.
        QTest::newRow("link clicked by a script")
            << ""
            << "document.getElementById('blank').click(); tries.push(null)" << QByteArray();
        QTest::newRow("window.open by a script")
            << ""
            << "tries.push(window.open('http://www.telvorix.test/opened'))" << QByteArray();
        QTest::newRow("window.open on a timer")
            << ""
            << "setInterval(() => tries.push(window.open('http://www.telvorix.test/opened')), 10)" << QByteArray();
    }
    void newWindowsOpenOnlyOnAClick()
    {
        QFETCH(QString, clicked);
        QFETCH(QString, script);
        QFETCH(QByteArray, opened);
        // With the body margin at 0 the three elements stack at 60 pixels each, with their middles
        // at 30, 90 and 150. All of them fit in the 300 pixel window, so nothing has to be
        // scrolled before the click.
        const char *block = " style='display:block;height:60px'";
        // The opener page is set on upstream because the browser fetches it through the proxy.
        upstream.setReply("/opener",
                          LoopbackServer::Reply::ok(
                              QByteArray("<html><body style='margin:0'><script>var tries = [];</script>"
                                         "<a id='blank' target='_blank' href='http://www.telvorix.test/blank'")
                                  + block
                                  + ">yeni</a><button id='open' onclick=\"tries.push(window.open("
                                    "'http://www.telvorix.test/opened'))\""
                                  + block
                                  + ">a\xC3\xA7</button><button id='three' onclick=\"for (let i = 0; i < 3; ++i) "
                                    "tries.push(window.open('http://www.telvorix.test/opened'))\""
                                  + block + ">3</button></body></html>",
                              html));
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *wb = new platform::browser::ProxySettingsBrowser({}, &window);
        layout->addWidget(wb);
        window.resize(400, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy finished(wb->view(), &QWebEngineView::loadFinished);
        wb->ProxySettings.Address = QStringLiteral("127.0.0.1");
        wb->ProxySettings.Port = proxy.port();
        wb->applyProxy();
        wb->navigate(QStringLiteral("http://www.telvorix.test/opener"));
        QVERIFY(waitUntil([&] { return finished.count() >= 1; }, 15000));
        QVERIFY(finished.constFirst().constFirst().toBool());
        QWebEnginePage *page = wb->view()->page();
        const auto windows = [] { return topLevels<platform::browser::ClientWindow>(QStringLiteral("clientWindow")); };
        if (!clicked.isEmpty()) {
            // A real click on the X display, at the middle of the element.
            const QVariantList box =
                evaluate(page, QStringLiteral("(r => [r.x + r.width / 2, r.y + r.height / 2])"
                                              "(document.getElementById('%1').getBoundingClientRect())")
                                   .arg(clicked))
                    .toList();
            QCOMPARE(box.size(), 2);
            // The rectangle is relative to the visible page, which fills the view, while xdotool
            // wants screen coordinates. For "three" the middle is 150 pixels below the top of the
            // view. The click has to come from the display, as one made by a script does not count
            // as the user's.
            const QPoint at = wb->view()->mapToGlobal(QPoint(box[0].toInt(), box[1].toInt()));
            QCOMPARE(QProcess::execute(QStringLiteral("xdotool"),
                                       {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                                        QStringLiteral("click"), QStringLiteral("1")}),
                     0);
        } else {
            page->runJavaScript(script);
            // Each try is refused there and then; the timer gets twenty at least.
            const int tries = script.contains(QLatin1String("setInterval")) ? 20 : 1;
            // runJavaScript() returns before the script has run, so the tries are waited for. The
            // wait also gives the next check its meaning, because every() is true for an empty
            // list.
            QVERIFY(waitUntil([&] { return evaluate(page, QStringLiteral("tries.length")).toInt() >= tries; }, 10000));
            QVERIFY(evaluate(page, QStringLiteral("tries.every(w => w === null)")).toBool());
        }
        if (opened.isEmpty()) {
            // That nothing opens cannot be waited for as an event, so a late window gets half a
            // second to appear.
            QTest::qWait(500);
            QCOMPARE(windows().size(), 0);
            // Looks at the server too: a page fetched without a window of the expected name would
            // still leave its request here.
            const auto requests = upstream.requests();
            QVERIFY(std::none_of(requests.begin(), requests.end(), [](const LoopbackServer::Request &r) {
                return r.path == "/opened" || r.path == "/blank";
            }));
            return;
        }
        QTRY_COMPARE_WITH_TIMEOUT(windows().size(), 1, 10000);
        // The pointer turns null when the window is deleted, which is how the end of the case sees
        // that closing the window also destroys it.
        QPointer<platform::browser::ClientWindow> opener = windows().constFirst();
        QVERIFY(opener->isVisible());
        QCOMPARE(opener->page()->profile(), page->profile());
        QTRY_VERIFY_WITH_TIMEOUT(proxy.requestLines().contains("GET " + opened + " HTTP/1.1"), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(opener->page()->url(), QUrl(QString::fromLatin1(opened)), 10000);
        // The other half of the proof: no request reached the host directly, neither from the
        // opener page nor from the new window.
        QVERIFY(www().requests().empty());
        QTest::qWait(500);
        QCOMPARE(windows().size(), 1);
        opener->close();
        QTRY_VERIFY_WITH_TIMEOUT(opener.isNull(), 5000);
    }

    // The process that draws the page ends under it, killed or crashed: the view says so instead
    // of turning grey, and the next navigation loads as usual.
    void aPageWhoseRendererEndsSaysSo_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("killed") << int(SIGKILL);
        QTest::newRow("crashed") << int(SIGSEGV);
    }
    void aPageWhoseRendererEndsSaysSo()
    {
        QFETCH(int, signal);
        Browser b;
        b.direct();
        b.wb.navigate(QStringLiteral("http://www.telvorix.test/ilk"));
        QVERIFY(b.waitForLoads(1));
        QVERIFY(b.lastLoadOk());
        QWebEnginePage *page = b.wb.view()->page();
        QSignalSpy ended(page, &QWebEnginePage::renderProcessTerminated);
        const qint64 renderer = page->renderProcessPid();
        // Has to hold before the kill below. A process id of 0 would make kill() signal the whole
        // process group, this test included.
        QVERIFY(renderer > 0);
        QCOMPARE(::kill(pid_t(renderer), signal), 0);
        QVERIFY(waitUntil([&] { return ended.count() >= 1; }, 10000));
        QVERIFY(waitUntil([&] { return shownText(b.wb.view()).contains(QStringLiteral("Sayfa kapandı")); }, 10000));

        b.wb.navigate(QStringLiteral("http://www.telvorix.test/sonra"));
        // Waits for the text of the new page and not for a number of loads, so it does not matter
        // how the notice about the ended page was put into the view.
        QVERIFY(waitUntil([&] { return shownText(b.wb.view()) == QStringLiteral("www"); }, 10000));
        QCOMPARE(b.wb.url(), QUrl(QStringLiteral("http://www.telvorix.test/sonra")));
        QVERIFY(b.lastLoadOk());
        // The request in the server's record shows that the page was really fetched after the
        // renderer ended.
        const auto requests = www().requests();
        QVERIFY(std::any_of(requests.begin(), requests.end(),
                            [](const LoopbackServer::Request &r) { return r.path == "/sonra"; }));
        QCOMPARE(b.errors.count(), 0);
    }

    // The user picks the file; a progress window follows the download to its end. A download is
    // no failed navigation.
    void downloadsAskWhereToSaveAndShowProgress()
    {
        // The 20000 lines come to 248890 bytes: 8 fixed characters per line plus 88890 digits in
        // all. Each line differs, so a missing, repeated or reordered piece shows when the saved
        // file is compared, and the CRLF endings would reveal any newline conversion.
        QByteArray body;
        for (int i = 0; i < 20000; ++i)
            body += "satir;" + QByteArray::number(i) + "\r\n";
        LoopbackServer::Reply file = LoopbackServer::Reply::ok(body, "text/csv");
        // "attachment" makes the engine download the reply instead of showing it, and the name
        // given here is the one the dialog has to suggest.
        file.headers << qMakePair(QByteArray("Content-Disposition"), QByteArray("attachment; filename=\"rapor.csv\""));
        www().setReply("/rapor", file);
        QTemporaryDir folder;
        // Named differently from the suggested file, so finding the content here proves that the
        // user's choice was followed.
        const QString target = folder.filePath(QStringLiteral("kayit.csv"));
        QString suggested;
        ModalAnswerer<QFileDialog> save(QStringLiteral("downloadSaveDialog"), [&](QFileDialog &dialog) {
            // value(0) yields an empty string if the dialog has nothing selected, so that ends as
            // a failed comparison later and not as a crash here.
            suggested = QFileInfo(dialog.selectedFiles().value(0)).fileName();
            // The user types the whole path into the name box. (selectFile leaves the box alone
            // while it has the focus, which it has once the dialog is the active window.)
            QLineEdit *name = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            QVERIFY(name);
            name->setText(target);
            // QFileDialog declares accept() protected, while in QDialog it is public. The call is
            // virtual, so it still runs the file dialog's own version.
            static_cast<QDialog &>(dialog).accept(); // as the save button does
        });
        Browser b;
        b.direct();
        b.wb.navigate(QStringLiteral("http://www.telvorix.test/rapor"));
        QTRY_COMPARE_WITH_TIMEOUT(save.answered(), 1, 10000);
        QCOMPARE(suggested, QStringLiteral("rapor.csv"));
        QTRY_COMPARE_WITH_TIMEOUT(
            topLevels<platform::browser::DownloadProgress>(QStringLiteral("downloadProgress")).size(), 1, 5000);
        QPointer<platform::browser::DownloadProgress> progress =
            topLevels<platform::browser::DownloadProgress>(QStringLiteral("downloadProgress")).constFirst();
        QVERIFY(progress->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(progress->status()->text().startsWith(QStringLiteral("İndirme tamamlandı")), 10000);
        QCOMPARE(progress->bar()->value(), 100);
        QCOMPARE(progress->button()->text(), QStringLiteral("Kapat"));
        // Read only after the window has reported the end of the download, when the whole body
        // should be on disk.
        QFile saved(target);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), body);
        progress->button()->click();
        QTRY_VERIFY_WITH_TIMEOUT(progress.isNull(), 5000);
        // Leaves time for a navigation error that arrives late, since the count below has to stay
        // at zero.
        QTest::qWait(300);
        QCOMPARE(b.errors.count(), 0);
    }

    // Rejecting the dialog must leave neither a progress window nor a file. The server's file name
    // is looked for in the profile's download folder, where a download that went ahead without the
    // user's choice would be expected to land. No other case uses the name iptal.csv, so none of
    // them can leave such a file behind.
    void aDownloadNotSavedIsCancelled()
    {
        LoopbackServer::Reply file = LoopbackServer::Reply::ok("a;b\r\n", "text/csv");
        file.headers << qMakePair(QByteArray("Content-Disposition"), QByteArray("attachment; filename=\"iptal.csv\""));
        www().setReply("/iptal", file);
        ModalAnswerer<QFileDialog> save(QStringLiteral("downloadSaveDialog"),
                                        [](QFileDialog &dialog) { dialog.reject(); });
        Browser b;
        b.direct();
        b.wb.navigate(QStringLiteral("http://www.telvorix.test/iptal"));
        QTRY_COMPARE_WITH_TIMEOUT(save.answered(), 1, 10000);
        QTest::qWait(500);
        QVERIFY(topLevels<platform::browser::DownloadProgress>(QStringLiteral("downloadProgress")).isEmpty());
        QVERIFY(
            !QFile::exists(QDir(b.wb.view()->page()->profile()->downloadPath()).filePath(QStringLiteral("iptal.csv"))));
        QCOMPARE(b.errors.count(), 0);
    }

    // A server or the connection server asks for a sign-in: the user's answer is sent; a dialog
    // cancelled leaves the request unanswered.
    void signInAsksForUserAndPassword_data()
    {
        QTest::addColumn<bool>("atProxy");
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<QString>("asker");
        QTest::newRow("web server") << false << QByteArray("Authorization")
                                    << QStringLiteral("www.telvorix.test sunucusu");
        QTest::newRow("connection server")
            << true << QByteArray("Proxy-Authorization") << QStringLiteral("Bağlantı sunucusu 127.0.0.1");
    }
    void signInAsksForUserAndPassword()
    {
        QFETCH(bool, atProxy);
        QFETCH(QByteArray, header);
        QFETCH(QString, asker);
        // The one who asks answers every request with its refusal, signed in or not.
        LoopbackServer asking;
        // As a connection server, the asking server answers 407 itself and forwards nothing. As a
        // web server, www() answers 401 to a direct request.
        LoopbackServer &server = atProxy ? asking : www();
        LoopbackServer::Reply refusal = atProxy ? LoopbackServer::Reply::error(407, "Proxy Authentication Required")
                                                : LoopbackServer::Reply::error(401, "Unauthorized");
        refusal.headers << qMakePair(atProxy ? QByteArray("Proxy-Authenticate") : QByteArray("WWW-Authenticate"),
                                     QByteArray("Basic realm=\"Santral\""));
        // A default reply, so the refusal holds for whatever path is requested. Refusing a correct
        // sign-in as well is what brings up the second question that the case cancels.
        server.setDefaultReply(refusal);
        QStringList questions;
        ModalAnswerer<platform::browser::CredentialsDialog> answer(
            QStringLiteral("credentialsDialog"), [&](platform::browser::CredentialsDialog &d) {
                questions << d.findChild<QLabel *>(QStringLiteral("question"))->text();
                QCOMPARE(d.password()->echoMode(), QLineEdit::Password);
                // The first question is answered and the second cancelled. Without the cancel the
                // exchange would go on, as the server refuses each answer and the browser asks
                // again.
                if (questions.size() > 1)
                    return d.reject();
                d.user()->setText(QStringLiteral("ayşe"));
                d.password()->setText(QStringLiteral("gizli:1"));
                d.accept();
            });
        Browser b;
        atProxy ? b.apply(QStringLiteral("127.0.0.1"), asking.port()) : b.direct();
        b.wb.navigate(QStringLiteral("http://www.telvorix.test/santral"));
        QTRY_VERIFY_WITH_TIMEOUT(answer.answered() >= 2, 10000);
        QVERIFY(b.waitForLoads(1));
        const auto requests = server.requests();
        QVERIFY(requests.size() >= 2);
        // The first request has to go out without credentials, as nobody has asked for any yet.
        QVERIFY(!requests[0].head.contains(header + ": "));
        // Basic sign-in sends user and password joined by a colon, in Base64. The values test two
        // edges: the user name has a letter outside ASCII, compared here as UTF-8, and the
        // password has a colon of its own, which is allowed because the first colon is the one
        // that separates the two.
        QVERIFY2(requests[1].head.contains(header + ": Basic " + QByteArray("ayşe:gizli:1").toBase64()),
                 requests[1].head.constData());
        QVERIFY2(questions.constFirst().contains(asker), qPrintable(questions.constFirst()));
        QVERIFY(questions.constFirst().contains(QStringLiteral("\"Santral\"")));
    }

    // A certificate that cannot be verified is never taken silently: the user is asked, naming the
    // host, with "Hayır" as the default and the escape answer.
    void certificateErrorsAreAsked_data()
    {
        QTest::addColumn<QString>("answer"); // the button clicked, or "escape"
        QTest::addColumn<bool>("opens");
        // Each row has a certificate of its own: a "yes" holds for that certificate for the run.
        QTest::newRow("no") << QStringLiteral("Hayır") << false;
        QTest::newRow("escape") << QStringLiteral("escape") << false;
        QTest::newRow("yes") << QStringLiteral("Evet") << true;
    }
    void certificateErrorsAreAsked()
    {
        QFETCH(QString, answer);
        QFETCH(bool, opens);
        // Listens on the port that m_hosts gives for this host, which is why the address opened
        // below names no port.
        TlsServer tls(QStringLiteral("secure.telvorix.test"), m_hosts.port("secure.telvorix.test"));
        QString text;
        QString defaultButton;
        QString escapeButton;
        ModalAnswerer<QMessageBox> asked(QStringLiteral("certificateQuestion"), [&](QMessageBox &box) {
            // The texts are copied while the box is open, because the checks run after it has
            // closed. A missing default or escape button becomes an empty string, which then fails
            // its comparison.
            text = box.text();
            defaultButton = box.defaultButton() ? box.defaultButton()->text() : QString();
            escapeButton = box.escapeButton() ? box.escapeButton()->text() : QString();
            if (answer == QLatin1String("escape")) {
                // Sends the key to the box itself and returns, so that no button is clicked in
                // addition and the escape answer alone decides.
                QTest::keyClick(&box, Qt::Key_Escape);
                return;
            }
            for (QAbstractButton *button : box.buttons())
                if (button->text() == answer)
                    button->click();
        });
        Browser b;
        b.direct();
        b.wb.navigate(QStringLiteral("https://secure.telvorix.test/"));
        QTRY_COMPARE_WITH_TIMEOUT(asked.answered(), 1, 10000);
        QVERIFY(b.waitForLoads(1));
        QVERIFY2(text.contains(QStringLiteral("secure.telvorix.test")), qPrintable(text));
        QCOMPARE(defaultButton, QStringLiteral("Hayır"));
        QCOMPARE(escapeButton, QStringLiteral("Hayır"));
        QCOMPARE(b.lastLoadOk(), opens);
        // A refused certificate counts as one failed navigation and is reported once, while an
        // accepted one reports nothing.
        QTRY_COMPARE_WITH_TIMEOUT(b.errors.count(), opens ? 0 : 1, 5000);
    }

    // The trusted certificate opens the hosts it names without a question; served for a host it
    // does not name, it is asked about like any other.
    void trustedCertificateHoldsForItsOwnHostsOnly_data()
    {
        QTest::addColumn<QString>("certifiedHost");
        QTest::addColumn<int>("questions");
        QTest::newRow("its own host") << QStringLiteral("secure.telvorix.test") << 0;
        // The server still stands at secure.telvorix.test but shows a certificate issued for
        // demo.telvorix.test. Its fingerprint is the trusted one in this row too, so the wrong
        // name alone has to bring up the question.
        QTest::newRow("another host") << QStringLiteral("demo.telvorix.test") << 1;
    }
    void trustedCertificateHoldsForItsOwnHostsOnly()
    {
        QFETCH(QString, certifiedHost);
        QFETCH(int, questions);
        TlsServer tls(certifiedHost, m_hosts.port("secure.telvorix.test"));
        const QList<QSslCertificate> certificates = QSslCertificate::fromPath(tls.certificate());
        // fromPath() returns an empty list for a file it cannot read, and constFirst() needs at
        // least one entry.
        QCOMPARE(certificates.size(), 1);
        platform::browser::setTrustedCertificate(
            QString::fromLatin1(certificates.constFirst().digest(QCryptographicHash::Sha256).toHex()));
        // The trusted fingerprint outlives this case, and a failed check returns early. The guard
        // withdraws it on each way out, so later cases do not start with a certificate already
        // trusted.
        const auto untrust = qScopeGuard([] { platform::browser::setTrustedCertificate(QString()); });
        ModalAnswerer<QMessageBox> asked(QStringLiteral("certificateQuestion"), [](QMessageBox &box) {
            for (QAbstractButton *button : box.buttons())
                if (button->text() == QStringLiteral("Hayır"))
                    button->click();
        });
        Browser b;
        b.direct();
        b.wb.navigate(QStringLiteral("https://secure.telvorix.test/"));
        // The count of questions is final once the load has ended. Compared earlier, a zero could
        // mean that the question had not come up yet.
        QVERIFY(b.waitForLoads(1));
        QCOMPARE(asked.answered(), questions);
        QCOMPARE(b.lastLoadOk(), questions == 0);
    }

    // The expected fingerprint comes from the openssl tool, so the comparison does not rest on
    // Qt's digest alone. No browser takes part: the server is here for its certificate file, and
    // any free port will do.
    void theDemoFingerprintMatchesOneCertificateOnly()
    {
        TlsServer tls(QStringLiteral("demo.telvorix.test"), freeLoopbackPort());
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
                      {QStringLiteral("x509"), QStringLiteral("-noout"), QStringLiteral("-fingerprint"),
                       QStringLiteral("-sha256"), QStringLiteral("-in"), tls.certificate()});
        QVERIFY(openssl.waitForFinished(10000));
        const QByteArray line = openssl.readAllStandardOutput().trimmed(); // "sha256 Fingerprint=AB:CD:..."
        // Keeps what follows the equals sign and drops the colons, so "AB:CD" becomes "ABCD". A
        // SHA-256 digest has 32 bytes and so 64 digits. If the tool prints something without an
        // equals sign, the whole line is kept and the length check is there to stop it.
        const QString hex = QString::fromLatin1(line.mid(line.indexOf('=') + 1)).remove(QLatin1Char(':'));
        QCOMPARE(hex.size(), 64);
        const QList<QSslCertificate> certificates = QSslCertificate::fromPath(tls.certificate());
        QCOMPARE(certificates.size(), 1);
        QVERIFY(platform::browser::hasFingerprint(certificates.constFirst(), hex));
        QVERIFY(platform::browser::hasFingerprint(certificates.constFirst(), hex.toLower()));
        QString other = hex;
        // Changes the first digit to 1 if it is 0 and to 0 otherwise, so the result differs from
        // the real fingerprint in exactly one digit whatever the certificate is.
        other[0] = other[0] == QLatin1Char('0') ? QLatin1Char('1') : QLatin1Char('0');
        QVERIFY(!platform::browser::hasFingerprint(certificates.constFirst(), other));
        QVERIFY(!platform::browser::hasFingerprint(certificates.constFirst(), QString()));
    }

    // Two runs of the client one after the other with the same user's folders: the cookie the
    // first run received is sent by the second, and both folders are the user's XDG ones.
    void cookiesAndCacheOutliveTheRun()
    {
        LoopbackServer site;
        LoopbackServer::Reply first = LoopbackServer::Reply::ok("<html><body>ilk</body></html>", html);
        // The lifetime of 86400 seconds, one day, makes this a cookie to be stored. Without one it
        // would be a session cookie, which is meant to end with the run. The Cache-Control header
        // lets the page be kept in the cache, whose folder is checked at the end.
        first.headers << qMakePair(QByteArray("Set-Cookie"), QByteArray("oturum=42; Max-Age=86400; Path=/"))
                      << qMakePair(QByteArray("Cache-Control"), QByteArray("max-age=86400"));
        site.setReply("/ilk", first);
        site.setReply("/sonraki", LoopbackServer::Reply::ok("<html><body>sonraki</body></html>", html));
        QTemporaryDir home;
        // The child runs get data, cache and config folders inside a temporary one. They start
        // empty, so the first request can have no cookie, and the real user's folders are not
        // touched.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        // The order matters: the first visit receives the cookie and the second has to send it.
        // Each child has ended before the next starts, so the cookie can pass between them only
        // through the folders on disk.
        for (const char *path : {"/ilk", "/sonraki"}) {
            QProcess run;
            run.setProcessEnvironment(env);
            run.setProcessChannelMode(QProcess::ForwardedChannels);
            run.start(QCoreApplication::applicationFilePath(),
                      {QStringLiteral("--visit"),
                       QStringLiteral("http://%1%2").arg(QString::fromLatin1(site.hostPort()), QLatin1String(path))});
            QVERIFY(run.waitForFinished(40000));
            QCOMPARE(run.exitCode(), 0);
        }
        std::vector<LoopbackServer::Request> requests = site.requests();
        // The browser may ask for a site icon on its own, which would upset both the count and the
        // positions used below.
        std::erase_if(requests, [](const LoopbackServer::Request &r) { return r.path == "/favicon.ico"; });
        QCOMPARE(requests.size(), std::size_t(2));
        QVERIFY(!requests[0].head.contains("Cookie:"));
        QVERIFY2(requests[1].head.contains("Cookie: oturum=42"), requests[1].head.constData());
        QVERIFY(QFile::exists(home.filePath(QStringLiteral("data/telvorix/browser/Cookies"))));
        QVERIFY(!QDir(home.filePath(QStringLiteral("cache/telvorix/browser"))).isEmpty());
    }
};

// The --visit form needs exactly three arguments and returns before any host is mapped, as the
// child opens a plain loopback address. Other command lines go on to the tests, and hosts lives
// until they have ended, as the test object's reference requires.
int main(int argc, char **argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--visit") == 0)
        return visit(argc, argv);
    const MappedHosts hosts({"www.telvorix.test"}, {"secure.telvorix.test"});
    return runWebTest<TestEmbeddedBrowser>(argc, argv, hosts);
}

#include "tst_embedded_browser.moc"
