#include "addons/FileExplorerCell.h"
#include "addons/ManifestManager.h"
#include "foundation/AssetImage.h"
#include "platform/core/ConsoleLog.h"
#include "platform/core/FileContents.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/controllers/AlertView.h"
#include "platform/ui/controllers/Answerable.h"
#include "platform/ui/controllers/DocumentInteractionController.h"
#include "platform/zip/ZipArchive.h"
#include "runtime/DocumentsDirectory.h"
#include "tests/addons/AddOnsFixture.h"
#include "tests/support/LoopbackServer.h"

#include <gtest/gtest.h>

namespace harrowmere {
namespace {

namespace fs = std::filesystem;
using fixtures::writeFile;

class AddOnBrowserViewControllerTest : public fixtures::AddOnScreensFixture {
protected:
    void SetUp() override {
        AddOnScreensFixture::SetUp();
        archive = fixtures::fixturePackArchive(home() / "fixture");
        server = std::make_unique<testsupport::LoopbackServer>();
        server->answer("/addons/Harbour.mcpack", {.body = archive, .contentType = "application/zip"});
    }

    std::string settings(std::string_view path) const {
        return R"({"addOnURL": ")" + server->url(path) +
               R"(", "textColor": "#112233", "assetColor": "#00FF00"})";
    }

    // Opens the first level on the served add-on and waits until its list is shown.
    std::shared_ptr<AddOnBrowserViewController> openDownloaded() {
        auto browser = makeBrowser(settings("/addons/Harbour.mcpack"));
        navigation = showStack(browser);
        EXPECT_TRUE(waitFor([&] { return fs::exists(documents() / "Harbour"); }));
        settle(0.5);
        return browser;
    }

    bool answer(std::string_view title) const {
        const auto answerable = platform::ui::topmostAnswerable(*window);
        return answerable != nullptr && answerable->answer(title);
    }

    std::string archive;
    std::unique_ptr<testsupport::LoopbackServer> server;
    std::shared_ptr<VelkNavigationController> navigation;
};

TEST_F(AddOnBrowserViewControllerTest, TheFirstVisitDownloadsUnpacksAndListsTheAddOnAndTheNextListsItAtOnce) {
    server->answer("/addons/Harbour.mcpack",
                   {.body = archive, .contentType = "application/zip", .delaySeconds = 1});
    auto browser = makeBrowser(settings("/addons/Harbour.mcpack"));
    navigation = showStack(browser);
    ASSERT_NE(browser->downloaderView, nullptr);
    EXPECT_EQ(browser->downloaderView->label->text(), "Downloading AddOn...");
    ASSERT_TRUE(waitFor([&] { return fs::exists(documents() / "Harbour"); }));
    EXPECT_EQ(browser->downloaderView->label->text(), "Add On Downloaded To Your Add Ons!");
    settle(0.5);

    auto& files = VelkFileManager::shared();
    EXPECT_EQ(files.currentDir(), documentsDirectoryURL().appendingPathComponent("Harbour"));
    EXPECT_EQ(files.rootURL, files.currentDir());
    EXPECT_EQ(files.textColor, (platform::graphics::Color{0x11 / 255.0, 0x22 / 255.0, 0x33 / 255.0, 1}));
    auto listed = browser->filesAtDir;
    std::ranges::sort(listed);
    EXPECT_EQ(listed, (std::vector<std::string>{"entities", "stone.png"}));
    EXPECT_EQ(browser->fileBrowserTable->numberOfRowsInSection(0), 2);
    EXPECT_FALSE(fs::exists(documents() / "Harbour.zip"));
    EXPECT_FALSE(fs::exists(documents() / "Harbour.mcpack"));
    settle(2);
    EXPECT_EQ(browser->downloaderView->alpha(), 0);

    window->setRootViewController(nullptr);
    files.setCurrentDir(documentsDirectoryURL());
    auto again = makeBrowser(settings("/addons/Harbour.mcpack"));
    showStack(again);
    EXPECT_EQ(again->downloaderView, nullptr);
    EXPECT_EQ(again->filesAtDir.size(), 2U);
    EXPECT_EQ(again->title(), "Harbour");
    EXPECT_EQ(server->requestCount(), 1U);
}

TEST_F(AddOnBrowserViewControllerTest, FailedFetchesSaySoAndLeaveNothingBehind) {
    server->answer("/addons/Missing.mcpack", {.status = 404, .body = "<html>Not Found</html>"});
    server->answer("/addons/Page.mcpack", {.body = "<html>Not an archive</html>"});
    writeFile(home() / "bomb/zeros.bin", std::string(1'000'000, '\0'));
    ASSERT_TRUE(platform::zip::packEntries({home() / "bomb/zeros.bin"}, home() / "bomb.zip", 9).ok());
    server->answer("/addons/Bomb.mcpack", {.body = *platform::readFileContents(home() / "bomb.zip")});
    struct Case {
        const char* path;
        const char* overlay;
        const char* alert;
        std::vector<std::string> kept;
        // A line the console shows (the failed download's reason), if any.
        const char* logged = "";
    };
    for (const auto& [path, overlay, alert, kept, logged] :
         std::initializer_list<Case>{{"/addons/Missing.mcpack",
                                      "Add On Download Failed",
                                      "",
                                      {},
                                      "Response status code was unacceptable: 404."},
                                     {"/addons/Page.mcpack",
                                      "Add On Could Not Be Unpacked",
                                      "Add On Could Not Be Unpacked",
                                      {"Page.zip"}},
                                     {"/addons/Bomb.mcpack",
                                      "Add On Could Not Be Unpacked",
                                      "Add On Could Not Be Unpacked",
                                      {"Bomb.zip", "Page.zip"}}}) {
        SCOPED_TRACE(path);
        platform::ConsoleCapture console;
        auto browser = makeBrowser(settings(path));
        showStack(browser);
        ASSERT_TRUE(
            waitFor([&] { return browser->downloaderView->label->text() != "Downloading AddOn..."; }));
        EXPECT_EQ(browser->downloaderView->label->text(), overlay);
        EXPECT_EQ(alertTitle(), alert);
        EXPECT_TRUE(console.contains(logged));
        if (const auto shown = platform::ui::AlertView::current()) {
            shown->tapButton(0);
        }
        // A broken archive stays under its .zip name, which the list never shows; nothing of
        // it is unpacked.
        std::vector<std::string> left;
        for (const auto& [name, contents] : fixtures::filesUnder(documents())) {
            left.push_back(name);
        }
        EXPECT_EQ(left, kept);
        EXPECT_EQ(VelkFileManager::shared().currentDir(), documentsDirectoryURL());
        EXPECT_EQ(VelkFileManager::shared().rootURL, std::nullopt) << "the documents folder is no add-on";
        window->setRootViewController(nullptr);
    }
}

TEST_F(AddOnBrowserViewControllerTest, UnusableAddressesAreRefusedWithTheirAlerts) {
    struct Case {
        std::string settings;
        const char* alert;
    };
    for (const auto& [settingsJson, alert] : std::vector<Case>{
             {"{}", "No Add On URL!"},
             {R"({"addOnURL": 7})", "No Add On URL!"},
             {R"({"addOnURL": "http://host/Pack.MCPACK"})", "Must have .mcpack/mcaddon extension!"},
             {R"({"addOnURL": "http://host/%2E%2E.mcpack"})", "Not a valid Add On URL!"},
             {R"({"addOnURL": "http://host/a%2Fb.mcpack"})", "Not a valid Add On URL!"}}) {
        SCOPED_TRACE(settingsJson);
        auto browser = makeBrowser(settingsJson);
        showStack(browser);
        EXPECT_EQ(alertTitle(), alert);
        platform::ui::AlertView::current()->tapButton(0);
        EXPECT_TRUE(browser->filesAtDir.empty());
        window->setRootViewController(nullptr);
    }
    EXPECT_EQ(server->requestCount(), 0U);
}

TEST_F(AddOnBrowserViewControllerTest, FoldersOpenDeeperLevelsAndGoingBackMovesUpAgain) {
    openDownloaded();
    auto& files = VelkFileManager::shared();
    const auto root = files.currentDir();
    ASSERT_NE(touches().tap(*labelShowing("entities")), nullptr);
    settle();
    auto deeper = std::dynamic_pointer_cast<AddOnBrowserViewController>(navigation->topViewController());
    ASSERT_NE(deeper, nullptr);
    EXPECT_FALSE(deeper->isInitialPluginLaunch);
    EXPECT_EQ(deeper->filesAtDir, std::vector<std::string>{"boat.json"});
    EXPECT_EQ(files.currentDir(), root.appendingPathComponent("entities"));
    navigation->popViewController(true);
    settle();
    EXPECT_EQ(files.currentDir(), root);
    navigation->popViewController(true);
    EXPECT_EQ(files.rootURL, root);
}

// Without icon addresses, folders and JSON files show the application's own icons.
TEST_F(AddOnBrowserViewControllerTest, RowsWithoutIconAddressesShowTheBundledIcons) {
    const auto iconOf = [](AddOnBrowserViewController& level, const std::string& name) {
        const auto row = std::ranges::find(level.filesAtDir, name) - level.filesAtDir.begin();
        const auto cell = std::dynamic_pointer_cast<FileExplorerCell>(
            level.fileBrowserTable->cellForRowAt({0, static_cast<int>(row)}));
        return cell ? cell->cellImage->image() : std::nullopt;
    };
    auto browser = openDownloaded();
    const auto folderIcon = iconOf(*browser, "entities");
    ASSERT_TRUE(folderIcon && assetImage("FolderIcon"));
    EXPECT_EQ(folderIcon->premultipliedPixels(), assetImage("FolderIcon")->premultipliedPixels());
    ASSERT_NE(touches().tap(*labelShowing("entities")), nullptr);
    settle();
    auto deeper = std::dynamic_pointer_cast<AddOnBrowserViewController>(navigation->topViewController());
    ASSERT_NE(deeper, nullptr);
    const auto jsonIcon = iconOf(*deeper, "boat.json");
    ASSERT_TRUE(jsonIcon && assetImage("JsonIcon"));
    EXPECT_EQ(jsonIcon->premultipliedPixels(), assetImage("JsonIcon")->premultipliedPixels());
}

TEST_F(AddOnBrowserViewControllerTest, DeletingAsksFirstAndAFailedDeletionKeepsItsRow) {
    auto browser = openDownloaded();
    const auto rowOf = [&](const std::string& name) {
        const auto at = std::ranges::find(browser->filesAtDir, name) - browser->filesAtDir.begin();
        return platform::ui::IndexPath{0, static_cast<int>(at)};
    };
    browser->commitEditingStyle(*browser->fileBrowserTable, platform::ui::TableViewCellEditingStyle::Delete,
                                rowOf("stone.png"));
    settle();
    ASSERT_TRUE(answer("Cancel"));
    EXPECT_TRUE(fs::exists(documents() / "Harbour/stone.png"));

    fs::remove(documents() / "Harbour/stone.png");
    browser->commitEditingStyle(*browser->fileBrowserTable, platform::ui::TableViewCellEditingStyle::Delete,
                                rowOf("stone.png"));
    settle();
    ASSERT_TRUE(answer("OK"));
    EXPECT_EQ(alertTitle(), "The File Could Not Be Deleted");
    platform::ui::AlertView::current()->tapButton(0);
    EXPECT_EQ(browser->filesAtDir.size(), 2U);

    browser->commitEditingStyle(*browser->fileBrowserTable, platform::ui::TableViewCellEditingStyle::Delete,
                                rowOf("entities"));
    settle();
    ASSERT_TRUE(answer("OK"));
    EXPECT_FALSE(fs::exists(documents() / "Harbour/entities"));
    settle(0.5);
    EXPECT_EQ(browser->filesAtDir, std::vector<std::string>{});
}

// The desktop's opener as a test sees it: the addresses it was given.
class RecordingOpener : public platform::ui::UrlOpener {
public:
    bool isAvailable() const override { return true; }
    platform::Result<void> open(const platform::Url& address) override {
        given.push_back(address);
        return {};
    }
    std::vector<platform::Url> given;
};

TEST_F(AddOnBrowserViewControllerTest, WhereTheDesktopOpensFilesTheExportedAlertOpensTheSavedArchive) {
    const auto opener = std::make_shared<RecordingOpener>();
    platform::ui::Application::shared().installOpener(opener);
    auto browser = openDownloaded();
    browser->addButtonTapped();
    const auto alert = platform::ui::AlertView::current();
    ASSERT_NE(alert, nullptr);
    ASSERT_EQ(alert->numberOfButtons(), 2U);
    EXPECT_EQ(alert->buttonTitle(1), "Open");

    alert->tapButton(1);
    settle();
    EXPECT_EQ(opener->given,
              std::vector<platform::Url>{platform::Url::fileUrl(home() / "Downloads" / "Harbour.mcpack")});
}

TEST_F(AddOnBrowserViewControllerTest, ExportPacksTheWholeAddOnWithANewIdentityAndOffersIt) {
    auto browser = openDownloaded();
    const auto before = fixtures::filesUnder(documents() / "Harbour");
    const auto& offers = platform::ui::DocumentInteractionController::offers();
    const auto offeredBefore = offers.size();
    browser->addButtonTapped();
    ASSERT_EQ(offers.size(), offeredBefore + 1);
    EXPECT_EQ(offers.back().file, documents() / "Harbour.mcpack");
    const auto alert = platform::ui::AlertView::current();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), "Exported");
    EXPECT_EQ(alert->message(), (home() / "Downloads" / "Harbour.mcpack").string());
    EXPECT_EQ(alert->buttonTitle(0), "OK");
    EXPECT_EQ(alert->numberOfButtons(), 1U) << "no opener, nothing to open with";

    ASSERT_TRUE(platform::zip::extractAll(offers.back().outboxCopy, home() / "exported").ok());
    const auto exported = fixtures::filesUnder(home() / "exported");
    EXPECT_EQ(exported, fixtures::filesUnder(documents() / "Harbour"));
    const auto manifest = EditableJson::parse(exported.at("pack_manifest.json"));
    const auto original = EditableJson::parse(before.at("pack_manifest.json"));
    EXPECT_NE(manifest["header"]["name"], "Harbour");
    EXPECT_NE(manifest["header"]["pack_id"], original["header"]["pack_id"]);
    EXPECT_EQ(manifest["header"]["pack_id"].get<std::string>()[14], '4');
    EXPECT_NE(manifest["header"]["modules"][0]["uuid"], "old");
    EXPECT_FALSE(manifest["header"].contains("dependencies"));
}

} // namespace
} // namespace harrowmere
