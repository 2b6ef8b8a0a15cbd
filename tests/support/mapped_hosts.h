#pragma once
// main() of a test that drives the web engine. Page hosts are dotted test names, each mapped for
// direct connections to a loopback port with the engine's host-resolver rules, which must be given
// before the application object is built; through a proxy the names stay unresolved and reach the
// proxy as they are. The run gets XDG data, cache and configuration folders of its own.
#include "loopback_server.h"
#include "tinyproxy.h"

#include "platform/startup/start_up.h"
#include "platform/widgets/message_box.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>

#include <QTimer>

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <unistd.h>

class MappedHosts {
public:
    // Each name gets a loopback server of its own; names listed in `ports` get a port that nothing
    // listens on yet, for a peer the test starts itself.
    MappedHosts(std::initializer_list<const char *> served, std::initializer_list<const char *> ports = {})
    {
        for (const char *name : served)
            m_servers.emplace(name, std::make_unique<LoopbackServer>());
        for (const char *name : ports)
            m_ports.emplace(name, freeLoopbackPort());
    }

    LoopbackServer &operator[](const QByteArray &name) const { return *m_servers.at(name); }
    quint16 port(const QByteArray &name) const { return m_ports.at(name); }

    QByteArray chromiumFlags() const
    {
        QByteArrayList rules;
        for (const auto &[name, server] : m_servers)
            rules << "MAP " + name + ' ' + server->hostPort();
        for (const auto &[name, port] : m_ports)
            rules << "MAP " + name + " 127.0.0.1:" + QByteArray::number(port);
        QByteArray flags = ::geteuid() == 0 ? "--no-sandbox " : "";
        if (!extraFlags.isEmpty())
            flags += extraFlags + ' ';
        return flags + "--host-resolver-rules=\"" + rules.join(',') + '"';
    }

    // More of the engine's flags for the run, e.g. a fake camera and microphone.
    QByteArray extraFlags;

private:
    std::map<QByteArray, std::unique_ptr<LoopbackServer>> m_servers;
    std::map<QByteArray, quint16> m_ports;
};

// Runs the event loop until `done` holds or the time is up. Unlike QTest::qWaitFor it never sleeps
// between events, so the engine's many hops between its threads are not each slowed down.
inline bool waitUntil(const std::function<bool()> &done, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done() || deadline.hasExpired())
            loop.quit();
    });
    check.start(5);
    if (!done())
        loop.exec();
    return done();
}

// The client's start-up with the engine's flags for `hosts`, then the test.
template <class Test>
int runWebTest(int argc, char **argv, const MappedHosts &hosts)
{
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toLocal8Bit());
    qputenv("XDG_CACHE_HOME", home.filePath(QStringLiteral("cache")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
    platform::StartUpOptions options;
    options.engineFlags = hosts.chromiumFlags();
    return platform::startUp(
        argc, argv,
        [&] {
            platform::setMessageBoxSeam(
                [](QMessageBox &box) { qWarning("unanswered message box: %s", qPrintable(box.text())); });
            Test test(hosts);
            return QTest::qExec(&test, argc, argv);
        },
        options);
}
