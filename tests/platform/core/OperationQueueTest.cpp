#include "platform/core/OperationQueue.h"

#include "platform/core/BackgroundQueue.h"
#include "platform/core/RunLoop.h"
#include "tests/support/FreshHomeTest.h"

#include <gtest/gtest.h>
#include <vector>

namespace platform {
namespace {

class OperationQueueTest : public testsupport::FreshHomeTest {};

TEST_F(OperationQueueTest, OperationsRunInOrderAndACancelledOneNever) {
    std::vector<int> ran;
    const auto first = OperationQueue::main().addOperation([&ran] { ran.push_back(1); });
    const auto second = OperationQueue::main().addOperation([&ran] { ran.push_back(2); });
    const auto third = OperationQueue::main().addOperation([&ran] { ran.push_back(3); });
    second->cancel();
    EXPECT_TRUE(ran.empty()) << "operations run on the main run loop, not inside the call";
    RunLoop::main().runPending();
    EXPECT_EQ(ran, (std::vector{1, 3}));
    EXPECT_TRUE(first->isFinished());
    EXPECT_TRUE(second->isFinished() && third->isFinished());
}

TEST_F(OperationQueueTest, OperationsAddedFromAnotherThreadRunOnTheMainThread) {
    bool onMain = false;
    BackgroundQueue::global().async([&onMain] {
        OperationQueue::main().addOperation([&onMain] { onMain = RunLoop::main().isMainThread(); });
    });
    BackgroundQueue::global().waitUntilIdle();
    RunLoop::main().runPending();
    EXPECT_TRUE(onMain);
}

} // namespace
} // namespace platform
