#include "runtime/VelkHelper.h"

#include "platform/core/ProcessState.h"
#include "platform/core/Settings.h"
#include "platform/ui/application/Device.h"
#include "tests/support/TestState.h"

#include <gtest/gtest.h>

namespace harrowmere {
namespace {

// The screens read the idiom once per run, as the program does: a later change of the setting
// stays unseen in that run, and the next run reads it afresh.
TEST(VelkHelperTest, theDeviceIdiomIsReadOncePerRun) {
    auto& settings = platform::Settings::shared();
    settings.override(platform::ui::deviceIdiomSetting, "tablet");
    EXPECT_TRUE(VelkHelper::isIpad());
    settings.override(platform::ui::deviceIdiomSetting, "phone");
    EXPECT_TRUE(VelkHelper::isIpad());
    testsupport::withoutTestState([] {
        const platform::ProcessState phoneRun;
        EXPECT_FALSE(VelkHelper::isIpad());
    });
}

} // namespace
} // namespace harrowmere
