#pragma once

namespace platform::ui {
class Window;
}

namespace harrowmere::program {

// Whether the program has settled: no work on the background queue nor posted back from it,
// no pending layout, no finite animation running, no delayed dispatch due within a second, no
// HTTP request under way, no web page under way (started, neither finished nor failed), and the
// configuration either in or refused. Repeating animations, spinners and endless GIFs do not
// count.
class IdleMonitor {
public:
    static constexpr double dispatchHorizon = 1;

    explicit IdleMonitor(platform::ui::Window& window) : window_(window) {}

    bool isIdle() const;
    // The configuration is in, or the load failed with its alert up.
    static bool configurationSettled();
    // The configuration is in, whether or not its first screen made a root interface.
    static bool configurationLoaded();
    static bool rootInterfaceInstalled();
    bool layoutPending() const;

private:
    // Background jobs queued or running, or work posted to the main loop not yet run.
    static bool backgroundWorkPending();
    bool dispatchDueSoon() const;

    platform::ui::Window& window_;
};

} // namespace harrowmere::program
