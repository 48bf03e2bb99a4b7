#pragma once

#include <atomic>

namespace platform {

// Time in seconds on the run loop's clock. The program runs on the steady clock; tests
// install a ManualClock so that no test sleeps.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double now() const = 0;
};

class SteadyClock final : public Clock {
public:
    double now() const override;
};

// Time moves only when a test says so. advance() fires every timer, delayed dispatch and
// animation completion that falls due, in time order, including work posted while advancing.
class ManualClock final : public Clock {
public:
    double now() const override { return now_; }
    void advance(double seconds);

private:
    friend class RunLoop;
    // Read by threads that post delayed work while the main thread advances.
    std::atomic<double> now_ = 0;
};

} // namespace platform
