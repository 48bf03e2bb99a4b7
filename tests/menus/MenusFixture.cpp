/*
 * Sets up what the menu tests share: a key window, the registered screen kinds and helpers that
 * turn JSON into screens. A test first calls setScreens to add screen data to the application
 * model, then makeScreen to create a controller by its id, and showStack to put it in the window.
 * The model, the settings and the class registry are shared by the whole process, so SetUp puts
 * the ones it relies on into a known state. The remaining helpers make and compare pictures.
 */
#include "tests/menus/MenusFixture.h"

#include "menus/MenuKinds.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/JsonParser.h"
#include "platform/core/Settings.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/net/Reachability.h"
#include "platform/ui/application/Screen.h"
#include "runtime/AdSettings.h"
#include "runtime/ConfigurationItems.h"
#include "runtime/VelkApplication.h"
#include "tests/support/WindowPicture.h"

#include <cmath>
#include <gtest/gtest.h>

namespace harrowmere::fixtures {

namespace {

// Text that does not parse fails the test but still gives an empty object, so callers can go on.
// The document is shared because makeScreen takes it together with a node inside it.
std::shared_ptr<const platform::Json> parsed(std::string_view json) {
    auto document = platform::parseJson(json);
    EXPECT_TRUE(document.ok()) << json;
    return std::make_shared<const platform::Json>(document ? std::move(document).value()
                                                           : platform::Json::object());
}

} // namespace

void MenusFixture::SetUp() {
    // The base class goes first, so that the overrides and registrations below are made on top of
    // its setup.
    SystemFixture::SetUp();
    AdSettings::shared().adsOn = false;
    // Fixes the answer to "online", so the tests do not depend on the machine's own network.
    platform::Settings::shared().override(platform::net::Reachability::overrideSetting, "online");
    registerMenuKinds(platform::ClassRegistry::shared());
    platform::ClassRegistry::shared().registerClass<OpenedScreen>("OpenedScreen");
    window = std::make_shared<VelkWindow>(platform::ui::Screen::main().bounds());
    window->makeKeyAndVisible();
}

void MenusFixture::TearDown() {
    // The screens leave the window while the system set up by the base class is still there.
    window->setRootViewController(nullptr);
    SystemFixture::TearDown();
}

void MenusFixture::setScreens(std::string_view screensJson) {
    const auto document = parsed(screensJson);
    auto& screens = VelkApplication::shared()->screens;
    for (const auto& object : *document) {
        // Screens are added to those already in the model, not put in their place. The qualified
        // name is needed because the fixture's own makeScreen would hide the free function.
        screens.push_back(harrowmere::makeScreen(document, object));
    }
}

std::shared_ptr<VelkScreen> screenFromJson(std::string_view json) {
    const auto document = parsed(json);
    return harrowmere::makeScreen(document, *document);
}

// Takes the same way as a tap in the app, so the controller's class is chosen from the screen's
// data. The id should be one given to setScreens before.
std::shared_ptr<VelkViewController> MenusFixture::makeScreen(std::string_view itemId) {
    const auto model = VelkApplication::shared();
    return model->handleTapToLoad(model->getScreenDataByItemId(itemId), nullptr, nullptr);
}

std::shared_ptr<VelkNavigationController>
MenusFixture::showStack(std::shared_ptr<platform::ui::ViewController> root) {
    auto navigation = platform::ui::NavigationController::withRoot<VelkNavigationController>(std::move(root));
    window->setRootViewController(navigation);
    settle();
    return navigation;
}

std::string solidPng(int width, int height, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    // The word is alpha, red, green, blue from the top byte down, so pure red is 0xFFFF0000. With
    // full alpha, premultiplied and plain colours are the same.
    const std::uint32_t word = 0xFF000000u | std::uint32_t{red} << 16 | std::uint32_t{green} << 8 | blue;
    const auto image = platform::graphics::Image::fromPremultipliedPixels(
        width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width * height), word));
    const auto png = image ? platform::graphics::encodePng(*image) : std::nullopt;
    // An image that cannot be made or encoded gives an empty string.
    return png ? std::string(png->begin(), png->end()) : std::string();
}

// The tolerance of 0.02 is about five steps of 255 in each channel, which leaves room for rounding
// in drawing and encoding.
bool nearColor(const platform::graphics::Color& seen, const platform::graphics::Color& expected) {
    return std::abs(seen.red - expected.red) < 0.02 && std::abs(seen.green - expected.green) < 0.02 &&
           std::abs(seen.blue - expected.blue) < 0.02 && std::abs(seen.alpha - expected.alpha) < 0.02;
}

platform::graphics::Image MenusFixture::render(const std::string& fileName) {
    return testsupport::pictureOf(*window, fileName);
}

std::vector<std::string> stackTitles(const platform::ui::NavigationController& navigation) {
    std::vector<std::string> titles;
    for (const auto& controller : navigation.viewControllers()) {
        titles.push_back(controller->title());
    }
    return titles;
}

} // namespace harrowmere::fixtures
