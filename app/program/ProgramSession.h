#pragma once

#include "platform/ui/events/TouchInjector.h"

#include <functional>
#include <memory>

namespace platform::ui {
class Window;
}

namespace harrowmere::program {

// One run of the program: its window, the finger that the script driver and the desktop window
// share, and the run loop turned until something holds or the run is asked to end.
class ProgramSession {
public:
    explicit ProgramSession(std::shared_ptr<platform::ui::Window> window);

    platform::ui::Window& window() const { return *window_; }
    platform::ui::TouchInjector& finger() { return finger_; }

    // Runs the main loop until the condition holds, `seconds` pass or the run is asked to end;
    // answers whether the condition held.
    bool runUntil(const std::function<bool()>& condition, double seconds);
    // Runs until the program has been idle for `seconds` and `alsoRequired` holds, or until
    // `timeout`; answers whether it settled.
    bool runUntilIdleFor(double seconds, const std::function<bool()>& alsoRequired, double timeout);

    void requestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

private:
    std::shared_ptr<platform::ui::Window> window_;
    platform::ui::TouchInjector finger_;
    bool quitRequested_ = false;
};

} // namespace harrowmere::program
