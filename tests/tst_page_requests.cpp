// What a page asks for gets an answer: permissions (a question in the page's window, remembered
// per site when the user asks for it), notifications through a real notification daemon on a
// session bus of the test's own or in the client's own small window, links to other programs
// (asked, only after a click), downloads (a safe name in the user's download folder; the ones a
// page starts by itself asked once), the upload chooser's folder, printing and the page's own full
// screen.
#include "platform/browser/network/web_profile.h"
#include "platform/browser/proxy_settings_browser.h"
#include "platform/browser/questions/download_names.h"
#include "platform/browser/questions/page_permissions.h"
#include "platform/browser/questions/printing.h"
#include "platform/browser/questions/site_answers.h"
#include "platform/browser/questions/site_question.h"
#include "platform/browser/view/full_screen_view.h"
#include "support/mapped_hosts.h"
#include "support/modal_answerer.h"
#include "support/page_reading.h"
#include "support/recorded_browser.h"
#include "support/window_manager.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <unistd.h>

using platform::browser::SiteQuestion;

namespace {

const QByteArray html = "text/html";

// Collects the visible top-level windows that have this object name and are of type Widget. A
// window that is closed but not yet deleted is hidden and so not counted. The order of the result
// means nothing, which is why callers first wait for a size of 1 and then take constFirst().
template <class Widget>
QList<Widget *> topLevels(const QString &objectName)
{
    QList<Widget *> found;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *typed = qobject_cast<Widget *>(w); typed && w->objectName() == objectName && w->isVisible())
            found << typed;
    return found;
}

// The list is built afresh at every call, so a polling check such as QTRY_COMPARE sees questions
// come and go. The pointers belong to the client: one kept past the answer dangles unless it is
// held in a QPointer.
QList<SiteQuestion *> questions()
{
    return topLevels<SiteQuestion>(QStringLiteral("siteQuestion"));
}

QString questionText(SiteQuestion *question)
{
    return question->findChild<QLabel *>(QStringLiteral("question"))->text();
}

// Answers through the question's own widgets, so the client's handlers run as for a user. The
// check box is looked up only when `remember` is set; a question without one, like the download
// question, has to be answered with the default.
void answer(SiteQuestion *question, bool allow, bool remember = false)
{
    if (remember)
        question->findChild<QCheckBox *>()->setChecked(true);
    question->findChild<QPushButton *>(allow ? QStringLiteral("allow") : QStringLiteral("refuse"))->click();
}

// A real click on the X display at the middle of the page's element `id`.
bool clickElement(QWebEngineView *view, const QString &id)
{
    // getBoundingClientRect() counts from the viewport's top left in CSS pixels, which match the
    // view's own coordinates at zoom factor 1. For an element at the top left, 300 wide and 80
    // high, this gives (150, 40).
    const QVariantList box =
        evaluate(view->page(), QStringLiteral("(r => [r.x + r.width / 2, r.y + r.height / 2])"
                                              "(document.getElementById('%1').getBoundingClientRect())")
                                   .arg(id))
            .toList();
    // Anything but a pair of numbers means the element was not found or the script failed, and
    // nothing is clicked.
    if (box.size() != 2)
        return false;
    // xdotool works in screen coordinates and sends the click through the X server, so the engine
    // counts it as user activation, which a click() from a script does not give. The command may
    // return before the page has handled the event, so callers poll for the effect.
    const QPoint at = view->mapToGlobal(QPoint(box[0].toInt(), box[1].toInt()));
    return QProcess::execute(QStringLiteral("xdotool"),
                             {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                              QStringLiteral("click"), QStringLiteral("1")})
           == 0;
}

// Where the desktop's stand-in xdg-open, first on PATH, writes what it was given.
QString openedRecord()
{
    return QDir(qEnvironmentVariable("TELVORIX_TEST_DESKTOP")).filePath(QStringLiteral("opened"));
}

// A file that is missing or cannot be opened reads as empty. The link tests rely on this: no
// record means that no program was opened.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A browser of the client's kind in a window of its own on the screen, with the page at `path`
// of the loopback server loaded. The page's address is 127.0.0.1, a secure context, as the
// panel's https address is.
struct ShownPage {
    // Declared first, so the browser exists before the constructor's body uses it, and it goes
    // away with the ShownPage, closing its window.
    RecordedBrowser b;
    explicit ShownPage(const LoopbackServer &server, const QByteArray &path)
    {
        b.wb.resize(500, 400);
        b.wb.show();
        // The wait is kept in a variable rather than a QVERIFY, which would only return from this
        // constructor and let the test run on. The outcome goes into `loaded`, which each test has
        // to check before it uses the page.
        const bool exposed = QTest::qWaitForWindowExposed(&b.wb);
        b.direct();
        b.wb.navigate(
            QStringLiteral("http://%1%2").arg(QString::fromLatin1(server.hostPort()), QString::fromLatin1(path)));
        // Short-circuits: a window that never appeared does not cost the wait for a load as well.
        // The count of loads starts with the browser, so a test that navigates on waits for 2.
        loaded = exposed && b.waitForLoads(1) && b.lastLoadOk();
    }
    QWebEngineView *view() { return b.wb.view(); }
    QWebEnginePage *page() { return b.wb.view()->page(); }
    // The tests' scripts leave their outcome in window.result. Undefined is turned into an empty
    // string, so empty means "no answer yet", and String() lets any other value be compared as
    // text. A script that runs twice on one page must set it back to undefined first.
    QString result()
    {
        return evaluate(page(), QStringLiteral("window.result === undefined ? '' : String(window.result)")).toString();
    }
    bool loaded = false;
};

// The page of the child run that checks answers outlive the client: it asks once more and ends.
int askAgain(int argc, char **argv)
{
    // The exit code carries the outcome to the parent: 0 when the permission is already granted, 2
    // when a question appeared, and 3 when neither happened in time.
    return platform::startUp(argc, argv, [&] {
        int result = 3;
        platform::browser::ProxySettingsBrowser wb;
        wb.resize(300, 200);
        wb.show();
        // Connected before navigate(), so the end of the load cannot be missed. The request is
        // made again here because an answer that was not kept would show itself as a new question.
        QObject::connect(wb.view(), &QWebEngineView::loadFinished, qApp,
                         [&] { wb.view()->page()->runJavaScript(QStringLiteral("Notification.requestPermission()")); });
        // Neither outcome has a signal to wait for, so both are polled every 50 ms. An open
        // question is looked for first, since it settles the run at once.
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, qApp, [&] {
            if (!questions().isEmpty()) {
                result = 2;
                QCoreApplication::quit();
            }
            // The value arrives later through the event loop, which is why the result is set in
            // the callback and not after this call. "default" or "denied" leaves the loop running
            // until the time limit.
            wb.view()->page()->runJavaScript(QStringLiteral("Notification.permission"), [&](const QVariant &v) {
                if (v.toString() == QLatin1String("granted")) {
                    result = 0;
                    QCoreApplication::quit();
                }
            });
        });
        poll.start(50);
        // Gives up after 20 s with the result still 3. The parent waits 30 s, so it gets an exit
        // code to report and not a child that is still running.
        QTimer::singleShot(20000, qApp, &QCoreApplication::quit);
        wb.navigate(QString::fromLocal8Bit(argv[2]));
        QApplication::exec();
        return result;
    });
}

// A session bus of the run's own, so notifications reach only the daemon the test starts.
struct SessionBus {
    // With --fork the started process prints the address and then the process id and exits, while
    // the bus lives on in the background. The two reads below depend on that order.
    SessionBus()
    {
        FILE *started = ::popen("dbus-daemon --session --fork --print-address=1 --print-pid=1", "r");
        char line[512] = {};
        if (started && std::fgets(line, sizeof line, started))
            address = QByteArray(line).trimmed();
        // If this line is missing or is not a number, pid stays 0 and the destructor sends no
        // signal.
        if (started && std::fgets(line, sizeof line, started))
            pid = QByteArray(line).trimmed().toInt();
        // Returns soon, because what popen() started ends once the daemon has forked. The bus
        // itself is no child of this process any more, so its id is needed to stop it.
        if (started)
            ::pclose(started);
        // Has to happen before anything connects to the session bus: the address is read from the
        // environment then. Programs started later, such as dunst and dunstctl, inherit it and
        // meet the client on the same bus.
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
    }
    ~SessionBus()
    {
        // The check matters: kill() with 0 would signal the test's whole process group.
        if (pid > 0)
            ::kill(pid, SIGTERM);
    }
    QByteArray address;
    int pid = 0;
};

// Gives the trimmed standard output only; errors and the exit code are dropped. A program that
// could not start gives an empty string just like one with nothing to say, so callers compare with
// a text they expect or check something else as well.
QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(10000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

} // namespace

// Qt Test runs the slots in the order of their declaration, in one process, so answers given for a
// site last through the whole run. The site is host and port: tests that need an unasked site
// start a LoopbackServer of their own, and the others share `server` and keep apart by path.
// Questions left open are removed between tests by cleanup().
class TestPageRequests : public QObject {
    Q_OBJECT
public:
    explicit TestPageRequests(const MappedHosts &) {}

private:
    LoopbackServer server;
    QTemporaryDir folders;
    QString downloads() const { return folders.filePath(QStringLiteral("İndirilenler")); }
    QString documents() const { return folders.filePath(QStringLiteral("Belgeler")); }

    // Has to be called before the page is opened. The charset lets the bodies hold UTF-8 text, and
    // the margin of 0 puts the first element in the view's corner, well inside the window that
    // clickElement() aims at.
    void serve(const QByteArray &path, const QByteArray &body)
    {
        server.setReply(path,
                        LoopbackServer::Reply::ok("<html><head><meta charset='utf-8'></head><body style='margin:0'>"
                                                      + body + "</body></html>",
                                                  html));
    }

private slots:
    void initTestCase()
    {
        // The user's folders, as the desktop names them.
        QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).mkpath(QStringLiteral("."));
        // QStandardPaths reads the download and documents folders from this file on Linux. Its
        // lines have the form XDG_..._DIR="absolute path", one per folder.
        QFile dirs(QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).filePath(QStringLiteral("user-dirs.dirs")));
        QVERIFY(dirs.open(QIODevice::WriteOnly));
        dirs.write("XDG_DOWNLOAD_DIR=\"" + downloads().toUtf8() + "\"\nXDG_DOCUMENTS_DIR=\"" + documents().toUtf8()
                   + "\"\n");
        dirs.close();
        // Only the documents folder is made. The download folder stays missing, since the client
        // is expected to make it when it first needs it.
        QVERIFY(QDir().mkpath(documents()));
    }

    // Runs after every test and every data row, also after a failed one. Without it a question
    // left open, as at the end of the link memory test, would break the next test's wait for
    // exactly one question.
    void cleanup() { qDeleteAll(questions()); }

    // Each kind of request gets the question, naming the site and what it asks; the page hears
    // the answer. The client goes on meanwhile: no window is modal.
    void permissionsAreAsked_data()
    {
        QTest::addColumn<QString>("script"); // sets window.result when the page has its answer
        QTest::addColumn<QString>("asks");   // in the question
        QTest::addColumn<bool>("allow");
        QTest::addColumn<QString>("result");
        // Each script writes window.result on both outcomes, so that a refusal is seen as an
        // answer and not as a timeout. The media scripts give the error's name, the location
        // script its code.
        const QString notify = QStringLiteral("Notification.requestPermission().then(r => window.result = r)");
        const QString microphone = QStringLiteral("navigator.mediaDevices.getUserMedia({audio: true})"
                                                  ".then(() => window.result = 'ok', e => window.result = e.name)");
        const QString camera = QStringLiteral("navigator.mediaDevices.getUserMedia({video: true})"
                                              ".then(() => window.result = 'ok', e => window.result = e.name)");
        const QString both = QStringLiteral("navigator.mediaDevices.getUserMedia({audio: true, video: true})"
                                            ".then(() => window.result = 'ok', e => window.result = e.name)");
        const QString location = QStringLiteral("navigator.geolocation.getCurrentPosition(() => window.result = 'ok',"
                                                " e => window.result = 'error ' + e.code)");
        QTest::newRow("notifications allowed") << notify << "size bildirim göstermek" << true << "granted";
        QTest::newRow("notifications refused") << notify << "size bildirim göstermek" << false << "denied";
        // "ok" needs a device that really starts. The fake-device flag set in main() provides it,
        // so the row does not depend on the machine's hardware.
        QTest::newRow("microphone allowed") << microphone << "mikrofonunuzu kullanmak" << true << "ok";
        QTest::newRow("microphone refused") << microphone << "mikrofonunuzu kullanmak" << false << "NotAllowedError";
        QTest::newRow("camera allowed") << camera << "kameranızı kullanmak" << true << "ok";
        // Camera and microphone asked together give a single question naming both, not one after
        // the other.
        QTest::newRow("both refused") << both << "mikrofonunuzu ve kameranızı kullanmak" << false << "NotAllowedError";
        // Code 1 is PERMISSION_DENIED in the geolocation API, as opposed to a position that could
        // not be found.
        QTest::newRow("location refused") << location << "konumunuzu öğrenmek" << false << "error 1";
    }
    void permissionsAreAsked()
    {
        QFETCH(QString, script);
        QFETCH(QString, asks);
        QFETCH(bool, allow);
        QFETCH(QString, result);
        // A new port each row: a site of its own, with no answer from an earlier row.
        LoopbackServer site;
        site.setReply("/izin", LoopbackServer::Reply::ok("<html><body>izin</body></html>", html));
        ShownPage shown(site, "/izin");
        QVERIFY(shown.loaded);
        // Returns at once and leaves the request pending in the page; the question comes up while
        // the next line runs the event loop.
        shown.page()->runJavaScript(script);
        QTRY_COMPARE_WITH_TIMEOUT(questions().size(), 1, 10000);
        SiteQuestion *question = questions().constFirst();
        QCOMPARE(questionText(question),
                 QStringLiteral("http://%1 sitesi %2 istiyor.").arg(QString::fromLatin1(site.hostPort()), asks));
        QCOMPARE(question->findChild<QPushButton *>(QStringLiteral("allow"))->text(), QStringLiteral("İzin ver"));
        QCOMPARE(question->findChild<QPushButton *>(QStringLiteral("refuse"))->text(), QStringLiteral("Engelle"));
        // Both checks are needed: the first covers the question itself, the second any other
        // window that would block the client while the question is open.
        QVERIFY(!question->isModal());
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        QCOMPARE(shown.result(), QString()); // the page waits for the answer
        answer(question, allow);
        QTRY_COMPARE_WITH_TIMEOUT(shown.result(), result, 10000);
        // Polled, since the question may go a little after the page has heard the answer. It must
        // be gone before the second request, or the last check of this test would find the old
        // one.
        QTRY_VERIFY_WITH_TIMEOUT(questions().isEmpty(), 5000);

        // Until the client ends, the site is not asked again.
        shown.page()->runJavaScript(QStringLiteral("window.result = undefined; ") + script);
        QTRY_COMPARE_WITH_TIMEOUT(shown.result(), result, 10000);
        QVERIFY(questions().isEmpty());
    }

    // A question left open is answered "Engelle" when its page goes to another document or its
    // window closes; the site is asked again later.
    void anOpenQuestionEndsRefused_data()
    {
        QTest::addColumn<bool>("windowCloses");
        QTest::newRow("page navigates away") << false;
        QTest::newRow("window closes") << true;
    }
    void anOpenQuestionEndsRefused()
    {
        QFETCH(bool, windowCloses);
        LoopbackServer site;
        site.setReply("/izin", LoopbackServer::Reply::ok("<html><body>izin</body></html>", html));
        site.setReply("/sonra", LoopbackServer::Reply::ok("<html><body>sonra</body></html>", html));
        // On the heap so that one row can destroy the whole browser in the middle of the test.
        auto shown = std::make_unique<ShownPage>(site, "/izin");
        QVERIFY(shown->loaded);
        shown->page()->runJavaScript(QStringLiteral("Notification.requestPermission()"));
        QTRY_COMPARE_WITH_TIMEOUT(questions().size(), 1, 10000);
        // The client deletes the question by itself when its page goes, and the QPointer then
        // turns null. A plain pointer could not show this.
        QPointer<SiteQuestion> question = questions().constFirst();
        if (windowCloses) {
            shown->b.wb.close();
            shown.reset();
        } else {
            // The same site, another document: the question belongs to the document that asked,
            // not to the site.
            shown->b.wb.navigate(QStringLiteral("http://%1/sonra").arg(QString::fromLatin1(site.hostPort())));
        }
        QTRY_VERIFY_WITH_TIMEOUT(question.isNull(), 10000);
        const QString siteName = QStringLiteral("http://") + QString::fromLatin1(site.hostPort());
        // The refusal the page hears is not recorded as the user's answer. If it were, the site
        // would never be asked again and the wait for a new question below would time out.
        QVERIFY(!platform::browser::SiteAnswers::instance().answer(siteName, QStringLiteral("notifications")));
        if (shown) {
            // 2 counts both loads of this browser, /izin and /sonra. The second request must come
            // from the new document, so the load has to be over first.
            QVERIFY(shown->b.waitForLoads(2));
            shown->page()->runJavaScript(QStringLiteral("Notification.requestPermission()"));
            QTRY_COMPARE_WITH_TIMEOUT(questions().size(), 1, 10000);
        }
    }

    // "Bu site için yanıtımı hatırla": the answer is kept in the web profile's folder and holds in
    // the next run of the client, which asks nothing.
    // A granted notification: without a notification service on the session bus, the client's own
    // small window at the corner; with Debian's dunst, a desktop notification. A click on either
    // reaches the page.
    void notificationsAreShown()
    {
        // onshow counts in window.shown and onclick writes window.result, so the test can tell a
        // notification that was shown from one that was clicked.
        serve("/bildirim", "<p>bildirim</p><script>function notify() { window.n = new Notification('Gelen arama', "
                           "{body: '0212 555 11 22'}); n.onclick = () => window.result = 'clicked'; "
                           "n.onshow = () => window.shown = (window.shown || 0) + 1; }</script>");
        ShownPage shown(server, "/bildirim");
        QVERIFY(shown.loaded);
        shown.page()->runJavaScript(QStringLiteral("Notification.requestPermission()"));
        QTRY_COMPARE_WITH_TIMEOUT(questions().size(), 1, 10000);
        answer(questions().constFirst(), true);
        // The request above leaves no result in the page, so the permission is polled instead. A
        // Notification made before it is granted would not be shown.
        QTRY_COMPARE_WITH_TIMEOUT(evaluate(shown.page(), QStringLiteral("Notification.permission")).toString(),
                                  QStringLiteral("granted"), 10000);

        // No service yet: the client's own window, at the bottom right corner of the client's window
        // (the main window, here the active one).
        shown.b.wb.activateWindow();
        QTRY_VERIFY_WITH_TIMEOUT(shown.b.wb.isActiveWindow(), 5000);
        shown.page()->runJavaScript(QStringLiteral("notify()"));
        // The popup is found by its object name alone, as a plain QWidget.
        const auto popups = [] { return topLevels<QWidget>(QStringLiteral("notificationPopup")); };
        QTRY_COMPARE_WITH_TIMEOUT(popups().size(), 1, 10000);
        QPointer<QWidget> popup = popups().constFirst();
        QCOMPARE(popup->findChild<QLabel *>(QStringLiteral("title"))->text(), QStringLiteral("Gelen arama"));
        QCOMPARE(popup->findChild<QLabel *>(QStringLiteral("body"))->text(), QStringLiteral("0212 555 11 22"));
        QCOMPARE(popup->findChild<QLabel *>(QStringLiteral("site"))->text(), QStringLiteral("127.0.0.1"));
        // The corner is checked loosely, so the popup's margin and size may change: it lies inside
        // the window's frame, with its right and bottom edges past the middle. For a 500 by 400
        // window at (0, 0) the middle is (249, 199).
        QVERIFY(shown.b.wb.frameGeometry().contains(popup->geometry()));
        QVERIFY(popup->geometry().right() > shown.b.wb.geometry().center().x());
        QVERIFY(popup->geometry().bottom() > shown.b.wb.geometry().center().y());
        // Waited for before the click, so that the page hears of the showing first.
        QTRY_COMPARE_WITH_TIMEOUT(evaluate(shown.page(), QStringLiteral("window.shown")).toInt(), 1, 5000);
        QTest::mouseClick(popup, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(shown.result(), QStringLiteral("clicked"), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(popup.isNull(), 5000);
        // Left alone, it closes by itself.
        shown.page()->runJavaScript(QStringLiteral("notify()"));
        // The first popup is known to be gone, so the one counted here is the new one.
        QTRY_COMPARE_WITH_TIMEOUT(popups().size(), 1, 10000);
        popup = popups().constFirst();
        // The 15 s have to stay longer than the time the client leaves a popup open.
        QTRY_VERIFY_WITH_TIMEOUT(popup.isNull(), 15000);

        // Debian's notification daemon on the session bus.
        QProcess dunst;
        dunst.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // An empty configuration gives dunst's built-in behaviour whatever the user's own settings
        // are.
        dunst.start(QStringLiteral("dunst"), {QStringLiteral("-config"), QStringLiteral("/dev/null")});
        QVERIFY(dunst.waitForStarted());
        // A failing check returns from the test at once; the guard stops the daemon on that way
        // out too. It is declared after the process, so it runs before the QProcess is destroyed.
        auto stopDunst = qScopeGuard([&] {
            dunst.terminate();
            dunst.waitForFinished(5000);
        });
        // waitForStarted() tells only that the program runs. dunstctl succeeds once the daemon
        // answers on the bus; a notification sent earlier could still go to the client's own
        // window.
        QVERIFY(waitUntil(
            [] { return QProcess::execute(QStringLiteral("dunstctl"), {QStringLiteral("is-paused")}) == 0; }, 10000));
        shown.page()->runJavaScript(QStringLiteral("window.result = undefined; notify()"));
        const QStringList count{QStringLiteral("count"), QStringLiteral("displayed")};
        QTRY_COMPARE_WITH_TIMEOUT(run(QStringLiteral("dunstctl"), count), QStringLiteral("1"), 10000);
        QVERIFY(popups().isEmpty());
        // Runs the default action of the notification at position 0, the only one displayed, which
        // stands for the user's click on it.
        QCOMPARE(QProcess::execute(QStringLiteral("dunstctl"), {QStringLiteral("action"), QStringLiteral("0")}), 0);
        QTRY_COMPARE_WITH_TIMEOUT(shown.result(), QStringLiteral("clicked"), 10000);
        // Once nothing is displayed, the notification has moved to dunst's history, where its
        // title, text and site can be read.
        QTRY_COMPARE_WITH_TIMEOUT(run(QStringLiteral("dunstctl"), count), QStringLiteral("0"), 10000);
        const QString history = run(QStringLiteral("dunstctl"), {QStringLiteral("history")});
        QVERIFY2(history.contains(QStringLiteral("Gelen arama")), qPrintable(history));
        QVERIFY2(history.contains(QStringLiteral("0212 555 11 22")), qPrintable(history));
        QVERIFY2(history.contains(QStringLiteral("127.0.0.1")), qPrintable(history));
        QVERIFY(popups().isEmpty());
    }

    // A link to a scheme the engine does not open asks first, naming the site and the address;
    // "Aç" hands it to the desktop once, "Açma" does nothing. A script alone gets no question and
    // nothing is opened. The page stays as it was: no error page, no failed navigation.
    void linksToOtherProgramsAskFirst_data()
    {
        QTest::addColumn<QString>("href");
        QTest::addColumn<QString>("script"); // run by the page itself instead of a click
        QTest::addColumn<int>("answer");     // 1 Aç, 0 Açma, -1 no question
        QTest::addColumn<QString>("opened"); // the program and the address given to it, or none
        QTest::newRow("tel: clicked, opened") << "tel:+902125551122"
                                              << "" << 1 << "xdg-open tel:+902125551122";
        QTest::newRow("sip: clicked, not opened") << "sip:1001@santral.telvorix.test"
                                                  << "" << 0 << "";
        QTest::newRow("mailto: clicked, opened") << "mailto:destek@telvorix.test"
                                                 << "" << 1 << "xdg-open mailto:destek@telvorix.test";
        // In the -1 rows the page acts without the user: once by setting the address, once by a
        // scripted click on the link. Neither counts as user activation.
        QTest::newRow("callto: by a script") << "callto:+902125551122"
                                             << "location.href = document.getElementById('link').href" << -1 << "";
        QTest::newRow("tel: clicked by a script") << "tel:+902125551122"
                                                  << "document.getElementById('link').click()" << -1 << "";
    }
    void linksToOtherProgramsAskFirst()
    {
        QFETCH(QString, href);
        QFETCH(QString, script);
        // Hides the helper function of the same name, so the call further down has to be written
        // ::answer.
        QFETCH(int, answer);
        QFETCH(QString, opened);
        QFile::remove(openedRecord());
        LoopbackServer site;
        site.setReply("/bag",
                      LoopbackServer::Reply::ok("<html><body style='margin:0'><a id='link' href='" + href.toUtf8()
                                                    + "' style='display:block;height:80px'>ara</a></body></html>",
                                                html));
        ShownPage shown(site, "/bag");
        QVERIFY(shown.loaded);
        const QUrl before = shown.page()->url();
        if (script.isEmpty())
            QVERIFY(clickElement(shown.view(), QStringLiteral("link")));
        else
            shown.page()->runJavaScript(script);
        if (answer < 0) {
            // That nothing happens cannot be polled for, so the test gives a question a second to
            // appear.
            QTest::qWait(1000);
            QVERIFY(questions().isEmpty());
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(questions().size(), 1, 10000);
            SiteQuestion *question = questions().constFirst();
            // Both %2 take the address, once in the site's link and once in the question, so the
            // user sees the full target and not just the program.
            QCOMPARE(questionText(question),
                     QStringLiteral("http://%1 sitesindeki bağlantı: %2\n\n%2 adresi başka bir programla açılsın mı?")
                         .arg(QString::fromLatin1(site.hostPort()), href));
            ::answer(question, answer == 1);
            QTRY_VERIFY_WITH_TIMEOUT(questions().isEmpty(), 5000);
        }
        if (opened.isEmpty()) {
            // An opener started by mistake would run as a separate process and write a little
            // later; half a second lets it do so before the record is read.
            QTest::qWait(500);
            QCOMPARE(readAll(openedRecord()), QByteArray());
        } else {
            // The whole record is compared, so a second opening, which would append another line,
            // fails the test as well.
            QTRY_COMPARE_WITH_TIMEOUT(readAll(openedRecord()), opened.toUtf8() + '\n', 10000);
        }
        // Address, text and error count together show that handing the link over did not count as
        // a navigation of the page.
        QCOMPARE(shown.page()->url(), before);
        QCOMPARE(shownText(shown.view()), QStringLiteral("ara"));
        QCOMPARE(shown.b.errors.count(), 0);
    }

    // Remembered for the site and the scheme: the next click opens at once; another scheme of the
    // same site is asked.
    void aLinkAnswerIsRememberedPerSiteAndScheme()
    {
        QFile::remove(openedRecord());
        LoopbackServer site;
        site.setReply("/bag",
                      LoopbackServer::Reply::ok(
                          "<html><body style='margin:0'><a id='tel' href='tel:100' style='display:block;height:60px'>"
                          "tel</a><a id='sip' href='sip:100@x' style='display:block;height:60px'>sip</a></body></html>",
                          html));
        ShownPage shown(site, "/bag");
        QVERIFY(shown.loaded);
        QVERIFY(clickElement(shown.view(), QStringLiteral("tel")));
        QTRY_COMPARE_WITH_TIMEOUT(questions().size(), 1, 10000);
        // The remembered answer covers tel: on this site. The record holds one line after this
        // click and two after the next.
        answer(questions().constFirst(), true, true);
        QTRY_COMPARE_WITH_TIMEOUT(readAll(openedRecord()), QByteArray("xdg-open tel:100\n"), 10000);
        QVERIFY(clickElement(shown.view(), QStringLiteral("tel")));
        // Waiting for the second line first makes the next check meaningful: by then the click has
        // been dealt with, and without a question.
        QTRY_COMPARE_WITH_TIMEOUT(readAll(openedRecord()), QByteArray("xdg-open tel:100\nxdg-open tel:100\n"), 10000);
        QVERIFY(questions().isEmpty());
        // Same site, other scheme: the sip link has to ask although tel was allowed for good.
        QVERIFY(clickElement(shown.view(), QStringLiteral("sip")));
        QTRY_COMPARE_WITH_TIMEOUT(questions().size(), 1, 10000);
    }

    // The name a site suggests for a download keeps its base name only.
    void downloadNamesAreMadeSafe_data()
    {
        QTest::addColumn<QString>("suggested");
        QTest::addColumn<QString>("offered");
        QTest::newRow("plain") << "rapor.csv"
                               << "rapor.csv";
        QTest::newRow("folder parts") << "../.config/autostart/evil.desktop"
                                      << "evil.desktop";
        // Backslashes separate folders here too, though Linux allows them in file names.
        QTest::newRow("backslashes") << "..\\..\\Windows\\x.exe"
                                     << "x.exe";
        QTest::newRow("leading dots and blanks") << " ..bashrc"
                                                 << "bashrc";
        // A hexadecimal escape in C++ takes in every hexadecimal digit that follows. Here 't' and
        // '.' end the two escapes; a letter from a to f in their place would change the character.
        QTest::newRow("control characters") << "fa\x01tu\nra\x7f.pdf"
                                            << "fatura.pdf";
        // U+202E turns the direction of the text after it, so this name would be displayed as
        // "faturaexe.pdf". With the character removed the real extension can be seen.
        QTest::newRow("direction override") << QString::fromUtf8("fatura\u202Efdp.exe") << "faturafdp.exe";
        // What is left after the folder parts and leading dots is empty, so a fixed name is
        // offered instead of none.
        QTest::newRow("nothing left") << "../.."
                                      << "indirilen_dosya";
        QTest::newRow("empty") << ""
                               << "indirilen_dosya";
        // The limit covers the whole name. The 304 characters are cut from the base, leaving
        // maxNameLength - 4 letters and the four of ".pdf", so the file type survives.
        QTest::newRow("too long, extension kept")
            << QString(300, QLatin1Char('a')) + ".pdf"
            << QString(platform::browser::maxNameLength - 4, QLatin1Char('a')) + ".pdf";
    }
    void downloadNamesAreMadeSafe()
    {
        QFETCH(QString, suggested);
        QFETCH(QString, offered);
        QCOMPARE(platform::browser::safeFileName(suggested), offered);
    }

    // The save dialog opens in the user's download folder (made when missing), never in the working
    // folder or one the site named, with the base name; a name taken gets a number.
    void theSaveDialogOffersTheDownloadFolder_data()
    {
        QTest::addColumn<QByteArray>("disposition");
        // Names to put in the download folder beforehand, separated by commas. With none, the
        // folder itself stays missing.
        QTest::addColumn<QString>("existing");
        QTest::addColumn<QString>("offered");
        QTest::newRow("folder parts") << QByteArray("attachment; filename=\"../.config/autostart/evil.desktop\"") << ""
                                      << "evil.desktop";
        QTest::newRow("name taken") << QByteArray("attachment; filename=\"rapor.csv\"") << "rapor.csv"
                                    << "rapor (2).csv";
        // Numbering starts at 2 and goes on to the first free name.
        QTest::newRow("two names taken") << QByteArray("attachment; filename=\"rapor.csv\"")
                                         << "rapor.csv,rapor (2).csv"
                                         << "rapor (3).csv";
    }
    void theSaveDialogOffersTheDownloadFolder()
    {
        QFETCH(QByteArray, disposition);
        QFETCH(QString, existing);
        QFETCH(QString, offered);
        // Every row starts without the folder, so files of an earlier row cannot change the number
        // offered.
        QDir(downloads()).removeRecursively();
        QVERIFY(!QFileInfo::exists(downloads()));
        // SkipEmptyParts turns an empty column into no names at all, so the folder is not made
        // here and the client has to make it.
        for (const QString &name : existing.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            QVERIFY(QDir().mkpath(downloads()));
            QFile file(QDir(downloads()).filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        LoopbackServer::Reply file = LoopbackServer::Reply::ok("a;b\r\n", "text/csv");
        file.headers << qMakePair(QByteArray("Content-Disposition"), disposition);
        server.setReply("/dosya", file);
        QString folder, name;
        // Has to be in place before the navigation that brings up the dialog. The variables it
        // fills are declared above it and so outlive it. Rejecting the dialog means that no file
        // is written.
        ModalAnswerer<QFileDialog> save(QStringLiteral("downloadSaveDialog"), [&](QFileDialog &dialog) {
            folder = dialog.directory().absolutePath();
            name = QFileInfo(dialog.selectedFiles().value(0)).fileName();
            dialog.reject();
        });
        // ShownPage does not fit here: an attachment ends in a download and not in a loaded page,
        // so its wait for a successful load would fail.
        RecordedBrowser b;
        b.direct();
        b.wb.navigate(QStringLiteral("http://%1/dosya").arg(QString::fromLatin1(server.hostPort())));
        QTRY_COMPARE_WITH_TIMEOUT(save.answered(), 1, 10000);
        QCOMPARE(folder, QDir(downloads()).absolutePath());
        QCOMPARE(name, offered);
        QVERIFY(folder != QDir::currentPath());
    }

    // A download no click started is asked once per page; while the question is open and after it,
    // the page's other downloads of that kind are stopped. "İzin ver" goes on to the save dialog.
    void downloadsAPageStartsByItselfAreAskedOnce_data()
    {
        QTest::addColumn<bool>("allow");
        QTest::newRow("allowed") << true;
        QTest::newRow("refused") << false;
    }
    void downloadsAPageStartsByItselfAreAskedOnce()
    {
        QFETCH(bool, allow);
        LoopbackServer::Reply file = LoopbackServer::Reply::ok("a;b\r\n", "text/csv");
        file.headers << qMakePair(QByteArray("Content-Disposition"), QByteArray("attachment; filename=\"liste.csv\""));
        server.setReply("/liste", file);
        // Starts ten downloads 50 ms apart, the last after 450 ms. The number after the '?' gives
        // each an address of its own, so they are ten separate requests.
        serve("/indir", "<p>indir</p><script>function many() { for (let i = 0; i < 10; ++i) setTimeout(() => {"
                        " const a = document.createElement('a'); a.href = '/liste?' + i; a.download = 'liste.csv';"
                        " document.body.appendChild(a); a.click(); }, 50 * i); }</script>");
        QString name;
        ModalAnswerer<QFileDialog> save(QStringLiteral("downloadSaveDialog"), [&](QFileDialog &dialog) {
            name = QFileInfo(dialog.selectedFiles().value(0)).fileName();
            dialog.reject();
        });
        ShownPage shown(server, "/indir");
        QVERIFY(shown.loaded);
        shown.page()->runJavaScript(QStringLiteral("many()"));
        QTRY_COMPARE_WITH_TIMEOUT(questions().size(), 1, 10000);
        QCOMPARE(
            questionText(questions().constFirst()),
            QStringLiteral("Bu sayfa dosya indirmek istiyor.\nhttp://%1").arg(QString::fromLatin1(server.hostPort())));
        // This answer cannot be remembered, so the question has no check box; answer() must not be
        // asked to tick one here.
        QVERIFY(!questions().constFirst()->findChild<QCheckBox *>());
        // Longer than the 450 ms the page needs for all ten, so a second question or an early
        // dialog would have appeared by now.
        QTest::qWait(800); // the page's other nine
        QCOMPARE(questions().size(), 1);
        QCOMPARE(save.answered(), 0);
        answer(questions().constFirst(), allow);
        // The download that raised the question is the one that goes on, still with the name the
        // site gave it.
        if (allow) {
            QTRY_COMPARE_WITH_TIMEOUT(save.answered(), 1, 10000);
            QCOMPARE(name, QStringLiteral("liste.csv"));
        }
        // A second batch shows that the answer holds for the page: the number of dialogs stays at
        // 1 after "İzin ver" and at 0 after "Engelle".
        shown.page()->runJavaScript(QStringLiteral("many()"));
        QTest::qWait(1000);
        QCOMPARE(save.answered(), allow ? 1 : 0);
        QVERIFY(questions().isEmpty());
    }

    // A download the user's click started goes to the save dialog at once.
    void aClickedDownloadGoesToTheSaveDialog()
    {
        LoopbackServer::Reply file = LoopbackServer::Reply::ok("a;b\r\n", "text/csv");
        file.headers << qMakePair(QByteArray("Content-Disposition"), QByteArray("attachment; filename=\"fatura.csv\""));
        server.setReply("/fatura", file);
        serve("/tikla", "<a id='link' href='/fatura' style='display:block;height:80px'>fatura</a>");
        // The counterpart of the test above: the same kind of reply, but started by a real click,
        // so the dialog comes without a question.
        ModalAnswerer<QFileDialog> save(QStringLiteral("downloadSaveDialog"),
                                        [&](QFileDialog &dialog) { dialog.reject(); });
        ShownPage shown(server, "/tikla");
        QVERIFY(shown.loaded);
        QVERIFY(clickElement(shown.view(), QStringLiteral("link")));
        QTRY_COMPARE_WITH_TIMEOUT(save.answered(), 1, 10000);
        QVERIFY(questions().isEmpty());
    }

    // The upload chooser opens in the user's documents folder, or at home without one.
    void theUploadChooserOpensInDocuments_data()
    {
        QTest::addColumn<bool>("documentsThere");
        QTest::newRow("documents folder") << true;
        QTest::newRow("no documents folder") << false;
    }
    void theUploadChooserOpensInDocuments()
    {
        QFETCH(bool, documentsThere);
        if (documentsThere)
            QVERIFY(QDir().mkpath(documents()));
        else
            QVERIFY(QDir(documents()).removeRecursively());
        serve("/yukle", "<input type='file' id='file' style='display:block;width:300px;height:80px'>");
        QString folder;
        ModalAnswerer<QFileDialog> choose(QStringLiteral("fileChooser"), [&](QFileDialog &dialog) {
            folder = dialog.directory().absolutePath();
            dialog.reject();
        });
        ShownPage shown(server, "/yukle");
        QVERIFY(shown.loaded);
        // The engine opens a chooser only after user activation, so a click from a script would
        // not do.
        QVERIFY(clickElement(shown.view(), QStringLiteral("file")));
        QTRY_COMPARE_WITH_TIMEOUT(choose.answered(), 1, 10000);
        QCOMPARE(folder, documentsThere ? QDir(documents()).absolutePath() : QDir::homePath());
        // Puts the folder back after the row that removed it, so later tests find it as
        // initTestCase() left it.
        QVERIFY(QDir(documents()).mkpath(QStringLiteral(".")));
    }

    // The page as the engine lays it out for print, on a PDF file, read back with pdftotext.
    void aPagePrintsToPdf()
    {
        // The escapes are the UTF-8 bytes of the words "görüşme" and "İstanbul" looked for below,
        // so letters outside ASCII are checked on their way through the print.
        serve("/rapor", "<h1>Arama raporu</h1><p>Toplam 42 g\xc3\xb6r\xc3\xbc\xc5\x9fme, \xc4\xb0stanbul</p>");
        ShownPage shown(server, "/rapor");
        QVERIFY(shown.loaded);
        QTemporaryDir out;
        const QString pdf = out.filePath(QStringLiteral("rapor.pdf"));
        // Given away to printOn(), because the print goes on after the call returns and needs its
        // printer until the end.
        auto printer = std::make_unique<QPrinter>();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
        // Three states: empty while the print runs, then true or false. A plain bool could not
        // tell a failed print from one that has not ended.
        std::optional<bool> printed;
        platform::browser::printOn(*shown.view(), std::move(printer), [&](bool ok) { printed = ok; });
        // One print of a view at a time: a second one meanwhile fails at once.
        std::optional<bool> second;
        // No event loop runs between this call and the check, so the refusal must reach the
        // callback before printOn() returns. The first print must not be disturbed by it, which
        // the next lines check.
        platform::browser::printOn(*shown.view(), std::make_unique<QPrinter>(), [&](bool ok) { second = ok; });
        QCOMPARE(second, std::optional<bool>(false));
        QVERIFY(waitUntil([&] { return printed.has_value(); }, 20000));
        QVERIFY(*printed);
        // The "-" sends the text to standard output, where run() picks it up. Finding it proves
        // that the PDF holds text and not just a picture.
        const QString text = run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        QVERIFY2(text.contains(QStringLiteral("Arama raporu")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Toplam 42 görüşme, İstanbul")), qPrintable(text));
    }

    // window.print() and Ctrl+P with the page focused show Qt's print dialog in Turkish, without
    // holding the client; printing to a PDF file there prints the page.
    void printingShowsThePrintDialog_data()
    {
        QTest::addColumn<bool>("byKey");
        QTest::newRow("window.print()") << false;
        QTest::newRow("Ctrl+P") << true;
    }
    void printingShowsThePrintDialog()
    {
        QFETCH(bool, byKey);
        serve("/yazdir", "<h1>Fatura 2026-12</h1><input id='field' style='display:block;width:200px;height:40px'>"
                         "<script>window.prints = 0; addEventListener('beforeprint', () => ++window.prints);</script>");
        ShownPage shown(server, "/yazdir");
        QVERIFY(shown.loaded);
        if (byKey) {
            QVERIFY(clickElement(shown.view(), QStringLiteral("field")));
            // xdotool sends keys to whatever has the focus, so the page must have taken it before
            // Ctrl+P is pressed.
            QTRY_VERIFY_WITH_TIMEOUT(evaluate(shown.page(), QStringLiteral("document.activeElement.id")).toString()
                                         == QLatin1String("field"),
                                     5000);
            QCOMPARE(QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+p")}),
                     0);
        } else {
            shown.page()->runJavaScript(QStringLiteral("window.print()"));
        }
        const auto dialogs = [] { return topLevels<QPrintDialog>(QStringLiteral("printDialog")); };
        QTRY_COMPARE_WITH_TIMEOUT(dialogs().size(), 1, 10000);
        QPrintDialog *dialog = dialogs().constFirst();
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Yazdır"));
        // The client goes on while the dialog is open, so the page can still be asked for values
        // below.
        QVERIFY(!dialog->isModal());
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        // Ctrl+P was taken as a shortcut: no letter "p" was typed into the focused field.
        QCOMPARE(evaluate(shown.page(), QStringLiteral("document.getElementById('field').value")).toString(),
                 QString());
        auto *printers = dialog->findChild<QComboBox *>(QStringLiteral("printers"));
        QVERIFY(printers);
        // The entry is found by its Turkish text, so this also checks that Qt's translation is
        // loaded. findText() gives -1 when there is no such entry.
        const int toFile = printers->findText(QStringLiteral("Dosyaya Yazdır (PDF)"));
        QVERIFY(toFile >= 0);
        printers->setCurrentIndex(toFile);
        QTemporaryDir out;
        const QString pdf = out.filePath(QStringLiteral("fatura.pdf"));
        dialog->findChild<QLineEdit *>(QStringLiteral("filename"))->setText(pdf);
        // The button is recognized by its translated text, where the '&' marks the shortcut letter
        // and is part of text().
        QPushButton *print = nullptr;
        for (QPushButton *button : dialog->findChildren<QPushButton *>())
            if (button->text() == QStringLiteral("&Yazdır"))
                print = button;
        QVERIFY(print);
        // Created before the click so that the signal cannot be missed. Its second argument tells
        // whether the PDF was written.
        QSignalSpy printed(shown.page(), &QWebEnginePage::pdfPrintingFinished);
        print->click();
        QVERIFY(waitUntil([&] { return printed.count() == 1; }, 20000));
        QVERIFY(printed.constFirst().at(1).toBool());
        QVERIFY(
            run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).contains(QStringLiteral("Fatura 2026-12")));
        QTRY_VERIFY_WITH_TIMEOUT(dialogs().isEmpty(), 5000);
    }

    // Through a real CUPS queue: Debian's cups-pdf behind a cupsd of the test's own, chosen in the
    // print dialog; the queue writes the job as a PDF file.
    void printingReachesACupsQueue()
    {
        if (::geteuid() != 0)
            QSKIP("cups-pdf's backend runs only under a cupsd started as root");
        if (!QFileInfo::exists(QStringLiteral("/usr/sbin/cupsd"))
            || !QFileInfo::exists(QStringLiteral("/usr/lib/cups/backend/cups-pdf")))
            QSKIP("cupsd or printer-driver-cups-pdf is not installed");
        if (!QFileInfo(QStringLiteral("/etc/cups")).isWritable())
            QSKIP("cups-pdf reads its queue's settings from /etc/cups only, which is not writable here");
        const QDir cups(qEnvironmentVariable("TELVORIX_TEST_CUPS"));
        // The process id keeps two runs on one machine apart: the queue's settings lie in the
        // shared /etc/cups.
        const QString queue = QStringLiteral("TelvorixTest%1").arg(QCoreApplication::applicationPid());
        for (const char *folder : {"conf", "spool", "cache", "state", "tmp", "log", "out", "cups-pdf"})
            QVERIFY(cups.mkpath(QString::fromLatin1(folder)));
        // The filters run as lp: they reach the folder, and write in its temporary one.
        const auto everyone = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                              | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                              | QFileDevice::ExeOther;
        // A QTemporaryDir is open to its owner only. The folder gets 0755 and tmp below it 0777,
        // or the filters, which do not run as root, could not get in or write.
        QVERIFY(QFile::setPermissions(cups.absolutePath(), everyone));
        QVERIFY(QFile::setPermissions(cups.filePath(QStringLiteral("tmp")),
                                      everyone | QFileDevice::WriteGroup | QFileDevice::WriteOther));
        // True only when the whole text was taken; a short write would leave the daemon with half
        // a configuration.
        const auto write = [](const QString &path, const QByteArray &text) {
            QFile file(path);
            return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
        };
        const QByteArray root = cups.absolutePath().toUtf8();
        // The socket is the one in CUPS_SERVER, where the print dialog looks for printers. The
        // default policy asks for no login, so lpadmin can add the queue without a password.
        QVERIFY(write(cups.filePath(QStringLiteral("conf/cupsd.conf")),
                      "Listen " + qgetenv("CUPS_SERVER")
                          + "\nLogLevel warn\nWebInterface No\nBrowsing No\n"
                            "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                            "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n"));
        // Everything cupsd writes stays in the test's folder, so a print system already on the
        // machine is left alone. Only the programs and data files come from the installed CUPS.
        QVERIFY(write(cups.filePath(QStringLiteral("conf/cups-files.conf")),
                      "ServerRoot " + root + "/conf\nRequestRoot " + root + "/spool\nCacheDir " + root
                          + "/cache\nStateDir " + root + "/state\nTempDir " + root + "/tmp\nErrorLog " + root
                          + "/log/error_log\nAccessLog " + root + "/log/access_log\nPageLog " + root
                          + "/log/page_log\nServerBin /usr/lib/cups\nDataDir /usr/share/cups\nUser lp\nGroup lp\n"
                            "SystemGroup root\n"));
        // The queue's own settings: its files go to the test's folder, not to the user's ~/PDF.
        const QString settings = QStringLiteral("/etc/cups/cups-pdf-%1.conf").arg(queue);
        QVERIFY(write(settings, "Out " + root + "/out\nAnonDirName " + root + "/out\nSpool " + root + "/cups-pdf\nLog "
                                    + root + "/log\nGrp root\n"));
        // The file lies outside the temporary folder and would stay behind otherwise. Guards run
        // in reverse order, so cupsd is stopped before its settings go.
        auto removeSettings = qScopeGuard([&] { QFile::remove(settings); });
        QProcess cupsd;
        cupsd.setProcessChannelMode(QProcess::ForwardedChannels);
        // -f keeps cupsd in the foreground. Without it the daemon would detach, and terminate()
        // would no longer reach it.
        cupsd.start(QStringLiteral("/usr/sbin/cupsd"),
                    {QStringLiteral("-f"), QStringLiteral("-c"), cups.filePath(QStringLiteral("conf/cupsd.conf")),
                     QStringLiteral("-s"), cups.filePath(QStringLiteral("conf/cups-files.conf"))});
        QVERIFY(cupsd.waitForStarted());
        auto stopCupsd = qScopeGuard([&] {
            cupsd.terminate();
            cupsd.waitForFinished(10000);
        });
        const QString socket = qEnvironmentVariable("CUPS_SERVER");
        // The process may run without serving yet, so the scheduler itself is asked. A machine
        // where it does not come up skips the test and does not fail it.
        if (!waitUntil(
                [&] {
                    return run(QStringLiteral("lpstat"), {QStringLiteral("-h"), socket, QStringLiteral("-r")})
                           == QLatin1String("scheduler is running");
                },
                10000))
            QSKIP("cupsd could not be started here");
        // The place of -E matters: after -p it enables the queue and lets it accept jobs, while
        // before it the option would ask for encryption. The queue has to exist before the dialog
        // opens and lists the printers.
        QCOMPARE(QProcess::execute(QStringLiteral("lpadmin"),
                                   {QStringLiteral("-h"), socket, QStringLiteral("-p"), queue, QStringLiteral("-E"),
                                    QStringLiteral("-v"), QStringLiteral("cups-pdf:/") + queue, QStringLiteral("-P"),
                                    QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd")}),
                 0);

        serve("/kuyruk", "<h1>Arama raporu</h1><p>Kuyruk testi</p>");
        ShownPage shown(server, "/kuyruk");
        QVERIFY(shown.loaded);
        shown.page()->runJavaScript(QStringLiteral("window.print()"));
        const auto dialogs = [] { return topLevels<QPrintDialog>(QStringLiteral("printDialog")); };
        QTRY_COMPARE_WITH_TIMEOUT(dialogs().size(), 1, 10000);
        QPrintDialog *dialog = dialogs().constFirst();
        auto *printers = dialog->findChild<QComboBox *>(QStringLiteral("printers"));
        QVERIFY(printers);
        const int index = printers->findText(queue);
        QVERIFY2(index >= 0, qPrintable(queue));
        printers->setCurrentIndex(index);
        QPushButton *print = nullptr;
        for (QPushButton *button : dialog->findChildren<QPushButton *>())
            if (button->text() == QStringLiteral("&Yazdır"))
                print = button;
        QVERIFY(print);
        print->click();
        const QDir out(cups.filePath(QStringLiteral("out")));
        QString pdf;
        // On a timeout the comma expression prints the last 3000 bytes of the daemon's log and
        // then gives false, so the check still fails but with the reason at hand.
        QVERIFY(
            waitUntil(
                [&] {
                    const QStringList files = out.entryList({QStringLiteral("*.pdf")}, QDir::Files);
                    // The file appears only some time after the click, and may exist before it is
                    // complete; hence the further conditions on the queue and the size.
                    if (files.isEmpty())
                        return false;
                    pdf = out.filePath(files.constFirst());
                    // Done when the queue holds no job any more.
                    return run(QStringLiteral("lpstat"), {QStringLiteral("-h"), socket, QStringLiteral("-o")}).isEmpty()
                           && QFileInfo(pdf).size() > 0;
                },
                60000)
            || (qWarning("%s", readAll(cups.filePath(QStringLiteral("log/error_log"))).right(3000).constData()),
                false));
        const QString info = run(QStringLiteral("pdfinfo"), {pdf});
        // The word boundary keeps a count such as 10 or 12 from passing for 1.
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\b"))), qPrintable(info));
        // The engine prints on a printer what it laid out, as a picture of each page: the page drawn
        // from the file shows the heading's dark letters.
        QCOMPARE(QProcess::execute(QStringLiteral("pdftoppm"),
                                   {QStringLiteral("-r"), QStringLiteral("40"), QStringLiteral("-gray"),
                                    QStringLiteral("-singlefile"), pdf, out.filePath(QStringLiteral("page"))}),
                 0);
        // -singlefile leaves the page number out of the file name and -gray makes it a .pgm, which
        // gives this path.
        const QImage page(out.filePath(QStringLiteral("page.pgm")));
        QVERIFY(!page.isNull());
        // Each pixel darker than 100 of 255 adds one. An empty page has next to none, and the
        // limit of 20 leaves room for a few stray dots.
        int dark = 0;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                dark += qGray(page.pixel(x, y)) < 100;
        QVERIFY2(dark > 20, qPrintable(QString::number(dark)));
    }

    // A page writes to the clipboard after the user's click, as in browsers; reading it is refused.
    void theClipboardIsWrittenAfterAClick_data()
    {
        QTest::addColumn<QString>("action"); // run on the button's click, or by the page alone
        QTest::addColumn<bool>("clicked");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("clipboard");
        const QString write =
            QStringLiteral("navigator.clipboard.writeText('0212 555 11 22').then(() => window.result = 'written',"
                           " e => window.result = e.name)");
        const QString read = QStringLiteral("navigator.clipboard.readText().then(t => window.result = 'read ' + t,"
                                            " e => window.result = e.name)");
        // A refusal must leave "eski", the text put there beforehand, so the last column shows
        // that nothing was written.
        QTest::newRow("write after a click") << write << true << "written"
                                             << "0212 555 11 22";
        QTest::newRow("write by the page alone") << write << false << "NotAllowedError"
                                                 << "eski";
        QTest::newRow("read after a click") << read << true << "NotAllowedError"
                                            << "eski";
    }
    void theClipboardIsWrittenAfterAClick()
    {
        QFETCH(QString, action);
        QFETCH(bool, clicked);
        QFETCH(QString, result);
        QFETCH(QString, clipboard);
        QGuiApplication::clipboard()->setText(QStringLiteral("eski"));
        // Both ways run the same handler: a real click brings user activation with it, while
        // calling onclick() from a script does not.
        serve("/pano", "<button id='copy' style='display:block;height:80px;width:300px'>kopyala</button><script>"
                       "document.getElementById('copy').onclick = () => { "
                           + action.toUtf8() + " };</script>");
        ShownPage shown(server, "/pano");
        QVERIFY(shown.loaded);
        if (clicked)
            QVERIFY(clickElement(shown.view(), QStringLiteral("copy")));
        else
            shown.page()->runJavaScript(QStringLiteral("document.getElementById('copy').onclick()"));
        // Waits for any result and compares afterwards, so a wrong one is reported at once and not
        // after the full time limit.
        QTRY_VERIFY_WITH_TIMEOUT(!shown.result().isEmpty(), 10000);
        QCOMPARE(shown.result(), result);
        QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
        QVERIFY(questions().isEmpty());
    }

    // The page's own full screen: its view fills the screen in a window of its own with the hint;
    // Esc or exitFullscreen() gives the page back, and the client's window is as it was.
    void aPageGoesFullScreen_data()
    {
        QTest::addColumn<bool>("byEsc");
        QTest::newRow("Esc") << true;
        QTest::newRow("exitFullscreen()") << false;
    }
    void aPageGoesFullScreen()
    {
        QFETCH(bool, byEsc);
        // Declared before the page, so it outlives the page's windows. Full screen, activation and
        // the return to the old geometry are worked out with a window manager.
        WindowManager wm;
        QVERIFY(wm.managesNewWindows());
        serve("/video",
              "<div id='player' style='background:#234;height:300px'><button id='big' "
              "onclick=\"document.getElementById('player').requestFullscreen().then(() => window.result = 'full',"
              " e => window.result = e.name)\" style='display:block;height:60px'>tam</button></div>");
        ShownPage shown(server, "/video");
        QVERIFY(shown.loaded);
        const QRect before = shown.b.wb.geometry();
        const Qt::WindowStates stateBefore = shown.b.wb.windowState();
        // The page is shown in another view while it is full screen, so the pointer is kept here
        // and not fetched through the browser's view, which has to get it back at the end.
        QWebEnginePage *page = shown.page();
        QVERIFY(clickElement(shown.view(), QStringLiteral("big")));
        QTRY_COMPARE_WITH_TIMEOUT(evaluate(page, QStringLiteral("window.result")).toString(), QStringLiteral("full"),
                                  10000);
        const auto full = [] { return topLevels<platform::browser::FullScreenView>(QStringLiteral("fullScreenView")); };
        QTRY_COMPARE_WITH_TIMEOUT(full().size(), 1, 5000);
        QPointer<platform::browser::FullScreenView> view = full().constFirst();
        // The window reaches its size after it is shown, once the window manager has answered, so
        // the geometry is polled.
        QTRY_COMPARE_WITH_TIMEOUT(view->geometry(), view->screen()->geometry(), 5000);
        auto *hint = view->findChild<QLabel *>(QStringLiteral("fullScreenHint"));
        // Checked early, because the hint hides itself after a while, which is waited for below.
        QVERIFY(hint->isVisible());
        QCOMPARE(hint->text(), QStringLiteral("Tam ekrandan çıkmak için Esc tuşuna basın"));
        QCOMPARE(
            evaluate(page, QStringLiteral("document.fullscreenElement && document.fullscreenElement.id")).toString(),
            QStringLiteral("player"));
        QCOMPARE(shown.b.wb.url(), page->url()); // the browser's page, wherever it is shown
        QTRY_VERIFY_WITH_TIMEOUT(!hint->isVisible(), 10000);
        if (byEsc) {
            // The key goes to the focused window, so the full-screen window has to be active
            // first.
            QTRY_VERIFY_WITH_TIMEOUT(view->isActiveWindow(), 5000);
            QCOMPARE(QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Escape")}),
                     0);
        } else {
            page->runJavaScript(QStringLiteral("document.exitFullscreen()"));
        }
        QTRY_VERIFY_WITH_TIMEOUT(view.isNull(), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(evaluate(page, QStringLiteral("document.fullscreenElement === null")).toBool(), true,
                                  5000);
        // The very same page object is back, not a reloaded copy, and the window has the geometry
        // and state noted before the click.
        QCOMPARE(shown.view()->page(), page);
        QCOMPARE(shown.b.wb.geometry(), before);
        QCOMPARE(shown.b.wb.windowState(), stateBefore);
        QCOMPARE(shownText(shown.view()), QStringLiteral("tam"));
    }

    // The full-screen window closed from outside, or its browser gone under it: the page is told
    // it left full screen, or goes with its window; nothing is left on the screen.
    void aFullScreenEndsWithItsWindows_data()
    {
        QTest::addColumn<bool>("browserGoes");
        QTest::newRow("full-screen window closed") << false;
        QTest::newRow("browser deleted") << true;
    }
    void aFullScreenEndsWithItsWindows()
    {
        QFETCH(bool, browserGoes);
        serve("/video", "<div id='player' style='height:300px'><button id='big' onclick=\"document.getElementById("
                        "'player').requestFullscreen()\" style='display:block;height:60px'>tam</button></div>");
        auto shown = std::make_unique<ShownPage>(server, "/video");
        QVERIFY(shown->loaded);
        QWebEnginePage *page = shown->page();
        QVERIFY(clickElement(shown->view(), QStringLiteral("big")));
        const auto full = [] { return topLevels<platform::browser::FullScreenView>(QStringLiteral("fullScreenView")); };
        QTRY_COMPARE_WITH_TIMEOUT(full().size(), 1, 10000);
        QPointer<platform::browser::FullScreenView> view = full().constFirst();
        if (browserGoes) {
            // The page is destroyed with its browser, so `page` must not be used after this; the
            // row ends once the full-screen window is gone.
            shown.reset();
            QTRY_VERIFY_WITH_TIMEOUT(view.isNull(), 5000);
            return;
        }
        // The same close event arrives as when the window manager closes the window. The page then
        // has to be given back to the browser's view and to learn that it left full screen.
        view->close();
        QTRY_VERIFY_WITH_TIMEOUT(view.isNull(), 5000);
        QCOMPARE(shown->view()->page(), page);
        QTRY_COMPARE_WITH_TIMEOUT(evaluate(page, QStringLiteral("document.fullscreenElement === null")).toBool(), true,
                                  5000);
    }

    // Needs two processes: an answer held only in memory would satisfy any check made in this one.
    // The server is declared outside the block, because the child has to find the same site, with
    // the same port, after the first window has gone.
    void aRememberedAnswerOutlivesTheClient()
    {
        LoopbackServer site;
        site.setReply("/izin", LoopbackServer::Reply::ok("<html><body>izin</body></html>", html));
        {
            ShownPage shown(site, "/izin");
            QVERIFY(shown.loaded);
            shown.page()->runJavaScript(
                QStringLiteral("Notification.requestPermission().then(r => window.result = r)"));
            QTRY_COMPARE_WITH_TIMEOUT(questions().size(), 1, 10000);
            answer(questions().constFirst(), true, true);
            QTRY_COMPARE_WITH_TIMEOUT(shown.result(), QStringLiteral("granted"), 10000);
        }
        // The answer must lie in the profile's own folder and name the site, which is checked
        // before the child relies on it.
        const QString file = platform::browser::SiteAnswers::fileName();
        QVERIFY(file.startsWith(platform::browser::webProfile()->persistentStoragePath()));
        QVERIFY(readAll(file).contains(site.hostPort()));
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        // Runs this same program again. The option and the address make argc 3, which main() tells
        // from an ordinary run, and the inherited environment leads the child to the same folders.
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--ask-again"),
                     QStringLiteral("http://%1/izin").arg(QString::fromLatin1(site.hostPort()))});
        // Longer than the child's own limit of 20 s, so a child that got no answer ends with code
        // 3 and not by this timeout.
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitCode(), 0);
    }
};

int main(int argc, char **argv)
{
    // Decided before anything is set up: the child has to use the environment it inherited, not a
    // bus and folders of its own.
    if (argc == 3 && qstrcmp(argv[1], "--ask-again") == 0)
        return askAgain(argc, argv);
    // A fake camera and microphone, so a granted capture starts.
    SessionBus bus;
    // The desktop's opener, recorded instead of run.
    QTemporaryDir desktop;
    for (const char *opener : {"xdg-open"}) {
        QFile script(desktop.filePath(QString::fromLatin1(opener)));
        if (!script.open(QIODevice::WriteOnly))
            return 1;
        // Each call adds a line with the program's name and its arguments, for example "xdg-open
        // tel:100". The variable is expanded when the script runs, so it may be set after the
        // script is written.
        script.write("#!/bin/sh\necho \"$(basename \"$0\") $*\" >> \"$TELVORIX_TEST_DESKTOP/opened\"\n");
        script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    }
    qputenv("TELVORIX_TEST_DESKTOP", desktop.path().toLocal8Bit());
    // The print system is a cupsd the CUPS test starts on this socket; before it, there is none.
    QTemporaryDir cups(QStringLiteral("/tmp/tvx-cups-XXXXXX"));
    qputenv("TELVORIX_TEST_CUPS", cups.path().toLocal8Bit());
    // Only a path at this point: the socket appears when the CUPS test starts its daemon.
    qputenv("CUPS_SERVER", cups.filePath(QStringLiteral("cups.sock")).toLocal8Bit());
    qputenv("PATH", desktop.path().toLocal8Bit() + ':' + qgetenv("PATH"));
    MappedHosts hosts({});
    hosts.extraFlags = "--use-fake-device-for-media-stream";
    // The bus and the temporary folders are locals of main(), so they last until the run is over
    // and are cleared away after it.
    return runWebTest<TestPageRequests>(argc, argv, hosts);
}

#include "tst_page_requests.moc"
