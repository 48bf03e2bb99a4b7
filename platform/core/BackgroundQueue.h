#pragma once

#include <functional>
#include <memory>

namespace platform {

// The global background queue: a small thread pool for decoding, file work and filtering.
// Results go back to the main loop through RunLoop::main().post(). At process exit, jobs
// not yet started are dropped and the running ones are joined.
class BackgroundQueue {
public:
    static BackgroundQueue& global();
    void async(std::function<void()> work);
    // Blocks until every queued job has finished (tests and shutdown). Not from a job.
    void waitUntilIdle();
    // Jobs are queued or running. A job counts until it has returned, so whatever it posts to
    // the main loop is already there once this turns false.
    bool hasWork() const;

private:
    BackgroundQueue();
    ~BackgroundQueue();
    // Made and ended by the process state.
    friend class ProcessState;
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace platform
