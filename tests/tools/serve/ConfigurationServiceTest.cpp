/*
 * Drives the service in two ways over one site made on disk: straight through ServedFolder, where
 * requests are plain calls, and through ConfigurationService over real connections. The fixture
 * builds the site afresh for each test, with a file beside it that must never be served and links,
 * a pipe and a socket within it. Tests that need only one answer go through ask; those about state
 * kept between requests hold a ServedFolder themselves. The text "outside" marks the forbidden
 * file, so finding it in a body means that a path got out.
 */
#include "tools/serve/ConfigurationService.h"

#include "platform/net/HttpClient.h"
#include "tests/support/RawHttpConnection.h"
#include "tools/serve/ServedFolder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace harrowmere::serve {
namespace {

namespace fs = std::filesystem;

void writeFile(const fs::path& file, const std::string& contents) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << contents;
}

class ConfigurationServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time apart; remove_all clears
        // what an earlier process with the same id may have left.
        base = fs::temp_directory_path() / ("serve-test-" + std::to_string(::getpid()));
        fs::remove_all(base);
        // Lies in base, one level above the served folder, so a single ".." from the site reaches
        // it.
        writeFile(base / "secret.txt", "outside");
        writeFile(folder() / "apps" / "DEMO1.json", R"({"image": "{{service}}/images/a.png"})");
        writeFile(folder() / "images" / "a.png", "png bytes");
        writeFile(folder() / "Desktop" / "Scripts" / "v2" / "GetApps.php", R"({"result": []})");
        writeFile(folder() / "search" / "sss.json", R"([["{{service}}"]])");
        writeFile(folder() / "search" / "plain", "as it is");
        writeFile(folder() / "livemap.html", "<!DOCTYPE html><title>Traffic</title>");
        // Two ways out by link: "escape" is a folder link back to base, above the site, and
        // EVIL.json has the name of an ordinary app but leads to the secret file.
        fs::create_directory_symlink(base, folder() / "escape");
        fs::create_symlink(base / "secret.txt", folder() / "apps" / "EVIL.json");
        ::mkfifo((folder() / "pipe").c_str(), 0600);
        // Binding is what creates the socket's entry in the folder. Nothing listens on it or
        // connects; the descriptor is held until TearDown.
        listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const auto socketPath = (folder() / "socket").string();
        // Copies at most one byte less than the array holds, and the address starts zeroed, so the
        // path keeps its terminating zero.
        socketPath.copy(address.sun_path, sizeof address.sun_path - 1);
        ASSERT_EQ(::bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    }
    void TearDown() override {
        ::close(listening);
        fs::remove_all(base);
    }

    fs::path folder() const { return base / "site"; }
    // Opens the folder anew for each call, so nothing made for one request is there for the next.
    // The address is only text to be filled in; no connection is made to that port.
    ServiceAnswer ask(std::string_view method, std::string_view path, std::string_view body = {}) const {
        const auto served = ServedFolder::open(folder(), "http://127.0.0.1:8");
        return served->answer(method, path, body);
    }

    fs::path base;
    int listening = -1;
};

TEST_F(ConfigurationServiceTest, TheConfigurationPostAnswersTheAppsFileWithTheServiceAddress) {
    const auto answer = ask("POST", configurationEndpointPath, "command=getAppData&appid=DEMO1");
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.contentType, "application/json; charset=utf-8");
    EXPECT_EQ(answer.body(), R"({"image": "http://127.0.0.1:8/images/a.png"})");
}

TEST_F(ConfigurationServiceTest, ConfigurationPostsThatNameNoAppOrAreNoFormAreRefused) {
    // An id that is well formed but has no file is 404, and one whose file is a link out is 403.
    // Ids made of dots or holding a slash are 400, encoded or not. The last row has a valid
    // command and app, yet the field with an empty name before them spoils the whole form.
    const struct {
        std::string_view body;
        int status;
    } cases[] = {
        {"command=getAppData&appid=NOSUCHAPP", 404},
        {"command=getAppData&appid=EVIL", 403},
        {"command=getAppData&appid=../secret", 400},
        {"command=getAppData&appid=%2E%2E", 400},
        {"command=getAppData", 400},
        {"appid=DEMO1", 400},
        {"command=other&appid=DEMO1", 400},
        {"", 400},
        {"command", 400},
        {"=x&command=getAppData&appid=DEMO1", 400},
    };
    for (const auto& example : cases) {
        const auto answer = ask("POST", configurationEndpointPath, example.body);
        EXPECT_EQ(answer.status, example.status) << example.body;
        EXPECT_EQ(answer.body().find("outside"), std::string::npos) << example.body;
    }
}

TEST_F(ConfigurationServiceTest, OtherPathsAreFilesOfTheFolderAndNeverOutsideIt) {
    const struct {
        std::string path;
        int status;
        std::string_view contentType;
    } cases[] = {
        {"/images/a.png", 200, "image/png"},
        {"/Desktop/Scripts/v2/GetApps.php", 200, "application/json; charset=utf-8"},
        {"/images/missing.png", 404, "text/plain"},
        {"/search/sss", 200, "application/json; charset=utf-8"},
        {"/search/plain", 200, "application/octet-stream"},
        {"/search/none", 404, "text/plain"},
        {"/livemap", 200, "text/html"},
        {"/../secret", 403, "text/plain"},
        {"/images", 404, "text/plain"},
        {"/../secret.txt", 403, "text/plain"},
        {"/images/../../secret.txt", 403, "text/plain"},
        {"/escape/secret.txt", 403, "text/plain"},
        // A pipe would hang the service; a socket is no file either.
        {"/pipe", 403, "text/plain"},
        {"/socket", 403, "text/plain"},
        // Names too long for the file system name no file.
        {"/images/" + std::string(300, 'n'), 404, "text/plain"},
        {"/" + std::string(300, 'n') + "/a.png", 404, "text/plain"},
    };
    for (const auto& example : cases) {
        const auto answer = ask("GET", example.path);
        EXPECT_EQ(answer.status, example.status) << example.path;
        EXPECT_EQ(answer.contentType, example.contentType) << example.path;
        EXPECT_EQ(answer.body().find("outside"), std::string::npos) << example.path;
    }
    // The placeholder is filled in as well when the file was found by its name without the
    // extension.
    EXPECT_EQ(ask("GET", "/search/sss").body(), R"([["http://127.0.0.1:8"]])");
}

TEST_F(ConfigurationServiceTest, AFilledInFileIsMadeOncePerVersionAndShared) {
    // One ServedFolder answers all the requests here, as what it keeps between them is what is
    // tested.
    const auto served = ServedFolder::open(folder(), "http://127.0.0.1:8");
    const auto first = served->answer("POST", configurationEndpointPath, "command=getAppData&appid=DEMO1");
    const auto again = served->answer("GET", "/apps/DEMO1.json", {});
    EXPECT_EQ(first.text, again.text);
    // The new contents are as long as the old, a.png becoming b.png, so the size of the file alone
    // cannot show that it changed.
    writeFile(folder() / "apps" / "DEMO1.json", R"({"image": "{{service}}/images/b.png"})");
    const auto changed = served->answer("GET", "/apps/DEMO1.json", {});
    EXPECT_NE(changed.text, first.text);
    EXPECT_EQ(changed.body(), R"({"image": "http://127.0.0.1:8/images/b.png"})");
    // An answer handed out earlier keeps its text after the file is rewritten.
    EXPECT_EQ(first.body(), R"({"image": "http://127.0.0.1:8/images/a.png"})");
}

// The service may run inside the program, which stops reading an answer past its size limit.
TEST_F(ConfigurationServiceTest, AClientThatStopsMidFileLeavesTheServiceServing) {
    { std::ofstream(folder() / "big.mp4"); }
    // Extends the empty file to ten million bytes past the client's limit without writing them one
    // by one.
    fs::resize_file(folder() / "big.mp4", platform::net::HttpClient::maximumBodyBytes + 10'000'000);
    const auto service = ConfigurationService::start(folder());
    ASSERT_NE(service, nullptr);
    platform::net::HttpClient client;
    // Each round leaves in two ways: the client gives up at its size limit, and the raw connection
    // takes only the head, then closes at the end of the round with the body unread.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const auto big =
            client.fetchBlocking(platform::net::HttpRequest::get(service->address() + "/big.mp4"));
        EXPECT_FALSE(big.ok());
        testsupport::RawHttpConnection raw(service->port());
        raw.send("GET /big.mp4 HTTP/1.1\r\n\r\n");
        raw.readAnswer(false);
    }
    // The real check: after six abandoned downloads an ordinary request is still answered in full.
    const auto small =
        client.fetchBlocking(platform::net::HttpRequest::get(service->address() + "/images/a.png"));
    ASSERT_TRUE(small.ok());
    EXPECT_EQ(small.value(), "png bytes");
}

TEST_F(ConfigurationServiceTest, ServesOnLoopbackAndNamesTheDataUrlOfEachApp) {
    writeFile(folder() / "apps" / "ANOTHER.json", "{}");
    writeFile(folder() / "apps" / "notes.txt", "");
    const auto service = ConfigurationService::start(folder());
    ASSERT_NE(service, nullptr);
    // The ids are the names of the .json files without their extension, in sorted order. Neither
    // notes.txt nor EVIL.json, the link out of the folder, is among them.
    EXPECT_EQ(service->appIds(), (std::vector<std::string>{"ANOTHER", "DEMO1"}));
    EXPECT_EQ(service->dataURL("DEMO1"),
              service->address() + "/Desktop/Scripts/v2/api/?command=getAppData&appid=DEMO1");

    platform::net::HttpClient client;
    auto post = platform::net::HttpRequest::post(service->address() + std::string(configurationEndpointPath));
    post.body = "command=getAppData&appid=DEMO1";
    const auto configuration = client.fetchBlocking(post);
    ASSERT_TRUE(configuration.response());
    EXPECT_EQ(configuration.response()->statusCode, 200);
    // The expected text is built from the address of the running service, since the test does not
    // choose the port.
    EXPECT_EQ(configuration.value(), R"({"image": ")" + service->address() + R"(/images/a.png"})");

    // Copies the working request and changes only its body, so the app id is the one difference
    // between the 200 and the 404.
    const auto unknown = [&] {
        auto request = post;
        request.body = "command=getAppData&appid=UNKNOWN";
        return client.fetchBlocking(request);
    }();
    ASSERT_TRUE(unknown.response());
    EXPECT_EQ(unknown.response()->statusCode, 404);

    // Encoded dots reach the service as "..", past the client's own clean-up of the path.
    const auto climbing = client.fetchBlocking(
        platform::net::HttpRequest::get(service->address() + "/images/%2E%2E/%2E%2E/secret.txt"));
    ASSERT_TRUE(climbing.response());
    EXPECT_EQ(climbing.response()->statusCode, 403);
}

// Starting reports failure as a null pointer, which callers have to check before they use the
// service.
TEST_F(ConfigurationServiceTest, AFolderThatIsNotThereIsNotServed) {
    EXPECT_EQ(ConfigurationService::start(base / "missing"), nullptr);
}

} // namespace
} // namespace harrowmere::serve
