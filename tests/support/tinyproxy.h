#pragma once
// Debian's tinyproxy on a free loopback port, as a connection server for the tests. It forwards
// every request to a loopback server of the test (its upstream), so it never resolves a name.
#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QTemporaryDir>

class Tinyproxy {
public:
    // Starts the proxy and waits until it accepts connections; fails the process if it cannot.
    explicit Tinyproxy(quint16 upstreamPort);
    ~Tinyproxy();
    Tinyproxy(const Tinyproxy &) = delete;
    Tinyproxy &operator=(const Tinyproxy &) = delete;

    quint16 port() const { return m_port; }
    // What it logged since it started or since the last clearRequests().
    QByteArray log() const;
    // Starts a new record: log() and requestLines() hold nothing logged before this call.
    void clearRequests();
    // The request lines it received, in order: "GET http://host/ HTTP/1.1", "CONNECT host:443 HTTP/1.1".
    QList<QByteArray> requestLines() const;
    // Waits, without running any event loop, until `count` request lines are in the log.
    bool waitForRequests(qsizetype count, int timeoutMs) const;

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    quint16 m_port = 0;
    qint64 m_logStart = 0; // where the record begins in tinyproxy's log, which it only appends to
};

// A loopback port that nothing listens on at the moment of the call.
quint16 freeLoopbackPort();
