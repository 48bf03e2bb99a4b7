/*
 * Checks the step after parsing, in which placeholder screens of type Quor_JSONSnippet are
 * resolved: the file each one names is fetched, its screens are appended to the model, and a
 * finish callback runs when the fetches are through. The tests call completeConfigurationLoad or
 * checkJSON directly with their own client, model and LoadGeneration, so no manager takes part. A
 * generation stands for one load; once superseded, that load may no longer touch the model, print
 * or finish. The printed console lines, with their numbers and order, are checked as part of the
 * behaviour.
 */
#include "runtime/JsonSnippetScreens.h"

#include "platform/core/ConsoleLog.h"
#include "platform/core/RunLoop.h"
#include "platform/net/HttpClient.h"
#include "runtime/AdSettings.h"
#include "runtime/ConfigurationParse.h"
#include "tests/runtime/RuntimeFixtures.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/system/SystemFixture.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace harrowmere {
namespace {

using platform::Json;

constexpr double networkTimeout = 10;

// Keeps the model's order, which for snippet screens is the order in which their files answered.
std::vector<std::string> itemIds(const VelkApplication& model) {
    std::vector<std::string> ids;
    for (const auto& screen : model.screens) {
        ids.push_back(screen->itemId);
    }
    return ids;
}

// Stands in for a parsed placeholder: the type marks it, and jsonVars holds the settings in which
// checkJSON looks for textFileURL.
std::shared_ptr<VelkScreen> placeholder(Json settings) {
    auto screen = std::make_shared<VelkScreen>();
    screen->itemType = "Quor_JSONSnippet";
    screen->jsonVars = std::make_shared<const Json>(std::move(settings));
    return screen;
}

class JsonSnippetScreensTest : public fixtures::SystemFixture {
protected:
    void SetUp() override {
        SystemFixture::SetUp();
        model = std::make_shared<VelkApplication>();
        // The same model is both shared and passed to the calls, because lookups such as
        // getScreenDataByItemId go through the shared one.
        VelkApplication::setShared(model);
    }

    void serveJson(const std::string& path, std::string body, double delaySeconds = 0) {
        testsupport::ScriptedAnswer answer;
        answer.body = std::move(body);
        answer.contentType = "application/json";
        answer.delaySeconds = delaySeconds;
        server.answer(path, std::move(answer));
    }

    // The console lines of one fetch, without the lines of other kinds.
    std::vector<std::string> snippetLines() const {
        std::vector<std::string> lines = console.lines();
        // The predicate names the lines to drop. Those with one of the three prefixes stay in
        // printed order, so tests can compare the whole list.
        std::erase_if(lines, [](const std::string& line) {
            return !line.starts_with("REQUEST") && !line.starts_with("Error Parsing") &&
                   !line.starts_with("Dispatch");
        });
        return lines;
    }

    testsupport::LoopbackServer server;
    platform::net::HttpClient client;
    platform::ConsoleCapture console;
    std::shared_ptr<VelkApplication> model;
    AdSettings adSettings;
};

TEST_F(JsonSnippetScreensTest, AValidConfigurationWithSnippetsAnsweredInReverseOrderBecomesTheModel) {
    // The first placeholder's file answers last: its screens come last.
    serveJson("/snippets/a.json", fixtures::fixtureText("snippets/a.json", server.baseUrl()), 0.4);
    serveJson("/snippets/b.json", fixtures::fixtureText("snippets/b.json", server.baseUrl()));
    auto parsed =
        parseConfiguration(fixtures::fixtureJson("configuration.json", server.baseUrl()), *model, adSettings);
    ASSERT_TRUE(parsed.ok()) << parsed.error().message();

    int finished = 0;
    completeConfigurationLoad(
        *parsed, model, LoadGeneration(), [&] { ++finished; }, client);
    // Still the configuration's own six screens: the fetches have been started, but no answer is
    // taken in before the run loop turns.
    EXPECT_EQ(model->screens.size(), 6U);
    ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return finished > 0; }, networkTimeout));

    EXPECT_EQ(itemIds(*model), (std::vector<std::string>{"home", "ads", "snippetA", "snippetB", "widget", "",
                                                         "fromB", "moreAds", "nested", "fromA", "home"}));
    // The number counts answers, not placeholders: b.json belongs to the second placeholder but
    // answers first and gets 1. The closing line comes after both files.
    EXPECT_EQ(snippetLines(), (std::vector<std::string>{
                                  "REQUEST JSON SNIPPET 1 FIRED",
                                  "REQUEST HAS SEARCHED " + server.baseUrl() + "/snippets/b.json",
                                  "REQUEST JSON SNIPPET 2 FIRED",
                                  "REQUEST HAS SEARCHED " + server.baseUrl() + "/snippets/a.json",
                                  "Dispatch Group: All TeskSnipper_screens searched",
                              }));
    // Indexes 0 to 5 are the configuration's screens, so 6 is the first one from a snippet file.
    const VelkScreen& fromB = *model->screens[6];
    EXPECT_EQ(fromB.itemType, "Velk_screen_quiz");
    EXPECT_EQ(fromB.navBarBackgroundColor, platform::graphics::colors::green);
    EXPECT_EQ(fromB.jsonVars->at("itemId"), "fromB");

    // The configuration's own screen wins over the snippet's, and snippet screens are found.
    EXPECT_EQ(VelkApplication::shared()->getScreenDataByItemId("home")->itemNickname, "Home");
    EXPECT_EQ(VelkApplication::shared()->getScreenDataByItemId("fromA")->itemNickname, "From A");
    // Special types are not applied to snippet screens: the ads stay on, nothing nested is fetched.
    EXPECT_TRUE(adSettings.adsOn);
    EXPECT_EQ(server.requestCount(), 2U);
    for (const auto& request : server.requests()) {
        EXPECT_EQ(request.method, "GET");
        EXPECT_EQ(request.body, "");
    }
    // Two files were fetched, yet the load finishes once.
    EXPECT_EQ(finished, 1);
}

TEST_F(JsonSnippetScreensTest, UnusableSnippetFilesArePrintedAndTheLoadStillCompletes) {
    serveJson("/array.json", "[{\"Ostra_screens\": []}]");
    serveJson("/other.json", "{\"screens\": []}");
    // One usable screen next to a number. The file is rejected as a whole, so "ok" must not reach
    // the model either.
    serveJson("/wrong.json", "{\"Ostra_screens\": [{\"itemId\": \"ok\"}, 5]}");
    serveJson("/text.json", "this is not json");
    testsupport::ScriptedAnswer missing;
    missing.status = 404;
    // The body would be a usable snippet file, so it is the 404 status that has to keep "from404"
    // out of the model.
    missing.body = "{\"Ostra_screens\": [{\"itemId\": \"from404\"}]}";
    missing.contentType = "application/json";
    server.answer("/missing.json", missing);

    // Five placeholders lead to a request. The one with a number as its address and the bare
    // screen without settings do not, but they still must not hold up the finish.
    std::vector<std::shared_ptr<VelkScreen>> placeholders{
        placeholder({{"textFileURL", server.url("/array.json")}}),
        placeholder({{"textFileURL", server.url("/other.json")}}),
        placeholder({{"textFileURL", server.url("/wrong.json")}}),
        placeholder({{"textFileURL", server.url("/text.json")}}),
        placeholder({{"textFileURL", server.url("/missing.json")}}),
        placeholder({{"textFileURL", 42}}),
        std::make_shared<VelkScreen>(),
    };
    bool finished = false;
    checkJSON(
        placeholders, model, LoadGeneration(), [&] { finished = true; }, client);
    ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return finished; }, networkTimeout));

    EXPECT_TRUE(model->screens.empty());
    const std::string prefix = "Error Parsing TeskSnipper screen: ";
    const std::string suffix = "  - Function: checkJSON(screens:completion:) Line: ";
    auto lines = snippetLines();
    auto count = [&](const std::string& line) { return std::count(lines.begin(), lines.end(), line); };
    // The counts add up to the seven placeholders: 2 without a usable address, then 3 and 2 for
    // the five files that answered.
    EXPECT_EQ(count(prefix + "Text File Does Not Exist" + suffix + "251"), 2);
    EXPECT_EQ(count(prefix + "JSON Is Not Valid" + suffix + "242"), 3);
    EXPECT_EQ(count(prefix + "JSON Does Not Contain \"Ostra_screens\" as root" + suffix + "238"), 2);
    // The line is printed for failed answers too, numbered 1 to 5 without gaps or repeats.
    for (int answer = 1; answer <= 5; ++answer) {
        EXPECT_EQ(count("REQUEST JSON SNIPPET " + std::to_string(answer) + " FIRED"), 1) << answer;
    }
    EXPECT_EQ(lines.back(), "Dispatch Group: All TeskSnipper_screens searched");
}

TEST_F(JsonSnippetScreensTest, WithNothingToFetchTheCompletionRunsInALaterTurn) {
    bool finished = false;
    checkJSON(
        {placeholder(Json::object())}, model, LoadGeneration(), [&] { finished = true; }, client);
    // Even with no request to wait for, checkJSON must return before the completion runs, so a
    // caller can finish its own set-up first.
    EXPECT_FALSE(finished);
    platform::RunLoop::main().runPending();
    EXPECT_TRUE(finished);
}

TEST_F(JsonSnippetScreensTest, TheTextFileUrlIsQueryEncodedAndPrintedAsWritten) {
    serveJson("/with space.json", "{\"Ostra_screens\": [{\"itemId\": \"spaced\"}]}");
    // The address keeps its plain space. The request must be encoded to reach the server, while
    // the console line shows this unencoded text.
    const std::string written = server.url("/with space.json");
    bool finished = false;
    checkJSON(
        {placeholder({{"textFileURL", written}})}, model, LoadGeneration(), [&] { finished = true; }, client);
    ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return finished; }, networkTimeout));
    EXPECT_EQ(itemIds(*model), std::vector<std::string>{"spaced"});
    EXPECT_TRUE(console.contains("REQUEST HAS SEARCHED " + written));
}

TEST_F(JsonSnippetScreensTest, ASupersededLoadNeverReachesTheModelTheConsoleOrItsFinish) {
    serveJson("/slow.json", "{\"Ostra_screens\": [{\"itemId\": \"stale\"}]}", 0.3);
    serveJson("/fast.json", "{\"Ostra_screens\": [{\"itemId\": \"fresh\"}]}");

    LoadGeneration first;
    int firstFinished = 0;
    checkJSON(
        {placeholder({{"textFileURL", server.url("/slow.json")}})}, model, first, [&] { ++firstFinished; },
        client);
    // A reload: the loader supersedes the first load and fills a new model.
    first.supersede();
    auto newer = std::make_shared<VelkApplication>();
    VelkApplication::setShared(newer);
    bool secondFinished = false;
    checkJSON(
        {placeholder({{"textFileURL", server.url("/fast.json")}})}, newer, LoadGeneration(),
        [&] { secondFinished = true; }, client);

    // Waiting for both requests proves that the slow one really went out; otherwise its missing
    // screens would show nothing.
    ASSERT_TRUE(platform::RunLoop::main().runUntil(
        [&] { return server.requestCount() == 2 && secondFinished; }, networkTimeout));
    // Let the slow answer arrive too.
    platform::RunLoop::main().runUntil([] { return false; }, 0.8);

    EXPECT_EQ(itemIds(*newer), std::vector<std::string>{"fresh"});
    EXPECT_TRUE(model->screens.empty());
    EXPECT_EQ(firstFinished, 0);
    // Numbering starts again at 1 for the newer load, and the superseded one leaves no line, not
    // even for its late answer.
    EXPECT_EQ(snippetLines(), (std::vector<std::string>{
                                  "REQUEST JSON SNIPPET 1 FIRED",
                                  "REQUEST HAS SEARCHED " + server.url("/fast.json"),
                                  "Dispatch Group: All TeskSnipper_screens searched",
                              }));
}

TEST_F(JsonSnippetScreensTest, ALoadSupersededBeforeItsFinishWithoutSnippetsIsDropped) {
    auto parsed = parseConfiguration(fixtures::fixtureJson("minimal.json"), *model, adSettings);
    ASSERT_TRUE(parsed.ok());
    LoadGeneration generation;
    // Superseded before the load is completed, so even the direct finish of a configuration
    // without snippets has to be held back.
    generation.supersede();
    bool finished = false;
    completeConfigurationLoad(
        *parsed, model, generation, [&] { finished = true; }, client);
    // Gives a finish that was merely put off to a later turn the chance to show up.
    platform::RunLoop::main().runPending();
    EXPECT_FALSE(finished);

    completeConfigurationLoad(
        *parsed, model, LoadGeneration(), [&] { finished = true; }, client);
    // At once, in the same turn.
    EXPECT_TRUE(finished);
}

} // namespace
} // namespace harrowmere
