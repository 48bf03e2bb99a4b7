#include "platform/core/BackgroundQueue.h"

#include "platform/core/ProcessState.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

namespace {

constexpr unsigned maximumWorkers = 4;

} // namespace

struct BackgroundQueue::State {
    std::mutex mutex;
    std::condition_variable workAvailable;
    std::condition_variable idle;
    std::deque<std::function<void()>> jobs;
    unsigned running = 0;
    bool stopping = false;
    // Started on first use, so that a program that never goes to the background has no threads.
    std::vector<std::thread> workers;

    void work() {
        std::unique_lock lock(mutex);
        for (;;) {
            workAvailable.wait(lock, [this] { return stopping || !jobs.empty(); });
            if (stopping) {
                return;
            }
            std::function<void()> job = std::move(jobs.front());
            jobs.pop_front();
            ++running;
            lock.unlock();
            job();
            // The job's captures go before the queue counts it as done.
            job = nullptr;
            lock.lock();
            --running;
            if (running == 0 && jobs.empty()) {
                idle.notify_all();
            }
        }
    }
};

BackgroundQueue::BackgroundQueue() : state_(std::make_unique<State>()) {}

BackgroundQueue::~BackgroundQueue() {
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard lock(state_->mutex);
        state_->stopping = true;
        dropped.swap(state_->jobs);
    }
    state_->workAvailable.notify_all();
    for (std::thread& worker : state_->workers) {
        worker.join();
    }
}

BackgroundQueue& BackgroundQueue::global() {
    return ProcessState::current().member<BackgroundQueue>([] { return new BackgroundQueue; },
                                                           ProcessState::Ending::first);
}

void BackgroundQueue::async(std::function<void()> work) {
    {
        std::lock_guard lock(state_->mutex);
        if (state_->stopping) {
            return;
        }
        state_->jobs.push_back(std::move(work));
        if (state_->workers.empty()) {
            const unsigned count = std::clamp(std::thread::hardware_concurrency(), 1U, maximumWorkers);
            for (unsigned i = 0; i < count; ++i) {
                state_->workers.emplace_back([state = state_.get()] { state->work(); });
            }
        }
    }
    state_->workAvailable.notify_one();
}

bool BackgroundQueue::hasWork() const {
    std::lock_guard lock(state_->mutex);
    return !state_->jobs.empty() || state_->running > 0;
}

void BackgroundQueue::waitUntilIdle() {
    std::unique_lock lock(state_->mutex);
    state_->idle.wait(lock, [this] { return state_->jobs.empty() && state_->running == 0; });
}

} // namespace platform
