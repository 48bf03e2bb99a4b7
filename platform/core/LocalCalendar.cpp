#include "platform/core/LocalCalendar.h"

#include "platform/core/ProcessState.h"
#include "platform/core/RunLoop.h"

#include <cmath>
#include <ctime>

namespace platform {
namespace {

constexpr double secondsPerDay = 24 * 60 * 60;

double wallSecondsOfDay() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec;
}

} // namespace

LocalCalendar& LocalCalendar::current() {
    return ProcessState::current().member<LocalCalendar>([] { return new LocalCalendar; });
}

LocalCalendar::LocalCalendar()
    : anchorSecondsOfDay_(wallSecondsOfDay()), anchorLoopTime_(RunLoop::main().now()) {}

LocalCalendar::TimeOfDay LocalCalendar::timeOfDay() const {
    const double elapsed = RunLoop::main().now() - anchorLoopTime_;
    double seconds = std::fmod(anchorSecondsOfDay_ + elapsed, secondsPerDay);
    if (seconds < 0) {
        seconds += secondsPerDay;
    }
    const auto whole = static_cast<int>(seconds);
    return {whole / 3600, whole / 60 % 60, whole % 60};
}

void LocalCalendar::pin(TimeOfDay time) {
    anchorSecondsOfDay_ = time.hour * 3600.0 + time.minute * 60.0 + time.second;
    anchorLoopTime_ = RunLoop::main().now();
}

} // namespace platform
