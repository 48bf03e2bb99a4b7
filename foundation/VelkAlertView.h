#pragma once

#include "platform/ui/controllers/AlertView.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace harrowmere {

// One button of a VelkAlertView: its title and what pressing it runs.
struct VelkAlertViewAction {
    std::function<void()> action;
    std::optional<std::string> name;
};

// The system's one alert: a title, an optional message and one button per action, in order.
// It is its own delegate, so a caller only makes it and shows it.
class VelkAlertView : public platform::ui::AlertView, public platform::ui::AlertViewDelegate {
public:
    using Actions = std::vector<VelkAlertViewAction>;

    // Not shown yet; the caller calls show(). Without a list the alert has the single button
    // "OK"; an empty list gives no button at all.
    static std::shared_ptr<VelkAlertView> make(std::string title, std::optional<std::string> message,
                                               std::optional<Actions> actions = std::nullopt);

    VelkAlertView() = default;
    explicit VelkAlertView(const platform::graphics::Rect& frame) : AlertView(frame) {}

    // Button i belongs to actions[i].
    std::optional<Actions> actions;

    // Runs the button's action; a button without one only closes the alert.
    void clickedButtonAt(platform::ui::AlertView& alertView, std::size_t buttonIndex) override;
};

} // namespace harrowmere
