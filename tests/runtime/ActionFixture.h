#pragma once

#include "platform/core/JsonAccess.h"
#include "runtime/TeskAction.h"
#include "runtime/VelkScreen.h"
#include "tests/foundation/NavigationFixture.h"

#include <memory>
#include <string>
#include <vector>

namespace platform::ui {
class NavigationController;
}

namespace harrowmere::fixtures {

// An action stand-in that keeps every action that ran, in order.
class RecordingAction : public TeskAction {
public:
    static std::vector<std::shared_ptr<RecordingAction>>& performed();
    void perform() override;
};

// The runtime's actions registered, screens of a test class that the model can hold, and a
// visible key window.
class ActionFixture : public NavigationFixture {
protected:
    static constexpr const char* screenType = "Velk_actionTarget";

    void SetUp() override;

    // A screen of the shared model with that id.
    std::shared_ptr<VelkScreen> addScreen(std::string itemId);
    static std::shared_ptr<VelkItem> actionItem(std::string type,
                                                platform::Json settings = platform::Json::object());
    // Through the item factory, as every caller runs an action item.
    static void run(const std::shared_ptr<VelkItem>& item,
                    const std::shared_ptr<platform::ui::NavigationController>& controller = nullptr);

    // The item id of each screen on the stack, root first.
    static std::vector<std::string> stackIds(const platform::ui::NavigationController& navigation);
    // The classic alert up now: its title, then its message ("" without one), then its buttons.
    static std::vector<std::string> currentAlert();
};

} // namespace harrowmere::fixtures
