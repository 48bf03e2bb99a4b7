#include "platform/core/BackgroundQueue.h"

#include "platform/core/RunLoop.h"
#include "tests/support/FreshHomeTest.h"

#include <atomic>
#include <gtest/gtest.h>
#include <mutex>
#include <set>
#include <thread>

namespace {

using platform::BackgroundQueue;
using platform::RunLoop;

class BackgroundQueueTest : public testsupport::FreshHomeTest {};

TEST_F(BackgroundQueueTest, RunsJobsOffMainAndWaitsUntilIdle) {
    std::atomic<int> done = 0;
    std::atomic<bool> anyOnMain = false;
    for (int i = 0; i < 100; ++i) {
        BackgroundQueue::global().async([&] {
            anyOnMain = anyOnMain || RunLoop::main().isMainThread();
            ++done;
        });
    }
    BackgroundQueue::global().waitUntilIdle();

    EXPECT_EQ(done.load(), 100);
    EXPECT_FALSE(anyOnMain.load());
}

TEST_F(BackgroundQueueTest, ResultsPostedBackRunOnMain) {
    int result = 0;
    int input = 6;
    BackgroundQueue::global().async([&result, input] {
        const int computed = input * 7;
        RunLoop::main().post([&result, computed] { result = computed; });
    });

    EXPECT_TRUE(RunLoop::main().runUntil([&] { return result == 42; }, 5));
}

// Jobs still queued when the process ends must neither run against torn-down state nor keep
// the process from exiting.
TEST(BackgroundQueueExitTest, ProcessExitsCleanlyWithJobsInFlight) {
    // A forked child would inherit a queue whose threads it does not have.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::atomic<bool> started = false;
            for (int i = 0; i < 20; ++i) {
                BackgroundQueue::global().async([&started] {
                    started = true;
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                    RunLoop::main().post([] {});
                });
            }
            while (!started) {
                std::this_thread::yield();
            }
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
