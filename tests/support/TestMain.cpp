// The entry of every test program: each test runs with a process state of its own, made before
// its fixture and ended after it, so that no test sees what another left and tests run in any
// order in one process.
#include "platform/core/ProcessState.h"
#include "tests/support/TestState.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <memory>

namespace testsupport {
namespace {

std::unique_ptr<platform::ProcessState>& testState() {
    static std::unique_ptr<platform::ProcessState> state;
    return state;
}

class StatePerTest : public ::testing::EmptyTestEventListener {
public:
    // Also in brief output, which leaves gtest's own note out.
    void OnTestIterationStart(const ::testing::UnitTest& unit, int) override {
        if (GTEST_FLAG_GET(shuffle)) {
            std::printf("Tests in a random order: replay with --gtest_shuffle --gtest_random_seed=%d\n",
                        unit.random_seed());
            std::fflush(stdout);
        }
    }
    void OnTestStart(const ::testing::TestInfo&) override {
        testState() = std::make_unique<platform::ProcessState>();
    }
    void OnTestEnd(const ::testing::TestInfo&) override { testState().reset(); }
};

} // namespace

void withoutTestState(const std::function<void()>& body) {
    testState().reset();
    body();
    testState() = std::make_unique<platform::ProcessState>();
}

} // namespace testsupport

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(internal_run_death_test).empty()) {
        ::testing::UnitTest::GetInstance()->listeners().Append(new testsupport::StatePerTest);
    } else {
        // A death test's own process runs its one test, and tells no listener that it starts.
        testsupport::testState() = std::make_unique<platform::ProcessState>();
    }
    return RUN_ALL_TESTS();
}
