#include "tinyproxy.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
bool accepts(quint16 port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(port);
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0;
    ::close(fd);
    return ok;
}
} // namespace

quint16 freeLoopbackPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr *>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

Tinyproxy::Tinyproxy(quint16 upstreamPort)
{
    for (int attempt = 0; attempt < 5 && !m_port; ++attempt) {
        const quint16 port = freeLoopbackPort();
        QFile conf(m_dir.filePath(QStringLiteral("tinyproxy.conf")));
        if (!conf.open(QIODevice::WriteOnly | QIODevice::Truncate))
            qFatal("Tinyproxy: cannot write its configuration");
        conf.write(QStringLiteral("Port %1\nListen 127.0.0.1\nTimeout 30\nLogFile \"%2\"\nLogLevel Info\n"
                                  "MaxClients 200\nAllow 127.0.0.1\nUpstream http 127.0.0.1:%3\nConnectPort 443\n"
                                  "DisableViaHeader Yes\n")
                       .arg(port)
                       .arg(m_dir.filePath(QStringLiteral("tinyproxy.log")))
                       .arg(upstreamPort)
                       .toUtf8());
        conf.close();
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.setStandardOutputFile(QProcess::nullDevice());
        m_process.start(QStringLiteral("tinyproxy"), {QStringLiteral("-d"), QStringLiteral("-c"), conf.fileName()});
        if (!m_process.waitForStarted(5000))
            qFatal("Tinyproxy: tinyproxy does not start (is tinyproxy-bin installed?)");
        const QDeadlineTimer deadline(5000);
        while (!deadline.hasExpired() && m_process.state() == QProcess::Running && !accepts(port))
            QThread::msleep(10);
        if (m_process.state() == QProcess::Running && accepts(port))
            m_port = port;
        else
            m_process.kill(), m_process.waitForFinished(2000);
    }
    if (!m_port)
        qFatal("Tinyproxy: no free port taken");
}

Tinyproxy::~Tinyproxy()
{
    m_process.terminate();
    if (!m_process.waitForFinished(3000)) {
        m_process.kill();
        m_process.waitForFinished(3000);
    }
}

QByteArray Tinyproxy::log() const
{
    QFile file(m_dir.filePath(QStringLiteral("tinyproxy.log")));
    if (!file.open(QIODevice::ReadOnly) || !file.seek(m_logStart))
        return QByteArray();
    return file.readAll();
}

void Tinyproxy::clearRequests()
{
    // A line still being written belongs to the new record.
    const QByteArray all = log();
    m_logStart += all.lastIndexOf('\n') + 1;
}

QList<QByteArray> Tinyproxy::requestLines() const
{
    QList<QByteArray> lines;
    static const QByteArray marker = "]: Request (file descriptor ";
    for (const QByteArray &line : log().split('\n')) {
        const qsizetype at = line.indexOf(marker);
        if (at < 0)
            continue;
        const qsizetype colon = line.indexOf("): ", at);
        if (colon > 0)
            lines << line.mid(colon + 3).trimmed();
    }
    return lines;
}

bool Tinyproxy::waitForRequests(qsizetype count, int timeoutMs) const
{
    const QDeadlineTimer deadline(timeoutMs);
    while (requestLines().size() < count) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(10);
    }
    return true;
}
