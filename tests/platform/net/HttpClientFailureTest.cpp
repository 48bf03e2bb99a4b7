#include "AnswerCatcher.h"
#include "LoopbackTest.h"
#include "platform/core/RunLoop.h"
#include "tests/support/RawAnswerServer.h"

#include <gtest/gtest.h>

namespace platform::net {
namespace {

using nettest::AnswerCatcher;
using testsupport::ScriptedAnswer;

class HttpClientFailureTest : public nettest::LoopbackTest {};

// Each failure arrives once, on the main queue, as an error with its text; never as a crash
// or a hang.
TEST_F(HttpClientFailureTest, EachFailureComesBackAsAnErrorOnTheMainQueue) {
    testsupport::HeaderFields endlessFields;
    for (int i = 0; i < 2000; ++i) {
        endlessFields.emplace_back("X-Field-" + std::to_string(i), std::string(1000, 'v'));
    }
    const struct {
        const char* label;
        std::optional<ScriptedAnswer> answer;
        HttpErrorKind kind;
        std::string_view description;
    } cases[] = {
        {"404", ScriptedAnswer{.status = 404, .body = "{}"}, HttpErrorKind::unacceptableStatusCode,
         "Response status code was unacceptable: 404."},
        {"500", ScriptedAnswer{.status = 500, .body = "{}"}, HttpErrorKind::unacceptableStatusCode,
         "Response status code was unacceptable: 500."},
        {"timeout", ScriptedAnswer{.body = "{}", .delaySeconds = 5}, HttpErrorKind::timedOut,
         "The request timed out."},
        {"refused", std::nullopt, HttpErrorKind::cannotConnectToHost, "Could not connect to the server."},
        {"not-json", ScriptedAnswer{.body = "<html>Service unavailable</html>", .contentType = "text/html"},
         HttpErrorKind::cannotDecodeResponse, ""},
        {"empty", ScriptedAnswer{.body = ""}, HttpErrorKind::zeroByteResource, "The response is empty."},
        {"dropped", ScriptedAnswer{.body = std::string(1000, '1'), .dropConnectionAfterBytes = 100},
         HttpErrorKind::networkConnectionLost, "The network connection was lost."},
        // curl itself stops reading header fields after a few hundred kilobytes.
        {"header-flood", ScriptedAnswer{.headers = endlessFields, .body = "{}"},
         HttpErrorKind::networkConnectionLost, ""},
    };
    for (const auto& entry : cases) {
        const std::string path = std::string("/") + entry.label;
        if (entry.answer) {
            server.answer(path, *entry.answer);
        }
        HttpRequest request = HttpRequest::get(entry.answer ? server.url(path) : nettest::closedPortUrl());
        request.validateStatus = true;
        request.timeoutSeconds = 0.3;
        AnswerCatcher<Json> answer;
        client.requestJson(request, answer.completion());
        ASSERT_TRUE(answer.wait(5)) << entry.label;
        RunLoop::main().runUntil([] { return false; }, 0.05);

        EXPECT_EQ(answer.deliveries(), 1) << entry.label;
        EXPECT_TRUE(answer.arrivedOnMain()) << entry.label;
        ASSERT_FALSE(answer.result().ok()) << entry.label;
        EXPECT_EQ(answer.result().error().codeAs<HttpErrorKind>(), entry.kind) << entry.label;
        if (!entry.description.empty()) {
            EXPECT_EQ(answer.result().error().message(), entry.description) << entry.label;
        }
        EXPECT_FALSE(answer.result().error().message().empty()) << entry.label;
    }
}

// curl calls such an answer an unsupported protocol, which is no fault of the address.
TEST_F(HttpClientFailureTest, AnAnswerThatIsNotHttpCouldNotBeRead) {
    for (const std::string& answer :
         std::vector<std::string>{"hello\n", "SSH-2.0-OpenSSH_9.2\r\n", std::string(100, '\x01')}) {
        testsupport::RawAnswerServer raw({.answer = answer});
        AnswerCatcher<Json> caught;
        client.requestJson(HttpRequest::get(raw.url("/")), caught.completion());
        ASSERT_TRUE(caught.wait(5));
        ASSERT_FALSE(caught.result().ok());
        EXPECT_EQ(caught.result().error().codeAs<HttpErrorKind>(), HttpErrorKind::badServerResponse)
            << answer;
        EXPECT_EQ(caught.result().error().message(), "The server's answer could not be read.");
    }
}

// A byte every tenth of a second keeps the time-out without data from ever passing; the
// whole-request deadline and the low-speed limit each end it.
TEST_F(HttpClientFailureTest, ATrickleEndsAtTheDeadlineOrBelowTheLowSpeedLimit) {
    testsupport::RawAnswerServer trickle(
        {.answer = "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n" + std::string(1000, 't'),
         .bytesPerTurn = 1,
         .interval = std::chrono::milliseconds(100)});
    HttpRequest limited = HttpRequest::get(trickle.url("/deadline"));
    limited.deadlineSeconds = 1;
    HttpRequest slow = HttpRequest::get(trickle.url("/slow"));
    slow.lowSpeedLimit = HttpRequest::LowSpeedLimit{1024, 1};
    for (const auto& request : {limited, slow}) {
        const auto started = std::chrono::steady_clock::now();
        AnswerCatcher<std::string> caught;
        client.requestData(request, caught.completion());
        ASSERT_TRUE(caught.wait(10));
        ASSERT_FALSE(caught.result().ok());
        EXPECT_EQ(caught.result().error().codeAs<HttpErrorKind>(), HttpErrorKind::timedOut);
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(4));
    }
}

TEST_F(HttpClientFailureTest, StatusFailuresKeepTheServersResponse) {
    server.answer("/missing", {.status = 404, .body = "nope"});
    HttpRequest request = HttpRequest::get(server.url("/missing"));
    request.validateStatus = true;
    AnswerCatcher<std::string> answer;
    client.requestData(request, answer.completion());
    ASSERT_TRUE(answer.wait());
    ASSERT_FALSE(answer.result().ok());
    ASSERT_TRUE(answer.result().response());
    EXPECT_EQ(answer.result().response()->statusCode, 404);
}

TEST_F(HttpClientFailureTest, UnusableRequestsFailWithoutGoingOut) {
    HttpRequest injected = HttpRequest::get(server.url("/a"));
    injected.headers.set("X-Name", "value\r\nX-Injected: yes");
    HttpRequest badName = HttpRequest::get(server.url("/a"));
    badName.headers.set("Bad Name", "value");
    const struct {
        const char* label;
        HttpRequest request;
        HttpErrorKind kind;
    } cases[] = {
        {"not a url", HttpRequest::get("not a url"), HttpErrorKind::invalidUrl},
        {"other scheme", HttpRequest::get("ftp://127.0.0.1/file"), HttpErrorKind::invalidUrl},
        {"file url", HttpRequest::get("file:///etc/hostname"), HttpErrorKind::invalidUrl},
        {"line break in a header", injected, HttpErrorKind::invalidRequest},
        {"blank in a header name", badName, HttpErrorKind::invalidRequest},
    };
    for (const auto& entry : cases) {
        AnswerCatcher<std::string> answer;
        client.requestData(entry.request, answer.completion());
        ASSERT_TRUE(answer.wait()) << entry.label;
        EXPECT_TRUE(answer.arrivedOnMain()) << entry.label;
        ASSERT_FALSE(answer.result().ok()) << entry.label;
        EXPECT_EQ(answer.result().error().codeAs<HttpErrorKind>(), entry.kind) << entry.label;
    }
    EXPECT_EQ(server.requestCount(), 0u);
}

} // namespace
} // namespace platform::net
