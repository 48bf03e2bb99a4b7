/*
 * Speaks HTTP to a loopback server over a bare blocking socket, so that tests control the bytes
 * sent and can see when the server closes. received_ holds what has arrived but not been consumed:
 * receiveMore appends to it, and readAnswer takes one answer off the front and leaves the rest, so
 * successive calls read successive answers on one connection.
 */
#include "tests/support/RawHttpConnection.h"

#include "platform/core/Ascii.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdlib>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testsupport {

RawHttpConnection::RawHttpConnection(int port) {
    socket_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (socket_ >= 0 &&
        ::connect(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(socket_);
        // Marks the connection as failed: the destructor has nothing to close, send() returns
        // false, and poll ignores a negative descriptor, so waits run into their timeout.
        socket_ = -1;
    }
}

RawHttpConnection::~RawHttpConnection() {
    if (socket_ >= 0) {
        ::close(socket_);
    }
}

// The system may take only part of the bytes, so the rest is offered again; a call interrupted
// before sending is simply repeated.
bool RawHttpConnection::send(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t sent = ::send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) {
            continue;
        }
        if (sent <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

// False stands for a passed deadline, a closed connection and an error alike. The deadline is a
// fixed point in time, so repeated calls share one timeout; less than a millisecond left counts as
// none.
bool RawHttpConnection::receiveMore(std::chrono::steady_clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd watched{socket_, POLLIN, 0};
    if (left.count() <= 0 || ::poll(&watched, 1, static_cast<int>(left.count())) <= 0) {
        return false;
    }
    char buffer[64 * 1024];
    const ssize_t count = ::recv(socket_, buffer, sizeof buffer, 0);
    if (count <= 0) {
        return false;
    }
    received_.append(buffer, static_cast<std::size_t>(count));
    return true;
}

// Pass false for withBody where the head may announce a length but no body follows, as in the
// answer to a HEAD request.
std::optional<RawAnswer> RawHttpConnection::readAnswer(bool withBody, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::size_t headEnd = 0;
    while ((headEnd = received_.find("\r\n\r\n")) == std::string::npos) {
        if (!receiveMore(deadline)) {
            return std::nullopt;
        }
    }
    RawAnswer answer;
    const std::string head = received_.substr(0, headEnd);
    received_.erase(0, headEnd + 4);
    // "HTTP/1.1 200 OK"
    answer.status = std::atoi(head.c_str() + head.find(' ') + 1);
    // `start` is at the line break before a field. The last field has none after it, so find gives
    // npos and min turns that into the end of the head.
    for (std::size_t start = head.find("\r\n"); start != std::string::npos && start + 2 < head.size();) {
        const std::size_t end = std::min(head.find("\r\n", start + 2), head.size());
        const std::string line = head.substr(start + 2, end - start - 2);
        const auto colon = line.find(':');
        std::string name = platform::asciiLowercased(line.substr(0, colon));
        std::string value = colon == std::string::npos ? "" : line.substr(colon + 1);
        value.erase(0, value.find_first_not_of(' '));
        // Names are stored in lower case, and a repeated field keeps its last value.
        answer.headers[name] = value;
        start = end;
    }
    // An answer read with its body must carry Content-Length, since std::stoul throws on an empty
    // text; chunked bodies are not decoded.
    const std::size_t length = withBody ? std::stoul(answer.headers["content-length"]) : 0;
    while (received_.size() < length) {
        if (!receiveMore(deadline)) {
            return std::nullopt;
        }
    }
    answer.body = received_.substr(0, length);
    received_.erase(0, length);
    return answer;
}

std::uint64_t RawHttpConnection::bytesUntilClosed() {
    // Bytes already buffered have left the socket, so they are counted first.
    std::uint64_t count = received_.size();
    received_.clear();
    // TCP drops bytes received with MSG_TRUNC without copying them out.
    constexpr std::size_t largestDiscard = 1 << 20;
    // Zero means the server closed. An interrupted call adds nothing and is repeated, other errors
    // end the count. There is no deadline, so this blocks until the server acts.
    for (ssize_t read; (read = ::recv(socket_, nullptr, largestDiscard, MSG_TRUNC)) != 0;) {
        if (read < 0 && errno != EINTR) {
            break;
        }
        count += read > 0 ? static_cast<std::uint64_t>(read) : 0;
    }
    return count;
}

// Arriving data is dropped without extending the deadline, and a reset counts as closed just like
// an orderly end.
bool RawHttpConnection::closedByServerWithin(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd watched{socket_, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&watched, 1, static_cast<int>(left.count())) <= 0) {
            return false;
        }
        char buffer[4096];
        if (::recv(socket_, buffer, sizeof buffer, 0) <= 0) {
            return true;
        }
    }
}

} // namespace testsupport
