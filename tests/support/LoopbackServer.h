#pragma once

#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

namespace testsupport {

using HeaderFields = std::vector<std::pair<std::string, std::string>>;

// One request as the server received it.
struct RecordedRequest {
    std::string method;
    // Percent-decoded, without the query.
    std::string path;
    // As sent, still percent-encoded; empty without one.
    std::string query;
    // The path and query exactly as the request line gave them.
    std::string target;
    HeaderFields headers;
    std::string body;

    // The first field of that name, compared without regard to case.
    std::optional<std::string> header(std::string_view name) const;
};

// What the server answers on one path.
struct ScriptedAnswer {
    int status = 200;
    HeaderFields headers{};
    std::string body{};
    std::string contentType = "text/plain";
    // Real seconds before the answer goes out; cut short when the server stops.
    double delaySeconds = 0;
    // Announces the whole body's length, sends only this many bytes and closes the connection.
    std::optional<std::size_t> dropConnectionAfterBytes{};
    // Sends the body in chunks of `chunkBytes`, `chunkIntervalSeconds` apart, without
    // announcing its length.
    bool chunked = false;
    std::size_t chunkBytes = 64 * 1024;
    double chunkIntervalSeconds = 0;
};

// An HTTP server on 127.0.0.1 and a port of the system's choosing, for tests. It answers
// scripted paths first, then serves the files of `folder` (if given), else 404, and records
// every request. Each connection carries one request, so that many clients at once never wait
// for a kept-alive connection. Stops, and waits for its threads, when destroyed.
class LoopbackServer {
public:
    explicit LoopbackServer(std::filesystem::path folder = {});
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int port() const { return port_; }
    // "http://127.0.0.1:<port>"
    std::string baseUrl() const;
    // The base URL followed by `path`, which begins with "/".
    std::string url(std::string_view path) const;

    // For every request of the path, or, given a path with its query as the request line has
    // it, for that request alone (which comes first).
    void answer(std::string path, ScriptedAnswer answer);

    std::vector<RecordedRequest> requests() const;
    std::size_t requestCount() const;

private:
    void handle(const httplib::Request& request, httplib::Response& response);
    void serveFile(const std::string& path, httplib::Response& response) const;
    void sendScripted(const std::shared_ptr<const ScriptedAnswer>& answer, httplib::Response& response);
    // Waits up to `seconds`, less when the server stops meanwhile.
    void pause(double seconds);

    std::filesystem::path folder_;
    std::unique_ptr<httplib::Server> server_;
    int port_ = -1;
    std::thread listener_;

    mutable std::mutex mutex_;
    std::condition_variable stopping_;
    bool stopRequested_ = false;
    std::map<std::string, std::shared_ptr<const ScriptedAnswer>, std::less<>> answers_;
    std::vector<RecordedRequest> requests_;
};

} // namespace testsupport
