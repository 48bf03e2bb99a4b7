#pragma once

#include "platform/core/Clock.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace testsupport {

// Gives each test a new empty application home and puts the main run loop on a manual
// clock, so that tests never share files and never sleep.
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
