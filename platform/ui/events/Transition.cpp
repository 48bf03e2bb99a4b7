/*
 * Holds the finishing callback of one transition at a time and runs it at most once, early or on
 * time. The shared generation number changes at every animated start, finish and destruction, so a
 * delayed callback from an earlier transition finds a different number and does nothing.
 */
#include "platform/ui/events/Transition.h"

#include "platform/core/RunLoop.h"

#include <utility>

namespace platform::ui {

Transition::~Transition() {
    ++*generation_;
}

void Transition::start(bool animated, double duration, std::function<void()> finish) {
    finishNow();
    if (!animated || duration <= 0) {
        finish();
        return;
    }
    finish_ = std::move(finish);
    const std::uint64_t generation = ++*generation_;
    // The object may be gone when this runs, so `this` is used only after the weak pointer and the
    // number have both been checked.
    RunLoop::main().postAfter(duration, [this, weakGeneration = std::weak_ptr(generation_), generation] {
        const auto current = weakGeneration.lock();
        if (current && *current == generation) {
            finishNow();
        }
    });
}

void Transition::finishNow() {
    // finish_ is emptied before the call, so the callback can start another transition without
    // running itself again.
    if (auto finish = std::exchange(finish_, nullptr)) {
        ++*generation_;
        finish();
    }
}

} // namespace platform::ui
