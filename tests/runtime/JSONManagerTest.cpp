/*
 * Drives a configuration load from the configured address to the window's root controller, with a
 * loopback server in place of the service. A test scripts the server's answers first, then starts
 * a load and turns the main run loop until the delegate is told, an alert comes up or the model
 * has a root. The results are read from the shared VelkApplication, the window, the manager's
 * delegate and the current alert. Manager and model are reached through static accessors, so the
 * fixture hands the manager its own delegate and address before a test body runs. Animations move
 * with the fixture's clock, which the tests advance by hand, while the server's delays pass in the
 * run loop.
 */
#include "runtime/JSONManager.h"

#include "foundation/AudioManager.h"
#include "foundation/HexColor.h"
#include "platform/core/Bundle.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/FileContents.h"
#include "platform/core/RunLoop.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/application/Screen.h"
#include "platform/ui/application/Window.h"
#include "platform/ui/controllers/AlertView.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controllers/TabBarController.h"
#include "platform/ui/views/ActivityIndicatorView.h"
#include "platform/ui/views/NavigationBar.h"
#include "platform/ui/views/TabBarItem.h"
#include "runtime/VelkApplication.h"
#include "runtime/VelkResourceHandler.h"
#include "tests/runtime/RuntimeFixtures.h"
#include "tests/runtime/TestScreens.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/system/SystemFixture.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <link.h>

namespace harrowmere {
namespace {

using fixtures::TestScreen;
using platform::Json;

// Upper bound in seconds for a wait, not a fixed pause: the run loop returns as soon as the
// predicate holds. The delayed answers that tests wait for take 0.5 seconds at most, far below it.
constexpr double networkTimeout = 10;
constexpr const char* apiPath = "/Desktop/Scripts/v2/api/";
// The address is configured with apiPath but the request is expected here, so answers have to be
// scripted under this path. The same step turns "/slow/api/" into "/slow/api2/" in the superseding
// test.
constexpr const char* endpointPath = "/Desktop/Scripts/v2/api2/";

// Tells success from failure: a load that builds its root raises the count, while one that ends in
// the error alert leaves it as it was.
class RecordingDelegate final : public JSONManagerDelegate {
public:
    int calls = 0;
    void finishedLoadingData() override { ++calls; }
};

// The default type is the name SetUp registers for TestScreen, so such a screen can make a
// controller. The nickname is derived from the id, "first" giving "Nick first", which the root
// test expects as the title.
Json screen(const char* id, const char* type = "VelkA_design_menu") {
    return {{"itemId", id}, {"itemType", type}, {"itemNickname", std::string("Nick ") + id}};
}

// Built with Json::array, since a braced list of one value is a copy of that value to some
// compilers and an array to others.
Json configuration(Json tabs, Json screens) {
    // The root tests look for these two colours again: the first as the background of a navigation
    // controller's view, the second as the tint of its bar.
    const Json theme = {
        {"itemId", "t"}, {"backgroundColor", "#102030"}, {"navBarBackgroundColor", "#405060"}};
    // Themes, tabs and screens sit together in the first element of Ostra_items. Tests that need a
    // damaged or extended answer patch the result along the path Ostra_appConfig, Ostra_items, 0.
    Json application = {{"Ostra_themes", Json::array({theme})},
                        {"Ostra_tabs", std::move(tabs)},
                        {"Ostra_screens", std::move(screens)}};
    return {{"Ostra_appConfig", {{"Ostra_items", Json::array({std::move(application)})}}}};
}

class JSONManagerTest : public fixtures::SystemFixture {
protected:
    void SetUp() override {
        SystemFixture::SetUp();
        // Ties the item type that screen() writes by default to a controller class. A type without
        // such a class, like "Nobody_kind", leaves its tab with an empty navigation stack.
        platform::ClassRegistry::shared().registerClass<TestScreen>("VelkA_design_menu");
        manager().setDelegate(delegate);
        window->makeKeyAndVisible();
        useDataURL(apiPath);
    }

    static JSONManager& manager() { return JSONManager::defaultManager(); }

    void useDataURL(const std::string& path,
                    const std::string& query = "?command=getAppData&appid=KWPZMGHVQ2LDSYCXFBJR") {
        // The query is appended as written, without encoding, so a test can pass its own percent
        // escapes and see what becomes of them in the request body.
        VelkResourceHandler::setConfigurationDataURL(server.url(path) + query);
    }

    // Tests call this again for the same path between two loads, so that the next request there
    // meets a different answer.
    void serve(const std::string& path, const std::string& body, int status = 200, double delaySeconds = 0) {
        testsupport::ScriptedAnswer answer;
        answer.status = status;
        answer.body = body;
        answer.contentType = "application/json";
        answer.delaySeconds = delaySeconds;
        server.answer(path, std::move(answer));
    }

    bool runUntil(const std::function<bool()>& predicate) {
        return platform::RunLoop::main().runUntil(predicate, networkTimeout);
    }

    // Loads and waits until the delegate hears of it or an alert comes up.
    void loadAndWait() {
        // Taken before the load starts, so that earlier notifications do not end the wait: with 1
        // call on record it takes a second. An alert left over from an earlier load would still
        // end it at once, so it has to be dismissed first.
        const int before = delegate->calls;
        manager().loadDataFromDataURL();
        // A failed ASSERT returns from this helper only; the calling test goes on to its own
        // checks.
        ASSERT_TRUE(runUntil([&] { return delegate->calls > before || platform::ui::AlertView::current(); }));
    }

    // Null means either no alert or one with another title or other answers. A test that wants no
    // alert at all therefore has to ask AlertView::current() itself.
    static std::shared_ptr<platform::ui::AlertView> errorAlert() {
        auto alert = platform::ui::AlertView::current();
        if (alert == nullptr || alert->title() != "Error" ||
            alert->answerTitles() != std::vector<std::string>{"Refresh"}) {
            return nullptr;
        }
        return alert;
    }

    static std::shared_ptr<TestScreen>
    rootScreen(const std::shared_ptr<platform::ui::ViewController>& controller) {
        // Gives null unless the controller is a navigation controller with exactly one entry on
        // its stack and that entry is a TestScreen. A null controller also ends here, as the cast
        // passes null through.
        auto navigation = std::dynamic_pointer_cast<platform::ui::NavigationController>(controller);
        if (navigation == nullptr || navigation->viewControllers().size() != 1) {
            return nullptr;
        }
        return std::dynamic_pointer_cast<TestScreen>(navigation->viewControllers().front());
    }

    // After a failed load: "Refresh" downloads again.
    void expectRefreshDownloadsAgain() {
        auto alert = errorAlert();
        ASSERT_NE(alert, nullptr);
        // The baseline makes the check independent of how many loads came before, and of whether
        // the repeated download succeeds.
        const std::size_t requestsBefore = server.requestCount();
        ASSERT_TRUE(alert->answer("Refresh"));
        // Moves the fixture's clock past the fade of the loading screen that "Refresh" puts up.
        // Half a second is enough for the reload in the loading screen test, so this leaves room.
        clock().advance(1);
        EXPECT_TRUE(runUntil([&] { return server.requestCount() > requestsBefore; }));
    }

    // A new fixture object is made for each test, so the request count starts at zero and no
    // scripted path carries over.
    testsupport::LoopbackServer server;
    // The fixture's pointer is the one that AGoneDelegateIsNotCalled gives up before loading, so
    // the delegate's lifetime must not depend on the manager.
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
    std::shared_ptr<platform::ui::Window> window =
        std::make_shared<platform::ui::Window>(platform::ui::Screen::main().bounds());
};

TEST_F(JSONManagerTest, ThePostCarriesTheFormBody) {
    serve(endpointPath, configuration(Json::array(), Json::array({screen("first")})).dump());
    loadAndWait();

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1U);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].path, endpointPath);
    // The fields of the configured query move into the body, in the same order, and nothing of
    // them stays in the address.
    EXPECT_EQ(requests[0].query, "");
    EXPECT_EQ(requests[0].header("Content-Type"), "application/x-www-form-urlencoded; charset=utf-8");
    EXPECT_EQ(requests[0].body, "command=getAppData&appid=KWPZMGHVQ2LDSYCXFBJR");
}

TEST_F(JSONManagerTest, ValuesThatWouldAddFieldsAreEncoded) {
    serve(endpointPath, configuration(Json::array(), Json::array({screen("first")})).dump());
    // Decoded, the value is "A&command=other x". Sent like that, its ampersand would start a
    // second command field, so the escapes %26, %3D and %20 must arrive in the body unchanged.
    useDataURL(apiPath, "?command=getAppData&appid=A%26command%3Dother%20x");
    loadAndWait();
    ASSERT_EQ(server.requestCount(), 1U);
    EXPECT_EQ(server.requests()[0].body, "command=getAppData&appid=A%26command%3Dother%20x");
}

TEST_F(JSONManagerTest, WithoutTabsTheFirstScreenBecomesTheRoot) {
    serve(endpointPath,
          configuration(Json::array(), Json::array({screen("first"), screen("second")})).dump());
    loadAndWait();

    const auto model = VelkApplication::shared();
    ASSERT_EQ(delegate->calls, 1);
    ASSERT_EQ(model->screens.size(), 2U);
    // Window and model hold the same controller object, not two built alike.
    EXPECT_EQ(window->rootViewController(), model->rootNav);
    const auto root = rootScreen(model->rootNav);
    ASSERT_NE(root, nullptr);
    // Compares pointers: the controller shows the model's own screen, so both see the same object.
    EXPECT_EQ(root->screenData(), model->screens[0]);
    EXPECT_EQ(root->title(), "Nick first");
    auto navigation = std::static_pointer_cast<platform::ui::NavigationController>(model->rootNav);
    EXPECT_EQ(navigation->navigationBar()->barTintColor(), initWithHexString("#405060"));
    // The manager keeps the raw lists, inside the one parsed answer.
    ASSERT_NE(manager().screens, nullptr);
    EXPECT_EQ(manager().screens->size(), 2U);
    // Compares addresses, so an equal copy of the JSON would fail: the screen's jsonVars is the
    // list's own element.
    EXPECT_EQ(model->screens[0]->jsonVars.get(), &manager().screens->at(0));
}

TEST_F(JSONManagerTest, WithTabsEachMatchingScreenGetsANavigationController) {
    const auto bundle = home() / "bundle";
    std::filesystem::create_directories(bundle);
    // The pixel list needs width times height entries, here 4 * 4 = 16, all opaque red.
    const auto icon = platform::graphics::Image::fromPremultipliedPixels(
        4, 4, std::vector<std::uint32_t>(16, platform::graphics::premultipliedPixel(255, 0, 0, 255)));
    ASSERT_TRUE(icon.has_value());
    const auto png = platform::graphics::encodePng(*icon);
    ASSERT_TRUE(png.has_value());
    // The stream is a temporary, closed at the end of this statement, so the whole file is on disk
    // before the load looks for the icon.
    std::ofstream(bundle / "home.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
    // Makes the test's directory the bundle, which is where the tab's iconName "home.png" is then
    // found.
    platform::Settings::shared().override(platform::bundleSetting, bundle.string());

    const Json tabs = {
        {{"textLabel", "Home"}, {"iconName", "home.png"}, {"homeScreenItemId", "home"}},
        {{"textLabel", "Nowhere"}, {"homeScreenItemId", "missing"}},
        {{"textLabel", "Twice"}, {"iconName", "../home.png"}, {"homeScreenItemId", "twice"}},
        {{"textLabel", "Empty"}, {"homeScreenItemId", "unknownKind"}},
    };
    // The last screen shares the id "home" but is a snippet placeholder, and it must not produce a
    // second "Home" tab.
    const Json screens =
        Json::array({screen("home"), screen("twice"), screen("twice"), screen("unknownKind", "Nobody_kind"),
                     screen("home", "Quor_JSONSnippet")});
    serve(endpointPath, configuration(tabs, screens).dump());
    loadAndWait();
    ASSERT_EQ(delegate->calls, 1);

    const auto model = VelkApplication::shared();
    auto tabBar = std::dynamic_pointer_cast<platform::ui::TabBarController>(model->rootNav);
    ASSERT_NE(tabBar, nullptr);
    EXPECT_EQ(window->rootViewController(), tabBar);
    const auto& controllers = tabBar->viewControllers();
    // A tab yields one controller per matching screen: "Home" 1, "Nowhere" 0, "Twice" 2 and
    // "Empty" 1 make 4. "Empty" counts although its screen's type makes no controller.
    ASSERT_EQ(controllers.size(), 4U);
    std::vector<std::string> titles;
    for (const auto& controller : controllers) {
        titles.push_back(controller->tabBarItem()->title());
        auto navigation = std::static_pointer_cast<platform::ui::NavigationController>(controller);
        EXPECT_EQ(navigation->navigationBar()->barTintColor(), initWithHexString("#405060"));
        EXPECT_EQ(navigation->view()->backgroundColor(), initWithHexString("#102030"));
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"Home", "Twice", "Twice", "Empty"}));
    EXPECT_EQ(rootScreen(controllers[0])->screenData(), model->screens[0]);
    EXPECT_TRUE(controllers[0]->tabBarItem()->image().has_value());
    // Both tabs of the doubled id show the first of the two screens.
    EXPECT_EQ(rootScreen(controllers[1])->screenData(), model->screens[1]);
    EXPECT_EQ(rootScreen(controllers[2])->screenData(), model->screens[1]);
    // These tabs name "../home.png", which leads out of the bundle directory. The tab is still
    // built, just without an image.
    EXPECT_FALSE(controllers[1]->tabBarItem()->image().has_value());
    // A home screen that makes no controller keeps an empty stack.
    EXPECT_TRUE(std::static_pointer_cast<platform::ui::NavigationController>(controllers[3])
                    ->viewControllers()
                    .empty());
}

TEST_F(JSONManagerTest, TheRootIsBuiltOnlyOnceEverySnippetFileHasAnswered) {
    // The first placeholder's file answers last.
    serve("/snippets/a.json", fixtures::fixtureText("snippets/a.json", server.baseUrl()), 200, 0.4);
    serve("/snippets/b.json", fixtures::fixtureText("snippets/b.json", server.baseUrl()));
    serve(endpointPath, fixtures::fixtureText("configuration.json", server.baseUrl()));
    loadAndWait();
    ASSERT_EQ(delegate->calls, 1);

    const auto model = VelkApplication::shared();
    std::vector<std::string> ids;
    for (const auto& screen : model->screens) {
        ids.push_back(screen->itemId);
    }
    // The configuration's own six ids come first, up to the empty one. Snippet screens follow in
    // the order the files answered, so "fromB" stands before "fromA" although the placeholder of
    // a.json comes first.
    EXPECT_EQ(ids, (std::vector<std::string>{"home", "ads", "snippetA", "snippetB", "widget", "", "fromB",
                                             "moreAds", "nested", "fromA", "home"}));
    EXPECT_EQ(model->globalVariables.size(), 2U);
    auto tabBar = std::dynamic_pointer_cast<platform::ui::TabBarController>(model->rootNav);
    ASSERT_NE(tabBar, nullptr);
    // "home" is the id of a configured screen and of a snippet's: two tabs, both showing the
    // configuration's own. The tab whose key is misspelt has an empty home id, which the screen
    // with a numeric id matches.
    ASSERT_EQ(tabBar->viewControllers().size(), 3U);
    EXPECT_EQ(rootScreen(tabBar->viewControllers()[0])->screenData(), model->screens[0]);
    EXPECT_EQ(rootScreen(tabBar->viewControllers()[1])->screenData(), model->screens[0]);
    EXPECT_EQ(rootScreen(tabBar->viewControllers()[2])->screenData(), model->screens[5]);
}

TEST_F(JSONManagerTest, TheFirstThemesSoundStartsWithTheRoot) {
    Json answer = configuration(Json::array(), Json::array({screen("first")}));
    // A reference into the answer, so the settings added through it below are part of what dump()
    // serves.
    auto& theme = answer["Ostra_appConfig"]["Ostra_items"][0]["Ostra_themes"][0];
    theme["themeSound"] = server.url("/theme sound.mp3");
    // The player stays loading while the test looks at it.
    serve("/theme sound.mp3", "", 200, 5);
    // Any text loops, "no" included.
    theme["loopSound"] = "no";
    serve(endpointPath, answer.dump());
    loadAndWait();

    // The theme holds the address with a plain space, but the player is looked up under the
    // encoded form with %20.
    const auto url = platform::Url::fromString(server.url("/theme%20sound.mp3"));
    ASSERT_TRUE(url.has_value());
    const auto player = AudioManager::shared()->playerForURL(*url);
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->loop, true);
}

TEST_F(JSONManagerTest, AThemeSoundLoadsTheMediaModuleOnceAndPlays) {
    // The objects the dynamic loader holds whose file is the media module.
    const auto mediaModulesLoaded = [] {
        int count = 0;
        // The callback returns 0 because any other value would end the walk over the loaded
        // objects early. It captures nothing, since the C function takes a plain function pointer,
        // and the counter travels through the void pointer instead.
        dl_iterate_phdr(
            [](dl_phdr_info* info, std::size_t, void* found) {
                // The leading slash makes the whole file name match, not just the end of a longer
                // one.
                if (std::string_view(info->dlpi_name).ends_with("/harrowmere_media.so")) {
                    ++*static_cast<int*>(found);
                }
                return 0;
            },
            &count);
        return count;
    };
    Json answer = configuration(Json::array(), Json::array({screen("first")}));
    answer["Ostra_appConfig"]["Ostra_items"][0]["Ostra_themes"][0]["themeSound"] = server.url("/theme.wav");
    serve("/theme.wav", platform::readFileContents(std::filesystem::path(HARROWMERE_SOURCE_DIR) /
                                                   "tests/fixtures/av/tone.wav")
                            .value());
    serve(endpointPath, answer.dump());
    // Loaded modules stay for the process: run whole, an earlier case may have loaded it.
    EXPECT_LE(mediaModulesLoaded(), 1);
    loadAndWait();

    const auto player =
        AudioManager::shared()->playerForURL(*platform::Url::fromString(server.url("/theme.wav")));
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(runUntil([&] { return player->state() == platform::av::AudioPlayerState::playing; }));
    EXPECT_DOUBLE_EQ(player->duration(), 0.5);
    // Together with the check before the load this allows 0 to 1, or 1 staying 1: the module is
    // loaded by now, and not a second time.
    EXPECT_EQ(mediaModulesLoaded(), 1);
}

TEST_F(JSONManagerTest, EachUnusableAnswerShowsTheErrorAlertAndChangesNothing) {
    const Json valid = configuration(Json::array(), Json::array({screen("first")}));
    Json noItems = valid;
    noItems["Ostra_appConfig"]["Ostra_items"] = Json::array();
    Json noTabs = valid;
    // A missing tab list is unusable, whereas the empty one in the valid configuration is fine and
    // leads to a root without tabs.
    noTabs["Ostra_appConfig"]["Ostra_items"][0].erase("Ostra_tabs");
    Json noThemes = valid;
    noThemes["Ostra_appConfig"]["Ostra_items"][0]["Ostra_themes"] = Json::array();
    // The cases go from a wrong root type through missing, mistyped or empty parts to text that is
    // no complete JSON. The last one is balanced but nests 300 arrays, and its root is not an
    // object either.
    const std::string answers[] = {
        "[1, 2]",
        R"({"other": {}})",
        R"({"Ostra_appConfig": "text"})",
        noItems.dump(),
        noTabs.dump(),
        noThemes.dump(),
        configuration(Json::array(), Json::array()).dump(),
        "{\"Ostra_appConfig\": ",
        "<html>not json</html>",
        std::string(300, '[') + std::string(300, ']'),
    };
    for (const auto& answer : answers) {
        SCOPED_TRACE(answer);
        // A new model for each round, so that the checks for no screens and no root speak about
        // this answer and not about an earlier one.
        VelkApplication::setShared(std::make_shared<VelkApplication>());
        serve(endpointPath, answer);
        loadAndWait();
        EXPECT_NE(errorAlert(), nullptr);
        EXPECT_EQ(delegate->calls, 0);
        EXPECT_TRUE(VelkApplication::shared()->screens.empty());
        EXPECT_EQ(VelkApplication::shared()->rootNav, nullptr);
        EXPECT_EQ(window->rootViewController(), nullptr);
        // "Refresh" asks again, and the same answer fails again.
        expectRefreshDownloadsAgain();
        // Answering took the first alert; this one comes from the repeated download. It is
        // dismissed so that the next round's loadAndWait does not take it for its own result.
        ASSERT_TRUE(runUntil([] { return errorAlert() != nullptr; }));
        errorAlert()->dismiss(0, false);
    }
}

TEST_F(JSONManagerTest, RefreshFromTheErrorAlertDownloadsAgain) {
    serve(endpointPath, "{}");
    loadAndWait();
    serve(endpointPath, configuration(Json::array(), Json::array({screen("first")})).dump());
    expectRefreshDownloadsAgain();
    // Waits for the model rather than the delegate: after "Refresh" the fixture's delegate is no
    // longer the one told, as the next test shows by its count of 0.
    ASSERT_TRUE(runUntil([&] { return VelkApplication::shared()->rootNav != nullptr; }));
    EXPECT_EQ(window->rootViewController(), VelkApplication::shared()->rootNav);
}

TEST_F(JSONManagerTest, RefreshFromTheErrorAlertTakesItsLoadingScreenAwayOnceTheNewRootIsIn) {
    // Loading screens are recognised by type among the window's direct subviews, so the count also
    // covers one lying above the root controller's view.
    const auto loadingScreens = [&] {
        return std::ranges::count_if(window->subviews(), [](const auto& view) {
            return std::dynamic_pointer_cast<platform::ui::ActivityIndicatorView>(view) != nullptr;
        });
    };
    serve(endpointPath, "{}", 500);
    loadAndWait();
    serve(endpointPath, configuration(Json::array(), Json::array({screen("first")})).dump());
    ASSERT_NE(errorAlert(), nullptr);
    ASSERT_TRUE(errorAlert()->answer("Refresh"));
    // Present as soon as the alert is answered, before the clock has moved.
    EXPECT_EQ(loadingScreens(), 1);

    clock().advance(0.5);
    ASSERT_TRUE(runUntil([&] { return window->rootViewController() != nullptr; }));
    // The navigation controller that started the reload is gone, and so is the delegate.
    EXPECT_EQ(manager().delegate(), nullptr);
    EXPECT_EQ(delegate->calls, 0);
    // The removal takes time on the fixture's clock as well: 0.3 seconds after the new root is in,
    // the count has gone from 1 to 0.
    clock().advance(0.3);
    EXPECT_EQ(loadingScreens(), 0);
}

TEST_F(JSONManagerTest, HttpErrorsShowTheirDescription) {
    serve(endpointPath, "{}", 500);
    loadAndWait();
    auto alert = errorAlert();
    ASSERT_NE(alert, nullptr);
    // Looks for the status number alone, so the rest of the wording may change. The message is
    // optional, and a missing one fails the check as an empty text.
    EXPECT_NE(alert->message().value_or("").find("500"), std::string::npos) << alert->message().value_or("");
    expectRefreshDownloadsAgain();
}

TEST_F(JSONManagerTest, AnUnreachableServiceShowsTheErrorAlert) {
    // The address is well formed, but the test counts on nothing listening on port 1. The
    // connection itself fails, and that must lead to the same alert as a bad answer.
    VelkResourceHandler::setConfigurationDataURL("http://127.0.0.1:1/api/?command=getAppData&appid=A");
    loadAndWait();
    EXPECT_NE(errorAlert(), nullptr);
}

TEST_F(JSONManagerTest, AnAddressThatMakesNoEndpointShowsTheErrorAlert) {
    VelkResourceHandler::setConfigurationDataURL("not an address");
    // There is no run loop turn before the alert is checked, so an unusable address has to be
    // reported before this call returns.
    manager().loadDataFromDataURL();
    auto alert = errorAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->message(), "The configuration address is not valid.");
    EXPECT_EQ(server.requestCount(), 0U);

    // The address is replaced while the alert is up. "Refresh" must read the configured address
    // anew, or the server would never see a request.
    useDataURL(apiPath);
    serve(endpointPath, configuration(Json::array(), Json::array({screen("first")})).dump());
    expectRefreshDownloadsAgain();
}

TEST_F(JSONManagerTest, ANewerLoadSupersedesAnOlderOne) {
    // The older load answers last; neither its screens nor its error may reach anyone.
    serve("/slow/api2/", configuration(Json::array(), Json::array({screen("old")})).dump(), 200, 0.5);
    serve("/failing/api2/", "{}", 500, 0.5);
    serve("/fast/api2/", configuration(Json::array(), Json::array({screen("new")})).dump());
    useDataURL("/slow/api/");
    manager().loadDataFromDataURL();
    useDataURL("/failing/api/");
    manager().loadDataFromDataURL();
    useDataURL("/fast/api/");
    manager().loadDataFromDataURL();
    ASSERT_TRUE(runUntil([&] { return delegate->calls == 1; }));
    // Both older answers arrive and are dropped.
    platform::RunLoop::main().runUntil([] { return false; }, 1.5);

    const auto model = VelkApplication::shared();
    // One screen shows that the older load's screens were neither added to the new ones nor put in
    // their place.
    ASSERT_EQ(model->screens.size(), 1U);
    EXPECT_EQ(model->screens[0]->itemId, "new");
    EXPECT_EQ(delegate->calls, 1);
    EXPECT_EQ(platform::ui::AlertView::current(), nullptr);
    EXPECT_EQ(rootScreen(window->rootViewController())->screenData()->itemId, "new");
}

TEST_F(JSONManagerTest, AGoneDelegateIsNotCalled) {
    serve(endpointPath, configuration(Json::array(), Json::array({screen("first")})).dump());
    // Given up before the load starts, so there is no one to notify at its end; the root must be
    // built all the same.
    delegate.reset();
    manager().loadDataFromDataURL();
    ASSERT_TRUE(runUntil([&] { return VelkApplication::shared()->rootNav != nullptr; }));
}

} // namespace
} // namespace harrowmere
