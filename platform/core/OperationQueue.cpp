#include "platform/core/OperationQueue.h"

#include "platform/core/ProcessState.h"
#include "platform/core/RunLoop.h"

namespace platform {

void Operation::cancel() {
    const std::lock_guard lock(mutex_);
    cancelled_ = true;
}

bool Operation::isCancelled() const {
    const std::lock_guard lock(mutex_);
    return cancelled_;
}

bool Operation::isFinished() const {
    const std::lock_guard lock(mutex_);
    return finished_;
}

void Operation::start() {
    std::function<void()> work;
    {
        const std::lock_guard lock(mutex_);
        if (finished_) {
            return;
        }
        finished_ = true;
        if (!cancelled_) {
            work = std::move(work_);
        }
        work_ = nullptr;
    }
    if (work) {
        work();
    }
}

OperationQueue& OperationQueue::main() {
    return ProcessState::current().member<OperationQueue>([] { return new OperationQueue; });
}

std::shared_ptr<Operation> OperationQueue::addOperation(std::function<void()> work) {
    auto operation = std::make_shared<Operation>(std::move(work));
    RunLoop::main().post([operation] { operation->start(); });
    return operation;
}

} // namespace platform
