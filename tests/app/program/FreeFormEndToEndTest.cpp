/*
 * Runs the program headless on free-form screens from the fixture's service and checks its exit
 * code, error output, view dump and the preferences it leaves on disk. Some tests plant a
 * preferences file before the run, with canvas archives made in the test process by the same
 * archiver and then damaged or given extreme geometry. Runs within one test share a work folder,
 * so a second run behaves like a restart and finds what the first one stored.
 */
#include "builder/screens/RotatingTextBox.h"
#include "platform/core/FileContents.h"
#include "platform/core/KeyedArchiver.h"
#include "platform/core/PreferencesFile.h"
#include "tests/app/program/FixtureService.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace harrowmere::program {
namespace {

namespace fs = std::filesystem;
using platform::PropertyList;

// The preferences key of the canvas in the CANVAS configuration. The tests plant and read the
// archive under it, so it has to match the key the program uses.
constexpr const char* canvasKey = "kUltimateHomeScreenArchiveKey: canvas";

// Free-form screens as a user meets them: served, run headless, driven by a script.
class FreeFormEndToEndTest : public fixtures::FixtureServiceTest {
protected:
    fixtures::ProgramOutcome run(const std::string& appId, const std::string& script,
                                 const std::vector<std::string>& extra = {}) {
        return runScript(appId, script, extra);
    }

    fs::path preferences() const { return work / "home/Library/Preferences"; }
    // A suite's values as the run left them on disk.
    PropertyList::Dictionary stored(const std::string& suite = "Harrowmere") const {
        const auto text = platform::readFileContents(preferences() / (suite + ".json"));
        // A missing file counts as "{}" and one that cannot be decoded as an empty dictionary, so
        // both look like a suite without values.
        auto values = platform::decodePreferences(text.value_or("{}"));
        return values ? *values : PropertyList::Dictionary{};
    }
    // The standard suite's file holding these values before the run.
    void plant(const PropertyList::Dictionary& values) const {
        // The folder may not exist before the first run, and an ofstream creates no directories.
        fs::create_directories(preferences());
        // Replaces the whole file. The temporary stream closes at the end of the statement, so the
        // text is on disk before the program starts.
        std::ofstream(preferences() / "Harrowmere.json") << platform::encodePreferences(values);
    }
};

// A canvas archive holding a text box of each text, made by the program's own archiver; the
// change, when given, damages the archive's text before it is stored.
platform::Data canvasArchive(const std::vector<std::shared_ptr<platform::ui::View>>& decorations,
                             const std::function<void(nlohmann::json&)>& change = {}) {
    auto container = std::make_shared<platform::ui::View>(platform::graphics::Rect{0, 0, 375, 548});
    for (const auto& decoration : decorations) {
        container->addSubview(decoration);
    }
    auto data = platform::KeyedArchiver::archivedData(*container);
    // An empty function tests false, and the archive is then returned byte for byte as the
    // archiver made it.
    if (!change) {
        return data;
    }
    // The archive is JSON text, so the change edits the parsed tree. The result is still
    // well-formed JSON and only its content is damaged.
    auto archive = nlohmann::json::parse(data.begin(), data.end());
    change(archive);
    const auto text = archive.dump();
    return {text.begin(), text.end()};
}

std::shared_ptr<RotatingTextBox> textBox(const std::string& text, platform::graphics::Rect frame) {
    auto box = RotatingTextBox::make(frame);
    box->setText(text);
    return box;
}

TEST_F(FreeFormEndToEndTest, AnEmbeddedWebScreenStaysInsideItsRectangle) {
    for (const char* device : {"phone", "tablet"}) {
        SCOPED_TRACE(device);
        // Waits for the label below the page, so that the screen is up before its tree is dumped
        // to standard output.
        const auto outcome = run("EMBEDWEB", "wait-for Below the page\ndump -\n", {"--device", device});
        ASSERT_EQ(outcome.exitCode, 0) << outcome.standardError;
        const auto& dump = outcome.standardOutput;
        // The placeholder, then the web view and the page's scroller at exactly its frame.
        const auto placeholder = dump.find("\n          View (");
        ASSERT_NE(placeholder, std::string::npos) << dump;
        // The search text ends in "(" and this one does not, so the start falls on the
        // parenthesis. From "View (0,64 375x300)" the frame becomes "(0,64 375x300)", both
        // parentheses included, and can be looked for as it stands.
        const auto frameStart = placeholder + std::string_view("\n          View ").size();
        const auto frame = dump.substr(frameStart, dump.find(')', frameStart) + 1 - frameStart);
        EXPECT_NE(dump.find("WebView " + frame), std::string::npos) << dump;
        EXPECT_NE(dump.find("  ScrollView " + frame + "\n"), std::string::npos) << dump;
    }
}

TEST_F(FreeFormEndToEndTest, ATextFieldNamedAfterAStoredSettingEditsButStoresNothing) {
    const PropertyList favorites = PropertyList::Array{
        PropertyList::Dictionary{{"itemId", "harbour"}, {"itemNickname", "Copper Kettle"}}};
    // Planted under the very name of the text field, so that storing the typed text would
    // overwrite it.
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
    // The typed "hello" was shown in the field, as the script expects, but the stored list is
    // unchanged.
    EXPECT_EQ(values.at("favoritesScreens"), favorites);
    EXPECT_EQ(values.at("nickname"), PropertyList("Ann")) << "other names are kept as before";
    // Nor may the text end up under that name in this other suite.
    EXPECT_FALSE(stored("vurov.avu.zoruvar.ivid").contains("favoritesScreens"));
}

TEST_F(FreeFormEndToEndTest, ATextBoxOnACanvasMillionsOfPointsTallComesBackAfterARestart) {
    const auto first = run("HUGECANVAS", "wait-for Canvas title\n"
                                         "tap Add\n"
                                         "tap Add Text Box\n"
                                         "tap Enter Text Here\n"
                                         "type Ahoy\n");
    ASSERT_EQ(first.exitCode, 0) << first.standardError;
    // Typing adds to the text the box starts with, so "Ahoy" comes back after "Enter Text Here".
    // The second run adds nothing itself and can only find the box in what was stored.
    const auto second = run("HUGECANVAS", "wait-for Enter Text HereAhoy\n");
    EXPECT_EQ(second.exitCode, 0) << second.standardError;
}

TEST_F(FreeFormEndToEndTest, ADamagedDecorationIsLeftOutAndTheRestOfTheCanvasKept) {
    const auto archive = canvasArchive(
        {textBox("Kept note", {20, 200, 200, 100}), textBox("Damaged note", {20, 320, 200, 100})},
        [](nlohmann::json& text) {
            // Index 1 is the second decoration, "Damaged note"; the first stays readable.
            auto& damaged = text["$root"]["dictionary"]["UISubviews"]["array"][1];
            // One number of the bounds becomes nan, which leaves the view with no usable geometry
            // while its text is intact.
            damaged["dictionary"]["UIBounds"]["array"][2] = {{"real", "nan"}};
        });
    plant({{canvasKey, archive}});
    const auto outcome = run("CANVAS", "wait-for Kept note\nexpect-not Damaged note\n");
    ASSERT_EQ(outcome.exitCode, 0) << outcome.standardError;
    EXPECT_NE(outcome.standardError.find("left out: An archived view has unusable geometry."),
              std::string::npos)
        << outcome.standardError;
    const auto copy = preferences() / "canvas-canvas.archive.corrupt";
    EXPECT_NE(outcome.standardError.find(copy.string()), std::string::npos) << outcome.standardError;
    // The copy holds the planted archive unchanged, with the damaged decoration still in it.
    EXPECT_EQ(platform::readFileContents(copy), std::string(archive.begin(), archive.end()));
    // What could be read is stored again and comes back.
    const auto again = run("CANVAS", "wait-for Kept note\n");
    EXPECT_EQ(again.exitCode, 0) << again.standardError;
}

TEST_F(FreeFormEndToEndTest, AnUnreadableCanvasArchiveIsSetAsideAndNeverReplacedByAnEmptyCanvas) {
    // Valid JSON that names the archiver but has no "$root", so there is no view to restore.
    const std::string unreadable = "{\"$archiver\": {\"text\": \"HarrowmereKeyedArchive\"}, \"$version\": 7}";
    const platform::Data archive(unreadable.begin(), unreadable.end());
    plant({{canvasKey, archive}});
    for (int run = 0; run < 2; ++run) {
        // The loop counter hides the method of the same name, hence this->.
        const auto outcome = this->run("CANVAS", "wait-for Canvas title\n");
        ASSERT_EQ(outcome.exitCode, 0) << outcome.standardError;
        EXPECT_NE(outcome.standardError.find("Unable to unarchive view with data"), std::string::npos)
            << outcome.standardError;
        EXPECT_NE(outcome.standardError.find((preferences() / "canvas-canvas.archive.corrupt").string()),
                  std::string::npos)
            << outcome.standardError;
        // Checked after each run: the stored value must still be the planted archive, which the
        // second run then meets again.
        EXPECT_EQ(stored().at(canvasKey), PropertyList(archive));
    }
    EXPECT_EQ(platform::readFileContents(preferences() / "canvas-canvas.archive.corrupt"), unreadable);
    EXPECT_FALSE(fs::exists(preferences() / "canvas-canvas.archive.corrupt-2")) << "one copy, not one a run";
}

TEST_F(FreeFormEndToEndTest, AHugeRestoredDecorationLeavesTheCanvasReachable) {
    // Finite but vast: 9e6 points scaled by 9e6 make a side of 8.1e13 points.
    auto hostile = textBox("", {0, 0, 9e6, 9e6});
    hostile->setTransform(platform::graphics::AffineTransform::scale(9e6, 9e6));
    plant({{canvasKey, canvasArchive({hostile})}});
    // The tap needs the title to be within reach despite the restored box, and a nonzero exit code
    // would tell of a failed step.
    const auto outcome = run("CANVAS", "wait-for Canvas title\ntap Canvas title\n");
    EXPECT_EQ(outcome.exitCode, 0) << outcome.standardError;
}

} // namespace
} // namespace harrowmere::program
