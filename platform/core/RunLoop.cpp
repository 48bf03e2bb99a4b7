#include "platform/core/RunLoop.h"

#include "platform/core/FatalError.h"
#include "platform/core/ProcessState.h"

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <deque>
#include <exception>
#include <future>
#include <map>
#include <mutex>
#include <string>
#include <sys/eventfd.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace platform {

namespace {

// A repeating timer of no interval would spin the loop; the platform uses this floor.
constexpr double minimumRepeatInterval = 0.0001;

using WallTime = std::chrono::steady_clock::time_point;

constexpr std::chrono::milliseconds predicatePollInterval{5};

WallTime wallTimeIn(double seconds) {
    return std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                  std::chrono::duration<double>(seconds));
}

WallTime wallTimeAtSteadySeconds(double seconds) {
    return WallTime(std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(seconds)));
}

} // namespace

struct RunLoop::State {
    // Delayed work and timers, ordered by due time and then by the order they were scheduled.
    struct Key {
        double due;
        std::uint64_t sequence;
        auto operator<=>(const Key&) const = default;
    };
    struct Scheduled {
        Task task;
        std::shared_ptr<Timer> timer;
    };
    using Entry = std::pair<Key, Scheduled>;

    SteadyClock steadyClock;
    ManualClock manualClock;
    std::atomic<Clock*> clock = &steadyClock;

    mutable std::mutex mutex;
    std::condition_variable wake;
    std::deque<Task> ready;
    std::map<Key, Scheduled> scheduled;
    std::uint64_t nextSequence = 0;
    bool stopRequested = false;

    // Main thread only.
    std::vector<std::unique_ptr<ExternalEventSource>> externalSources;
    // With external sources the loop waits in poll(): an eventfd that wakes it, written while
    // `polling` says it waits there (or is about to).
    int wakeDescriptor = -1;
    std::atomic<bool> polling = false;

    bool onManualClock() const { return clock.load() == &manualClock; }

    // Called after the change that should wake the loop, outside the lock.
    void wakeWaiter() {
        wake.notify_all();
        if (polling.load()) {
            const std::uint64_t one = 1;
            // A full counter already wakes the loop; nothing else can fail here.
            [[maybe_unused]] const auto written = ::write(wakeDescriptor, &one, sizeof one);
        }
    }

    void schedule(double due, Scheduled work) {
        {
            std::lock_guard lock(mutex);
            scheduled.emplace(Key{due, nextSequence++}, std::move(work));
        }
        wakeWaiter();
    }

    std::deque<Task> takeReady() {
        std::lock_guard lock(mutex);
        return std::exchange(ready, {});
    }

    // The earliest entry due by `time` that was scheduled before `sequenceLimit`.
    std::optional<Entry> takeDue(double time, std::uint64_t sequenceLimit) {
        std::lock_guard lock(mutex);
        for (auto it = scheduled.begin(); it != scheduled.end() && it->first.due <= time; ++it) {
            if (it->first.sequence < sequenceLimit) {
                Entry entry{it->first, std::move(it->second)};
                scheduled.erase(it);
                return entry;
            }
        }
        return std::nullopt;
    }

    void fire(Entry& entry) {
        Scheduled& work = entry.second;
        if (work.task) {
            work.task();
            return;
        }
        Timer& timer = *work.timer;
        if (!timer.isValid()) {
            return;
        }
        if (timer.repeats()) {
            // Rescheduled before the action runs, so that an action that invalidates its timer
            // removes this next firing too. Firings missed while the loop was busy are skipped.
            const double now = clock.load()->now();
            double next = entry.first.due + timer.interval();
            while (next <= now) {
                next += timer.interval();
            }
            schedule(next, Scheduled{{}, work.timer});
            timer.action_(timer);
        } else {
            timer.action_(timer);
            timer.valid_ = false;
        }
    }

    // Blocks until work is posted, stop() is called, the next timer falls due on the steady
    // clock, or `deadline` passes.
    void waitForWork(std::optional<WallTime> deadline) {
        std::unique_lock lock(mutex);
        const auto hasWork = [this] { return !ready.empty() || stopRequested; };
        std::optional<WallTime> until = deadline;
        if (!onManualClock() && !scheduled.empty()) {
            const WallTime timerDue = wallTimeAtSteadySeconds(scheduled.begin()->first.due);
            until = until ? std::min(*until, timerDue) : timerDue;
        }
        if (until) {
            wake.wait_until(lock, *until, hasWork);
        } else {
            wake.wait(lock, hasWork);
        }
    }

    // The same wait in poll(), over the external sources' descriptors too; then every source
    // dispatches what became ready.
    void pollExternalSources(std::optional<WallTime> deadline) {
        std::vector<pollfd> descriptors{pollfd{wakeDescriptor, POLLIN, 0}};
        // Sources added by a dispatch below join the next turn.
        std::vector<std::size_t> counts;
        std::optional<WallTime> until = deadline;
        const auto limitTo = [&until](WallTime time) { until = until ? std::min(*until, time) : time; };
        for (const auto& source : externalSources) {
            const std::size_t before = descriptors.size();
            if (const auto timeout = source->prepare(descriptors)) {
                limitTo(std::chrono::steady_clock::now() +
                        std::chrono::duration_cast<std::chrono::steady_clock::duration>(*timeout));
            }
            counts.push_back(descriptors.size() - before);
        }
        {
            std::lock_guard lock(mutex);
            if (!ready.empty() || stopRequested) {
                limitTo(std::chrono::steady_clock::now());
            } else if (!onManualClock() && !scheduled.empty()) {
                limitTo(wallTimeAtSteadySeconds(scheduled.begin()->first.due));
            }
            polling = true;
        }
        timespec timeout{};
        if (until) {
            const auto left = std::max(std::chrono::steady_clock::duration::zero(),
                                       *until - std::chrono::steady_clock::now());
            const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(left);
            timeout.tv_sec = seconds.count();
            timeout.tv_nsec = std::chrono::duration_cast<std::chrono::nanoseconds>(left - seconds).count();
        }
        while (::ppoll(descriptors.data(), descriptors.size(), until ? &timeout : nullptr, nullptr) < 0 &&
               errno == EINTR) {
        }
        polling = false;
        if ((descriptors.front().revents & POLLIN) != 0) {
            std::uint64_t count = 0;
            [[maybe_unused]] const auto read = ::read(wakeDescriptor, &count, sizeof count);
        }
        std::size_t offset = 1;
        for (std::size_t index = 0; index < counts.size(); ++index) {
            externalSources[index]->dispatch(std::span(descriptors).subspan(offset, counts[index]));
            offset += counts[index];
        }
    }

    // Waits for work until `deadline` (nothing: no limit); external sources are polled and
    // dispatched even when `ranWork` says the turn had work of its own, without waiting then.
    void endTurn(bool ranWork, std::optional<WallTime> deadline) {
        if (!externalSources.empty()) {
            pollExternalSources(ranWork ? std::optional(std::chrono::steady_clock::now()) : deadline);
        } else if (!ranWork) {
            waitForWork(deadline);
        }
    }
};

RunLoop::RunLoop() : state_(std::make_unique<State>()) {}

RunLoop::~RunLoop() = default;

RunLoop& RunLoop::main() {
    return ProcessState::current().member<RunLoop>([] { return new RunLoop; });
}

void RunLoop::post(Task task) {
    {
        std::lock_guard lock(state_->mutex);
        state_->ready.push_back(std::move(task));
    }
    state_->wakeWaiter();
}

void RunLoop::postAfter(double seconds, Task task) {
    state_->schedule(now() + std::max(seconds, 0.0), State::Scheduled{std::move(task), nullptr});
}

ScheduledTimer RunLoop::scheduleTimer(double interval, bool repeats, std::function<void(Timer&)> action) {
    return schedule(std::make_shared<Timer>(interval, repeats, std::move(action)));
}

ScheduledTimer RunLoop::schedulePacingTimer(double interval, std::function<void(Timer&)> action) {
    return schedule(std::make_shared<Timer>(interval, false, std::move(action), true));
}

ScheduledTimer RunLoop::schedule(std::shared_ptr<Timer> timer) {
    state_->schedule(now() + std::max(timer->interval(), 0.0), State::Scheduled{{}, timer});
    return ScheduledTimer(std::move(timer));
}

void RunLoop::unschedule(const Timer& timer) {
    // Entries are destroyed outside the lock: a timer's action may own objects whose
    // destructors post to this loop.
    std::vector<State::Scheduled> removed;
    {
        std::lock_guard lock(state_->mutex);
        for (auto it = state_->scheduled.begin(); it != state_->scheduled.end();) {
            if (it->second.timer.get() == &timer) {
                removed.push_back(std::move(it->second));
                it = state_->scheduled.erase(it);
            } else {
                ++it;
            }
        }
    }
}

bool RunLoop::runPending() {
    bool ran = false;
    std::uint64_t sequenceLimit = 0;
    {
        std::lock_guard lock(state_->mutex);
        sequenceLimit = state_->nextSequence;
    }
    for (Task& task : state_->takeReady()) {
        task();
        ran = true;
    }
    // Only what was scheduled before this turn, so that work rescheduling itself for "now"
    // cannot keep one turn from ending.
    const double time = now();
    while (auto entry = state_->takeDue(time, sequenceLimit)) {
        state_->fire(*entry);
        ran = true;
    }
    return ran;
}

void RunLoop::advanceManualClock(double seconds) {
    ManualClock& clock = state_->manualClock;
    const double target = clock.now() + std::max(seconds, 0.0);
    for (;;) {
        std::deque<Task> tasks = state_->takeReady();
        if (!tasks.empty()) {
            for (Task& task : tasks) {
                task();
            }
            continue;
        }
        auto entry = state_->takeDue(target, UINT64_MAX);
        if (!entry) {
            break;
        }
        clock.now_ = std::max(clock.now(), entry->first.due);
        state_->fire(*entry);
    }
    clock.now_ = target;
}

void RunLoop::run() {
    {
        std::lock_guard lock(state_->mutex);
        state_->stopRequested = false;
    }
    for (;;) {
        {
            std::lock_guard lock(state_->mutex);
            if (state_->stopRequested) {
                return;
            }
        }
        state_->endTurn(runPending(), std::nullopt);
    }
}

void RunLoop::stop() {
    {
        std::lock_guard lock(state_->mutex);
        state_->stopRequested = true;
    }
    state_->wakeWaiter();
}

void RunLoop::runFor(double seconds) {
    if (state_->onManualClock()) {
        advanceManualClock(seconds);
        return;
    }
    const double end = now() + std::max(seconds, 0.0);
    {
        std::lock_guard lock(state_->mutex);
        state_->stopRequested = false;
    }
    while (now() < end) {
        {
            std::lock_guard lock(state_->mutex);
            if (state_->stopRequested) {
                return;
            }
        }
        state_->endTurn(runPending(), wallTimeAtSteadySeconds(end));
    }
}

bool RunLoop::runUntil(const std::function<bool()>& predicate, double wallClockTimeout) {
    const WallTime deadline = wallTimeIn(std::max(wallClockTimeout, 0.0));
    for (;;) {
        if (predicate()) {
            return true;
        }
        const bool ran = runPending();
        const WallTime wallNow = std::chrono::steady_clock::now();
        if (!ran && wallNow >= deadline) {
            return predicate();
        }
        // The predicate may turn true on another thread without anything being posted.
        state_->endTurn(ran, std::min(deadline, wallNow + predicatePollInterval));
    }
}

void RunLoop::addExternalEventSource(std::unique_ptr<ExternalEventSource> source) {
    if (state_->wakeDescriptor < 0) {
        state_->wakeDescriptor = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        if (state_->wakeDescriptor < 0) {
            fatalError(std::string("the run loop could not make its wake descriptor: ") +
                       std::strerror(errno));
        }
    }
    state_->externalSources.push_back(std::move(source));
}

bool RunLoop::isMainThread() const {
    // The process's first thread, whichever thread reached the loop first: the program starts
    // its workers and the demo service before anything touches the loop, and a worker's post
    // must not make its own thread the loop's.
    return ::gettid() == ::getpid();
}

double RunLoop::now() const {
    return clock().now();
}

Clock& RunLoop::clock() const {
    return *state_->clock.load();
}

ManualClock& RunLoop::useManualClock() {
    // Destroyed outside the lock, as in unschedule.
    std::deque<Task> dropped;
    std::map<State::Key, State::Scheduled> droppedScheduled;
    {
        std::lock_guard lock(state_->mutex);
        dropped.swap(state_->ready);
        droppedScheduled.swap(state_->scheduled);
        state_->manualClock.now_ = 0;
        state_->clock = &state_->manualClock;
    }
    for (auto& [key, work] : droppedScheduled) {
        if (work.timer) {
            work.timer->valid_ = false;
        }
    }
    state_->wakeWaiter();
    return state_->manualClock;
}

std::optional<double> RunLoop::nextOneShotDueTime() const {
    std::lock_guard lock(state_->mutex);
    if (!state_->ready.empty()) {
        return now();
    }
    for (const auto& [key, work] : state_->scheduled) {
        if (work.task || (work.timer->isValid() && !work.timer->repeats() && !work.timer->pacesPlayback())) {
            return key.due;
        }
    }
    return std::nullopt;
}

bool RunLoop::hasPostedWork() const {
    std::lock_guard lock(state_->mutex);
    return !state_->ready.empty();
}

Timer::Timer(double interval, bool repeats, std::function<void(Timer&)> action, bool pacesPlayback)
    : interval_(repeats ? std::max(interval, minimumRepeatInterval) : interval), repeats_(repeats),
      pacesPlayback_(pacesPlayback), action_(std::move(action)) {}

void Timer::invalidate() {
    if (valid_.exchange(false)) {
        RunLoop::main().unschedule(*this);
    }
}

bool Timer::isValid() const {
    return valid_;
}

void Timer::fire() {
    if (!valid_) {
        return;
    }
    action_(*this);
    if (!repeats_) {
        invalidate();
    }
}

ScheduledTimer& ScheduledTimer::operator=(ScheduledTimer&& other) noexcept {
    if (this != &other) {
        reset();
        timer_ = std::move(other.timer_);
    }
    return *this;
}

ScheduledTimer::~ScheduledTimer() {
    reset();
}

void ScheduledTimer::reset() {
    if (const auto timer = std::exchange(timer_, nullptr)) {
        timer->invalidate();
    }
}

void runOnMainAndWait(const std::function<void()>& task) {
    RunLoop& loop = RunLoop::main();
    if (loop.isMainThread()) {
        task();
        return;
    }
    // The promise lives in the posted task, so that the waiter may return as soon as it is set.
    auto finished = std::make_shared<std::promise<void>>();
    std::future<void> done = finished->get_future();
    loop.post([&task, finished] {
        try {
            task();
            finished->set_value();
        } catch (...) {
            finished->set_exception(std::current_exception());
        }
    });
    done.get();
}

} // namespace platform
