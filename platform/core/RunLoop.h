#pragma once

#include "platform/core/Clock.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <poll.h>
#include <span>
#include <utility>
#include <vector>

namespace platform {

class Timer;
class ScheduledTimer;

// The main queue. All view and model work runs here, on the thread that first asked for
// RunLoop::main(). post() and postAfter() may be called from any thread.
class RunLoop {
public:
    using Task = std::function<void()>;

    // Another library's event loop run inside this one on the main thread: its descriptors and
    // its earliest time-out join the loop's wait, and it dispatches what became ready. Each
    // prepare() is followed by one dispatch() with the same descriptors.
    class ExternalEventSource {
    public:
        virtual ~ExternalEventSource() = default;
        // Before a wait: appends the descriptors to watch and gives the longest the wait may last
        // for this source (zero when it has work ready now; nothing when it sets no limit).
        virtual std::optional<std::chrono::nanoseconds> prepare(std::vector<pollfd>& descriptors) = 0;
        // After the wait, with the events the poll found on those descriptors; runs what is
        // ready and says whether anything ran.
        virtual bool dispatch(std::span<const pollfd> descriptors) = 0;
    };

    static RunLoop& main();

    void post(Task task);
    void postAfter(double seconds, Task task);

    // A timer that fires on this loop every `interval` seconds (or once) for as long as the
    // returned handle holds it; it holds no reference to its owner, and an invalidated timer
    // never fires again.
    ScheduledTimer scheduleTimer(double interval, bool repeats, std::function<void(Timer&)> action);
    // A one-shot timer that paces playback (a movie's next picture, the end of a sound): it is
    // not pending work in nextOneShotDueTime's sense, as a person does not wait for a movie to end.
    ScheduledTimer schedulePacingTimer(double interval, std::function<void(Timer&)> action);

    // Runs until stop(). Waits in real time for the steady clock; under a manual clock only
    // posted work runs and timers wait for ManualClock::advance().
    void run();
    void stop();
    // Runs for `seconds` on the loop's clock (advancing a manual clock by that much).
    void runFor(double seconds);
    // Runs until the predicate holds or `wallClockTimeout` real seconds pass, whatever the
    // clock; returns whether the predicate held. Never advances a manual clock.
    bool runUntil(const std::function<bool()>& predicate, double wallClockTimeout);
    // Runs the work that is due now; returns whether anything ran.
    bool runPending();

    // From now on every wait of the loop also waits for `source`, and every turn dispatches it,
    // even a turn that had work of its own (so that busy work cannot starve it). Main thread
    // only; the loop keeps the source for the process's life. A loop without such sources
    // waits on a condition variable alone. The manual clock's advance() runs no source.
    void addExternalEventSource(std::unique_ptr<ExternalEventSource> source);

    bool isMainThread() const;
    double now() const;
    Clock& clock() const;
    // Puts the loop on its manual clock, at time 0 with no work pending: each test starts from
    // an empty loop whatever the tests before it left.
    ManualClock& useManualClock();
    // The time of the earliest pending work that is neither repeating nor pacing playback, if
    // any: the script driver's notion of "busy".
    std::optional<double> nextOneShotDueTime() const;
    // Work posted to run as soon as possible (not delayed, not a timer) that has not run yet.
    bool hasPostedWork() const;

private:
    RunLoop();
    ~RunLoop();
    // Made and ended by the process state.
    friend class ProcessState;
    void advanceManualClock(double seconds);
    ScheduledTimer schedule(std::shared_ptr<Timer> timer);
    void unschedule(const Timer& timer);
    struct State;
    std::unique_ptr<State> state_;
    friend class ManualClock;
    friend class Timer;
};

class Timer : public std::enable_shared_from_this<Timer> {
public:
    void invalidate();
    bool isValid() const;
    double interval() const { return interval_; }
    bool repeats() const { return repeats_; }
    bool pacesPlayback() const { return pacesPlayback_; }
    // Fires now, out of schedule, as the platform's fire() does.
    void fire();

    // Made by RunLoop::scheduleTimer and schedulePacingTimer.
    Timer(double interval, bool repeats, std::function<void(Timer&)> action, bool pacesPlayback = false);

private:
    friend class RunLoop;
    double interval_;
    bool repeats_;
    bool pacesPlayback_;
    std::atomic<bool> valid_ = true;
    std::function<void(Timer&)> action_;
};

// A scheduled timer held by its owner: invalidated when the handle goes, is reset or is assigned
// another, so that no owner has to stop its timers by hand.
class [[nodiscard]] ScheduledTimer {
public:
    ScheduledTimer() = default;
    ScheduledTimer(ScheduledTimer&& other) noexcept = default;
    ScheduledTimer& operator=(ScheduledTimer&& other) noexcept;
    ScheduledTimer(const ScheduledTimer&) = delete;
    ScheduledTimer& operator=(const ScheduledTimer&) = delete;
    ~ScheduledTimer();

    // Invalidates the timer now.
    void reset();
    explicit operator bool() const { return timer_ != nullptr; }
    Timer* operator->() const { return timer_.get(); }
    Timer& operator*() const { return *timer_; }

private:
    friend class RunLoop;
    explicit ScheduledTimer(std::shared_ptr<Timer> timer) : timer_(std::move(timer)) {}

    std::shared_ptr<Timer> timer_;
};

// Runs `task` on the main loop and waits for it; runs it inline when already on main.
void runOnMainAndWait(const std::function<void()>& task);

} // namespace platform
