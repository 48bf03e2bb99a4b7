/*
 * Passes requests through a queue to a set of threads and collects their answers until the owner
 * takes them. One mutex guards both lists and the stop flag; it is free while the handler runs, so
 * the workers can make answers side by side. Answers therefore come out in the order they are
 * finished.
 */
#include "tools/serve/AnswerWorkers.h"

#include <exception>

namespace harrowmere::serve {

AnswerWorkers::AnswerWorkers(RequestHandler handler, std::function<void()> answered, std::size_t threads)
    : handler_(std::move(handler)), answered_(std::move(answered)) {
    for (std::size_t index = 0; index < threads; ++index) {
        threads_.emplace_back([this] { work(); });
    }
}

AnswerWorkers::~AnswerWorkers() {
    {
        const std::lock_guard lock(mutex_);
        // Set under the mutex, or a worker about to wait could miss the notification and block the
        // join.
        stopping_ = true;
    }
    asked_.notify_all();
    for (auto& thread : threads_) {
        thread.join();
    }
}

void AnswerWorkers::ask(std::uint64_t connection, HttpRequest request) {
    {
        const std::lock_guard lock(mutex_);
        requests_.emplace_back(connection, std::move(request));
    }
    asked_.notify_one();
}

std::vector<std::pair<std::uint64_t, ServiceAnswer>> AnswerWorkers::takeAnswers() {
    const std::lock_guard lock(mutex_);
    return std::exchange(answers_, {});
}

void AnswerWorkers::work() {
    for (;;) {
        std::unique_lock lock(mutex_);
        asked_.wait(lock, [this] { return stopping_ || !requests_.empty(); });
        if (stopping_) {
            return;
        }
        // Not a structured binding: a lambda cannot name one in clang 14.
        const std::uint64_t connection = requests_.front().first;
        const HttpRequest request = std::move(requests_.front().second);
        requests_.pop_front();
        lock.unlock();
        ServiceAnswer answer = [&] {
            try {
                return handler_(request);
            } catch (const std::exception&) {
                // An exception that left the thread would end the whole program.
                return ServiceAnswer{500, "text/plain", "The request could not be answered."};
            }
        }();
        lock.lock();
        answers_.emplace_back(connection, std::move(answer));
        lock.unlock();
        // Called without the lock, so the callback may itself take the answers.
        answered_();
    }
}

} // namespace harrowmere::serve
