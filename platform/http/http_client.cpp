/*
 * Sends each GET as a frame to a fetcher process and turns the reply frame into text or a
 * PlatformError. prepare() can start a fetcher ahead of need; it waits in one static slot until
 * the next constructor takes it or endPrepared() drops it. The slot has no lock, so these three
 * must not run at the same time on different threads.
 */
#include "platform/http/http_client.h"

#include "platform/failure.h"
#include "platform/files/ansi_text.h"
#include "platform/http/helper_process.h"
#include "platform/http/http_frames.h"
#include "platform/startup/library_folder.h"

#include <QByteArray>

namespace platform {
namespace frames = http_frames;

namespace {

std::unique_ptr<HelperProcess> startFetcher()
{
    return std::make_unique<HelperProcess>(besideLibrary(QStringLiteral("telvorix_http_fetcher")));
}

// The fetcher prepare() started, until a client takes it.
std::unique_ptr<HelperProcess> &prepared()
{
    static std::unique_ptr<HelperProcess> instance;
    return instance;
}

} // namespace

struct HttpClient::Handle {
    std::unique_ptr<HelperProcess> fetcher;
};

void HttpClient::prepare()
{
    if (prepared())
        return;
    try {
        prepared() = startFetcher();
    } catch (const PlatformError &) {
    }
}

void HttpClient::endPrepared()
{
    prepared().reset();
}

HttpClient::HttpClient() : m_handle(std::make_unique<Handle>())
{
    // The move empties the slot, so a second client starts a fetcher of its own and no two share a
    // socket.
    m_handle->fetcher = prepared() ? std::move(prepared()) : startFetcher();
}

HttpClient::~HttpClient() = default;

QString HttpClient::get(const QString &address)
{
    HelperProcess &fetcher = *m_handle->fetcher;
    const QByteArray url = address.toUtf8();
    frames::Frame reply;
    // Stays Closed when the write fails, so an unsent request is handled like a fetcher that has
    // gone.
    frames::ReadEnd end = frames::ReadEnd::Closed;
    // Waits 5000 + 2000 = 7000 ms, which leaves the fetcher time to report its own time-out as a
    // frame.
    if (frames::write(fetcher.socket(), {frames::Get, url.toStdString()}))
        end = frames::read(fetcher.socket(), int(totalTimeoutMs + fetcherMarginMs), reply);
    if (end != frames::ReadEnd::Frame) {
        // A fetcher that has gone or stopped answering serves no further request of this client.
        const QString how = fetcher.kill();
        if (end == frames::ReadEnd::TimedOut)
            throw PlatformError(
                QStringLiteral("The HTTP fetcher did not answer in %1 ms").arg(totalTimeoutMs + fetcherMarginMs));
        throw PlatformError(QStringLiteral("The HTTP fetcher ended (%1)").arg(how));
    }
    const QByteArray bytes = QByteArray::fromStdString(reply.bytes);
    switch (reply.kind) {
    case frames::Body:
        return fromAnsi(bytes);
    case frames::StatusLine:
        throw PlatformError(fromAnsi(bytes));
    case frames::TooLarge:
        throw PlatformError(QStringLiteral("The reply is larger than %1 bytes").arg(largestBody));
    // Takes Failure frames and also any kind not listed above.
    default:
        throw PlatformError(QString::fromUtf8(bytes));
    }
}

} // namespace platform
