#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace platform::ui {

// The end of a controller transition: at once when not animated, else after the duration on
// the main run loop's clock. A transition that must end early (the next one starts, or its
// owner goes away) is finished at once with finishNow.
class Transition {
public:
    Transition() = default;
    ~Transition();
    Transition(const Transition&) = delete;
    Transition& operator=(const Transition&) = delete;

    void start(bool animated, double duration, std::function<void()> finish);
    void finishNow();
    bool isRunning() const { return finish_ != nullptr; }

private:
    std::function<void()> finish_;
    // Lets the scheduled end find out whether it still belongs to a running transition.
    std::shared_ptr<std::uint64_t> generation_ = std::make_shared<std::uint64_t>(0);
};

} // namespace platform::ui
