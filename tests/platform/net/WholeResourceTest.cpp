#include "platform/net/WholeResource.h"

#include "LoopbackTest.h"

#include <fstream>
#include <gtest/gtest.h>

namespace platform::net {
namespace {

class WholeResourceTest : public nettest::LoopbackTest {};

TEST_F(WholeResourceTest, ReadsFilesAndHttpResourcesWhole) {
    const auto file = home() / "animation one.gif";
    std::ofstream(file, std::ios::binary) << std::string("GIF89a\0\x01", 8);
    const auto fromFile = readWholeResource(Url::fileUrl(file));
    ASSERT_TRUE(fromFile.ok());
    EXPECT_EQ(fromFile.value(), std::string("GIF89a\0\x01", 8));

    server.answer("/images/a.gif", {.body = "GIF bytes"});
    const auto fromServer = readWholeResource(*Url::fromString(server.url("/images/a.gif")));
    ASSERT_TRUE(fromServer.ok());
    EXPECT_EQ(fromServer.value(), "GIF bytes");
}

TEST_F(WholeResourceTest, MissingResourcesAndErrorPagesAreFailures) {
    server.answer("/missing.gif", {.status = 404, .body = "Not Found"});
    const struct {
        const char* label;
        Url url;
        HttpErrorKind kind;
    } cases[] = {
        {"missing file", Url::fileUrl(home() / "absent.gif"), HttpErrorKind::fileError},
        {"a folder", Url::fileUrl(home()), HttpErrorKind::fileError},
        {"error page", *Url::fromString(server.url("/missing.gif")), HttpErrorKind::unacceptableStatusCode},
        {"refused", *Url::fromString(nettest::closedPortUrl()), HttpErrorKind::cannotConnectToHost},
        {"other scheme", *Url::fromString("ftp://127.0.0.1/a.gif"), HttpErrorKind::invalidUrl},
    };
    for (const auto& entry : cases) {
        const auto result = readWholeResource(entry.url);
        ASSERT_FALSE(result.ok()) << entry.label;
        EXPECT_EQ(result.error().codeAs<HttpErrorKind>(), entry.kind) << entry.label;
    }
}

} // namespace
} // namespace platform::net
