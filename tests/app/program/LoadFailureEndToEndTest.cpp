/*
 * Runs the program against servers that answer wrongly or too slowly, and checks its exit status,
 * its standard error and what it shows. RawAnswerServer sends prepared bytes, at once or a few at
 * a time, so a test controls both the content and the pace of an answer. A configuration that
 * fails to load ends the run with status 3, whereas a picture still loading at its deadline is
 * only reported and the status stays 0. The slow cases lower the deadlines through environment
 * variables to keep the runs short.
 */
#include "tests/app/program/ProgramProcess.h"
#include "tests/support/RawAnswerServer.h"
#include "tools/serve/ConfigurationService.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace harrowmere::program {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using fixtures::runHarrowmere;
using Clock = std::chrono::steady_clock;

constexpr std::string_view dataUrlPath = "/Desktop/Scripts/v2/api/?command=getAppData&appid=A";

class LoadFailureEndToEndTest : public fixtures::WorkFolderTest {};

// Builds a whole response as raw bytes. Content-Length is counted from `body`, so the only faults
// in an answer are those a case puts there: an empty body is announced as 0, and the slow
// configuration below as 1002.
std::string httpAnswer(std::string_view statusLine, std::string_view contentType, std::string_view body) {
    return std::string(statusLine) + "\r\nContent-Type: " + std::string(contentType) +
           "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" +
           std::string(body);
}

// A run whose configuration does not load ends with exit status 3 and one line that says why;
// the alert says it too.
TEST_F(LoadFailureEndToEndTest, EachFailedLoadExitsThreeWithOneLineNamingTheReason) {
    const struct {
        const char* label;
        std::string answer;
        // Compared as a prefix, because the message for invalid JSON goes on after the colon with
        // details that are not pinned here.
        std::string line;
        std::string alertMessage;
    } cases[] = {
        {"500", httpAnswer("HTTP/1.1 500 Internal Server Error", "application/json", "{}"),
         "harrowmere: the configuration did not load: the server answered 500",
         "Response status code was unacceptable: 500."},
        {"empty", httpAnswer("HTTP/1.1 200 OK", "application/json", ""),
         "harrowmere: the configuration did not load: the configuration is empty",
         "The configuration is empty."},
        {"not HTTP", "hello\n",
         "harrowmere: the configuration did not load: the server's answer could not be read",
         "The server's answer could not be read."},
        {"not JSON", httpAnswer("HTTP/1.1 200 OK", "text/html", "<html>Service unavailable</html>"),
         "harrowmere: the configuration did not load: the response is not valid JSON: ", "not valid JSON"},
    };
    for (const auto& example : cases) {
        SCOPED_TRACE(example.label);
        testsupport::RawAnswerServer server({.answer = example.answer});
        const auto outcome =
            runHarrowmere({"--headless", "--data-url",
                           server.url("/Desktop/Scripts/v2/api/?command=getAppData&appid=A"), "--dump", "-"},
                          work);
        EXPECT_EQ(outcome.exitCode, 3);
        // Exactly one newline, together with the prefix check below, means the reason is the only
        // thing printed on standard error.
        EXPECT_EQ(std::ranges::count(outcome.standardError, '\n'), 1) << outcome.standardError;
        EXPECT_TRUE(outcome.standardError.starts_with(example.line)) << outcome.standardError;
        EXPECT_NE(outcome.standardOutput.find("alert \"Error\""), std::string::npos);
        EXPECT_NE(outcome.standardOutput.find(example.alertMessage), std::string::npos)
            << outcome.standardOutput;
    }
}

// A byte a second never lets the time-out without data pass; the deadline ends it.
TEST_F(LoadFailureEndToEndTest, AConfigurationThatTricklesFailsAsTimedOutAtItsDeadline) {
    // The body alone is 1000 spaces and 2 characters, so at a byte a second it needs more than 16
    // minutes. The spaces are valid JSON padding: the answer is slow, not malformed.
    testsupport::RawAnswerServer server(
        {.answer = httpAnswer("HTTP/1.1 200 OK", "application/json", std::string(1000, ' ') + "{}"),
         .bytesPerTurn = 1,
         .interval = 1s});
    const auto started = Clock::now();
    const auto outcome = runHarrowmere({"--headless", "--data-url", server.url(dataUrlPath), "--dump", "-"},
                                       work, {}, "HARROWMERE_CONFIGURATION_DEADLINE=2");
    // Leaves ample room for starting the program, yet stays far below the time the full answer
    // would take, so a run that waited for it would fail.
    EXPECT_LT(Clock::now() - started, 20s);
    EXPECT_EQ(outcome.exitCode, 3);
    EXPECT_EQ(outcome.standardError, "harrowmere: the configuration did not load: the request timed out\n");
    EXPECT_NE(outcome.standardOutput.find("The request timed out."), std::string::npos)
        << outcome.standardOutput;
}

TEST_F(LoadFailureEndToEndTest, AHeadlessRunEndsAtThePictureDeadlineNamingWhatIsStillLoading) {
    // 500 bytes at one every 500 ms take over four minutes, far past the deadline. The bytes are
    // no real PNG, which does not matter because the run ends before they have all arrived.
    testsupport::RawAnswerServer picture(
        {.answer = httpAnswer("HTTP/1.1 200 OK", "image/png", std::string(500, 'p')),
         .bytesPerTurn = 1,
         .interval = 500ms});
    const auto site = work / "site";
    fs::create_directories(site / "apps");
    // The picture's server is started first because its address is written into this file. The
    // stream is a temporary, so the file is flushed and closed at the end of the statement, before
    // the service that reads the folder starts.
    std::ofstream(site / "apps" / "SLOW.json") << R"({"Ostra_appConfig": {"Ostra_items": [{
        "Ostra_themes": [{"itemId": "theme", "backgroundColor": "#2E8B57"}],
        "Ostra_tabs": [],
        "Ostra_screens": [{"itemId": "home", "itemType": "OstraViewController", "itemNickname": "Home",
                           "backgroundImageURLSmallDevice": ")"
                                               << picture.url("/slow.png") << R"("}]}]}})";
    const auto service = serve::ConfigurationService::start(site);
    ASSERT_NE(service, nullptr);
    const auto started = Clock::now();
    const auto outcome = runHarrowmere({"--headless", "--data-url", service->dataURL("SLOW")}, work, {},
                                       "HARROWMERE_PICTURE_DEADLINE=2");
    EXPECT_LT(Clock::now() - started, 20s);
    // The configuration did load, so a missing picture does not make the run a failure.
    EXPECT_EQ(outcome.exitCode, 0) << outcome.standardError;
    // Compared whole: the picture's address must be the only thing reported.
    EXPECT_EQ(outcome.standardError, "harrowmere: still loading " + picture.url("/slow.png") + "\n");
}

} // namespace
} // namespace harrowmere::program
