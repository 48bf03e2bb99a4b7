/*
 * Supplies the common ground of the add-on tests: small pictures and a zipped pack made on the
 * spot, and two fixtures built one on the other. The first makes the documents folder and points
 * the shared file manager at it; the second adds the registered kinds and a key window. A screen
 * test then goes from settings JSON through makeBrowser to a controller, puts it in the window
 * with showStack, and finds what is displayed through labelShowing and alertTitle.
 */
#include "tests/addons/AddOnsFixture.h"

#include "addons/AddonKinds.h"
#include "addons/VelkFileManager.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/FileContents.h"
#include "platform/core/JsonParser.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Settings.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/net/Reachability.h"
#include "platform/ui/application/Screen.h"
#include "platform/ui/controllers/AlertView.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/views/Label.h"
#include "platform/zip/ZipArchive.h"
#include "runtime/AdSettings.h"
#include "runtime/ConfigurationItems.h"
#include "runtime/DocumentsDirectory.h"
#include "runtime/VelkApplication.h"

#include <gtest/gtest.h>

namespace harrowmere::fixtures {

namespace fs = std::filesystem;

// The colour is taken as premultiplied, so a translucent one needs channels no larger than its
// alpha. If the image or its encoding fails, the result is an empty string and no test failure is
// recorded here.
std::string solidPng(int width, int height, std::uint32_t argb) {
    const auto image = platform::graphics::Image::fromPremultipliedPixels(
        width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width * height), argb));
    const auto png = image ? platform::graphics::encodePng(*image) : std::nullopt;
    return png ? std::string(png->begin(), png->end()) : std::string();
}

std::string fixturePackArchive(const fs::path& workFolder) {
    const fs::path pack = workFolder / "pack";
    writeFile(pack / "pack_manifest.json",
              R"({"header": {"name": "Harbour", "pack_id": "00000000-0000-0000-0000-000000000000",)"
              R"( "dependencies": [{"uuid": "x"}], "modules": [{"type": "resources", "uuid": "old"}]}})");
    writeFile(pack / "pack_icon.png", solidPng(4, 4, 0xFF3366CC));
    writeFile(pack / "stone.png", solidPng(4, 4, 0xFF808080));
    writeFile(pack / "entities/boat.json", R"({"speed": 12, "name": "boat", "sails": {"count": 2}})");
    std::vector<fs::path> entries;
    // Lists the top level only: the entities folder goes in as one entry, and packEntries brings
    // in the file below it. The listing has no fixed order, so no test should count on the order
    // of the archive's entries.
    for (const auto& item : fs::directory_iterator(pack)) {
        entries.push_back(item.path());
    }
    // The archive lies beside the pack folder, not in it, so it can't become one of its own
    // entries.
    const fs::path archive = workFolder / "fixture.mcpack";
    // A failed packing is recorded but doesn't stop the helper; an archive that can't be read then
    // comes back as an empty string.
    EXPECT_TRUE(platform::zip::packEntries(entries, archive, 6).ok());
    return platform::readFileContents(archive).value_or("");
}

void AddOnsFixture::SetUp() {
    SystemFixture::SetUp();
    fs::create_directories(documents());
    // The browser's folder is the process's: each test starts in its own documents folder.
    VelkFileManager::shared().setCurrentDir(documentsDirectoryURL());
}

fs::path AddOnsFixture::documents() const {
    return pathOf(documentsDirectoryURL());
}

void AddOnScreensFixture::SetUp() {
    AddOnsFixture::SetUp();
    AdSettings::shared().adsOn = false;
    platform::Settings::shared().override(platform::net::Reachability::overrideSetting, "online");
    // Has to come before makeBrowser, which names the kind it wants by a string.
    registerAddonKinds(platform::ClassRegistry::shared());
    window = std::make_shared<VelkWindow>(platform::ui::Screen::main().bounds());
    window->makeKeyAndVisible();
}

void AddOnScreensFixture::TearDown() {
    // Lets go of the controllers while the base fixture is still up; the window itself lives until
    // the fixture object is destroyed.
    window->setRootViewController(nullptr);
    SystemFixture::TearDown();
}

std::shared_ptr<AddOnBrowserViewController> AddOnScreensFixture::makeBrowser(std::string_view settingsJson) {
    auto settings = platform::parseJson(settingsJson);
    EXPECT_TRUE(settings.ok()) << settingsJson;
    // Settings that don't parse fail the test but go on as an empty object, so the rest still
    // runs.
    auto object = settings ? std::move(settings).value() : platform::Json::object();
    // Set after parsing, so these two values win over any the caller put in the settings.
    object["itemType"] = "Quor_velkaddOnCreator";
    object["itemId"] = "workshop";
    const auto document = std::make_shared<const platform::Json>(std::move(object));
    auto item = makeScreen(document, *document);
    // Null when the tap handler returns another kind of controller. The browser isn't in the
    // window until showStack puts it there.
    return std::dynamic_pointer_cast<AddOnBrowserViewController>(
        VelkApplication::shared()->handleTapToLoad(item, nullptr, nullptr));
}

std::shared_ptr<VelkNavigationController>
AddOnScreensFixture::showStack(std::shared_ptr<platform::ui::ViewController> root) {
    auto navigation = platform::ui::NavigationController::withRoot<VelkNavigationController>(std::move(root));
    window->setRootViewController(navigation);
    settle();
    return navigation;
}

std::string AddOnScreensFixture::alertTitle() {
    const auto alert = platform::ui::AlertView::current();
    // An empty title stands for no alert, so a comparison fails instead of crashing.
    return alert ? alert->title() : std::string();
}

namespace {

// Searches depth first: a view is tested before its subviews, and those in their order. The view
// must not be null, and whether it is hidden plays no part.
std::shared_ptr<platform::ui::View> findLabel(const std::shared_ptr<platform::ui::View>& view,
                                              std::string_view text) {
    if (const auto label = std::dynamic_pointer_cast<platform::ui::Label>(view);
        label && label->text() == text) {
        return label;
    }
    for (const auto& child : view->subviews()) {
        if (auto found = findLabel(child, text)) {
            return found;
        }
    }
    return nullptr;
}

} // namespace

std::shared_ptr<platform::ui::View> AddOnScreensFixture::labelShowing(std::string_view text) const {
    // Null when no label matches, so a test that dereferences the result needs the text to be on
    // display already.
    return findLabel(window, text);
}

} // namespace harrowmere::fixtures
