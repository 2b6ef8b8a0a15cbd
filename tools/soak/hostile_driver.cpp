// The client (app/client.h) against hostile pages, driven by `tools/soak/soak --hostile`: for the
// given number of seconds it opens, one after another, pages of a random kind from the web host
// (popups whose questions are closed under them, popups that close or navigate themselves, sign-in
// and download storms, page dialogs, permission requests, navigations to refused schemes, a file
// field, a colour field and links to other programs that the user clicks) and kills renderers,
// pressing the client's commands in between. A user's timer meets every question the engine asks
// and answers it (never allowing: no other program is started), closes its page's window under
// it, or leaves it open. Each minute, and when the time is up, it stops for a quiet moment: the
// pages' own windows closed, a plain page in the main browser, nothing pressed for a few seconds,
// so that the memory of one such moment can be set against another's. When its input ends it
// presses ÇIKIŞ.
//
//   hostile_driver --config-host 127.0.0.1:P --web-host NAME --secure-host NAME --seconds S [--seed N]
//
// Prints, one line each:
//   ready T
//   step SEQ KIND WINDOWS              a page opened, a command pressed or a renderer killed; the
//                                      pages' own windows open then
//   loaded ok|failed URL               the main browser's load ended
//   question NAME HOW                  a question seen and what the user did (answer, close, leave;
//                                      late: one left open answered 4 s on)
//   quiet T PAGES WIDGETS WINDOWS HEAP a quiet moment: the client's pages, widgets and windows alive,
//                                      and in the sanitizer build the bytes of its live heap blocks
//                                      (-1 otherwise)
//   box TEXT                           a message box, answered at once
//   end T SEEN OPEN                    the questions seen so far and those open; then idle until stdin ends
//   quit SEEN ENDED                    after ÇIKIŞ: the questions seen and those that ended
#include "app/client.h"
#include "platform/browser/view/client_window.h"
#include "platform/browser/view/web_page.h"
#include "platform/browser/view/web_view.h"
#include "platform/browser/web_browser.h"
#include "platform/startup/start_up.h"
#include "platform/widgets/message_box.h"
#include "tests/support/test_endpoints.h"
#include "tests/support/window_controls.h"
#include "tools/driver.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QSocketNotifier>
#include <QTimer>
#include <QToolButton>
#include <QWebEngineView>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's allocator: the bytes of the blocks the program holds, not the freed ones it keeps
// back in its quarantine.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

using driver::monotonicNs;

long long liveHeapBytes()
{
#if defined(__SANITIZE_ADDRESS__)
    return static_cast<long long>(__sanitizer_get_current_allocated_bytes());
#else
    return -1;
#endif
}
using driver::say;

const QSet<QString> questionNames{QStringLiteral("certificateQuestion"), QStringLiteral("credentialsDialog"),
                                  QStringLiteral("downloadSaveDialog"),  QStringLiteral("fileChooser"),
                                  QStringLiteral("pageDialog"),          QStringLiteral("siteQuestion"),
                                  QStringLiteral("colourDialog")};

// The kinds of page: a popup kind opens from a link the user clicks on the opener page.
const QList<QByteArray> popupKinds{"popup-cert",  "popup-signin", "popup-download",
                                   "popup-alert", "popup-close",  "popup-navigate"};
const QList<QByteArray> pageKinds{"signin-storm", "download-storm", "dialog-flood", "permissions", "schemes"};
// The kinds of page that ask only on the user's click in them: a file field, a colour field, a
// link to another program.
const QList<QByteArray> clickedKinds{"file-chooser", "colour", "external-links"};
const long long quietEvery = 60000000000LL; // ns between quiet moments

// The questions seen and those that ended, counted until the process ends: a question open at
// ÇIKIŞ ends as the client's windows go.
int questionsSeen = 0;
int questionsEnded = 0;

QByteArray argument(int argc, char **argv, const char *name, const QByteArray &fallback = {})
{
    for (int i = 1; i + 1 < argc; ++i)
        if (QByteArray(argv[i]) == name)
            return argv[i + 1];
    return fallback;
}

// A click of the user's in the middle of a view, through the X server (the engine opens a window
// only on a real click).
void click(QWebEngineView *view)
{
    const QPoint at = view->mapToGlobal(view->rect().center());
    QProcess::startDetached(QStringLiteral("xdotool"),
                            {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                             QStringLiteral("click"), QStringLiteral("1")});
}

QList<platform::browser::ClientWindow *> clientWindows()
{
    QList<platform::browser::ClientWindow *> found;
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget *w : windows)
        if (auto *typed = qobject_cast<platform::browser::ClientWindow *>(w); typed && typed->isVisible())
            found << typed;
    return found;
}

class Hostile : public QObject {
public:
    Hostile(Client &client, QString webHost, int seconds, quint32 seed)
        : m_state(client.state), m_ana(client.ana), m_hakk(client.hakk()), m_web(std::move(webHost)), m_random(seed)
    {
        m_endAt = monotonicNs() + seconds * 1000000000LL;
        m_quietAt = monotonicNs() + quietEvery;
        connect(m_state.wb->view(), &QWebEngineView::loadFinished, this, [this](bool ok) {
            say("loaded " + QByteArray(ok ? "ok " : "failed ") + m_state.wb->view()->url().toEncoded());
            if (m_click == Click::None)
                return;
            // Once the page is laid out under the pointer; a field is clicked again when the
            // engine dropped the first click (a page not drawn yet takes none).
            QTimer::singleShot(400, this, [this] { click(m_state.wb->view()); });
            if (m_click == Click::Field)
                QTimer::singleShot(1500, this, [this] {
                    if (!openQuestion())
                        click(m_state.wb->view());
                });
            m_click = Click::None;
        });
        connect(&m_steps, &QTimer::timeout, this, [this] { step(); });
        connect(&m_user, &QTimer::timeout, this, [this] { meetQuestions(); });
    }

    void start()
    {
        m_steps.start(2000);
        m_user.start(150);
    }

    void quit()
    {
        m_steps.stop();
        m_user.stop();
        controls::cxButton5(m_ana)->click(); // ÇIKIŞ
    }

private:
    static bool openQuestion()
    {
        const auto windows = QApplication::topLevelWidgets();
        return std::any_of(windows.begin(), windows.end(), [](const QWidget *w) {
            return w->isVisible() && qobject_cast<const QDialog *>(w) && questionNames.contains(w->objectName());
        });
    }

    // The pages' own windows closed and a plain page in the main browser; after a few seconds, once
    // the engine has ended the processes of the pages gone, the client's objects are counted and
    // the steps go on (or the run ends).
    void quiet()
    {
        m_steps.stop();
        for (platform::browser::ClientWindow *w : clientWindows())
            w->close();
        open("quiet");
        QTimer::singleShot(6000, this, [this] {
            say("quiet " + QByteArray::number(monotonicNs()) + ' '
                + QByteArray::number(platform::browser::WebPage::all().size()) + ' '
                + QByteArray::number(QApplication::allWidgets().size()) + ' '
                + QByteArray::number(QApplication::topLevelWidgets().size()) + ' '
                + QByteArray::number(liveHeapBytes()));
            if (monotonicNs() >= m_endAt) {
                m_finished = true;
                say("end " + QByteArray::number(monotonicNs()) + ' ' + QByteArray::number(questionsSeen) + ' '
                    + QByteArray::number(questionsSeen - questionsEnded));
                return;
            }
            m_quietAt = monotonicNs() + quietEvery;
            QTimer::singleShot(2000, this, [this] { m_steps.start(2000); }); // while the memory is read
        });
    }

    void step()
    {
        if (m_finished)
            return;
        if (monotonicNs() >= m_endAt || monotonicNs() >= m_quietAt) {
            quiet();
            return;
        }
        ++m_seq;
        if (m_hakk.isVisible())
            controls::cxButton1(m_hakk)->click();
        // Popups left open from before are closed now and then, as a user would.
        if (m_random.bounded(3) == 0)
            for (platform::browser::ClientWindow *w : clientWindows())
                w->close();
        const int pick = int(m_random.bounded(23));
        QByteArray kind;
        if (pick < 8) {
            kind = popupKinds.at(int(m_random.bounded(quint32(popupKinds.size()))));
            m_click = Click::Opener;
            open("opener-" + kind.mid(6));
        } else if (pick < 13) {
            kind = pageKinds.at(int(m_random.bounded(quint32(pageKinds.size()))));
            open(kind);
        } else if (pick < 16) {
            kind = clickedKinds.at(int(m_random.bounded(quint32(clickedKinds.size()))));
            m_click = Click::Field;
            open(kind);
        } else if (pick < 18) {
            kind = "renderer-kill";
            QList<QWebEngineView *> views{m_state.wb->view()};
            for (platform::browser::ClientWindow *w : clientWindows())
                views << w->view();
            QWebEnginePage *page = views.at(int(m_random.bounded(quint32(views.size()))))->page();
            if (const qint64 pid = page->renderProcessPid(); pid > 0)
                ::kill(pid_t(pid), SIGKILL);
        } else if (pick < 20) {
            kind = "gorusmeler";
            controls::gorus(m_ana)->click();
        } else if (pick < 21) {
            kind = "hakkinda";
            controls::cxButton7(m_ana)->click();
        } else if (pick < 22) {
            kind = "tam_ekran";
            controls::kucult(m_ana)->click();
        } else {
            kind = "bize_ulasin";
            controls::cxButton3(m_ana)->click();
        }
        say("step " + QByteArray::number(m_seq) + ' ' + kind + ' ' + QByteArray::number(clientWindows().size()));
    }

    // BİZE ULAŞIN first, so that the hostile page is reached directly, as the web site is.
    void open(const QByteArray &path)
    {
        controls::cxButton3(m_ana)->click();
        m_state.wb->navigate(QStringLiteral("http://%1/h/%2?%3").arg(m_web, QString::fromLatin1(path)).arg(m_seq));
    }

    void meetQuestions()
    {
        // A question left open is answered after a while: the engine waits inside it meanwhile.
        for (auto it = m_met.begin(); it != m_met.end(); ++it)
            if (it->first && it->first->isVisible() && monotonicNs() - it->second > 4000000000LL) {
                say("question " + it->first->objectName().toLatin1() + " late");
                it->second = monotonicNs();
                if (auto *stop = it->first->findChild<QCheckBox *>())
                    stop->setChecked(true); // as a user would, tired of them
                it->first->reject();
                return;
            }
        const auto windows = QApplication::topLevelWidgets();
        for (QWidget *w : windows) {
            auto *dialog = qobject_cast<QDialog *>(w);
            if (!dialog || !dialog->isVisible() || !questionNames.contains(dialog->objectName())
                || std::any_of(m_met.begin(), m_met.end(), [dialog](const auto &met) { return met.first == dialog; }))
                continue;
            m_met.removeIf([](const auto &met) { return met.first.isNull(); });
            m_met.append({QPointer<QDialog>(dialog), monotonicNs()});
            ++questionsSeen;
            connect(dialog, &QObject::destroyed, qApp, [] { ++questionsEnded; });
            const int how = int(m_random.bounded(3));
            QByteArray done = "leave";
            if (how == 0) {
                if (auto *stop = dialog->findChild<QCheckBox *>(); stop && m_random.bounded(2) == 0)
                    stop->setChecked(true);
                done = "answer";
                QTimer::singleShot(50, dialog, &QDialog::reject);
            } else if (how == 1 && !clientWindows().isEmpty()) {
                done = "close";
                QPointer<platform::browser::ClientWindow> newest = clientWindows().constLast();
                QTimer::singleShot(50, this, [newest] {
                    if (newest)
                        newest->close();
                });
            }
            say("question " + dialog->objectName().toLatin1() + ' ' + done);
            return; // one at a time, as a user would
        }
    }

    shared::ClientState &m_state;
    Tana &m_ana;
    Thakk &m_hakk;
    const QString m_web;
    QRandomGenerator m_random;
    long long m_endAt = 0;
    long long m_quietAt = 0;
    int m_seq = 0;
    enum class Click { None, Opener, Field } m_click = Click::None; // what the next load of the main browser wants
    bool m_finished = false;
    QTimer m_steps;
    QTimer m_user;
    QList<std::pair<QPointer<QDialog>, long long>> m_met; // each question seen, with when it was seen or last met
};

} // namespace

int main(int argc, char **argv)
{
    const QByteArray configHost = argument(argc, argv, "--config-host");
    const QByteArray webHost = argument(argc, argv, "--web-host");
    const int seconds = argument(argc, argv, "--seconds", "60").toInt();
    const quint32 seed = argument(argc, argv, "--seed", "1").toUInt();
    if (configHost.isEmpty() || webHost.isEmpty()) {
        std::fprintf(stderr, "usage: hostile_driver --config-host HOST:PORT --web-host NAME --seconds S [--seed N]\n");
        return 2;
    }
    platform::setMessageBoxSeam([](QMessageBox &box) { say("box " + box.text().toUtf8().replace('\n', ' ')); });

    return platform::startUp(argc, argv, [&] {
        platform::Endpoints endpoints = testEndpoints();
        endpoints.configHost = QString::fromLatin1(configHost);
        int result = 1;
        {
            Client client(endpoints);
            Tana &ana = client.ana;
            QObject::connect(&ana, &Tana::closed, qApp, [] { QCoreApplication::exit(0); });
            Hostile hostile(client, QString::fromLatin1(webHost), seconds, seed);
            QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
            QObject::connect(&input, &QSocketNotifier::activated, qApp, [&] {
                char chunk[256];
                if (::read(STDIN_FILENO, chunk, sizeof chunk) <= 0) {
                    input.setEnabled(false);
                    hostile.quit();
                }
            });
            QTimer::singleShot(0, &ana, [&] {
                ana.show();
                driver::sayTimed("ready");
                hostile.start();
            });
            result = QApplication::exec();
        }
        say("quit " + QByteArray::number(questionsSeen) + ' ' + QByteArray::number(questionsEnded));
        return result;
    });
}
