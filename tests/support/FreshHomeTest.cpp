#include "tests/support/FreshHomeTest.h"

#include "platform/core/AppHome.h"
#include "platform/core/RunLoop.h"

#include <cstdlib>
#include <string>

namespace testsupport {

void FreshHomeTest::SetUp() {
    std::string pattern = (std::filesystem::temp_directory_path() / "harrowmere-test-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    home_ = pattern;
    platform::AppHome::shared().setRoot(home_);
    clock_ = &platform::RunLoop::main().useManualClock();
}

void FreshHomeTest::TearDown() {
    std::error_code ignored;
    std::filesystem::remove_all(home_, ignored);
}

} // namespace testsupport
