#pragma once

#include "platform/net/HttpClient.h"
#include "tests/support/FreshHomeTest.h"
#include "tests/support/LoopbackServer.h"

#include <string>

namespace nettest {

// A fresh home, a loopback server and the shared client.
class LoopbackTest : public testsupport::FreshHomeTest {
protected:
    testsupport::LoopbackServer server;
    platform::net::HttpClient& client = platform::net::HttpClient::shared();
};

// The URL of a port on 127.0.0.1 that nothing listens on.
std::string closedPortUrl();

} // namespace nettest
