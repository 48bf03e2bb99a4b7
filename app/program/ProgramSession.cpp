#include "app/program/ProgramSession.h"

#include "app/program/IdleMonitor.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/application/Window.h"

#include <optional>

namespace harrowmere::program {

ProgramSession::ProgramSession(std::shared_ptr<platform::ui::Window> window)
    : window_(std::move(window)), finger_(window_) {}

bool ProgramSession::runUntil(const std::function<bool()>& condition, double seconds) {
    bool held = false;
    platform::RunLoop::main().runUntil(
        [&] {
            held = condition();
            return held || quitRequested_;
        },
        seconds);
    return held;
}

bool ProgramSession::runUntilIdleFor(double seconds, const std::function<bool()>& alsoRequired,
                                     double timeout) {
    const IdleMonitor idle(*window_);
    std::optional<double> idleSince;
    auto& loop = platform::RunLoop::main();
    return runUntil(
        [&] {
            if (!alsoRequired() || !idle.isIdle()) {
                idleSince.reset();
                return false;
            }
            if (!idleSince) {
                idleSince = loop.now();
            }
            return loop.now() - *idleSince >= seconds;
        },
        timeout);
}

} // namespace harrowmere::program
