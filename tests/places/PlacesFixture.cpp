/*
 * Prepares the shared application state for the place tests and takes it down again, and gives
 * them helpers to make screens, show them and answer alerts. A test supplies its screens as JSON,
 * then has one made by id and placed at the root of a stack in the window. Showing a stack and
 * answering an alert both settle before they return, so the caller reads a finished state.
 */
#include "tests/places/PlacesFixture.h"

#include "places/PlaceKinds.h"
#include "platform/core/BackgroundQueue.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/JsonParser.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Settings.h"
#include "platform/net/Reachability.h"
#include "platform/ui/application/Screen.h"
#include "platform/ui/controllers/AlertView.h"
#include "runtime/AdSettings.h"
#include "runtime/ConfigurationItems.h"
#include "runtime/VelkApplication.h"
#include "tests/support/WindowPicture.h"

#include <gtest/gtest.h>

namespace harrowmere::fixtures {

void PlacesFixture::SetUp() {
    SystemFixture::SetUp();
    AdSettings::shared().adsOn = false;
    platform::Settings::shared().override(platform::net::Reachability::overrideSetting, "online");
    location().setAuthorizationStatus(platform::kits::AuthorizationStatus::authorizedWhenInUse);
    location().setFix(device);
    // Both registrations come before a test can ask for a screen, because item types are turned
    // into classes by name.
    registerPlaceKinds(platform::ClassRegistry::shared());
    platform::ClassRegistry::shared().registerClass<OpenedPlaceScreen>("OpenedPlaceScreen");
    window = std::make_shared<VelkWindow>(platform::ui::Screen::main().bounds());
    window->makeKeyAndVisible();
}

void PlacesFixture::TearDown() {
    // Asks again after each dismissal, since another alert may then be the current one.
    while (const auto alert = platform::ui::AlertView::current()) {
        alert->dismiss(0, false);
    }
    // The screens are let go before the queues are emptied, so work that their release sets off
    // still runs before the base fixture is torn down.
    window->setRootViewController(nullptr);
    navigation.reset();
    platform::BackgroundQueue::global().waitUntilIdle();
    platform::RunLoop::main().runPending();
    SystemFixture::TearDown();
}

void PlacesFixture::setScreens(std::string screensJson) {
    // The search goes on from the start of the inserted address, which does not contain the
    // marker, so the loop ends. The 10 is the length of "{{server}}".
    for (std::size_t at = screensJson.find("{{server}}"); at != std::string::npos;
         at = screensJson.find("{{server}}", at)) {
        screensJson.replace(at, 10, server.baseUrl());
    }
    auto document = platform::parseJson(screensJson);
    ASSERT_TRUE(document.ok()) << screensJson;
    // Screens are given the shared document as well as their own object inside it, so a holder of
    // the pointer keeps that object alive.
    const auto shared = std::make_shared<const platform::Json>(std::move(document).value());
    auto& screens = VelkApplication::shared()->screens;
    for (const auto& object : *shared) {
        // Appends to the model, so a second call adds to the screens that are already there.
        screens.push_back(harrowmere::makeScreen(shared, object));
    }
}

std::shared_ptr<VelkViewController> PlacesFixture::makeScreen(std::string_view itemId) {
    const auto model = VelkApplication::shared();
    return model->handleTapToLoad(model->getScreenDataByItemId(itemId), nullptr, nullptr);
}

void PlacesFixture::showStack(std::shared_ptr<platform::ui::ViewController> root) {
    navigation = platform::ui::NavigationController::withRoot<VelkNavigationController>(std::move(root));
    window->setRootViewController(navigation);
    settle();
}

void PlacesFixture::drain() {
    // Background work can post to the main loop, and what runs there can start more background
    // work. Each round covers one such exchange, so a chain of up to four is followed to its end.
    for (int round = 0; round < 4; ++round) {
        platform::BackgroundQueue::global().waitUntilIdle();
        platform::RunLoop::main().runPending();
    }
}

std::string PlacesFixture::alertTitle() const {
    const auto alert = platform::ui::AlertView::current();
    return alert ? alert->title() : "";
}

std::vector<std::string> PlacesFixture::alertButtons() const {
    const auto alert = platform::ui::AlertView::current();
    return alert ? alert->answerTitles() : std::vector<std::string>{};
}

bool PlacesFixture::answerAlert(std::string_view button) {
    const auto alert = platform::ui::AlertView::current();
    // False both when no alert is up and when the alert does not accept the button. Settling
    // happens in either case.
    const bool answered = alert && alert->answer(button);
    settle();
    return answered;
}

platform::graphics::Image PlacesFixture::render(const std::string& fileName) {
    return testsupport::pictureOf(*window, fileName);
}

} // namespace harrowmere::fixtures
