#pragma once
// A blocking HTTP client for plain GET requests. One client keeps its connection open between its
// requests; the calling thread handles no events while a request runs. The transfers are made by a
// fetcher process of the client's (platform/http/fetcher/), which lives as long as the client: the
// transfer library and its TLS stacks take no memory of the client's between two settings loads.
#include "platform/http/http_bounds.h"

#include <QString>

#include <memory>

namespace platform {

class HttpClient {
public:
    static constexpr long connectTimeoutMs = http_bounds::connectTimeoutMs;
    static constexpr long totalTimeoutMs = http_bounds::totalTimeoutMs;
    static constexpr qsizetype largestBody = http_bounds::largestBody;
    // A fetcher that has not answered this long after the request's own bound is ended.
    static constexpr long fetcherMarginMs = 2000;

    // Starts a fetcher for the next client to be made, so that its libraries are loaded while the
    // caller goes on. Says nothing when it cannot be started: that client then reports it.
    static void prepare();
    // Ends the fetcher prepare() started when no client has taken it: the load it was started for
    // has ended before its first request.
    static void endPrepared();

    // Throws PlatformError when no client can be made (its fetcher cannot be started).
    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient &) = delete;
    HttpClient &operator=(const HttpClient &) = delete;

    // GETs an "http://" address, straight to its host: no proxy, no redirection followed. Returns
    // the body of a 2xx reply byte for byte as the client's 8-bit text. Any other outcome throws
    // PlatformError: an error reply with its status line ("HTTP/1.1 404 Not Found"), a body longer
    // than largestBody with a text saying so, anything else with the transfer library's own text;
    // a fetcher that ends or does not answer, with a text naming it and how it ended.
    QString get(const QString &address);

private:
    struct Handle;
    std::unique_ptr<Handle> m_handle;
};

} // namespace platform
