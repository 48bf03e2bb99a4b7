#include "tests/support/FreshHomeTest.h"

#include "platform/core/AppHome.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Settings.h"
#include "platform/kits/LocationManager.h"

#include <chrono>
#include <cstdlib>
#include <string>

namespace testsupport {

void FreshHomeTest::SetUp() {
    std::string pattern = (std::filesystem::temp_directory_path() / "harrowmere-test-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    home_ = pattern;
    platform::AppHome::shared().setRoot(home_);
    clock_ = &platform::RunLoop::main().useManualClock();
    // No test reaches the desktop's real sound devices: SDL's dummy driver plays nowhere and its
    // microphone hears silence.
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    // No test reaches the desktop's real location service; those of its client say so again.
    platform::Settings::shared().override(platform::kits::LocationServices::serviceSetting, "none");
}

bool FreshHomeTest::waitFor(const std::function<bool()>& predicate) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!predicate()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        platform::RunLoop::main().runUntil(predicate, 0.02);
        clock_->advance(0.01);
    }
    return true;
}

// What the test kept in the process goes with its process state, after the fixture.
void FreshHomeTest::TearDown() {
    std::error_code ignored;
    std::filesystem::remove_all(home_, ignored);
}

} // namespace testsupport
