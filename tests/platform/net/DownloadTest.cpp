#include "AnswerCatcher.h"
#include "LoopbackTest.h"
#include "platform/core/FileContents.h"

#include <fstream>
#include <gtest/gtest.h>

namespace platform::net {
namespace {

using nettest::AnswerCatcher;

std::vector<std::string> namesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        names.push_back(entry.path().filename().string());
    }
    std::ranges::sort(names);
    return names;
}

class DownloadTest : public nettest::LoopbackTest {
protected:
    AnswerCatcher<std::filesystem::path> download(const std::string& path, DownloadDestination destination,
                                                  bool validate = false) {
        HttpRequest request = HttpRequest::get(server.url(path));
        request.validateStatus = validate;
        AnswerCatcher<std::filesystem::path> answer;
        client.download(request, std::move(destination), answer.completion());
        EXPECT_TRUE(answer.wait());
        return answer;
    }

    std::filesystem::path documents() const { return home() / "Documents"; }
};

TEST_F(DownloadTest, ACompleteDownloadLandsInItsDestination) {
    server.answer("/packs/pack.mcpack", {.body = std::string(300000, 'z')});
    const auto target = documents() / "new" / "folder" / "pack.mcpack";
    const auto answer = download("/packs/pack.mcpack", {target, false, true});
    ASSERT_TRUE(answer.result().ok());
    EXPECT_EQ(answer.result().value(), target);
    EXPECT_EQ(platform::readFileContents(target), std::string(300000, 'z'));
    EXPECT_EQ(namesIn(target.parent_path()), std::vector<std::string>{"pack.mcpack"});
}

TEST_F(DownloadTest, TheDestinationNeverHoldsAPartialFile) {
    const std::string body(64 * 1024, 'p');
    server.answer("/slow.mcpack", {.body = body,
                                   .contentType = "application/octet-stream",
                                   .chunked = true,
                                   .chunkBytes = 4096,
                                   .chunkIntervalSeconds = 0.01});
    const auto target = documents() / "slow.mcpack";
    AnswerCatcher<std::filesystem::path> answer;
    client.download(HttpRequest::get(server.url("/slow.mcpack")), {target, false, true}, answer.completion());
    bool onlyEverComplete = true;
    ASSERT_TRUE(RunLoop::main().runUntil(
        [&] {
            if (std::filesystem::exists(target)) {
                onlyEverComplete &= platform::readFileContents(target) == body;
            }
            return answer.arrived();
        },
        10));
    EXPECT_TRUE(onlyEverComplete);
    ASSERT_TRUE(answer.result().ok());
    EXPECT_EQ(platform::readFileContents(target), body);
}

TEST_F(DownloadTest, AFailedOrCancelledDownloadLeavesNoFile) {
    server.answer("/dropped", {.body = std::string(100000, 'a'), .dropConnectionAfterBytes = 50000});
    server.answer("/slow", {.body = "late", .delaySeconds = 5});
    std::filesystem::create_directories(documents());

    const auto dropped = download("/dropped", {documents() / "dropped.zip"});
    ASSERT_FALSE(dropped.result().ok());
    EXPECT_EQ(dropped.result().error().codeAs<HttpErrorKind>(), HttpErrorKind::networkConnectionLost);

    AnswerCatcher<std::filesystem::path> cancelled;
    const RequestHandle handle = client.download(HttpRequest::get(server.url("/slow")),
                                                 {documents() / "slow.zip"}, cancelled.completion());
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return server.requestCount() == 2; }, 5));
    handle.cancel();
    ASSERT_TRUE(cancelled.wait());
    ASSERT_FALSE(cancelled.result().ok());
    EXPECT_EQ(cancelled.result().error().codeAs<HttpErrorKind>(), HttpErrorKind::cancelled);

    EXPECT_EQ(namesIn(documents()), std::vector<std::string>{});
}

TEST_F(DownloadTest, APreviousFileIsReplacedOnlyWhenAskedFor) {
    server.answer("/file", {.body = "new"});
    std::filesystem::create_directories(documents());
    const auto target = documents() / "file.txt";
    std::ofstream(target) << "old";

    const auto kept = download("/file", {target, false, false});
    ASSERT_FALSE(kept.result().ok());
    EXPECT_EQ(kept.result().error().codeAs<HttpErrorKind>(), HttpErrorKind::fileError);
    EXPECT_EQ(platform::readFileContents(target), "old");

    const auto replaced = download("/file", {target, true, false});
    ASSERT_TRUE(replaced.result().ok());
    EXPECT_EQ(platform::readFileContents(target), "new");
    EXPECT_EQ(namesIn(documents()), std::vector<std::string>{"file.txt"});
}

TEST_F(DownloadTest, AMissingFolderFailsUnlessItMayBeCreated) {
    server.answer("/file", {.body = "data"});
    const auto answer = download("/file", {documents() / "absent" / "file.txt", true, false});
    ASSERT_FALSE(answer.result().ok());
    EXPECT_EQ(answer.result().error().codeAs<HttpErrorKind>(), HttpErrorKind::fileError);
    EXPECT_FALSE(std::filesystem::exists(documents() / "absent"));
}

TEST_F(DownloadTest, AnErrorPageIsSavedUnlessTheStatusIsValidated) {
    server.answer("/gone.mcpack", {.status = 404, .body = "Not here"});
    std::filesystem::create_directories(documents());

    const auto saved = download("/gone.mcpack", {documents() / "saved.mcpack"});
    ASSERT_TRUE(saved.result().ok());
    EXPECT_EQ(saved.result().response()->statusCode, 404);
    EXPECT_EQ(platform::readFileContents(documents() / "saved.mcpack"), "Not here");

    const auto validated = download("/gone.mcpack", {documents() / "validated.mcpack"}, true);
    ASSERT_FALSE(validated.result().ok());
    EXPECT_EQ(validated.result().error().codeAs<HttpErrorKind>(), HttpErrorKind::unacceptableStatusCode);
    EXPECT_EQ(namesIn(documents()), std::vector<std::string>{"saved.mcpack"});
}

} // namespace
} // namespace platform::net
