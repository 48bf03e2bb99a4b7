#include "platform/core/DispatchGroup.h"

#include "platform/core/RunLoop.h"

#include <mutex>
#include <utility>
#include <vector>

namespace platform {

struct DispatchGroup::State {
    std::mutex mutex;
    int entered = 0;
    std::vector<std::function<void()>> waiting;
};

DispatchGroup::DispatchGroup() : state_(std::make_shared<State>()) {}

void DispatchGroup::enter() {
    std::lock_guard lock(state_->mutex);
    ++state_->entered;
}

void DispatchGroup::leave() {
    std::vector<std::function<void()>> due;
    {
        std::lock_guard lock(state_->mutex);
        // A leave without its enter is ignored rather than letting the count go negative,
        // which would make the group never notify again.
        if (state_->entered == 0) {
            return;
        }
        if (--state_->entered == 0) {
            due.swap(state_->waiting);
        }
    }
    for (auto& block : due) {
        RunLoop::main().post(std::move(block));
    }
}

void DispatchGroup::notify(std::function<void()> block) {
    {
        std::lock_guard lock(state_->mutex);
        if (state_->entered > 0) {
            state_->waiting.push_back(std::move(block));
            return;
        }
    }
    RunLoop::main().post(std::move(block));
}

} // namespace platform
