#include "runtime/DaxAlertView.h"

#include "foundation/VelkAlertView.h"
#include "foundation/VelkNavigationController.h"
#include "platform/core/SharedFromThis.h"
#include "runtime/ScreenChildItemHelper.h"

namespace harrowmere {
namespace {

constexpr int numberedButtonCount = 5;

std::string numberedKey(int number, std::string_view field) {
    return "button" + std::to_string(number) + std::string(field);
}

} // namespace

void DaxAlertView::perform() {
    const auto self = platform::sharedFrom(*this);
    VelkAlertView::Actions buttons;
    for (const auto& child : ScreenChildItemHelper::getChildItems(*this)) {
        buttons.push_back({[self, child] { self->openChildTarget(*child); },
                           platform::jsonText(*child->jsonVars, "buttonTitle").value_or("Button")});
    }
    if (buttons.empty()) {
        for (int number = 1; number <= numberedButtonCount; ++number) {
            if (auto title = text(numberedKey(number, "Title"))) {
                buttons.push_back({[self, number] { self->openNumberedTarget(number); }, std::move(title)});
            }
        }
    }
    // An alert without any button could never be closed.
    const bool hidesCancel =
        jsonVars != nullptr && platform::jsonMember(*jsonVars, "hideCancelButton") != nullptr;
    if (!hidesCancel || buttons.empty()) {
        buttons.push_back({nullptr, text("alertCancelButtonTitle").value_or("Cancel")});
    }
    VelkAlertView::make(text("alertTitle").value_or(""), text("alertMessage").value_or("Alert"),
                        std::move(buttons))
        ->show();
}

std::optional<std::string> DaxAlertView::text(std::string_view key) const {
    return jsonVars != nullptr ? platform::jsonText(*jsonVars, key) : std::nullopt;
}

void DaxAlertView::openChildTarget(const VelkItem& child) const {
    const auto target = platform::jsonText(*child.jsonVars, "buttonId");
    if (!target) {
        return;
    }
    const auto screen = loadScreen(*target);
    if (screen != nullptr && rootNav != nullptr) {
        rootNav->pushViewController(screen, true);
    }
}

void DaxAlertView::openNumberedTarget(int number) const {
    if (rootNav == nullptr) {
        return;
    }
    if (const auto target = text(numberedKey(number, "Id"))) {
        if (const auto screen = loadScreen(*target)) {
            rootNav->pushViewController(screen, true);
        }
    }
}

} // namespace harrowmere
