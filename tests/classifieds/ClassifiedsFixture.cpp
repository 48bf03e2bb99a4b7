/*
 * Builds the window, server and location that the classifieds screen tests run on, and reads back
 * what a person would see. A test scripts the server first, then opens a screen: makeScreen has
 * the application model make it from JSON, and showStack puts it under a new navigation controller
 * in the window. The alert helpers work on whatever the window shows at that moment. openedPage
 * reads the navigation controller, so a stack must have been shown before it is called.
 */
#include "tests/classifieds/ClassifiedsFixture.h"

#include "classifieds/ClassifiedKinds.h"
#include "classifieds/PostingSearch.h"
#include "menus/VelkWebViewController.h"
#include "platform/core/BackgroundQueue.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/JsonParser.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Settings.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/net/Reachability.h"
#include "platform/ui/application/Screen.h"
#include "runtime/AdSettings.h"
#include "runtime/ConfigurationItems.h"
#include "runtime/VelkApplication.h"
#include "tests/support/ShownAlert.h"
#include "tests/support/WindowPicture.h"

#include <gtest/gtest.h>

namespace harrowmere::fixtures {

namespace ui = platform::ui;

void ClassifiedsFixture::SetUp() {
    SystemFixture::SetUp();
    AdSettings::shared().adsOn = false;
    auto& settings = platform::Settings::shared();
    settings.override(platform::net::Reachability::overrideSetting, "online");
    settings.override(classifiedsSiteSetting, server.url("/site/{city}"));
    location().setAuthorizationStatus(platform::kits::AuthorizationStatus::authorizedWhenInUse);
    location().setFix(springfield);
    registerClassifiedKinds(platform::ClassRegistry::shared());
    window = std::make_shared<VelkWindow>(ui::Screen::main().bounds());
    window->makeKeyAndVisible();
}

// The order matters: letting go of the screens comes first, then background work ends, then the
// main run loop runs what that work left pending. The base class takes its part down last, when
// nothing of this test is still due.
void ClassifiedsFixture::TearDown() {
    window->setRootViewController(nullptr);
    navigation.reset();
    platform::BackgroundQueue::global().waitUntilIdle();
    platform::RunLoop::main().runPending();
    SystemFixture::TearDown();
}

void ClassifiedsFixture::answerPosts(const std::string& city, std::string body) {
    server.answer("/site/" + city + "/jsonsearch/sss", {.body = std::move(body), .contentType = "text/html"});
}

std::string ClassifiedsFixture::servePicture(const std::string& name, platform::graphics::Color colour) {
    // Parts run from 0 to 1 and are cut, not rounded: 0.5 gives 127. A part above 1 would spill
    // into the neighbouring channel.
    const auto channel = [](double part) { return static_cast<std::uint32_t>(part * 255); };
    // Opaque, as cairo keeps its pixels (alpha, red, green, blue).
    const std::uint32_t pixel =
        0xFF000000u | channel(colour.red) << 16 | channel(colour.green) << 8 | channel(colour.blue);
    // 1200 is 40 x 30, one value per pixel; change the three together. Full alpha means that the
    // premultiplied colour equals the plain one.
    const auto image =
        platform::graphics::Image::fromPremultipliedPixels(40, 30, std::vector<std::uint32_t>(1200, pixel));
    const auto png = platform::graphics::encodePng(*image);
    testsupport::ScriptedAnswer answer;
    answer.body = std::string(png->begin(), png->end());
    answer.contentType = "image/png";
    server.answer("/pictures/" + name, std::move(answer));
    return server.url("/pictures/" + name);
}

// The settings text is pasted in straight after the nickname, so unless empty it must begin with a
// comma, as in ,"key":"value".
std::shared_ptr<VelkViewController> ClassifiedsFixture::makeScreen(const std::string& itemType,
                                                                   const std::string& settings) {
    auto document = platform::parseJson(R"([{"itemId":"listing","itemType":")" + itemType +
                                        R"(","itemNickname":"Listings")" + settings + "}]");
    EXPECT_TRUE(document.ok()) << settings;
    const auto shared = std::make_shared<const platform::Json>(std::move(document).value());
    const auto model = VelkApplication::shared();
    // The namespace is spelled out because this method's own name hides the free function. The
    // item is a reference into the document, so the shared document is passed along with it.
    model->screens.push_back(harrowmere::makeScreen(shared, shared->front()));
    return model->handleTapToLoad(model->getScreenDataByItemId("listing"), nullptr, nullptr);
}

void ClassifiedsFixture::showStack(std::shared_ptr<ui::ViewController> root) {
    navigation = ui::NavigationController::withRoot<VelkNavigationController>(std::move(root));
    window->setRootViewController(navigation);
    settle();
}

std::vector<std::string> ClassifiedsFixture::alertActions() const {
    const auto alert = testsupport::shownAlert(*window);
    return alert ? alert->buttons : std::vector<std::string>{};
}

std::string ClassifiedsFixture::alertTitle() const {
    const auto alert = testsupport::shownAlert(*window);
    return alert ? alert->title : "";
}

// Settles whether or not the alert was answered, so the action's effects, such as a pushed page,
// are there when this returns. False means that nothing was answered.
bool ClassifiedsFixture::answerAlert(std::string_view action) {
    const bool answered = testsupport::answerShownAlert(*window, action);
    settle();
    return answered;
}

// Looks at the top screen only. Nothing comes back when that is another kind of screen, when it
// has no variables, or when "dataURL" is no text.
std::optional<std::string> ClassifiedsFixture::openedPage() const {
    const auto page = std::dynamic_pointer_cast<Velk_screen_customHTML>(navigation->topViewController());
    if (page == nullptr || !page->screenData()->jsonVars) {
        return std::nullopt;
    }
    return platform::jsonText(*page->screenData()->jsonVars, "dataURL");
}

// Compares the path alone, so the query does not matter, and counts only searches in category
// "sss".
std::size_t ClassifiedsFixture::searchesOf(const std::string& city) const {
    const auto requests = server.requests();
    return static_cast<std::size_t>(std::ranges::count_if(requests, [&city](const auto& request) {
        return request.path == "/site/" + city + "/jsonsearch/sss";
    }));
}

platform::graphics::Image ClassifiedsFixture::render(const std::string& fileName) {
    return testsupport::pictureOf(*window, fileName);
}

} // namespace harrowmere::fixtures
