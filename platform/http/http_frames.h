#pragma once
// The frames the HTTP client and its fetcher process exchange over their socket: a kind byte, the
// length of the bytes as four bytes (most significant first), then the bytes. Plain C++: the
// fetcher links nothing but the transfer library.
#include <optional>
#include <string>

namespace platform::http_frames {

enum Kind : char {
    Get = 'G',        // client → fetcher: the address to GET
    Body = 'B',       // the body of a 2xx reply, byte for byte
    StatusLine = 'S', // an error reply: its status line, byte for byte
    TooLarge = 'T',   // a body beyond the client's bound
    Failure = 'F',    // the transfer library's text, UTF-8
};

// No frame of either side comes near this; a longer one is refused as damaged.
constexpr std::size_t largestFrame = 1 << 20;

struct Frame {
    char kind = 0;
    std::string bytes;
};

// Writes a whole frame; false when the peer has gone. Never raises SIGPIPE.
bool write(int fd, const Frame &frame);

enum class ReadEnd { Frame, Closed, TimedOut };
// Reads one whole frame, waiting at most `timeoutMs` for it in all (-1: as long as it takes).
// Closed also stands for a damaged frame and for any error of the socket.
ReadEnd read(int fd, int timeoutMs, Frame &frame);

} // namespace platform::http_frames
