#include "platform/core/Clock.h"

#include "platform/core/RunLoop.h"

#include <chrono>

namespace platform {

double SteadyClock::now() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void ManualClock::advance(double seconds) {
    RunLoop& loop = RunLoop::main();
    if (&loop.clock() == this) {
        loop.advanceManualClock(seconds);
    } else {
        now_ = now_ + (seconds > 0 ? seconds : 0);
    }
}

} // namespace platform
