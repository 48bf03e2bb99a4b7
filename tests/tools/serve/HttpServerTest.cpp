/*
 * Runs a real HttpServer on a local port and talks to it through raw connections, so that the
 * tests decide exactly which bytes are sent and when. The fixture's start binds, installs a small
 * handler and returns the running server; each test then sends requests and reads the answers in
 * order. Covered are requests sent together, ranges, refusals, slow clients and stopping. The
 * handler reads the fixture's members, so a server must be gone before its fixture is, which the
 * tests ensure by holding it in a local variable.
 */
#include "tools/serve/HttpServer.h"

#include "tests/support/RawHttpConnection.h"

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>
#include <vector>

namespace harrowmere::serve {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testsupport::RawHttpConnection;

// Its 11 bytes are what the ranges on /text count on: the last five are bytes 6 to 10, "world".
constexpr std::string_view greeting = "hello world";

// Big enough to need many pieces, with every byte telling where it sits.
std::string patternedBytes(std::size_t size) {
    // Letters step by 7 modulo 26: a, h, o, v, c and so on. As 7 and 26 share no factor, the
    // pattern repeats only after 26 bytes, and a piece shifted by less than that does not match.
    std::string bytes(size, '\0');
    for (std::size_t at = 0; at < size; ++at) {
        bytes[at] = static_cast<char>('a' + at * 7 % 26);
    }
    return bytes;
}

class HttpServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        file = fs::temp_directory_path() / ("http-server-test-" + std::to_string(::getpid()));
        std::ofstream(file, std::ios::binary) << fileContents;
    }
    void TearDown() override { fs::remove(file); }

    // "/text" answers the greeting, "/file" the file from disk, "/echo" the request's body;
    // the rest is 404.
    std::unique_ptr<HttpServer> start(ServerLimits limits = {}) {
        // Port 0 lets the system choose a free port, so tests do not collide; clients ask the
        // server for the number.
        auto bound = HttpServer::bind(0, limits);
        EXPECT_TRUE(bound) << (bound ? "" : bound.error().message());
        auto server = std::move(bound).value();
        server->serve([this](const HttpRequest& request) {
            if (request.path == "/text") {
                return ServiceAnswer(200, "text/plain", std::string(greeting));
            }
            if (request.path == "/file") {
                // The file is opened anew for each request, so answers do not share a read
                // position.
                return ServiceAnswer("application/octet-stream",
                                     FileDescriptor(::open(file.c_str(), O_RDONLY | O_CLOEXEC)),
                                     fileContents.size());
            }
            if (request.path == "/echo") {
                return ServiceAnswer(200, "text/plain", request.method + " " + request.body);
            }
            return ServiceAnswer(404, "text/plain", "Not Found");
        });
        return server;
    }

    const std::string fileContents = patternedBytes(300'000);
    fs::path file;
};

TEST_F(HttpServerTest, ABusyPortIsRefused) {
    const auto first = start();
    // The first server is still alive and holds the port, so this bind has to fail.
    const auto second = HttpServer::bind(first->port());
    ASSERT_FALSE(second);
    EXPECT_NE(second.error().message().find("in use"), std::string::npos) << second.error().message();
}

TEST_F(HttpServerTest, RequestsOnOneConnectionAreAnsweredInTurn) {
    const auto server = start();
    RawHttpConnection client(server->port());
    // All four requests go out before any answer is read, so the server has to find where each one
    // ends. The length of 5 ends the body at "abcde", and the next GET starts right behind it.
    ASSERT_TRUE(client.send("GET /text HTTP/1.1\r\n\r\n"
                            "HEAD /file HTTP/1.1\r\n\r\n"
                            "POST /echo HTTP/1.1\r\nContent-Length: 5\r\n\r\nabcde"
                            "GET /file HTTP/1.1\r\nConnection: close\r\n\r\n"));
    const auto text = client.readAnswer();
    ASSERT_TRUE(text);
    EXPECT_EQ(text->status, 200);
    EXPECT_EQ(text->body, greeting);
    // A HEAD answer states the length of 300000 but has no body. Without the false, the reader
    // would take the answers that follow for that body.
    const auto head = client.readAnswer(false);
    ASSERT_TRUE(head);
    EXPECT_EQ(head->header("content-length"), std::to_string(fileContents.size()));
    EXPECT_EQ(head->header("accept-ranges"), "bytes");
    const auto echo = client.readAnswer();
    ASSERT_TRUE(echo);
    EXPECT_EQ(echo->body, "POST abcde");
    const auto whole = client.readAnswer();
    ASSERT_TRUE(whole);
    // Compared inside EXPECT_TRUE, so a failure does not print 300000 bytes.
    EXPECT_TRUE(whole->body == fileContents);
    EXPECT_EQ(whole->header("connection"), "close");
    EXPECT_TRUE(client.closedByServerWithin(1s));
}

TEST_F(HttpServerTest, ARangeOfAFileOrAnAnswerIsSentAlone) {
    const auto server = start();
    // Both ends of a range count, so 1000-70999 is 70000 bytes. A range past the end gets 416 with
    // the full size and no body, several ranges get the whole answer, and a 404 ignores the range.
    const struct {
        std::string_view path;
        std::string_view range;
        int status;
        std::string contentRange;
        std::string body;
    } cases[] = {
        {"/file", "bytes=299990-", 206, "bytes 299990-299999/300000", fileContents.substr(299'990)},
        {"/file", "bytes=1000-70999", 206, "bytes 1000-70999/300000", fileContents.substr(1000, 70'000)},
        {"/text", "bytes=-5", 206, "bytes 6-10/11", "world"},
        {"/text", "bytes=11-", 416, "bytes */11", ""},
        {"/text", "bytes=0-1,4-5", 200, "", std::string(greeting)},
        {"/missing", "bytes=0-1", 404, "", "Not Found"},
    };
    // One connection serves all rows, so a 416 or a 404 must leave it usable for the next request.
    RawHttpConnection client(server->port());
    for (const auto& example : cases) {
        ASSERT_TRUE(client.send("GET " + std::string(example.path) +
                                " HTTP/1.1\r\nRange: " + std::string(example.range) + "\r\n\r\n"));
        const auto answer = client.readAnswer();
        ASSERT_TRUE(answer) << example.range;
        EXPECT_EQ(answer->status, example.status) << example.range;
        EXPECT_EQ(answer->header("content-range"), example.contentRange) << example.range;
        EXPECT_TRUE(answer->body == example.body) << example.range;
    }
}

TEST_F(HttpServerTest, RequestsItWillNotReadAreRefusedAndTheConnectionClosed) {
    const auto server = start();
    // The two long cookies differ in their end: the second head is never finished, so it has to be
    // refused for its size alone, without waiting for the empty line.
    const struct {
        std::string request;
        int status;
    } cases[] = {
        // Ten megabytes are refused from the head, before any of the body is read.
        {"POST /echo HTTP/1.1\r\nContent-Length: 10485760\r\n\r\n" + std::string(1000, 'x'), 413},
        {"GET /text HTTP/1.1\r\nCookie: " + std::string(20'000, 'c') + "\r\n\r\n", 431},
        {"GET /text HTTP/1.1\r\nCookie: " + std::string(20'000, 'c'), 431},
        {"POST /echo HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nabcde\r\n0\r\n\r\n", 411},
        {"GET /text HTTP/3\r\n\r\n", 505},
        {"nonsense\r\n\r\n", 400},
    };
    for (const auto& example : cases) {
        // Each row needs a connection of its own, since the server closes it after refusing.
        RawHttpConnection client(server->port());
        client.send(example.request);
        const auto answer = client.readAnswer();
        ASSERT_TRUE(answer) << example.status;
        EXPECT_EQ(answer->status, example.status);
        EXPECT_TRUE(client.closedByServerWithin(2s)) << example.status;
    }
}

// Clients that send half a request, or nothing, neither delay others nor stay for ever.
TEST_F(HttpServerTest, SlowAndIdleClientsHoldNothingAndAreClosedInTime) {
    ServerLimits limits;
    limits.requestTimeout = 300ms;
    limits.idleTimeout = 300ms;
    const auto server = start(limits);
    std::vector<std::unique_ptr<RawHttpConnection>> slow;
    for (int client = 0; client < 40; ++client) {
        slow.push_back(std::make_unique<RawHttpConnection>(server->port()));
        // Twenty clients stop in the middle of a head and twenty send nothing, which puts both
        // time limits to use.
        if (client % 2 == 0) {
            slow.back()->send("GET /text HTTP/1.1\r\nHost: 127");
        }
    }
    const auto asked = std::chrono::steady_clock::now();
    RawHttpConnection prompt(server->port());
    prompt.send("GET /text HTTP/1.1\r\n\r\n");
    const auto answer = prompt.readAnswer();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->body, greeting);
    // The bound is below the 300 ms limits, so the prompt client cannot have been answered only
    // because the slow ones were dropped first.
    EXPECT_LT(std::chrono::steady_clock::now() - asked, 200ms);
    for (const auto& client : slow) {
        EXPECT_TRUE(client->closedByServerWithin(2s));
    }
}

TEST_F(HttpServerTest, StopsAtOnceWithClientsConnected) {
    // Started with the default limits, not the short ones of the test before, and not const, as
    // the test itself destroys the server.
    auto server = start();
    std::vector<std::unique_ptr<RawHttpConnection>> clients;
    for (int client = 0; client < 20; ++client) {
        clients.push_back(std::make_unique<RawHttpConnection>(server->port()));
        // Half of the clients leave a head unfinished, and the other half ask for the file and do
        // not read it, so the server is stopped while waiting both to read and to write.
        clients.back()->send(client % 2 == 0 ? "GET /text HTTP/1.1\r\n" : "GET /file HTTP/1.1\r\n\r\n");
    }
    // Gives the server time to take up the connections, so that stopping meets clients in the
    // middle of their requests.
    std::this_thread::sleep_for(50ms);
    const auto stopping = std::chrono::steady_clock::now();
    // Destroying the server is what stops it. The call has to return within half a second, and
    // afterwards every client has to find its connection closed.
    server.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - stopping, 500ms);
    for (const auto& client : clients) {
        EXPECT_TRUE(client->closedByServerWithin(1s));
    }
}

} // namespace
} // namespace harrowmere::serve
