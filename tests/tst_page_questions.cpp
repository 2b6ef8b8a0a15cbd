// The questions the engine asks on a page's behalf hold no window and outlive none: each kind ends
// when it is answered, when its page goes to another document or its renderer ends, when its window
// goes, and when the client's own command navigates its browser, whose request then goes at once; a
// page's own window closed under its open question (by the page, or by the close box) answers it
// "no" and the client goes on; a page's sign-in questions can be stopped, the connection server's
// cannot.
#include "platform/browser/proxy_settings_browser.h"
#include "platform/browser/questions/credentials_dialog.h"
#include "platform/browser/questions/sign_in_questions.h"
#include "platform/browser/view/client_window.h"
#include "platform/browser/view/web_page.h"
#include "platform/browser/view/web_view.h"
#include "support/mapped_hosts.h"
#include "support/modal_answerer.h"
#include "support/page_reading.h"
#include "support/recorded_browser.h"
#include "support/tls_server.h"
#include "support/x_windows.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineView>

#include <algorithm>
#include <memory>
#include <optional>

#include <csignal>

namespace {

using Reply = LoopbackServer::Reply;
const QByteArray html = "text/html; charset=utf-8";

QDialog *shownDialog(const QString &objectName)
{
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows)
        if (auto *dialog = qobject_cast<QDialog *>(window);
            dialog && dialog->objectName() == objectName && dialog->isVisible())
            return dialog;
    return nullptr;
}

QList<platform::browser::ClientWindow *> clientWindows()
{
    QList<platform::browser::ClientWindow *> found;
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget *w : windows)
        if (auto *typed = qobject_cast<platform::browser::ClientWindow *>(w))
            found << typed;
    return found;
}

// A left click at a point of the screen, through the X server.
bool clickAt(const QPoint &at)
{
    return QProcess::execute(QStringLiteral("xdotool"),
                             {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                              QStringLiteral("click"), QStringLiteral("1")})
           == 0;
}

Reply asking(int status, const QByteArray &reason, const QByteArray &header)
{
    Reply reply = Reply::error(status, reason);
    reply.headers << qMakePair(header, QByteArray("Basic realm=\"Santral\""));
    return reply;
}

// A page whose whole view is one element, for the user's click: `tag` opens, `attributes` follow.
QByteArray wholeView(const QByteArray &tag, const QByteArray &attributes, const QByteArray &inner = {})
{
    return "<html><body style='margin:0'><" + tag + " id='all' " + attributes
           + " style='display:block;position:fixed;left:0;top:0;width:100%;height:100%'>" + inner + "</" + tag
           + "></body></html>";
}

// How a question is brought to its end.
enum class Ending { Answered, PageNavigates, RendererEnds, WindowGoes, ClientCommand };

} // namespace

class TestPageQuestions : public QObject {
    Q_OBJECT
public:
    explicit TestPageQuestions(const MappedHosts &hosts) : m_hosts(hosts) {}

private:
    const MappedHosts &m_hosts;
    LoopbackServer &www() const { return m_hosts["www.telvorix.test"]; }

private slots:
    void init()
    {
        qDeleteAll(clientWindows());
        www().clearRequests();
    }

    // A page opens a window of its own on the user's click; there the engine asks a question; the
    // window is closed while the question is open, by the page's own script or by the close box.
    // The question goes, the window goes, nothing was signed in, and the client goes on.
    void aWindowClosedUnderItsQuestionAnswersNo_data()
    {
        QTest::addColumn<QString>("question");   // the question's object name
        QTest::addColumn<QByteArray>("trigger"); // the popup's script that makes the engine ask
        QTest::addColumn<bool>("clicked");       // the question comes from the user's click in the popup
        QTest::addColumn<bool>("throughProxy");  // the pages come through a connection server
        QTest::addColumn<bool>("byPage");        // the page closes its window, else the close box
        struct Kind {
            const char *name, *question, *trigger;
            bool clicked, proxy, pageCanClose;
        };
        const Kind kinds[] = {
            {"certificate", "certificateQuestion", "location = 'https://secure.telvorix.test/'", false, false, true},
            // The engine waits for these inside its call: a page's own request to close its window
            // reaches the client only once the question has ended, so the close box is the way.
            {"sign-in", "credentialsDialog", "location = '/signin'", false, false, false},
            {"proxy sign-in", "credentialsDialog", "location = '/proxy-signin'", false, true, false},
            // A download the user's click starts goes to the save dialog (one a script starts is
            // asked about first).
            {"save dialog", "downloadSaveDialog",
             "document.body.innerHTML = '<a href=\\'/file\\' style=\\'display:block;position:fixed;left:0;top:0;"
             "right:0;bottom:0\\'>dosya</a>'",
             true, false, false},
            {"file chooser", "fileChooser", "", true, false, false},
            // The engine does not wait inside its call for a colour field's dialog.
            {"colour", "colourDialog", "document.getElementById('f').type = 'color'", true, false, true},
            {"page dialog", "pageDialog", "setTimeout(() => alert('Merhaba'), 0)", false, false, false},
        };
        for (const Kind &kind : kinds) {
            for (bool byPage : {true, false}) {
                if (byPage && !kind.pageCanClose)
                    continue;
                QTest::addRow("%s, %s", kind.name, byPage ? "page" : "close box")
                    << QString::fromLatin1(kind.question) << QByteArray(kind.trigger) << kind.clicked << kind.proxy
                    << byPage;
            }
        }
    }
    void aWindowClosedUnderItsQuestionAnswersNo()
    {
        QFETCH(QString, question);
        QFETCH(QByteArray, trigger);
        QFETCH(bool, clicked);
        QFETCH(bool, throughProxy);
        QFETCH(bool, byPage);
        std::optional<TlsServer> tls;
        if (question == QLatin1String("certificateQuestion"))
            tls.emplace(QStringLiteral("secure.telvorix.test"), m_hosts.port("secure.telvorix.test"));
        // Through a connection server, the pages come from it: it answers for every host.
        LoopbackServer relay;
        LoopbackServer &pages = throughProxy ? relay : www();
        pages.setReply("/opener", Reply::ok("<html><body style='margin:0'><a id='blank' target='_blank' "
                                            "href='http://www.telvorix.test/popup' style='display:block;position:fixed;"
                                            "left:0;top:0;right:0;bottom:0'>yeni</a></body></html>",
                                            html));
        pages.setReply("/popup",
                       Reply::ok("<html><body style='margin:0'><input id='f' type='file' style='position:fixed;"
                                 "left:0;top:0;width:100%;height:100%'><script>"
                                     + trigger + "</script></body></html>",
                                 html));
        pages.setReply("/after", Reply::ok("<html><body>sonra</body></html>", html));
        pages.setReply("/signin", asking(401, "Unauthorized", "WWW-Authenticate"));
        relay.setReply("/proxy-signin", asking(407, "Proxy Authentication Required", "Proxy-Authenticate"));
        Reply file = Reply::ok("a;b\r\n", "text/csv");
        file.headers << qMakePair(QByteArray("Content-Disposition"), QByteArray("attachment; filename=\"rapor.csv\""));
        pages.setReply("/file", file);

        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *wb = new platform::browser::ProxySettingsBrowser({}, &window);
        layout->addWidget(wb);
        window.resize(300, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy finished(wb->view(), &QWebEngineView::loadFinished);
        if (throughProxy) {
            wb->ProxySettings.Address = QStringLiteral("127.0.0.1");
            wb->ProxySettings.Port = relay.port();
            wb->applyProxy();
        } else {
            wb->applyNoProxy();
        }
        wb->navigate(QStringLiteral("http://www.telvorix.test/opener"));
        QVERIFY(waitUntil([&] { return finished.count() >= 1; }, 15000));
        QVERIFY(finished.constFirst().constFirst().toBool());
        // The user acts from a timer, started before the popup opens: a question the engine waits
        // for runs a loop above the test's own, and it may open as soon as the popup does. A click
        // the page has not taken yet (the engine drops input to a page not yet drawn) is made again
        // half a second on, as a user would.
        QPointer<platform::browser::ClientWindow> popup;
        QPointer<QDialog> open;
        bool ready = false; // the popup's page is loaded, so the user's click can go in
        bool acted = false;
        int sinceClick = 10; // the user's ticks since the last click in the popup
        QTimer user;
        connect(&user, &QTimer::timeout, this, [&] {
            if (!popup && !acted && clientWindows().size() == 1)
                popup = clientWindows().constFirst();
            if (!open && popup && clicked && ready && ++sinceClick > 10 && !shownDialog(question)) {
                sinceClick = 0;
                clickAt(popup->view()->mapToGlobal(popup->view()->rect().center()));
                return;
            }
            if (open || !popup || !(open = shownDialog(question)))
                return;
            acted = true;
            if (byPage)
                popup->page()->runJavaScript(QStringLiteral("window.close()"));
            else
                x_windows::askToClose(popup->winId());
        });
        user.start(50);
        // A question that does not end is ended from code after 30 s, so that the test ends (and fails).
        bool bounded = false;
        QTimer bound;
        bound.setSingleShot(true);
        connect(&bound, &QTimer::timeout, this, [&] {
            bounded = true;
            if (QDialog *left = open ? open.data() : shownDialog(question))
                left->reject();
        });
        bound.start(30000);
        QVERIFY(clickAt(wb->view()->mapToGlobal(wb->view()->rect().center())));
        QVERIFY(waitUntil([&] { return popup || acted; }, 10000));
        if (clicked) {
            QVERIFY(QTest::qWaitForWindowExposed(popup));
            QVERIFY(waitUntil(
                [&] {
                    return popup && popup->page()->url().path() == QLatin1String("/popup")
                           && evaluate(popup->page(), QStringLiteral("document.readyState")).toString()
                                  == QLatin1String("complete");
                },
                20000));
            ready = true;
        }
        QVERIFY2(waitUntil([&] { return acted; }, 15000), qPrintable(question));
        QVERIFY(waitUntil([&] { return popup.isNull(); }, 10000));
        QVERIFY(!bounded);
        user.stop();
        QVERIFY(waitUntil([&] { return open.isNull() || !open->isVisible(); }, 5000));
        QVERIFY(!shownDialog(question));
        // Nothing was signed in: no request carried a user and password.
        for (const LoopbackServer *server : {&relay, &www()}) {
            const auto requests = server->requests();
            QVERIFY(std::none_of(requests.begin(), requests.end(), [](const LoopbackServer::Request &r) {
                return r.head.contains("Authorization: Basic");
            }));
        }

        // The client goes on: the browser that opened the window loads its next page.
        wb->navigate(QStringLiteral("http://www.telvorix.test/after"));
        QVERIFY(waitUntil([&] { return finished.count() >= 2; }, 15000));
        QVERIFY(finished.constLast().constFirst().toBool());
        QCOMPARE(shownText(wb->view()), QStringLiteral("sonra"));
    }

    // Every kind of question, and every way one ends. The user's answer ends it; so does its page
    // going to another document, the end of the page's renderer and its window going, each
    // unanswered; and the client's own command (BİZE ULAŞIN: no connection server, the web site)
    // navigates the browser at once: its request reaches the server while nobody has answered the
    // question, which is gone. Every question is shown transient for its page's window, not modal,
    // and named for the screen reader.
    void everyQuestionEndsEveryWay_data()
    {
        QTest::addColumn<QString>("question"); // the question's object name
        QTest::addColumn<QByteArray>("path");  // the page that asks
        QTest::addColumn<bool>("clicked");     // the question comes from the user's click in the page
        QTest::addColumn<bool>("loopbackIp");  // the page is opened at the server's address, a secure origin
        QTest::addColumn<bool>("throughProxy");
        QTest::addColumn<int>("ending");
        struct Kind {
            const char *name, *question, *path;
            bool clicked, loopbackIp, proxy, pageCanNavigate;
        };
        const Kind kinds[] = {
            // The engine waits inside its call for a page's own dialogs, a sign-in, the files to
            // upload and where to save a download: it navigates no page while it waits.
            {"alert", "pageDialog", "/alert", false, false, false, false},
            {"confirm", "pageDialog", "/confirm", false, false, false, false},
            {"sign-in", "credentialsDialog", "/signin", false, false, false, false},
            {"proxy sign-in", "credentialsDialog", "/proxy-signin", false, false, true, false},
            {"certificate", "certificateQuestion", "/certificate", false, false, false, true},
            {"permission", "siteQuestion", "/permission", false, true, false, true},
            {"link to another program", "siteQuestion", "/link", true, false, false, true},
            {"download the page starts", "siteQuestion", "/download", false, false, false, true},
            {"save dialog", "downloadSaveDialog", "/save", true, false, false, false},
            {"file chooser", "fileChooser", "/upload", true, false, false, false},
            {"colour", "colourDialog", "/colour", true, false, false, true},
            {"print", "printDialog", "/print", false, false, false, true},
        };
        const std::pair<Ending, const char *> endings[] = {
            {Ending::Answered, "answered"},
            {Ending::PageNavigates, "page navigates"},
            {Ending::RendererEnds, "renderer ends"},
            {Ending::WindowGoes, "window goes"},
            {Ending::ClientCommand, "client command"},
        };
        for (const Kind &kind : kinds)
            for (const auto &[ending, name] : endings)
                if (ending != Ending::PageNavigates || kind.pageCanNavigate)
                    QTest::addRow("%s, %s", kind.name, name)
                        << QString::fromLatin1(kind.question) << QByteArray(kind.path) << kind.clicked
                        << kind.loopbackIp << kind.proxy << int(ending);
    }
    void everyQuestionEndsEveryWay()
    {
        QFETCH(QString, question);
        QFETCH(QByteArray, path);
        QFETCH(bool, clicked);
        QFETCH(bool, loopbackIp);
        QFETCH(bool, throughProxy);
        QFETCH(int, ending);
        const auto way = Ending(ending);
        std::optional<TlsServer> tls;
        if (question == QLatin1String("certificateQuestion"))
            tls.emplace(QStringLiteral("secure.telvorix.test"), m_hosts.port("secure.telvorix.test"));
        LoopbackServer relay; // the connection server: it answers for every host
        LoopbackServer site;  // a site of its own for each row, as the user's answers are kept per site
        LoopbackServer &pages = throughProxy ? relay : loopbackIp ? site : www();
        pages.setReply("/alert", Reply::ok("<html><body>a<script>setTimeout(() => alert('Merhaba'), 700)"
                                           "</script></body></html>",
                                           html));
        pages.setReply("/confirm", Reply::ok("<html><body>c<script>setTimeout(() => document.title = "
                                             "String(confirm('Emin misiniz?')), 700)</script></body></html>",
                                             html));
        pages.setReply("/signin", Reply::ok("<html><body><img src='/auth'></body></html>", html));
        pages.setReply("/auth", asking(401, "Unauthorized", "WWW-Authenticate"));
        relay.setReply("/proxy-signin", Reply::ok("<html><body><img src='/proxy-auth'></body></html>", html));
        relay.setReply("/proxy-auth", asking(407, "Proxy Authentication Required", "Proxy-Authenticate"));
        pages.setReply("/certificate", Reply::ok("<html><body><script>setTimeout(() => location = "
                                                 "'https://secure.telvorix.test/', 300)</script></body></html>",
                                                 html));
        pages.setReply("/permission",
                       Reply::ok("<html><body><script>Notification.requestPermission()</script></body></html>", html));
        pages.setReply("/link", Reply::ok(wholeView("a", "href='tel:+902120000000'", "ara"), html));
        pages.setReply("/download", Reply::ok("<html><body><script>setTimeout(() => { const a = "
                                              "document.createElement('a'); a.href = '/file'; a.download = 'r.csv'; "
                                              "document.body.appendChild(a); a.click(); }, 300)</script></body></html>",
                                              html));
        pages.setReply("/save", Reply::ok(wholeView("a", "href='/file'", "dosya"), html));
        pages.setReply("/upload", Reply::ok(wholeView("input", "type='file'"), html));
        pages.setReply("/colour", Reply::ok(wholeView("input", "type='color'"), html));
        pages.setReply("/print",
                       Reply::ok("<html><body>p<script>setTimeout(() => print(), 300)</script></body></html>", html));
        pages.setReply("/after", Reply::ok("<html><body>sonra</body></html>", html));
        www().setReply("/", Reply::ok("<html><body>telvorix</body></html>", html));
        Reply file = Reply::ok("a;b\r\n", "text/csv");
        file.headers << qMakePair(QByteArray("Content-Disposition"), QByteArray("attachment; filename=\"r.csv\""));
        pages.setReply("/file", file);

        QPointer<QWidget> window = new QWidget;
        window->setAttribute(Qt::WA_DeleteOnClose);
        auto *layout = new QVBoxLayout(window);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *wb = new platform::browser::ProxySettingsBrowser({}, window);
        layout->addWidget(wb);
        window->resize(400, 300);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QPointer<QWebEngineView> view = wb->view();
        QPointer<QWebEnginePage> page = view->page();
        QPointer<QDialog> open;
        const auto cleanUp = qScopeGuard([&] {
            if (open)
                open->reject();
            delete window;
        });
        if (throughProxy) {
            wb->ProxySettings.Address = QStringLiteral("127.0.0.1");
            wb->ProxySettings.Port = relay.port();
            wb->applyProxy();
        } else {
            wb->applyNoProxy();
        }
        const QByteArray host = loopbackIp ? pages.hostPort() : QByteArray("www.telvorix.test");
        wb->navigate(QStringLiteral("http://%1%2").arg(QString::fromLatin1(host), QString::fromLatin1(path)));

        // The user acts from a timer: a question the engine waits for runs a loop above the test's
        // own. A click the page has not taken yet is made again half a second on, as a user would.
        bool acted = false;
        bool answeredByNobody = true;  // the bound below has not answered the question
        bool reachedWhileOpen = false; // the command's request reached the server, the question unanswered
        int ticks = 0;
        bool owned = false, modal = true, named = false;
        const auto commandReached = [&] {
            const auto requests = www().requests();
            return std::any_of(requests.begin(), requests.end(), [](const LoopbackServer::Request &r) {
                return r.path == "/" && r.host.startsWith("www.telvorix.test");
            });
        };
        // A question that does not end is answered from code 10 s after the user acted, so that the
        // test ends (and fails).
        QTimer bound;
        bound.setSingleShot(true);
        connect(&bound, &QTimer::timeout, this, [&] {
            answeredByNobody = false;
            if (open)
                open->reject();
        });
        QTimer user;
        connect(&user, &QTimer::timeout, this, [&] {
            if (acted) {
                if (way == Ending::ClientCommand && !reachedWhileOpen && answeredByNobody && commandReached())
                    reachedWhileOpen = true;
                return;
            }
            if (!open && !(open = shownDialog(question))) {
                if (clicked && view && ++ticks % 10 == 0)
                    clickAt(view->mapToGlobal(view->rect().center()));
                return;
            }
            // How it is shown: its own window above its page's window (the toolkit names that
            // for the window manager as it maps the question), not modal, with a name.
            if (!open->isVisible() || (x_windows::transientFor(open->winId()) != window->winId() && ++ticks < 100))
                return;
            owned = x_windows::transientFor(open->winId()) == window->winId();
            modal = open->windowModality() != Qt::NonModal;
            named = !open->accessibleName().isEmpty();
            acted = true;
            bound.start(10000);
            switch (way) {
            case Ending::Answered:
                open->reject(); // as the close box, Esc or the refusing button
                break;
            case Ending::PageNavigates:
                page->runJavaScript(QStringLiteral("location = '/after'"));
                break;
            case Ending::RendererEnds:
                ::kill(pid_t(page->renderProcessPid()), SIGKILL);
                break;
            case Ending::WindowGoes:
                window->close();
                break;
            case Ending::ClientCommand:
                // BİZE ULAŞIN: no connection server, then the public web site.
                wb->applyNoProxy();
                wb->navigate(QStringLiteral("http://www.telvorix.test/"));
                break;
            }
        });
        user.start(50);
        QVERIFY2(waitUntil([&] { return acted; }, 20000), "the question was not shown");
        QVERIFY(waitUntil([&] { return !open || !open->isVisible(); }, 15000));
        QVERIFY2(answeredByNobody, "the question stayed open");
        QVERIFY(!shownDialog(question));
        switch (way) {
        case Ending::ClientCommand:
            QVERIFY(waitUntil([&] { return reachedWhileOpen || !answeredByNobody; }, 15000));
            QVERIFY2(reachedWhileOpen, "the command's request waited for the question");
            QTRY_COMPARE_WITH_TIMEOUT(shownText(view), QStringLiteral("telvorix"), 15000);
            break;
        case Ending::WindowGoes:
            QVERIFY(waitUntil([&] { return window.isNull(); }, 10000));
            break;
        case Ending::PageNavigates:
            QTRY_COMPARE_WITH_TIMEOUT(shownText(view), QStringLiteral("sonra"), 15000);
            break;
        case Ending::Answered:
        case Ending::RendererEnds:
            break;
        }
        QVERIFY(owned);
        QVERIFY(!modal);
        QVERIFY(named);
    }

    // A page that loads one more image after each sign-in question is cancelled: from its second
    // question on, a check box stops it, and its further questions are cancelled at once. The
    // connection server's questions have no such box: each is asked.
    void signInQuestionsCanBeStopped_data()
    {
        QTest::addColumn<bool>("atProxy");
        QTest::newRow("web server") << false;
        QTest::newRow("connection server") << true;
    }
    void signInQuestionsCanBeStopped()
    {
        QFETCH(bool, atProxy);
        LoopbackServer relay;
        LoopbackServer &pages = atProxy ? relay : www();
        pages.setReply("/flood", Reply::ok("<html><body><script>let n = 0; function again() { const i = new Image(); "
                                           "i.onload = i.onerror = () => { n++; document.title = String(n); "
                                           "setTimeout(again, 10); }; i.src = '/auth?' + n; } again();</script>"
                                           "</body></html>",
                                           html));
        pages.setReply("/auth", atProxy ? asking(407, "Proxy Authentication Required", "Proxy-Authenticate")
                                        : asking(401, "Unauthorized", "WWW-Authenticate"));
        QList<QString> boxes; // the caption of each question's check box, empty without one
        ModalAnswerer<platform::browser::CredentialsDialog> answer(
            QStringLiteral("credentialsDialog"), [&](platform::browser::CredentialsDialog &dialog) {
                boxes << (dialog.stop() ? dialog.stop()->text() : QString());
                if (dialog.stop())
                    dialog.stop()->setChecked(true);
                dialog.reject();
            });
        RecordedBrowser b;
        b.wb.resize(300, 200);
        b.wb.show(); // a hidden page's timers are slowed down
        atProxy ? b.apply(QStringLiteral("127.0.0.1"), relay.port()) : b.direct();
        b.wb.navigate(QStringLiteral("http://www.telvorix.test/flood"));
        const auto count = [&] { return b.wb.view()->title().toInt(); };
        if (atProxy) {
            QVERIFY(waitUntil([&] { return boxes.size() >= 4; }, 20000));
            QCOMPARE(boxes.mid(0, 4), QList<QString>(4, QString()));
            return;
        }
        QVERIFY(waitUntil([&] { return boxes.size() >= 2 && count() >= 2; }, 20000));
        const int stoppedAt = count();
        QVERIFY(waitUntil([&] { return count() >= stoppedAt + 20; }, 20000));
        QCOMPARE(boxes, (QList<QString>{QString(), platform::browser::SignInQuestions::stopCaption()}));
        QCOMPARE(answer.answered(), 2);
    }
};

int main(int argc, char **argv)
{
    const MappedHosts hosts({"www.telvorix.test"}, {"secure.telvorix.test"});
    return runWebTest<TestPageQuestions>(argc, argv, hosts);
}

#include "tst_page_questions.moc"
