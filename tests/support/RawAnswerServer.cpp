/*
 * Sends scripted bytes over plain loopback sockets, with one thread accepting and one more for
 * each connection, which reads the whole request, writes the answer in turns and closes. The
 * accept loop and the request reading poll in short steps and ask pause() in between, and that is
 * how they learn of the stop flag the destructor sets under mutex_. The same mutex guards the list
 * of connection threads while the acceptor adds to it.
 */
#include "tests/support/RawAnswerServer.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstdlib>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testsupport {
namespace {

// Milliseconds a poll may wait before the stop flag is looked at again.
constexpr int pollStep = 50;

// The bytes a request announces in its head, from its Content-Length field.
std::size_t announcedBody(std::string_view head) {
    std::string lower(head);
    std::ranges::transform(lower, lower.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; });
    // The leading newline ties the match to the start of a line, so "X-Content-Length:" does not
    // count. The 16 below is the length of this search text; strtoul skips the space after it and
    // stops at the line's end.
    const auto field = lower.find("\ncontent-length:");
    return field == std::string::npos ? 0 : std::strtoul(lower.c_str() + field + 16, nullptr, 10);
}

} // namespace

RawAnswerServer::RawAnswerServer(Script script) : script_(std::move(script)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The port is still 0 here, which asks the system for a free one; getsockname then writes the
    // chosen port into the address. If a step fails, port_ stays 0.
    if (::bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
        ::listen(listener_, 64) == 0 &&
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port_ = ntohs(address.sin_port);
    }
    acceptor_ = std::thread([this] { acceptConnections(); });
}

RawAnswerServer::~RawAnswerServer() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    stopped_.notify_all();
    // The acceptor goes first because it alone adds connections; after that the list can be walked
    // without the lock. The lock must be free by now, as the threads take it in pause().
    acceptor_.join();
    for (auto& connection : connections_) {
        connection.join();
    }
    ::close(listener_);
}

std::string RawAnswerServer::url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

// A time of zero does not wait and just reads the flag.
bool RawAnswerServer::pause(std::chrono::milliseconds time) {
    std::unique_lock lock(mutex_);
    return !stopped_.wait_for(lock, time, [this] { return stopping_; });
}

void RawAnswerServer::acceptConnections() {
    while (pause(std::chrono::milliseconds(0))) {
        pollfd watched{listener_, POLLIN, 0};
        if (::poll(&watched, 1, pollStep) <= 0) {
            continue;
        }
        const int socket = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (socket >= 0) {
            const std::lock_guard lock(mutex_);
            connections_.emplace_back([this, socket] { answer(socket); });
        }
    }
}

void RawAnswerServer::answer(int socket) {
    // The whole request first: closing on bytes not read would reset the connection, and the
    // client could lose the answer.
    std::string received;
    // The request is complete at head, blank line and announced body together: a head of 60 bytes
    // with Content-Length 5 needs 60 + 4 + 5 = 69.
    for (std::size_t headEnd = std::string::npos;;) {
        headEnd = received.find("\r\n\r\n");
        if (headEnd != std::string::npos &&
            received.size() >= headEnd + 4 + announcedBody(std::string_view(received).substr(0, headEnd))) {
            break;
        }
        pollfd watched{socket, POLLIN, 0};
        if (!pause(std::chrono::milliseconds(0))) {
            ::close(socket);
            return;
        }
        if (::poll(&watched, 1, pollStep) <= 0) {
            continue;
        }
        char buffer[4096];
        const ssize_t count = ::recv(socket, buffer, sizeof buffer, 0);
        if (count <= 0) {
            ::close(socket);
            return;
        }
        received.append(buffer, static_cast<std::size_t>(count));
    }
    std::string_view unsent = script_.answer;
    while (!unsent.empty()) {
        // MSG_NOSIGNAL turns a client that has gone into an error result; otherwise SIGPIPE could
        // end the test process.
        const ssize_t sent =
            ::send(socket, unsent.data(), std::min(unsent.size(), script_.bytesPerTurn), MSG_NOSIGNAL);
        if (sent <= 0) {
            break;
        }
        unsent.remove_prefix(static_cast<std::size_t>(sent));
        // There is no pause after the last bytes.
        if (!unsent.empty() && !pause(script_.interval)) {
            break;
        }
    }
    ::shutdown(socket, SHUT_WR);
    // Reads and drops what the client still sends until it closes or stays quiet for a second, for
    // the reason given at the top: unread bytes would turn the close into a reset.
    char buffer[4096];
    pollfd watched{socket, POLLIN, 0};
    while (::poll(&watched, 1, 1000) > 0 && ::recv(socket, buffer, sizeof buffer, 0) > 0) {
    }
    ::close(socket);
}

} // namespace testsupport
