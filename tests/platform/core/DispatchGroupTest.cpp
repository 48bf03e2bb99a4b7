#include "platform/core/DispatchGroup.h"

#include "platform/core/BackgroundQueue.h"
#include "platform/core/RunLoop.h"
#include "tests/support/FreshHomeTest.h"

#include <atomic>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using platform::DispatchGroup;
using platform::RunLoop;

class DispatchGroupTest : public testsupport::FreshHomeTest {};

TEST_F(DispatchGroupTest, NotifiesInALaterTurnEvenWithNothingEntered) {
    DispatchGroup group;
    bool notified = false;
    group.notify([&] { notified = true; });

    EXPECT_FALSE(notified);
    RunLoop::main().runPending();
    EXPECT_TRUE(notified);
}

TEST_F(DispatchGroupTest, NotifiesOnMainOnlyAfterEveryLeave) {
    DispatchGroup group;
    std::vector<std::string> events;
    group.enter();
    group.enter();
    group.notify([&] { events.push_back("notified"); });

    RunLoop::main().postAfter(1, [&] {
        events.push_back("first");
        group.leave();
    });
    RunLoop::main().postAfter(2, [&] {
        events.push_back("second");
        group.leave();
    });
    clock().advance(1);
    EXPECT_EQ(events, std::vector<std::string>{"first"});
    clock().advance(1);

    EXPECT_EQ(events, (std::vector<std::string>{"first", "second", "notified"}));
}

TEST_F(DispatchGroupTest, LeavesFromBackgroundThreadsNotifyOnMain) {
    DispatchGroup group;
    constexpr int jobs = 50;
    std::atomic<int> finished = 0;
    bool notifiedOnMain = false;
    bool notified = false;
    for (int i = 0; i < jobs; ++i) {
        group.enter();
        platform::BackgroundQueue::global().async([&] {
            ++finished;
            group.leave();
        });
    }
    group.notify([&] {
        notified = true;
        notifiedOnMain = RunLoop::main().isMainThread();
        EXPECT_EQ(finished.load(), jobs);
    });

    EXPECT_TRUE(RunLoop::main().runUntil([&] { return notified; }, 5));
    EXPECT_TRUE(notifiedOnMain);
}

TEST_F(DispatchGroupTest, UnbalancedLeaveDoesNotStopLaterNotifications) {
    DispatchGroup group;
    group.leave();
    group.enter();
    bool notified = false;
    group.notify([&] { notified = true; });
    RunLoop::main().runPending();
    EXPECT_FALSE(notified);

    group.leave();
    RunLoop::main().runPending();
    EXPECT_TRUE(notified);
}

} // namespace
