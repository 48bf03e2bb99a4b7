#pragma once

#include "tests/support/FreshHomeTest.h"

namespace harrowmere::fixtures {

// The base of every fixture of the system's tests: the platform's fresh start (each test has a
// process state of its own, so a new empty model and the built-in ad settings), with no sound
// playing once the test ends.
class SystemFixture : public testsupport::FreshHomeTest {
protected:
    void TearDown() override;
};

} // namespace harrowmere::fixtures
