/*
 * Runs an HTTP/1.x server on the loopback address: one thread polls the sockets and does the
 * reading and sending, and AnswerWorkers makes the answers. bind() opens the listener, serve()
 * starts the thread in Loop::run(), and the destructor wakes and joins it. A connection moves from
 * waiting to reading, answering and sending, then back to waiting or reading, or to draining
 * before it is closed. Two eventfds reach into the poll: one ends the loop, the other tells that
 * answers are ready. An answer finds its connection by id.
 */
#include "tools/serve/HttpServer.h"

#include "tools/serve/ByteRange.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <optional>
#include <poll.h>
#include <span>
#include <string>
#include <string_view>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <vector>

namespace harrowmere::serve {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t receivePiece = 16 * 1024;
// The most of a file read to be sent at once.
constexpr std::size_t filePiece = 256 * 1024;
// After a refused request the client may still be sending; reading it a while longer lets it
// see the answer instead of a reset connection.
constexpr std::chrono::milliseconds lingerTime{1000};
// Out of descriptors, accepting waits this long before trying again.
constexpr std::chrono::milliseconds acceptPause{100};
constexpr int backlog = 512;

std::string_view reasonPhrase(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 206:
        return "Partial Content";
    case 400:
        return "Bad Request";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 411:
        return "Length Required";
    case 413:
        return "Content Too Large";
    case 416:
        return "Range Not Satisfiable";
    case 431:
        return "Request Header Fields Too Large";
    case 505:
        return "HTTP Version Not Supported";
    default:
        return status < 500 ? "Client Error" : "Server Error";
    }
}

// Where the head ends and the body begins, or nothing while the blank line has not come.
std::optional<std::pair<std::size_t, std::size_t>> headEnd(std::string_view received) {
    // A missing separator is npos, the largest value, so the comparison picks the one that was
    // found, or the earlier of two. For "GET / HTTP/1.1\r\n\r\nab" the head ends at 14 and the
    // body begins at 18.
    const auto crlf = received.find("\r\n\r\n");
    const auto lf = received.find("\n\n");
    if (crlf == std::string_view::npos && lf == std::string_view::npos) {
        return std::nullopt;
    }
    if (crlf < lf) {
        return std::pair{crlf, crlf + 4};
    }
    return std::pair{lf, lf + 2};
}

platform::Error systemFailure(const char* action) {
    return platform::Error{std::string(action) + ": " + std::strerror(errno)};
}

// A client's path as a log line may show it: no control character reaches the terminal, and
// no blank splits the line's fields.
std::string printable(std::string_view path) {
    constexpr std::string_view hex = "0123456789ABCDEF";
    std::string shown;
    for (const char c : path) {
        // Unsigned, since a char above 0x7f may be negative and would give a negative index below.
        // '%' is escaped too, so that an escape cannot be confused with one in the path itself: a
        // space gives %20, a '%' gives %25.
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= ' ' || byte >= 0x7f || c == '%') {
            shown += '%';
            shown += hex[byte >> 4];
            shown += hex[byte & 0xf];
        } else {
            shown += c;
        }
    }
    return shown;
}

// Wakes the thread that polls `eventfd`.
void signal(int eventfd) {
    // The counter adds up until it is read, so several signals before the next poll make one
    // wake-up.
    const std::uint64_t one = 1;
    while (::write(eventfd, &one, sizeof one) < 0 && errno == EINTR) {
    }
}

// One client's socket with the state of its current request and answer. The loop holds each
// through a unique_ptr, so it stays where it is when the vector grows or shrinks; `unsent` points
// into `head`, and could dangle if a short string were moved.
struct Connection {
    enum class Phase { waiting, reading, answering, sending, draining };

    // Never reused, unlike a descriptor number, so a late answer cannot reach a newer connection.
    std::uint64_t id = 0;
    FileDescriptor socket;
    Phase phase = Phase::waiting;
    // When run() drops the connection, whatever its phase; each change of phase sets a new one.
    Clock::time_point deadline;
    std::string received;
    // Its head read, its body still coming; then, while it is answered, the request answered.
    std::optional<HttpRequest> request;

    // What is due to be sent now, within `head` or `text`; then the file's part.
    std::string_view unsent;
    std::string head;
    // Keeps the text alive while `textDue` and `unsent` point into it.
    std::shared_ptr<const std::string> text;
    std::string_view textDue;
    FileDescriptor file;
    std::uint64_t fileOffset = 0;
    std::uint64_t fileRemaining = 0;
    bool closeAfterAnswer = false;

    bool isClosed() const { return !socket.isOpen(); }
    void close() { socket.reset(); }

    enum class Progress { allSent, blocked, failed };
    // Sends what the socket takes of the answer: the head, then the text or the file, read a
    // piece at a time into `buffer`. Every send is made with MSG_NOSIGNAL (sendfile cannot
    // be), so a client that closes mid-answer is a failed send, never a SIGPIPE that ends the
    // process.
    Progress sendAnswer(std::span<char> buffer) {
        for (;;) {
            ssize_t sent = 0;
            if (!unsent.empty()) {
                sent = ::send(socket.get(), unsent.data(), unsent.size(), MSG_NOSIGNAL);
                if (sent > 0) {
                    unsent.remove_prefix(static_cast<std::size_t>(sent));
                }
            } else if (!textDue.empty()) {
                unsent = std::exchange(textDue, {});
                continue;
            } else if (fileRemaining > 0) {
                const auto wanted =
                    static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), fileRemaining));
                // Read at the offset of the first byte not yet sent. The buffer is shared by all
                // connections and keeps nothing for the next call, so what a send leaves over is
                // read again: of 256 KiB read and 100 KiB sent, the next read starts 100 KiB
                // further on.
                const ssize_t read =
                    ::pread(file.get(), buffer.data(), wanted, static_cast<off_t>(fileOffset));
                if (read == 0) {
                    // The file has shrunk: the promised length can no longer be kept.
                    return Progress::failed;
                }
                if (read > 0) {
                    sent = ::send(socket.get(), buffer.data(), static_cast<std::size_t>(read), MSG_NOSIGNAL);
                }
                if (sent > 0) {
                    fileOffset += static_cast<std::uint64_t>(sent);
                    fileRemaining -= static_cast<std::uint64_t>(sent);
                }
                if (read < 0) {
                    sent = -1;
                }
            } else {
                return Progress::allSent;
            }
            if (sent < 0 && errno != EINTR) {
                return errno == EAGAIN || errno == EWOULDBLOCK ? Progress::blocked : Progress::failed;
            }
        }
    }

    // Lets go of the answer's memory and file.
    void forgetAnswer() {
        unsent = {};
        textDue = {};
        // Swapped with an empty string, because clear() would keep the capacity for as long as the
        // connection idles.
        std::string().swap(head);
        text.reset();
        file.reset();
        fileRemaining = 0;
    }
};

} // namespace

class HttpServer::Loop {
public:
    Loop(FileDescriptor listener, int wake, FileDescriptor answersReady, ServerLimits limits)
        : listener_(std::move(listener)), wake_(wake), answersReady_(std::move(answersReady)),
          limits_(limits), filePieceBuffer_(filePiece) {}

    void run(RequestHandler handler, AccessLog accessLog);

private:
    void acceptWaiting(Clock::time_point now);
    void receive(Connection& connection, Clock::time_point now);
    void readRequests(Connection& connection, Clock::time_point now);
    void collectAnswers(Clock::time_point now);
    void answer(Connection& connection, ServiceAnswer reply, Clock::time_point now);
    void refuse(Connection& connection, int status, const HttpRequest* request, Clock::time_point now);
    void log(const HttpRequest* request, int status, std::uint64_t bytes) const;
    void startSending(Connection& connection, Clock::time_point now);
    void send(Connection& connection, Clock::time_point now);
    void answerSent(Connection& connection, Clock::time_point now);
    int pollTimeout(Clock::time_point now) const;

    FileDescriptor listener_;
    // Owned by HttpServer, which joins the thread before it closes it.
    int wake_;
    FileDescriptor answersReady_;
    ServerLimits limits_;
    AccessLog accessLog_;
    std::vector<std::unique_ptr<Connection>> connections_;
    std::uint64_t connectionsAccepted_ = 0;
    Clock::time_point acceptAgainAt_;
    std::vector<char> filePieceBuffer_;
    // Last: they stop before what they signal goes.
    std::optional<AnswerWorkers> workers_;
};

// One round drops the dead connections, waits in poll(), then serves what it reported. `watched`
// runs parallel to `connections_`, three entries ahead, so between filling it and reading the
// events no connection may be added or removed: close() only resets the socket, the entry goes in
// the next round, and accepting comes last.
void HttpServer::Loop::run(RequestHandler handler, AccessLog accessLog) {
    accessLog_ = std::move(accessLog);
    workers_.emplace(std::move(handler), [ready = answersReady_.get()] { signal(ready); });
    std::vector<pollfd> watched;
    constexpr std::size_t firstConnection = 3;
    for (;;) {
        const auto now = Clock::now();
        std::erase_if(connections_, [now](const auto& connection) {
            return connection->isClosed() || connection->deadline <= now;
        });
        const bool accepting = connections_.size() < limits_.connections && now >= acceptAgainAt_;
        watched.clear();
        watched.push_back({wake_, POLLIN, 0});
        watched.push_back({answersReady_.get(), POLLIN, 0});
        // poll() passes over a negative descriptor and reports no events for it, which keeps the
        // places in `watched` fixed. While the server is full, new clients wait in the listener's
        // queue.
        watched.push_back({accepting ? listener_.get() : -1, POLLIN, 0});
        for (const auto& connection : connections_) {
            const short events = connection->phase == Connection::Phase::sending ? POLLOUT : POLLIN;
            // A connection whose answer is being made is not read until it has been sent.
            const bool answering = connection->phase == Connection::Phase::answering;
            watched.push_back({answering ? -1 : connection->socket.get(), events, 0});
        }
        if (::poll(watched.data(), watched.size(), pollTimeout(now)) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        if (watched[0].revents != 0) {
            return;
        }
        const auto woken = Clock::now();
        if (watched[1].revents != 0) {
            collectAnswers(woken);
        }
        for (std::size_t index = 0; index < connections_.size(); ++index) {
            Connection& connection = *connections_[index];
            const short events = watched[index + firstConnection].revents;
            if (events == 0) {
                continue;
            }
            if (connection.phase == Connection::Phase::sending) {
                if ((events & (POLLERR | POLLHUP)) != 0) {
                    connection.close();
                } else {
                    send(connection, woken);
                }
            } else {
                receive(connection, woken);
            }
        }
        if (watched[2].revents != 0) {
            acceptWaiting(woken);
        }
    }
}

// The time to the next deadline, but at most a second. That cap also keeps the time_point::max()
// of a connection being answered out of the subtraction. Rounded up, since 0.4 ms cut to 0 would
// have the loop spin until the deadline; a deadline already past gives 0 instead of a negative
// value, which poll() takes as no limit.
int HttpServer::Loop::pollTimeout(Clock::time_point now) const {
    auto earliest = now + std::chrono::seconds(1);
    for (const auto& connection : connections_) {
        earliest = std::min(earliest, connection->deadline);
    }
    if (now < acceptAgainAt_) {
        earliest = std::min(earliest, acceptAgainAt_);
    }
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(earliest - now);
    return static_cast<int>(std::max<std::chrono::milliseconds::rep>(0, wait.count()));
}

void HttpServer::Loop::acceptWaiting(Clock::time_point now) {
    while (connections_.size() < limits_.connections) {
        FileDescriptor socket(::accept4(listener_.get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
        if (!socket.isOpen()) {
            // The client stays in the queue and the listener readable, so without the pause poll()
            // would return at once, over and over. Other failures, such as an empty queue, just
            // end the round.
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
                acceptAgainAt_ = now + acceptPause;
            }
            return;
        }
        // Heads and small answers go out at once instead of waiting for the client's
        // acknowledgement.
        const int on = 1;
        ::setsockopt(socket.get(), IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        auto connection = std::make_unique<Connection>();
        connection->id = ++connectionsAccepted_;
        connection->socket = std::move(socket);
        connection->deadline = now + limits_.idleTimeout;
        connections_.push_back(std::move(connection));
    }
}

// Takes one piece for each report of poll(), which reports again while more is waiting, so a
// client that sends without end does not hold up the others.
void HttpServer::Loop::receive(Connection& connection, Clock::time_point now) {
    char buffer[receivePiece];
    const ssize_t count = ::recv(connection.socket.get(), buffer, sizeof buffer, 0);
    if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
        return;
    }
    if (count <= 0) {
        connection.close();
        return;
    }
    // Read and thrown away. The deadline stays, so a client that goes on sending is cut off when
    // lingerTime is over.
    if (connection.phase == Connection::Phase::draining) {
        return;
    }
    // Later bytes do not move the deadline, so a request sent in drops must still be complete
    // within requestTimeout.
    if (connection.phase == Connection::Phase::waiting) {
        connection.phase = Connection::Phase::reading;
        connection.deadline = now + limits_.requestTimeout;
    }
    connection.received.append(buffer, static_cast<std::size_t>(count));
    readRequests(connection, now);
}

// Takes requests off the front of `received` until more bytes are needed or one is handed on. The
// head is parsed once and kept in `connection.request`, so later calls only wait for the body.
// Handing on changes the phase, which ends the loop: a request sent behind it stays in `received`
// until answerSent() calls again, and answers keep the order of the requests.
void HttpServer::Loop::readRequests(Connection& connection, Clock::time_point now) {
    while (connection.phase == Connection::Phase::reading) {
        auto& received = connection.received;
        if (!connection.request) {
            // Blank lines between requests are allowed.
            received.erase(0, std::min(received.find_first_not_of("\r\n"), received.size()));
            const auto end = headEnd(received);
            if (!end) {
                if (received.size() > limits_.largestHead) {
                    refuse(connection, 431, nullptr, now);
                } else if (received.empty()) {
                    connection.phase = Connection::Phase::waiting;
                    connection.deadline = now + limits_.idleTimeout;
                }
                return;
            }
            if (end->first > limits_.largestHead) {
                refuse(connection, 431, nullptr, now);
                return;
            }
            auto parsed = parseRequestHead(std::string_view(received).substr(0, end->first));
            // The parsed request owns its strings, so the bytes can go.
            received.erase(0, end->second);
            if (const auto* bad = std::get_if<BadRequest>(&parsed)) {
                refuse(connection, bad->status, nullptr, now);
                return;
            }
            auto& request = std::get<HttpRequest>(parsed);
            if (request.contentLength > limits_.largestBody) {
                refuse(connection, 413, &request, now);
                return;
            }
            if (request.expectsContinue && request.contentLength > received.size()) {
                // Small enough for any empty socket buffer; should it not go, the client sends
                // the body anyway after waiting a moment.
                constexpr std::string_view proceed = "HTTP/1.1 100 Continue\r\n\r\n";
                ::send(connection.socket.get(), proceed.data(), proceed.size(), MSG_NOSIGNAL);
            }
            connection.request = std::move(request);
        }
        const auto length = static_cast<std::size_t>(connection.request->contentLength);
        if (received.size() < length) {
            return;
        }
        connection.request->body = received.substr(0, length);
        received.erase(0, length);
        connection.phase = Connection::Phase::answering;
        connection.deadline = Clock::time_point::max();
        // The request stays with the connection, as answer() needs its method, range and
        // keepAlive.
        workers_->ask(connection.id, *connection.request);
    }
}

void HttpServer::Loop::collectAnswers(Clock::time_point now) {
    // The counter is emptied before the answers are taken. In the other order, a signal that came
    // between the two would be swallowed and its answer left lying until the next one.
    std::uint64_t signalled = 0;
    while (::read(answersReady_.get(), &signalled, sizeof signalled) < 0 && errno == EINTR) {
    }
    for (auto& [asked, reply] : workers_->takeAnswers()) {
        const std::uint64_t id = asked;
        const auto asker = std::ranges::find_if(connections_, [id](const auto& connection) {
            return connection->id == id && connection->phase == Connection::Phase::answering;
        });
        // One that went meanwhile (the service stopping) is not answered.
        if (asker != connections_.end()) {
            answer(**asker, std::move(reply), now);
        }
    }
}

// Chooses the part of the reply to send, writes the head and sets up the body from a file or a
// text. The request is moved out first, which leaves the connection free for the next one; `range`
// is a view into the local request.
void HttpServer::Loop::answer(Connection& connection, ServiceAnswer reply, Clock::time_point now) {
    const HttpRequest request = std::move(*connection.request);
    connection.request.reset();
    const std::uint64_t size = reply.size();
    std::uint64_t first = 0;
    std::uint64_t length = size;
    std::string contentRange;
    const auto range = request.header("range");
    if (reply.status == 200 && range && (request.method == "GET" || request.method == "HEAD")) {
        const auto wanted = requestedBytes(*range, size);
        // A first of 200 and a length of 100 in 1000 bytes give "bytes 200-299/1000": the last
        // position is included, hence the 1 taken off. An outcome that is neither of the two kinds
        // leaves the whole reply with status 200.
        if (const auto* bytes = std::get_if<ByteRange>(&wanted)) {
            reply.status = 206;
            first = bytes->first;
            length = bytes->length;
            contentRange = "bytes " + std::to_string(first) + "-" + std::to_string(first + length - 1) + "/" +
                           std::to_string(size);
        } else if (std::holds_alternative<UnsatisfiableRange>(wanted)) {
            reply.status = 416;
            length = 0;
            contentRange = "bytes */" + std::to_string(size);
        }
    }
    auto& head = connection.head;
    head = "HTTP/1.1 " + std::to_string(reply.status) + " " + std::string(reasonPhrase(reply.status)) +
           "\r\nContent-Type: " + reply.contentType + "\r\nContent-Length: " + std::to_string(length) +
           "\r\n";
    if (reply.file.isOpen()) {
        head += "Accept-Ranges: bytes\r\n";
    }
    if (!contentRange.empty()) {
        head += "Content-Range: " + contentRange + "\r\n";
    }
    if (!request.keepAlive) {
        head += "Connection: close\r\n";
    }
    head += "\r\n";
    connection.closeAfterAnswer = !request.keepAlive;
    // HEAD gets the length that GET would have, without the bytes. With nothing to send, file and
    // text stay with `reply` and go when it does.
    const bool sendsBody = request.method != "HEAD" && length > 0;
    if (sendsBody) {
        if (reply.file.isOpen()) {
            connection.file = std::move(reply.file);
            connection.fileOffset = first;
            connection.fileRemaining = length;
        } else {
            connection.text = std::move(reply.text);
            connection.textDue = std::string_view(*connection.text).substr(first, length);
        }
    }
    log(&request, reply.status, sendsBody ? length : 0);
    startSending(connection, now);
}

void HttpServer::Loop::log(const HttpRequest* request, int status, std::uint64_t bytes) const {
    if (!accessLog_) {
        return;
    }
    accessLog_((request != nullptr ? request->method + " " + printable(request->path) : std::string("- -")) +
               " " + std::to_string(status) + " " + std::to_string(bytes));
}

// Answers without asking the workers and closes afterwards. What was received is dropped, since
// after a head that is too long or malformed nobody can tell where the next request begins.
// Callers return right after it: the phase has changed, and the answer may already have gone out.
void HttpServer::Loop::refuse(Connection& connection, int status, const HttpRequest* request,
                              Clock::time_point now) {
    const std::string_view reason = reasonPhrase(status);
    log(request, status, reason.size());
    connection.head = "HTTP/1.1 " + std::to_string(status) + " " + std::string(reason) +
                      "\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(reason.size()) +
                      "\r\nConnection: close\r\n\r\n" + std::string(reason);
    connection.closeAfterAnswer = true;
    connection.request.reset();
    std::string().swap(connection.received);
    startSending(connection, now);
}

// Tries to send at once rather than after the next poll(), so a small answer leaves in the same
// round. `head` must be complete by now, because changing the string would invalidate the view
// taken of it.
void HttpServer::Loop::startSending(Connection& connection, Clock::time_point now) {
    connection.phase = Connection::Phase::sending;
    connection.unsent = connection.head;
    connection.deadline = now + limits_.sendTimeout;
    send(connection, now);
}

// `blocked` is no fault: poll() reports when the socket takes more. As each such return moves the
// deadline, sendTimeout limits a pause, not the whole transfer.
void HttpServer::Loop::send(Connection& connection, Clock::time_point now) {
    switch (connection.sendAnswer(filePieceBuffer_)) {
    case Connection::Progress::allSent:
        answerSent(connection, now);
        return;
    case Connection::Progress::blocked:
        // Only a writable socket is sent to, so something went.
        connection.deadline = now + limits_.sendTimeout;
        return;
    case Connection::Progress::failed:
        connection.close();
        return;
    }
}

void HttpServer::Loop::answerSent(Connection& connection, Clock::time_point now) {
    connection.forgetAnswer();
    // Shutting down the sending side tells the client that the answer is complete, while reading
    // goes on until it closes or the deadline passes.
    if (connection.closeAfterAnswer) {
        ::shutdown(connection.socket.get(), SHUT_WR);
        connection.phase = Connection::Phase::draining;
        connection.deadline = now + lingerTime;
        return;
    }
    // A request that came right behind the last one is read now.
    connection.phase = connection.received.empty() ? Connection::Phase::waiting : Connection::Phase::reading;
    connection.deadline = now + (connection.received.empty() ? limits_.idleTimeout : limits_.requestTimeout);
    // Does nothing when waiting. poll() would not report bytes that are already in `received`, so
    // a request there must be taken up here.
    readRequests(connection, now);
}

// Listens before it returns, so clients can connect from then on and are queued until serve()
// runs. With port 0 the system picks one, which getsockname() then reports.
platform::Result<std::unique_ptr<HttpServer>> HttpServer::bind(int port, ServerLimits limits) {
    FileDescriptor listener(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!listener.isOpen()) {
        return systemFailure("socket");
    }
    // Lets a restarted service take its port back from connections closing down; on Linux it
    // never lets two servers listen on one port, and no port sharing is asked for.
    const int on = 1;
    ::setsockopt(listener.get(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(listener.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        return systemFailure("bind");
    }
    if (::listen(listener.get(), backlog) != 0) {
        return systemFailure("listen");
    }
    socklen_t addressLength = sizeof address;
    if (::getsockname(listener.get(), reinterpret_cast<sockaddr*>(&address), &addressLength) != 0) {
        return systemFailure("getsockname");
    }
    FileDescriptor wake(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    FileDescriptor answersReady(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    if (!wake.isOpen() || !answersReady.isOpen()) {
        return systemFailure("eventfd");
    }
    auto loop = std::make_unique<Loop>(std::move(listener), wake.get(), std::move(answersReady), limits);
    return std::unique_ptr<HttpServer>(
        new HttpServer(std::move(loop), std::move(wake), ntohs(address.sin_port)));
}

HttpServer::HttpServer(std::unique_ptr<Loop> loop, FileDescriptor wake, int port)
    : loop_(std::move(loop)), wake_(std::move(wake)), port_(port) {}

// Starts the thread and returns. To be called once at most, as assigning to a std::thread that is
// still joinable ends the process.
void HttpServer::serve(RequestHandler handler, AccessLog accessLog) {
    thread_ = std::thread([this, handler = std::move(handler), accessLog = std::move(accessLog)]() mutable {
        loop_->run(std::move(handler), std::move(accessLog));
    });
}

// Without serve() there is no thread to join. Otherwise the signal makes run() return, and the
// join comes before the members go, as the thread uses `loop_` and the descriptor of `wake_`.
HttpServer::~HttpServer() {
    if (!thread_.joinable()) {
        return;
    }
    signal(wake_.get());
    thread_.join();
}

} // namespace harrowmere::serve
