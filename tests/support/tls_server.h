#pragma once
#include <QDeadlineTimer>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

// `openssl s_server` on a loopback port with a self-signed certificate for `host`; it answers
// every GET with its status page.
class TlsServer {
public:
    TlsServer(const QString &host, quint16 port)
    {
        const int made = QProcess::execute(
            QStringLiteral("openssl"),
            {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
             QStringLiteral("-nodes"), QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
             QStringLiteral("/CN=") + host, QStringLiteral("-addext"), QStringLiteral("subjectAltName=DNS:") + host,
             QStringLiteral("-keyout"), key(), QStringLiteral("-out"), certificate()});
        if (made != 0)
            qFatal("openssl could not make a certificate");
        m_server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_server.start(QStringLiteral("openssl"),
                       {QStringLiteral("s_server"), QStringLiteral("-accept"), QStringLiteral("127.0.0.1:%1").arg(port),
                        QStringLiteral("-cert"), certificate(), QStringLiteral("-key"), key(), QStringLiteral("-www"),
                        QStringLiteral("-quiet")});
        QDeadlineTimer deadline(10000);
        while (!deadline.hasExpired()) {
            QTcpSocket probe;
            probe.connectToHost(QStringLiteral("127.0.0.1"), port);
            if (probe.waitForConnected(200))
                return;
            QThread::msleep(50);
        }
        qFatal("openssl s_server did not start");
    }
    ~TlsServer()
    {
        m_server.kill();
        m_server.waitForFinished(5000);
    }
    QString certificate() const { return m_dir.filePath(QStringLiteral("cert.pem")); }

private:
    QString key() const { return m_dir.filePath(QStringLiteral("key.pem")); }
    QTemporaryDir m_dir;
    QProcess m_server;
};
