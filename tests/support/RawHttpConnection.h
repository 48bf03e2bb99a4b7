#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace testsupport {

// An answer read off a raw connection.
struct RawAnswer {
    int status = 0;
    // Field names in lower case.
    std::map<std::string, std::string> headers;
    std::string body;

    // The field's value, empty when it was not sent.
    std::string header(const std::string& lowerCaseName) const {
        const auto found = headers.find(lowerCaseName);
        return found != headers.end() ? found->second : std::string();
    }
};

// A TCP connection to a loopback port that sends exactly the bytes it is given, for tests of
// what a server does with clients that misbehave: slow, idle, or sending too much.
class RawHttpConnection {
public:
    explicit RawHttpConnection(int port);
    ~RawHttpConnection();
    RawHttpConnection(const RawHttpConnection&) = delete;
    RawHttpConnection& operator=(const RawHttpConnection&) = delete;

    bool isConnected() const { return socket_ >= 0; }
    // False once the server has closed or reset the connection.
    bool send(std::string_view bytes);
    // One answer; `withBody` false for the answer of a HEAD. Nothing when the connection ends
    // first or nothing comes within `timeout`.
    std::optional<RawAnswer> readAnswer(bool withBody = true,
                                        std::chrono::milliseconds timeout = std::chrono::seconds(5));
    // The bytes the server sends until it closes the connection, counted and discarded.
    std::uint64_t bytesUntilClosed();
    // Whether the server closes the connection within `timeout`, discarding what it sends.
    bool closedByServerWithin(std::chrono::milliseconds timeout);

private:
    // Waits for more bytes; false when the connection ended or the time ran out.
    bool receiveMore(std::chrono::steady_clock::time_point deadline);

    int socket_ = -1;
    std::string received_;
};

} // namespace testsupport
