#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <limits>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace testsupport {

// A loopback TCP server for tests of answers that no HTTP server would give: once a
// request's head and body have come, each connection is sent `answer` exactly as it is,
// `bytesPerTurn` at a time `interval` apart (a byte a second is a trickle), then closed. Stops
// at once, whatever it is sending, when destroyed.
class RawAnswerServer {
public:
    struct Script {
        std::string answer;
        std::size_t bytesPerTurn = std::numeric_limits<std::size_t>::max();
        std::chrono::milliseconds interval{0};
    };

    explicit RawAnswerServer(Script script);
    ~RawAnswerServer();
    RawAnswerServer(const RawAnswerServer&) = delete;
    RawAnswerServer& operator=(const RawAnswerServer&) = delete;

    int port() const { return port_; }
    // "http://127.0.0.1:<port>" followed by `path`, which begins with "/".
    std::string url(std::string_view path) const;

private:
    void acceptConnections();
    void answer(int socket);
    // Waits `time`, or less once the server stops; false when it has.
    bool pause(std::chrono::milliseconds time);

    const Script script_;
    int listener_ = -1;
    int port_ = 0;
    std::mutex mutex_;
    std::condition_variable stopped_;
    bool stopping_ = false;
    std::vector<std::thread> connections_;
    std::thread acceptor_;
};

} // namespace testsupport
