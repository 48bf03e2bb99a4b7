#pragma once

#include "tools/serve/HttpRequest.h"
#include "tools/serve/ServiceAnswer.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace harrowmere::serve {

using RequestHandler = std::function<ServiceAnswer(const HttpRequest&)>;

// Makes answers with the request handler on a few threads of their own, so that one that
// takes long (a large file read and filled in) keeps no other connection waiting. Each answer
// made is kept with the number of the connection that asked, and `answered` is called on the
// worker's thread.
class AnswerWorkers {
public:
    AnswerWorkers(RequestHandler handler, std::function<void()> answered, std::size_t threads = 4);
    // Finishes the answers under way; the requests not started are dropped.
    ~AnswerWorkers();
    AnswerWorkers(const AnswerWorkers&) = delete;
    AnswerWorkers& operator=(const AnswerWorkers&) = delete;

    void ask(std::uint64_t connection, HttpRequest request);
    // The answers made since the last call.
    std::vector<std::pair<std::uint64_t, ServiceAnswer>> takeAnswers();

private:
    void work();

    const RequestHandler handler_;
    const std::function<void()> answered_;
    std::mutex mutex_;
    std::condition_variable asked_;
    std::deque<std::pair<std::uint64_t, HttpRequest>> requests_;
    std::vector<std::pair<std::uint64_t, ServiceAnswer>> answers_;
    bool stopping_ = false;
    // Last, so that nothing they use goes before they end.
    std::vector<std::thread> threads_;
};

} // namespace harrowmere::serve
