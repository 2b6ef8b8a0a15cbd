// Boxes and dialogs on a real X display, with and without a window manager: each is above the
// window it belongs to, named transient for the main window (not the toolkit's hidden leader),
// takes a user's click, and is wide enough for its title; a page's own dialogs hold no window and
// a page can be stopped from opening more. Pressed with xdotool, as a user does.
#include "platform/browser/web_browser.h"
#include "support/client_fixture.h"
#include "support/loopback_server.h"
#include "support/mapped_hosts.h"
#include "support/message_box_recorder.h"
#include "support/temp_working_dir.h"
#include "support/tls_server.h"
#include "support/window_controls.h"
#include "support/window_manager.h"
#include "support/x_windows.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QDialog>
#include <QEventLoop>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWebEngineView>

#include <algorithm>
#include <optional>

namespace {

using Reply = LoopbackServer::Reply;

// A left click at the middle of a widget, through the X server.
void press(const QWidget *widget)
{
    const QPoint at = widget->mapToGlobal(widget->rect().center());
    QProcess::execute(QStringLiteral("xdotool"),
                      {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                       QStringLiteral("click"), QStringLiteral("1")});
}

// Where the X server stacks a window of the client among the others: 0 is the topmost; -1 when it
// is not viewable.
int stackPlace(const QWidget &window)
{
    const auto all = x_windows::clientWindows("telvorix");
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i].id == window.winId())
            return all[i].viewable ? int(i) : -1;
    return -1;
}

// The client's window that is viewable and above all its other viewable windows.
x_windows::WindowId topmostViewable()
{
    for (const auto &window : x_windows::clientWindows("telvorix"))
        if (window.viewable)
            return window.id;
    return 0;
}

bool above(const QWidget &upper, const QWidget &lower)
{
    const int u = stackPlace(upper), l = stackPlace(lower);
    return u >= 0 && l >= 0 && u < l;
}

// The client's real boxes run, not the tests' seam, for the object's life.
struct RealBoxes {
    platform::MessageBoxSeam previous = platform::setMessageBoxSeam({});
    ~RealBoxes() { platform::setMessageBoxSeam(previous); }
};

// A box that no click reaches is closed from code after 30 s, so that the test ends (and fails).
class Bound : public QObject {
public:
    Bound()
    {
        m_timer.setSingleShot(true);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            if (QWidget *box = QApplication::activeModalWidget()) {
                m_used = true;
                box->close();
            }
        });
        m_timer.start(30000);
    }
    bool used() const { return m_used; }

private:
    QTimer m_timer;
    bool m_used = false;
};

enum class Desk { Bare, Openbox };

// openbox on the display for the rows that want it.
struct DeskUnderTest {
    explicit DeskUnderTest(Desk desk)
    {
        if (desk == Desk::Openbox)
            wm.emplace();
    }
    bool ready() { return !wm || wm->managesNewWindows(); }
    std::optional<WindowManager> wm;
};

} // namespace

Q_DECLARE_METATYPE(Desk)

class TestBoxesAndDialogs : public QObject {
    Q_OBJECT
public:
    explicit TestBoxesAndDialogs(const MappedHosts &hosts) : m_hosts(hosts) {}

private slots:
    void initTestCase()
    {
        if (x_windows::windowManagerRunning())
            QSKIP("these tests need a display without a window manager of its own");
    }

    void desks_data()
    {
        QTest::addColumn<Desk>("desk");
        QTest::newRow("no window manager") << Desk::Bare;
        QTest::newRow("openbox") << Desk::Openbox;
    }

    // The configuration host answers 500 at start-up: the error box is the client's topmost window
    // (the main window maps once its show handler has returned, or under the box if the toolkit maps
    // it sooner) and takes the click on its OK; then the main window is shown and answers at once.
    void startUpBoxIsOnTopAndAnswered_data() { desks_data(); }
    void startUpBoxIsOnTopAndAnswered()
    {
        QFETCH(Desk, desk);
        DeskUnderTest screen(desk);
        QVERIFY(screen.ready());
        TempWorkingDir dir;
        dir.putAllSettingsFiles();
        dir.put(QStringLiteral("bin/oto.dat"), "1"); // automatic mode: the failure ends the load
        LoopbackServer config;
        config.setDefaultReply(Reply::error(500, "Internal Server Error"));
        platform::Endpoints endpoints = testEndpoints();
        endpoints.configHost = QString::fromLatin1(config.hostPort());
        const RealBoxes real;
        ClientFixture c(endpoints);

        // Acts inside the box's own loop, as the user would once both windows are on the screen.
        bool clicked = false, boxOnTop = false;
        x_windows::WindowId owner = 0;
        QString text;
        QTimer user;
        connect(&user, &QTimer::timeout, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || clicked || stackPlace(*box) < 0)
                return;
            boxOnTop = topmostViewable() == box->winId();
            owner = x_windows::transientFor(box->winId());
            text = box->text();
            press(box->buttons().value(0));
            clicked = true;
        });
        user.start(200);
        const Bound bound;
        c.ana.show(); // returns when the box is closed
        user.stop();

        QVERIFY(clicked);
        QVERIFY(boxOnTop);
        QCOMPARE(owner, c.ana.winId());
        QVERIFY(!bound.used());
        QCOMPARE(text, QStringLiteral("HTTP/1.1 500 Internal Server Error."));
        // ÇIKIŞ, pressed as a user does, ends the client.
        QSignalSpy closed(&c.ana, &Tana::closed);
        QTRY_VERIFY_WITH_TIMEOUT(stackPlace(c.ana) == 0, 10000);
        press(controls::cxButton5(c.ana));
        QVERIFY(closed.wait(10000));
    }

    // Hakkında, then AYARLAR (a click on the main window, which a window manager raises): both
    // dialogs are above the main window and transient for it.
    void dialogsStayAboveTheMainWindow_data() { desks_data(); }
    void dialogsStayAboveTheMainWindow()
    {
        QFETCH(Desk, desk);
        DeskUnderTest screen(desk);
        QVERIFY(screen.ready());
        TempWorkingDir dir;
        dir.putAllSettingsFiles();
        dir.put(QStringLiteral("bin/pbx.dat"), "4");
        dir.put(QStringLiteral("bin/oto.dat"), "1");
        LoopbackServer config;
        config.setReply("/Upload/Files/server.dat", Reply::ok("127.0.0.1"));
        config.setReply("/Upload/Files/prport.dat", Reply::ok("9"));
        config.setReply("/Upload/Files/user.dat", Reply::ok("kullanici"));
        config.setReply("/Upload/Files/pass.dat", Reply::ok("parola"));
        platform::Endpoints endpoints = testEndpoints();
        endpoints.configHost = QString::fromLatin1(config.hostPort());
        endpoints.ipPageHost = QString::fromLatin1(m_hosts["ip.telvorix.test"].hostPort());
        MessageBoxRecorder boxes;
        ClientFixture c(endpoints);
        c.ana.show();
        QVERIFY(QTest::qWaitForWindowExposed(&c.ana));
        QTRY_VERIFY_WITH_TIMEOUT(stackPlace(c.ana) == 0, 10000);

        press(controls::cxButton7(c.ana));
        QTRY_VERIFY_WITH_TIMEOUT(above(c.hakk(), c.ana), 10000);
        press(controls::cxButton2(c.ana));
        QTRY_VERIFY_WITH_TIMEOUT(stackPlace(c.ayar) >= 0, 10000);
        QVERIFY(boxes.boxes().empty());
        QTRY_VERIFY_WITH_TIMEOUT(above(c.ayar, c.ana), 5000);
        QVERIFY(above(c.hakk(), c.ana));
        QCOMPARE(x_windows::transientFor(c.hakk().winId()), c.ana.winId());
        QCOMPARE(x_windows::transientFor(c.ayar.winId()), c.ana.winId());
        c.ayar.hide();
        c.hakk().hide();
        c.ana.hide();
    }

    // Under a window manager a short box is as wide as its title needs beside the title bar's
    // buttons, and its text is exactly the message's (the failure's, with the error box's stop).
    void boxIsAsWideAsItsTitle_data()
    {
        QTest::addColumn<bool>("error");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain message") << false << QStringLiteral("Sunucunuzu Seçiniz!")
                                       << QStringLiteral("Sunucunuzu Seçiniz!");
        QTest::newRow("error box") << true << QStringLiteral("'' is not a valid integer value")
                                   << QStringLiteral("'' is not a valid integer value.");
    }
    void boxIsAsWideAsItsTitle()
    {
        QFETCH(bool, error);
        QFETCH(QString, text);
        QFETCH(QString, shown);
        DeskUnderTest screen(Desk::Openbox);
        QVERIFY(screen.ready());
        const RealBoxes real;
        QRect frame, client;
        QString title, seen;
        QTimer user;
        connect(&user, &QTimer::timeout, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            // Framed and placed: the frame is larger than the box once the window manager has it.
            if (!box || !x_windows::isFramed(box->winId()) || box->frameGeometry() == box->geometry())
                return;
            frame = box->frameGeometry();
            client = box->geometry();
            title = box->windowTitle();
            seen = box->text();
            user.stop();
            press(box->buttons().value(0));
        });
        user.start(100);
        const Bound bound;
        if (error)
            platform::showDefaultErrorBox(text);
        else
            platform::showMessage(text);

        QVERIFY(!bound.used());
        QCOMPARE(seen, shown);
        QCOMPARE(title, QStringLiteral("Telvorix Müşteri Paneli"));
        // The title bar holds an icon and up to three buttons, each about as wide as the bar is high.
        QFont bold = QApplication::font();
        bold.setBold(true);
        const int titleBar = client.top() - frame.top();
        const int needed = QFontMetrics(bold).horizontalAdvance(title) + 4 * titleBar;
        QVERIFY2(frame.width() >= needed, qPrintable(QStringLiteral("%1 < %2").arg(frame.width()).arg(needed)));
    }

    // A page that asks again 10 ms after each question has ended (an alert, a sign-in for one more
    // image, one more download), or a colour field the user clicked: while its question is open, the
    // close box and ÇIKIŞ end the client (its loop, as the entry runs it, returns 0).
    void pageDialogsHoldNoWindow_data()
    {
        QTest::addColumn<QString>("flood");
        QTest::addColumn<bool>("closeBox");
        for (const char *flood : {"alert", "sign-in", "download", "colour"}) {
            QTest::addRow("%s, close box", flood) << QString::fromLatin1(flood) << true;
            QTest::addRow("%s, ÇIKIŞ", flood) << QString::fromLatin1(flood) << false;
        }
    }
    void pageDialogsHoldNoWindow()
    {
        QFETCH(QString, flood);
        QFETCH(bool, closeBox);
        LoopbackServer &www = m_hosts["www.telvorix.test"];
        if (flood == QLatin1String("alert")) {
            www.setReply("/", Reply::ok(floodPage("alert('Merhaba')"), "text/html; charset=utf-8"));
        } else if (flood == QLatin1String("sign-in")) {
            www.setReply("/", Reply::ok("<html><body><script>let n = 0; function again() { const i = new Image(); "
                                        "i.onload = i.onerror = () => setTimeout(again, 10); i.src = '/auth?' + n++; } "
                                        "again();</script></body></html>",
                                        "text/html; charset=utf-8"));
            Reply asking = Reply::error(401, "Unauthorized");
            asking.headers << qMakePair(QByteArray("WWW-Authenticate"), QByteArray("Basic realm=\"Santral\""));
            www.setReply("/auth", asking);
        } else if (flood == QLatin1String("colour")) {
            // The colour field opens its dialog on the user's click only.
            www.setReply("/", Reply::ok("<html><head><title>renk</title></head><body style='margin:0'><input "
                                        "type=color style='position:fixed;left:0;top:0;width:100%;height:100%'>"
                                        "</body></html>",
                                        "text/html; charset=utf-8"));
        } else {
            www.setReply("/", Reply::ok("<html><body><script>let n = 0; setInterval(() => { const a = "
                                        "document.createElement('a'); a.href = '/file?' + n++; a.download = 'r.csv'; "
                                        "a.click(); }, 10);</script></body></html>",
                                        "text/html; charset=utf-8"));
            Reply file = Reply::ok("a;b\r\n", "text/csv");
            file.headers << qMakePair(QByteArray("Content-Disposition"), QByteArray("attachment; filename=\"r.csv\""));
            www.setReply("/file", file);
        }
        MessageBoxRecorder boxes; // the start-up's load fails here: its box is answered
        std::optional<ClientFixture> client(std::in_place);
        ClientFixture &c = *client;
        connect(&c.ana, &Tana::closed, qApp, [] { QCoreApplication::exit(0); });
        bool asked = false;
        int sinceClick = 0; // the user's ticks since the colour field was last clicked
        QTimer user;
        connect(&user, &QTimer::timeout, this, [&] {
            // A click the page has not taken yet (the engine drops input to a page not yet drawn)
            // is made again a second on, as a user would.
            if (flood == QLatin1String("colour") && !openPageDialog() && c.state.wb->view()
                && c.state.wb->view()->title() == QLatin1String("renk") && sinceClick++ % 10 == 0)
                press(c.state.wb->view());
            if (asked || !openPageDialog() || stackPlace(*openPageDialog()) < 0
                || (flood == QLatin1String("colour") && !qobject_cast<QColorDialog *>(openPageDialog())))
                return;
            asked = true;
            if (closeBox)
                x_windows::askToClose(c.ana.winId());
            else
                press(controls::cxButton5(c.ana));
        });
        user.start(100);
        // A client that does not end is ended from code, with another exit code.
        QTimer bound;
        bound.setSingleShot(true);
        connect(&bound, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
        bound.start(30000);
        QTimer::singleShot(0, &c.ana, [&] {
            c.ana.show();
            controls::cxButton3(c.ana)->click(); // BİZE ULAŞIN opens the page
        });
        const int ended = QCoreApplication::exec();
        user.stop();
        // The requests the engine held while a question was open reach the client after its end,
        // with no page of it left; they are let in before the next case builds pages again.
        client.reset();
        QTest::qWait(500);
        QCOMPARE(ended, 0);
        QVERIFY(asked);
    }

    // BİZE ULAŞIN pressed while the page it opened has a question open (its alert, shown a moment
    // after it loads; the certificate question of the page it goes on to): the command's request
    // reaches the web site while nobody has answered the question, its page opens, and the question
    // is gone.
    void theContactCommandGoesPastAnOpenQuestion_data()
    {
        QTest::addColumn<QByteArray>("script");
        QTest::newRow("alert") << QByteArray("setTimeout(() => alert('Merhaba'), 700)");
        QTest::newRow("certificate") << QByteArray("setTimeout(() => location = 'https://secure.telvorix.test/', 300)");
    }
    void theContactCommandGoesPastAnOpenQuestion()
    {
        QFETCH(QByteArray, script);
        LoopbackServer &www = m_hosts["www.telvorix.test"];
        const TlsServer secure(QStringLiteral("secure.telvorix.test"), m_hosts.port("secure.telvorix.test"));
        www.setReply(
            "/", Reply::ok("<html><body><script>" + script + "</script></body></html>", "text/html; charset=utf-8"));
        const auto contacts = [&] {
            const auto requests = www.requests();
            return std::count_if(requests.begin(), requests.end(),
                                 [](const LoopbackServer::Request &r) { return r.path == "/"; });
        };
        MessageBoxRecorder boxes;
        ClientFixture c;
        c.ana.show();
        QVERIFY(QTest::qWaitForWindowExposed(&c.ana));

        // The user acts from a timer: a question the engine waits for runs a loop above this one.
        QPointer<QDialog> open;
        qsizetype before = 0;
        bool asked = false, reachedWhileOpen = false, answeredByCode = false;
        QEventLoop loop;
        QTimer bound;
        bound.setSingleShot(true);
        connect(&bound, &QTimer::timeout, this, [&] {
            answeredByCode = true;
            if (open)
                open->reject();
            loop.quit();
        });
        QTimer user;
        connect(&user, &QTimer::timeout, this, [&] {
            if (!asked) {
                if (!(open = openPageDialog()) || stackPlace(*open) < 0)
                    return;
                asked = true;
                www.setReply("/", Reply::ok("<html><head><title>iletisim</title></head><body>iletisim</body></html>",
                                            "text/html; charset=utf-8"));
                before = contacts();
                press(controls::cxButton3(c.ana));
                bound.start(10000);
                return;
            }
            if (!answeredByCode && contacts() > before)
                reachedWhileOpen = true;
            if (reachedWhileOpen && (!open || !open->isVisible())
                && c.state.wb->view()->title() == QLatin1String("iletisim"))
                loop.quit();
        });
        user.start(50);
        bound.start(30000);
        QTimer::singleShot(0, controls::cxButton3(c.ana), &QToolButton::click); // BİZE ULAŞIN opens the page
        loop.exec();
        user.stop();
        QVERIFY2(asked, "no question was shown");
        QVERIFY2(reachedWhileOpen, "the command's request waited for the question");
        QVERIFY2(!answeredByCode, "the question stayed open");
        c.ana.hide();
    }

    // From a page's second dialog on, a check box stops it from opening more: ticked and answered,
    // the page's further dialogs are answered at once, as cancelled, and none opens.
    void pageCanBeStoppedFromOpeningDialogs_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("answered"); // what the page's call returned while answered with OK
        QTest::addColumn<QString>("stopped");  // what it returns once stopped
        QTest::newRow("alert") << QStringLiteral("alert('Merhaba')") << QStringLiteral("undefined")
                               << QStringLiteral("undefined");
        QTest::newRow("confirm") << QStringLiteral("confirm('Emin misiniz?')") << QStringLiteral("true")
                                 << QStringLiteral("false");
        QTest::newRow("prompt") << QStringLiteral("prompt('Adınız?', 'Ayşe')") << QStringLiteral("Ayşe")
                                << QStringLiteral("null");
    }
    void pageCanBeStoppedFromOpeningDialogs()
    {
        QFETCH(QString, call);
        QFETCH(QString, answered);
        QFETCH(QString, stopped);
        m_hosts["www.telvorix.test"].setReply("/", Reply::ok(floodPage(call), "text/html; charset=utf-8"));
        MessageBoxRecorder boxes;
        ClientFixture c;
        c.ana.show();
        QVERIFY(QTest::qWaitForWindowExposed(&c.ana));
        const auto title = [&] { return c.state.wb->view()->title(); };

        // The user's steps run from a timer: each page dialog runs its own loop above this one.
        enum Step { First, Second, Ticked, Stopped, Done } step = First;
        bool firstOnTop = false, firstWithoutBox = false, afterFirst = false;
        QStringList stopCaptions;
        QString last;
        QEventLoop loop;
        QTimer user;
        connect(&user, &QTimer::timeout, this, [&] {
            QDialog *open = openPageDialog();
            const bool shown = open && stackPlace(*open) >= 0;
            if (step == First && shown) {
                firstOnTop = above(*open, c.ana);
                firstWithoutBox = open->findChildren<QCheckBox *>().isEmpty();
                press(okOf(*open));
                step = Second;
            } else if (step == Second && shown && title().startsWith(QStringLiteral("1:"))) {
                afterFirst = title() == QStringLiteral("1:") + answered;
                for (const QCheckBox *box : open->findChildren<QCheckBox *>())
                    stopCaptions << box->text();
                if (stopCaptions.size() != 1) {
                    step = Done;
                    open->reject();
                    return;
                }
                press(open->findChild<QCheckBox *>());
                step = Ticked;
            } else if (step == Ticked && shown && open->findChild<QCheckBox *>()->isChecked()) {
                press(okOf(*open));
                step = Stopped;
            } else if (step == Stopped && title().section(QLatin1Char(':'), 0, 0).toInt() >= 50) {
                last = title();
                step = Done;
            }
            if (step == Done && !openPageDialog())
                loop.quit();
        });
        user.start(100);
        // Ends a run whose steps do not come about, with the page's dialogs answered from code.
        QTimer bound;
        connect(&bound, &QTimer::timeout, this, [&] {
            step = Done;
            if (QDialog *open = openPageDialog())
                open->reject();
        });
        bound.start(30000);
        QTimer::singleShot(0, controls::cxButton3(c.ana), &QToolButton::click); // BİZE ULAŞIN opens the page
        loop.exec();

        QVERIFY(firstOnTop);
        QVERIFY(firstWithoutBox);
        QVERIFY(afterFirst);
        QCOMPARE(stopCaptions, QStringList{QStringLiteral("Bu sayfanın başka iletişim kutusu açmasını engelle")});
        // The page ran on through many more calls, none of which opened a dialog.
        QVERIFY2(!last.isEmpty(), qPrintable(title()));
        QCOMPARE(last.section(QLatin1Char(':'), 1), stopped);
        c.ana.hide();
    }

private:
    // A page that makes the call again 10 ms after each has returned, and shows in its title how
    // many calls it made and what the last one returned.
    static QByteArray floodPage(const QString &call)
    {
        return QStringLiteral("<html><body><script>let n = 0; function again() { const r = %1; n++; "
                              "document.title = n + ':' + r; setTimeout(again, 10); } again();</script></body></html>")
            .arg(call)
            .toUtf8();
    }

    // The page's dialog on the screen, if one is open: a visible dialog that is no box of the client.
    static QDialog *openPageDialog()
    {
        const auto windows = QApplication::topLevelWidgets();
        for (QWidget *window : windows)
            if (auto *dialog = qobject_cast<QDialog *>(window); dialog && dialog->isVisible())
                return dialog;
        return nullptr;
    }

    static QPushButton *okOf(const QDialog &dialog)
    {
        for (QPushButton *button : dialog.findChildren<QPushButton *>())
            if (button->text() == QLatin1String("Tamam") || button->text() == QLatin1String("OK")
                || button->text() == QLatin1String("&OK"))
                return button;
        return nullptr;
    }

    const MappedHosts &m_hosts;
};

int main(int argc, char **argv)
{
    const MappedHosts hosts({"ip.telvorix.test", "www.telvorix.test"}, {"secure.telvorix.test"});
    return runWebTest<TestBoxesAndDialogs>(argc, argv, hosts);
}
#include "tst_boxes_and_dialogs.moc"
