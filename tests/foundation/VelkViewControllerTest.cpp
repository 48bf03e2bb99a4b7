#include "foundation/VelkViewController.h"

#include "foundation/HexColor.h"
#include "foundation/VelkTransitionTypes.h"
#include "platform/core/JsonParser.h"
#include "platform/core/RunLoop.h"
#include "platform/kits/BannerView.h"
#include "platform/ui/application/Screen.h"
#include "platform/ui/application/Window.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/rendering/Renderer.h"
#include "platform/ui/views/NavigationBar.h"
#include "platform/ui/views/NavigationItem.h"
#include "platform/ui/views/SystemTint.h"
#include "runtime/AdSettings.h"
#include "runtime/ConfigurationItems.h"
#include "runtime/VelkApplication.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/system/SystemFixture.h"

#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace harrowmere {
namespace {

using platform::Json;
using platform::graphics::Color;
using ::testing::ElementsAre;

constexpr Color black{0, 0, 0, 1};
constexpr Color red{1, 0, 0, 1};
constexpr Color green{0, 1, 0, 1};
constexpr Color blue{0, 0, 1, 1};

std::shared_ptr<const Json> parsed(std::string_view text) {
    return std::make_shared<const Json>(Json::parse(text));
}

std::shared_ptr<VelkScreen> screenFrom(std::string_view text) {
    const auto document = parsed(text);
    return makeScreen(document, *document);
}

// The first theme of the shared model, made from configuration text as the parse makes it.
std::shared_ptr<VelkTheme> installTheme(std::string_view text) {
    const auto document = parsed(text);
    auto theme = makeTheme(document, *document);
    VelkApplication::shared()->themes.push_back(theme);
    return theme;
}

class VelkViewControllerTest : public fixtures::SystemFixture {
protected:
    std::shared_ptr<VelkViewController> screenWith(std::string_view screenText) {
        auto screen = std::make_shared<VelkViewController>();
        screen->setScreenData(screenFrom(screenText));
        return screen;
    }
};

// Trait table: the screen's own text decides alone; otherwise the first theme; otherwise a
// fixed default.
struct TraitCase {
    const char* name;
    const char* screen;
    // No theme at all when null.
    const char* theme;
    Color backgroundColor;
    bool statusBarHidden;
    bool navigationBarHidden;
    Color leftBarButtonColor;
    bool alwaysShowBackButton;

    friend void PrintTo(const TraitCase& trait, std::ostream* out) { *out << trait.name; }
};

class VelkViewControllerTraitTest : public VelkViewControllerTest,
                                    public ::testing::WithParamInterface<TraitCase> {};

TEST_P(VelkViewControllerTraitTest, ResolvesEachTrait) {
    const auto& trait = GetParam();
    if (trait.theme != nullptr) {
        installTheme(trait.theme);
    }
    const auto screen = screenWith(trait.screen);
    EXPECT_EQ(screen->backgroundColor(), trait.backgroundColor);
    EXPECT_EQ(screen->prefersStatusBarHidden(), trait.statusBarHidden);
    EXPECT_EQ(screen->prefersNavigationBarHidden(), trait.navigationBarHidden);
    EXPECT_EQ(screen->leftBarButtonColor(), trait.leftBarButtonColor);
    EXPECT_EQ(screen->alwaysShowBackButton(), trait.alwaysShowBackButton);
}

constexpr const char* themeWithEverything = R"({"backgroundColor": "#0000FF", "hideStatusBar": "true",
    "hideNavBar": "true", "navBarBackButtonColor": "#00FF00", "showsBackButton": "true"})";

INSTANTIATE_TEST_SUITE_P(
    Table, VelkViewControllerTraitTest,
    ::testing::Values(
        TraitCase{"NoThemeNoSettings", "{}", nullptr, black, false, false, black, false},
        TraitCase{"ThemeDecidesWhenTheScreenIsSilent", "{}", themeWithEverything, blue, true, true, green,
                  true},
        TraitCase{"ScreenTextsWin",
                  R"({"backgroundColor": "#FF0000", "hideStatusBar": "false", "hideNavBar": "no",
                      "navBarBackButtonColor": "#FF0000", "showsBackButton": "false"})",
                  themeWithEverything, red, false, false, red, false},
        // Flags compare exactly; a capital letter is just another text.
        TraitCase{"FlagsAreCaseSensitive", R"({"hideNavBar": "True", "hideStatusBar": "TRUE"})", nullptr,
                  black, false, false, black, false},
        // A value that is not text counts as absent, so the theme decides.
        TraitCase{"NonTextValuesLeaveItToTheTheme",
                  R"({"hideNavBar": true, "hideStatusBar": 1, "backgroundColor": 255,
                      "navBarBackButtonColor": false, "showsBackButton": true})",
                  themeWithEverything, blue, true, true, green, true},
        TraitCase{"ScreenTextsWithoutATheme",
                  R"({"hideNavBar": "true", "hideStatusBar": "true", "backgroundColor": "clear",
                      "navBarBackButtonColor": "#0000FF", "showsBackButton": "true"})",
                  nullptr, Color{0, 0, 0, 0}, true, true, blue, true},
        // The parse gives every theme a background colour (white by default) and no back
        // button colour unless configured.
        TraitCase{"ThemeDefaultsOfTheParse", "{}", "{}", Color{1, 1, 1, 1}, false, false, black, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The bar's buttons keep a configured colour as it is; unconfigured, they take the system tint
// where it reads on the screen's bar, else white or black, whichever stands out.
TEST_F(VelkViewControllerTest, BarButtonsStandOutOnTheirBar) {
    constexpr const char* darkBarTheme = R"({"navBarBackgroundColor": "#1B2A4A"})";
    const struct {
        const char* name;
        const char* screen;
        const char* theme;
        Color expected;
    } cases[] = {
        {"NoThemeNoSettings", "{}", nullptr, platform::ui::systemTintColor},
        {"TheParsesWhiteBar", "{}", "{}", platform::ui::systemTintColor},
        {"DarkThemeBar", "{}", darkBarTheme, Color{1, 1, 1, 1}},
        {"LightYellowBar", "{}", R"({"navBarBackgroundColor": "#FFF8C0"})", platform::ui::systemTintColor},
        {"PaleGreenBar", "{}", R"({"navBarBackgroundColor": "#66DD88"})", black},
        {"TheScreensOwnLightBar", R"({"navBarBackgroundColor": "#FFFFFF"})", darkBarTheme,
         platform::ui::systemTintColor},
        {"TheScreensOwnDarkBar", R"({"navBarBackgroundColor": "#101010"})", "{}", Color{1, 1, 1, 1}},
        {"TheThemesColourKept", "{}",
         R"({"navBarBackgroundColor": "#1B2A4A", "navBarBackButtonColor": "#000000"})", black},
        {"TheScreensColourKept", R"({"navBarBackButtonColor": "#FF0000"})", darkBarTheme, red},
    };
    for (const auto& [name, screenText, themeText, expected] : cases) {
        VelkApplication::shared()->themes.clear();
        if (themeText != nullptr) {
            installTheme(themeText);
        }
        EXPECT_EQ(screenWith(screenText)->barButtonColor(), expected) << name;
    }
}

TEST_F(VelkViewControllerTest, CreationTakesTheAdSettingsInForceThen) {
    AdSettings::shared().bannerAdUnitId = "banner-before";
    AdSettings::shared().adsOn = false;
    const auto screen = std::make_shared<VelkViewController>();
    AdSettings::shared().bannerAdUnitId = "banner-after";
    AdSettings::shared().adsOn = true;

    ASSERT_NE(screen->bannerView(), nullptr);
    EXPECT_EQ(screen->bannerView()->adUnitID(), "banner-before");
    EXPECT_FALSE(screen->pluginHasAdsEnabled());
    EXPECT_EQ(screen->screenWidth(), platform::ui::Screen::main().bounds().width());
    EXPECT_EQ(screen->screenHeight(), 0);
    // Without a key window the overlay host takes the main screen's size.
    EXPECT_EQ(screen->activityScreen()->frame(), platform::ui::Screen::main().bounds());
}

TEST_F(VelkViewControllerTest, TransitionComesFromTheOverrideThenTheThemeNeverTheScreen) {
    const auto screen = screenWith(R"({"transitionType": "fade"})");
    EXPECT_EQ(screen->transitionType(), VelkTransitionTypes::normal);

    installTheme(R"({"transitionType": "curl"})");
    EXPECT_EQ(screen->transitionType(), VelkTransitionTypes::curl);

    screen->setMutableTransitionType(VelkTransitionTypes::flip);
    EXPECT_EQ(screen->transitionType(), VelkTransitionTypes::flip);
}

TEST_F(VelkViewControllerTest, AThemeTransitionThatNamesNoCaseIsNormal) {
    installTheme(R"({"transitionType": "Fade"})");
    EXPECT_EQ(screenWith("{}")->transitionType(), VelkTransitionTypes::normal);
}

TEST_F(VelkViewControllerTest, ATitleKeyGivesTheStoredTitleEvenWhenEmpty) {
    const auto titled = screenWith(R"({"navBarTitleText": "Welcome"})");
    titled->loadViewIfNeeded();
    EXPECT_EQ(titled->navigationItem()->title(), "Welcome");

    const auto notText = screenWith(R"({"navBarTitleText": 5})");
    notText->setTitle("Kept");
    notText->loadViewIfNeeded();
    EXPECT_EQ(notText->navigationItem()->title(), "");

    const auto untitled = screenWith("{}");
    untitled->setTitle("Kept");
    untitled->loadViewIfNeeded();
    EXPECT_EQ(untitled->navigationItem()->title(), "Kept");
}

TEST_F(VelkViewControllerTest, TheViewTakesTheThemeColourAsStoredNotTheTraitsBlack) {
    installTheme("{}")->backgroundColor.reset();
    const auto screen = screenWith("{}");
    screen->loadViewIfNeeded();
    EXPECT_EQ(screen->backgroundColor(), black);
    EXPECT_EQ(screen->view()->backgroundColor(), std::nullopt);

    VelkApplication::shared()->themes.clear();
    const auto withoutTheme = screenWith("{}");
    withoutTheme->loadViewIfNeeded();
    EXPECT_EQ(withoutTheme->view()->backgroundColor(), black);

    const auto ownColour = screenWith(R"({"backgroundColor": "#FF0000"})");
    ownColour->loadViewIfNeeded();
    EXPECT_EQ(ownColour->view()->backgroundColor(), red);
}

// Records the base's steps as a subclass sees them, with the ad operations replaced so that
// only their order shows.
class RecordingScreen : public VelkViewController {
public:
    explicit RecordingScreen(std::vector<std::string>& log) : log_(log) {}

    void viewDidLoad() override {
        VelkViewController::viewDidLoad();
        log_.push_back(VelkApplication::shared()->currentScreen.get() == this ? "viewDidLoad current"
                                                                              : "viewDidLoad");
    }
    void viewWillAppear(bool animated) override {
        VelkApplication::shared()->currentScreen = nullptr;
        VelkViewController::viewWillAppear(animated);
        log_.push_back(VelkApplication::shared()->currentScreen.get() == this ? "viewWillAppear current"
                                                                              : "viewWillAppear");
    }
    void viewDidLayoutSubviews() override {
        VelkViewController::viewDidLayoutSubviews();
        log_.push_back("viewDidLayoutSubviews");
    }
    void loadInterstitial() override { log_.push_back("loadInterstitial"); }
    void loadBannerAd() override { log_.push_back("loadBannerAd"); }
    void loadHouseBanner() override { log_.push_back("loadHouseBanner"); }

private:
    std::vector<std::string>& log_;
};

class VelkViewControllerLifecycleTest : public VelkViewControllerTest {
protected:
    void show(const std::shared_ptr<platform::ui::ViewController>& root) {
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        window->layoutIfNeeded();
    }

    std::vector<std::string> log;
    std::shared_ptr<RecordingScreen> screen = std::make_shared<RecordingScreen>(log);
    std::shared_ptr<platform::ui::Window> window = std::make_shared<platform::ui::Window>();
};

TEST_F(VelkViewControllerLifecycleTest, RegistersAndStartsAdsOnlyOnTheFirstLayoutPass) {
    show(screen);
    screen->view()->setNeedsLayout();
    screen->view()->layoutIfNeeded();

    EXPECT_THAT(log, ElementsAre("viewDidLoad current", "viewWillAppear current", "loadInterstitial",
                                 "loadBannerAd", "viewDidLayoutSubviews", "viewDidLayoutSubviews"));
    EXPECT_TRUE(screen->hasLaidOut());
}

TEST_F(VelkViewControllerLifecycleTest, HouseAdsPlaceTheHouseBanner) {
    AdSettings::shared().TeskadsOn = true;
    show(screen);
    EXPECT_THAT(log, ElementsAre("viewDidLoad current", "viewWillAppear current", "loadInterstitial",
                                 "loadHouseBanner", "viewDidLayoutSubviews"));
}

TEST_F(VelkViewControllerLifecycleTest, FirstLayoutMeasuresTheUsableAreaEvenWithoutAds) {
    screen->setDontShowAds(true);
    VelkApplication::shared()->tabs.push_back(std::make_shared<VelkTab>());
    show(screen);

    EXPECT_THAT(log, ElementsAre("viewDidLoad current", "viewWillAppear current", "viewDidLayoutSubviews"));
    const auto bounds = screen->view()->bounds();
    EXPECT_EQ(screen->screenWidth(), bounds.width());
    // Less the tab bar and, with ads on, the banner.
    EXPECT_EQ(screen->screenHeight(), bounds.height() - 49 - 55);

    // Later passes leave the measurements alone, though the tab bar and the banner have gone
    // and the view has narrowed since.
    const double measuredWidth = screen->screenWidth();
    const double measuredHeight = screen->screenHeight();
    VelkApplication::shared()->tabs.clear();
    AdSettings::shared().adsOn = false;
    auto narrowed = screen->view()->frame();
    narrowed.size.width -= 10;
    screen->view()->setFrame(narrowed);
    screen->view()->setNeedsLayout();
    screen->view()->layoutIfNeeded();
    EXPECT_NE(VelkApplication::shared()->screenHeight(), measuredHeight);
    EXPECT_EQ(screen->screenWidth(), measuredWidth);
    EXPECT_EQ(screen->screenHeight(), measuredHeight);
}

TEST_F(VelkViewControllerLifecycleTest, TheActivityOverlayDimsWhatTheScreenShows) {
    screen->setScreenData(screenFrom(R"({"backgroundColor": "#FF0000"})"));
    show(screen);
    const auto probe = [&] {
        const auto picture = platform::ui::Renderer::render(*window, 1);
        EXPECT_TRUE(picture.has_value());
        return picture ? picture->pixelColor(10, 300) : Color{};
    };
    EXPECT_EQ(probe(), red);

    screen->changeActivityStatus(true);
    const auto dimmed = probe();
    EXPECT_NEAR(dimmed.red, 0.7, 0.01);
    EXPECT_EQ(dimmed.green, 0);

    screen->changeActivityStatus(false);
    EXPECT_EQ(probe(), red);
}

TEST_F(VelkViewControllerLifecycleTest, InANavigationControllerTheBarIsOpaqueAndTinted) {
    installTheme(R"({"navBarBackgroundColor": "#00FF00"})");
    screen->setScreenData(screenFrom("{}"));
    const auto navigation = platform::ui::NavigationController::withRoot(screen);
    show(navigation);
    EXPECT_FALSE(navigation->navigationBar()->isTranslucent());
    EXPECT_EQ(navigation->navigationBar()->barTintColor(), green);

    std::vector<std::string> ignored;
    const auto second = std::make_shared<RecordingScreen>(ignored);
    // The key alone decides; the stored colour may be none.
    second->setScreenData(screenFrom(R"({"navBarBackgroundColor": 7})"));
    navigation->pushViewController(second, false);
    EXPECT_EQ(navigation->navigationBar()->barTintColor(), std::nullopt);

    const auto hidden = std::make_shared<RecordingScreen>(ignored);
    hidden->setScreenData(screenFrom(R"({"navBarBackgroundColor": "#FF0000", "hideNavBar": "true"})"));
    navigation->pushViewController(hidden, false);
    EXPECT_EQ(navigation->navigationBar()->barTintColor(), std::nullopt);
}

TEST_F(VelkViewControllerLifecycleTest, TheRevealedScreenBecomesCurrentAgain) {
    const auto navigation = platform::ui::NavigationController::withRoot(screen);
    show(navigation);
    std::vector<std::string> ignored;
    const auto pushed = std::make_shared<RecordingScreen>(ignored);
    navigation->pushViewController(pushed, false);
    ASSERT_EQ(VelkApplication::shared()->currentScreen, pushed);

    navigation->popViewController(false);
    EXPECT_EQ(VelkApplication::shared()->currentScreen, screen);
}

// Content added by a subclass after the base's viewDidLoad.
class ScreenWithContent : public VelkViewController {
public:
    void viewDidLoad() override {
        VelkViewController::viewDidLoad();
        view()->addSubview(content);
    }

    std::shared_ptr<platform::ui::View> content = std::make_shared<platform::ui::View>();
};

class VelkViewControllerBackgroundTest : public VelkViewControllerTest {
protected:
    std::shared_ptr<ScreenWithContent> loadedScreenWithBackground(const std::string& jsonValue) {
        auto screen = std::make_shared<ScreenWithContent>();
        screen->setScreenData(screenFrom(R"({"backgroundImageURLSmallDevice": )" + jsonValue + "}"));
        screen->loadViewIfNeeded();
        return screen;
    }

    testsupport::LoopbackServer server{std::filesystem::path(HARROWMERE_SOURCE_DIR) /
                                       "tests/fixtures/graphics"};
};

TEST_F(VelkViewControllerBackgroundTest, TheImageViewLiesBehindTheSubclassContent) {
    for (const std::string& value : {std::string("12"), "\"" + server.url("/rgba-4x3.png") + "\""}) {
        SCOPED_TRACE(value);
        const auto screen = loadedScreenWithBackground(value);

        ASSERT_NE(screen->imageView(), nullptr);
        const auto& subviews = screen->view()->subviews();
        ASSERT_EQ(subviews.size(), 2U);
        EXPECT_EQ(subviews[0], screen->imageView());
        EXPECT_EQ(subviews[1], screen->content);
        // The usable height of the screen being loaded: its view less the banner.
        const auto viewSize = screen->view()->frame().size;
        EXPECT_EQ(screen->imageView()->frame(),
                  (platform::graphics::Rect{{0, 0}, {viewSize.width, viewSize.height - 55}}));
    }
}

TEST_F(VelkViewControllerBackgroundTest, ThePictureArrivesThroughTheImageLoader) {
    const auto screen = loadedScreenWithBackground("\"" + server.url("/rgba-4x3.png") + "\"");
    ASSERT_TRUE(
        platform::RunLoop::main().runUntil([&] { return screen->imageView()->image().has_value(); }, 5));
    EXPECT_EQ(screen->imageView()->image()->pixelWidth(), 4);
    EXPECT_EQ(server.requestCount(), 1U);
}

TEST_F(VelkViewControllerBackgroundTest, AGifPlaysWithoutEnd) {
    const auto screen = loadedScreenWithBackground("\"" + server.url("/animated-5-frames.gif") + "\"");
    ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return screen->imageView()->isAnimatingGif(); }, 5));
    EXPECT_EQ(screen->imageView()->gifFrameCount(), 5U);
    EXPECT_EQ(screen->imageView()->gifLoopCount(), 0);
}

TEST_F(VelkViewControllerBackgroundTest, AnAddressThatIsNoTextLeavesTheViewEmptyWithoutARequest) {
    const auto screen = loadedScreenWithBackground("12");
    platform::RunLoop::main().runUntil([] { return false; }, 0.2);
    EXPECT_FALSE(screen->imageView()->image().has_value());
    EXPECT_EQ(server.requestCount(), 0U);
}

TEST_F(VelkViewControllerTest, WithoutTheKeyThereIsNoBackgroundImageView) {
    const auto screen = std::make_shared<ScreenWithContent>();
    screen->loadViewIfNeeded();
    EXPECT_EQ(screen->imageView(), nullptr);
    EXPECT_EQ(screen->view()->subviews().size(), 1U);
}

TEST_F(VelkViewControllerTest, TheActivityOverlayPilesUpDimmingLayers) {
    const auto screen = screenWith("{}");
    screen->changeActivityStatus(true);
    screen->changeActivityStatus(true);
    const auto& host = screen->activityScreen();
    EXPECT_EQ(host->superview(), screen->view());
    ASSERT_EQ(host->subviews().size(), 4U);
    EXPECT_EQ(host->subviews()[0]->alpha(), 0.3);
    EXPECT_EQ(host->subviews()[2]->alpha(), 0.3);

    screen->changeActivityStatus(false);
    EXPECT_EQ(host->superview(), nullptr);
    EXPECT_EQ(host->subviews().size(), 4U);
}

} // namespace
} // namespace harrowmere
