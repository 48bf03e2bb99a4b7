#pragma once

#include "platform/core/Clock.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

namespace testsupport {

// The base of every fixture that touches the platform: each test gets a new empty application
// home and the main run loop on a manual clock, so that tests never share files and never
// sleep. What a test leaves in the process (setting overrides, alerts up, the key window,
// cached answers) ends with its process state.
class FreshHomeTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    const std::filesystem::path& home() const { return home_; }
    platform::ManualClock& clock() { return *clock_; }
    // The manual clock moved on, running what falls due on the way.
    void settle(double seconds = 1) { clock_->advance(seconds); }
    // Runs the main loop until the predicate holds, moving the manual clock on a little between
    // rounds so that timers and delayed replies come too; false after 10 seconds of real time.
    bool waitFor(const std::function<bool()>& predicate);

private:
    std::filesystem::path home_;
    platform::ManualClock* clock_ = nullptr;
};

} // namespace testsupport
