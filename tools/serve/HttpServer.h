#pragma once

#include "platform/core/Result.h"
#include "tools/serve/AnswerWorkers.h"
#include "tools/serve/FileDescriptor.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>
#include <thread>

namespace harrowmere::serve {

// How much a client may send and how long it may take, so that no client holds the server's
// memory or keeps others waiting.
struct ServerLimits {
    std::size_t largestHead = 16 * 1024;
    // A configuration request is a few hundred bytes.
    std::size_t largestBody = 64 * 1024;
    // From a request's first byte to its last.
    std::chrono::milliseconds requestTimeout{10'000};
    // A kept-alive connection without a request.
    std::chrono::milliseconds idleTimeout{5'000};
    // An answer the client takes none of.
    std::chrono::milliseconds sendTimeout{10'000};
    // Connections beyond these wait to be accepted.
    std::size_t connections = 1000;
};

// Given one line for each request answered or refused: its method, its path without the query
// (bytes that are not printable ASCII percent-encoded), the status and the bytes of the body.
using AccessLog = std::function<void(std::string_view line)>;

// A small HTTP/1.1 server on 127.0.0.1: one thread waits on every connection at once and reads
// and writes only what a socket is ready for, so an idle or slow client costs a few kilobytes
// and never a thread. Answers are made by a few worker threads, so that a slow one keeps no
// other connection waiting. Files are sent in pieces as the client takes them; a client that
// goes away never raises SIGPIPE; a single byte range is honoured; HEAD answers the head of GET.
class HttpServer {
public:
    // Binds without sharing the port: a port that another server listens on fails. Port 0
    // takes a free one. Nothing is answered before `serve`.
    static platform::Result<std::unique_ptr<HttpServer>> bind(int port, ServerLimits limits = {});
    // Stops at once, closing every connection.
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    int port() const { return port_; }
    // Answers requests with `handler` from now until destroyed, logging each to `accessLog`
    // when given; once only.
    void serve(RequestHandler handler, AccessLog accessLog = {});

private:
    class Loop;

    HttpServer(std::unique_ptr<Loop> loop, FileDescriptor wake, int port);

    std::unique_ptr<Loop> loop_;
    FileDescriptor wake_;
    int port_;
    std::thread thread_;
};

} // namespace harrowmere::serve
