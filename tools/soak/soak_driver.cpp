// The client (app/client.h) in a process set up as its entry sets it up, against the tests' endpoints
// with the given configuration host, driven by tools/soak/soak: for the given number of seconds it
// presses a random sequence of the client's commands through their buttons, each press handled as
// a user's click (the button's guard included). Before each command it waits until the navigations
// of the previous one have ended, so that every request a peer sees belongs to one command.
//
//   soak_driver --config-host 127.0.0.1:P --proxies 127.0.0.1:A,127.0.0.1:B --seconds S [--seed N]
//               [--only NAME,NAME]   only these commands (gorusmeler, kurumsal, bize_ulasin,
//                                    ayarlar_tamam, hakkinda, tam_ekran)
//               [--corporate-hosts N]  the corporate logins cycle through N addresses (default: a
//                                    new address each time)
//
// Prints, one line each, times in CLOCK_MONOTONIC nanoseconds (the clock the peers use):
//   ready T
//   cmd SEQ NAME T PROXY_BEFORE PROXY_AFTER     the proxy applied last before the handler and the
//                                               one its own apply chose, "host:port" or "direct"
//   settled SEQ T [timeout]                     the command's navigations have ended (or not, in 10 s)
//   box TEXT                                    a message box, answered at once
//   end T                                       then idle until stdin ends
#include "app/client.h"
#include "platform/browser/proxy_settings_browser.h"
#include "platform/startup/start_up.h"
#include "platform/widgets/message_box.h"
#include "tests/support/test_endpoints.h"
#include "tests/support/window_controls.h"
#include "tools/driver.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QNetworkProxy>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSocketNotifier>
#include <QTimer>
#include <QToolButton>
#include <QWebEngineView>

#include <cstdio>
#include <functional>
#include <unistd.h>

namespace {

using driver::monotonicNs;
using driver::say;

QByteArray proxyOf(const platform::browser::ProxySettingsGroup &group)
{
    return group.Address.toLatin1() + ':' + QByteArray::number(group.Port);
}

int errorBoxes = 0; // default error boxes: a handler ended by a failure

class Soak : public QObject {
public:
    Soak(Client &client, QList<QByteArray> proxies, int seconds, quint32 seed, QList<QByteArray> only)
        : m_state(client.state),
          m_ana(client.ana),
          m_ayar(client.ayar),
          m_hakk(client.hakk()),
          m_proxies(std::move(proxies)),
          m_random(seed),
          m_only(std::move(only))
    {
        m_endAt = monotonicNs() + seconds * 1000000000LL;
        for (QWebEngineView *view : {m_state.wb->view(), controls::wb2(m_hakk)->view(), controls::wb3(m_hakk)->view()})
            connect(view, &QWebEngineView::loadFinished, this, [this, view] { finished(view); });
        m_guard.setSingleShot(true);
        connect(&m_guard, &QTimer::timeout, this, [this] { settle(true); });
    }

    // After the main window's show handler: its settings load ended with proxyayar, unless it failed.
    void start()
    {
        if (errorBoxes == 0)
            m_inForce = proxyOf(m_state.wb->ProxySettings);
        QTimer::singleShot(0, this, [this] { next(); });
    }

private:
    struct Command {
        const char *name;
        int weight;
        std::function<void()> press;
        std::function<QList<QWebEngineView *>()> loads; // the views that navigate
        std::function<QByteArray()> applied;            // the proxy its apply chose, empty for none
    };

    // Puts one of the proxies where a settings load leaves the retrieved connection server.
    void pickProxy()
    {
        const QByteArray chosen = m_proxies.at(int(m_random.bounded(quint32(m_proxies.size()))));
        controls::oto(m_ayar)->setChecked(true);
        controls::autoserver(m_ayar)->setText(QString::fromLatin1(chosen.left(chosen.lastIndexOf(':'))));
        controls::autoprport(m_ayar)->setText(QString::fromLatin1(chosen.mid(chosen.lastIndexOf(':') + 1)));
    }

    QList<Command> commands()
    {
        QWebEngineView *main = m_state.wb->view();
        const auto mainApply = [this] { return proxyOf(m_state.wb->ProxySettings); };
        return {
            {"gorusmeler", 30,
             [this] {
                 pickProxy();
                 controls::gorus(m_ana)->click();
             },
             [main] { return QList{main}; }, mainApply},
            {"kurumsal", 20,
             [this] {
                 pickProxy();
                 const int n = m_corporateHosts > 0 ? m_seq % m_corporateHosts : m_seq;
                 m_state.kurumsalbox->setText(QStringLiteral("http://kurum%1.soak.test/").arg(n));
                 controls::kurumsalbtn(m_ana)->click();
             },
             [main] { return QList{main}; }, mainApply},
            // The contact command clears the proxy: its page goes direct.
            {"bize_ulasin", 10, [this] { controls::cxButton3(m_ana)->click(); }, [main] { return QList{main}; },
             [] { return QByteArray("direct"); }},
            // AYARLAR runs the settings load (its four requests) and shows the dialog; TAMAM saves
            // and closes it.
            {"ayarlar_tamam", 15,
             [this] {
                 controls::cxButton2(m_ana)->click();
                 if (m_ayar.isVisible())
                     controls::tamam(m_ayar)->click();
             },
             [] { return QList<QWebEngineView *>{}; }, mainApply},
            {"hakkinda", 15,
             [this] { controls::cxButton7(m_ana)->click(); }, // closed again once its two loads have ended
             [this] {
                 return QList{controls::wb2(m_hakk)->view(), controls::wb3(m_hakk)->view()};
             },
             [this] { return proxyOf(controls::wb3(m_hakk)->ProxySettings); }},
            {"tam_ekran", 10, [this] { controls::kucult(m_ana)->click(); }, [] { return QList<QWebEngineView *>{}; },
             [] { return QByteArray(); }},
        };
    }

    void next()
    {
        if (monotonicNs() >= m_endAt) {
            // The client stays up, idle, until tools/soak/soak has measured it and closes stdin.
            say("end " + QByteArray::number(monotonicNs()));
            return;
        }
        QList<Command> all = commands();
        if (!m_only.isEmpty())
            all.removeIf([this](const Command &c) { return !m_only.contains(QByteArray(c.name)); });
        if (all.isEmpty())
            qFatal("no command to run");
        int total = 0;
        for (const Command &c : all)
            total += c.weight;
        int pick = int(m_random.bounded(quint32(total)));
        const Command *chosen = &all.front();
        for (const Command &c : all) {
            if (pick < c.weight) {
                chosen = &c;
                break;
            }
            pick -= c.weight;
        }
        ++m_seq;
        m_pending = chosen->loads();
        const QByteArray before = m_inForce;
        const int errorsBefore = errorBoxes;
        const long long t = monotonicNs();
        chosen->press();
        // A handler that failed (an error box) may have stopped before its apply.
        const QByteArray applied = chosen->applied();
        if (!applied.isEmpty() && errorBoxes == errorsBefore)
            m_inForce = applied;
        say("cmd " + QByteArray::number(m_seq) + ' ' + chosen->name + ' ' + QByteArray::number(t) + ' ' + before + ' '
            + m_inForce);
        m_guard.start(10000);
        if (m_pending.isEmpty())
            settle(false);
    }

    void finished(QWebEngineView *view)
    {
        if (m_pending.removeOne(view) && m_pending.isEmpty())
            settle(false);
    }

    void settle(bool timedOut)
    {
        m_guard.stop();
        m_pending.clear();
        if (m_hakk.isVisible())
            controls::cxButton1(m_hakk)->click(); // the next showing runs its show handler again
        say("settled " + QByteArray::number(m_seq) + ' ' + QByteArray::number(monotonicNs())
            + (timedOut ? " timeout" : ""));
        // A short pause, so that a late request of this command still falls inside its window.
        QTimer::singleShot(60, this, [this] { next(); });
    }

    shared::ClientState &m_state;
    Tana &m_ana;
    Tayar &m_ayar;
    Thakk &m_hakk;
    const QList<QByteArray> m_proxies;
    QRandomGenerator m_random;
    const QList<QByteArray> m_only;

public:
    int m_corporateHosts = 0; // how many corporate addresses the logins cycle through; 0: a new one each time

private:
    long long m_endAt = 0;
    int m_seq = 0;
    QList<QWebEngineView *> m_pending;
    QTimer m_guard;
    // The proxy the client's last apply put in force: the main browser's designed one until the
    // start-up load applies its own.
    QByteArray m_inForce = "127.0.0.1:9";
};

QByteArray argument(int argc, char **argv, const char *name, const QByteArray &fallback = {})
{
    for (int i = 1; i + 1 < argc; ++i)
        if (QByteArray(argv[i]) == name)
            return argv[i + 1];
    return fallback;
}

} // namespace

int main(int argc, char **argv)
{
    const QByteArray configHost = argument(argc, argv, "--config-host");
    const QList<QByteArray> proxies = argument(argc, argv, "--proxies").split(',');
    const int seconds = argument(argc, argv, "--seconds", "60").toInt();
    const quint32 seed = argument(argc, argv, "--seed", "1").toUInt();
    const QByteArray only = argument(argc, argv, "--only");
    if (configHost.isEmpty() || proxies.value(0).isEmpty()) {
        std::fprintf(stderr, "usage: soak_driver --config-host HOST:PORT --proxies H:P,H:P --seconds S [--seed N]\n");
        return 2;
    }
    platform::setMessageBoxSeam([](QMessageBox &box) {
        errorBoxes += box.icon() == QMessageBox::Critical;
        say("box " + box.text().toUtf8().replace('\n', ' '));
    });

    return platform::startUp(argc, argv, [&] {
        // The page hosts reach the peers only through the proxies or the engine's resolver rules that
        // tools/soak/soak gives.
        platform::Endpoints endpoints = testEndpoints();
        endpoints.configHost = QString::fromLatin1(configHost);
        Client client(endpoints);
        Tana &ana = client.ana;
        QObject::connect(&ana, &Tana::closed, qApp, [] { QCoreApplication::exit(0); });

        Soak soak(client, proxies, seconds, seed, only.isEmpty() ? QList<QByteArray>() : only.split(','));
        soak.m_corporateHosts = argument(argc, argv, "--corporate-hosts", "0").toInt();
        QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
        QObject::connect(&input, &QSocketNotifier::activated, qApp, [&input] {
            char chunk[256];
            if (::read(STDIN_FILENO, chunk, sizeof chunk) <= 0) {
                input.setEnabled(false);
                QCoreApplication::quit();
            }
        });
        QTimer::singleShot(0, &ana, [&] {
            ana.show();
            driver::sayTimed("ready");
            soak.start();
        });
        return QApplication::exec();
    });
}
