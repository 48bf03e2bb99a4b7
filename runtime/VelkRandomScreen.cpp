#include "runtime/VelkRandomScreen.h"

#include "foundation/VelkAlertView.h"
#include "foundation/VelkViewController.h"
#include "platform/core/ConsoleLog.h"
#include "platform/core/Random.h"
#include "runtime/ScreenChildItemHelper.h"

namespace harrowmere {

void VelkRandomScreen::perform() {
    const auto children = ScreenChildItemHelper::getChildItems(*this);
    if (children.empty()) {
        return;
    }
    const auto& chosen = children[static_cast<std::size_t>(
        platform::Random::shared().uniform(static_cast<int>(children.size())))];
    const auto target = platform::jsonText(*chosen->jsonVars, "loadScreenWithItemId");
    if (!target) {
        VelkAlertView::make("No itemId set for screen", std::nullopt)->show();
        return;
    }
    if (*target == platform::jsonText(*jsonVars, "itemId")) {
        VelkAlertView::make("A random screen cannot reference a random screen!", std::nullopt)->show();
        return;
    }
    const auto screen = loadScreen(*target);
    if (screen == nullptr) {
        logError(*this, "perform()", " Handle Tap Returned Nothing, could be an action");
        return;
    }
    showScreen(screen);
}

} // namespace harrowmere
