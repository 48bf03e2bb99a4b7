#include "platform/net/Reachability.h"

#include "AnswerCatcher.h"
#include "LoopbackTest.h"

#include <gtest/gtest.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace platform::net {
namespace {

TEST(ReachabilityTest, OnlyAnInterfaceThatIsUpRunningAndNotLoopbackWithAnIpAddressCounts) {
    sockaddr ipv4{};
    ipv4.sa_family = AF_INET;
    sockaddr ipv6{};
    ipv6.sa_family = AF_INET6;
    sockaddr link{};
    link.sa_family = AF_PACKET;
    const unsigned int upAndRunning = IFF_UP | IFF_RUNNING;
    const struct {
        const char* label;
        unsigned int flags;
        sockaddr* address;
        bool usable;
    } cases[] = {
        {"ethernet with IPv4", upAndRunning, &ipv4, true},
        {"ethernet with IPv6", upAndRunning, &ipv6, true},
        {"loopback", upAndRunning | IFF_LOOPBACK, &ipv4, false},
        {"down", IFF_RUNNING, &ipv4, false},
        {"up but not running", IFF_UP, &ipv4, false},
        {"link layer only", upAndRunning, &link, false},
        {"no address", upAndRunning, nullptr, false},
    };
    for (const auto& entry : cases) {
        ifaddrs single{};
        single.ifa_name = const_cast<char*>("eth0");
        single.ifa_flags = entry.flags;
        single.ifa_addr = entry.address;
        EXPECT_EQ(Reachability::hasUsableInterface(&single), entry.usable) << entry.label;

        // Behind an interface that does not count, it still decides.
        ifaddrs loopback{};
        loopback.ifa_name = const_cast<char*>("lo");
        loopback.ifa_flags = upAndRunning | IFF_LOOPBACK;
        loopback.ifa_addr = &ipv4;
        loopback.ifa_next = &single;
        EXPECT_EQ(Reachability::hasUsableInterface(&loopback), entry.usable) << entry.label;
    }
    EXPECT_FALSE(Reachability::hasUsableInterface(nullptr));
}

class ReachabilityOverrideTest : public nettest::LoopbackTest {};

TEST_F(ReachabilityOverrideTest, TheSettingForcesTheAnswerAndOfflineLeavesLoopbackWorking) {
    Settings::shared().override(platform::net::Reachability::overrideSetting, "online");
    EXPECT_TRUE(Reachability::isConnectedToNetwork());

    Settings::shared().override(platform::net::Reachability::overrideSetting, "offline");
    EXPECT_FALSE(Reachability::isConnectedToNetwork());

    server.answer("/ping", {.body = "pong"});
    nettest::AnswerCatcher<std::string> answer;
    client.requestData(HttpRequest::get(server.url("/ping")), answer.completion());
    ASSERT_TRUE(answer.wait());
    ASSERT_TRUE(answer.result().ok());
    EXPECT_EQ(answer.result().value(), "pong");
}

} // namespace
} // namespace platform::net
