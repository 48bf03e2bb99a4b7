/*
 * Sets up the window and surroundings for the media tests, builds a screen from JSON, and reads
 * back what the user would see. A screen's text passes from placeholder replacement through the
 * parser and item factory to a controller, which becomes the root of a new navigation controller
 * in the window. Setup must come first, because the factory needs the registered kinds and the
 * screen needs the window.
 */
#include "tests/media/MediaFixture.h"

#include "media/MediaKinds.h"
#include "platform/av/PickerCamera.h"
#include "platform/core/BackgroundQueue.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/JsonParser.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Settings.h"
#include "platform/kits/AdsKit.h"
#include "platform/net/Reachability.h"
#include "platform/ui/application/Screen.h"
#include "platform/ui/controllers/ImagePickerCamera.h"
#include "runtime/ConfigurationItems.h"
#include "runtime/VelkApplication.h"
#include "tests/support/ShownAlert.h"
#include "tests/support/WindowPicture.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace harrowmere::fixtures {
void MediaFixture::SetUp() {
    SystemFixture::SetUp();
    platform::Settings::shared().override(platform::net::Reachability::overrideSetting, "online");
    platform::Settings::shared().override(platform::kits::adsOutcomeSetting, "nofill");
    registerMediaKinds(platform::ClassRegistry::shared());
    // As the program has it.
    platform::ui::ImagePickerCamera::install(std::make_shared<platform::av::PickerCamera>());
    window = std::make_shared<VelkWindow>(platform::ui::Screen::main().bounds());
    window->makeKeyAndVisible();
}

void MediaFixture::TearDown() {
    window->setRootViewController(nullptr);
    navigation.reset();
    // The screens are let go first. Background work is then finished before the main loop runs, so
    // that whatever it queued there is run before the base fixture is torn down.
    platform::BackgroundQueue::global().waitUntilIdle();
    platform::RunLoop::main().runPending();
    SystemFixture::TearDown();
}

std::string MediaFixture::withServer(std::string text) const {
    // The 10 is the length of "{{server}}". The search goes on from the start of the inserted
    // address, so the address itself must not contain the placeholder.
    for (std::size_t at = text.find("{{server}}"); at != std::string::npos;
         at = text.find("{{server}}", at)) {
        text.replace(at, 10, server.baseUrl());
    }
    return text;
}

std::shared_ptr<VelkViewController> MediaFixture::openScreen(std::string screenJson) {
    auto document = platform::parseJson(withServer(std::move(screenJson)));
    EXPECT_TRUE(document.ok());
    // Text that doesn't parse is recorded as a failure, but the test goes on with an empty object
    // instead of reading a missing value.
    const auto json = std::make_shared<const platform::Json>(document ? std::move(document).value()
                                                                      : platform::Json::object());
    auto screen = VelkApplication::shared()->handleTapToLoad(makeScreen(json, *json), nullptr, nullptr);
    // Without a screen the window and navigation stay as they were, and the null goes back to
    // open, which reports it.
    if (screen) {
        navigation = platform::ui::NavigationController::withRoot<VelkNavigationController>(screen);
        window->setRootViewController(navigation);
        settle();
    }
    return screen;
}

// Empty when no alert is up, which lets tests poll it until one appears.
std::string MediaFixture::alertTitle() const {
    const auto alert = testsupport::shownAlert(*window);
    return alert ? alert->title : "";
}

// Gives nullopt both without an alert and for an alert that has no message.
std::optional<std::string> MediaFixture::alertMessage() const {
    const auto alert = testsupport::shownAlert(*window);
    return alert ? alert->message : std::nullopt;
}

bool MediaFixture::answerAlert(std::string_view button) {
    const bool answered = testsupport::answerShownAlert(*window, button);
    // Lets the alert go, and whatever its button started come up, before the caller looks again.
    settle();
    return answered;
}

// Counts the requests recorded so far, so tests compare a count from before with one from after.
int MediaFixture::interstitialRequests() const {
    const auto& requests = platform::kits::AdsKit::shared().requests();
    return static_cast<int>(std::ranges::count_if(requests, [](const auto& request) {
        return request.format == platform::kits::AdFormat::interstitial;
    }));
}

platform::graphics::Image MediaFixture::render(const std::string& fileName) {
    return testsupport::pictureOf(*window, fileName);
}

} // namespace harrowmere::fixtures
