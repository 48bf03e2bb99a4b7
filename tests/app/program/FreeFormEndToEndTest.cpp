#include "platform/core/FileContents.h"
#include "platform/core/PreferencesFile.h"
#include "tests/app/program/FixtureService.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace harrowmere::program {
namespace {

namespace fs = std::filesystem;
using fixtures::runHarrowmere;
using platform::PropertyList;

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

    fs::path preferences() const { return work / "home/Library/Preferences"; }
    // A suite's values as the run left them on disk.
    PropertyList::Dictionary stored(const std::string& suite = "Harrowmere") const {
        const auto text = platform::readFileContents(preferences() / (suite + ".json"));
        auto values = platform::decodePreferences(text.value_or("{}"));
        return values ? *values : PropertyList::Dictionary{};
    }
    // The standard suite's file holding these values before the run.
    void plant(const PropertyList::Dictionary& values) const {
        fs::create_directories(preferences());
        std::ofstream(preferences() / "Harrowmere.json") << platform::encodePreferences(values);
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

TEST_F(FreeFormEndToEndTest, ATextFieldNamedAfterAStoredSettingEditsButStoresNothing) {
    const PropertyList favorites = PropertyList::Array{
        PropertyList::Dictionary{{"itemId", "harbour"}, {"itemNickname", "Copper Kettle"}}};
    plant({{"favoritesScreens", favorites}});
    const auto outcome = run("RESERVED", "wait-for Favourites label\n"
                                         "tap favoritesScreens\n"
                                         "type hello\n"
                                         "expect hello\n"
                                         "tap nickname\n"
                                         "type Ann\n");
    ASSERT_EQ(outcome.exitCode, 0) << outcome.standardError;
    EXPECT_NE(outcome.standardError.find("\"favoritesScreens\" is one the app stores its own data under"),
              std::string::npos)
        << outcome.standardError;
    const auto values = stored();
    EXPECT_EQ(values.at("favoritesScreens"), favorites);
    EXPECT_EQ(values.at("nickname"), PropertyList("Ann")) << "other names are kept as before";
    EXPECT_FALSE(stored("vurov.avu.zoruvar.ivid").contains("favoritesScreens"));
}

TEST_F(FreeFormEndToEndTest, ATextBoxOnACanvasMillionsOfPointsTallComesBackAfterARestart) {
    const auto first = run("HUGECANVAS", "wait-for Canvas title\n"
                                         "tap Add\n"
                                         "tap Add Text Box\n"
                                         "tap Enter Text Here\n"
                                         "type Ahoy\n");
    ASSERT_EQ(first.exitCode, 0) << first.standardError;
    const auto second = run("HUGECANVAS", "wait-for Enter Text HereAhoy\n");
    EXPECT_EQ(second.exitCode, 0) << second.standardError;
}

} // namespace
} // namespace harrowmere::program
