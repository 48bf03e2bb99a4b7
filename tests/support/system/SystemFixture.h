#pragma once

#include "tests/support/FreshHomeTest.h"

namespace harrowmere::fixtures {

// The base of every fixture of the system's tests: besides the platform's fresh start, a new
// empty model, the built-in ad settings, no sound playing and no loader delegate, whatever
// the tests before left.
class SystemFixture : public testsupport::FreshHomeTest {
protected:
    void SetUp() override;
    void TearDown() override;
};

} // namespace harrowmere::fixtures
