#pragma once
// A plain HTTP/1.1 server on 127.0.0.1 that runs on threads of its own (the client blocks its
// thread during some requests), records every request and answers each path as the test scripts it.
// Every reply goes out in one write, so no Nagle / delayed-ACK stall distorts a timing.
#include <QByteArray>
#include <QList>
#include <QPair>

#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class LoopbackServer {
public:
    struct Reply {
        enum Kind {
            Normal,       // status line, headers, body with Content-Length, connection kept alive
            Reset,        // the connection is reset as soon as the request has been read
            CutMidBody,   // headers announce the whole body, half of it is sent, then the connection closes
            ResetMidBody, // as CutMidBody, but the connection is then reset (RST) in place of closed
            Hang,         // nothing is sent until the server stops
            Drip,         // headers, then the body one byte every dripMs milliseconds
        };
        int status = 200;
        QByteArray reason = "OK";
        QByteArray body;
        QList<QPair<QByteArray, QByteArray>> headers;
        Kind kind = Normal;
        int dripMs = 1000;

        static Reply ok(const QByteArray &body, const QByteArray &contentType = "text/plain")
        {
            Reply r;
            r.body = body;
            r.headers = {{"Content-Type", contentType}};
            return r;
        }
        static Reply error(int status, const QByteArray &reason)
        {
            Reply r;
            r.status = status;
            r.reason = reason;
            r.body = reason;
            return r;
        }
        static Reply redirect(int status, const QByteArray &location)
        {
            Reply r = error(status, status == 301 ? "Moved Permanently" : "Found");
            r.headers = {{"Location", location}};
            return r;
        }
        static Reply of(Kind kind)
        {
            Reply r;
            r.kind = kind;
            return r;
        }
    };

    struct Request {
        QByteArray method;
        QByteArray target;  // as sent: a path, an absolute URL (from a proxy) or host:port (CONNECT)
        QByteArray path;    // the target's path, without query
        QByteArray host;    // the Host header
        QByteArray head;    // request line and headers as received
        int connection = 0; // 1 for the first connection accepted, 2 for the next, ...
    };

    LoopbackServer();
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer &) = delete;
    LoopbackServer &operator=(const LoopbackServer &) = delete;

    quint16 port() const { return m_port; }
    QByteArray hostPort() const; // "127.0.0.1:<port>"

    // The reply for a path; paths without a reply of their own get the default (404 at start).
    void setReply(const QByteArray &path, const Reply &reply);
    void setDefaultReply(const Reply &reply);

    std::vector<Request> requests() const;
    int connectionsAccepted() const { return m_connections.load(); }
    // Connections accepted and not yet closed by either side.
    std::size_t openConnections() const;
    void clearRequests();
    // Waits, without running any event loop, until `count` requests have come in.
    bool waitForRequests(std::size_t count, int timeoutMs) const;

private:
    void acceptLoop();
    void serve(int fd, int connection);
    Reply replyFor(const QByteArray &path) const;
    bool sleepUnlessStopping(int ms);

    int m_listen = -1;
    quint16 m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::atomic<int> m_connections{0};
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::map<QByteArray, Reply> m_replies;
    Reply m_default = Reply::error(404, "Not Found");
    std::vector<Request> m_requests;
    std::vector<int> m_openFds;
    std::vector<std::thread> m_threads;
    std::thread m_acceptor;
};
