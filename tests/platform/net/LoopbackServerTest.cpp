#include "tests/support/LoopbackServer.h"

#include "AnswerCatcher.h"
#include "tests/support/FreshHomeTest.h"

#include <fstream>
#include <gtest/gtest.h>

namespace platform::net {
namespace {

class LoopbackServerTest : public testsupport::FreshHomeTest {};

TEST_F(LoopbackServerTest, ServesItsFolderBehindTheScriptedPaths) {
    std::filesystem::create_directories(home() / "site" / "snippets");
    std::ofstream(home() / "site" / "snippets" / "a.json") << R"({"Ostra_screens":[]})";
    std::ofstream(home() / "site" / "scripted.txt") << "from the folder";
    testsupport::LoopbackServer server(home() / "site");
    server.answer("/scripted.txt", {.body = "scripted"});

    const struct {
        const char* path;
        int status;
        std::string body;
        std::string contentType;
    } cases[] = {
        {"/snippets/a.json", 200, R"({"Ostra_screens":[]})", "application/json"},
        {"/scripted.txt", 200, "scripted", "text/plain"},
        {"/snippets/absent.json", 404, "Not Found", "text/plain"},
        {"/snippets", 404, "Not Found", "text/plain"},
    };
    for (const auto& entry : cases) {
        nettest::AnswerCatcher<std::string> answer;
        HttpClient::shared().requestData(HttpRequest::get(server.url(entry.path)), answer.completion());
        ASSERT_TRUE(answer.wait()) << entry.path;
        ASSERT_TRUE(answer.result().ok()) << entry.path;
        EXPECT_EQ(answer.result().response()->statusCode, entry.status) << entry.path;
        EXPECT_EQ(answer.result().value(), entry.body) << entry.path;
        EXPECT_EQ(answer.result().response()->headers.value("Content-Type"), entry.contentType) << entry.path;
    }
    ASSERT_EQ(server.requestCount(), std::size(cases));
    EXPECT_EQ(server.requests()[0].path, "/snippets/a.json");
}

} // namespace
} // namespace platform::net
