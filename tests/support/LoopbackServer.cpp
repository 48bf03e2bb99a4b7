/*
 * Answers HTTP requests on a real loopback socket from scripts or files and records each one
 * before answering. A listener thread runs the library's accept loop and pool workers enter
 * handle(), while tests script answers and read the record from their own thread. mutex_ guards
 * the answers, the record and the stop flag, but is not held while a response is built, so a
 * delayed answer does not hold up the others. Destruction wakes the paused workers first, then
 * stops the server and joins the listener.
 */
#include "tests/support/LoopbackServer.h"

#include "platform/core/Ascii.h"
#include "platform/core/FileContents.h"

#include <algorithm>
#include <chrono>
#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/socket.h>

namespace testsupport {

namespace {

// Enough workers for every request of the parallel tests to be answered at once, even when
// some of them are held back by a delay.
constexpr std::size_t workerThreads = 64;

// The extension is compared with its dot and its case, so ".PNG" is sent as
// application/octet-stream.
std::string contentTypeOf(const std::filesystem::path& file) {
    static const std::map<std::string, std::string, std::less<>> types = {
        {".json", "application/json"}, {".txt", "text/plain"}, {".html", "text/html"},
        {".png", "image/png"},         {".gif", "image/gif"},  {".jpg", "image/jpeg"},
    };
    const auto found = types.find(file.extension().string());
    return found != types.end() ? found->second : "application/octet-stream";
}

// The file under `folder` that a request path names, unless the path climbs out of it.
std::optional<std::filesystem::path> fileUnder(const std::filesystem::path& folder, std::string_view path) {
    // Joins the path segment by segment, since appending one with a leading slash would replace
    // the folder. "/a//./b.txt" gives "", "a", "", "." and "b.txt", hence folder/a/b.txt. A ".."
    // is refused even where it would stay inside, as in "a/../b".
    std::filesystem::path file = folder;
    std::string_view rest = path;
    while (!rest.empty()) {
        const auto slash = rest.find('/');
        const std::string_view segment = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        if (segment == "..") {
            return std::nullopt;
        }
        if (!segment.empty() && segment != ".") {
            file /= segment;
        }
    }
    return file;
}

} // namespace

// An absent field gives nullopt, one sent without a value an empty string.
std::optional<std::string> RecordedRequest::header(std::string_view name) const {
    const auto found = std::ranges::find_if(
        headers, [&](const auto& field) { return platform::equalsIgnoringAsciiCase(field.first, name); });
    if (found == headers.end()) {
        return std::nullopt;
    }
    return found->second;
}

LoopbackServer::LoopbackServer(std::filesystem::path folder)
    : folder_(std::move(folder)), server_(std::make_unique<httplib::Server>()) {
    // The library takes ownership of the queue and deletes it.
    server_->new_task_queue = [] { return new httplib::ThreadPool(workerThreads); };
    server_->set_keep_alive_max_count(1);
    const auto handler = [this](const httplib::Request& request, httplib::Response& response) {
        handle(request, response);
    };
    server_->Get(".*", handler);
    server_->Post(".*", handler);
    int listening = -1;
    // Setting this callback replaces the library's default options, so it applies them itself. It
    // runs inside bind_to_any_port below, while `listening` is still in scope, and is the way to
    // get at the socket.
    server_->set_socket_options([&listening](socket_t socket) {
        httplib::default_socket_options(socket);
        listening = socket;
    });
    port_ = server_->bind_to_any_port("127.0.0.1");
    // No thread is started in this case, which is why the destructor asks whether the listener is
    // joinable.
    if (port_ < 0) {
        ADD_FAILURE() << "The loopback server could not bind a port.";
        return;
    }
    // The library listens with a backlog of 5; a burst of parallel connections would overflow
    // it and wait for the handshake to be retried, seconds later.
    ::listen(listening, SOMAXCONN);
    // listen_after_bind blocks until stop(), so it needs a thread of its own.
    listener_ = std::thread([this] { server_->listen_after_bind(); });
    // stop() is only heard once the server runs.
    while (!server_->is_running()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

LoopbackServer::~LoopbackServer() {
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex, so that a worker in pause() cannot miss it between testing the flag
        // and going to sleep.
        stopRequested_ = true;
    }
    // The listener waits for its workers before it ends, so those asleep in pause() are woken
    // before the join.
    stopping_.notify_all();
    if (listener_.joinable()) {
        server_->stop();
        listener_.join();
    }
}

std::string LoopbackServer::baseUrl() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

std::string LoopbackServer::url(std::string_view path) const {
    return baseUrl() + std::string(path);
}

void LoopbackServer::answer(std::string path, ScriptedAnswer answer) {
    std::lock_guard lock(mutex_);
    // Responses under way share the old answer, so replacing it does not disturb them.
    answers_.insert_or_assign(std::move(path), std::make_shared<const ScriptedAnswer>(std::move(answer)));
}

// Returns a copy made under the lock, so the caller can walk it while more requests arrive.
std::vector<RecordedRequest> LoopbackServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::size_t LoopbackServer::requestCount() const {
    std::lock_guard lock(mutex_);
    return requests_.size();
}

void LoopbackServer::handle(const httplib::Request& request, httplib::Response& response) {
    // The empty field is the query, filled in below. A target of "/a%20b?x=1" gives the path "/a
    // b" and the query "x=1".
    RecordedRequest record{request.method, request.path, "", request.target, {}, request.body};
    if (const auto question = request.target.find('?'); question != std::string::npos) {
        record.query = request.target.substr(question + 1);
    }
    for (const auto& [name, value] : request.headers) {
        record.headers.emplace_back(name, value);
    }
    // The pointer is taken out of the locked block because sendScripted may call pause(), which
    // locks the same mutex and would deadlock.
    std::shared_ptr<const ScriptedAnswer> scripted;
    {
        std::lock_guard lock(mutex_);
        // Recorded before the answer goes out, so a client that has its response finds the request
        // already counted.
        requests_.push_back(std::move(record));
        // With "/w?x=1" and "/w" both scripted, the target "/w?x=1" gets the first answer and
        // "/w?x=2" the second.
        if (const auto exact = answers_.find(request.target); exact != answers_.end()) {
            scripted = exact->second;
        } else if (const auto found = answers_.find(request.path); found != answers_.end()) {
            scripted = found->second;
        }
    }
    if (scripted) {
        sendScripted(scripted, response);
    } else if (!folder_.empty() && request.method == "GET") {
        serveFile(request.path, response);
    } else {
        response.status = 404;
        response.set_content("Not Found", "text/plain");
    }
}

void LoopbackServer::serveFile(const std::string& path, httplib::Response& response) const {
    const auto file = fileUnder(folder_, path);
    // A refused path and a file that yields no contents end in the same 404.
    std::optional<std::string> contents = file ? platform::readFileContents(*file) : std::nullopt;
    if (!contents) {
        response.status = 404;
        response.set_content("Not Found", "text/plain");
        return;
    }
    response.status = 200;
    response.set_content(std::move(*contents), contentTypeOf(*file));
}

void LoopbackServer::sendScripted(const std::shared_ptr<const ScriptedAnswer>& answer,
                                  httplib::Response& response) {
    if (answer->delaySeconds > 0) {
        pause(answer->delaySeconds);
    }
    response.status = answer->status;
    for (const auto& [name, value] : answer->headers) {
        response.set_header(name, value);
    }
    // Shares the scripted body rather than copying it: some tests send tens of megabytes.
    const std::shared_ptr<const std::string> body(answer, &answer->body);
    if (answer->dropConnectionAfterBytes) {
        // With a body of 10 bytes and a drop after 4, the head announces 10, the first call writes
        // 4, and the next, at offset 4, returns false, which makes the library close the
        // connection. A limit beyond the body's size sends it whole.
        const std::size_t sent = std::min(*answer->dropConnectionAfterBytes, body->size());
        response.set_content_provider(
            body->size(), answer->contentType,
            [body, sent](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                if (offset >= sent) {
                    return false;
                }
                sink.write(body->data() + offset, std::min(length, sent - offset));
                return true;
            });
    } else if (answer->chunked) {
        // At least one byte, as an empty chunk would never move the offset on.
        const std::size_t chunkBytes = std::max<std::size_t>(answer->chunkBytes, 1);
        const double interval = answer->chunkIntervalSeconds;
        response.set_chunked_content_provider(
            answer->contentType,
            [this, body, chunkBytes, interval](std::size_t offset, httplib::DataSink& sink) {
                // Pauses before each later chunk and before the end, not before the first. Ten
                // bytes in chunks of 4 go out at offsets 0, 4 and 8 and finish at 10, after three
                // pauses.
                if (offset > 0 && interval > 0) {
                    pause(interval);
                }
                if (offset >= body->size()) {
                    sink.done();
                } else {
                    sink.write(body->data() + offset, std::min(chunkBytes, body->size() - offset));
                }
                return true;
            });
    } else {
        response.set_content(*body, answer->contentType);
    }
}

// The predicate is tested before sleeping, so a pause begun after the stop returns at once.
void LoopbackServer::pause(double seconds) {
    std::unique_lock lock(mutex_);
    stopping_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return stopRequested_; });
}

} // namespace testsupport
