#include "platform/core/ProcessState.h"

#include "platform/core/RunLoop.h"
#include "platform/core/Settings.h"
#include "tests/support/TestState.h"

#include <atomic>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace platform {
namespace {

std::vector<std::string>& endings() {
    static std::vector<std::string> log;
    return log;
}

// A member that notes its ending and whether the run loop was still there for it.
template <int N> struct Noted {
    explicit Noted(std::string name) : name(std::move(name)) {}
    ~Noted() {
        const bool loopThere = ProcessState::current().has<RunLoop>();
        endings().push_back(name + (loopThere ? "" : " after the loop"));
    }
    std::string name;
};

// Reaches a member that nothing made yet while it ends.
struct ReachesLate {
    ~ReachesLate() {
        endings().emplace_back("late reacher");
        ProcessState::current().member<Noted<9>>([] { return new Noted<9>("made while ending"); });
    }
};

TEST(ProcessState, membersEndThreadOwnersFirstThenInReverseOrderOfMakingAndTheRunLoopLast) {
    endings().clear();
    testsupport::withoutTestState([] {
        ProcessState state;
        state.member<Noted<1>>([] { return new Noted<1>("first made"); });
        state.member<Noted<2>>([] { return new Noted<2>("thread owner"); }, ProcessState::Ending::first);
        state.member<ReachesLate>();
        state.member<Noted<3>>([] { return new Noted<3>("last made"); });
        EXPECT_TRUE(state.has<RunLoop>());
    });
    EXPECT_EQ(endings(), (std::vector<std::string>{"thread owner", "last made", "late reacher",
                                                   "made while ending", "first made"}));
}

TEST(ProcessState, aNewStateStartsFromNothing) {
    const Setting colourSetting{"sample.colour", "grey"};
    Settings::shared().override(colourSetting, "red");
    testsupport::withoutTestState([&colourSetting] {
        const ProcessState state;
        EXPECT_FALSE(state.has<Settings>());
        EXPECT_EQ(Settings::shared().value(colourSetting), "grey");
    });
    EXPECT_EQ(Settings::shared().value(colourSetting), "grey");
}

TEST(ProcessState, everyThreadReachesTheSameMembersAndAMemberIsMadeOnce) {
    static std::atomic<int> made{0};
    made = 0;
    struct Counted {
        Counted() { ++made; }
    };
    std::vector<std::thread> threads;
    std::vector<const void*> seen(8);
    for (std::size_t index = 0; index < seen.size(); ++index) {
        threads.emplace_back([&seen, index] {
            seen[index] = &ProcessState::current().member<Counted>();
            static_cast<void>(Settings::shared());
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(made.load(), 1);
    for (const void* member : seen) {
        EXPECT_EQ(member, &ProcessState::current().member<Counted>());
    }
}

using ProcessStateDeathTest = ::testing::Test;

TEST_F(ProcessStateDeathTest, aSecondStateWhileOneIsInstalledIsAProgrammingError) {
    EXPECT_DEATH({ const ProcessState second; }, "another one");
}

TEST_F(ProcessStateDeathTest, reachingTheStateWhileNoneIsInstalledIsAProgrammingError) {
    testsupport::withoutTestState(
        [] { EXPECT_DEATH(static_cast<void>(ProcessState::current()), "none is installed"); });
}

} // namespace
} // namespace platform
