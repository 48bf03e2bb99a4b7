#pragma once

#include <functional>
#include <memory>
#include <mutex>

namespace platform {

// One piece of work added to an operation queue. Cancelling it before it starts keeps it from
// running; cancelling it later changes nothing. Thread-safe.
class Operation {
public:
    explicit Operation(std::function<void()> work) : work_(std::move(work)) {}

    void cancel();
    bool isCancelled() const;
    bool isFinished() const;

private:
    friend class OperationQueue;
    // Runs the work unless cancelled; at most once.
    void start();

    mutable std::mutex mutex_;
    std::function<void()> work_;
    bool cancelled_ = false;
    bool finished_ = false;
};

// The main operation queue: operations run one after another on the main run loop, in the
// order they were added, and may be added from any thread. A caller cancels what it added
// through the handles it was given, so one caller never drops another's work.
class OperationQueue {
public:
    static OperationQueue& main();

    std::shared_ptr<Operation> addOperation(std::function<void()> work);

private:
    OperationQueue() = default;
};

} // namespace platform
