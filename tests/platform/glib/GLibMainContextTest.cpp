/*
 * Runs real GLib timeouts, idle callbacks and descriptor watches through the process-wide run loop
 * and checks that GLib sources and the loop's own work both get their turn. The first test shows
 * that the loop ignores GLib until integration is requested; the fixture then requests it, and
 * nothing here undoes it, so order matters. Callbacks receive pointers to locals of the running
 * test, so a source has to fire or be removed before its test returns.
 */
#include "platform/glib/GLibMainContext.h"

#include "platform/core/Clock.h"
#include "platform/core/RunLoop.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <glib-unix.h>
#include <glib.h>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

namespace {

using platform::RunLoop;

// Returning G_SOURCE_REMOVE makes each source one-shot, so a count above one can only come from a
// further timeout.
gboolean countAndStop(gpointer data) {
    ++*static_cast<int*>(data);
    RunLoop::main().stop();
    return G_SOURCE_REMOVE;
}

// First in the file, so that a run of the whole program reaches it before any test integrates.
TEST(GLibMainContextNotIntegratedTest, LoopLeavesGLibSourcesAloneUntilAsked) {
    int fired = 0;
    const guint source = g_timeout_add(1, countAndStop, &fired);
    RunLoop::main().runFor(0.03);
    EXPECT_EQ(fired, 0);
    // Still pending at this point; left attached, it would fire in a later test and write through
    // a pointer to a dead local.
    g_source_remove(source);
}

// These tests wait in real time: the run loop polls GLib only on the steady clock.
class GLibMainContextTest : public ::testing::Test {
protected:
    RunLoop& loop = RunLoop::main();

    void SetUp() override {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test blocks in run()
        // under a manual clock.
        ASSERT_EQ(dynamic_cast<platform::ManualClock*>(&loop.clock()), nullptr);
        platform::glib::integrateDefaultMainContext();
        // A second call changes nothing.
        platform::glib::integrateDefaultMainContext();
    }
};

TEST_F(GLibMainContextTest, GLibTimeoutFiresThroughRunAndRunFor) {
    int fired = 0;
    g_timeout_add(20, countAndStop, &fired);
    const auto start = std::chrono::steady_clock::now();
    loop.run();
    EXPECT_EQ(fired, 1);
    // Set 5 ms below the timeout to allow for rounding, yet high enough to show that the loop
    // really waited.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(15));

    g_timeout_add(10, countAndStop, &fired);
    loop.runFor(0.2);
    EXPECT_EQ(fired, 2);
}

TEST_F(GLibMainContextTest, DescriptorSourceFiresWhenItsDescriptorBecomesReadable) {
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    char received = 0;
    struct Reader {
        int fd;
        char* received;
    } reader{pipeEnds[0], &received};
    g_unix_fd_add(
        pipeEnds[0], G_IO_IN,
        [](gint fd, GIOCondition, gpointer data) -> gboolean {
            auto* state = static_cast<Reader*>(data);
            EXPECT_EQ(::read(fd, state->received, 1), 1);
            return G_SOURCE_REMOVE;
        },
        &reader);
    // The delay gives the loop time to start waiting, so the byte arrives during the wait. Only
    // the pipe crosses threads, which is why received can be a plain char.
    std::thread writer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_EQ(::write(pipeEnds[1], "x", 1), 1);
    });

    EXPECT_TRUE(loop.runUntil([&] { return received != 0; }, 5));
    writer.join();
    EXPECT_EQ(received, 'x');
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
}

TEST_F(GLibMainContextTest, PostingFromAnotherThreadWakesALoopWaitingOnGLib) {
    // The loop waits with no time-out of its own: only the post can end it.
    std::atomic<bool> ranOnMain = false;
    std::thread poster([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        loop.post([&] {
            ranOnMain = loop.isMainThread();
            loop.stop();
        });
    });
    loop.run();
    poster.join();
    EXPECT_TRUE(ranOnMain);
}

TEST_F(GLibMainContextTest, SourceAttachedFromAnotherThreadWakesTheLoop) {
    std::atomic<bool> ranOnMain = false;
    std::thread attacher([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // g_idle_add attaches to the default context, which the main thread is iterating, so the
        // callback runs there and not on the attaching thread.
        g_idle_add(
            [](gpointer data) -> gboolean {
                *static_cast<std::atomic<bool>*>(data) = RunLoop::main().isMainThread();
                RunLoop::main().stop();
                return G_SOURCE_REMOVE;
            },
            &ranOnMain);
    });
    loop.run();
    attacher.join();
    EXPECT_TRUE(ranOnMain);
}

TEST_F(GLibMainContextTest, BusyLoopWorkDoesNotStarveGLib) {
    // Work that posts itself again forever: every turn of the loop has work to do.
    bool busy = true;
    std::function<void()> keepBusy = [&] {
        if (busy) {
            loop.post(keepBusy);
        }
    };
    loop.post(keepBusy);
    int fired = 0;
    g_timeout_add(10, countAndStop, &fired);

    EXPECT_TRUE(loop.runUntil([&] { return fired == 1; }, 5));
    // Posted copies refer to busy and keepBusy by reference. Clearing the flag and running briefly
    // lets the queued copy finish without posting another before both locals go away.
    busy = false;
    loop.runFor(0.01);
}

TEST_F(GLibMainContextTest, LoopTimersStillFireWhileGLibHasNothingDue) {
    struct Order {
        int next = 0;
        int loopTimer = 0;
        int glibTimer = 0;
    } order;
    // Both callbacks draw from one counter, so the values record order: the 10 ms loop timer takes
    // 1 and the 40 ms GLib timer takes 2. A loop that slept until GLib's deadline could not be
    // relied on for that order.
    loop.postAfter(0.01, [&] { order.loopTimer = ++order.next; });
    g_timeout_add(
        40,
        [](gpointer data) -> gboolean {
            auto* state = static_cast<Order*>(data);
            state->glibTimer = ++state->next;
            return G_SOURCE_REMOVE;
        },
        &order);

    EXPECT_TRUE(loop.runUntil([&] { return order.next == 2; }, 5));
    EXPECT_EQ(order.loopTimer, 1);
    EXPECT_EQ(order.glibTimer, 2);
}

} // namespace
