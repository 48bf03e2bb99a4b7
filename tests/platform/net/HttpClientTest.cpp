#include "AnswerCatcher.h"
#include "LoopbackTest.h"
#include "platform/core/RunLoop.h"

#include <chrono>
#include <gtest/gtest.h>

namespace platform::net {
namespace {

using nettest::AnswerCatcher;
using testsupport::ScriptedAnswer;

class HttpClientTest : public nettest::LoopbackTest {};

TEST_F(HttpClientTest, FormPostReachesTheServerWithExactlyTheBodyAndHeaders) {
    HttpRequest request = HttpRequest::post(server.url("/Desktop/Scripts/v2/api2/"));
    request.setFormBody({{"command", "getAppData"}, {"appid", "KW PZ&1"}});
    request.headers.set("X-Client", "harrowmere");
    AnswerCatcher<std::string> answer;
    client.requestData(request, answer.completion());
    ASSERT_TRUE(answer.wait());
    ASSERT_EQ(server.requestCount(), 1u);

    const auto received = server.requests().front();
    EXPECT_EQ(received.method, "POST");
    EXPECT_EQ(received.path, "/Desktop/Scripts/v2/api2/");
    EXPECT_EQ(received.body, "appid=KW%20PZ%261&command=getAppData");
    EXPECT_EQ(received.header("Content-Type"), "application/x-www-form-urlencoded; charset=utf-8");
    EXPECT_EQ(received.header("Content-Length"), "36");
    EXPECT_EQ(received.header("X-Client"), "harrowmere");
    EXPECT_EQ(received.header("Expect"), std::nullopt);
}

TEST_F(HttpClientTest, PostBodiesGoOutAsGiven) {
    const struct {
        const char* label;
        HttpRequest request;
        std::string body;
        std::optional<std::string> contentType;
    } cases[] = {
        {"raw",
         [&] {
             HttpRequest r = HttpRequest::post(server.url("/raw"));
             r.body = "command=getAppData&appid=A%20B";
             r.headers.set("Content-Type", "application/x-www-form-urlencoded; charset=utf-8");
             return r;
         }(),
         "command=getAppData&appid=A%20B", "application/x-www-form-urlencoded; charset=utf-8"},
        {"json", HttpRequest::post(server.url("/json")).setJsonBody({{"name", "a\"b"}, {"n", 1}}),
         R"({"n":1,"name":"a\"b"})", "application/json"},
        {"none", HttpRequest::post(server.url("/none")), "", std::nullopt},
    };
    for (const auto& entry : cases) {
        AnswerCatcher<std::string> answer;
        client.requestData(entry.request, answer.completion());
        ASSERT_TRUE(answer.wait()) << entry.label;
        const auto received = server.requests().back();
        EXPECT_EQ(received.method, "POST") << entry.label;
        EXPECT_EQ(received.body, entry.body) << entry.label;
        EXPECT_EQ(received.header("Content-Type"), entry.contentType) << entry.label;
    }
}

TEST_F(HttpClientTest, GetCarriesItsParametersInTheQuery) {
    HttpRequest request = HttpRequest::get(server.url("/Development/Scripts/YouTubeDL/getvideo.php"));
    request.query = {{"videoid", "abc&list=x y"}};
    AnswerCatcher<std::string> answer;
    client.requestData(request, answer.completion());
    ASSERT_TRUE(answer.wait());
    const auto received = server.requests().front();
    EXPECT_EQ(received.method, "GET");
    EXPECT_EQ(received.query, "videoid=abc%26list%3Dx%20y");
    EXPECT_EQ(received.body, "");
}

TEST_F(HttpClientTest, AnswersCarryStatusHeadersAndBodyOnTheMainQueue) {
    server.answer("/data", {.status = 201, .headers = {{"X-Answer", "yes"}}, .body = "hello"});
    AnswerCatcher<std::string> answer;
    client.requestData(HttpRequest::get(server.url("/data")), answer.completion());
    ASSERT_TRUE(answer.wait());
    EXPECT_TRUE(answer.arrivedOnMain());
    ASSERT_TRUE(answer.result().ok());
    EXPECT_EQ(answer.result().value(), "hello");
    ASSERT_TRUE(answer.result().response());
    EXPECT_EQ(answer.result().response()->statusCode, 201);
    EXPECT_EQ(answer.result().response()->headers.value("x-answer"), "yes");
}

TEST_F(HttpClientTest, ARequestIsUnderWayUntilItsCompletionHasRunAnsweredOrCancelled) {
    server.answer("/data", {.body = "hello"});
    server.answer("/slow", {.body = "late", .delaySeconds = 5});
    EXPECT_EQ(client.requestsUnderWay(), 0);
    int underWayInCompletion = -1;
    AnswerCatcher<std::string> answer;
    client.requestData(HttpRequest::get(server.url("/data")), [&](HttpResult<std::string> result) {
        underWayInCompletion = client.requestsUnderWay();
        answer.completion()(std::move(result));
    });
    AnswerCatcher<std::string> slow;
    const RequestHandle handle = client.requestData(HttpRequest::get(server.url("/slow")), slow.completion());
    EXPECT_EQ(client.requestsUnderWay(), 2);

    ASSERT_TRUE(answer.wait());
    EXPECT_EQ(underWayInCompletion, 2);
    EXPECT_EQ(client.requestsUnderWay(), 1);
    handle.cancel();
    ASSERT_TRUE(slow.wait(2));
    EXPECT_EQ(client.requestsUnderWay(), 0);
}

TEST_F(HttpClientTest, JsonAllowsTopLevelFragmentsAndIgnoresStatusUnlessValidating) {
    server.answer("/fragment", {.body = "42", .contentType = "application/json"});
    server.answer("/missing",
                  {.status = 404, .body = R"({"error":"gone"})", .contentType = "application/json"});

    AnswerCatcher<Json> fragment;
    client.requestJson(HttpRequest::get(server.url("/fragment")), fragment.completion());
    AnswerCatcher<Json> unvalidated;
    client.requestJson(HttpRequest::get(server.url("/missing")), unvalidated.completion());
    ASSERT_TRUE(fragment.wait());
    ASSERT_TRUE(unvalidated.wait());

    ASSERT_TRUE(fragment.result().ok());
    EXPECT_EQ(fragment.result().value(), Json(42));
    ASSERT_TRUE(unvalidated.result().ok());
    EXPECT_EQ((unvalidated.result().value())["error"], "gone");
    EXPECT_EQ(unvalidated.result().response()->statusCode, 404);
}

TEST_F(HttpClientTest, TextIsReadInTheCharsetOfTheAnswer) {
    server.answer("/latin", {.body = "caf\xE9", .contentType = "text/plain; charset=ISO-8859-1"});
    server.answer("/bad", {.body = "caf\xE9", .contentType = "text/plain; charset=utf-8"});
    AnswerCatcher<std::string> latin;
    client.requestText(HttpRequest::get(server.url("/latin")), latin.completion());
    AnswerCatcher<std::string> bad;
    client.requestText(HttpRequest::get(server.url("/bad")), bad.completion());
    ASSERT_TRUE(latin.wait());
    ASSERT_TRUE(bad.wait());
    ASSERT_TRUE(latin.result().ok());
    EXPECT_EQ(latin.result().value(), "café");
    ASSERT_FALSE(bad.result().ok());
    EXPECT_EQ(bad.result().error().codeAs<HttpErrorKind>(), HttpErrorKind::cannotDecodeResponse);
}

TEST_F(HttpClientTest, FollowsRedirects) {
    server.answer("/old", {.status = 302, .headers = {{"Location", "/new"}}});
    server.answer("/new", {.body = "moved here"});
    AnswerCatcher<std::string> answer;
    client.requestData(HttpRequest::get(server.url("/old")), answer.completion());
    ASSERT_TRUE(answer.wait());
    ASSERT_TRUE(answer.result().ok());
    EXPECT_EQ(answer.result().value(), "moved here");
    EXPECT_EQ(answer.result().response()->url, server.url("/new"));
}

TEST_F(HttpClientTest, TheTimeoutCountsTimeWithoutDataNotTheWholeTransfer) {
    // Not compressed, so that each chunk goes out when it is written.
    server.answer("/trickle", {.body = "0123456789",
                               .contentType = "application/octet-stream",
                               .chunked = true,
                               .chunkBytes = 1,
                               .chunkIntervalSeconds = 0.1});
    server.answer("/stall", {.body = "0123456789",
                             .contentType = "application/octet-stream",
                             .chunked = true,
                             .chunkBytes = 5,
                             .chunkIntervalSeconds = 3});
    const struct {
        const char* path;
        bool succeeds;
    } cases[] = {{"/trickle", true}, {"/stall", false}};
    for (const auto& [path, succeeds] : cases) {
        HttpRequest request = HttpRequest::get(server.url(path));
        request.timeoutSeconds = 0.5;
        AnswerCatcher<std::string> answer;
        client.requestData(request, answer.completion());
        ASSERT_TRUE(answer.wait(5)) << path;
        if (succeeds) {
            ASSERT_TRUE(answer.result().ok()) << path << ": " << answer.result().error().message();
            EXPECT_EQ(answer.result().value(), "0123456789");
        } else {
            ASSERT_FALSE(answer.result().ok());
            EXPECT_EQ(answer.result().error().codeAs<HttpErrorKind>(), HttpErrorKind::timedOut);
        }
    }
}

TEST_F(HttpClientTest, TwoHundredParallelRequestsAllComplete) {
    server.answer("/item", {.body = "ok"});
    constexpr int count = 200;
    int succeeded = 0;
    int finished = 0;
    for (int i = 0; i < count; ++i) {
        HttpRequest request = HttpRequest::get(server.url("/item"));
        request.query = {{"n", std::to_string(i)}};
        client.requestData(request, [&](HttpResult<std::string> result) {
            ++finished;
            succeeded += result.ok() && result.value() == "ok";
        });
    }
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return finished == count; }, 60))
        << finished << " of " << count << " finished";
    EXPECT_EQ(succeeded, count);
    EXPECT_EQ(server.requestCount(), static_cast<std::size_t>(count));
}

TEST_F(HttpClientTest, CancellingEndsTheRequestWithACancelledError) {
    server.answer("/slow", {.body = "late", .delaySeconds = 5});
    AnswerCatcher<std::string> answer;
    const RequestHandle handle =
        client.requestData(HttpRequest::get(server.url("/slow")), answer.completion());
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return server.requestCount() == 1; }, 5));
    handle.cancel();
    ASSERT_TRUE(answer.wait(2));
    ASSERT_FALSE(answer.result().ok());
    EXPECT_EQ(answer.result().error().codeAs<HttpErrorKind>(), HttpErrorKind::cancelled);
    EXPECT_TRUE(answer.arrivedOnMain());

    // Cancelling again, or after the answer, changes nothing.
    handle.cancel();
    RunLoop::main().runUntil([] { return false; }, 0.1);
    EXPECT_EQ(answer.deliveries(), 1);
}

TEST_F(HttpClientTest, CancellingAnAnsweredRequestChangesNothing) {
    server.answer("/quick", {.body = "done"});
    AnswerCatcher<std::string> answer;
    const RequestHandle handle =
        client.requestData(HttpRequest::get(server.url("/quick")), answer.completion());
    ASSERT_TRUE(answer.wait());
    handle.cancel();
    RunLoop::main().runUntil([] { return false; }, 0.1);
    EXPECT_EQ(answer.deliveries(), 1);
    EXPECT_TRUE(answer.result().ok());
}

TEST_F(HttpClientTest, BodiesOverTheLimitFailInsteadOfFillingMemory) {
    // Of a type the server does not compress, so that the announced length is the body's.
    const std::string huge(HttpClient::maximumBodyBytes + 1, 'x');
    server.answer("/announced", {.body = huge, .contentType = "application/octet-stream"});
    server.answer("/chunked", {.body = huge, .contentType = "application/octet-stream", .chunked = true});
    for (const char* path : {"/announced", "/chunked"}) {
        AnswerCatcher<std::string> answer;
        client.requestData(HttpRequest::get(server.url(path)), answer.completion());
        ASSERT_TRUE(answer.wait(60)) << path;
        ASSERT_FALSE(answer.result().ok()) << path;
        EXPECT_EQ(answer.result().error().codeAs<HttpErrorKind>(), HttpErrorKind::responseTooLarge) << path;
        EXPECT_EQ(answer.result().error().message(), "The response is larger than 64 MB.");
    }
}

TEST_F(HttpClientTest, ADestroyedClientStopsAtOnceAndNeverCallsBack) {
    server.answer("/slow", {.body = "late", .delaySeconds = 5});
    int calls = 0;
    const auto started = std::chrono::steady_clock::now();
    RequestHandle handle;
    {
        HttpClient local;
        handle = local.requestData(HttpRequest::get(server.url("/slow")),
                                   [&](HttpResult<std::string>) { ++calls; });
        ASSERT_TRUE(RunLoop::main().runUntil([&] { return server.requestCount() == 1; }, 5));
    }
    handle.cancel();
    RunLoop::main().runUntil([] { return false; }, 0.2);
    EXPECT_EQ(calls, 0);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));
}

TEST_F(HttpClientTest, ExitingWithARequestUnderWayNeitherHangsNorCrashes) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    server.answer("/slow", {.body = "late", .delaySeconds = 5});
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EXIT(
        {
            client.requestData(HttpRequest::get(server.url("/slow")),
                               [](HttpResult<std::string>) { std::abort(); });
            RunLoop::main().runUntil([&] { return server.requestCount() == 1; }, 5);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));
}

} // namespace
} // namespace platform::net
