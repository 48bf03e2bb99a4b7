#pragma once

#include <functional>
#include <memory>

namespace platform {

// enter/leave pairs; notify runs its block on the main loop once the count reaches zero,
// always in a later turn of the loop, even when nothing was entered.
class DispatchGroup {
public:
    DispatchGroup();
    void enter();
    void leave();
    void notify(std::function<void()> block);

private:
    struct State;
    std::shared_ptr<State> state_;
};

} // namespace platform
