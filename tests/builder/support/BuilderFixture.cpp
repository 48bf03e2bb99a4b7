/*
 * Gives the builder tests a known device, a local file server, a window and a way from JSON to a
 * visible screen. SetUp fixes the settings and registers the screen classes, setScreens turns JSON
 * into entries of the application's shared model, and showScreen loads one of them into the window
 * and lets it settle. Screens must therefore be set before they are shown. The free functions at
 * the end encode elements for the older key set and find an element by name.
 */
#include "tests/builder/support/BuilderFixture.h"

#include "builder/elements/ElementViewProperties.h"
#include "builder/screens/BuilderKinds.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/JsonParser.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Settings.h"
#include "platform/net/Reachability.h"
#include "platform/ui/application/Device.h"
#include "platform/ui/application/Screen.h"
#include "runtime/AdSettings.h"
#include "runtime/ConfigurationItems.h"
#include "runtime/TextReplacement.h"
#include "runtime/VelkApplication.h"
#include "tests/support/WindowPicture.h"

#include <gtest/gtest.h>

namespace harrowmere::fixtures {

// Call this before SetUp, which sizes the window from these settings and leaves the width and
// height alone when it finds the tablet idiom.
void BuilderFixture::useTablet() {
    auto& settings = platform::Settings::shared();
    settings.override(platform::ui::deviceIdiomSetting, "tablet");
    settings.override(platform::ui::screenWidthSetting, "768");
    settings.override(platform::ui::screenHeightSetting, "1024");
}

void BuilderFixture::SetUp() {
    FreshHomeTest::SetUp();
    auto& settings = platform::Settings::shared();
    if (settings.value(platform::ui::deviceIdiomSetting) != "tablet") {
        settings.override(platform::ui::screenWidthSetting, "375");
        settings.override(platform::ui::screenHeightSetting, "667");
    }
    settings.override(platform::net::Reachability::overrideSetting, "online");
    AdSettings::shared().adsOn = false;
    // Screens are created from the class names in their JSON, so these classes have to be
    // registered before a test shows one.
    registerBuilderKinds(platform::ClassRegistry::shared());
    platform::ClassRegistry::shared().registerClass<OpenedScreen>("OpenedScreen");
    server = std::make_unique<testsupport::LoopbackServer>(std::filesystem::path(HARROWMERE_SOURCE_DIR) /
                                                           "tests/fixtures/graphics");
    // The window takes its size from the main screen, so it is created after the size overrides.
    window = std::make_shared<VelkWindow>(platform::ui::Screen::main().bounds());
    window->makeKeyAndVisible();
}

void BuilderFixture::TearDown() {
    // The window and the navigation controller release their screens first, so that these are let
    // go before the server they load pictures from is stopped.
    window->setRootViewController(nullptr);
    navigation.reset();
    server.reset();
    FreshHomeTest::TearDown();
}

// Adds to the screens already present, so a test that loops must clear the list itself. A failed
// assertion leaves just this function, and the test carries on without the new screens.
void BuilderFixture::setScreens(std::string screensJson) {
    const auto parsed = platform::parseJson(replacingEvery(screensJson, "$SERVER", server->baseUrl()));
    ASSERT_TRUE(parsed.ok()) << screensJson;
    // The document is shared and handed over with each object, because the object is a reference
    // into it.
    const auto document = std::make_shared<const platform::Json>(parsed.value());
    auto& screens = VelkApplication::shared()->screens;
    for (const auto& object : *document) {
        screens.push_back(makeScreen(document, object));
    }
}

void BuilderFixture::setGlobalVariables(std::string_view variablesJson) {
    const auto parsed = platform::parseJson(variablesJson);
    ASSERT_TRUE(parsed.ok()) << variablesJson;
    // The whole set is replaced, so variables from an earlier call do not remain.
    VelkApplication::shared()->globalVariables = parsed.value();
}

// Loads the screen through the model, as a tap would, and makes it the root of a new navigation
// controller. The default settle takes a second, which the timing tests count. An item that is not
// of the expected class is reported as a failure and returned as null.
std::shared_ptr<VelkUltimateScreenCreator> BuilderFixture::showScreen(std::string_view itemId) {
    const auto model = VelkApplication::shared();
    auto screen = std::dynamic_pointer_cast<VelkUltimateScreenCreator>(
        model->handleTapToLoad(model->getScreenDataByItemId(itemId), nullptr, nullptr));
    EXPECT_NE(screen, nullptr) << itemId;
    if (screen == nullptr) {
        return nullptr;
    }
    navigation = platform::ui::NavigationController::withRoot<VelkNavigationController>(screen);
    window->setRootViewController(navigation);
    settle();
    return screen;
}

platform::graphics::Image BuilderFixture::render(const std::string& fileName) {
    return testsupport::pictureOf(*window, fileName);
}

// Makes JSON fit inside a JSON string: line breaks are dropped, and quotes and braces become
// markers. For example, {"a":"b"} turns into &&##a##:##b##%%.
std::string legacyElementsText(std::string_view json) {
    const std::string oneLine = replacingEvery(json, "\n", "");
    return replacingEvery(replacingEvery(replacingEvery(oneLine, "\"", "##"), "{", "&&"), "}", "%%");
}

std::shared_ptr<platform::ui::View> elementNamed(const VelkUltimateScreenCreator& screen,
                                                 std::string_view name) {
    // The first match wins when two elements share a name, and the result is null when none has
    // it, so callers that dereference it must use a name from their own JSON.
    for (const auto& element : screen.elements()) {
        if (ultimateName(*element) == name) {
            return element;
        }
    }
    return nullptr;
}

} // namespace harrowmere::fixtures
