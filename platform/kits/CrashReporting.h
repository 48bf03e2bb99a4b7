#pragma once

#include <mutex>
#include <vector>

namespace platform::kits {

// The parts of the crash-reporting kit that a program can start.
enum class CrashKitComponent { crashReporter };

// The crash-reporting kit. Nothing is collected or sent: the stand-in keeps what it was
// started with, so that a program or a test can tell that it was started, how often and with
// which components.
class CrashReporting {
public:
    static CrashReporting& shared();

    void start(std::vector<CrashKitComponent> components);

    // One entry per start, in order.
    std::vector<std::vector<CrashKitComponent>> starts() const;

private:
    CrashReporting() = default;

    mutable std::mutex mutex_;
    std::vector<std::vector<CrashKitComponent>> starts_;
};

} // namespace platform::kits
