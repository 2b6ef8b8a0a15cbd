#pragma once
// A blocking HTTP client for plain GET requests. One client keeps its connection open between its
// requests; the calling thread handles no events while a request runs.
#include <QString>

#include <memory>

namespace platform {

class HttpClient {
public:
    // Each request may wait this long for its connection, and this long in all, before it fails.
    static constexpr long connectTimeoutMs = 3000;
    static constexpr long totalTimeoutMs = 5000;
    // The files it fetches hold one short value each: a longer body ends the request as a failure,
    // and the transfer stops there.
    static constexpr qsizetype largestBody = 64 * 1024;

    // Throws PlatformError when no client can be made.
    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient &) = delete;
    HttpClient &operator=(const HttpClient &) = delete;

    // GETs an "http://" address, straight to its host: no proxy, no redirection followed. Returns
    // the body of a 2xx reply byte for byte as the client's 8-bit text. Any other outcome throws
    // PlatformError: an error reply with its status line ("HTTP/1.1 404 Not Found"), a body longer
    // than largestBody with a text saying so, anything else with the transfer library's own text.
    QString get(const QString &address);

private:
    struct Handle;
    std::unique_ptr<Handle> m_handle;
};

} // namespace platform
