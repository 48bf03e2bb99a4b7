#include "platform/net/internal/ResponseDecoding.h"

#include <gtest/gtest.h>

namespace platform::net {
namespace {

TEST(ResponseDecodingTest, TextIsReadInTheNamedCharsetOrDetected) {
    const struct {
        std::string_view body;
        std::string_view contentType;
        std::optional<std::string> text;
    } cases[] = {
        {"café", "text/plain; charset=utf-8", "café"},
        {"café", "text/plain; charset=\"UTF-8\"", "café"},
        {"caf\xE9", "text/plain; charset=utf-8", std::nullopt},
        {"caf\xE9", "text/html; Charset=ISO-8859-1", "café"},
        {"\x80", "text/plain; charset=windows-1252", "€"},
        {"abc", "text/plain; charset=no-such-charset", std::nullopt},
        {"café", "text/plain", "café"},
        {"caf\xE9", "", "café"},
        {"", "text/plain", ""},
    };
    for (const auto& [body, contentType, text] : cases) {
        EXPECT_EQ(textOf(body, contentType), text) << body << " / " << contentType;
    }
}

TEST(ResponseDecodingTest, JsonDepthBeyondTheLimitIsADecodingError) {
    const std::string deep = std::string(10000, '[') + std::string(10000, ']');
    const auto result = jsonResult(TransferOutcome{HttpResponse{"http://h/", 200, {}}, deep, {}, {}});
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().codeAs<HttpErrorKind>(), HttpErrorKind::cannotDecodeResponse);
    EXPECT_EQ(result.response()->statusCode, 200);
}

} // namespace
} // namespace platform::net
