// The HTTP client's fetcher: a process of its own, so that the transfer library and the TLS stacks
// it is built with are in memory only while the client has a request to make. It answers each GET
// frame on its socket (standard input and output) with one frame, and ends when the client closes
// the socket.
#include "platform/http/fetcher/curl_get.h"
#include "platform/http/http_frames.h"

#include <csignal>
#include <cstdio>
#include <exception>

namespace frames = platform::http_frames;

int main()
{
    std::signal(SIGPIPE, SIG_IGN);
    try {
        platform::http_fetcher::CurlGet curl;
        frames::Frame request;
        while (frames::read(0, -1, request) == frames::ReadEnd::Frame) {
            if (request.kind != frames::Get)
                return 2;
            if (!frames::write(1, curl.get(request.bytes)))
                return 1;
        }
        return 0;
    } catch (const std::exception &e) {
        frames::write(1, {frames::Failure, e.what()});
        return 1;
    }
}
