#include "platform/http_client.h"

#include "build_config.h"
#include "platform/ansi_text.h"
#include "platform/failure.h"

#include <QByteArray>

#include <curl/curl.h>

#include <mutex>

namespace platform {
namespace {

void initialiseLibraryOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// A body beyond the bound is never held: returning short ends the transfer at once.
size_t appendBody(char *data, size_t size, size_t count, void *body)
{
    auto *bytes = static_cast<QByteArray *>(body);
    const qsizetype length = qsizetype(size * count);
    if (length > HttpClient::largestBody - bytes->size())
        return 0;
    bytes->append(data, length);
    return size * count;
}

// Keeps the last status line seen: an interim 1xx reply is followed by the final one.
size_t noteStatusLine(char *data, size_t size, size_t count, void *statusLine)
{
    const QByteArray line(data, qsizetype(size * count));
    if (line.startsWith("HTTP/"))
        *static_cast<QByteArray *>(statusLine) = line.trimmed();
    return size * count;
}

} // namespace

struct HttpClient::Handle {
    CURL *curl = nullptr;
    char error[CURL_ERROR_SIZE] = {};
    QByteArray body;
    QByteArray statusLine;

    ~Handle()
    {
        if (curl)
            curl_easy_cleanup(curl);
    }
};

HttpClient::HttpClient() : m_handle(std::make_unique<Handle>())
{
    initialiseLibraryOnce();
    CURL *curl = curl_easy_init();
    if (!curl)
        throw PlatformError(QStringLiteral("The HTTP client cannot be created"));
    m_handle->curl = curl;

    static const QByteArray agent = QByteArrayLiteral("Telvorix Musteri Paneli/") + telvorix::build::version;
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, m_handle->error);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &m_handle->body);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, noteStatusLine);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &m_handle->statusLine);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, agent.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http");
    // Straight to the host: neither the environment's proxy variables nor the browsers' proxy apply.
    curl_easy_setopt(curl, CURLOPT_PROXY, "");
    curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, connectTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, totalTimeoutMs);
    // The process has other threads; time-outs must not rely on signals.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
}

HttpClient::~HttpClient() = default;

QString HttpClient::get(const QString &address)
{
    Handle &h = *m_handle;
    h.body.clear();
    h.statusLine.clear();
    h.error[0] = '\0';
    const QByteArray url = address.toUtf8();
    curl_easy_setopt(h.curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(h.curl, CURLOPT_HTTPGET, 1L);

    const CURLcode result = curl_easy_perform(h.curl);
    long status = 0;
    curl_easy_getinfo(h.curl, CURLINFO_RESPONSE_CODE, &status);
    // Only appendBody refuses to write, and only once a reply has begun.
    const bool tooLarge = result == CURLE_WRITE_ERROR && status > 0;
    if (result != CURLE_OK && !tooLarge) {
        const QByteArray text = h.error[0] ? QByteArray(h.error) : QByteArray(curl_easy_strerror(result));
        throw PlatformError(QString::fromUtf8(text.trimmed()));
    }
    if (status < 200 || status > 299)
        throw PlatformError(fromAnsi(h.statusLine));
    if (tooLarge)
        throw PlatformError(QStringLiteral("The reply is larger than %1 bytes").arg(largestBody));
    return fromAnsi(h.body);
}

} // namespace platform
