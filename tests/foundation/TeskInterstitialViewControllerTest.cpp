#include "foundation/TeskInterstitialViewController.h"

#include "platform/core/Random.h"
#include "platform/core/Settings.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/events/TouchInjector.h"
#include "platform/ui/rendering/Renderer.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "runtime/AdSettings.h"
#include "tests/foundation/ScreenAdsFixture.h"
#include "tests/platform/graphics/ImageTestSupport.h"
#include "tests/support/WindowPicture.h"

#include <cmath>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace harrowmere {
namespace {

using platform::Json;
using platform::graphics::Color;
using platform::graphics::Rect;
using platform::graphics::fixtures::colorNear;
using platform::ui::ContentMode;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

bool near(const Rect& seen, const Rect& expected) {
    constexpr double tolerance = 1e-9;
    return std::abs(seen.minX() - expected.minX()) < tolerance &&
           std::abs(seen.minY() - expected.minY()) < tolerance &&
           std::abs(seen.width() - expected.width()) < tolerance &&
           std::abs(seen.height() - expected.height()) < tolerance;
}

// House ads at every attempt after the process's first.
class TeskInterstitialViewControllerTest : public fixtures::ScreenAdsFixture {
protected:
    void SetUp() override {
        ScreenAdsFixture::SetUp();
        auto& ads = AdSettings::shared();
        ads.TeskadsOn = true;
        ads.interstitialShowRate = 100;
        show(screen);
        listener->reports.clear();
    }

    std::shared_ptr<TeskInterstitialViewController> presentHouseAd() {
        attempt(*screen);
        settle();
        auto house =
            std::dynamic_pointer_cast<TeskInterstitialViewController>(navigation->presentedViewController());
        EXPECT_NE(house, nullptr);
        return house;
    }

    void tap(const platform::ui::View& view) {
        platform::ui::TouchInjector(window).tap(view);
        settle();
    }
};

TEST_F(TeskInterstitialViewControllerTest,
       ThePictureFillsTheWindowUnderItsButtonsAndTheCloseButtonSitsTopRight) {
    AdSettings::shared().houseAds = {houseAd(Json::object())};
    const auto house = presentHouseAd();
    ASSERT_NE(house, nullptr);
    const auto& view = house->view();
    const auto windowBounds = window->bounds();

    EXPECT_EQ(view->backgroundColor(), platform::graphics::colors::white);
    ASSERT_GE(view->subviews().size(), 3U);
    EXPECT_EQ(view->subviews()[0], house->backgroundImage());
    EXPECT_EQ(view->subviews()[1], house->urlButton());
    EXPECT_EQ(view->subviews()[2], house->exitButton());
    EXPECT_EQ(house->backgroundImage()->frame(), windowBounds);

    EXPECT_TRUE(near(house->urlButton()->frame(), Rect(0, screen->screenHeight() * 0.1, screen->screenWidth(),
                                                       windowBounds.height() * 0.9)));
    EXPECT_EQ(house->urlButton()->backgroundColor(), platform::graphics::colors::clear);

    const double side = house->screenWidth() * 0.08;
    EXPECT_EQ(house->exitButton()->frame(),
              Rect(house->screenWidth() * 0.9, house->screenHeight() * 0.1 - side, side, side));
    EXPECT_EQ(house->exitButton()->backgroundColor(), platform::graphics::colors::lightGray);
    EXPECT_DOUBLE_EQ(house->exitButton()->alpha(), 0.8);
    EXPECT_EQ(house->controllerThatPresentedMeNav(), navigation);

    // The strip above the picture button takes no taps but the close button's.
    platform::ui::TouchInjector(window).tap({10, house->urlButton()->frame().minY() / 2});
    settle();
    EXPECT_EQ(navigation->presentedViewController(), house);
    EXPECT_THAT(listener->reports, IsEmpty()) << "the presenting screen hears nothing while it is shown";
}

TEST_F(TeskInterstitialViewControllerTest, TheEntrysContentModePlacesThePicture) {
    const std::vector<std::pair<Json, ContentMode>> cases{
        {"0", ContentMode::scaleAspectFit},  {"1", ContentMode::scaleAspectFill},
        {"2", ContentMode::scaleToFill},     {1, ContentMode::scaleToFill},
        {nullptr, ContentMode::scaleToFill},
    };
    for (const auto& [mode, expected] : cases) {
        SCOPED_TRACE(mode.dump());
        AdSettings::shared().houseAds = {
            houseAd(mode.is_null() ? Json::object() : Json{{"contentMode", mode}})};
        const auto house = presentHouseAd();
        ASSERT_NE(house, nullptr);
        EXPECT_EQ(house->backgroundImage()->contentMode(), expected);
        tap(*house->exitButton());
    }
}

TEST_F(TeskInterstitialViewControllerTest,
       ThePictureOpensTheStoreAddressAfterTheDismissalAndThenEndsTheAttempt) {
    AdSettings::shared().houseAds = {houseAd({{"appStoreURL", "https://store.example/house"}})};
    std::size_t openedWhenCompleted = 0;
    const auto house = presentHouseAd();
    ASSERT_NE(house, nullptr);
    screen->setTriedToDisplayInterstitialCompletion(
        [&] { openedWhenCompleted = platform::ui::Application::shared().openRequests().size(); });

    tap(*house->urlButton());
    const auto& opened = platform::ui::Application::shared().openRequests();
    ASSERT_EQ(opened.size(), 1U);
    EXPECT_EQ(opened.front().url.absoluteString(), "https://store.example/house");
    EXPECT_EQ(openedWhenCompleted, 1U);
    EXPECT_THAT(listener->reports, ElementsAre(false));
    EXPECT_EQ(navigation->presentedViewController(), nullptr);
}

TEST_F(TeskInterstitialViewControllerTest, ThePictureCanOpenAScreenOnThePresentersStack) {
    AdSettings::shared().houseAds = {houseAd({{"goToURL", "1"}, {"unLockScreenItemId", "s3"}})};
    addPushableScreen("s3");
    const auto house = presentHouseAd();
    ASSERT_NE(house, nullptr);

    tap(*house->urlButton());
    const auto pushed = std::dynamic_pointer_cast<VelkViewController>(navigation->topViewController());
    ASSERT_NE(pushed, nullptr);
    EXPECT_EQ(pushed->screenData()->itemId, "s3");
    EXPECT_THAT(listener->reports, ElementsAre(false));
    EXPECT_EQ(completions, 1);
}

TEST_F(TeskInterstitialViewControllerTest, ThePictureFollowsItsOwnEntryNotItsBannersEntry) {
    AdSettings::shared().houseAds = {
        houseAd({{"appStoreURL", "https://store.example/own"}}),
        houseAd({{"goToURL", "1"},
                 {"unLockScreenItemId", "s4"},
                 {"appStoreURL", "https://store.example/banner"}}),
    };
    addPushableScreen("s4");
    // The presenter's chance draw, the picture's entry, the house ad's own attempt (its chance
    // and the entry of the interstitial it may not present), then its banner's entry.
    platform::Random::shared().script({0, 0, 0, 0, 1});
    const auto house = presentHouseAd();
    ASSERT_NE(house, nullptr);
    EXPECT_TRUE(house->houseAdLink().goToURL);
    EXPECT_EQ(house->houseAdLink().appStoreURL, "https://store.example/own");

    tap(*house->urlButton());
    const auto& opened = platform::ui::Application::shared().openRequests();
    ASSERT_EQ(opened.size(), 1U);
    EXPECT_EQ(opened.front().url.absoluteString(), "https://store.example/own");
    EXPECT_EQ(navigation->viewControllers().size(), 1U);
}

TEST_F(TeskInterstitialViewControllerTest, WithoutEntriesItIsAWhiteScreenWhosePictureOnlyCloses) {
    const auto house = presentHouseAd();
    ASSERT_NE(house, nullptr);
    EXPECT_FALSE(house->backgroundImage()->image());

    tap(*house->urlButton());
    EXPECT_EQ(navigation->presentedViewController(), nullptr);
    EXPECT_THAT(platform::ui::Application::shared().openRequests(), IsEmpty());
    EXPECT_EQ(navigation->viewControllers().size(), 1U);
    EXPECT_THAT(listener->reports, ElementsAre(false));
    EXPECT_EQ(completions, 1);
}

TEST_F(TeskInterstitialViewControllerTest, RenderedItShowsThePictureBetweenWhiteAndTheGreyCloseButton) {
    const auto house = presentHouseAd();
    ASSERT_NE(house, nullptr);
    // A red picture twice as wide as tall, fitted into the window's width.
    house->backgroundImage()->setImage(platform::graphics::Image::fromPremultipliedPixels(
        100, 50, std::vector<std::uint32_t>(5000, 0xFFFF0000)));

    const auto image = platform::ui::Renderer::render(*window, 1);
    ASSERT_TRUE(image.has_value());
    testsupport::writeTestPicture(*image, "house-interstitial.png");
    const auto bounds = window->bounds();
    const int middleX = static_cast<int>(bounds.width() / 2);
    const int middleY = static_cast<int>(bounds.height() / 2);
    const int pictureHalfHeight = static_cast<int>(bounds.width() / 4);
    EXPECT_TRUE(colorNear(image->pixelColor(middleX, middleY), platform::graphics::colors::red));
    EXPECT_TRUE(colorNear(image->pixelColor(middleX, middleY - pictureHalfHeight + 3),
                          platform::graphics::colors::red));
    EXPECT_TRUE(colorNear(image->pixelColor(middleX, middleY - pictureHalfHeight - 3),
                          platform::graphics::colors::white));
    EXPECT_TRUE(colorNear(image->pixelColor(middleX, middleY + pictureHalfHeight + 3),
                          platform::graphics::colors::white));
    // The close button's light grey at 80 % over white.
    const auto close = house->exitButton()->frame();
    const double grey = 0.8 * (2.0 / 3) + 0.2;
    EXPECT_TRUE(
        colorNear(image->pixelColor(static_cast<int>(close.minX()) + 1, static_cast<int>(close.minY()) + 1),
                  Color::fromWhite(grey), 3));
}

} // namespace
} // namespace harrowmere
