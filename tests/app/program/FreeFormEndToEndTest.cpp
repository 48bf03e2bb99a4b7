#include "tests/app/program/FixtureService.h"

#include <gtest/gtest.h>

namespace harrowmere::program {
namespace {

using fixtures::runHarrowmere;

// Free-form screens as a user meets them: served, run headless, driven by a script.
class FreeFormEndToEndTest : public fixtures::FixtureServiceTest {
protected:
    fixtures::ProgramOutcome run(const std::string& appId, const std::string& script,
                                 const std::vector<std::string>& extra = {}) {
        std::vector<std::string> arguments{"--headless", "--data-url", service->dataURL(appId), "--script",
                                           "-"};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        return runHarrowmere(arguments, work, script);
    }
};

TEST_F(FreeFormEndToEndTest, AnEmbeddedWebScreenStaysInsideItsRectangle) {
    for (const char* device : {"phone", "tablet"}) {
        SCOPED_TRACE(device);
        const auto outcome = run("EMBEDWEB", "wait-for Below the page\ndump -\n", {"--device", device});
        ASSERT_EQ(outcome.exitCode, 0) << outcome.standardError;
        const auto& dump = outcome.standardOutput;
        // The placeholder, then the web view and the page's scroller at exactly its frame.
        const auto placeholder = dump.find("\n          View (");
        ASSERT_NE(placeholder, std::string::npos) << dump;
        const auto frameStart = placeholder + std::string_view("\n          View ").size();
        const auto frame = dump.substr(frameStart, dump.find(')', frameStart) + 1 - frameStart);
        EXPECT_NE(dump.find("WebView " + frame), std::string::npos) << dump;
        EXPECT_NE(dump.find("  ScrollView " + frame + "\n"), std::string::npos) << dump;
    }
}

} // namespace
} // namespace harrowmere::program
