#pragma once

#include "platform/core/Clock.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace testsupport {

// The base of every fixture that touches the platform: each test gets a new empty application
// home and the main run loop on a manual clock, so that tests never share files and never
// sleep, and what one test leaves in the process (setting overrides, alerts up, the key
// window, cached answers) is cleared before the next, so that a test program run whole gives
// the answers that one process per test gives.
class FreshHomeTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    const std::filesystem::path& home() const { return home_; }
    platform::ManualClock& clock() { return *clock_; }

private:
    std::filesystem::path home_;
    platform::ManualClock* clock_ = nullptr;
};

} // namespace testsupport
