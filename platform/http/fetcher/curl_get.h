#pragma once
// One GET after another on one connection kept alive, with the client's bounds (http_bounds.h).
#include "platform/http/http_frames.h"

#include <curl/curl.h>

#include <string>

namespace platform::http_fetcher {

class CurlGet {
public:
    CurlGet(); // throws std::runtime_error when the transfer library cannot make a handle
    ~CurlGet();
    CurlGet(const CurlGet &) = delete;
    CurlGet &operator=(const CurlGet &) = delete;

    // GETs an "http://" address straight to its host; the reply is one of the frames of an answer.
    http_frames::Frame get(const std::string &address);

private:
    CURL *m_curl = nullptr;
    char m_error[CURL_ERROR_SIZE] = {};
    std::string m_body;
    std::string m_statusLine;
};

} // namespace platform::http_fetcher
