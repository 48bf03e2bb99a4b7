#include "runtime/ConfigurationItems.h"

#include "foundation/HexColor.h"
#include "platform/core/PercentEncoding.h"

namespace harrowmere {
namespace {

using platform::Json;

std::string textOrEmpty(const Json& object, std::string_view key) {
    return platform::jsonText(object, key).value_or("");
}

std::optional<platform::graphics::Color> optionalColor(const Json& object, std::string_view key) {
    if (auto text = platform::jsonText(object, key)) {
        return initWithHexString(*text);
    }
    return std::nullopt;
}

platform::graphics::Color colorOrWhite(const Json& object, std::string_view key) {
    return initWithHexString(platform::jsonText(object, key).value_or("#FFFFFF"));
}

std::optional<platform::Url> queryEncodedUrl(const Json& object, std::string_view key) {
    auto text = platform::jsonText(object, key);
    if (!text) {
        return std::nullopt;
    }
    auto encoded = platform::addingPercentEncoding(*text, platform::AllowedCharacters::urlQueryAllowed());
    return encoded ? platform::Url::fromString(*encoded) : std::nullopt;
}

} // namespace

std::shared_ptr<VelkTheme> makeTheme(const std::shared_ptr<const Json>& document, const Json& object) {
    auto theme = std::make_shared<VelkTheme>();
    theme->itemId = textOrEmpty(object, "itemId");
    theme->itemType = textOrEmpty(object, "itemType");
    theme->itemNickname = textOrEmpty(object, "itemNickname");
    theme->backgroundColor = colorOrWhite(object, "backgroundColor");
    theme->navbarColor = colorOrWhite(object, "navBarBackgroundColor");
    theme->themeSound["sound"] = platform::jsonText(object, "themeSound");
    theme->themeSound["loop"] = platform::jsonText(object, "loopSound");
    theme->leftBarButtonColor = optionalColor(object, "navBarBackButtonColor");
    theme->splashScreenItemId = textOrEmpty(object, "splashScreenItemId");
    theme->alwaysShowBackButton = platform::jsonText(object, "showsBackButton") == "true";
    theme->smallBackgroundImageUrl = queryEncodedUrl(object, "backgroundImageURLSmallDevice");
    theme->jsonVars = sharedMember(document, object);
    return theme;
}

std::shared_ptr<VelkTab> makeTab(const std::shared_ptr<const Json>& document, const Json& object) {
    auto tab = std::make_shared<VelkTab>();
    tab->itemId = textOrEmpty(object, "itemId");
    tab->itemType = textOrEmpty(object, "itemType");
    tab->textLabel = textOrEmpty(object, "textLabel");
    tab->iconName = textOrEmpty(object, "iconName");
    tab->homescreenItemId = textOrEmpty(object, "homeScreenItemId");
    tab->jsonVars = sharedMember(document, object);
    return tab;
}

std::shared_ptr<VelkScreen> makeScreen(const std::shared_ptr<const Json>& document, const Json& object) {
    auto screen = std::make_shared<VelkScreen>();
    screen->itemId = textOrEmpty(object, "itemId");
    screen->itemType = textOrEmpty(object, "itemType");
    screen->navBarTitleText = textOrEmpty(object, "navBarTitleText");
    screen->itemNickname = textOrEmpty(object, "itemNickname");
    screen->navBarBackgroundColor = optionalColor(object, "navBarBackgroundColor");
    screen->jsonVars = sharedMember(document, object);
    return screen;
}

} // namespace harrowmere
