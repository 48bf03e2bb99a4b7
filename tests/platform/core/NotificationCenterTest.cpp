#include "platform/core/NotificationCenter.h"

#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace {

using platform::Notification;
using platform::NotificationCenter;
using platform::ObserverToken;

class Sender : public platform::Object {};

TEST(NotificationCenterTest, DeliversNameObjectAndUserInfoToObserversOfThatName) {
    NotificationCenter center;
    std::vector<std::string> received;
    auto sender = std::make_shared<Sender>();
    center.addObserver("reload", [&](const Notification& n) {
        EXPECT_EQ(n.object, sender);
        received.push_back("first:" + n.userInfo.value("reason", ""));
    });
    center.addObserver("reload", [&](const Notification&) { received.push_back("second"); });
    center.addObserver("other", [&](const Notification&) { received.push_back("other"); });

    center.post("reload", sender, {{"reason", "tab"}});

    EXPECT_EQ(received, (std::vector<std::string>{"first:tab", "second"}));
}

TEST(NotificationCenterTest, DeliveryIsSynchronousOnThePostingThread) {
    NotificationCenter center;
    std::thread::id deliveredOn;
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
    ObserverToken later;
    const ObserverToken first =
        center.addObserver("n", [&](const Notification&) { center.removeObserver(later); });
    later = center.addObserver("n", [&](const Notification&) { ++removed; });
    center.addObserver("n", [&](const Notification&) { ++kept; });

    center.post("n");
    center.removeObserver(first);
    center.removeObserver(first);
    center.post("n");

    EXPECT_EQ(removed, 0);
    EXPECT_EQ(kept, 2);
}

TEST(NotificationCenterTest, ObserverMayRemoveItselfAndPostAgain) {
    NotificationCenter center;
    std::vector<std::string> received;
    ObserverToken self;
    self = center.addObserver("a", [&](const Notification&) {
        center.removeObserver(self);
        received.push_back("a");
        center.post("b");
    });
    center.addObserver("b", [&](const Notification&) { received.push_back("b"); });

    center.post("a");
    center.post("a");

    EXPECT_EQ(received, (std::vector<std::string>{"a", "b"}));
}

} // namespace
