#include "platform/kits/CrashReporting.h"
#include "platform/kits/MapServices.h"
#include "platform/kits/StoreReview.h"

#include <gtest/gtest.h>

namespace platform::kits {
namespace {

TEST(RecordingKitsTest, EachKitKeepsWhatItWasAsked) {
    EXPECT_TRUE(CrashReporting::shared().starts().empty());
    CrashReporting::shared().start({CrashKitComponent::crashReporter});
    EXPECT_EQ(CrashReporting::shared().starts(),
              (std::vector<std::vector<CrashKitComponent>>{{CrashKitComponent::crashReporter}}));

    EXPECT_EQ(MapServices::shared().apiKey(), std::nullopt);
    MapServices::shared().provideAPIKey("first");
    MapServices::shared().provideAPIKey("second");
    EXPECT_EQ(MapServices::shared().apiKey(), "second");
    EXPECT_EQ(MapServices::shared().provideAPIKeyCount(), 2);

    StoreReview::requestReview();
    EXPECT_EQ(StoreReview::requestCount(), 1);
}

} // namespace
} // namespace platform::kits
