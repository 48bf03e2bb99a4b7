#include "platform/net/internal/TransferEngine.h"

#include <gtest/gtest.h>

namespace platform::net {
namespace {

TEST(TransferEngineTest, AStoppedEngineDropsNewJobsAtOnce) {
    TransferEngine engine(1024);
    engine.stop();
    auto owner = std::make_shared<int>(0);
    const std::weak_ptr<int> watched = owner;
    bool finished = false;
    engine.submit({HttpRequest::get("http://127.0.0.1:1/"), std::nullopt,
                   [owner = std::move(owner), &finished](TransferOutcome) { finished = true; }});
    // The job and what it holds are gone, so that nobody waits on it (a blocking read would
    // otherwise hang at exit).
    EXPECT_TRUE(watched.expired());
    EXPECT_FALSE(finished);
}

} // namespace
} // namespace platform::net
