#include "platform/core/ProcessState.h"

#include "platform/core/NotificationCenter.h"
#include "platform/core/RunLoop.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace platform {
namespace {

std::atomic<ProcessState*> installed{nullptr};
std::atomic<std::size_t> indicesClaimed{0};

[[noreturn]] void programmingError(std::string_view message) {
    std::fprintf(stderr, "Programming error: %.*s\n", static_cast<int>(message.size()), message.data());
    std::abort();
}

} // namespace

ProcessState::ProcessState() {
    ProcessState* none = nullptr;
    if (!installed.compare_exchange_strong(none, this)) {
        programmingError("a process state is installed while another one is");
    }
    // Made first, so that they end last: whatever ends before them may still post to the loop,
    // and subscriptions to the notification center, held by members made before it would be,
    // remove themselves from it.
    static_cast<void>(RunLoop::main());
    static_cast<void>(NotificationCenter::defaultCenter());
}

ProcessState::~ProcessState() {
    while (endLast(endingFirst_) || endLast(endingInOrder_)) {
    }
    installed.store(nullptr);
}

ProcessState& ProcessState::current() {
    ProcessState* state = installed.load(std::memory_order_acquire);
    if (state == nullptr) {
        programmingError("the process state is reached while none is installed");
    }
    return *state;
}

bool ProcessState::isInstalled() {
    return installed.load(std::memory_order_acquire) != nullptr;
}

std::size_t ProcessState::claimIndex() {
    const std::size_t index = indicesClaimed.fetch_add(1);
    if (index >= capacity) {
        programmingError("the process state has more kinds of member than it has room for");
    }
    return index;
}

void ProcessState::adopt(std::size_t index, void* object, void (*end)(void*), Ending ending) {
    (ending == Ending::first ? endingFirst_ : endingInOrder_).push_back({index, object, end});
    members_[index].store(object, std::memory_order_release);
}

// Ends the member made last of `members`, if any. The member stays reachable while it ends
// (its own destructor may reach it), and is forgotten once it has.
bool ProcessState::endLast(std::vector<Member>& members) {
    Member last{};
    {
        std::lock_guard lock(mutex_);
        if (members.empty()) {
            return false;
        }
        last = members.back();
        members.pop_back();
    }
    last.end(last.object);
    members_[last.index].store(nullptr, std::memory_order_release);
    return true;
}

} // namespace platform
