#pragma once

namespace platform {

// The time of day on the local calendar, moving with the run loop's clock: the wall-clock
// time of day when first asked (or what a test pinned), plus the run loop's time since then.
// So a manual clock moves the calendar too, and no test depends on when it runs.
class LocalCalendar {
public:
    struct TimeOfDay {
        int hour = 0;
        int minute = 0;
        int second = 0;
    };

    static LocalCalendar& current();

    TimeOfDay timeOfDay() const;
    // From now on the run loop's present moment is this time of day.
    void pin(TimeOfDay time);

private:
    LocalCalendar();
    // Seconds since local midnight at the run loop's time `anchorLoopTime_`.
    double anchorSecondsOfDay_ = 0;
    double anchorLoopTime_ = 0;
};

} // namespace platform
