#include "platform/net/FormEncoding.h"

#include "platform/net/RequestUrl.h"

#include <gtest/gtest.h>

namespace platform::net {
namespace {

TEST(FormEncodingTest, EncodesEveryByteButUnreservedCharacters) {
    const struct {
        std::string_view text;
        std::string_view encoded;
    } cases[] = {
        {"AZaz09-._~", "AZaz09-._~"},
        {"a b", "a%20b"},
        {"a+b&c=d?e/f#g%h", "a%2Bb%26c%3Dd%3Fe%2Ff%23g%25h"},
        {"café", "caf%C3%A9"},
        {std::string_view("\0\n\x7F\xFF", 4), "%00%0A%7F%FF"},
        {"", ""},
    };
    for (const auto& [text, encoded] : cases) {
        EXPECT_EQ(formEncodeComponent(text), encoded) << text;
    }
}

TEST(FormEncodingTest, JoinsPairsWithKeysInAscendingOrder) {
    EXPECT_EQ(formEncode({{"videoid", "a b"}, {"appid", "X1"}, {"command", "get"}}),
              "appid=X1&command=get&videoid=a%20b");
    // Equal keys keep the order they were given in.
    EXPECT_EQ(formEncode({{"b", "2"}, {"a", "first"}, {"b", "1"}, {"a", "second"}}),
              "a=first&a=second&b=2&b=1");
    EXPECT_EQ(formEncode({}), "");
}

TEST(RequestUrlTest, AppendsQueryParametersToTheUrl) {
    HttpRequest request = HttpRequest::get("http://example.com/flight");
    request.query = {{"platform", "ios"}, {"flightNumber", "UA 12"}, {"departureDate", "2024-01-02"}};
    EXPECT_EQ(composeRequestUrl(request),
              "http://example.com/flight?departureDate=2024-01-02&flightNumber=UA%2012&platform=ios");

    request.query = {{"map", "1"}};
    const struct {
        const char* url;
        const char* composed;
    } cases[] = {
        {"https://example.com/search?sort=%3D", "https://example.com/search?sort=%3D&map=1"},
        {"https://example.com/search?", "https://example.com/search?map=1"},
        {"https://example.com/search#top", "https://example.com/search?map=1#top"},
        {"https://example.com/search?a=1#top", "https://example.com/search?a=1&map=1#top"},
    };
    for (const auto& [url, composed] : cases) {
        request.url = Url::fromString(url);
        EXPECT_EQ(composeRequestUrl(request), composed) << url;
    }
}

TEST(RequestUrlTest, TakesOnlyAbsoluteHttpUrls) {
    for (const char* text : {"", "not a url", "/relative/path", "ftp://example.com/file",
                             "file:///etc/passwd", "http://exa mple.com/"}) {
        EXPECT_EQ(composeRequestUrl(HttpRequest::get(text)), std::nullopt) << text;
    }
    EXPECT_EQ(composeRequestUrl(HttpRequest::get("HTTP://Example.com/a")), "HTTP://Example.com/a");
}

} // namespace
} // namespace platform::net
