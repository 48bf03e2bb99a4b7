#include "AnswerCatcher.h"
#include "LoopbackTest.h"
#include "platform/core/Url.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace platform::net {
namespace {

using nettest::AnswerCatcher;

class UrlVerdictTest : public nettest::LoopbackTest {};

// One verdict on an address: a text the platform's URL refuses never goes out, and one it takes
// goes out exactly as it was written (less its fragment), not as another parser reads it.
TEST_F(UrlVerdictTest, ThePlatformsVerdictIsWhatTheClientSends) {
    const struct {
        std::string suffix;
        // The request target the server receives; nothing when the platform refuses the text.
        std::optional<std::string> sent;
    } probes[] = {
        {"/plain", "/plain"},
        {"/a/./b/../c", "/a/./b/../c"},
        {"", "/"},
        {"/a%20b", "/a%20b"},
        {"/%7E/%2F", "/%7E/%2F"},
        {"/p?q=%41&r=/1:2@", "/p?q=%41&r=/1:2@"},
        {"/p!$&'()*+,;=:@", "/p!$&'()*+,;=:@"},
        {"/p?q#fragment", "/p?q"},
        {"/a|b", std::nullopt},
        {"/{a}", std::nullopt},
        {"/%zz", std::nullopt},
        {"/a b", std::nullopt},
        {"/p?q=[x]", std::nullopt},
        {"/a\\b", std::nullopt},
        {"/caf\xC3\xA9", std::nullopt},
        {"/p\"q", std::nullopt},
    };
    for (const auto& probe : probes) {
        const std::string text = server.baseUrl() + probe.suffix;
        SCOPED_TRACE(text);
        EXPECT_EQ(Url::fromString(text).has_value(), probe.sent.has_value());

        const std::size_t before = server.requestCount();
        AnswerCatcher<std::string> answer;
        client.requestData(HttpRequest::get(text), answer.completion());
        ASSERT_TRUE(answer.wait(5));
        if (!probe.sent) {
            ASSERT_FALSE(answer.result().ok());
            EXPECT_EQ(answer.result().error().codeAs<HttpErrorKind>(), HttpErrorKind::invalidUrl);
            EXPECT_EQ(server.requestCount(), before);
            continue;
        }
        ASSERT_TRUE(answer.result().ok()) << answer.result().error().message();
        ASSERT_EQ(answer.result().response()->statusCode, 404);
        ASSERT_EQ(server.requestCount(), before + 1);
        EXPECT_EQ(server.requests().back().target, *probe.sent);
    }
}

TEST_F(UrlVerdictTest, PortsOutsideSixteenBitsAreRefused) {
    for (const char* text : {"http://127.0.0.1:65536/", "http://127.0.0.1:99999/", "http://127.0.0.1:-1/",
                             "http://127.0.0.1:4294967377/"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(Url::fromString(text));
        AnswerCatcher<std::string> answer;
        client.requestData(HttpRequest::get(text), answer.completion());
        ASSERT_TRUE(answer.wait(5));
        ASSERT_FALSE(answer.result().ok());
        EXPECT_EQ(answer.result().error().codeAs<HttpErrorKind>(), HttpErrorKind::invalidUrl);
    }
    EXPECT_EQ(Url::fromString("http://h:65535/")->port(), 65535);
    EXPECT_EQ(Url::fromString("http://h:0/")->port(), 0);
}

} // namespace
} // namespace platform::net
