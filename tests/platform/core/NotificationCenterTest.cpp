#include "platform/core/NotificationCenter.h"

#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace {

using platform::Notification;
using platform::NotificationCenter;
using platform::ObserverSubscription;

class Sender : public platform::Object {};

TEST(NotificationCenterTest, DeliversNameObjectAndUserInfoToObserversOfThatName) {
    NotificationCenter center;
    std::vector<std::string> received;
    auto sender = std::make_shared<Sender>();
    const auto first = center.addObserver("reload", [&](const Notification& n) {
        EXPECT_EQ(n.object, sender);
        received.push_back("first:" + n.userInfo.value("reason", ""));
    });
    const auto second =
        center.addObserver("reload", [&](const Notification&) { received.push_back("second"); });
    const auto other = center.addObserver("other", [&](const Notification&) { received.push_back("other"); });

    center.post("reload", sender, {{"reason", "tab"}});

    EXPECT_EQ(received, (std::vector<std::string>{"first:tab", "second"}));
}

TEST(NotificationCenterTest, DeliveryIsSynchronousOnThePostingThread) {
    NotificationCenter center;
    std::thread::id deliveredOn;
    const auto observer =
        center.addObserver("n", [&](const Notification&) { deliveredOn = std::this_thread::get_id(); });

    std::thread::id postedOn;
    std::thread poster([&] {
        postedOn = std::this_thread::get_id();
        center.post("n");
    });
    poster.join();

    EXPECT_EQ(deliveredOn, postedOn);
}

TEST(NotificationCenterTest, RemovedObserverGetsNothingEvenDuringAPost) {
    NotificationCenter center;
    int kept = 0;
    int removed = 0;
    ObserverSubscription later;
    ObserverSubscription first = center.addObserver("n", [&](const Notification&) { later.reset(); });
    later = center.addObserver("n", [&](const Notification&) { ++removed; });
    const auto third = center.addObserver("n", [&](const Notification&) { ++kept; });

    center.post("n");
    first.reset();
    first.reset();
    center.post("n");

    EXPECT_EQ(removed, 0);
    EXPECT_EQ(kept, 2);
}

TEST(NotificationCenterTest, ObserverMayRemoveItselfAndPostAgain) {
    NotificationCenter center;
    std::vector<std::string> received;
    ObserverSubscription self;
    self = center.addObserver("a", [&](const Notification&) {
        self.reset();
        received.push_back("a");
        center.post("b");
    });
    const auto other = center.addObserver("b", [&](const Notification&) { received.push_back("b"); });

    center.post("a");
    center.post("a");

    EXPECT_EQ(received, (std::vector<std::string>{"a", "b"}));
}

// The observer lives exactly as long as its subscription, wherever the subscription is moved.
TEST(NotificationCenterTest, AnObserverEndsWithItsSubscription) {
    NotificationCenter center;
    int received = 0;
    std::vector<ObserverSubscription> kept;
    {
        auto subscription = center.addObserver("n", [&](const Notification&) { ++received; });
        center.post("n");
        kept.push_back(std::move(subscription));
        EXPECT_FALSE(subscription); // NOLINT(bugprone-use-after-move): a moved-from one holds nothing
    }
    center.post("n");
    kept.clear();
    center.post("n");
    EXPECT_EQ(received, 2);

    ObserverSubscription replaced = center.addObserver("n", [&](const Notification&) { received += 10; });
    replaced = center.addObserver("n", [&](const Notification&) { received += 100; });
    center.post("n");
    EXPECT_EQ(received, 102);
}

} // namespace
