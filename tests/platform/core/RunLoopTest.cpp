#include "platform/core/RunLoop.h"

#include "tests/support/FreshHomeTest.h"

#include <atomic>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace {

using platform::RunLoop;
using platform::Timer;

class RunLoopTest : public testsupport::FreshHomeTest {
protected:
    RunLoop& loop = RunLoop::main();
    // The manual clock keeps its time across the tests of one process.
    double start = 0;
    std::vector<std::string> events;

    void SetUp() override {
        FreshHomeTest::SetUp();
        start = loop.now();
    }

    double elapsed() const { return loop.now() - start; }

    auto record(std::string event) {
        return
            [this, event = std::move(event)] { events.push_back(event + "@" + std::to_string(elapsed())); };
    }
};

TEST_F(RunLoopTest, DelaysAndTimersFireInTimeOrderOnTheManualClock) {
    loop.postAfter(2, record("delay2"));
    loop.post(record("now"));
    loop.postAfter(1, record("delay1"));
    auto repeating = loop.scheduleTimer(1.5, true, [this](Timer&) { record("tick")(); });
    auto once = loop.scheduleTimer(2.5, false, [this](Timer&) { record("once")(); });

    clock().advance(3.1);

    EXPECT_EQ(events, (std::vector<std::string>{"now@0.000000", "delay1@1.000000", "tick@1.500000",
                                                "delay2@2.000000", "once@2.500000", "tick@3.000000"}));
    EXPECT_DOUBLE_EQ(elapsed(), 3.1);
    EXPECT_TRUE(repeating->isValid());
    EXPECT_FALSE(once->isValid());
    repeating->invalidate();
}

TEST_F(RunLoopTest, WorkPostedWhileAdvancingRunsInTheSameAdvanceWhenDue) {
    loop.postAfter(1, [this] {
        record("first")();
        loop.postAfter(0.5, record("chained"));
        loop.postAfter(4, record("tooLate"));
        loop.post(record("posted"));
    });

    clock().advance(2);

    EXPECT_EQ(events, (std::vector<std::string>{"first@1.000000", "posted@1.000000", "chained@1.500000"}));
    clock().advance(3);
    EXPECT_EQ(events.back(), "tooLate@5.000000");
}

TEST_F(RunLoopTest, TimerNeverFiresOnceInvalidatedOrItsHandleGoes) {
    int fired = 0;
    const auto count = [&fired](Timer&) { ++fired; };
    auto invalidated = loop.scheduleTimer(1, true, count);
    auto oneShot = loop.scheduleTimer(1, false, count);
    auto reset = loop.scheduleTimer(1, true, count);
    auto replaced = loop.scheduleTimer(1, false, count);
    { auto dropped = loop.scheduleTimer(1, true, count); }
    invalidated->invalidate();
    oneShot->invalidate();
    reset.reset();
    replaced = loop.scheduleTimer(1, false, [](Timer&) {});

    clock().advance(10);

    EXPECT_EQ(fired, 0);
    EXPECT_FALSE(reset);
    EXPECT_FALSE(loop.nextOneShotDueTime().has_value());
}

TEST_F(RunLoopTest, RepeatingTimerStopsWhenItsActionInvalidatesIt) {
    int fired = 0;
    const auto repeating = loop.scheduleTimer(1, true, [&fired](Timer& timer) {
        if (++fired == 3) {
            timer.invalidate();
        }
    });

    clock().advance(10);

    EXPECT_EQ(fired, 3);
}

TEST_F(RunLoopTest, FireRunsOutOfScheduleAndEndsAOneShotTimer) {
    int fired = 0;
    auto timer = loop.scheduleTimer(5, false, [&fired](Timer&) { ++fired; });

    timer->fire();
    clock().advance(10);

    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(timer->isValid());
}

TEST_F(RunLoopTest, NextOneShotDueTimeIgnoresRepeatingAndPacingTimers) {
    auto repeating = loop.scheduleTimer(1, true, [](Timer&) {});
    int paced = 0;
    auto pacing = loop.schedulePacingTimer(0.5, [&paced](Timer&) { ++paced; });
    EXPECT_FALSE(loop.nextOneShotDueTime().has_value());
    // Paced work still runs at its time, once.
    clock().advance(1);
    EXPECT_EQ(paced, 1);
    EXPECT_FALSE(pacing->isValid());

    loop.postAfter(4, [] {});
    EXPECT_EQ(loop.nextOneShotDueTime(), start + 5);

    loop.post([] {});
    EXPECT_EQ(loop.nextOneShotDueTime(), start + 1);
    repeating->invalidate();
}

TEST_F(RunLoopTest, RunPendingRunsOnlyWhatIsDue) {
    loop.post(record("now"));
    loop.postAfter(1, record("later"));

    EXPECT_TRUE(loop.runPending());
    EXPECT_FALSE(loop.runPending());
    EXPECT_EQ(events, std::vector<std::string>{"now@0.000000"});
    clock().advance(1);
    EXPECT_EQ(events.back(), "later@1.000000");
}

TEST_F(RunLoopTest, RunForAdvancesTheManualClock) {
    loop.postAfter(1, record("one"));
    loop.runFor(1.5);
    EXPECT_EQ(events, std::vector<std::string>{"one@1.000000"});
    EXPECT_DOUBLE_EQ(elapsed(), 1.5);
}

TEST_F(RunLoopTest, WorkPostedFromABackgroundThreadRunsOnMain) {
    std::atomic<bool> ranOnMain = false;
    std::thread worker([this, &ranOnMain] {
        EXPECT_FALSE(loop.isMainThread());
        loop.post([this, &ranOnMain] { ranOnMain = loop.isMainThread(); });
    });

    EXPECT_TRUE(loop.runUntil([&] { return ranOnMain.load(); }, 5));
    worker.join();
}

TEST_F(RunLoopTest, RunUntilGivesUpAfterItsWallClockTimeout) {
    loop.postAfter(1, [] {});
    EXPECT_FALSE(loop.runUntil([] { return false; }, 0.05));
    EXPECT_DOUBLE_EQ(elapsed(), 0);
}

TEST_F(RunLoopTest, RunEndsOnStopFromAnotherThread) {
    std::thread worker([this] { loop.post([this] { loop.stop(); }); });
    loop.run();
    worker.join();
}

TEST_F(RunLoopTest, RunOnMainAndWaitRunsInlineOnMainAndWaitsFromElsewhere) {
    bool inlineRan = false;
    platform::runOnMainAndWait([&] { inlineRan = true; });
    EXPECT_TRUE(inlineRan);

    std::atomic<bool> workerDone = false;
    bool ranOnMain = false;
    std::thread worker([&] {
        platform::runOnMainAndWait([&] { ranOnMain = loop.isMainThread(); });
        workerDone = true;
    });
    EXPECT_TRUE(loop.runUntil([&] { return workerDone.load(); }, 5));
    worker.join();
    EXPECT_TRUE(ranOnMain);
}

TEST(SteadyRunLoopTest, TimersFireInRealTime) {
    RunLoop& loop = RunLoop::main();
    if (dynamic_cast<platform::ManualClock*>(&loop.clock()) != nullptr) {
        GTEST_SKIP() << "an earlier test of this process installed the manual clock";
    }
    std::vector<int> order;
    loop.postAfter(0.02, [&] { order.push_back(2); });
    loop.postAfter(0.01, [&] { order.push_back(1); });
    auto timer = loop.scheduleTimer(0.005, true, [&](Timer&) {});

    EXPECT_TRUE(loop.runUntil([&] { return order.size() == 2; }, 5));
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    timer->invalidate();
}

} // namespace
