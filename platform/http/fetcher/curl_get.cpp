/*
 * Runs GETs through one libcurl handle and turns each outcome into a single frame. The constructor
 * sets the options that stay the same between requests, among them the addresses of the object's
 * own buffers. For each request get() empties those buffers, sets the address and runs the
 * transfer, during which the two callbacks fill in the body and the status line. As the handle
 * keeps those addresses, the object must stay in place while it is used.
 */
#include "platform/http/fetcher/curl_get.h"

#include "build_config.h"
#include "platform/http/http_bounds.h"

#include <stdexcept>

namespace platform::http_fetcher {
namespace {

// A body beyond the bound is never held: returning short ends the transfer at once.
size_t appendBody(char *data, size_t size, size_t count, void *body)
{
    auto *bytes = static_cast<std::string *>(body);
    const size_t length = size * count;
    // The subtraction cannot wrap, since the body never grows past the bound: with 65000 of 65536
    // bytes held, a piece of 536 still fits and one of 537 is refused.
    if (length > size_t(http_bounds::largestBody) - bytes->size())
        return 0;
    bytes->append(data, length);
    return length;
}

// Keeps the last status line seen: an interim 1xx reply is followed by the final one.
size_t noteStatusLine(char *data, size_t size, size_t count, void *statusLine)
{
    const std::string line(data, size * count);
    if (line.rfind("HTTP/", 0) == 0) {
        const size_t end = line.find_last_not_of(" \t\r\n");
        *static_cast<std::string *>(statusLine) = line.substr(0, end == std::string::npos ? 0 : end + 1);
    }
    // A different count would make libcurl stop with CURLE_WRITE_ERROR, which get() reads as a
    // body beyond the bound.
    return size * count;
}

std::string trimmed(const std::string &text)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

} // namespace

CurlGet::CurlGet()
{
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK || !(m_curl = curl_easy_init()))
        throw std::runtime_error("The HTTP client cannot be created");

    static const std::string agent = std::string("Telvorix Musteri Paneli/") + telvorix::build::version;
    curl_easy_setopt(m_curl, CURLOPT_ERRORBUFFER, m_error);
    curl_easy_setopt(m_curl, CURLOPT_WRITEFUNCTION, appendBody);
    curl_easy_setopt(m_curl, CURLOPT_WRITEDATA, &m_body);
    curl_easy_setopt(m_curl, CURLOPT_HEADERFUNCTION, noteStatusLine);
    curl_easy_setopt(m_curl, CURLOPT_HEADERDATA, &m_statusLine);
    curl_easy_setopt(m_curl, CURLOPT_USERAGENT, agent.c_str());
    curl_easy_setopt(m_curl, CURLOPT_PROTOCOLS_STR, "http");
    // Straight to the host: neither the environment's proxy variables nor the browsers' proxy apply.
    curl_easy_setopt(m_curl, CURLOPT_PROXY, "");
    curl_easy_setopt(m_curl, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(m_curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(m_curl, CURLOPT_CONNECTTIMEOUT_MS, http_bounds::connectTimeoutMs);
    // The 5000 ms cover the whole request, including the up to 3000 ms spent on connecting.
    curl_easy_setopt(m_curl, CURLOPT_TIMEOUT_MS, http_bounds::totalTimeoutMs);
    curl_easy_setopt(m_curl, CURLOPT_NOSIGNAL, 1L);
}

CurlGet::~CurlGet()
{
    if (m_curl)
        curl_easy_cleanup(m_curl);
    curl_global_cleanup();
}

http_frames::Frame CurlGet::get(const std::string &address)
{
    m_body.clear();
    m_statusLine.clear();
    // libcurl may fail without writing a text here; one left from an earlier request would then be
    // reported for this one.
    m_error[0] = '\0';
    curl_easy_setopt(m_curl, CURLOPT_URL, address.c_str());
    curl_easy_setopt(m_curl, CURLOPT_HTTPGET, 1L);

    const CURLcode result = curl_easy_perform(m_curl);
    long status = 0;
    curl_easy_getinfo(m_curl, CURLINFO_RESPONSE_CODE, &status);
    // Only appendBody refuses to write, and only once a reply has begun.
    const bool tooLarge = result == CURLE_WRITE_ERROR && status > 0;
    if (result != CURLE_OK && !tooLarge)
        return {http_frames::Failure, trimmed(m_error[0] ? std::string(m_error) : curl_easy_strerror(result))};
    // Tested before the size, so a 404 with an oversized body is still reported by its status
    // line.
    if (status < 200 || status > 299)
        return {http_frames::StatusLine, m_statusLine};
    if (tooLarge)
        return {http_frames::TooLarge, {}};
    return {http_frames::Body, m_body};
}

} // namespace platform::http_fetcher
