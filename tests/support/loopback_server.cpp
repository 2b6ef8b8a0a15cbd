/*
 * Answers HTTP/1.1 requests on the loopback interface with replies set by path, or hangs, drips,
 * cuts or resets the connection on request. One thread accepts connections and gives each its own
 * thread, which reads a request, records it, looks up its reply, sends it and goes on to the next
 * request on the same connection. The replies, the recorded requests and the open descriptors are
 * shared under m_mutex. m_changed announces both a new request and the stop, so its waiters test
 * their own condition again after a wake-up.
 */
#include "loopback_server.h"

#include <QUrl>

#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

bool sendAll(int fd, const QByteArray &bytes)
{
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        // send() may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a peer that
        // has gone into an error return; without it SIGPIPE would by default end the whole test
        // process.
        const ssize_t n = ::send(fd, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += n;
    }
    return true;
}

QByteArray headerValue(const QByteArray &head, const QByteArray &name)
{
    for (const QByteArray &line : head.split('\n')) {
        const int colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(colon + 1).trimmed();
    }
    return {};
}

} // namespace

LoopbackServer::LoopbackServer()
{
    m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int one = 1;
    ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port, which getsockname() reads back below.
    addr.sin_port = 0;
    if (::bind(m_listen, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0 || ::listen(m_listen, 64) != 0)
        qFatal("LoopbackServer: cannot listen on loopback");
    socklen_t len = sizeof addr;
    ::getsockname(m_listen, reinterpret_cast<sockaddr *>(&addr), &len);
    m_port = ntohs(addr.sin_port);
    m_acceptor = std::thread([this] { acceptLoop(); });
}

LoopbackServer::~LoopbackServer()
{
    // The flag comes first, so that the accept loop returns when shutdown() wakes it. Joining that
    // thread next means m_threads and m_openFds gain no more entries.
    m_stopping = true;
    ::shutdown(m_listen, SHUT_RDWR);
    m_acceptor.join();
    ::close(m_listen);
    {
        // Shutting the sockets down wakes threads blocked in recv(). The lock must be released
        // before the joins, because each connection thread takes it on its way out.
        std::lock_guard lock(m_mutex);
        for (int fd : m_openFds)
            ::shutdown(fd, SHUT_RDWR);
    }
    m_changed.notify_all();
    for (std::thread &t : m_threads)
        t.join();
}

QByteArray LoopbackServer::hostPort() const
{
    return "127.0.0.1:" + QByteArray::number(m_port);
}

void LoopbackServer::setReply(const QByteArray &path, const Reply &reply)
{
    std::lock_guard lock(m_mutex);
    m_replies[path] = reply;
}

void LoopbackServer::setDefaultReply(const Reply &reply)
{
    std::lock_guard lock(m_mutex);
    m_default = reply;
}

std::vector<LoopbackServer::Request> LoopbackServer::requests() const
{
    std::lock_guard lock(m_mutex);
    return m_requests;
}

std::size_t LoopbackServer::openConnections() const
{
    std::lock_guard lock(m_mutex);
    return m_openFds.size();
}

void LoopbackServer::clearRequests()
{
    std::lock_guard lock(m_mutex);
    m_requests.clear();
}

bool LoopbackServer::waitForRequests(std::size_t count, int timeoutMs) const
{
    std::unique_lock lock(m_mutex);
    // Counts what has been recorded since the last clearRequests(), so it returns at once when
    // enough is already there, and false on a timeout.
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return m_requests.size() >= count; });
}

LoopbackServer::Reply LoopbackServer::replyFor(const QByteArray &path) const
{
    std::lock_guard lock(m_mutex);
    const auto found = m_replies.find(path);
    return found == m_replies.end() ? m_default : found->second;
}

bool LoopbackServer::sleepUnlessStopping(int ms)
{
    std::unique_lock lock(m_mutex);
    // True when the time ran out, false when the server is stopping. A new request also signals
    // m_changed, but the predicate then sends the thread back to sleep for the time left.
    return !m_changed.wait_for(lock, std::chrono::milliseconds(ms), [&] { return m_stopping.load(); });
}

void LoopbackServer::acceptLoop()
{
    for (;;) {
        const int fd = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            if (m_stopping)
                return;
            continue;
        }
        // Without Nagle's delay, the single bytes of a dripped reply go out as they are written.
        const int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        const int connection = ++m_connections;
        std::lock_guard lock(m_mutex);
        m_openFds.push_back(fd);
        m_threads.emplace_back([this, fd, connection] {
            serve(fd, connection);
            std::lock_guard lock(m_mutex);
            if (std::erase(m_openFds, fd))
                ::close(fd);
        });
    }
}

void LoopbackServer::serve(int fd, int connection)
{
    QByteArray buffer;
    char chunk[16384];
    while (!m_stopping) {
        // One request: its head up to the blank line, then a body of Content-Length bytes.
        qsizetype end;
        // The buffer outlives one request, so bytes of a following request that arrived early are
        // used before recv() is called again.
        while ((end = buffer.indexOf("\r\n\r\n")) < 0) {
            const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
            if (n <= 0)
                return;
            buffer.append(chunk, n);
        }
        const QByteArray head = buffer.left(end + 4);
        // A missing length reads as 0. For "POST /a HTTP/1.1", "Content-Length: 3" and the body
        // "abc", end is 35, the head is 39 bytes and 42 bytes leave the buffer.
        const qsizetype bodyLength = headerValue(head, "Content-Length").toLongLong();
        while (buffer.size() < end + 4 + bodyLength) {
            const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
            if (n <= 0)
                return;
            buffer.append(chunk, n);
        }
        buffer.remove(0, end + 4 + bodyLength);

        Request request;
        const QList<QByteArray> words = head.left(head.indexOf("\r\n")).split(' ');
        request.method = words.value(0);
        request.target = words.value(1);
        // CONNECT names a host and port, not a path. Otherwise the query is dropped: "/a?x=1"
        // finds the reply set for "/a".
        request.path = request.method == "CONNECT" ? QByteArray() : QUrl::fromEncoded(request.target).path().toUtf8();
        request.host = headerValue(head, "Host");
        request.head = head;
        request.connection = connection;
        {
            std::lock_guard lock(m_mutex);
            // Recorded before the reply is looked up or sent, so a client that has its answer
            // finds its request in the list.
            m_requests.push_back(request);
        }
        m_changed.notify_all();

        const Reply reply = replyFor(request.path);
        const auto reset = [this, fd] {
            // Lingering for zero seconds makes close() send a reset instead of an orderly end.
            const linger hard{1, 0};
            ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
            std::lock_guard lock(m_mutex);
            if (std::erase(m_openFds, fd))
                ::close(fd);
        };
        if (reply.kind == Reply::Reset) {
            reset();
            return;
        }
        if (reply.kind == Reply::Hang) {
            while (sleepUnlessStopping(100)) {
            }
            return;
        }
        QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reply.reason + "\r\n";
        for (const auto &[name, value] : reply.headers)
            out += name + ": " + value + "\r\n";
        out += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
        const bool cut = reply.kind == Reply::CutMidBody || reply.kind == Reply::ResetMidBody;
        out += cut ? "Connection: close\r\n\r\n" : "Connection: keep-alive\r\n\r\n";
        if (reply.kind == Reply::Drip) {
            if (!sendAll(fd, out))
                return;
            for (char c : reply.body) {
                if (!sleepUnlessStopping(reply.dripMs) || !sendAll(fd, QByteArray(1, c)))
                    return;
            }
            continue;
        }
        if (cut) {
            // The header announces the full length but half the body follows: 2 bytes of 5, so the
            // client can tell that the body is incomplete.
            sendAll(fd, out + reply.body.left(reply.body.size() / 2));
            if (reply.kind == Reply::CutMidBody) {
                ::shutdown(fd, SHUT_RDWR);
            } else if (sleepUnlessStopping(100)) { // the half body is read before the reset arrives
                reset();
            }
            return;
        }
        // A HEAD reply keeps the Content-Length of the body it leaves out.
        if (!sendAll(fd, out + (request.method == "HEAD" ? QByteArray() : reply.body)))
            return;
    }
}
