/*
 * Moves whole frames over a stream socket, where one call may carry only part of the data. write()
 * joins head and content for sendAll(); read() takes the five-byte head, learns the length from it
 * and then takes the content, both through receiveAll() and under one deadline. After any result
 * but Frame the stream may stand in the middle of a frame, so it must not be read further.
 */
#include "platform/http/http_frames.h"

#include <cerrno>
#include <chrono>
#include <cstdint>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform::http_frames {
namespace {

using Clock = std::chrono::steady_clock;

bool sendAll(int fd, const char *data, std::size_t size)
{
    while (size > 0) {
        const ssize_t sent = ::send(fd, data, size, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;
        data += sent;
        size -= std::size_t(sent);
    }
    return true;
}

// Fills `size` bytes by the deadline (none when `timed` is false).
ReadEnd receiveAll(int fd, char *data, std::size_t size, bool timed, Clock::time_point deadline)
{
    while (size > 0) {
        if (timed) {
            // Worked out anew on each turn, so interrupted polls and small pieces do not lengthen
            // the wait.
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0)
                return ReadEnd::TimedOut;
            pollfd wait{fd, POLLIN, 0};
            const int ready = ::poll(&wait, 1, int(left));
            if (ready < 0 && errno == EINTR)
                continue;
            if (ready < 0)
                return ReadEnd::Closed;
            if (ready == 0)
                return ReadEnd::TimedOut;
        }
        const ssize_t got = ::recv(fd, data, size, 0);
        if (got < 0 && errno == EINTR)
            continue;
        // Zero means that the peer has closed its end, even if part of a frame has arrived.
        if (got <= 0)
            return ReadEnd::Closed;
        data += got;
        size -= std::size_t(got);
    }
    return ReadEnd::Frame;
}

} // namespace

bool write(int fd, const Frame &frame)
{
    if (frame.bytes.size() > largestFrame)
        return false;
    // A content of 300 bytes gives the length bytes 0, 0, 1 and 44.
    const auto n = std::uint32_t(frame.bytes.size());
    // One send: the peer wakes once for the whole frame.
    std::string whole{frame.kind, char(n >> 24), char(n >> 16), char(n >> 8), char(n)};
    whole += frame.bytes;
    return sendAll(fd, whole.data(), whole.size());
}

ReadEnd read(int fd, int timeoutMs, Frame &frame)
{
    const bool timed = timeoutMs >= 0;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timed ? timeoutMs : 0);
    // Unsigned, because a length byte of 128 or more could turn negative as plain char and spoil
    // the sum below.
    unsigned char head[5];
    if (const ReadEnd end = receiveAll(fd, reinterpret_cast<char *>(head), sizeof head, timed, deadline);
        end != ReadEnd::Frame)
        return end;
    const std::size_t size =
        std::size_t(head[1]) << 24 | std::size_t(head[2]) << 16 | std::size_t(head[3]) << 8 | head[4];
    // Checked before the buffer is made, so a damaged head cannot ask for up to 4 GiB.
    if (size > largestFrame)
        return ReadEnd::Closed;
    frame.kind = char(head[0]);
    frame.bytes.assign(size, '\0');
    return receiveAll(fd, frame.bytes.data(), size, timed, deadline);
}

} // namespace platform::http_frames
