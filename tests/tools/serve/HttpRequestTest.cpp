/*
 * Feeds heads as text to parseRequestHead, which returns either an HttpRequest or a BadRequest
 * with the status to answer. No connection is involved: the tests look at the decoded fields, at
 * whether the connection may stay open, and at which status each kind of faulty head gets.
 */
#include "tools/serve/HttpRequest.h"

#include <gtest/gtest.h>

namespace harrowmere::serve {
namespace {

TEST(HttpRequestTest, TheHeadGivesMethodDecodedPathQueryAndFields) {
    // The head is untidy on purpose: an empty line comes first, one line ends in a bare newline,
    // and a value has spaces around it. Field names match in any case, so EXPECT counts and
    // x-spaced finds X-Spaced.
    const auto parsed = parseRequestHead("\r\nPOST /images/a%20b.png?x=1 HTTP/1.1\r\n"
                                         "Host: 127.0.0.1\r\nContent-Length: 12\r\n"
                                         "EXPECT: 100-continue\nX-Spaced:   value  \r\n");
    ASSERT_TRUE(std::holds_alternative<HttpRequest>(parsed));
    const auto& request = std::get<HttpRequest>(parsed);
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/images/a b.png");
    EXPECT_EQ(request.query, "x=1");
    EXPECT_EQ(request.contentLength, 12U);
    EXPECT_TRUE(request.expectsContinue);
    EXPECT_TRUE(request.keepAlive);
    EXPECT_EQ(request.header("x-spaced"), "value");
    EXPECT_EQ(request.header("host"), "127.0.0.1");
}

TEST(HttpRequestTest, ConnectionsCloseAsTheVersionAndTheClientSay) {
    // Version 1.1 stays open unless the client says close, in any case of letters; 1.0 without a
    // Connection field closes.
    const struct {
        std::string_view head;
        bool keepAlive;
    } cases[] = {
        {"GET / HTTP/1.1", true},
        {"GET / HTTP/1.1\r\nConnection: Close", false},
        {"GET / HTTP/1.0", false},
    };
    for (const auto& example : cases) {
        const auto parsed = parseRequestHead(example.head);
        ASSERT_TRUE(std::holds_alternative<HttpRequest>(parsed)) << example.head;
        EXPECT_EQ(std::get<HttpRequest>(parsed).keepAlive, example.keepAlive) << example.head;
    }
}

TEST(HttpRequestTest, HeadsThatCannotBeServedAnswerTheirStatus) {
    // A length that is no plain number is 400, but one of 23 digits is a number too large to
    // accept and gets 413. Two lengths that differ are 400, since the end of the body would be in
    // doubt. A chunked body gets 411, which asks for a length instead.
    const struct {
        std::string_view head;
        int status;
    } cases[] = {
        {"", 400},
        {"GET", 400},
        {"GET /", 400},
        {"GET relative HTTP/1.1", 400},
        {"G(T / HTTP/1.1", 400},
        {"GET / HTTP/2.0", 505},
        {"GET / FTP/1.0", 400},
        {"GET /%zz HTTP/1.1", 400},
        {"GET / HTTP/1.1\r\nNo colon here", 400},
        {"GET / HTTP/1.1\r\nBad Name: x", 400},
        {"GET / HTTP/1.1\r\nA: b\r\n folded", 400},
        {"POST / HTTP/1.1\r\nContent-Length: 5\r\nContent-Length: 6", 400},
        {"POST / HTTP/1.1\r\nContent-Length: -5", 400},
        {"POST / HTTP/1.1\r\nContent-Length: 5x", 400},
        {"POST / HTTP/1.1\r\nContent-Length: 99999999999999999999999", 413},
        {"POST / HTTP/1.1\r\nTransfer-Encoding: chunked", 411},
    };
    for (const auto& example : cases) {
        const auto parsed = parseRequestHead(example.head);
        ASSERT_TRUE(std::holds_alternative<BadRequest>(parsed)) << example.head;
        EXPECT_EQ(std::get<BadRequest>(parsed).status, example.status) << example.head;
    }
}

} // namespace
} // namespace harrowmere::serve
